// The simulated instrument's measuring setup settings: the parameters each model takes,
// the notation it answers in, what it refuses, and the settings memory a later recall
// reads them back from.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimTestIo.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "recall/SettingsDump.h"

using simtest::Ask;
using simtest::AskText;

namespace {

sim::ModelInfo Model(const std::string& name) { return sim::ModelInfoFor(name); }

// One command and one query sent to a fresh instrument. An empty reply means that the query has to
// go unanswered, as on a model without the setting.
struct SetupCase {
    const char* model;
    const char* command;
    const char* query;
    const char* reply;
};

// Names a failing case by model and command. It must stay in the namespace of SetupCase for
// GoogleTest to find it.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.model << " " << c.command; }

// Accepted and refused settings share one case type but have a fixture each, so a failure names
// the kind of case that broke even though both test bodies make the same exchange.
class SetupEcho : public ::testing::TestWithParam<SetupCase>
{
};

class SetupRefusal : public ::testing::TestWithParam<SetupCase>
{
};

} // namespace

TEST_P(SetupEcho, ReadsBackInTheInstrumentsNotation)
{
    const SetupCase& c = GetParam();
    // Each case gets its own instrument, so a reply depends on the starting settings and this one
    // command, not on the order in which the cases run.
    sim::Instrument instrument(Model(c.model));
    EXPECT_EQ(Ask(instrument, c.command), "");
    EXPECT_EQ(AskText(instrument, c.query), c.reply);
}

// The query often answers in another form than the one sent. Rates come back with four digits and
// an exponent that is a multiple of three: 0.25s as 250.0E-03 and 10s as 10.00E+00. ON comes back
// as 1, ":HARMONICS:ORDER 1,7" as the upper order 7 alone, and a page under its full name, so SETU
// becomes SETUP and GRAPH becomes V_I_P_GRAPH.
INSTANTIATE_TEST_SUITE_P(
    Forms, SetupEcho,
    ::testing::Values(
        SetupCase{"QEL-4102", ":SYNCHRONIZE CURR", ":SYNCHRONIZE?", "CURR"},
        SetupCase{"QEL-4203", ":SYNC OFF", ":SYNCHRONIZE?", "OFF"},
        SetupCase{"QEL-4102", ":FILTER 1", ":FILTER?", "1"},
        SetupCase{"QEL-4201", ":FILTER:LINE 1", ":FILTER:LINE?", "1"},
        SetupCase{"QEL-4202", ":FILTER:FREQUENCY ON", ":FILTER:FREQUENCY?", "1"},
        SetupCase{"QEL-4201E", ":ZERO 0", ":ZERO?", "0"},
        SetupCase{"QEL-4102", ":HARMONICS:THD TOT", ":HARMONICS:THD?", "TOT"},
        SetupCase{"QEL-4201", ":HARMONICS:ORDER 1,7", ":HARMONICS:ORDER?", "7"},
        SetupCase{"QEL-4203", ":HARMONICS:PLLSOURCE I2", ":HARMONICS:PLLSOURCE?", "I2"},
        SetupCase{"QEL-4202", ":HARMONICS:PLLSOURCE U3", ":HARMONICS:PLLSOURCE?", "U3"},
        SetupCase{"QEL-4201", ":RATE 0.25s", ":RATE?", "250.0E-03"},
        SetupCase{"QEL-4201", ":RATE 500ms", ":RATE?", "500.0E-03"},
        SetupCase{"QEL-4203", ":RATE 10s", ":RATE?", "10.00E+00"},
        SetupCase{"QEL-4201", ":RATE:AUTO:TIMEOUT 20s", ":RATE:AUTO:TIMEOUT?", "20"},
        SetupCase{"QEL-4203", ":RATE:AUTO:SYNCHRONIZE I3", ":RATE:AUTO:SYNCHRONIZE?", "I3"},
        SetupCase{"QEL-4201", ":MEASURE:AVERAGING:STATE 1", ":MEASURE:AVERAGING:STATE?", "1"},
        SetupCase{"QEL-4203", ":MEASURE:AVERAGING:TYPE EXP", ":MEASURE:AVERAGING:TYPE?", "EXP"},
        SetupCase{"QEL-4201", ":MEASURE:AVERAGING:COUNT 32", ":MEASURE:AVERAGING:COUNT?", "32"},
        SetupCase{"QEL-4102", ":MEASURE:AVERAGING:COUNT 1", ":MEASURE:AVERAGING:COUNT?", "1"},
        SetupCase{"QEL-4202", ":MEASURE:MHOLD 1", ":MEASURE:MHOLD?", "1"},
        SetupCase{"QEL-4102", ":SYSTem:LCD 0", ":SYSTem:LCD?", "0"},
        SetupCase{"QEL-4102", ":DISPlAY:PAGE SYST_CONF", ":DISPlAY:PAGE?", "SYST_CONF"},
        SetupCase{"QEL-4102", ":DISPlAY:PAGE SETU", ":DISPlAY:PAGE?", "SETUP"},
        SetupCase{"QEL-4102", ":DISPlAY:PAGE SETUP_1", ":DISPlAY:PAGE?", "SETUP1"},
        SetupCase{"QEL-4201", ":DISPlAY:PAGE EXT_RANGE_CONFIG", ":DISPlAY:PAGE?", "EXT_RANGE_CONFIG"},
        SetupCase{"QEL-4201", ":DISPlAY:PAGE OPTION_DA", ":DISPlAY:PAGE?", "OPTION_D/A"},
        SetupCase{"QEL-4201", ":DISPlAY:PAGE GRAPH", ":DISPlAY:PAGE?", "V_I_P_GRAPH"},
        SetupCase{"QEL-4201E", ":DISPlAY:PAGE GRAPH", ":DISPlAY:PAGE?", "V_I_P_GRAPH"},
        SetupCase{"QEL-4201E", ":DISPlAY:PAGE SAVE_LOAD", ":DISPlAY:PAGE?", "SAVE_LOAD"},
        SetupCase{"QEL-4203", ":DISPlAY:PAGE SYSTEM_CONFIG2", ":DISPlAY:PAGE?", "SYSTEM_CONFIG2"},
        SetupCase{"QEL-4201", ":DISPlAY:PAGE SCPI", ":DISPlAY:PAGE?", "SCPI"}));

