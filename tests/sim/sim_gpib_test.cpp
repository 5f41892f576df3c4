// The GPIB front-end end to end: the test driver library loaded with dlopen, as the
// program loads its driver, talking over the socket to the simulated bus.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include "core/Instrument.h"
#include "core/Models.h"
#include "front/GpibSimServer.h"
#include "platform/Clock.h"
#include "platform/Gpib488.h"
#include "support/ScopedEnv.h"

namespace {

// Drives the simulated bus through the same C calls that a real GPIB driver offers, looked up by
// name in a library loaded at run time. Load fills this table once for the whole process; the
// fixture then starts a server around one instrument, exports its environment, and the tests open
// a descriptor, write commands and read replies. Results are checked from three sides: the status
// the driver reports, the instrument's log and the server's log of bus calls.
struct Driver {
    void* handle = nullptr;
    ibdev_fn ibdev = nullptr;
    ibwrt_fn ibwrt = nullptr;
    ibrd_fn ibrd = nullptr;
    ibonl_fn ibonl = nullptr;
    ibloc_fn ibloc = nullptr;
    ibclr_fn ibclr = nullptr;
    ibconfig_fn ibconfig = nullptr;
    ThreadIbsta_fn threadIbsta = nullptr;
    ThreadIberr_fn threadIberr = nullptr;
    ThreadIbcnt_fn threadIbcnt = nullptr;
    // These point at variables inside the library, shared by the whole process, while the Thread
    // functions above report the status of the calling thread.
    int* ibsta = nullptr;
    int* iberr = nullptr;
    int* ibcnt = nullptr;
};

// The environment variable wins whenever it is set. Otherwise the name of the executable is cut
// off its path and the rest extended, so /b/tests/run gives /b/tests/sim/libtessivar_gpib_test.so.
std::string LibraryPath()
{
    if (const char* path = std::getenv("TESSIVAR_GPIB_LIBRARY"))
        return path;
    // Run by hand: the library lies beside the simulator's build folder.
    char exe[4096] = {};
    // readlink writes no terminating zero, so the string is built from the returned length. On
    // failure n is -1 and the folder stays empty.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    return dir.substr(0, dir.rfind('/')) + "/sim/libtessivar_gpib_test.so";
}

const Driver& Load()
{
    // A static local is set up once, even with several threads calling. A failed load is kept as
    // well, so later calls return the same empty table instead of trying again.
    static Driver driver = [] {
        Driver d;
        // RTLD_NOW makes unresolved symbols fail here and not in the middle of a test. RTLD_LOCAL
        // keeps names such as ibsta out of the lookup for libraries loaded later.
        d.handle = ::dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (d.handle == nullptr)
            return d;
        auto get = [&d](const char* name) { return ::dlsym(d.handle, name); };
        d.ibdev = reinterpret_cast<ibdev_fn>(get("ibdev"));
        d.ibwrt = reinterpret_cast<ibwrt_fn>(get("ibwrt"));
        d.ibrd = reinterpret_cast<ibrd_fn>(get("ibrd"));
        d.ibonl = reinterpret_cast<ibonl_fn>(get("ibonl"));
        d.ibloc = reinterpret_cast<ibloc_fn>(get("ibloc"));
        d.ibclr = reinterpret_cast<ibclr_fn>(get("ibclr"));
        d.ibconfig = reinterpret_cast<ibconfig_fn>(get("ibconfig"));
        d.threadIbsta = reinterpret_cast<ThreadIbsta_fn>(get("ThreadIbsta"));
        d.threadIberr = reinterpret_cast<ThreadIberr_fn>(get("ThreadIberr"));
        d.threadIbcnt = reinterpret_cast<ThreadIbcnt_fn>(get("ThreadIbcnt"));
        // For a variable dlsym returns its address, so a static_cast from void* is enough. A name
        // that isn't found gives null, which SetUp checks before any test body runs.
        d.ibsta = static_cast<int*>(get("ibsta"));
        d.iberr = static_cast<int*>(get("iberr"));
        d.ibcnt = static_cast<int*>(get("ibcnt"));
        return d;
    }();
    return driver;
}

class GpibFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Driver& d = Load();
        ASSERT_NE(d.handle, nullptr) << ::dlerror();
        ASSERT_TRUE(d.ibdev && d.ibwrt && d.ibrd && d.ibonl && d.ibloc && d.ibclr && d.ibconfig &&
                    d.threadIbsta && d.threadIberr && d.threadIbcnt && d.ibsta && d.iberr && d.ibcnt);
        m_savedScale = TimeScale();
        // This process and the driver library hold their scales separately and need the same
        // value. At 0.02 the device time-out of 3 s takes 60 ms.
        SetTimeScale(0.02);
        m_driverScale.emplace("TESSIVAR_TIME_SCALE", "0.02");
        // The server has to be running before its environment is exported, and both must come
        // before the first ibdev, which finds the bus through that setting.
        ASSERT_TRUE(m_server.Start());
        m_server.ExportEnvironment();
    }
    void TearDown() override
    {
        m_server.Stop();
        m_driverScale.reset();
        SetTimeScale(m_savedScale);
    }

    // The program's open sequence: device, clear, identification, time-out.
    int Open(int address = 15)
    {
        const Driver& d = Load();
        // Only the device is opened here; tests make the clear and the other calls themselves. The
        // last two arguments signal END with the final byte of a write and turn off end-of-string
        // detection, so a CR LF inside a reply doesn't cut a read short.
        int ud = d.ibdev(0, address, 0, GPIB_T3s, 1, 0);
        return ud;
    }

    std::string Read(int ud, long count)
    {
        std::string buffer(static_cast<size_t>(count), '\0');
        Load().ibrd(ud, buffer.data(), count);
        // The count belongs to the last call of this thread, so it must be fetched before any
        // other driver call. Cutting the buffer to it makes a read without data return an empty
        // string.
        buffer.resize(static_cast<size_t>(Load().threadIbcnt()));
        return buffer;
    }

    int Write(int ud, const std::string& text)
    {
        // Returns the driver's status word. The text goes out exactly as given, so callers add the
        // CR LF.
        return Load().ibwrt(ud, text.data(), static_cast<long>(text.size()));
    }

    // If SetUp stops before saving the scale, gtest still runs TearDown, which then sets this 1.
    double m_savedScale = 1;
    // The driver library scales its time-outs by the setting, as the program does.
    std::optional<ScopedEnv> m_driverScale;
    sim::Instrument m_instrument{sim::ModelInfoFor("QEL-4201")};
    // Takes the instrument declared just above. Members are destroyed in reverse order, so the
    // server goes first.
    sim::GpibSimServer m_server{m_instrument};
    const Driver& m_d = Load();
};

} // namespace

