// Fault injection in the simulator core: what each fault does to the reply and its delivery.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimTestIo.h"
#include "core/Instrument.h"
#include "core/Models.h"

using sim::Fault;
using sim::FaultKind;
using simtest::Ask;
using simtest::AskText;
using simtest::Fields;

namespace {

// Scripts one simulated instrument per case: a fault is armed with AddFault, command lines are
// sent, and the replies are compared along with what the instrument logged or stored. Matching
// commands use a fault up, so the order of AddFault and the queries decides which reply is hit,
// and a further plain query often shows that normal behaviour is back. Ask gives the bytes with
// their terminator, AskText the text without it, and Replies the delivery details.
sim::Instrument Make(const char* model = "QEL-4102") { return sim::Instrument(sim::ModelInfoFor(model)); }

// Hands back the reply objects themselves, for cases that look at the action, the pieces or the
// delays, which a joined string can't show. Callers assert the size before they index the vector.
std::vector<sim::Reply> Replies(sim::Instrument& instrument, const std::string& line,
                                sim::Link link = sim::Link::Serial)
{
    return instrument.Handle(line, link);
}

// Holds the CR LF as well, so it fits Ask and Bytes() but not AskText, and it fits the default
// model of Make only.
const std::string kIdn = "QEL,QEL-4102,SN000123,V1.05\r\n";

} // namespace

TEST(Faults, NoReplyForTheNextMatchingQueriesOnly)
{
    sim::Instrument instrument = Make();
    instrument.AddFault(Fault::Make(FaultKind::NoReply, "*IDN?", 3));
    Ask(instrument, ":NUMERIC:NUMBER?"); // another query does not use the fault up
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Ask(instrument, "*IDN?"), "") << i;
    EXPECT_EQ(Ask(instrument, "*IDN?"), kIdn);
    EXPECT_EQ(instrument.PendingFaults(), 0u);
    // Swallowed queries are logged too: one number query, three unanswered and one answered *IDN?
    // make 5.
    EXPECT_EQ(instrument.LogSize(), 5u);
}

TEST(Faults, WithoutMatchADeliveryFaultTakesTheNextReplyNotASetting)
{
    sim::Instrument instrument = Make();
    instrument.AddFault(Fault::Make(FaultKind::NoReply));
    // A setting has no reply to drop, so the fault stays armed for the first :MODE? after it. The
    // second :MODE? then reads "DC", which shows that the setting itself was carried out.
    Ask(instrument, ":MODE DC");
    EXPECT_EQ(Ask(instrument, ":MODE?"), "");
    EXPECT_EQ(AskText(instrument, ":MODE?"), "DC");
}

TEST(Faults, ASkipLetsTheFirstMatchesPassAndMeetsTheOneAfter)
{
    sim::Instrument instrument = Make();
    Fault close = Fault::Make(FaultKind::CloseConnection, "*IDN?");
    // The skip is counted in matches: queries 1 and 2 pass and query 3 meets the fault. The count
    // is left at its default, so that one hit uses the fault up.
    close.skip = 2;
    instrument.AddFault(close);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Ask(instrument, "*IDN?"), kIdn) << i;
    std::vector<sim::Reply> third = Replies(instrument, "*IDN?");
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].action, sim::ReplyAction::CloseConnection);
    EXPECT_FALSE(third[0].HasBytes());
    EXPECT_EQ(instrument.PendingFaults(), 0u);
}

TEST(Faults, EveryMatchWhenCountIsMinusOne)
{
    sim::Instrument instrument = Make();
    // A count of -1 isn't used up by matches. The fault lasts until ClearFaults, which is why the
    // normal reply returns only after that call.
    instrument.AddFault(Fault::Make(FaultKind::NoReply, "*IDN?", -1));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Ask(instrument, "*IDN?"), "");
    instrument.ClearFaults();
    EXPECT_EQ(Ask(instrument, "*IDN?"), kIdn);
}

TEST(Faults, ExactMatchLeavesLongerCommandsAlone)
{
    sim::Instrument instrument = Make("QEL-4203");
    Fault fault = Fault::Make(FaultKind::NoReply, ":RECALL:FRAM?");
    // A match normally covers longer lines as well, as ":MODE" covers ":MODE DC" further down.
    // With exact set, the argument " 1" is enough to make the line differ, so the fault is still
    // pending afterwards.
    fault.exact = true;
    instrument.AddFault(fault);
    EXPECT_NE(Ask(instrument, ":RECALL:FRAM? 1"), "");
    EXPECT_EQ(instrument.PendingFaults(), 1u);
}

