// A tiny 488.2 driver for the binding tests: devices at addresses 1-30 of board 0
// that answer a read with "ECHO " and the last text written. Built twice: with
// the per-thread status calls (and decoy global words) and with global words only.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/Gpib488.h"

// Plays a GPIB driver held wholly in memory. Each driver call takes the one mutex, adds itself to
// callLog, checks its arguments and ends through Done, which stores the status words. ibwrt keeps
// its bytes in lastWrite, a single buffer for all devices, and ibrd answers from it.
#define FAKE_EXPORT __attribute__((visibility("default")))

#if FAKE_GPIB_THREAD_WORDS
namespace {
thread_local int threadSta = 0;
thread_local int threadErr = 0;
thread_local int threadCnt = 0;
} // namespace
extern "C" {
// Never updated: a binding that reads these instead of the thread calls sees nonsense.
FAKE_EXPORT int ibsta = 0x7777;
FAKE_EXPORT int iberr = 77;
FAKE_EXPORT int ibcnt = -77;
FAKE_EXPORT int ThreadIbsta() { return threadSta; }
FAKE_EXPORT int ThreadIberr() { return threadErr; }
FAKE_EXPORT int ThreadIbcnt() { return threadCnt; }
}
#else
extern "C" {
// In this build Done updates these words, and all threads share them.
FAKE_EXPORT int ibsta = 0;
FAKE_EXPORT int iberr = 0;
FAKE_EXPORT int ibcnt = 0;
}
#endif

namespace {

// Guards lastWrite, callLog and, in the build without thread words, the status words.
std::mutex lock;
std::string lastWrite;
std::string callLog;

// Returns the status so that a call can store and return it in one step.
int Done(int sta, int err, int cnt)
{
#if FAKE_GPIB_THREAD_WORDS
    threadSta = sta;
    threadErr = err;
    threadCnt = cnt;
#else
    ibsta = sta;
    iberr = err;
    ibcnt = cnt;
#endif
    return sta;
}

// The caller must hold the lock. Arguments the format does not use are ignored by snprintf.
void Log(const char* format, int a, int b = 0, int c = 0)
{
    char line[96];
    std::snprintf(line, sizeof line, format, a, b, c);
    callLog += line;
    callLog += ';';
}

// Goes by range alone: 101 to 130 are valid even if ibdev never gave them out.
bool Valid(int ud) { return ud > 100 && ud <= 130; }

} // namespace

extern "C" {

FAKE_EXPORT int ibdev(int board, int pad, int sad, int tmo, int eot, int eos)
{
    std::lock_guard<std::mutex> guard(lock);
    char line[96];
    // Six arguments are more than Log takes, so the entry is built here, with the same closing
    // semicolon.
    std::snprintf(line, sizeof line, "ibdev(%d,%d,%d,%d,%d,%d);", board, pad, sad, tmo, eot, eos);
    callLog += line;
    if (board != 0 || pad < 1 || pad > 30) {
        Done(GPIB_ERR, GPIB_EARG, 0);
        return -1;
    }
    Done(GPIB_CMPL, 0, 0);
    // Address 7 gives device 107.
    return 100 + pad;
}

FAKE_EXPORT int ibclr(int ud)
{
    std::lock_guard<std::mutex> guard(lock);
    Log("ibclr(%d)", ud);
    return Valid(ud) ? Done(GPIB_CMPL, 0, 0) : Done(GPIB_ERR, GPIB_EDVR, 0);
}

FAKE_EXPORT int ibwrt(int ud, const void* buf, long count)
{
    std::lock_guard<std::mutex> guard(lock);
    Log("ibwrt(%d,%d)", ud, static_cast<int>(count));
    if (!Valid(ud))
        return Done(GPIB_ERR, GPIB_EDVR, 0);
    lastWrite.assign(static_cast<const char*>(buf), static_cast<size_t>(count));
    return Done(GPIB_CMPL, 0, static_cast<int>(count));
}

FAKE_EXPORT int ibrd(int ud, void* buf, long count)
{
    std::lock_guard<std::mutex> guard(lock);
    Log("ibrd(%d,%d)", ud, static_cast<int>(count));
    if (!Valid(ud))
        return Done(GPIB_ERR, GPIB_EDVR, 0);
    // Nothing written since the start or the last reset: the read ends like one that timed out.
    if (lastWrite.empty())
        return Done(GPIB_ERR | GPIB_TIMO, GPIB_EABO, 0);
    std::string reply = "ECHO " + lastWrite;
    // A longer reply is cut to the buffer. The rest is not kept: the next read starts from "ECHO "
    // again.
    size_t n = std::min(reply.size(), static_cast<size_t>(count));
    std::memcpy(buf, reply.data(), n);
    return Done(GPIB_END | GPIB_CMPL, 0, static_cast<int>(n));
}

FAKE_EXPORT int ibconfig(int ud, int option, int value)
{
    std::lock_guard<std::mutex> guard(lock);
    Log("ibconfig(%d,%d,%d)", ud, option, value);
    return Valid(ud) ? Done(GPIB_CMPL, 0, 0) : Done(GPIB_ERR, GPIB_EDVR, 0);
}

FAKE_EXPORT int ibloc(int ud)
{
    std::lock_guard<std::mutex> guard(lock);
    Log("ibloc(%d)", ud);
    return Valid(ud) ? Done(GPIB_CMPL, 0, 0) : Done(GPIB_ERR, GPIB_EDVR, 0);
}

FAKE_EXPORT int ibonl(int ud, int v)
{
    std::lock_guard<std::mutex> guard(lock);
    Log("ibonl(%d,%d)", ud, v);
    return Valid(ud) ? Done(GPIB_CMPL, 0, 0) : Done(GPIB_ERR, GPIB_EDVR, 0);
}

// For the tests: the calls made so far, and a fresh start.
FAKE_EXPORT const char* FakeGpibLog()
{
    // The copy belongs to the calling thread, so the returned pointer stays good while others log,
    // until this thread asks again.
    static thread_local std::string copy;
    std::lock_guard<std::mutex> guard(lock);
    copy = callLog;
    return copy.c_str();
}

FAKE_EXPORT void FakeGpibReset()
{
    std::lock_guard<std::mutex> guard(lock);
    callLog.clear();
    lastWrite.clear();
}

} // extern "C"