TEST_F(GpibFront, OpenSequenceOfTheProgram)
{
    int ud = Open();
    ASSERT_GT(ud, 0);
    EXPECT_EQ(*m_d.ibsta & GPIB_ERR, 0);
    EXPECT_EQ(m_d.ibclr(ud), GPIB_CMPL);
    EXPECT_EQ(Write(ud, "*IDN?\r\n"), GPIB_CMPL);
    // Five characters of *IDN? plus CR LF make 7. The reply below has 27 characters plus CR LF,
    // hence 29.
    EXPECT_EQ(m_d.threadIbcnt(), 7);
    EXPECT_EQ(Read(ud, 256), "QEL,QEL-4201,SN000123,V1.08\r\n");
    EXPECT_EQ(m_d.threadIbsta(), GPIB_END | GPIB_CMPL);
    EXPECT_EQ(*m_d.ibsta, GPIB_END | GPIB_CMPL);
    EXPECT_EQ(*m_d.ibcnt, 29);
    EXPECT_EQ(m_d.ibconfig(ud, GPIB_IbcTMO, GPIB_T3s) & GPIB_ERR, 0);
    // The link test before every command and the one at exit.
    EXPECT_EQ(m_d.ibloc(ud), 0x100);
    // With 1 the descriptor stays usable, as the next clear shows; with 0 it is released, and a
    // later call fails with GPIB_EDVR.
    EXPECT_EQ(m_d.ibonl(ud, 1), 0x100);
    EXPECT_EQ(m_d.ibclr(ud), GPIB_CMPL);
    EXPECT_EQ(m_d.ibloc(ud), 0x100);
    EXPECT_EQ(m_d.ibonl(ud, 0), GPIB_CMPL);
    // A descriptor taken off-line is gone.
    EXPECT_NE(m_d.ibloc(ud) & GPIB_ERR, 0);
    EXPECT_EQ(m_d.threadIberr(), GPIB_EDVR);
    EXPECT_EQ(m_instrument.Log(), (std::vector<std::string>{"*IDN?"}));
    std::vector<std::string> bus = m_server.BusLog();
    // Entries carry the bus address, not the descriptor, and CR LF is written out as escapes. The
    // ibloc on the released descriptor is missing because it fails before it reaches the bus.
    std::vector<std::string> expected = {"ibdev 15",    "ibclr 15",         "ibwrt 15 *IDN?\\r\\n",
                                         "ibrd 15 256", "ibconfig 15 3 12", "ibloc 15",
                                         "ibonl 15 1",  "ibclr 15",         "ibloc 15",
                                         "ibonl 15 0"};
    EXPECT_EQ(bus, expected);
}