TEST(Faults, SplitReplyComesInPiecesWithPauses)
{
    sim::Instrument instrument = Make();
    Fault fault = Fault::Make(FaultKind::SplitReply, "*IDN?");
    fault.parts = 3;
    // The pause goes before each piece except the first, so three parts give 0, 40 and 40 ms. It
    // is still one reply, and its joined bytes equal the unsplit text.
    fault.delayMs = 40;
    instrument.AddFault(fault);
    std::vector<sim::Reply> replies = Replies(instrument, "*IDN?");
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].pieces.size(), 3u);
    EXPECT_EQ(replies[0].pieces[0].delayMs, 0);
    EXPECT_EQ(replies[0].pieces[1].delayMs, 40);
    EXPECT_EQ(replies[0].pieces[2].delayMs, 40);
    EXPECT_EQ(replies[0].Bytes(), kIdn);
}

TEST(Faults, DelayAndMissingTerminator)
{
    sim::Instrument instrument = Make();
    Fault delay = Fault::Make(FaultKind::Delay, "*IDN?");
    // The delay sits on the first piece and leaves the bytes as they are. The reply only carries
    // the number here, so the test doesn't wait 700 ms.
    delay.delayMs = 700;
    instrument.AddFault(delay);
    std::vector<sim::Reply> replies = Replies(instrument, "*IDN?");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].pieces.at(0).delayMs, 700);
    EXPECT_EQ(replies[0].Bytes(), kIdn);

    // With CR as the terminator the two replies differ by one byte: "15" while the fault holds,
    // then "15\r" once it is used up.
    instrument.SetSerialTerminator(sim::Terminator::CR);
    instrument.AddFault(Fault::Make(FaultKind::NoTerminator, ":NUMERIC:NUMBER?"));
    EXPECT_EQ(Ask(instrument, ":NUMERIC:NUMBER?", sim::Link::Serial), "15");
    EXPECT_EQ(Ask(instrument, ":NUMERIC:NUMBER?", sim::Link::Serial), "15\r");
}

TEST(Faults, LinkActionsReplaceTheReplyAndTheCommandIsNotCarriedOut)
{
    struct Row {
        FaultKind kind;
        sim::ReplyAction action;
    } rows[] = {{FaultKind::CloseConnection, sim::ReplyAction::CloseConnection},
                {FaultKind::HangUp, sim::ReplyAction::HangUp},
                {FaultKind::GpibWriteError, sim::ReplyAction::GpibWriteError}};
    for (const Row& row : rows) {
        // A fresh instrument for each row keeps the mode at its default and the log down to the
        // two lines sent here.
        sim::Instrument instrument = Make();
        Fault fault = Fault::Make(row.kind, ":MODE");
        fault.gpibError = 6;
        instrument.AddFault(fault);
        std::vector<sim::Reply> replies = Replies(instrument, ":MODE DC");
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].action, row.action);
        EXPECT_FALSE(replies[0].HasBytes());
        // "DC" here would mean the setting had got through. The fault was used up by the first
        // line, so this query is answered, and the log still lists the command that wasn't carried
        // out.
        EXPECT_EQ(AskText(instrument, ":MODE?"), "ACDC");
        EXPECT_EQ(instrument.Log(), (std::vector<std::string>{":MODE DC", ":MODE?"}));
    }
}

TEST(Faults, GpibReadFaultsTakeThePlaceOfTheReply)
{
    sim::Instrument instrument = Make();
    instrument.AddFault(Fault::Make(FaultKind::GpibTimeout, "*IDN?"));
    Fault error = Fault::Make(FaultKind::GpibReadError, "*IDN?");
    error.gpibError = 6;
    // Both faults match the same query and are taken in the order they were added, one per query:
    // the time-out first, then the read error with its code 6, then the normal reply.
    instrument.AddFault(error);
    std::vector<sim::Reply> first = Replies(instrument, "*IDN?", sim::Link::Gpib);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].action, sim::ReplyAction::GpibTimeout);
    EXPECT_FALSE(first[0].HasBytes());
    std::vector<sim::Reply> second = Replies(instrument, "*IDN?", sim::Link::Gpib);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].action, sim::ReplyAction::GpibReadError);
    EXPECT_EQ(second[0].gpibError, 6);
    EXPECT_EQ(Ask(instrument, "*IDN?", sim::Link::Gpib), kIdn);
}

