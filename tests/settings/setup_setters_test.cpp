// The measuring setup settings end to end against the simulated instrument, as a person
// changes them on the settings pages of each model class: the exact command and query,
// the instrument's answer afterwards, the status strip labels in their colours, and the
// controls a confirmed setting makes usable.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/SetupFixture.h"

namespace {

// The colours are compared as text with what QColor::name() returns, which is "#rrggbb" in lower
// case. A constant written as "#00FF00" or "lime" would never match.
constexpr const char* kLime = "#00ff00";
constexpr const char* kGray = "#808080";
constexpr const char* kRed = "#ff0000";
constexpr const char* kBlack = "#000000";

using F = TQELForm;

// A choice the settings page and its test report twin share: either sends, confirms and shows the
// same.
struct TwinRow {
    // The name goes into the trace of a failure, so it should tell the rows of one test apart.
    const char* Name;
    // Both groups are pointers to members, not to objects, because these tables are built before
    // any form exists. The form is supplied later, when Run calls the row's Choose.
    TRadioGroup* F::*Main;
    TRadioGroup* F::*Twin;
    // Zero-based position in the radio group, the same on both pages. In the averaging group, for
    // example, item 0 is "1" and item 3 is "8".
    int Item;
    // The complete traffic the choice may cause, in order: normally the command and then the query
    // that confirms it. An empty list means that the choice must send nothing at all.
    std::vector<std::string> Sent;
    // The query whose answer is looked up in the simulator once the choice is done. Reply is the
    // instrument's own wording, which can differ from the parameter sent: ":RATE 1s" is answered
    // with "1.00E+00".
    const char* Query;
    const char* Reply;
    // Labels to check afterwards. The default lets a table leave them out, and then no label is
    // looked at for that row.
    std::vector<LampState> Lamps{};
};

// The choice made on the settings page, with the controls it makes usable there.
SetterRow OnMain(const TwinRow& r, std::vector<UsableState> usable = {})
{
    // Only the control picked differs from the twin's row. The expected traffic, answer and labels
    // come from the one shared table, so a change there alters the settings page tests and the
    // test report tests together.
    return {r.Name, Pick(r.Main, r.Item), r.Sent, r.Query, r.Reply, r.Lamps, std::move(usable)};
}

// The choice made on the twin of the test report page.
SetterRow OnTwin(const TwinRow& r, std::vector<UsableState> usable = {})
{
    // The labels are those of the shared table and so cover both pages, even though the choice is
    // made on the twin. The usable controls are passed separately because each page has its own.
    return {r.Name, Pick(r.Twin, r.Item), r.Sent, r.Query, r.Reply, r.Lamps, std::move(usable)};
}

// Class 1.
const TwinRow kFilterOff{
    .Name = "filter off",
    .Main = &F::FilterSetup,
    .Twin = &F::TestReportFilterSetup,
    .Item = 1,
    .Sent = {":FILTER 0", ":FILTER?"},
    .Query = ":FILTER?",
    .Reply = "0",
    .Lamps = {{&F::MeasFilterStatusLab, "Filter", kGray}, {&F::ReportMeasFilterStatusLab, "Filter", kGray}},
};
// No labels are listed, so on this class the row checks only the traffic and the instrument's
// answer. The class 2 counterpart, kHarmonicsOff1, also expects its labels to be cleared.
const TwinRow kHarmonicsOff{
    .Name = "harmonics off",
    .Main = &F::THDSetup,
    .Twin = &F::TestReportTHDSetup,
    .Item = 2,
    .Sent = {":HARMONICS:THD OFF", ":HARMONICS:THD?"},
    .Query = ":HARMONICS:THD?",
    .Reply = "OFF",
};
// Item 3 stands for a count of 8, as the choices double from 1 at item 0 to 64 at item 6. The
// count is part of the label text, so a label left at an older value fails here.
const TwinRow kAverage8{
    .Name = "average 8",
    .Main = &F::AVGSetup,
    .Twin = &F::TestReportAVGSetup,
    .Item = 3,
    .Sent = {":MEASURE:AVERAGING:COUNT 8", ":MEASURE:AVERAGING:COUNT?"},
    .Query = ":MEASURE:AVERAGING:COUNT?",
    .Reply = "8",
    .Lamps = {{&F::MeasAvgStatusLab, "AVG-8", kLime}, {&F::ReportMeasAvgStatusLab, "AVG-8", kLime}},
};
// The start-up switched it off and the recall read that: nothing to send.
const TwinRow kMaxHoldOff{
    .Name = "max hold off",
    .Main = &F::MaxHold,
    .Twin = &F::TestReportMaxHold,
    .Item = 1,
    .Sent = {},
    .Query = ":MEASURE:MHOLD?",
    .Reply = "0",
    .Lamps = {{&F::MeasMaxHoldStatusLab, "MAX Hold", kGray},
              {&F::ReportMeasMaxHoldStatusLab, "MAX Hold", kGray}},
};
// The screen setting has no label on the status strip, so the log and the instrument's answer are
// the whole check.
const TwinRow kScreenOff{
    .Name = "screen off",
    .Main = &F::ShowLCDScreen,
    .Twin = &F::TestReportShowLCDScreen,
    .Item = 1,
    .Sent = {":SYSTem:LCD 0", ":SYSTem:LCD?"},
    .Query = ":SYSTem:LCD?",
    .Reply = "0",
};

// Classes 2 to 4.
const TwinRow kLineFilterOff{
    .Name = "line filter off",
    .Main = &F::FilterLineSetup,
    .Twin = &F::TestReportFilterLineSetup,
    .Item = 1,
    .Sent = {":FILTER:LINE 0", ":FILTER:LINE?"},
    .Query = ":FILTER:LINE?",
    .Reply = "0",
    .Lamps = {{&F::MeasLFStatusLab, "LF", kGray}, {&F::ReportMeasLFStatusLab, "LF", kGray}},
};
// "CSA" goes out as TOT and shows as "HRM.C", while "IEC" goes out as FUND and shows as "HRM.I".
// Pages, instrument and status strip each have their own word for one choice.
const TwinRow kHarmonicsCsa{
    .Name = "harmonics CSA",
    .Main = &F::THDSetup1,
    .Twin = &F::TestReportTHDSetup1,
    .Item = 1,
    .Sent = {":HARMONICS:THD TOT", ":HARMONICS:THD?"},
    .Query = ":HARMONICS:THD?",
    .Reply = "TOT",
    .Lamps = {{&F::MeasHrmStatusLab, "HRM.C", kLime}, {&F::ReportMeasHrmStatusLab, "HRM.C", kLime}},
};
// Harmonics switched off leave an empty label in black, unlike a filter switched off, which keeps
// its text and turns gray. Both the text and the colour are therefore checked.
const TwinRow kHarmonicsOff1{
    .Name = "harmonics off",
    .Main = &F::THDSetup1,
    .Twin = &F::TestReportTHDSetup1,
    .Item = 2,
    .Sent = {":HARMONICS:THD OFF", ":HARMONICS:THD?"},
    .Query = ":HARMONICS:THD?",
    .Reply = "OFF",
    .Lamps = {{&F::MeasHrmStatusLab, "", kBlack}, {&F::ReportMeasHrmStatusLab, "", kBlack}},
};
// Item 3 is sent with its unit, as "1s", but the instrument confirms in exponent form, so Sent and
// Reply can't be written alike. The label shows the plain number 1.
const TwinRow kRate1s{
    .Name = "rate 1s",
    .Main = &F::UpdateSetup,
    .Twin = &F::TestReportUpdateSetup,
    .Item = 3,
    .Sent = {":RATE 1s", ":RATE?"},
    .Query = ":RATE?",
    .Reply = "1.00E+00",
    .Lamps = {{&F::MeasUpdateStatusLab, "Update 1", kLime},
              {&F::ReportMeasUpdateStatusLab, "Update 1", kLime}},
};

// Each test connects one model, lists its choices as rows and hands them to Run, which makes them
// one after another on the same form. The rows therefore form a sequence: each starts from the
// state the one before it left, and moving or removing one can change what a later one sends.
class SetupSetters : public SetupSimTest
{
protected:
    // Makes each row's choice and compares, in turn, the traffic, the instrument's setting, the
    // labels and the usable controls. The checks are EXPECTs, so a failing row doesn't stop the
    // rest, but rows after it may then fail only because they started from the wrong state.
    void Run(const std::vector<SetterRow>& rows)
    {
        for (const SetterRow& row : rows) {
            // Names the row in every failure below, which would otherwise all point to the same
            // few lines of this loop.
            SCOPED_TRACE(row.Name);
            // Drops the traffic of the connection and of earlier rows, so that the log holds only
            // what this choice causes.
            Instrument().ClearLog();
            row.Choose(*form);
            // The whole list is compared, so an extra command, a repeated query or a changed order
            // fails as well as a missing command. The log is read before the setting is looked up
            // below, so that lookup can't appear in it.
            EXPECT_EQ(Log(), row.Sent);
            // A row without a query checks no setting. The test has to be made before the lookup,
            // as there is no text to look up.
            if (row.Query != nullptr) {
                // Asks the simulator itself and not the form, which proves that the command took
                // effect there and wasn't merely shown on the page.
                EXPECT_EQ(Instrument().Setting(row.Query), row.Reply);
            }
            for (const LampState& lamp : row.Lamps) {
                // The row holds a pointer to a member of the form. It becomes a real label only
                // here, with the form of the running test.
                TLabel* label = form.get()->*lamp.Label;
                SCOPED_TRACE(label->objectName().toStdString());
                // A null text means that only the colour matters. That is not the same as "",
                // which demands that the label is empty.
                if (lamp.Text != nullptr) {
                    EXPECT_EQ(label->Caption().toStdString(), lamp.Text);
                }
                // WindowText is the palette role a label draws its text with, so this is the
                // colour of the letters and not of the background.
                EXPECT_EQ(label->palette().color(QPalette::WindowText).name().toStdString(), lamp.Color);
            }
            // WA_ForceDisabled is set on a widget that was itself disabled. isEnabled() would also
            // be false when only a parent is disabled, which would mix up the effect of the
            // setting with the state of the page around it.
            for (const UsableState& usable : row.Usable)
                EXPECT_EQ(!usable.Control(*form)->testAttribute(Qt::WA_ForceDisabled), usable.Enabled)
                    << usable.Name;
            // Every row must also end with the form on line, no retry counted and no message box
            // shown. A choice that reaches the right setting only after a failed exchange is thus
            // still a failure.
            EXPECT_EQ(form->OffLine, 0);
            EXPECT_EQ(form->ExchangeState.RetryCount, 0);
            EXPECT_TRUE(MessageBoxes::Texts().empty());
        }
    }
};

} // namespace

