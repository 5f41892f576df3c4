// End to end through the range radio groups of the settings page: a user's choice on a
// class 2 and a class 3 instrument goes out as its range command with read-back, shows
// in the readouts and is followed by the warning poll; with range skipping on the item
// is mapped to its range through the caption.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ranges/RangeFixture.h"

using sim::RangeKind;

namespace {

const std::string kWarn = ":RECALL:WARN?";

} // namespace

using RangePages = RangeSimTest;

TEST_F(RangePages, ClassTwoRangeGroupsSetTheirInputs)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.FillRangeRadioGroups();
    ASSERT_EQ(f.VoltRange1->Items().Count(), 6);

    f.VoltRange1->UserSelect(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE 150.0V", ":VOLTAGE:RANGE?", kWarn}));
    EXPECT_EQ(Instrument().ManualRange(RangeKind::Volt), 3);
    EXPECT_EQ(f.MeasVoltRangeLab->Caption(), "150");
    EXPECT_EQ(f.RangeState.RangeIndex[0], 3);

    Instrument().ClearLog();
    f.CurrentRange1->UserSelect(6);
    EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:RANGE 500.0mA", ":CURRENT:RANGE?", kWarn}));
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "0.5");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "A");

    // With a sensor as the input the internal current group sends nothing, the warnings are polled.
    Instrument().ClearLog();
    f.CurrentInput() = 1;
    f.CurrentRange1->UserSelect(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{kWarn}));

    // The sensor's group can be used, as the switch to the sensor leaves it.
    Instrument().ClearLog();
    f.Ext1Range->SetEnabled(true);
    f.Ext1Range->UserSelect(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:RANGE EXTERNAL1,10.0V", ":CURRENT:RANGE?", kWarn}));
    EXPECT_EQ(Instrument().CurrentInput(), 1);
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "10");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "V");
    EXPECT_DOUBLE_EQ(f.RangeState.AdCurrentScale, 10000 * 3.0 / 32768);
    EXPECT_EQ(f.OffLine, 0);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

TEST_F(RangePages, WithSkippingOnTheItemIsMappedToItsRange)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.RangeState.RangeSkipFlags[RangeSkip2::On] = 1;
    for (int range : {2, 3})
        f.RangeState.RangeSkipFlags[RangeSkip2::VoltKeep + range] = 1;
    f.FillRangeRadioGroups();
    ASSERT_EQ(f.VoltRange1->Items().Count(), 3);
    EXPECT_EQ(f.VoltRange1->Items()[2], "600V");

    f.VoltRange1->UserSelect(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE 600.0V", ":VOLTAGE:RANGE?", kWarn}));
    EXPECT_EQ(f.RangeState.RangeIndex[0], 5);
    EXPECT_EQ(f.VoltRange1->ItemIndex(), 2);
    EXPECT_EQ(f.SentSettings2[Settings2::SentVoltRange], 5);
}

TEST_F(RangePages, ClassThreeRangeGroupsSetTheirInputs)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    f.FillRangeRadioGroups();
    ASSERT_EQ(f.VoltRange2->Items().Count(), 7);

    f.VoltRange2->UserSelect(6);
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE 1000.0V", ":VOLTAGE:RANGE?", kWarn}));
    EXPECT_EQ(Instrument().ManualRange(RangeKind::Volt), 6);
    EXPECT_EQ(f.MeasVoltRangeLab->Caption(), "1000");

    // Skipping on: "1A", "5A", "20A" kept; the second item is range 3.
    Instrument().ClearLog();
    f.RangeState.RangeSkipFlags[RangeSkip34::On] = 1;
    for (int range : {1, 3})
        f.RangeState.RangeSkipFlags[RangeSkip34::CurrentKeep + range] = 1;
    f.FillRangeRadioGroups();
    ASSERT_EQ(f.CurrentRange2->Items().Count(), 3);
    f.CurrentRange2->UserSelect(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:RANGE 5.0A", ":CURRENT:RANGE?", kWarn}));
    EXPECT_EQ(Instrument().ManualRange(RangeKind::Current), 3);
    EXPECT_EQ(f.RangeState.RangeIndex[1], 3);
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "5");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "A");

    Instrument().ClearLog();
    f.RangeState.RangeSkipFlags[RangeSkip34::On] = 0;
    f.CurrentInput() = 2;
    f.FillRangeRadioGroups();
    f.Ext2Range->SetEnabled(true);
    f.Ext2Range->UserSelect(4);
    EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:RANGE EXTERNAL2,1.00V", ":CURRENT:RANGE?", kWarn}));
    EXPECT_EQ(Instrument().CurrentInput(), 2);
    EXPECT_EQ(f.MeasCurrentRangeLab->Caption(), "1");
    EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption(), "V");
    // The current group sends only while the shunt is the input.
    Instrument().ClearLog();
    f.CurrentRange2->UserSelect(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{kWarn}));
}

TEST_F(RangePages, AGivenUpRangeIsSilentAndTheWarningsArePolledAfterIt)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    f.FillRangeRadioGroups();
    Instrument().AddFault(sim::Fault::Make(sim::FaultKind::Refuse, ":VOLTAGE:RANGE", -1));
    f.VoltRange2->UserSelect(2);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{":VOLTAGE:RANGE 60.0V", ":VOLTAGE:RANGE?", ":VOLTAGE:RANGE 60.0V",
                                        ":VOLTAGE:RANGE?", ":VOLTAGE:RANGE 60.0V", ":VOLTAGE:RANGE?",
                                        ":VOLTAGE:RANGE 60.0V", ":VOLTAGE:RANGE?", kWarn}));
    EXPECT_TRUE(MessageBoxes::Texts().empty()) << "the give-up itself is silent";
    EXPECT_EQ(f.VoltRange2->ItemIndex(), 2) << "the control keeps the user's choice";
    EXPECT_EQ(f.RangeState.RangeIndex[0], 0);
    EXPECT_EQ(f.ExchangeState.RetryCount, 0) << "the warning poll's own exchange cleared it";
}