TEST(Faults, BusStatusIsTakenByTheCallItNames)
{
    sim::Instrument instrument = Make();
    // The match names a bus call, not a command line. Only TakeBusFault uses this fault up, so
    // neither the *IDN? nor the call for IBCLR lowers its count of 2. Letter case doesn't matter:
    // "ibloc" and "IBLOC" take one use each, and the third request comes back empty.
    Fault fault = Fault::Make(FaultKind::GpibBusStatus, "IBLOC", 2);
    fault.status = 0x900;
    instrument.AddFault(fault);
    EXPECT_EQ(Ask(instrument, "*IDN?"), kIdn); // commands pass it by
    EXPECT_FALSE(instrument.TakeBusFault("IBCLR").has_value());
    EXPECT_EQ(instrument.TakeBusFault("ibloc")->status, 0x900);
    EXPECT_EQ(instrument.TakeBusFault("IBLOC")->status, 0x900);
    EXPECT_FALSE(instrument.TakeBusFault("IBLOC").has_value());
}

TEST(Faults, WrongDumpLength)
{
    for (int amount : {1, -1, -597}) {
        sim::Instrument instrument = Make();
        Fault fault = Fault::Make(FaultKind::DumpLength, "", 1);
        // The amount is added to the normal 597 characters: 1 gives 598, -1 gives 596 and -597
        // leaves an empty text. The sum is signed, hence the cast of the size before comparing.
        fault.amount = amount;
        instrument.AddFault(fault);
        std::string dump = AskText(instrument, ":RECALL:FRAM?");
        EXPECT_EQ(static_cast<int>(dump.size()), 597 + amount);
        EXPECT_EQ(AskText(instrument, ":RECALL:FRAM?").size(), 597u);
    }
}