// The second command is not one the model takes: the setting keeps what the first gave it,
// or, where the model has no such setting, its query goes unanswered.
TEST_P(SetupRefusal, LeavesTheSettingAsItWas)
{
    const SetupCase& c = GetParam();
    sim::Instrument instrument(Model(c.model));
    // A refused command is as silent as an accepted one, so this check can't tell them apart; the
    // query on the next line does.
    EXPECT_EQ(Ask(instrument, c.command), "");
    EXPECT_EQ(AskText(instrument, c.query), c.reply);
}

// A reply that isn't empty is the setting's starting value on that model. The averaging count
// starts at 8 on the QEL-4203 and at 2 on the QEL-4102, and the harmonic order at 50, which is
// also its upper limit because 51 is refused. The empty replies pair up with models that lack the
// setting: the QEL-4102 has :FILTER but no :FILTER:LINE, the QEL-4201 has it the other way round.
INSTANTIATE_TEST_SUITE_P(
    Refused, SetupRefusal,
    ::testing::Values(SetupCase{"QEL-4203", ":MEASURE:AVERAGING:COUNT 2", ":MEASURE:AVERAGING:COUNT?", "8"},
                      SetupCase{"QEL-4102", ":MEASURE:AVERAGING:COUNT 3", ":MEASURE:AVERAGING:COUNT?", "2"},
                      SetupCase{"QEL-4201", ":RATE 0.25", ":RATE?", "250.0E-03"},
                      SetupCase{"QEL-4201", ":RATE:AUTO:TIMEOUT 2s", ":RATE:AUTO:TIMEOUT?", "1"},
                      SetupCase{"QEL-4201", ":HARMONICS:ORDER 1,51", ":HARMONICS:ORDER?", "50"},
                      SetupCase{"QEL-4201", ":HARMONICS:ORDER 1,0", ":HARMONICS:ORDER?", "50"},
                      SetupCase{"QEL-4201", ":HARMONICS:ORDER 20", ":HARMONICS:ORDER?", "50"},
                      SetupCase{"QEL-4202", ":HARMONICS:PLLSOURCE U2", ":HARMONICS:PLLSOURCE?", "U1"},
                      SetupCase{"QEL-4201E", ":DISPlAY:PAGE EXT_RANGE_CONFIG", ":DISPlAY:PAGE?",
                                "MEASUREMENT"},
                      SetupCase{"QEL-4201E", ":DISPlAY:PAGE OPTION_DA", ":DISPlAY:PAGE?", "MEASUREMENT"},
                      SetupCase{"QEL-4201", ":DISPlAY:PAGE SETU", ":DISPlAY:PAGE?", "MEASUREMENT"},
                      SetupCase{"QEL-4102", ":SYNCHRONIZE BOTH", ":SYNCHRONIZE?", "VOLT"},
                      SetupCase{"QEL-4102", ":FILTER:LINE 1", ":FILTER:LINE?", ""},
                      SetupCase{"QEL-4201", ":FILTER 1", ":FILTER?", ""},
                      SetupCase{"QEL-4201", ":HARMONICS:PLLSOURCE U1", ":HARMONICS:PLLSOURCE?", ""},
                      SetupCase{"QEL-4102", ":RATE 1s", ":RATE?", ""},
                      SetupCase{"QEL-4201", ":RATE:AUTO:SYNCHRONIZE U1", ":RATE:AUTO:SYNCHRONIZE?", ""}));

