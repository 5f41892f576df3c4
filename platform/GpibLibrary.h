// The IEEE 488.2 driver binding: the driver library is loaded at run time and its
// calls are reached through the one instance `Gpib` (`Gpib.ibdev(...)`), so this
// program exports no symbol that could clash with the driver's own.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/Gpib488.h"

class TGpibDriver
{
public:
    // The library named by $TESSIVAR_GPIB_LIBRARY (read when it is loaded), else
    // "libgpib.so.0" from the system's library directories.
    TGpibDriver();
    // A fixed library name or path.
    explicit TGpibDriver(std::string library);
    ~TGpibDriver();
    TGpibDriver(const TGpibDriver&) = delete;
    TGpibDriver& operator=(const TGpibDriver&) = delete;

    // Loads the library when it is not loaded yet (each call tries again after a
    // failure); true when every call is bound. Safe from any thread; the calls
    // below load it themselves.
    bool Load();
    bool Loaded() const;
    // The library this instance loads.
    std::string LibraryName() const;
    // Why the library is not usable, naming it; empty once it is loaded.
    std::string LoadError() const;

    // The driver calls; each returns the status word. When the library cannot be
    // loaded they return ERR, with Iberr EDVR and Ibcnt 0.
    int ibdev(int board, int pad, int sad, int tmo, int eot, int eos);
    int ibclr(int ud);
    int ibwrt(int ud, const void* buf, long count);
    int ibrd(int ud, void* buf, long count);
    int ibconfig(int ud, int option, int value);
    int ibloc(int ud);
    int ibonl(int ud, int v);

    // Status, error and count of the calling thread's last call (through the
    // driver's per-thread words where it exports them, else its global words).
    int Ibsta() const;
    int Iberr() const;
    int Ibcnt() const;

private:
    struct Binding {
        void* handle = nullptr;
        ibdev_fn ibdev = nullptr;
        ibclr_fn ibclr = nullptr;
        ibwrt_fn ibwrt = nullptr;
        ibrd_fn ibrd = nullptr;
        ibconfig_fn ibconfig = nullptr;
        ibloc_fn ibloc = nullptr;
        ibonl_fn ibonl = nullptr;
        ThreadIbsta_fn threadIbsta = nullptr;
        ThreadIberr_fn threadIberr = nullptr;
        ThreadIbcnt_fn threadIbcnt = nullptr;
        const volatile int* ibsta = nullptr;
        const volatile int* iberr = nullptr;
        const volatile int* ibcnt = nullptr;
    };
    // The bound calls, or nullptr while the library is not loaded.
    const Binding* Bound();
    const Binding* BoundNow() const;

    const bool m_fromEnvironment;
    std::string m_library;
    mutable std::mutex m_mutex;
    std::string m_loadError;
    Binding m_binding;
    std::atomic<bool> m_loaded{false};
};

// The program's one driver binding.
extern TGpibDriver Gpib;
