// The simulated instrument's scaling, external sensor ratios and analog output: the forms of
// its replies, what it refuses, which models have them, and the settings memory its dumps carry.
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

// Sets the analog output option itself, on unless a test says otherwise, so an answer or a silence
// on the :AOUTPUT commands doesn't depend on what the model table holds for that name.
sim::ModelInfo Model(const std::string& name, bool daOption = true)
{
    sim::ModelInfo info = sim::ModelInfoFor(name);
    info.DAOption = daOption;
    return info;
}

// Keeps bare pointers, which stay valid for the whole run because the cases are built from string
// literals. A case added from a temporary std::string would leave them dangling.
struct ReplyCase {
    const char* model;
    std::vector<const char*> commands; // sent first, in order
    const char* query;
    const char* reply; // empty: no reply at all
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplyCase; without it a failing case would be shown as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.model;
    for (const char* command : c.commands)
        *os << " | " << command;
    *os << " | " << c.query;
}

class ScalingOutputReply : public ::testing::TestWithParam<ReplyCase>
{
};

} // namespace

TEST_P(ScalingOutputReply, AnswersInTheInstrumentsForm)
{
    const ReplyCase& c = GetParam();
    sim::Instrument instrument(Model(c.model));
    // Setters must come back with no text, and so must the refused ones such as ":SCALING:PT:RATIO
    // 0.5". A refusal therefore shows only in the query that follows.
    for (const char* command : c.commands)
        EXPECT_EQ(Ask(instrument, command), "") << command;
    EXPECT_EQ(AskText(instrument, c.query), c.reply);
}

