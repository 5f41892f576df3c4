// The range skipping commands against the simulated instrument: the skipping switch with
// the readout box captions, the kept-range lists and the peak-over jump ranges in the
// forms of the crest factor, edition and firmware, and their repeats.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ranges/RangeFixture.h"

using sim::Fault;
using sim::FaultKind;
using sim::RangeKind;

using RangeSkipping = RangeSimTest;

TEST_F(RangeSkipping, TheSwitchSetsTheInstrumentAndTheReadoutCaptions)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.ExtState->SetItemIndex(1);
    f.VAExtConfigCheckBox->SetCheckedNoClick(true);
    f.SetRangeConfigState();
    EXPECT_EQ(Log(), (std::vector<std::string>{":RCONFIG 1", ":RCONFIG?"}));
    EXPECT_TRUE(Instrument().RangeSkippingOn());
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::On], 1);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::LastSentOn], 1);
    for (TGroupBox* box : {f.MeasVoltRangeGroupBox, f.ReportMeasVoltRangeGroupBox})
        EXPECT_EQ(box->Caption(), "V-Range-Config");
    for (TGroupBox* box : {f.MeasCurrentRangeGroupBox, f.ReportMeasCurrentRangeGroupBox})
        EXPECT_EQ(box->Caption(), "Ext1-Range-Config");

    // Unchanged: the captions still follow the input, nothing is sent.
    Instrument().ClearLog();
    f.ExtState->SetItemIndex(0);
    f.SetRangeConfigState();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.MeasCurrentRangeGroupBox->Caption(), "I-Range-Config");

    f.VAExtConfigCheckBox->SetCheckedNoClick(false);
    f.SetRangeConfigState();
    EXPECT_EQ(Log(), (std::vector<std::string>{":RCONFIG 0", ":RCONFIG?"}));
    EXPECT_EQ(f.ReportMeasVoltRangeGroupBox->Caption(), "V-Range");
    EXPECT_FALSE(Instrument().RangeSkippingOn());
}

TEST_F(RangeSkipping, AnAnswerThatIsNotExactlyTheStateIsRepeatedThenDropped)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    Fault padded = Fault::Make(FaultKind::ReplaceReply, ":RCONFIG?", -1);
    padded.text = "1 ";
    Instrument().AddFault(padded);
    f.VAConfigCheckBox->SetCheckedNoClick(true);
    f.SetRangeConfigState();
    EXPECT_EQ(Log(), Pairs(":RCONFIG 1", ":RCONFIG?", 4));
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip1::On], 1) << "written before it was sent";
}

TEST_F(RangeSkipping, KeptListsGoOutInTheEchoFormsOfTheCrestFactorShown)
{
    struct Case {
        const char* Model;
        const char* Firmware;
        int CrestFactorItem;
        const char* Kind;
        std::vector<int> Checked;
        const char* Command;
    };
    const Case cases[] = {
        {"QEL-4102", "", 0, "Current", {0, 5, 11}, ":CURR:CONF 5.0mA,200.0mA,20.000A"},
        {"QEL-4102", "", 0, "Volt", {0, 1, 2, 3, 4, 5}, ":VOLT:CONF ALL"},
        {"QEL-4201", "V1.07", 1, "Ext2", {4, 5}, ":CURR:EXTS:CONF2 0.50V,1.00V"},
        {"QEL-4201", "V1.12", 1, "Ext2", {4, 5}, ":CURR:EXTS:CONF2 500.0mV,1.000V"},
        {"QEL-4201", "", 0, "Ext1", {0, 2}, ":CURR:EXTS:CONF1 2.50V,10.0V"},
        {"QEL-4203", "", 0, "Volt", {2, 6}, ":VOLT:CONF 60.0V,1000.0V"},
        {"QEL-4203-HC", "", 1, "Current", {0, 5}, ":CURR:CONF 500.0mA,30.00A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        ASSERT_TRUE(Connect(c.Model, c.Firmware));
        TQELForm& f = *form;
        UseCrestFactor(c.CrestFactorItem);
        Instrument().ClearLog();
        const RangeInput input = RangeInputOfKind(c.Kind);
        const int group = ClassGroupOf(f.ModelClass);
        TCheckGroup* checks = nullptr;
        switch (input) {
        case RangeInput::Voltage:
            checks = group == kClassGroup1
                         ? f.VoltRangeConfig
                         : (group == kClassGroup2 ? f.VoltRangeConfig1 : f.VoltRangeConfig2);
            break;
        case RangeInput::Current:
            checks = group == kClassGroup1
                         ? f.CurrentRangeConfig
                         : (group == kClassGroup2 ? f.CurrentRangeConfig1 : f.CurrentRangeConfig2);
            break;
        case RangeInput::Ext1:
            checks = f.Ext1RangeConfig;
            break;
        case RangeInput::Ext2:
            checks = f.Ext2RangeConfig;
            break;
        }
        const RangeSkipPart part = RangeSkipPartOf(group);
        const int n = part.Ranges[static_cast<size_t>(input)];
        for (int range = 0; range < n; ++range)
            checks->SetChecked(range, false);
        for (int range : c.Checked)
            checks->SetChecked(range, true);

        f.SetRangeSkipList(c.Kind);

        const std::string command = c.Command;
        const std::string header = command.substr(0, command.find(' '));
        EXPECT_EQ(Log(), (std::vector<std::string>{command, header + "?"}));
        EXPECT_EQ(f.ExchangeState.RetryCount, 0);
        std::vector<bool> kept = Instrument().KeptRanges(static_cast<RangeKind>(static_cast<int>(input)));
        std::vector<bool> expected(static_cast<size_t>(n), false);
        for (int range : c.Checked)
            expected[static_cast<size_t>(range)] = true;
        EXPECT_EQ(kept, expected);
        for (int range = 0; range < n; ++range) {
            const size_t keep = part.Keep[static_cast<size_t>(input)] + static_cast<size_t>(range);
            bool on =
                expected[static_cast<size_t>(range)] || AlwaysKept(group, static_cast<int>(input), range);
            EXPECT_EQ(f.RangeState.RangeSkipFlags[keep], on ? 1 : 0) << range;
            EXPECT_EQ(f.RangeState.RangeSkipFlags[keep + part.LastSent], on ? 1 : 0) << range;
        }
        // The same list again: nothing is sent.
        Instrument().ClearLog();
        f.SetRangeSkipList(c.Kind);
        EXPECT_TRUE(Log().empty());
    }
}

TEST_F(RangeSkipping, TheListIsComparedWithTheLastSentCopyNotTheWorkingBlock)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // The panel changed the working flags; the check group shows what was last sent.
    f.RangeState.RangeSkipFlags[RangeSkip2::VoltKeep] = 1;
    f.SetRangeSkipList("Volt");
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip2::VoltKeep], 1);
    // Model class 1 has no external lists.
    ASSERT_TRUE(Connect("QEL-4102"));
    form->SetRangeSkipList("Ext1");
    form->SetPeakOverJumpRange("Volt");
    EXPECT_TRUE(Log().empty());
}

