// The 488.2 driver binding against two small fake drivers (per-thread and global
// status words) and against libraries that are missing or are not a driver.
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "platform/GpibLibrary.h"
#include "support/ScopedEnv.h"

namespace {

// The calls the fake driver has seen, read through its own test entry.
std::string FakeLog(const char* library)
{
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return "(fake not loaded)";
    auto log = reinterpret_cast<const char* (*)()>(::dlsym(handle, "FakeGpibLog"));
    std::string text = log != nullptr ? log() : "(no log)";
    ::dlclose(handle);
    return text;
}

void FakeReset(const char* library)
{
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return;
    if (auto reset = reinterpret_cast<void (*)()>(::dlsym(handle, "FakeGpibReset")))
        reset();
    ::dlclose(handle);
}

class GpibBinding : public ::testing::TestWithParam<const char*>
{
};

} // namespace

// The open sequence of the program, call by call, through either kind of status word.
TEST_P(GpibBinding, CallsReachTheDriverAndStatusWordsComeBack)
{
    const char* library = GetParam();
    TGpibDriver gpib(library);
    ASSERT_TRUE(gpib.Load()) << gpib.LoadError();
    FakeReset(library);
    EXPECT_TRUE(gpib.LoadError().empty());
    EXPECT_EQ(gpib.LibraryName(), library);

    int ud = gpib.ibdev(0, 7, 0, GPIB_T3s, 1, 0);
    EXPECT_EQ(ud, 107);
    EXPECT_EQ(gpib.Ibsta() & GPIB_ERR, 0);

    EXPECT_EQ(gpib.ibclr(ud), GPIB_CMPL);
    EXPECT_EQ(gpib.ibwrt(ud, "*IDN?\r\n", 7), GPIB_CMPL);
    EXPECT_EQ(gpib.Ibcnt(), 7);

    char reply[256] = {};
    int status = gpib.ibrd(ud, reply, sizeof reply);
    EXPECT_EQ(status, GPIB_END | GPIB_CMPL);
    EXPECT_EQ(gpib.Ibsta(), GPIB_END | GPIB_CMPL);
    ASSERT_EQ(gpib.Ibcnt(), 12);
    EXPECT_EQ(std::string(reply, 12), "ECHO *IDN?\r\n");

    EXPECT_EQ(gpib.ibconfig(ud, GPIB_IbcTMO, GPIB_T3s), GPIB_CMPL);
    // The link test compares with exactly CMPL.
    EXPECT_EQ(gpib.ibloc(ud), 0x100);
    EXPECT_EQ(gpib.ibonl(ud, 0), 0x100);

    // A failed call: the error bit and the driver's error code.
    EXPECT_EQ(gpib.ibdev(0, 31, 0, GPIB_T3s, 1, 0), -1);
    EXPECT_EQ(gpib.Ibsta(), GPIB_ERR);
    EXPECT_EQ(gpib.Iberr(), GPIB_EARG);
    EXPECT_EQ(gpib.ibrd(999, reply, 10), GPIB_ERR);
    EXPECT_EQ(gpib.Iberr(), GPIB_EDVR);

    EXPECT_EQ(FakeLog(library),
              "ibdev(0,7,0,12,1,0);ibclr(107);ibwrt(107,7);ibrd(107,256);ibconfig(107,3,12);"
              "ibloc(107);ibonl(107,0);ibdev(0,31,0,12,1,0);ibrd(999,10);");
}

INSTANTIATE_TEST_SUITE_P(StatusWords, GpibBinding,
                         ::testing::Values(FAKE_GPIB_THREAD_LIBRARY, FAKE_GPIB_GLOBALS_LIBRARY),
                         [](const auto& info) { return info.index == 0 ? "ThreadCalls" : "Globals"; });

// With the per-thread calls each thread reads its own last call, not the other's
// (the fake's global words are decoys that a wrong binding would read).
TEST(GpibBindingThreads, StatusWordsAreThoseOfTheCallingThread)
{
    TGpibDriver gpib(FAKE_GPIB_THREAD_LIBRARY);
    int ud = gpib.ibdev(0, 3, 0, GPIB_T3s, 1, 0);
    ASSERT_EQ(ud, 103) << gpib.LoadError();
    gpib.ibwrt(ud, "*CLS\r", 5);

    int readerCount = -1;
    std::thread reader([&] {
        gpib.ibwrt(ud, "*IDN?\r\n\r\n", 9);
        readerCount = gpib.Ibcnt();
    });
    reader.join();
    EXPECT_EQ(readerCount, 9);
    EXPECT_EQ(gpib.Ibcnt(), 5);
}

// The first calls may come from two threads at once; the library loads once.
TEST(GpibBindingThreads, ConcurrentFirstCallsLoadOnce)
{
    TGpibDriver gpib(FAKE_GPIB_THREAD_LIBRARY);
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            if (gpib.ibloc(101) == GPIB_CMPL && gpib.Ibsta() == GPIB_CMPL)
                ++good;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good.load(), 8);
    EXPECT_TRUE(gpib.Loaded());
}

// What the program shows when there is no usable driver, and what the calls return.
TEST(GpibBindingMissing, CallsFailWithEdvrAndTheErrorNamesTheLibrary)
{
    struct Case {
        const char* library;
        const char* says;
    };
    const Case cases[] = {
        {"/nonexistent/libgpib-missing.so.0", "cannot be loaded"},
        {"libgpib-surely-not-installed.so.0", "cannot be loaded"},
        {"libm.so.6",
         "does not provide ibdev, ibclr, ibwrt, ibrd, ibconfig, ibloc, ibonl, ibsta, iberr, ibcnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        TGpibDriver gpib(c.library);
        EXPECT_FALSE(gpib.Load());
        EXPECT_FALSE(gpib.Loaded());
        EXPECT_EQ(gpib.ibdev(0, 1, 0, GPIB_T3s, 1, 0), GPIB_ERR);
        EXPECT_EQ(gpib.Ibsta() & GPIB_ERR, GPIB_ERR);
        EXPECT_EQ(gpib.Iberr(), GPIB_EDVR);
        EXPECT_EQ(gpib.Ibcnt(), 0);
        char buffer[8];
        EXPECT_EQ(gpib.ibrd(1, buffer, sizeof buffer), GPIB_ERR);
        EXPECT_EQ(gpib.ibloc(1), GPIB_ERR);
        std::string error = gpib.LoadError();
        EXPECT_NE(error.find(c.library), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(GpibBindingLibraryName, EnvironmentSettingElseTheSystemDriver)
{
    {
        ScopedEnv env("TESSIVAR_GPIB_LIBRARY", FAKE_GPIB_GLOBALS_LIBRARY);
        TGpibDriver gpib;
        EXPECT_EQ(gpib.LibraryName(), FAKE_GPIB_GLOBALS_LIBRARY);
        EXPECT_EQ(gpib.ibdev(0, 1, 0, GPIB_T3s, 1, 0), 101) << gpib.LoadError();
    }
    {
        ScopedEnv env("TESSIVAR_GPIB_LIBRARY", std::nullopt);
        TGpibDriver gpib;
        EXPECT_EQ(gpib.LibraryName(), "libgpib.so.0");
    }
}