// Where the reply is the starting value, the setter was refused: a PT ratio of 0.5 or 10000 leaves
// 1.000, while 9999.999 is kept. Element 0 in a state query asks for all three elements at once,
// so setting CT on element 2 reads back as CT,0 followed by the states 0,1,0. S without an element
// leaves channel 7 at U,3. In IRTIME, 0012,5,7 loses its leading zeros, and 1,60,0 is refused as a
// whole, which leaves 0,0,0.
INSTANTIATE_TEST_SUITE_P(
    Forms, ScalingOutputReply,
    ::testing::Values(
        // Class 1: PT and CT.
        ReplyCase{"QEL-4102", {":SCALING:PT:STATE 1"}, ":SCALING:PT:STATE?", "1"},
        ReplyCase{"QEL-4102", {":SCALING:CT:STATE 1", ":SCALING:CT:STATE 0"}, ":SCALING:CT:STATE?", "0"},
        ReplyCase{"QEL-4102", {":SCALING:PT:RATIO 1.5"}, ":SCALING:PT:RATIO?", "1.500"},
        ReplyCase{"QEL-4102", {":SCALING:CT:RATIO 9999.999"}, ":SCALING:CT:RATIO?", "9999.999"},
        ReplyCase{"QEL-4102", {":SCALING:PT:RATIO 0.5"}, ":SCALING:PT:RATIO?", "1.000"},
        ReplyCase{"QEL-4102", {":SCALING:PT:RATIO 10000"}, ":SCALING:PT:RATIO?", "1.000"},
        ReplyCase{"QEL-4102", {}, ":SCALING:STATE1?", ""},
        // Class 2: VT, CT and SF of its element.
        ReplyCase{"QEL-4201", {":SCALING:STATE2 1"}, ":SCALING:STATE2?", "1"},
        ReplyCase{"QEL-4201", {":SCALING:STATE2 1"}, ":SCALING:STATE3?", "0"},
        ReplyCase{"QEL-4201", {":INPUT:SCALING:CT:ELEMENT1 2.5"}, ":INPUT:SCALING:CT:ELEMENT1?", "2.500"},
        ReplyCase{"QEL-4201",
                  {":INPUT:SCALING:SFACTOR:ELEMENT1 0.001"},
                  ":INPUT:SCALING:SFACTOR:ELEMENT1?",
                  "0.001"},
        ReplyCase{"QEL-4201", {":INPUT:SCALING:VT:ELEMENT1 0"}, ":INPUT:SCALING:VT:ELEMENT1?", "1.000"},
        ReplyCase{"QEL-4201", {":INPUT:SCALING:VT:ELEMENT1 2;*RST"}, ":INPUT:SCALING:VT:ELEMENT1?", "1.000"},
        ReplyCase{"QEL-4201", {}, ":INPUT:SCALING:VT:ELEMENT2?", ""},
        ReplyCase{"QEL-4201", {":INPUT:CURRENT:SRATIO2 100"}, ":INPUT:CURRENT:SRATIO2?", "100.000"},
        // Classes 3 and 4: by element, and all elements at once.
        ReplyCase{"QEL-4203", {":SCALING:STATE CT,2,1"}, ":SCALING:STATE? CT,2", "CT,2,1"},
        ReplyCase{"QEL-4203", {":SCALING:STATE CT,2,1"}, ":SCALING:STATE? CT,0", "CT,0,0,1,0"},
        ReplyCase{"QEL-4203", {":SCALING:STATE VT,0,1"}, ":SCALING:STATE? VT,0", "VT,0,1,1,1"},
        ReplyCase{"QEL-4202", {":SCALING:STATE SFAC,0,1"}, ":SCALING:STATE? SFAC,3", "SFAC,3,1"},
        ReplyCase{"QEL-4203", {":SCALING:STATE XX,1,1"}, ":SCALING:STATE? XX,1", ""},
        ReplyCase{"QEL-4203", {":INPUT:SCALING:CT:ALL 2.5"}, ":INPUT:SCALING:CT:ELEMENT3?", "2.500"},
        ReplyCase{"QEL-4203", {":INPUT:SCALING:VT:ELEMENT2 3"}, ":INPUT:SCALING:VT:ELEMENT1?", "1.000"},
        ReplyCase{"QEL-4203",
                  {":INPUT:CURRENT:SRATIO:ELEMENT2 2.5,EXT1"},
                  ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1",
                  "2.500"},
        ReplyCase{"QEL-4203",
                  {":INPUT:CURRENT:SRATIO:ELEMENT2 2.5,EXT1"},
                  ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT2",
                  "1.000"},
        ReplyCase{"QEL-4203",
                  {":INPUT:CURRENT:SRATIO:ALL2 100"},
                  ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT2",
                  "100.000"},
        // Analog output: "tok,1" on class 2, "tok,elem" on classes 3 and 4; a preset sets the channels.
        ReplyCase{"QEL-4201", {":AOUTPUT:NORMAL:CHANNEL3 WH"}, ":AOUTPUT:NORMAL:CHANNEL3?", "WH,1"},
        ReplyCase{"QEL-4201", {":AOUTPUT:NORMAL:CHANNEL5 WH"}, ":AOUTPUT:NORMAL:CHANNEL5?", ""},
        ReplyCase{"QEL-4201", {":AOUTPUT:PRESET INTEGRATE"}, ":AOUTPUT:NORMAL:CHANNEL3?", "AH,1"},
        ReplyCase{"QEL-4203", {":AOUTPUT:NORMAL:CHANNEL12 P,SIGM"}, ":AOUTPUT:NORMAL:CHANNEL12?", "P,SIGM"},
        ReplyCase{"QEL-4203", {":AOUTPUT:NORMAL:CHANNEL7 S,2"}, ":AOUTPUT:NORMAL:CHANNEL7?", "S,2"},
        ReplyCase{"QEL-4203", {":AOUTPUT:PRESET NORMAL"}, ":AOUTPUT:NORMAL:CHANNEL6?", "I,2"},
        ReplyCase{"QEL-4203", {":AOUTPUT:NORMAL:CHANNEL7 S"}, ":AOUTPUT:NORMAL:CHANNEL7?", "U,3"},
        ReplyCase{"QEL-4201", {":AOUTPUT:IRTIME 1,0,0"}, ":AOUTPUT:IRTIME?", "1,0,0"},
        ReplyCase{"QEL-4201", {":AOUTPUT:IRTIME 0012,5,7"}, ":AOUTPUT:IRTIME?", "12,5,7"},
        ReplyCase{"QEL-4202", {":AOUTPUT:IRTIME 1,60,0"}, ":AOUTPUT:IRTIME?", "0,0,0"}));

