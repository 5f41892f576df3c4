// The simulated instrument's range side: the current input carried by the range command,
// range skipping with its kept-range lists and peak-over jump ranges in the forms of the
// crest factor and firmware, and a refused or late answer for a test to ask for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimTestIo.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "recall/SettingsDump.h"

using sim::Fault;
using sim::FaultKind;
using sim::RangeKind;
using simtest::Ask;
using simtest::AskText;

namespace {

// Builds an instrument by model name; without a firmware argument the model keeps its own. The
// object is returned as a temporary, so it is built in place and not copied.
sim::Instrument Make(const char* model, const char* firmware = nullptr)
{
    sim::ModelInfo info = sim::ModelInfoFor(model);
    if (firmware != nullptr)
        info.Firmware = firmware;
    return sim::Instrument(info);
}

} // namespace

TEST(SimRanges, TheRangeCommandChoosesTheCurrentInput)
{
    sim::Instrument instrument = Make("QEL-4201");
    Ask(instrument, ":CURRENT:RANGE EXTERNAL1,5.00V");
    EXPECT_EQ(instrument.CurrentInput(), 1);
    EXPECT_EQ(AskText(instrument, ":CURRENT:RANGE?"), "5.00E+00");
    Ask(instrument, ":CURRENT:RANGE EXTERNAL2,25.0mV"); // not a CF3 range: refused
    EXPECT_EQ(instrument.CurrentInput(), 1);
    Ask(instrument, ":CURRENT:RANGE EXTERNAL2,50.0mV");
    EXPECT_EQ(AskText(instrument, ":CURRENT:RANGE?"), "50.0E-03");
    Ask(instrument, ":CURRENT:RANGE 200.0mA");
    // A plain ampere value carries no EXTERNAL word, so it switches back to input 0, the direct
    // one.
    EXPECT_EQ(instrument.CurrentInput(), 0);
    EXPECT_EQ(instrument.ManualRange(RangeKind::Current), 5);
    EXPECT_EQ(AskText(instrument, ":CURRENT:RANGE?"), "200.0E-03");

    sim::Instrument edition = Make("QEL-4201E");
    // The command that worked on the QEL-4201 above leaves the input at 0 here.
    Ask(edition, ":CURRENT:RANGE EXTERNAL1,5.00V");
    EXPECT_EQ(edition.CurrentInput(), 0) << "the E edition has no external inputs";
}

TEST(SimRanges, RangeSkippingSwitchListsAndJumpRanges)
{
    // The firmware is fixed because the accepted form of the Ext2 values depends on it.
    sim::Instrument instrument = Make("QEL-4201", "V1.12");
    EXPECT_EQ(AskText(instrument, ":RCONFIG?"), "0");
    Ask(instrument, ":RCONFIG 1");
    Ask(instrument, ":RCONFIG 2"); // not a state: refused
    EXPECT_EQ(AskText(instrument, ":RCONFIG?"), "1");

    EXPECT_EQ(AskText(instrument, ":VOLT:CONF?"), "ALL");
    Ask(instrument, ":VOLT:CONF 600.0V,60.0V,150.0V");
    EXPECT_EQ(AskText(instrument, ":VOLT:CONF?"), "60.0E+00,150.0E+00,600.0E+00") << "in range order";
    Ask(instrument, ":VOLT:CONF 60.0V,1000.0V"); // class 2 has no 1000 V range: the list is refused whole
    EXPECT_EQ(AskText(instrument, ":VOLT:CONF?"), "60.0E+00,150.0E+00,600.0E+00");
    // The word is taken in lower case too, and it brings every range back after a shorter list.
    Ask(instrument, ":VOLT:CONF all");
    EXPECT_EQ(AskText(instrument, ":VOLT:CONF?"), "ALL");

    // Range names follow the crest factor, so it is set before the lists: 25.0 mV was refused
    // under CF3 but exists under CF6.
    Ask(instrument, ":CFACTOR 6");
    Ask(instrument, ":CURR:EXTS:CONF2 0.50V,1.00V"); // the older firmware's form
    EXPECT_EQ(AskText(instrument, ":CURR:EXTS:CONF2?"), "ALL");
    // The same two ranges written as this firmware wants them. They are the last two of six, as
    // the flags below show.
    Ask(instrument, ":CURR:EXTS:CONF2 500.0mV,1.000V");
    EXPECT_EQ(AskText(instrument, ":CURR:EXTS:CONF2?"), "500.0E-03,1.000E+00");
    EXPECT_EQ(instrument.KeptRanges(RangeKind::Ext2),
              (std::vector<bool>{false, false, false, false, true, true}));

    EXPECT_EQ(AskText(instrument, ":CURR:POJ?"), "OFF");
    Ask(instrument, ":CURR:POJ 250.0mA");
    EXPECT_EQ(AskText(instrument, ":CURR:POJ?"), "250.0E-03");
    EXPECT_EQ(instrument.PeakOverJump(RangeKind::Current), 7);
    // A refused value neither replaces the jump range nor switches it off.
    Ask(instrument, ":CURR:POJ 3.0A");
    EXPECT_EQ(instrument.PeakOverJump(RangeKind::Current), 7) << "no such range: refused";
    Ask(instrument, ":CURR:POJ off");
    EXPECT_EQ(AskText(instrument, ":CURR:POJ?"), "OFF");
}

