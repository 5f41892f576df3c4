// The simulator's side of the standby power test: the eleven report items from a standby load, field
// scripts per item and reply, and late or lost replies on chosen polls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimTestIo.h"
#include "core/Instrument.h"
#include "core/Models.h"

using simtest::AskText;

namespace {

// The report items in the instrument's order (codes ascending) and the numeric set-up of them.
const char* const kReportKeywords[] = {"U",  "I",    "P",    "LAMB", "CFU", "CFI",
                                       "FU", "UTHD", "URAN", "IRAN", "WARN"};

// Turns the standby load on and assigns the keywords in list order. The tests depend on that order
// when they pick reply fields by number: 1 is I, 2 is P, 6 is FU and 10 is WARN.
void SetUpReportItems(sim::Instrument& instrument)
{
    instrument.SetStandbyLoad(true);
    AskText(instrument, ":NUMERIC:NUMBER 11");
    // Items are numbered from 1, reply fields from 0, so ITEM3 comes back as fields[2].
    int position = 1;
    for (const char* keyword : kReportKeywords)
        AskText(instrument, ":NUMERIC:ITEM" + std::to_string(position++) + " " + keyword);
}

// Cuts a reply at its commas and keeps empty fields, so positions don't shift: "a,,b" gives three
// fields. A text without a comma gives one.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(text.substr(start, comma - start));
    fields.push_back(text.substr(start));
    return fields;
}

// The number before the exponent, as the program shows it.
double Value(const std::string& field) { return std::stod(field.substr(0, field.find('E'))); }

} // namespace

TEST(SimReport, AStandbyLoadReadsMilliwattsAndMilliamperesOnClassesOneAndTwo)
{
    for (const char* model : {"QEL-4102", "QEL-4201"}) {
        SCOPED_TRACE(model);
        sim::Instrument instrument(sim::ModelInfoFor(model));
        SetUpReportItems(instrument);
        EXPECT_EQ(AskText(instrument, ":NUMERIC:HEADER?").empty(), false);
        // The load has to pass 1 W in both directions of the prefix, so both flags must be set at
        // some time during the 120 polls.
        bool belowOneWatt = false;
        bool wattsToo = false;
        for (int poll = 0; poll < 120; ++poll) {
            std::vector<std::string> fields = Split(AskText(instrument, ":NUMERIC:VALUE?"));
            ASSERT_EQ(fields.size(), 11u);
            // Volts without prefix, milliamperes, power in mW or W.
            EXPECT_NE(fields[0].find("E+00"), std::string::npos) << fields[0];
            EXPECT_NE(fields[1].find("E-03"), std::string::npos) << fields[1];
            const std::string& power = fields[2];
            if (power.find("E-03") != std::string::npos) {
                belowOneWatt = true;
                // Value drops the exponent, so 900.00E-03 counts as 900 here, meaning milliwatts.
                // In the other branch the number is watts.
                EXPECT_GE(Value(power), 10.0) << power;
            } else {
                ASSERT_NE(power.find("E+00"), std::string::npos) << power;
                wattsToo = true;
                EXPECT_LT(Value(power), 1.5) << power;
            }
            EXPECT_EQ(fields[10], "0000");
        }
        EXPECT_TRUE(belowOneWatt);
        EXPECT_TRUE(wattsToo);
        // One count per value query; the set-up commands and the header query are not counted.
        EXPECT_EQ(instrument.NumericReplies(), 120);
    }
}

TEST(SimReport, AScriptGivesEachReplyItsTextsAndThenKeepsTheLast)
{
    sim::Instrument instrument(sim::ModelInfoFor("QEL-4201"));
    SetUpReportItems(instrument);
    // Value texts are written as a reader sees them and turned into the instrument's form: "900.00
    // mW" becomes 900.00E-03 and "Error" becomes NAN. ScriptItemFields below takes the raw field
    // instead.
    instrument.ScriptItemValueTexts("I", 0, {"1.0000 A", "3.0000 A", "Error"});
    instrument.ScriptItemValueTexts("P", 0, {"900.00 mW", "1.2000 W"});
    instrument.ScriptItemFields("FU", 0, {"INF"});
    instrument.ScriptItemFields("WARN", 0, {"0000", "1001", "0100"});
    // Columns are I, P, FU and WARN. The scripts have three, two, one and three texts, so they run
    // out at different replies. The fourth row repeats the third because each then holds its last
    // text.
    const std::vector<std::vector<std::string>> expected = {
        {"1.0000E+00", "900.00E-03", "INF", "0000"},
        {"3.0000E+00", "1.2000E+00", "INF", "1001"},
        {"NAN", "1.2000E+00", "INF", "0100"},
        {"NAN", "1.2000E+00", "INF", "0100"},
    };
    for (const auto& reply : expected) {
        std::vector<std::string> fields = Split(AskText(instrument, ":NUMERIC:VALUE?"));
        ASSERT_EQ(fields.size(), 11u);
        EXPECT_EQ(fields[1], reply[0]);
        EXPECT_EQ(fields[2], reply[1]);
        EXPECT_EQ(fields[6], reply[2]);
        EXPECT_EQ(fields[10], reply[3]);
    }
    // An empty script hands the item back to the load; clearing ends every script.
    instrument.ScriptItemFields("I", 0, {});
    EXPECT_NE(Split(AskText(instrument, ":NUMERIC:VALUE?"))[1], "NAN");
    instrument.ClearItemFields();
    EXPECT_NE(Split(AskText(instrument, ":NUMERIC:VALUE?"))[10], "0100");
}

TEST(SimReport, LateAndLostRepliesOnChosenPolls)
{
    sim::Instrument instrument(sim::ModelInfoFor("QEL-4102"));
    SetUpReportItems(instrument);
    // A different power for each poll makes the script a counter: the value tells which
    // measurement a reply belongs to.
    instrument.ScriptItemValueTexts("P", 0, {"100.00 mW", "200.00 mW", "300.00 mW", "400.00 mW"});
    sim::Fault lost = sim::Fault::Make(sim::FaultKind::NoReply, ":NUMERIC:VALUE?");
    // Lets the first poll through, so the second one loses its reply. After that this fault is
    // spent.
    lost.skip = 1;
    instrument.AddFault(lost);
    sim::Fault late = sim::Fault::Make(sim::FaultKind::Delay, ":NUMERIC:VALUE?");
    late.delayMs = 400;
    // Also skips one poll, yet it acts on the third, because the second is taken by the lost reply
    // added before it.
    late.skip = 1;
    instrument.AddFault(late);
    // Handle returns the replies as objects, so a missing reply and a delay can both be checked
    // directly.
    std::vector<sim::Reply> first = instrument.Handle(":NUMERIC:VALUE?", sim::Link::Tcp);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].pieces.front().delayMs, 0);
    EXPECT_EQ(Split(first[0].Bytes())[2], "100.00E-03");
    // The second poll's reply is lost; the instrument measured all the same.
    EXPECT_TRUE(instrument.Handle(":NUMERIC:VALUE?", sim::Link::Tcp).empty());
    std::vector<sim::Reply> third = instrument.Handle(":NUMERIC:VALUE?", sim::Link::Tcp);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].pieces.front().delayMs, 400);
    // The value is 300 and not 200: the lost poll used up its text.
    EXPECT_EQ(Split(third[0].Bytes())[2], "300.00E-03");
    // The lost reply is counted as well.
    EXPECT_EQ(instrument.NumericReplies(), 3);
}