TEST_F(GpibFront, NoInstrumentAtTheAddressFailsLikeARealBus)
{
    int ud = Open(5);
    ASSERT_GT(ud, 0); // a descriptor opens whoever listens
    // The address is put to the test by the first real bus call. Clear and write both fail with
    // GPIB_ENOL, and nothing reaches the instrument's log.
    int sta = m_d.ibclr(ud);
    EXPECT_NE(sta & GPIB_ERR, 0);
    EXPECT_EQ(m_d.threadIberr(), GPIB_ENOL);
    EXPECT_NE(Write(ud, "*IDN?\r\n") & GPIB_ERR, 0);
    EXPECT_EQ(*m_d.iberr, GPIB_ENOL);
    EXPECT_EQ(m_instrument.LogSize(), 0u);
}

TEST_F(GpibFront, NoBusWithoutTheSocket)
{
    // Overrides the setting exported by SetUp until the end of this test. The driver looks it up
    // in ibdev, so no bus is found, and -1 comes back in place of a descriptor.
    ScopedEnv noBus("TESSIVAR_SIM_GPIB_SOCKET", "/nonexistent/tessivar.sock");
    EXPECT_EQ(m_d.ibdev(0, 15, 0, GPIB_T3s, 1, 0), -1);
    EXPECT_NE(m_d.threadIbsta() & GPIB_ERR, 0);
    EXPECT_EQ(m_d.threadIberr(), GPIB_ENEB);
}

TEST_F(GpibFront, LongRepliesReadInPiecesWithEndOnTheLast)
{
    int ud = Open();
    ASSERT_EQ(Write(ud, ":RECALL:PROCESSOR:AD:VOLTAGE?\r\n"), GPIB_CMPL);
    // The block has 2408 bytes, so this read fills its 2000 without END, and the next one gets the
    // other 408 with END although it asks for 5120. Over Link::Tcp the same model sends 1208 bytes
    // for this query.
    std::string first = Read(ud, 2000);
    EXPECT_EQ(first.size(), 2000u);
    EXPECT_EQ(m_d.threadIbsta(), GPIB_CMPL);
    std::string rest = Read(ud, 5120);
    EXPECT_EQ(m_d.threadIbsta(), GPIB_END | GPIB_CMPL);
    std::string block = first + rest;
    EXPECT_EQ(block.size(), 2408u);
    EXPECT_EQ(block.substr(0, 3), "V_S");
    EXPECT_EQ(block.substr(2403), "V_E\r\n");
    ASSERT_EQ(Write(ud, ":RECALL:PROCESSOR:AD:CURRENT?\r\n"), GPIB_CMPL);
    EXPECT_EQ(Read(ud, 5120).size(), 2408u);
}

