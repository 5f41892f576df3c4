// Measurement mode, auto range and the range skipping box through the settings pages'
// controls against the simulated instrument: the exact exchanges, the status and auto
// labels, the range groups enabled by the current input, and the settle each change starts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ranges/RangeFixture.h"

using sim::Fault;
using sim::FaultKind;

namespace {

// Operates the form's mode, auto range and range skipping controls and compares the resulting
// traffic with exact command lists. Each test connects to a simulated model first, which leaves
// the log empty, so Log holds what the control itself caused. A change goes out as a command with
// its query, unless the form's cache of sent settings already holds the value. Auto range changes
// also start a settle counted in timer ticks, which disables the settings panel, so a test ends it
// or enables the panel before the next click.
const std::string kWarn = ":RECALL:WARN?";

} // namespace

using RangeModeAuto = RangeSimTest;

TEST_F(RangeModeAuto, TheModeGoesOutInTheTokensOfTheClassAndShowsInTheStatusStrip)
{
    struct Case {
        const char* Model;
        bool TestReport;
        int Item;
        const char* Command;
        const char* Status;
    };
    // Item 2 has no row: the recall leaves the QEL-4201 at that mode, so picking it there would
    // send nothing.
    const Case cases[] = {
        {"QEL-4102", false, 0, ":MODE DC", "DC"},      {"QEL-4102", true, 1, ":MODE AC", "AC"},
        {"QEL-4201", false, 3, ":MODE VME", "V-MEAN"}, {"QEL-4201", true, 0, ":MODE DC", "DC"},
        {"QEL-4203", false, 0, ":MODE DC", "DC"},      {"QEL-4202", false, 3, ":MODE VME", "V-MEAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + (c.TestReport ? " test report" : ""));
        ASSERT_TRUE(Connect(c.Model));
        TQELForm& f = *form;
        f.TestReportMode = c.TestReport ? 1 : 0;
        const bool class1 = f.ModelClass == 1;
        // Class 1 has its own pair of mode groups, while classes 2 and 3 share the MeasMode1 pair.
        // The choice rests on ModelClass, so it has to come after Connect.
        TRadioGroup* group = c.TestReport ? (class1 ? f.TestReportMeasMode : f.TestReportMeasMode1)
                                          : (class1 ? f.MeasMode : f.MeasMode1);
        group->UserSelect(c.Item);
        const std::string query = ":MODE?";
        EXPECT_EQ(Log(), (std::vector<std::string>{c.Command, query}));
        EXPECT_EQ(Instrument().MeasureMode(), c.Item);
        TLabel* status = class1 ? f.MeasMeasModeStatusLab
                                : (f.ModelClass == 2 ? f.MeasMeasModeStatusLab1 : f.MeasMeasModeStatusLab2);
        EXPECT_EQ(status->Caption(), c.Status);
        if (f.ModelClass <= 2) {
            EXPECT_EQ((class1 ? f.ReportMeasMeasModeStatusLab : f.ReportMeasMeasModeStatusLab1)->Caption(),
                      c.Status);
        }
        EXPECT_EQ(f.SentMeasureMode(), c.Item);
    }
    // Class 1 DC: the enlarge chooser names voltage and current "Vdc" and "Idc".
    ASSERT_TRUE(Connect("QEL-4102"));
    form->MeasMode->UserSelect(0);
    EXPECT_EQ(form->EnlargeFunRadioGroup->Items()[0], "Vdc");
}

TEST_F(RangeModeAuto, TheModeAlreadySentSendsNothingAndARefusedOneIsDroppedSilently)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // The recall gave the instrument's AC+DC.
    ASSERT_EQ(f.SentMeasureMode(), 2);
    // A marker caption, which shows whether the handler rewrites the status label.
    f.MeasMeasModeStatusLab1->SetCaption(QStringLiteral("-"));
    f.MeasMode1->UserSelect(2);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.MeasMeasModeStatusLab1->Caption(), "-");

    // The refusal lasts through all tries: the command and its query go out four times, once plus
    // the three retries that RetryCount reports. Then the form gives up without a message box and
    // leaves the status label alone.
    Instrument().AddFault(Fault::Make(FaultKind::Refuse, ":MODE", -1));
    f.MeasMode1->UserSelect(1);
    EXPECT_EQ(Log(), Pairs(":MODE AC", ":MODE?", 4));
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
    EXPECT_EQ(f.MeasMeasModeStatusLab1->Caption(), "-");
    EXPECT_EQ(f.SentMeasureMode(), 1) << "cached before it was sent";
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    Instrument().ClearLog();
    // The cache has held 1 since the refused attempt, so choosing AC again counts as already sent
    // although the instrument never took it.
    f.MeasMode1->UserSelect(1);
    EXPECT_TRUE(Log().empty());
}