// Model() forces the option on for the E edition, so its silence on :AOUTPUT comes from the model
// and not from a missing option.
TEST(ScalingOutputModels, TheEEditionAndTheInstrumentWithoutTheOptionAnswerNothing)
{
    sim::Instrument edition(Model("QEL-4201E"));
    for (const char* query : {":SCALING:STATE1?", ":INPUT:SCALING:VT:ELEMENT1?", ":INPUT:CURRENT:SRATIO1?",
                              ":AOUTPUT:NORMAL:CHANNEL1?", ":AOUTPUT:IRTIME?"})
        EXPECT_EQ(Ask(edition, query), "") << query;
    sim::Instrument withoutOption(Model("QEL-4203", false));
    EXPECT_EQ(Ask(withoutOption, ":AOUTPUT:NORMAL:CHANNEL1?"), "");
    // Scaling still answers here, which shows that the silence above belongs to the analog output
    // alone and not to an instrument that has stopped replying.
    EXPECT_EQ(AskText(withoutOption, ":SCALING:STATE? VT,1"), "VT,1,0");
}

TEST(ScalingOutputModels, TheSettingsDumpCarriesWhatWasSet)
{
    sim::Instrument two(Model("QEL-4201"));
    // The replies are dropped here; a command that was refused would show up as a wrong value in
    // the decoded dump below.
    for (const char* command :
         {":SCALING:STATE2 1", ":INPUT:SCALING:CT:ELEMENT1 2.5", ":INPUT:CURRENT:SRATIO2 50",
          ":AOUTPUT:PRESET INTEGRATE", ":AOUTPUT:IRTIME 2,30,15"})
        Ask(two, command);
    std::optional<SettingsDump2> dump2 = DecodeSettingsDump2(AskText(two, DumpQuery(2)), "QEL-4201");
    // Both optionals are dereferenced on the next line, so the test has to stop here if either is
    // empty.
    ASSERT_TRUE(dump2.has_value() && dump2->ExtInputs.has_value());
    const Class2ExtInputs& ext = *dump2->ExtInputs;
    EXPECT_EQ(ext.Scaling.CtState, 1);
    // Ratios are compared as whole thousandths, which avoids floating point: 2.5 becomes 2500.
    EXPECT_EQ(ext.Scaling.CtRatio.Milli(), 2500);
    // The external ratios count from zero, so SRATIO2 lands in entry 1, and 50 becomes 50000
    // thousandths.
    EXPECT_EQ(ext.ExtRatio[1].Milli(), 50000);
    EXPECT_EQ(ext.DAFormat, 1);
    // The four channels come from the preset, not from separate commands. Channel 3 is entry 2,
    // and its item 14 is the one the instrument answers as AH after the same preset.
    EXPECT_EQ(ext.DAChannel, (std::array<int, 4>{2, 11, 14, 7}));
    // 2,30,15 is hours, minutes and seconds: 7200 + 1800 + 15 = 9015 seconds.
    EXPECT_EQ(ext.DAIntegTime.TotalSeconds(), 2 * 3600 + 30 * 60 + 15);

    sim::Instrument three(Model("QEL-4203"));
    for (const char* command : {":SCALING:STATE VT,2,1", ":INPUT:SCALING:SFACTOR:ALL 1.25",
                                ":INPUT:CURRENT:SRATIO:ELEMENT3 0.2,EXT1", ":AOUTPUT:NORMAL:CHANNEL7 S,2"})
        Ask(three, command);
    // The decoder needs the firmware number as well as the text, so it is taken from the very
    // instrument that wrote the dump.
    const double firmware = sim::FirmwareNumber(three.Model().Firmware);
    std::optional<SettingsDump34> dump34 =
        DecodeSettingsDump34(AskText(three, DumpQuery(3)), firmware, false);
    ASSERT_TRUE(dump34.has_value());
    // Here the element number is the index, so element 2 is entry 2; the next check makes sure
    // that element 1 was left alone.
    EXPECT_EQ(dump34->Scaling[2].VtState, 1);
    EXPECT_EQ(dump34->Scaling[1].VtState, 0);
    // ALL writes entry 0 as well as the entries of elements 1 to 3, hence four rounds, with 1.25
    // held as 1250.
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(dump34->Scaling[e].SfRatio.Milli(), 1250) << e;
    // The first index is the element number, the second counts the sensor inputs from zero:
    // ELEMENT3 with EXT1 is [3][0], and 0.2 becomes 200.
    EXPECT_EQ(dump34->ExtRatio[3][0].Milli(), 200);
    // Channel 7 is entry 6. The item is stored as a list position, and S has position 3.
    EXPECT_EQ(dump34->DAChannelItem[6], 3);
    // Unlike the scaling entries, the channel's element counts from zero, so element 2 is stored
    // as 1.
    EXPECT_EQ(dump34->DAChannelElement[6], 1);
}
