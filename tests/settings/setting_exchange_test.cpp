// The set-and-verify exchange over the program's own send and read paths against the
// simulated instrument: the cache entry of the connected class, the repeats with the
// pauses the send path takes for them, and the variants.
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/ExchangeRules.h"
#include "platform/Clock.h"
#include "support/LanFixture.h"

using sim::Fault;
using sim::FaultKind;

namespace {

class SettingExchangeTest : public LanFormTest
{
protected:
    [[nodiscard]] ::testing::AssertionResult Connect(const std::string& model)
    {
        return ConnectLan({.Model = model});
    }

    // Token is the text sent after the header and item the number kept in the cache, so the caller
    // has to pass two values that belong together: PllSource("U2", 1, ...) sends
    // ":HARMONICS:PLLSOURCE U2" and caches 1. Call it after Connect, as the entry depends on the
    // connected class.
    SettingExchange PllSource(const std::string& token, int item, CacheVariant variant)
    {
        SettingExchange s;
        s.Header = ":HARMONICS:PLLSOURCE";
        s.Token = token;
        s.Variant = variant;
        s.Entry = form->SettingEntry(Setting::SentPllSource);
        s.Value = item;
        return s;
    }
};

} // namespace

TEST_F(SettingExchangeTest, TheEntryOfTheConnectedClassGroupIsUsed)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    // The addresses are compared, not the values, so an equal number in another group's cache
    // would not pass.
    ASSERT_EQ(form->SettingEntry(Setting::SentPllSource), &form->SentSettings34[Settings34::SentPllSource]);
    EXPECT_EQ(form->SettingEntry(Setting::SentFilter), nullptr) << "a class 1 setting";
    ExchangeResult result = form->SetAndVerify(PllSource("U2", 1, CacheVariant::CacheOnMatch));
    EXPECT_EQ(result.End, ExchangeEnd::Confirmed);
    EXPECT_EQ(session->Log(), (std::vector<std::string>{":HARMONICS:PLLSOURCE U2", ":HARMONICS:PLLSOURCE?"}));
    EXPECT_EQ(form->SentSettings34[Settings34::SentPllSource], 1);
    EXPECT_EQ(session->Instrument.Setting(":HARMONICS:PLLSOURCE"), "U2");
}

TEST_F(SettingExchangeTest, ARefusedSettingGoesOutFourTimesWithTheRetryPausesThenSilently)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    // The retry counter at each command's arrival sets the pause the send path takes after it.
    std::mutex guard;
    // Filled by the listener and read by the test body, which may be different threads; both take
    // the lock.
    std::vector<int> pauses;
    session->Instrument.SetLogListener([&](const std::string& line) {
        std::lock_guard lock(guard);
        pauses.push_back(
            CommandPause(false, line, false, false, false, form->ExchangeState.RetryCount.load()));
    });
    // With a count of -1 the fault is not used up, so it also holds for the three later exchanges
    // of this test.
    session->Instrument.AddFault(Fault::Make(FaultKind::Refuse, ":HARMONICS:PLLSOURCE", -1));
    ExchangeResult result = form->SetAndVerify(PllSource("I1", 3, CacheVariant::CacheOnMatch));
    // The listener captures locals of this test by reference, so it is detached before they go
    // away.
    session->Instrument.SetLogListener({});
    EXPECT_EQ(result.End, ExchangeEnd::GaveUp);
    std::vector<std::string> pair{":HARMONICS:PLLSOURCE I1", ":HARMONICS:PLLSOURCE?"};
    std::vector<std::string> four;
    for (int i = 0; i < 4; ++i)
        four.insert(four.end(), pair.begin(), pair.end());
    EXPECT_EQ(session->Log(), four);
    {
        std::lock_guard lock(guard);
        // One pause for each command and each query, in pairs per try: counter 0 and 1 both give
        // 200, 2 gives 300 and 3 gives 400.
        EXPECT_EQ(pauses, (std::vector<int>{200, 200, 200, 200, 300, 300, 400, 400}));
    }
    // The counter holds the repeats, not the sends: four tries leave it at 3.
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    EXPECT_EQ(form->OffLine, 0);
    EXPECT_TRUE(MessageBoxes::Texts().empty());

    // Cache-on-match: the same choice goes out again; cache-first: it counts as sent.
    session->Instrument.ClearLog();
    // The refusal left the cache entry unwritten, so the choice still differs from it and takes
    // four more pairs, eight lines.
    form->SetAndVerify(PllSource("I1", 3, CacheVariant::CacheOnMatch));
    EXPECT_EQ(session->Log().size(), 8u);
    session->Instrument.ClearLog();
    // The entry still does not hold 3, so this one goes out too, but cache-first stores the 3
    // although the instrument refuses again. The next call finds it, sends nothing and leaves the
    // counter at 0.
    form->SetAndVerify(PllSource("I1", 3, CacheVariant::CacheFirst));
    EXPECT_EQ(session->Log().size(), 8u);
    session->Instrument.ClearLog();
    form->SetAndVerify(PllSource("I1", 3, CacheVariant::CacheFirst));
    EXPECT_TRUE(session->Log().empty());
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
}

TEST_F(SettingExchangeTest, ALostLinkEndsTheExchangeWithTheOffLineMessage)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    session->Instrument.AddFault(Fault::Make(FaultKind::CloseConnection, ":SYNCHRONIZE CURR"));
    SettingExchange sync;
    // Variant keeps its default, which the cache check below shows to be cache-first.
    sync.Header = ":SYNCHRONIZE";
    sync.Token = "CURR";
    sync.Entry = form->SettingEntry(Setting::SentSyncSource);
    sync.Value = 1;
    EXPECT_EQ(form->SetAndVerify(sync).End, ExchangeEnd::LinkLost);
    // The link closes on the set command, so neither the query nor a repeat follows.
    EXPECT_EQ(session->Log(), (std::vector<std::string>{":SYNCHRONIZE CURR"}));
    EXPECT_EQ(form->SentSettings2[Settings2::SentSyncSource], 1) << "cache-first keeps the new value";
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
}