// Turning auto on sends the setting, reads it back and then asks for the range in use. The manual
// range group is disabled meanwhile; clearing the box takes the same path with 0, enables the
// group and starts another settle.
TEST_F(RangeModeAuto, VoltageAutoRangeSwitchesTheGroupAndTheLabelsAndSettlesOneTick)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.VoltAutoCheckBox1->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:AUTO 1", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?"}));
    EXPECT_FALSE(f.VoltRange1->Enabled());
    EXPECT_TRUE(f.MeasVoltRangeAutoLab->Visible());
    EXPECT_TRUE(f.ReportMeasVoltRangeAutoLab->Visible());
    EXPECT_EQ(f.MeasVoltRangeAutoLab->Caption(), "Auto");
    EXPECT_EQ(f.SentSettings2[Settings2::SentVoltAuto], 1);
    EXPECT_EQ(f.RangeState.RangeSettling, 1);
    EXPECT_EQ(f.RangeState.RangeSettleTarget, 1);
    EXPECT_FALSE(f.SysConfigPanel1->Enabled());

    // The settle ends; then the box is cleared again.
    f.QELPage->SetActivePage(f.SysConfigTab1);
    // One tick is enough because the settle target is 1.
    f.WarnRangeTimer->Fire();
    ASSERT_TRUE(f.SysConfigPanel1->Enabled());
    Instrument().ClearLog();
    f.VoltAutoCheckBox1->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:AUTO 0", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?"}));
    EXPECT_TRUE(f.VoltRange1->Enabled());
    EXPECT_FALSE(f.MeasVoltRangeAutoLab->Visible());
    EXPECT_FALSE(f.ReportMeasVoltRangeAutoLab->Visible());
    EXPECT_EQ(f.RangeState.RangeSettling, 1);
}

// The cache is preset to 1 while the box is still clear, so the click asks for a state already
// sent. The exchange and the label text are skipped, but the label is shown, the range group
// disabled and the settle started all the same.
TEST_F(RangeModeAuto, AnAutoStateTheCacheHoldsSendsNothingButStillSettles)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    f.SentSettings34[Settings34::SentVoltAuto] = 1;
    f.MeasVoltRangeAutoLab->SetCaption(QString());
    f.VoltAutoCheckBox1->Click();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.MeasVoltRangeAutoLab->Caption(), "") << "no \"Auto\" is written";
    EXPECT_TRUE(f.MeasVoltRangeAutoLab->Visible());
    EXPECT_FALSE(f.VoltRange2->Enabled());
    EXPECT_EQ(f.RangeState.RangeSettling, 1);
}

// Auto on disables the current group and, outside the E edition, both Ext groups. Auto off enables
// only the group of the input in use: with CurrentInput 1 that is Ext1, and the internal current
// group stays disabled.
TEST_F(RangeModeAuto, CurrentAutoRangeEnablesTheGroupsOfTheCurrentInput)
{
    struct Case {
        const char* Model;
        int CurrentInput;
        // Enabled after the box is cleared: internal current, Ext1, Ext2.
        bool Current, Ext1, Ext2;
        int SettleTarget;
    };
    const Case cases[] = {
        {"QEL-4201", 0, true, false, false, 5},
        {"QEL-4201", 1, false, true, false, 5},
        {"QEL-4203", 2, false, false, true, 5},
        // The E edition has the internal current only; its Ext groups are not touched.
        {"QEL-4201E", 0, true, true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " input " + std::to_string(c.CurrentInput));
        ASSERT_TRUE(Connect(c.Model));
        TQELForm& f = *form;
        // The instrument measures on the same input (the shunt at first).
        static const char* const selects[] = {nullptr, ":CURRENT:RANGE EXTERNAL1,10.0V",
                                              ":CURRENT:RANGE EXTERNAL2,2.00V"};
        // Given straight to the simulator so that instrument and form agree on the input. The
        // ClearLog that follows keeps this setup out of the exact comparison.
        if (selects[c.CurrentInput] != nullptr)
            Instrument().Handle(selects[c.CurrentInput], sim::Link::Tcp);
        Instrument().ClearLog();
        f.CurrentInput() = c.CurrentInput;
        TRadioGroup* current = f.ModelClass == 2 ? f.CurrentRange1 : f.CurrentRange2;
        f.CurrentAutoCheckBox1->Click();
        EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:AUTO 1", ":CURRENT:AUTO?", ":CURRENT:RANGE?"}));
        EXPECT_FALSE(current->Enabled());
        const bool eEdition = f.ModelName == "QEL-4201E";
        EXPECT_EQ(f.Ext1Range->Enabled(), eEdition);
        EXPECT_EQ(f.Ext2Range->Enabled(), eEdition);
        EXPECT_TRUE(f.MeasCurrentRangeAutoLab->Visible());
        EXPECT_EQ(f.RangeState.RangeSettleTarget, c.SettleTarget);

        // Enabled by hand in place of running the five ticks of the settle.
        f.SysConfigPanel1->SetEnabled(true);
        Instrument().ClearLog();
        f.CurrentAutoCheckBox1->Click();
        EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:AUTO 0", ":CURRENT:AUTO?", ":CURRENT:RANGE?"}));
        EXPECT_EQ(current->Enabled(), c.Current);
        EXPECT_EQ(f.Ext1Range->Enabled(), c.Ext1);
        EXPECT_EQ(f.Ext2Range->Enabled(), c.Ext2);
        EXPECT_FALSE(f.ReportMeasCurrentRangeAutoLab->Visible());
    }
}