TEST_F(RangeSkipping, AListIsConfirmedOnlyByTheRangesSent)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    for (int range : {2, 3})
        f.VoltRangeConfig1->SetChecked(range, true);
    // As many ranges come back, but other ones.
    Fault other = Fault::Make(FaultKind::ReplaceReply, ":VOLT:CONF?", -1);
    other.text = "15.0E+00,30.0E+00,600.0E+00";
    Instrument().AddFault(other);
    f.SetRangeSkipList("Volt");
    EXPECT_EQ(Log(), Pairs(":VOLT:CONF 60.0V,150.0V,600.0V", ":VOLT:CONF?", 4));
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
}

TEST_F(RangeSkipping, ListsAndJumpsCountMissingRepliesApartForSevenPairsAtMost)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.VoltRangeConfig1->SetChecked(0, true);
    Instrument().AddFault(Fault::Make(FaultKind::NoReply, ":VOLT:CONF?", 3));
    Fault wrong = Fault::Make(FaultKind::ReplaceReply, ":VOLT:CONF?", -1);
    wrong.text = "15.0E+00";
    Instrument().AddFault(wrong);
    f.SetRangeSkipList("Volt");
    EXPECT_EQ(Log(), Pairs(":VOLT:CONF 15.0V,600.0V", ":VOLT:CONF?", 7));
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
    EXPECT_EQ(f.OffLine, 0);
    EXPECT_TRUE(MessageBoxes::Texts().empty());

    Instrument().ClearFaults();
    Instrument().ClearLog();
    Instrument().AddFault(Fault::Make(FaultKind::NoReply, ":CURR:POJ?", -1));
    f.SetPeakOverJumpRange("Current");
    EXPECT_EQ(Log(), Pairs(":CURR:POJ OFF", ":CURR:POJ?", 4)) << "nothing at all: four pairs";
}

TEST_F(RangeSkipping, JumpRangesAreSentOnEveryCallAndWriteNothing)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    Fault lower = Fault::Make(FaultKind::ReplaceReply, ":VOLT:POJ?", 1);
    lower.text = "off";
    Instrument().AddFault(lower);
    f.SetPeakOverJumpRange("Volt");
    f.SetPeakOverJumpRange("Volt");
    EXPECT_EQ(Log(), Pairs(":VOLT:POJ OFF", ":VOLT:POJ?", 2));
    EXPECT_EQ(f.ExchangeState.RetryCount, 0);

    struct Case {
        const char* Model;
        const char* Command;
    };
    for (Case c : {Case{"QEL-4203-HC", ":CURR:POJ 500.0mA"}, Case{"QEL-4203", ":CURR:POJ 250.0mA"}}) {
        SCOPED_TRACE(c.Model);
        ASSERT_TRUE(Connect(c.Model));
        UseCrestFactor(1);
        Instrument().ClearLog();
        form->RangeState.RangeSkipFlags[RangeSkip34::CurrentPeakOver] = 1;
        form->SetPeakOverJumpRange("Current");
        EXPECT_EQ(Log(), (std::vector<std::string>{c.Command, ":CURR:POJ?"}));
        EXPECT_EQ(form->ExchangeState.RetryCount, 0);
        EXPECT_EQ(Instrument().PeakOverJump(RangeKind::Current), 1);
        EXPECT_EQ(form->RangeState.RangeSkipFlags[RangeSkip34::LastSentCurrentPeakOver], 0)
            << "the last-sent copy stays";
    }
    // A choice beyond the kind's ranges is not sent.
    Instrument().ClearLog();
    form->RangeState.RangeSkipFlags[RangeSkip34::Ext1PeakOver] = 4;
    form->SetPeakOverJumpRange("Ext1");
    EXPECT_TRUE(Log().empty());
}