// The averaging rows depend on the harmonics rows around them. With harmonics off, "1" is sent as
// 1. Choosing CSA then sends no averaging command, so the instrument still answers 1. Picking "1"
// after that sends 2. Without the harmonics off row in front, the first of these steps would not
// test averaging without a formula.
TEST_F(SetupSetters, ClassOne)
{
    // An ASSERT, because none of the rows means anything without a connection. The second argument
    // sets up the simulator's state, so that switching a filter off is a real change that has to
    // be sent.
    ASSERT_TRUE(Connect("QEL-4102", FiltersAndAveragingOn));
    // "filter on again" repeats the choice just made and expects an empty log: a setting that
    // already has the chosen value isn't sent. For the same reason a row that expects a command
    // must differ from the state before it.
    const std::vector<SetterRow> rows = {
        {"sync I",
         Pick(&F::SyncSourceSetup, 1),
         {":SYNCHRONIZE CURR", ":SYNCHRONIZE?"},
         ":SYNCHRONIZE?",
         "CURR"},
        {"sync off",
         Pick(&F::SyncSourceSetup, 2),
         {":SYNCHRONIZE OFF", ":SYNCHRONIZE?"},
         ":SYNCHRONIZE?",
         "OFF"},
        OnMain(kFilterOff),
        {"filter on",
         Pick(&F::FilterSetup, 0),
         {":FILTER 1", ":FILTER?"},
         ":FILTER?",
         "1",
         {{&F::MeasFilterStatusLab, "Filter", kLime}, {&F::ReportMeasFilterStatusLab, "Filter", kLime}}},
        {"filter on again", Pick(&F::FilterSetup, 0), {}, ":FILTER?", "1"},
        {"auto zero off", Pick(&F::AutoZeroSetup, 1), {":ZERO 0", ":ZERO?"}, ":ZERO?", "0"},
        OnMain(kHarmonicsOff),
        OnMain(kAverage8),
        {"average 1 without a formula",
         Pick(&F::AVGSetup, 0),
         {":MEASURE:AVERAGING:COUNT 1", ":MEASURE:AVERAGING:COUNT?"},
         ":MEASURE:AVERAGING:COUNT?",
         "1",
         {{&F::MeasAvgStatusLab, "AVG-1", kLime}, {&F::ReportMeasAvgStatusLab, "AVG-1", kLime}}},
        // A formula moves averaging from 1 to 2 in the control only.
        {"harmonics CSA",
         Pick(&F::THDSetup, 1),
         {":HARMONICS:THD TOT", ":HARMONICS:THD?"},
         ":MEASURE:AVERAGING:COUNT?",
         "1",
         {{&F::MeasAvgStatusLab, "AVG-1", kLime}}},
        // On a formula, averaging "1" goes out as the "2" the control then shows.
        {"average 1 with a formula",
         Pick(&F::AVGSetup, 0),
         {":MEASURE:AVERAGING:COUNT 2", ":MEASURE:AVERAGING:COUNT?"},
         ":MEASURE:AVERAGING:COUNT?",
         "2",
         {{&F::MeasAvgStatusLab, "AVG-2", kLime}, {&F::ReportMeasAvgStatusLab, "AVG-2", kLime}}},
        OnMain(kMaxHoldOff),
        {"max hold on",
         Pick(&F::MaxHold, 0),
         {":MEASURE:MHOLD 1", ":MEASURE:MHOLD?"},
         ":MEASURE:MHOLD?",
         "1",
         {{&F::MeasMaxHoldStatusLab, "MAX Hold", kRed}, {&F::ReportMeasMaxHoldStatusLab, "MAX Hold", kRed}}},
        OnMain(kScreenOff),
        {"screen on", Pick(&F::ShowLCDScreen, 0), {":SYSTem:LCD 1", ":SYSTem:LCD?"}, ":SYSTem:LCD?", "1"},
        {"page Setup",
         PickIn(&F::DisplayPage, 5),
         {":DISPlAY:PAGE SETU", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "SETUP"},
        {"page Setup1",
         PickIn(&F::DisplayPage, 6),
         {":DISPlAY:PAGE SETUP_1", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "SETUP1"},
        {"page Measurement",
         PickIn(&F::DisplayPage, 0),
         {":DISPlAY:PAGE MEAS", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "MEAS"},
    };
    // The rows do nothing until this call, which makes the choices in the order listed.
    Run(rows);
    // The last averaging row picked item 0, but the control must have moved on to item 1, which
    // stands for "2", to agree with what was sent.
    EXPECT_EQ(form->AVGSetup->ItemIndex(), 1);
}

// This class has separate line and frequency filters, an order edit, a time-out for the automatic
// rate and a separate averaging switch. Most of its rows therefore also check which controls a
// setting opens or closes.
TEST_F(SetupSetters, ClassTwo)
{
    ASSERT_TRUE(Connect("QEL-4201", FiltersAndAveragingOn));
    // Several rows rely on earlier ones. The gray "LF" after "frequency filter on" holds because
    // the line filter went off before, and shows that the two filters don't touch each other's
    // label. Averaging off keeps "AVG-8" and only turns it gray, and the same text turns lime
    // again when averaging returns.
    const std::vector<SetterRow> rows = {
        {"sync I",
         Pick(&F::SyncSourceSetup1, 1),
         {":SYNCHRONIZE CURR", ":SYNCHRONIZE?"},
         ":SYNCHRONIZE?",
         "CURR",
         {{&F::MeasSyncStatusLab, "SYNC.I", kLime}, {&F::ReportMeasSyncStatusLab, "SYNC.I", kLime}}},
        {"sync off",
         Pick(&F::SyncSourceSetup1, 2),
         {":SYNCHRONIZE OFF", ":SYNCHRONIZE?"},
         ":SYNCHRONIZE?",
         "OFF",
         {{&F::MeasSyncStatusLab, "", kBlack}, {&F::ReportMeasSyncStatusLab, "", kBlack}}},
        {"sync V",
         Pick(&F::SyncSourceSetup1, 0),
         {":SYNCHRONIZE VOLT", ":SYNCHRONIZE?"},
         ":SYNCHRONIZE?",
         "VOLT",
         {{&F::MeasSyncStatusLab, "SYNC.V", kLime}, {&F::ReportMeasSyncStatusLab, "SYNC.V", kLime}}},
        OnMain(kLineFilterOff),
        {"frequency filter off",
         Pick(&F::FilterFreqSetup, 1),
         {":FILTER:FREQUENCY 0", ":FILTER:FREQUENCY?"},
         ":FILTER:FREQUENCY?",
         "0",
         {{&F::MeasFFStatusLab, "FF", kGray}, {&F::ReportMeasFFStatusLab, "FF", kGray}}},
        {"frequency filter on",
         Pick(&F::FilterFreqSetup, 0),
         {":FILTER:FREQUENCY 1", ":FILTER:FREQUENCY?"},
         ":FILTER:FREQUENCY?",
         "1",
         {{&F::MeasFFStatusLab, "FF", kLime},
          {&F::ReportMeasFFStatusLab, "FF", kLime},
          {&F::MeasLFStatusLab, "LF", kGray}}},
        {"auto zero off", Pick(&F::AutoZeroSetup1, 1), {":ZERO 0", ":ZERO?"}, ":ZERO?", "0"},
        OnMain(kHarmonicsOff1, {Usable("order edit", &F::HarmOrderSetupEdit, false)}),
        OnMain(kHarmonicsCsa, {Usable("order edit", &F::HarmOrderSetupEdit, true)}),
        {"harmonics IEC",
         Pick(&F::THDSetup1, 0),
         {":HARMONICS:THD FUND", ":HARMONICS:THD?"},
         ":HARMONICS:THD?",
         "FUND",
         {{&F::MeasHrmStatusLab, "HRM.I", kLime}}},
        {"order 7 and Enter",
         [](F& f) {
             // The row needs harmonics switched on by the rows before it, as the edit is usable
             // only then. The typed 7 goes out as the range "1,7", and the instrument answers with
             // the upper end alone, "7".
             f.HarmOrderSetupEdit->UserType("7");
             // The exchange is expected once, after the text and Enter together, so typing by
             // itself must not add a command to the log.
             f.HarmOrderSetupEdit->UserPressEnter();
         },
         {":HARMONICS:ORDER 1,7", ":HARMONICS:ORDER?"},
         ":HARMONICS:ORDER?",
         "7"},
        {"rate Auto",
         Pick(&F::UpdateSetup, 8),
         {":RATE AUTO", ":RATE?"},
         ":RATE?",
         "AUTO",
         {{&F::MeasUpdateStatusLab, "Update Auto", kRed},
          {&F::ReportMeasUpdateStatusLab, "Update Auto", kRed}},
         {Usable("time-out", &F::UpdateTimeOutSetup, true),
          Usable("report time-out", &F::TestReportUpdateTimeOutSetup, true)}},
        {"time-out 20s",
         Pick(&F::UpdateTimeOutSetup, 3),
         {":RATE:AUTO:TIMEOUT 20s", ":RATE:AUTO:TIMEOUT?"},
         ":RATE:AUTO:TIMEOUT?",
         "20"},
        OnMain(kRate1s, {Usable("time-out", &F::UpdateTimeOutSetup, false),
                         Usable("report time-out", &F::TestReportUpdateTimeOutSetup, false)}),
        {"rate 0.25s",
         Pick(&F::UpdateSetup, 1),
         {":RATE 0.25s", ":RATE?"},
         ":RATE?",
         "250.0E-03",
         {{&F::MeasUpdateStatusLab, "Update 0.25", kLime}}},
        {"averaging off",
         Pick(&F::AvgState, 1),
         {":MEASURE:AVERAGING:STATE 0", ":MEASURE:AVERAGING:STATE?"},
         ":MEASURE:AVERAGING:STATE?",
         "0",
         {{&F::MeasAvgStatusLab1, "AVG-8", kGray}, {&F::ReportMeasAvgStatusLab1, "AVG-8", kGray}},
         {Usable("type", &F::AvgType, false), Usable("count", &F::AvgCount, false),
          Usable("report type", &F::TestReportAvgType, false),
          Usable("report count", &F::TestReportAvgCount, false)}},
        {"averaging on",
         Pick(&F::AvgState, 0),
         {":MEASURE:AVERAGING:STATE 1", ":MEASURE:AVERAGING:STATE?"},
         ":MEASURE:AVERAGING:STATE?",
         "1",
         {{&F::MeasAvgStatusLab1, "AVG-8", kLime}, {&F::ReportMeasAvgStatusLab1, "AVG-8", kLime}},
         {Usable("type", &F::AvgType, true), Usable("count", &F::AvgCount, true),
          Usable("report type", &F::TestReportAvgType, true),
          Usable("report count", &F::TestReportAvgCount, true)}},
        {"averaging exponential",
         Pick(&F::AvgType, 1),
         {":MEASURE:AVERAGING:TYPE EXP", ":MEASURE:AVERAGING:TYPE?"},
         ":MEASURE:AVERAGING:TYPE?",
         "EXP"},
        {"averaging count 32",
         Pick(&F::AvgCount, 2),
         {":MEASURE:AVERAGING:COUNT 32", ":MEASURE:AVERAGING:COUNT?"},
         ":MEASURE:AVERAGING:COUNT?",
         "32",
         {{&F::MeasAvgStatusLab1, "AVG-32", kLime}, {&F::ReportMeasAvgStatusLab1, "AVG-32", kLime}}},
        {"max hold off",
         Pick(&F::MaxHold1, 1),
         // The start-up switched it off and the recall read that: nothing to send.
         {},
         ":MEASURE:MHOLD?",
         "0",
         {{&F::MeasMaxHoldStatusLab1, "MAX Hold", kGray},
          {&F::ReportMeasMaxHoldStatusLab1, "MAX Hold", kGray}}},
        {"screen off", Pick(&F::ShowLCDScreen1, 1), {":SYSTem:LCD 0", ":SYSTem:LCD?"}, ":SYSTem:LCD?", "0"},
        {"page SCPI",
         PickIn(&F::DisplayPage1, 5),
         {":DISPlAY:PAGE SCPI", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "SCPI"},
        {"page Extern_Range_Config",
         PickIn(&F::DisplayPage1, 9),
         {":DISPlAY:PAGE EXT_RANGE_CONFIG", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "EXT_RANGE_CONFIG"},
        {"page D/A",
         PickIn(&F::DisplayPage1, 13),
         {":DISPlAY:PAGE OPTION_DA", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "OPTION_D/A"},
        {"page Graph",
         PickIn(&F::DisplayPage1, 16),
         {":DISPlAY:PAGE GRAPH", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "V_I_P_GRAPH"},
    };
    Run(rows);
}

// The edition has a shorter page list, so the same index means another page than in ClassTwo:
// entry 9 is Save/Load here and Extern_Range_Config there, and Graph moves from 16 to 12. The sync
// row shows that an ordinary setting still works as on the full model.
TEST_F(SetupSetters, ClassTwoEEdition)
{
    ASSERT_TRUE(Connect("QEL-4201E", FiltersAndAveragingOn));
    // An ASSERT, because the rows below pick pages by index and would choose the wrong ones from a
    // list of another length.
    ASSERT_EQ(form->DisplayPage1->Items().Count(), 15);
    EXPECT_EQ(form->DisplayGroupBox1->Top(), 94) << "in the place of the ratio groups the edition lacks";
    const std::vector<SetterRow> rows = {
        {"page Save/Load",
         PickIn(&F::DisplayPage1, 9),
         {":DISPlAY:PAGE SAVE_LOAD", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "SAVE_LOAD"},
        {"page Graph",
         PickIn(&F::DisplayPage1, 12),
         {":DISPlAY:PAGE GRAPH", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "V_I_P_GRAPH"},
        {"page Harmonics_List_Graph",
         PickIn(&F::DisplayPage1, 14),
         {":DISPlAY:PAGE HARMONICS_LIST_GRAPH", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "HARMONICS_LIST_GRAPH"},
        {"sync I",
         Pick(&F::SyncSourceSetup1, 1),
         {":SYNCHRONIZE CURR", ":SYNCHRONIZE?"},
         ":SYNCHRONIZE?",
         "CURR",
         {{&F::MeasSyncStatusLab, "SYNC.I", kLime}}},
    };
    Run(rows);
}

// Class 3 shows its state on labels of its own, with names ending in Lab1 or Lab2. It also adds
// two source lists: one for harmonics and one for the time-out of the automatic rate.
TEST_F(SetupSetters, ClassThree)
{
    ASSERT_TRUE(Connect("QEL-4203", FiltersAndAveragingOn));
    // The list filling of the analog output puts the sources into these combos.
    for (TComboBox* combo : {form->HarmSyncStepComboBox, form->UpdateTimeOutSyncSetupComboBox})
        combo->Items().Assign({"V1", "V2", "V3", "I1", "I2", "I3"});
    // The PLL source rows stand between harmonics CSA and harmonics off, and the time-out sync row
    // between rate Auto and rate 5s, because the lists are usable only in between. The lists say V
    // where the instrument says U: entry 1, "V2", goes out as U2.
    const std::vector<SetterRow> rows = {
        {"sync I",
         Pick(&F::SyncSourceSetup1, 1),
         {":SYNCHRONIZE CURR", ":SYNCHRONIZE?"},
         ":SYNCHRONIZE?",
         "CURR",
         {{&F::MeasSyncStatusLab1, "SYNC.I", kLime}, {&F::ReportMeasSyncStatusLab, "SYVC.V", kLime}}},
        {"line filter off",
         Pick(&F::FilterLineSetup, 1),
         {":FILTER:LINE 0", ":FILTER:LINE?"},
         ":FILTER:LINE?",
         "0",
         {{&F::MeasLFStatusLab1, "LF", kGray}, {&F::ReportMeasLFStatusLab, "LF", kLime}}},
        {"harmonics CSA",
         Pick(&F::THDSetup1, 1),
         {":HARMONICS:THD TOT", ":HARMONICS:THD?"},
         ":HARMONICS:THD?",
         "TOT",
         {{&F::MeasHrmStatusLab1, "HRM.C", kLime}},
         {Usable("order edit", &F::HarmOrderSetupEdit, true),
          Usable("PLL source", &F::HarmSyncStepComboBox, true)}},
        {"PLL source V2",
         PickIn(&F::HarmSyncStepComboBox, 1),
         {":HARMONICS:PLLSOURCE U2", ":HARMONICS:PLLSOURCE?"},
         ":HARMONICS:PLLSOURCE?",
         "U2"},
        {"PLL source I3",
         PickIn(&F::HarmSyncStepComboBox, 5),
         {":HARMONICS:PLLSOURCE I3", ":HARMONICS:PLLSOURCE?"},
         ":HARMONICS:PLLSOURCE?",
         "I3"},
        {"harmonics off",
         Pick(&F::THDSetup1, 2),
         {":HARMONICS:THD OFF", ":HARMONICS:THD?"},
         ":HARMONICS:THD?",
         "OFF",
         {{&F::MeasHrmStatusLab1, "", kBlack}},
         {Usable("order edit", &F::HarmOrderSetupEdit, false),
          Usable("PLL source", &F::HarmSyncStepComboBox, false)}},
        {"rate Auto",
         Pick(&F::UpdateSetup, 8),
         {":RATE AUTO", ":RATE?"},
         ":RATE?",
         "AUTO",
         {{&F::MeasUpdateStatusLab1, "Update Auto", kRed}},
         {Usable("time-out", &F::UpdateTimeOutSetup, true),
          Usable("time-out sync", &F::UpdateTimeOutSyncSetupComboBox, true)}},
        {"time-out sync I1",
         PickIn(&F::UpdateTimeOutSyncSetupComboBox, 3),
         {":RATE:AUTO:SYNCHRONIZE I1", ":RATE:AUTO:SYNCHRONIZE?"},
         ":RATE:AUTO:SYNCHRONIZE?",
         "I1"},
        {"rate 5s",
         Pick(&F::UpdateSetup, 5),
         {":RATE 5s", ":RATE?"},
         ":RATE?",
         "5.00E+00",
         {{&F::MeasUpdateStatusLab1, "Update 5", kLime}},
         {Usable("time-out", &F::UpdateTimeOutSetup, false),
          Usable("time-out sync", &F::UpdateTimeOutSyncSetupComboBox, false)}},
        {"averaging off",
         Pick(&F::AvgState, 1),
         {":MEASURE:AVERAGING:STATE 0", ":MEASURE:AVERAGING:STATE?"},
         ":MEASURE:AVERAGING:STATE?",
         "0",
         {{&F::MeasAvgStatusLab2, "AVG-8", kGray}},
         {Usable("type", &F::AvgType, false), Usable("count", &F::AvgCount, false)}},
        {"max hold off",
         Pick(&F::MaxHold1, 1),
         // The start-up switched it off and the recall read that: nothing to send.
         {},
         ":MEASURE:MHOLD?",
         "0",
         {{&F::MeasMaxHoldStatusLab2, "MAX Hold", kGray}}},
        {"max hold on",
         Pick(&F::MaxHold1, 0),
         {":MEASURE:MHOLD 1", ":MEASURE:MHOLD?"},
         ":MEASURE:MHOLD?",
         "1",
         {{&F::MeasMaxHoldStatusLab2, "MAX Hold", kRed}}},
        {"page System_Config2",
         PickIn(&F::DisplayPage1, 5),
         {":DISPlAY:PAGE SYSTEM_CONFIG2", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "SYSTEM_CONFIG2"},
    };
    Run(rows);
}

// Checks that an index is turned into a source by the class and not by a fixed table. Entry 1 is
// U3 here but U2 on class 3, and entry 3 is I3 here but I1 there.
TEST_F(SetupSetters, ClassFour)
{
    ASSERT_TRUE(Connect("QEL-4202", FiltersAndAveragingOn));
    // Four sources only, as this family has elements 1 and 3. They must be in place before the
    // rows pick entries 1 and 3 by index.
    for (TComboBox* combo : {form->HarmSyncStepComboBox, form->UpdateTimeOutSyncSetupComboBox})
        combo->Items().Assign({"V1", "V3", "I1", "I3"});
    const std::vector<SetterRow> rows = {
        {"harmonics CSA",
         Pick(&F::THDSetup1, 1),
         {":HARMONICS:THD TOT", ":HARMONICS:THD?"},
         ":HARMONICS:THD?",
         "TOT"},
        {"PLL source V3",
         PickIn(&F::HarmSyncStepComboBox, 1),
         {":HARMONICS:PLLSOURCE U3", ":HARMONICS:PLLSOURCE?"},
         ":HARMONICS:PLLSOURCE?",
         "U3"},
        {"rate Auto", Pick(&F::UpdateSetup, 8), {":RATE AUTO", ":RATE?"}, ":RATE?", "AUTO"},
        {"time-out sync I3",
         PickIn(&F::UpdateTimeOutSyncSetupComboBox, 3),
         {":RATE:AUTO:SYNCHRONIZE I3", ":RATE:AUTO:SYNCHRONIZE?"},
         ":RATE:AUTO:SYNCHRONIZE?",
         "I3"},
        {"page System_Config1",
         PickIn(&F::DisplayPage1, 4),
         {":DISPlAY:PAGE SYSTEM_CONFIG1", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "SYSTEM_CONFIG1"},
    };
    Run(rows);
}

// Runs the shared tables through the controls of the test report page, expecting the same traffic
// and labels as in ClassOne. Averaging is the exception: harmonics are off here too, yet "1" goes
// out as 2, where the settings page sends 1.
TEST_F(SetupSetters, TestReportTwinsOfClassOne)
{
    ASSERT_TRUE(Connect("QEL-4102", FiltersAndAveragingOn));
    // Set after connecting and before the first choice, so that all the rows run with the test
    // report in use.
    form->TestReportMode = 1;
    const std::vector<SetterRow> rows = {
        OnTwin(kFilterOff),
        OnTwin(kHarmonicsOff),
        OnTwin(kAverage8),
        // The test report never averages a single reading: its "1" goes out as "2".
        {"average 1",
         Pick(&F::TestReportAVGSetup, 0),
         {":MEASURE:AVERAGING:COUNT 2", ":MEASURE:AVERAGING:COUNT?"},
         ":MEASURE:AVERAGING:COUNT?",
         "2",
         {{&F::MeasAvgStatusLab, "AVG-2", kLime}, {&F::ReportMeasAvgStatusLab, "AVG-2", kLime}}},
        OnTwin(kMaxHoldOff),
        OnTwin(kScreenOff),
    };
    Run(rows);
    // Item 0 was picked, and the twin must end on item 1, the "2" that was really sent.
    EXPECT_EQ(form->TestReportAVGSetup->ItemIndex(), 1);
}

// The rate rows come first and build on each other: 1 s is set, so the 0.25 s that replaces the
// fastest rate is a change and has to be sent. The order row likewise needs the harmonics CSA row
// before it.
TEST_F(SetupSetters, TestReportTwinsOfClassTwo)
{
    // The count is set after the common start state, so that the common state can't overwrite it.
    // Its value is an index: 1 stands for 16, which is where the "AVG-16" of the averaging off row
    // comes from.
    ASSERT_TRUE(Connect("QEL-4201", [](sim::SettingsState& s) {
        FiltersAndAveragingOn(s);
        s.AvgCount = 1;
    }));
    form->TestReportMode = 1;
    // Comes before the rows because the last one picks its page, Average, by index 7.
    form->FillDisplayPageItems();
    const std::vector<SetterRow> rows = {
        OnTwin(kRate1s),
        // The fastest rate is not used by the test report: 0.25 s goes out instead.
        {"rate 0.1s",
         Pick(&F::TestReportUpdateSetup, 0),
         {":RATE 0.25s", ":RATE?"},
         ":RATE?",
         "250.0E-03",
         {{&F::MeasUpdateStatusLab, "Update 0.25", kLime},
          {&F::ReportMeasUpdateStatusLab, "Update 0.25", kLime}}},
        OnTwin(kHarmonicsCsa, {Usable("report order edit", &F::TestReportHarmOrderSetupEdit, true)}),
        {"order 12",
         [](F& f) {
             // Typing and Enter on the twin must cause the same kind of exchange as on the
             // settings page: 12 goes out as "1,12" and comes back as "12".
             f.TestReportHarmOrderSetupEdit->UserType("12");
             f.TestReportHarmOrderSetupEdit->UserPressEnter();
         },
         {":HARMONICS:ORDER 1,12", ":HARMONICS:ORDER?"},
         ":HARMONICS:ORDER?",
         "12"},
        OnTwin(kHarmonicsOff1, {Usable("report order edit", &F::TestReportHarmOrderSetupEdit, false)}),
        OnTwin(kLineFilterOff),
        {"averaging off",
         Pick(&F::TestReportAvgState, 1),
         {":MEASURE:AVERAGING:STATE 0", ":MEASURE:AVERAGING:STATE?"},
         ":MEASURE:AVERAGING:STATE?",
         "0",
         // The count text comes from the twin in use, at "16".
         {{&F::MeasAvgStatusLab1, "AVG-16", kGray}, {&F::ReportMeasAvgStatusLab1, "AVG-16", kGray}},
         {Usable("type", &F::AvgType, false), Usable("report type", &F::TestReportAvgType, false)}},
        {"page Average",
         PickIn(&F::TestReportDisplayPage1, 7),
         {":DISPlAY:PAGE AVERAGE", ":DISPlAY:PAGE?"},
         ":DISPlAY:PAGE?",
         "AVERAGE"},
    };
    Run(rows);
    // The pick was item 0, "0.1s". The control must show item 1, "0.25s", so that the page agrees
    // with the instrument.
    EXPECT_EQ(form->TestReportUpdateSetup->ItemIndex(), 1);
}