TEST(SimRanges, TheOlderFirmwareTakesTheOlderExt2Form)
{
    // The mirror image of the V1.12 case: here the 500.0mV form is refused and 0.50V taken. The
    // reply keeps the same style, 0.50E+00 instead of 500.0E-03.
    sim::Instrument instrument = Make("QEL-4201", "V1.07");
    Ask(instrument, ":CFACTOR 6");
    Ask(instrument, ":CURR:EXTS:CONF2 500.0mV,1.000V");
    EXPECT_EQ(AskText(instrument, ":CURR:EXTS:CONF2?"), "ALL");
    Ask(instrument, ":CURR:EXTS:CONF2 0.50V,1.00V");
    EXPECT_EQ(AskText(instrument, ":CURR:EXTS:CONF2?"), "0.50E+00,1.00E+00");
    Ask(instrument, ":CURR:EXTS:POJ2 0.50V");
    EXPECT_EQ(AskText(instrument, ":CURR:EXTS:POJ2?"), "0.50E+00");
}

TEST(SimRanges, WhatAClassDoesNotHaveIsNotAnswered)
{
    // The basic model has neither peak-over jump nor external inputs, so those queries get no
    // reply at all. Its list of direct current ranges does work.
    sim::Instrument basic = Make("QEL-4102");
    EXPECT_EQ(Ask(basic, ":VOLT:POJ?"), "");
    EXPECT_EQ(Ask(basic, ":CURR:EXTS:CONF1?"), "");
    Ask(basic, ":CURR:CONF 5.0mA,200.0mA,20.000A");
    EXPECT_EQ(AskText(basic, ":CURR:CONF?"), "5.0E-03,200.0E-03,20.000E+00");
    sim::Instrument edition = Make("QEL-4201E");
    EXPECT_EQ(Ask(edition, ":CURR:EXTS:POJ1?"), "");
    // The values 1.0 A and 60.0 A must both be ranges of this model, since one unknown value would
    // have the list refused whole.
    sim::Instrument multi = Make("QEL-4203-HC");
    Ask(multi, ":CURR:CONF 1.0A,60.0A");
    EXPECT_EQ(AskText(multi, ":CURR:CONF?"), "1.0E+00,60.0E+00");
}

TEST(SimRanges, ATestCanHaveAValueRefusedOrAnsweredLate)
{
    sim::Instrument instrument = Make("QEL-4203");
    Ask(instrument, ":VOLTAGE:RANGE 150.0V");
    // The last argument allows one refusal. The first 15.0V uses it up, and the same command sent
    // again is taken.
    instrument.AddFault(Fault::Make(FaultKind::Refuse, ":VOLTAGE:RANGE", 1));
    Ask(instrument, ":VOLTAGE:RANGE 15.0V");
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:RANGE?"), "150.0E+00") << "the old range is kept";
    Ask(instrument, ":VOLTAGE:RANGE 15.0V");
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:RANGE?"), "15.0E+00");

    Fault late = Fault::Make(FaultKind::Delay, ":VOLTAGE:RANGE?");
    late.delayMs = 3000;
    instrument.AddFault(late);
    // Handle is called directly because the delay is a field of the reply's pieces, which the text
    // from AskText doesn't show.
    std::vector<sim::Reply> replies = instrument.Handle(":VOLTAGE:RANGE?", sim::Link::Tcp);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_FALSE(replies[0].pieces.empty());
    EXPECT_EQ(replies[0].pieces[0].delayMs, 3000);
    EXPECT_EQ(replies[0].Bytes(), "15.0E+00\r\n");
}