TEST_F(GpibFront, NothingToReadTimesOutAfterTheScaledDeviceTimeOut)
{
    int ud = Open();
    auto start = std::chrono::steady_clock::now();
    std::string data = Read(ud, 2048);
    double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(m_d.threadIbsta() & (GPIB_ERR | GPIB_TIMO), GPIB_ERR | GPIB_TIMO);
    EXPECT_EQ(m_d.threadIberr(), GPIB_EABO);
    // The limit is 54 ms, a tenth below the scaled 60 ms to allow for timer rounding. There is no
    // upper limit, because a busy machine may take longer.
    EXPECT_GE(elapsed, 3000 * 0.02 * 0.9); // 3 s scaled
    // A command without a reply leaves nothing to read either.
    ASSERT_EQ(Write(ud, ":MODE DC\r\n"), GPIB_CMPL);
    EXPECT_TRUE(Read(ud, 2048).empty());
    EXPECT_NE(m_d.threadIbsta() & GPIB_TIMO, 0);
}

TEST_F(GpibFront, DelayedReplyArrivesWithinTheTimeOut)
{
    sim::Fault delay = sim::Fault::Make(sim::FaultKind::Delay, "*IDN?");
    // The delay must be scaled along with the time-out: 20 ms against 60 ms. An unscaled second
    // would run past the time-out and the read would fail.
    delay.delayMs = 1000; // a third of the device time-out
    m_instrument.AddFault(delay);
    int ud = Open();
    ASSERT_EQ(Write(ud, "*IDN?\r\n"), GPIB_CMPL);
    EXPECT_EQ(Read(ud, 256), "QEL,QEL-4201,SN000123,V1.08\r\n");
    EXPECT_EQ(m_d.threadIbsta(), GPIB_END | GPIB_CMPL);
}

TEST_F(GpibFront, InjectedTimeOutReadAndWriteErrors)
{
    int ud = Open();
    m_instrument.AddFault(sim::Fault::Make(sim::FaultKind::GpibTimeout, ":NUMERIC:VALUE?"));
    // A read fault leaves the write successful and shows only in the ibrd that follows. The write
    // error further down already shows in ibwrt.
    ASSERT_EQ(Write(ud, ":NUMERIC:VALUE?\r\n"), GPIB_CMPL);
    EXPECT_TRUE(Read(ud, 5120).empty());
    EXPECT_EQ(m_d.threadIbsta(), GPIB_ERR | GPIB_TIMO | GPIB_CMPL);

    sim::Fault readError = sim::Fault::Make(sim::FaultKind::GpibReadError, ":NUMERIC:VALUE?");
    readError.gpibError = GPIB_EBUS;
    m_instrument.AddFault(readError);
    ASSERT_EQ(Write(ud, ":NUMERIC:VALUE?\r\n"), GPIB_CMPL);
    EXPECT_TRUE(Read(ud, 5120).empty());
    EXPECT_NE(m_d.threadIbsta() & GPIB_ERR, 0);
    EXPECT_EQ(m_d.threadIberr(), GPIB_EBUS);

    sim::Fault writeError = sim::Fault::Make(sim::FaultKind::GpibWriteError, ":MODE");
    writeError.gpibError = GPIB_EABO;
    m_instrument.AddFault(writeError);
    EXPECT_NE(Write(ud, ":MODE DC\r\n") & GPIB_ERR, 0);
    EXPECT_EQ(m_d.threadIberr(), GPIB_EABO);
    // The ":MODE" fault was used up by the failed write, so this query passes and reads the
    // model's unchanged default.
    ASSERT_EQ(Write(ud, ":MODE?\r\n"), GPIB_CMPL);
    EXPECT_EQ(Read(ud, 100), "RMS\r\n"); // the failed write changed nothing
}

