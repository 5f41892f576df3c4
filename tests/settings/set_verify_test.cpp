// The set-and-verify exchange over a scripted link: what goes out, when the cache entry
// changes, how replies are compared, how often the pair is repeated and how long the
// send path pauses for each send.
#include "settings/SetVerify.h"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/ExchangeRules.h"

namespace {

// Answers each read with the next scripted reply ("" when the script has run out) and
// records every send with the pause the program's send path takes for it.
class ScriptedLink : public ExchangeLink
{
public:
    // Taken from the front, one for each read; a reply still here at the end was not asked for.
    std::deque<std::string> Replies;
    std::vector<std::string> Sent;
    std::vector<int> SendPauses;
    std::vector<int> Pauses;
    int Reads = 0;
    int FailAtSend = -1; // the link fails on this send (0 = the first)
    // The exchange's own repeat counter, which also decides how long the next send pauses.
    int Retry = 0;
    bool Lost = false;

    void Send(const std::string& command) override
    {
        // Once lost, the link swallows what is sent, and nothing more is recorded.
        if (Lost)
            return;
        // The number of commands sent so far is the index of this one. With FailAtSend at 1 the
        // first command passes and the second is lost without being recorded.
        if (static_cast<int>(Sent.size()) == FailAtSend) {
            Lost = true;
            return;
        }
        Sent.push_back(command);
        // The pause is taken with the counter as it stands at this send, so the recorded pauses
        // also show when the counter was raised.
        SendPauses.push_back(CommandPause(false, command, false, false, false, Retry));
    }
    std::string Read() override
    {
        ++Reads;
        if (Replies.empty())
            return {};
        std::string reply = Replies.front();
        Replies.pop_front();
        return reply;
    }
    bool OffLine() const override { return Lost; }
    int RetryCount() const override { return Retry; }
    void SetRetryCount(int count) override { Retry = count; }
    // Records the wait without waiting, so the tests take no real time.
    void Pause(int ms) override { Pauses.push_back(ms); }

    // Holds for exchanges that send a command and a query in turn; a single command without its
    // query is not counted.
    size_t Pairs() const { return Sent.size() / 2; }
};

// No query is given, so the exchange asks with the header and a question mark. The entry belongs
// to the caller and is written through the pointer.
SettingExchange Sync(int* entry, CacheVariant variant = CacheVariant::CacheFirst)
{
    SettingExchange s;
    s.Header = ":SYNCHRONIZE";
    s.Token = "CURR";
    s.Entry = entry;
    s.Value = 1;
    s.Variant = variant;
    return s;
}

} // namespace

TEST(SetVerify, AConfirmedSettingSendsTheCommandAndItsQueryOnce)
{
    ScriptedLink link;
    link.Replies = {"CURR"};
    link.Retry = 3; // left by an earlier give-up
    int entry = 0;
    ExchangeResult result = RunSettingExchange(link, Sync(&entry));
    EXPECT_EQ(result.End, ExchangeEnd::Confirmed);
    EXPECT_EQ(link.Sent, (std::vector<std::string>{":SYNCHRONIZE CURR", ":SYNCHRONIZE?"}));
    EXPECT_EQ(link.Reads, 1);
    EXPECT_EQ(link.Retry, 0);
    EXPECT_EQ(entry, 1);
    // 200 ms is the pause of a counter at 0, so the 3 left over was cleared before the first send
    // and not after the exchange.
    EXPECT_EQ(link.SendPauses, (std::vector<int>{200, 200}));
}

// The counter is cleared before the values are compared; otherwise the 3 of an earlier give-up
// would remain after an exchange that had nothing to do.
TEST(SetVerify, AnUnchangedValueSendsNothingButClearsTheRetryCounter)
{
    ScriptedLink link;
    link.Retry = 3;
    int entry = 1;
    EXPECT_EQ(RunSettingExchange(link, Sync(&entry)).End, ExchangeEnd::Unchanged);
    EXPECT_TRUE(link.Sent.empty());
    EXPECT_EQ(link.Retry, 0);
}

TEST(SetVerify, AGiveUpSendsFourPairsWithGrowingPausesAndLeavesTheCounterAtThree)
{
    ScriptedLink link;
    // The fifth reply would confirm the setting. It must stay unread, because the exchange ends
    // after four pairs.
    link.Replies = {"VOLT", "VOLT", "VOLT", "VOLT", "CURR"};
    int entry = 0;
    ExchangeResult result = RunSettingExchange(link, Sync(&entry));
    EXPECT_EQ(result.End, ExchangeEnd::GaveUp);
    EXPECT_EQ(link.Pairs(), 4u);
    EXPECT_EQ(link.Reads, 4);
    EXPECT_EQ(link.Retry, 3);
    // Raised after each repeat's read: 200 ms for the first two pairs, then 300 and 400.
    EXPECT_EQ(link.SendPauses, (std::vector<int>{200, 200, 200, 200, 300, 300, 400, 400}));
    int total = 0;
    for (int pause : link.SendPauses)
        total += pause;
    // Two sends for each pair: 2 * (200 + 200 + 300 + 400).
    EXPECT_EQ(total, 2200);
}