// Takes one instrument of each dump format and compares the decoded fields. Most of them hold the
// position of an item in a page control's list, counted from zero, and not the value that was
// sent.
TEST(SetupMemory, ARecallReadsBackWhatWasSet)
{
    sim::Instrument one(Model("QEL-4102"));
    for (const char* command : {":SYNCHRONIZE CURR", ":FILTER 1", ":ZERO 0", ":HARMONICS:THD OFF",
                                ":MEASURE:AVERAGING:COUNT 16", ":MEASURE:MHOLD 1"})
        Ask(one, command);
    std::optional<SettingsDump1> d1 = DecodeSettingsDump1(AskText(one, ":RECALL:FRAM?"));
    // Stops the test before the checks below dereference an empty optional.
    ASSERT_TRUE(d1);
    // Items of the page controls: "I", "On", "Off", "OFF", "16", "On".
    EXPECT_EQ(d1->SyncSource, 1);
    // "On" comes first in the list, so a filter sent as 1 is decoded as 0.
    EXPECT_EQ(d1->Filter, 0);
    // The same order the other way round: auto zero sent as 0 is "Off", position 1.
    EXPECT_EQ(d1->AutoZero, 1);
    EXPECT_EQ(d1->ThdMode, 2);
    // The count list of this model doubles from 1, so 16 stands after 1, 2, 4 and 8, at position
    // 4.
    EXPECT_EQ(d1->AvgCount, 4);
    // Maximum hold sent as 1 is "On", position 0.
    EXPECT_EQ(d1->MaxHold, 0);

    sim::Instrument two(Model("QEL-4201"));
    for (const char* command :
         {":SYNCHRONIZE OFF", ":FILTER:LINE 1", ":FILTER:FREQUENCY 1", ":HARMONICS:ORDER 1,13", ":RATE AUTO",
          ":RATE:AUTO:TIMEOUT 10s", ":MEASURE:AVERAGING:STATE 1", ":MEASURE:AVERAGING:TYPE EXP",
          ":MEASURE:AVERAGING:COUNT 64"})
        Ask(two, command);
    std::optional<SettingsDump2> d2 = DecodeSettingsDump2(AskText(two, ":RECALL:FRAM?"), "QEL-4201");
    ASSERT_TRUE(d2);
    // OFF is the third choice of the synchronizing source, after voltage and current, hence 2.
    EXPECT_EQ(d2->SyncSource, 2);
    // Both filters were sent as 1, and "On" is position 0.
    EXPECT_EQ(d2->LineFilter, 0);
    EXPECT_EQ(d2->FreqFilter, 0);
    // The harmonic order is kept as the number itself, 13, and not as a list position.
    EXPECT_EQ(d2->HarmOrder, 13);
    // AUTO is an entry of the update rate list like the fixed rates, at position 8.
    EXPECT_EQ(d2->UpdateRate, 8);
    EXPECT_EQ(d2->RateTimeout, 2);
    // Averaging was switched on, which is again position 0.
    EXPECT_EQ(d2->AvgState, 0);
    EXPECT_EQ(d2->AvgType, 1);
    // On this model the count list starts at 8, so 64 follows 8, 16 and 32 at position 3, whereas
    // the QEL-4102 list above starts at 1.
    EXPECT_EQ(d2->AvgCount, 3);

    sim::Instrument three(Model("QEL-4203"));
    // The fixed rate is sent last on purpose for the checks: the source chosen for the automatic
    // rate has to survive in the memory although the rate is no longer automatic.
    for (const char* command : {":HARMONICS:PLLSOURCE I2", ":RATE:AUTO:SYNCHRONIZE U3", ":RATE 2s"})
        Ask(three, command);
    // This format's query carries an argument, and its decoder wants the firmware number of the
    // instrument that wrote the dump; the two formats above need neither.
    std::optional<SettingsDump34> d3 = DecodeSettingsDump34(
        AskText(three, ":RECALL:FRAM? 1"), sim::FirmwareNumber(three.Model().Firmware), false);
    ASSERT_TRUE(d3);
    EXPECT_EQ(d3->HarmPllSource, 4);
    // The sources count from zero, so U3 is 2.
    EXPECT_EQ(d3->RateTimeoutSync, 2);
    // Two seconds is position 4 of the rate list.
    EXPECT_EQ(d3->UpdateRate, 4);
}