TEST(SimRanges, ANewCrestFactorMovesTheManualRangesToTheTopKeptRangeExceptOnTheBasicFamily)
{
    sim::Instrument instrument = Make("QEL-4201", "V1.12");
    Ask(instrument, ":VOLTAGE:RANGE 30.0V");
    Ask(instrument, ":CURRENT:RANGE 5.0mA");
    Ask(instrument, ":CFACTOR 6");
    // 30 V was index 2 and moves to 5, the last of six voltage ranges. The current goes from 5 mA
    // to its top index, 11.
    EXPECT_EQ(instrument.ManualRange(RangeKind::Volt), 5);
    EXPECT_EQ(instrument.ManualRange(RangeKind::Current), 11);
    EXPECT_EQ(AskText(instrument, ":VOLTAGE:AUTO?"), "0") << "the range command took auto ranging off";

    // With range skipping on, the top range that is kept.
    Ask(instrument, ":RCONFIG 1");
    // Keeps indexes 0 and 2 only. The next command selects index 0, so that a move to the top kept
    // range can be seen.
    Ask(instrument, ":CURR:EXTS:CONF2 25.0mV,100.0mV");
    Ask(instrument, ":CURRENT:RANGE EXTERNAL2,25.0mV");
    // A6 counts as a different crest factor from 6, so the range moves, and it stops at 2 instead
    // of the top index 5.
    Ask(instrument, ":CFACTOR A6");
    EXPECT_EQ(instrument.ManualRange(RangeKind::Ext2), 2);
    Ask(instrument, ":CFACTOR A6"); // the same crest factor moves nothing
    Ask(instrument, ":CURRENT:RANGE EXTERNAL2,25.0mV");
    Ask(instrument, ":CFACTOR A6");
    // Selected by hand after A6 was already set, index 0 survives the repeated command.
    EXPECT_EQ(instrument.ManualRange(RangeKind::Ext2), 0);

    // The basic family keeps the range: 150 V becomes 75 V.
    sim::Instrument basic = Make("QEL-4102");
    Ask(basic, ":VOLTAGE:RANGE 150.0V");
    Ask(basic, ":CFACTOR 6");
    // The index stays 3. Only its meaning is halved, because CF6 ranges are half the CF3 ones.
    EXPECT_EQ(basic.ManualRange(RangeKind::Volt), 3);
    EXPECT_EQ(AskText(basic, ":VOLTAGE:RANGE?"), "75.0E+00");
}

TEST(SimRanges, WarningFlagsCanChangeFromOneQueryToTheNext)
{
    sim::Instrument instrument = Make("QEL-4201");
    // The texts go out as given, even one that isn't four digits, so a test can feed a malformed
    // answer.
    instrument.QueueWarnFlags({"1000", "0100", "12,3"});
    EXPECT_EQ(AskText(instrument, ":RECALL:WARN?"), "1000");
    EXPECT_EQ(AskText(instrument, ":RECALL:WARN?"), "0100");
    EXPECT_EQ(AskText(instrument, ":RECALL:WARN?"), "12,3");
    EXPECT_EQ(AskText(instrument, ":RECALL:WARN?"), "12,3") << "the last one stays";
    // Replaces the text that the used-up queue would otherwise go on repeating.
    instrument.SetWarnFlags("0001");
    EXPECT_EQ(AskText(instrument, ":RECALL:WARN?"), "0001");
}

// Has the dump read by the decoder from recall/SettingsDump.h instead of comparing it with the
// simulator's own writer, so the two must agree on where each setting lies.
TEST(SimRanges, TheSettingsDumpHoldsTheRangeSettingsSent)
{
    sim::Instrument instrument = Make("QEL-4201", "V1.12");
    Ask(instrument, ":MODE VME");
    Ask(instrument, ":CFACTOR 6");
    // Sent after the crest factor, since a new crest factor would move the manual range to the
    // top.
    Ask(instrument, ":VOLTAGE:RANGE 75.0V");
    Ask(instrument, ":RCONFIG 1");
    Ask(instrument, ":VOLT:CONF 75.0V,300.0V");
    Ask(instrument, ":VOLT:POJ 300.0V");
    std::optional<SettingsDump2> dump = DecodeSettingsDump2(AskText(instrument, ":RECALL:FRAM?"), "QEL-4201");
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->MeasureMode, 3);
    // The decoder counts from 0: CF6, which the memory test sees as 002 in the dump, becomes 1
    // here.
    EXPECT_EQ(dump->CrestFactor, 1);
    EXPECT_FALSE(dump->VoltRange.Auto);
    EXPECT_EQ(dump->VoltRange.Index, 3);
    EXPECT_EQ(dump->RangeSkipping, 1);
    // 75 V is index 3 and 300 V index 5, so just these two flags are set.
    EXPECT_EQ(dump->VoltRangeKept, (std::array<int, 6>{0, 0, 0, 1, 0, 1}));
    // The jump range is counted from 1, so 300 V at index 5 reads 6.
    EXPECT_EQ(dump->VoltPeakOver, 6);
    // No current command was sent, so auto ranging is still on for the current.
    EXPECT_TRUE(dump->CurrentRanges.Auto);
}