TEST(Faults, WrongHeaderNameAndCount)
{
    sim::Instrument instrument = Make("QEL-4201");
    Ask(instrument, ":NUMERIC:NUMBER 12");
    std::vector<std::string> right = Fields(AskText(instrument, ":NUMERIC:HEADER?"));

    Fault name = Fault::Make(FaultKind::HeaderName);
    // Positions count from 1, so position 5 is index 4 in the split fields. The other eleven names
    // must stay equal to the reference reply taken before the fault.
    name.position = 5;
    instrument.AddFault(name);
    std::vector<std::string> named = Fields(AskText(instrument, ":NUMERIC:HEADER?"));
    ASSERT_EQ(named.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(named[i] == right[i], i != 4) << i;

    // Without a text the simulator picks the wrong name itself; with one, that text appears as
    // given. The position is still 5 from above, and the fault has to be added again because its
    // first use is over.
    name.text = "P-E1";
    instrument.AddFault(name);
    EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:HEADER?"))[4], "P-E1");

    Fault count = Fault::Make(FaultKind::HeaderCount);
    // The change is relative to the 12 names set up at the start: -1 gives 11 and 2 gives 14. The
    // last query equals the reference reply, so no header fault is left over.
    count.amount = -1;
    instrument.AddFault(count);
    EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:HEADER?")).size(), 11u);
    count.amount = 2;
    instrument.AddFault(count);
    EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:HEADER?")).size(), 14u);
    EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:HEADER?")), right);
}

TEST(Faults, WrongFieldCountsOfNumericAndHarmonicsReplies)
{
    sim::Instrument instrument = Make();
    Ask(instrument, ":NUMERIC:NUMBER 8");
    Fault fewer = Fault::Make(FaultKind::FieldCount, ":NUMERIC:VALUE?");
    // The 8 values asked for become 7 in one reply, and the next reply has all 8 again.
    fewer.amount = -1;
    instrument.AddFault(fewer);
    EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:VALUE?")).size(), 7u);
    EXPECT_EQ(Fields(AskText(instrument, ":NUMERIC:VALUE?")).size(), 8u);

    // Each fault is used up by the query in its own round, so both rounds can share the
    // instrument. The normal 26 fields become 25 and then 27.
    for (int amount : {-1, 1}) {
        Fault harmonics = Fault::Make(FaultKind::FieldCount, ":RECALL:THD:ALL?");
        harmonics.amount = amount;
        instrument.AddFault(harmonics);
        std::string reply = AskText(instrument, ":RECALL:THD:ALL?");
        EXPECT_EQ(static_cast<int>(Fields(reply).size()), 26 + amount);
        // The frame stays: only the count is wrong.
        EXPECT_EQ(reply.substr(0, 3), "V_S");
        EXPECT_EQ(reply.substr(reply.size() - 3), "A_E");
    }
}

TEST(Faults, OverlongAndShortWaveformBlocksKeepTheirCrLf)
{
    for (int amount : {5, -5, 1, -1}) {
        sim::Instrument instrument = Make("QEL-4201");
        Fault fault = Fault::Make(FaultKind::WaveLength);
        fault.amount = amount;
        instrument.AddFault(fault);
        // Ask is needed here because the CR LF belongs to the block length. The normal 1208 bytes
        // become 1213, 1203, 1209 and 1207, and the last two bytes stay CR LF in each case.
        std::string block = Ask(instrument, ":RECALL:PROCESSOR:AD:VOLTAGE?", sim::Link::Tcp);
        EXPECT_EQ(static_cast<int>(block.size()), 1208 + amount);
        EXPECT_EQ(block.substr(block.size() - 2), "\r\n");
        // The fault has no match text, so the first waveform reply takes it, and this second block
        // has its normal length.
        EXPECT_EQ(Ask(instrument, ":RECALL:PROCESSOR:AD:CURRENT?", sim::Link::Tcp).size(), 1208u);
    }
}

TEST(Faults, SilenceStopsEveryReplyButNotTheTranscript)
{
    sim::Instrument instrument = Make();
    instrument.AddFault(Fault::Make(FaultKind::Silence, ":NUMERIC:VALUE?"));
    EXPECT_EQ(Ask(instrument, "*IDN?"), kIdn);
    EXPECT_EQ(Ask(instrument, ":NUMERIC:VALUE?"), "");
    // Silence is a state of the instrument and outlasts the query that set it off. It ends with
    // SetSilent(false), not with a number of matches.
    EXPECT_TRUE(instrument.Silent());
    EXPECT_EQ(Ask(instrument, "*IDN?"), "");
    Ask(instrument, ":MODE DC");
    // Four lines were sent up to here, two of them during the silence, and all four are in the
    // log.
    EXPECT_EQ(instrument.LogSize(), 4u);
    instrument.SetSilent(false);
    EXPECT_EQ(Ask(instrument, "*IDN?"), kIdn);
    EXPECT_EQ(AskText(instrument, ":MODE?"), "ACDC"); // a silent instrument takes no settings either
}

TEST(Faults, RefuseKeepsTheSettingButLetsQueriesThrough)
{
    sim::Instrument instrument = Make("QEL-4201");
    // Three settings outlast a count of 2, so the last one takes effect. The query in between
    // shows the old value 15 after the first refusal, although its text also begins with the
    // match.
    instrument.AddFault(Fault::Make(FaultKind::Refuse, ":NUMERIC:NUMBER", 2));
    Ask(instrument, ":NUMERIC:NUMBER 12");
    EXPECT_EQ(AskText(instrument, ":NUMERIC:NUMBER?"), "15");
    Ask(instrument, ":NUMERIC:NUMBER 12");
    Ask(instrument, ":NUMERIC:NUMBER 12");
    EXPECT_EQ(AskText(instrument, ":NUMERIC:NUMBER?"), "12");
}

TEST(Faults, ReplacedCountReplyFourTimes)
{
    // The instrument keeps answering "8" for a list of 12 positions.
    sim::Instrument instrument = Make("QEL-4201");
    // Only the reply is replaced, not the stored value: the settings to 12 are carried out all
    // along, and the fifth query shows it once the four uses are gone.
    Fault fault = Fault::Make(FaultKind::ReplaceReply, ":NUMERIC:NUMBER?", 4);
    fault.text = "8";
    instrument.AddFault(fault);
    for (int i = 0; i < 4; ++i) {
        Ask(instrument, ":NUMERIC:NUMBER 12");
        EXPECT_EQ(AskText(instrument, ":NUMERIC:NUMBER?"), "8");
    }
    EXPECT_EQ(AskText(instrument, ":NUMERIC:NUMBER?"), "12");
}

TEST(Faults, ExtraCommandHandlersComeFirst)
{
    sim::Instrument instrument = Make();
    // Returning true ends the handling with the reply set here, ahead of the built-in *IDN?
    // answer. Returning false passes the command on, so the number query still gets its usual 15.
    instrument.AddCommandHandler([](const sim::ScpiCommand& command, std::optional<std::string>& reply) {
        if (command.key != "*IDN?")
            return false;
        reply = "X,Y,Z,1";
        return true;
    });
    EXPECT_EQ(AskText(instrument, "*IDN?"), "X,Y,Z,1");
    EXPECT_EQ(AskText(instrument, ":NUMERIC:NUMBER?"), "15");
}
