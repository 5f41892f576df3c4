// The IEEE 488.2 driver calls the program uses, as the driver library exports
// them (C linkage), and the status bits. The library is bound at run time.
#pragma once

extern "C" {
using ibdev_fn = int (*)(int board, int pad, int sad, int tmo, int eot, int eos);
using ibwrt_fn = int (*)(int ud, const void* buf, long count);
using ibrd_fn = int (*)(int ud, void* buf, long count);
using ibonl_fn = int (*)(int ud, int v);
using ibloc_fn = int (*)(int ud);
using ibclr_fn = int (*)(int ud);
using ibconfig_fn = int (*)(int ud, int option, int value);
using ThreadIbsta_fn = int (*)();
using ThreadIberr_fn = int (*)();
using ThreadIbcnt_fn = int (*)();
}

// Status word bits.
enum : int {
    GPIB_ERR = 0x8000,
    GPIB_TIMO = 0x4000,
    GPIB_END = 0x2000,
    GPIB_SRQI = 0x1000,
    GPIB_RQS = 0x0800,
    GPIB_CMPL = 0x0100,
};

// Error codes (iberr) used by the program and the test driver.
enum : int {
    GPIB_EDVR = 0,
    GPIB_ECIC = 1,
    GPIB_ENOL = 2,
    GPIB_EADR = 3,
    GPIB_EARG = 4,
    GPIB_ESAC = 5,
    GPIB_EABO = 6,
    GPIB_ENEB = 7,
    GPIB_EDMA = 8,
    GPIB_EOIP = 10,
    GPIB_ECAP = 11,
    GPIB_EFSO = 12,
    GPIB_EBUS = 14,
    GPIB_ESTB = 15,
    GPIB_ESRQ = 16,
    GPIB_ETAB = 20,
};

// ibconfig option: the I/O time-out.
enum : int { GPIB_IbcTMO = 3 };
// Time-out code 12 is 3 seconds.
enum : int { GPIB_T3s = 12 };