// The settle target depends on the length of the current group: two listed ranges give 2 ticks,
// where the full group gives 5 in the cases above.
TEST_F(RangeModeAuto, AShortCurrentGroupSettlesTwoTicks)
{
    // With range skipping on, the class 2 current group lists only its kept ranges.
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.RangeState.RangeSkipFlags[RangeSkip2::On] = 1;
    f.FillRangeRadioGroups();
    ASSERT_EQ(f.CurrentRange1->Items().Count(), 2);
    f.CurrentAutoCheckBox1->Click();
    EXPECT_EQ(f.RangeState.RangeSettleTarget, 2);
}

// The box first sends the skipping state. With no input on auto range it then reads both ranges
// back and polls the warnings; with one on auto it starts a settle instead, of five ticks for
// current and one for voltage.
TEST_F(RangeModeAuto, TheSkippingBoxReadsBackTheRangesOrSettles)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.VAExtConfigCheckBox->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{":RCONFIG 1", ":RCONFIG?", ":VOLTAGE:RANGE?",
                                               ":CURRENT:RANGE?", kWarn}));
    EXPECT_EQ(f.RangeState.RangeSettling, 0);
    // The groups list the kept ranges: at first only the always-kept ones.
    EXPECT_EQ(f.VoltRange1->Items().Count(), 1);
    EXPECT_EQ(f.TestReportCurrentRange1->Items().Count(), 2);
    EXPECT_EQ(f.ReportMeasVoltRangeGroupBox->Caption(), "V-Range-Config");
    EXPECT_EQ(f.ReportMeasCurrentRangeGroupBox->Caption(), "I-Range-Config");

    // With the current on auto range: a settle of five ticks instead of the read-back.
    Instrument().ClearLog();
    // Sets the box without running its click handler, so no auto range command gets into the log.
    f.CurrentAutoCheckBox1->SetCheckedNoClick(true);
    f.VAExtConfigCheckBox->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{":RCONFIG 0", ":RCONFIG?"}));
    EXPECT_EQ(f.RangeState.RangeSettling, 1);
    EXPECT_EQ(f.RangeState.RangeSettleTarget, 5);
    EXPECT_EQ(f.VoltRange1->Items().Count(), 6);

    // Voltage only: one tick.
    f.SysConfigPanel1->SetEnabled(true);
    f.CurrentAutoCheckBox1->SetCheckedNoClick(false);
    f.VoltAutoCheckBox1->SetCheckedNoClick(true);
    // The third click turns skipping on again; the target is 1 since only the voltage box is
    // checked.
    f.VAExtConfigCheckBox->Click();
    EXPECT_EQ(f.RangeState.RangeSettleTarget, 1);
}

// With no auto range on, this box causes the same exchange as the settings page's box above: the
// state goes out, both ranges are read back and the warnings are polled.
TEST_F(RangeModeAuto, TheTestReportSkippingBoxWritesTheMeasurePagesCaptionsToo)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    f.TestReportMode = 1;
    f.TestReportVAConfigCheckBox->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{":RCONFIG 1", ":RCONFIG?", ":VOLTAGE:RANGE?",
                                               ":CURRENT:RANGE?", kWarn}));
    EXPECT_EQ(f.MeasVoltRangeGroupBox->Caption(), "V-Range-Config");
    EXPECT_EQ(f.MeasCurrentRangeGroupBox->Caption(), "I-Range-Config");
    EXPECT_EQ(f.TestReportVoltRange->Items().Count(), 1);
}