// Cache-first writes the entry before sending, so after a give-up the second try finds the value
// unchanged and sends nothing. Cache-on-match leaves the entry at 0, and the second try sends its
// four pairs again.
TEST(SetVerify, CacheFirstCountsARefusedValueAsSentCacheOnMatchDoesNot)
{
    struct Case {
        CacheVariant Variant;
        int EntryAfterGiveUp;
        size_t PairsOfTheSecondTry;
    };
    for (Case c : {Case{CacheVariant::CacheFirst, 1, 0}, Case{CacheVariant::CacheOnMatch, 0, 4}}) {
        SCOPED_TRACE(c.Variant == CacheVariant::CacheFirst ? "cache-first" : "cache-on-match");
        ScriptedLink link;
        int entry = 0;
        EXPECT_EQ(RunSettingExchange(link, Sync(&entry, c.Variant)).End, ExchangeEnd::GaveUp);
        EXPECT_EQ(entry, c.EntryAfterGiveUp);
        // Cleared so that the pairs counted below are those of the second try.
        link.Sent.clear();
        RunSettingExchange(link, Sync(&entry, c.Variant));
        EXPECT_EQ(link.Pairs(), c.PairsOfTheSecondTry);
    }
}

TEST(SetVerify, ALateMatchEndsTheRepeatsWithTheCounterAtItsValue)
{
    ScriptedLink link;
    link.Replies = {"", "VOLT", "CURR"};
    int entry = 0;
    EXPECT_EQ(RunSettingExchange(link, Sync(&entry, CacheVariant::CacheOnMatch)).End, ExchangeEnd::Confirmed);
    EXPECT_EQ(link.Pairs(), 3u);
    // The first pair does not count, and each repeat raises the counter after its read, even the
    // one that confirms: three pairs leave 2.
    EXPECT_EQ(link.Retry, 2);
    EXPECT_EQ(entry, 1);
}

TEST(SetVerify, ALostLinkStopsAtOnceAndLeavesTheEntryAsTheVariantSays)
{
    // The link fails on the query of the first pair: no read, no repeat.
    for (CacheVariant variant : {CacheVariant::CacheFirst, CacheVariant::CacheOnMatch}) {
        ScriptedLink link;
        link.FailAtSend = 1;
        int entry = 0;
        EXPECT_EQ(RunSettingExchange(link, Sync(&entry, variant)).End, ExchangeEnd::LinkLost);
        EXPECT_EQ(link.Sent, (std::vector<std::string>{":SYNCHRONIZE CURR"}));
        EXPECT_EQ(link.Reads, 0);
        // Cache-first had stored the value before the link failed, so its entry is 1 although
        // nothing was confirmed.
        EXPECT_EQ(entry, variant == CacheVariant::CacheFirst ? 1 : 0);
    }
    // On a repeat.
    ScriptedLink link;
    // Sends 0 to 3 are two full pairs with two reads; the command of the third pair is lost, and
    // the exchange ends without reading again.
    link.FailAtSend = 4;
    int entry = 0;
    EXPECT_EQ(RunSettingExchange(link, Sync(&entry)).End, ExchangeEnd::LinkLost);
    EXPECT_EQ(link.Sent.size(), 4u);
    EXPECT_EQ(link.Reads, 2);
}

// No query follows, so the end is Sent and not Confirmed, and the entry is written without any
// proof from the instrument. It still takes part in the comparison: the second run finds 0 and
// sends nothing.
TEST(SetVerify, SendOnlyGoesOutOnceWithoutAQuery)
{
    ScriptedLink link;
    SettingExchange start;
    start.Header = ":AOUTPUT:PRESET";
    start.Token = "NORMAL";
    start.Variant = CacheVariant::SendOnly;
    int entry = 1;
    start.Entry = &entry;
    start.Value = 0;
    EXPECT_EQ(RunSettingExchange(link, start).End, ExchangeEnd::Sent);
    EXPECT_EQ(link.Sent, (std::vector<std::string>{":AOUTPUT:PRESET NORMAL"}));
    EXPECT_EQ(link.Reads, 0);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(RunSettingExchange(link, start).End, ExchangeEnd::Unchanged);
}