TEST_F(GpibFront, LocalStatusWithAnExtraBit)
{
    int ud = Open();
    sim::Fault fault = sim::Fault::Make(sim::FaultKind::GpibBusStatus, "IBLOC");
    // The status given here is returned by the next ibloc just as it is, and the call after that
    // reports the normal 0x100 again.
    fault.status = GPIB_CMPL | GPIB_RQS;
    m_instrument.AddFault(fault);
    EXPECT_EQ(m_d.ibloc(ud), GPIB_CMPL | GPIB_RQS);
    EXPECT_EQ(m_d.ibloc(ud), 0x100);
}

TEST_F(GpibFront, InstrumentLeavesTheBusOnACloseFault)
{
    int ud = Open();
    m_instrument.AddFault(sim::Fault::Make(sim::FaultKind::CloseConnection, "*IDN?"));
    // The write itself still completes; the instrument leaves the bus as a result of it. The
    // descriptor survives, so ibloc works again after SetPresent(true) without a new ibdev.
    EXPECT_EQ(Write(ud, "*IDN?\r\n"), GPIB_CMPL);
    EXPECT_FALSE(m_server.Present());
    EXPECT_NE(m_d.ibloc(ud) & GPIB_ERR, 0);
    EXPECT_EQ(m_d.threadIberr(), GPIB_ENOL);
    m_server.SetPresent(true);
    EXPECT_EQ(m_d.ibloc(ud), 0x100);
}

TEST_F(GpibFront, TwoThreadsInTurnAndALocalAndClearCallWhileAReadWaits)
{
    // The reader waits in ibrd for a reply that does not come: 3 s scaled to 1.5 s.
    std::optional<ScopedEnv> slowDriver(std::in_place, "TESSIVAR_TIME_SCALE", "0.5");
    int ud = Open();
    std::atomic<bool> readDone{false};
    std::atomic<bool> reading{false};
    int readerSta = 0;
    std::thread reader([&] {
        char buffer[64];
        // Goes up just before ibrd, and the wait of 1.5 s gives the main thread time for its calls
        // before the read ends.
        reading = true;
        m_d.ibrd(ud, buffer, sizeof buffer);
        // Has to be fetched on this thread, since the main thread would get its own status. The
        // join makes the plain int readable afterwards.
        readerSta = m_d.threadIbsta();
        readDone = true;
    });
    while (!reading)
        std::this_thread::yield();
    // Meanwhile the main thread's calls go through and keep their own status.
    EXPECT_EQ(m_d.ibloc(ud), 0x100);
    EXPECT_EQ(m_d.ibclr(ud), GPIB_CMPL);
    EXPECT_EQ(m_d.threadIbsta(), GPIB_CMPL);
    EXPECT_FALSE(readDone);
    reader.join();
    slowDriver.reset();
    EXPECT_TRUE(readDone);
    EXPECT_NE(readerSta & GPIB_TIMO, 0);
    // Still the status of this thread's ibclr, although the reader's call has timed out since.
    EXPECT_EQ(m_d.threadIbsta(), 0x100);

    // Turns: one thread writes, the other reads the reply.
    for (int i = 0; i < 5; ++i) {
        std::string reply;
        ASSERT_EQ(Write(ud, ":NUMERIC:NUMBER?\r\n"), GPIB_CMPL);
        // A reply waits at the device and not with the thread that wrote the command, so another
        // thread can fetch it. The join comes before the check because the string is filled by
        // reference.
        std::thread other([&] { reply = Read(ud, 100); });
        other.join();
        EXPECT_EQ(reply, "15\r\n");
    }
}