TEST(SetVerify, ACommandWithoutItsParameterIsNeverSent)
{
    ScriptedLink link;
    SettingExchange empty;
    empty.Header = ":VOLTAGE:RANGE";
    // Turns off the comparison with the entry, which is not set here, so that the empty token
    // alone has to stop the exchange.
    empty.NoUnchangedTest = true;
    EXPECT_EQ(RunSettingExchange(link, empty).End, ExchangeEnd::NoValue);
    EXPECT_TRUE(link.Sent.empty());
    EXPECT_EQ(link.Retry, 0) << "no give-up for the next poll to take as a lost link";
}

// The query names kind and element and the reply repeats the whole parameter, so an answer about
// VT does not confirm CT. The wait of 100 ms comes once, although two pairs are sent.
TEST(SetVerify, AnOwnQueryAndWaitBeforeTheFirstReadOnly)
{
    ScriptedLink link;
    link.Replies = {"VT,2,0", "CT,2,1"};
    SettingExchange state;
    state.Header = ":SCALING:STATE";
    state.Token = "CT,2,1";
    state.Query = ":SCALING:STATE? CT,2";
    state.FirstReadWaitMs = 100;
    state.NoUnchangedTest = true;
    EXPECT_EQ(RunSettingExchange(link, state).End, ExchangeEnd::Confirmed);
    EXPECT_EQ(link.Sent, (std::vector<std::string>{":SCALING:STATE CT,2,1", ":SCALING:STATE? CT,2",
                                                   ":SCALING:STATE CT,2,1", ":SCALING:STATE? CT,2"}));
    EXPECT_EQ(link.Pauses, (std::vector<int>{100}));
}

// Token compares with the token as it stands and Echo with the expected text. Scaled reads both as
// thousandths, so 2.4996 rounds to 2500 and confirms. RangeEcho turns the reply into a range text
// in the given unit, 500.0E-03 into 500.0mA, and the number of digits counts. Answered takes any
// reply that is not empty.
TEST(SetVerify, ComparisonForms)
{
    struct Case {
        const char* Name;
        CompareForm Form;
        const char* Token;
        const char* Expected;
        int Value;
        RangeInput Unit;
        const char* Reply;
        bool Confirms;
    };
    const Case cases[] = {
        {"token", CompareForm::Token, "CURR", "", 1, RangeInput::Voltage, "CURR", true},
        {"token is case-sensitive", CompareForm::Token, "CURR", "", 1, RangeInput::Voltage, "curr", false},
        {"token is not trimmed", CompareForm::Token, "1", "", 1, RangeInput::Voltage, " 1", false},
        {"echo", CompareForm::Echo, "0.25s", "250.0E-03", 1, RangeInput::Voltage, "250.0E-03", true},
        {"echo, the token back", CompareForm::Echo, "0.25s", "250.0E-03", 1, RangeInput::Voltage, "0.25",
         false},
        {"scaled", CompareForm::Scaled, "2.5", "", 2500, RangeInput::Voltage, "2.500", true},
        {"scaled, trimmed", CompareForm::Scaled, "2.5", "", 2500, RangeInput::Voltage, " 2.5 ", true},
        {"scaled, 1.005 stays 1.005", CompareForm::Scaled, "1.005", "", 1005, RangeInput::Voltage, "1.005",
         true},
        {"scaled, rounded to the nearest", CompareForm::Scaled, "2.5", "", 2500, RangeInput::Voltage,
         "2.4996", true},
        {"scaled, exponent", CompareForm::Scaled, "2.5", "", 2500, RangeInput::Voltage, "2.5E+00", false},
        {"scaled, error text", CompareForm::Scaled, "2.5", "", 2500, RangeInput::Voltage, "ERR", false},
        {"range echo", CompareForm::RangeEcho, "500.0mA", "500.0mA", 6, RangeInput::Current, "500.0E-03",
         true},
        {"range echo, other digits", CompareForm::RangeEcho, "1.000A", "1.000A", 7, RangeInput::Current,
         "1.0E+00", false},
        {"range echo, Ext1 prefix", CompareForm::RangeEcho, "EXTERNAL1,2.50V", "2.50V", 0, RangeInput::Ext1,
         "2.50E+00", true},
        {"answered", CompareForm::Answered, "15.0V", "15.0V", 0, RangeInput::Voltage, "x", true},
        {"answered, empty", CompareForm::Answered, "15.0V", "15.0V", 0, RangeInput::Voltage, "", false},
    };
    for (const Case& c : cases) {
        SettingExchange s;
        s.Compare = c.Form;
        s.Token = c.Token;
        s.Expected = c.Expected;
        s.Value = c.Value;
        s.ReplyUnit = c.Unit;
        EXPECT_EQ(ReplyConfirms(s, c.Reply), c.Confirms) << c.Name;
    }
}

// Empty replies are counted until the first one that is not, and wrong replies from then on. Three
// empty ones, a first wrong one and its three repeats make the seven pairs. After a wrong reply an
// empty one counts as wrong, so {wrong, "", "", ""} ends after four and the good reply is not
// asked for.
TEST(SetVerify, TwoPhaseRepeatsCountEmptyRepliesApartForSevenPairsAtMost)
{
    // Builds a new exchange for each case, so no case sees what another has left in it.
    auto list = [] {
        SettingExchange s;
        s.Header = ":VOLT:CONF";
        s.Token = "60.0V,150.0V,600.0V";
        s.Compare = CompareForm::RangeList;
        s.Retry = RetryRule::TwoPhase;
        s.NoUnchangedTest = true;
        s.ReplyUnit = RangeInput::Voltage;
        return s;
    };
    struct Case {
        const char* Name;
        std::deque<std::string> Replies;
        ExchangeEnd End;
        size_t Pairs;
    };
    const std::string good = "60.0E+00,150.0E+00,600.0E+00";
    const std::string wrong = "15.0E+00,30.0E+00,600.0E+00";
    const Case cases[] = {
        {"no reply at all", {}, ExchangeEnd::GaveUp, 4},
        {"three empty, then wrong ones", {"", "", "", wrong, wrong, wrong, wrong}, ExchangeEnd::GaveUp, 7},
        {"empty in the second phase counts", {wrong, "", "", "", good}, ExchangeEnd::GaveUp, 4},
        {"empty, then confirmed", {"", "", good}, ExchangeEnd::Confirmed, 3},
        {"three empty, three wrong, confirmed last",
         {"", "", "", wrong, wrong, wrong, good},
         ExchangeEnd::Confirmed,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedLink link;
        link.Replies = c.Replies;
        EXPECT_EQ(RunSettingExchange(link, list()).End, c.End);
        EXPECT_EQ(link.Pairs(), c.Pairs);
        if (c.End == ExchangeEnd::GaveUp) {
            // The counter ends at 3 after four pairs and after seven alike, so a give-up looks the
            // same under both retry rules.
            EXPECT_EQ(link.Retry, 3);
        }
    }
}

TEST(SetVerify, AQueryOnItsOwnIsAskedAgainWithoutItsWait)
{
    ScriptedLink link;
    link.Replies = {"", "x", "15.0E+00"};
    // The lambda decides which reply will do. The third one is accepted after two repeats, so the
    // counter stands at 2 and the wait of 50 ms was taken once.
    std::optional<std::string> reply =
        QueryUntilAccepted(link, ":VOLTAGE:RANGE?", 50, [](const std::string& r) { return r == "15.0E+00"; });
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "15.0E+00");
    EXPECT_EQ(link.Sent, (std::vector<std::string>(3, ":VOLTAGE:RANGE?")));
    EXPECT_EQ(link.Pauses, (std::vector<int>{50}));
    EXPECT_EQ(link.Retry, 2);

    ScriptedLink silent;
    // No reply is accepted: four queries, then no value, with the counter at 3 as after a
    // set-and-verify give-up.
    EXPECT_FALSE(
        QueryUntilAccepted(silent, ":VOLTAGE:RANGE?", 50, [](const std::string& r) { return !r.empty(); }));
    EXPECT_EQ(silent.Sent.size(), 4u);
    EXPECT_EQ(silent.Retry, 3);
}

TEST(SetVerify, ASetterReadsOneTwinByClassAndTestReportMode)
{
    // Only the addresses matter; the four variables stand in for four controls.
    int plain = 0, one = 0, reportPlain = 0, reportOne = 0;
    EXPECT_EQ(TwinControl(1, false, &plain, &one, &reportPlain, &reportOne), &plain);
    EXPECT_EQ(TwinControl(2, false, &plain, &one, &reportPlain, &reportOne), &one);
    EXPECT_EQ(TwinControl(4, false, &plain, &one, &reportPlain, &reportOne), &one);
    EXPECT_EQ(TwinControl(1, true, &plain, &one, &reportPlain, &reportOne), &reportPlain);
    EXPECT_EQ(TwinControl(2, true, &plain, &one, &reportPlain, &reportOne), &reportOne);
    // Class 3 has no twin on the test report, so the result is null and has to be tested before
    // use.
    EXPECT_EQ(TwinControl(3, true, &plain, &one, &reportPlain, &reportOne), nullptr);
}
