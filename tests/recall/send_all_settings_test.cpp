// The bulk apply end to end against the simulated instrument: what a loaded configuration sends
// per model class and in which order, the range step, the conditions of the steps, the settle that
// closes the loading panel, and the stop at a lost link.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulkApplyFixture.h"
#include "support/Wait.h"

using sim::Fault;
using sim::FaultKind;

namespace {

using Strings = std::vector<std::string>;
using Fill = std::function<void(TQELForm&)>;

// What every load sends whatever the caches hold: the peak-over jumps (classes 2 to 4), and on
// classes 3 and 4 the all-element scaling queries and sensor ratios.
const Strings kPeakOverOff = {":VOLT:POJ OFF", ":VOLT:POJ?", ":CURR:POJ OFF", ":CURR:POJ?"};
// Kept apart from kPeakOverOff because the E edition sends that list without this one. The class 1
// case expects neither.
const Strings kExtPeakOverOff = {":CURR:EXTS:POJ1 OFF", ":CURR:EXTS:POJ1?", ":CURR:EXTS:POJ2 OFF",
                                 ":CURR:EXTS:POJ2?"};
// Each ratio command addresses the elements together, but the read-back asks for the three one by
// one, so one setting makes four lines. The block's place in the sequence counts too: where
// integration changes as well, its lines come after this block.
const Strings kMultiAlwaysSent = {":SCALING:STATE? VT,0",
                                  ":SCALING:STATE? CT,0",
                                  ":SCALING:STATE? SFAC,0",
                                  ":INPUT:CURRENT:SRATIO:ALL1 1.000",
                                  ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT1",
                                  ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1",
                                  ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT1",
                                  ":INPUT:CURRENT:SRATIO:ALL2 1.000",
                                  ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT2",
                                  ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT2",
                                  ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT2"};

// One row serves two suites: SendAllGolden compares the lists with the log, and LostLinkTest takes
// from Changed the commands at which it cuts the link.
struct GoldenCase {
    // Goes to Connect and, through CaseName, into the test name. Parameter names must differ
    // within a suite, so a second row for the same model needs another naming rule.
    const char* Model;
    // The reader's part: the controls and loaded ranges that differ from the instrument.
    Fill Change;
    // The complete log of the load, compared as a whole, so an extra, missing or moved line fails
    // the test. Queries count like commands.
    Strings Changed;
    // What the same load sends a second time.
    Strings Again;
};

// GoogleTest finds this overload by the argument's type and prints the model in a failure instead
// of the raw bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.Model; }

// GoogleTest takes no hyphen in a parameter name, so "QEL-4102" becomes "QEL_4102".
std::string CaseName(const ::testing::TestParamInfo<GoldenCase>& info)
{
    std::string name = info.param.Model;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The Lines calls run while the globals are initialised and read the lists defined above. Within
// one source file initialisation follows the order of definition, so those lists must stay above
// this table.
const GoldenCase kGolden[] = {
    {"QEL-4102",
     [](TQELForm& f) {
         f.MeasMode->SetItemIndex(0);
         // An index into the range table of the input: 2 gives the 60.0V of the expected command.
         // The range comes from this field and not from a radio group.
         f.RangeState.ConfigVoltRange = 2;
         f.SyncSourceSetup->SetItemIndex(1);
         f.AVGSetup->SetItemIndex(3);
         f.IntegMode->SetItemIndex(1);
         // Minutes and seconds go out as one timer command with the untouched hours: 0, 1 and 30
         // make ":INTEGRATE:TIMER 0,1,30".
         f.IntegSetTimeMMEdit->SetTextNoChange("1");
         f.IntegSetTimeSSEdit->SetTextNoChange("30");
     },
     {":MODE DC", ":MODE?",
      // Fixed before: the range is read first; the range from the file follows, the current one is unchanged.
      ":VOLTAGE:RANGE?", ":VOLTAGE:RANGE 60.0V", ":VOLTAGE:RANGE?", ":CURRENT:RANGE?", ":SYNCHRONIZE CURR",
      ":SYNCHRONIZE?", ":MEASURE:AVERAGING:COUNT 8", ":MEASURE:AVERAGING:COUNT?", ":INTEGRATE:MODE STAN",
      ":INTEGRATE:MODE?", ":INTEGRATE:TIMER 0,1,30", ":INTEGRATE:TIMER?"},
     {":VOLTAGE:RANGE?", ":CURRENT:RANGE?"}},
    {"QEL-4201",
     [](TQELForm& f) {
         // This makes two range commands. The input switch goes first and carries 10.0V, the range
         // last sent for EXT1; the range step later reads the range and sends 5.00V for index 1
         // below.
         f.ExtState->SetItemIndex(1);
         f.RangeState.ConfigCurrentRange = 1;
         f.MeasMode1->SetItemIndex(0);
         f.FilterLineSetup->SetItemIndex(0);
         f.UpdateSetup->SetItemIndex(8);
         f.RatioVTCheck->SetCheckedNoClick(true);
     },
     Lines({{// The input switch tells the instrument the input with the range last sent for it.
             ":CURRENT:RANGE EXTERNAL1,10.0V", ":CURRENT:RANGE?", ":MODE DC", ":MODE?"},
            kPeakOverOff,
            kExtPeakOverOff,
            {":VOLTAGE:RANGE?", ":RECALL:WARN?", ":CURRENT:RANGE?", ":CURRENT:RANGE EXTERNAL1,5.00V",
             ":CURRENT:RANGE?", ":RECALL:WARN?", ":FILTER:LINE 1", ":FILTER:LINE?", ":RATE AUTO", ":RATE?",
             ":SCALING:STATE1 1", ":SCALING:STATE1?"}}),
     Lines({kPeakOverOff,
            kExtPeakOverOff,
            {":VOLTAGE:RANGE?", ":RECALL:WARN?", ":CURRENT:RANGE?", ":RECALL:WARN?"}})},
    {"QEL-4201E",
     [](TQELForm& f) {
         f.MeasMode1->SetItemIndex(0);
         f.THDSetup1->SetItemIndex(2);
         // The order goes out here although the line above turns THD off. On classes 3 and 4 it is
         // left out then, as NoOrderOrPllSourceWithHarmonicsOff shows.
         f.HarmOrderSetupEdit->SetTextNoChange("20");
         f.AvgState->SetItemIndex(0);
     },
     Lines({{":MODE DC", ":MODE?"},
            kPeakOverOff,
            {":VOLTAGE:RANGE?", ":RECALL:WARN?", ":CURRENT:RANGE?", ":RECALL:WARN?", ":HARMONICS:THD OFF",
             ":HARMONICS:THD?", ":HARMONICS:ORDER 1,20", ":HARMONICS:ORDER?", ":MEASURE:AVERAGING:STATE 1",
             ":MEASURE:AVERAGING:STATE?"}}),
     Lines({kPeakOverOff, {":VOLTAGE:RANGE?", ":RECALL:WARN?", ":CURRENT:RANGE?", ":RECALL:WARN?"}})},
    {"QEL-4203",
     [](TQELForm& f) {
         // The auto command reads the chosen range back itself, so the voltage part has no
         // separate first query. In the second load auto already matches, and the voltage part
         // sends nothing at all.
         f.VoltAutoCheckBox1->SetCheckedNoClick(true);
         f.THDSetup1->SetItemIndex(1);
         f.HarmSyncStepComboBox->SetItemIndex(2);
         f.UpdateSetup->SetItemIndex(8);
         // Goes out only because the line above selects the automatic update rate; with a fixed
         // rate the same change stays unsent.
         f.UpdateTimeOutSetup->SetItemIndex(2);
     },
     Lines({kPeakOverOff,
            kExtPeakOverOff,
            // Auto range: the auto command and the range it chose; no warning query after it.
            {":VOLTAGE:AUTO 1", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?", ":CURRENT:RANGE?", ":RECALL:WARN?",
             ":HARMONICS:THD TOT", ":HARMONICS:THD?", ":HARMONICS:PLLSOURCE U3", ":HARMONICS:PLLSOURCE?",
             ":RATE AUTO", ":RATE?", ":RATE:AUTO:TIMEOUT 10s", ":RATE:AUTO:TIMEOUT?"},
            kMultiAlwaysSent}),
     Lines({kPeakOverOff, kExtPeakOverOff, {":CURRENT:RANGE?", ":RECALL:WARN?"}, kMultiAlwaysSent})},
    {"QEL-4202",
     [](TQELForm& f) {
         f.ExtState->SetItemIndex(2);
         // Index 3 is looked up in the table of the input chosen above, EXT2, and gives 500.0mV.
         // The switch itself has sent 2.00V before.
         f.RangeState.ConfigCurrentRange = 3;
         f.MaxHold1->SetItemIndex(0);
         f.IntegMode->SetItemIndex(1);
         f.IntegSetTimeHHEdit->SetTextNoChange("2");
     },
     Lines({{":CURRENT:RANGE EXTERNAL2,2.00V", ":CURRENT:RANGE?"},
            kPeakOverOff,
            kExtPeakOverOff,
            {":VOLTAGE:RANGE?", ":RECALL:WARN?", ":CURRENT:RANGE?", ":CURRENT:RANGE EXTERNAL2,500.0mV",
             ":CURRENT:RANGE?", ":RECALL:WARN?", ":MEASURE:MHOLD 1", ":MEASURE:MHOLD?"},
            kMultiAlwaysSent,
            {":INTEGRATE:MODE STAN", ":INTEGRATE:MODE?", ":INTEGRATE:TIMER 2,0,0", ":INTEGRATE:TIMER?"}}),
     Lines({kPeakOverOff,
            kExtPeakOverOff,
            {":VOLTAGE:RANGE?", ":RECALL:WARN?", ":CURRENT:RANGE?", ":RECALL:WARN?"},
            kMultiAlwaysSent})},
};

// GoogleTest ties a suite to one fixture class and one parameter type, so each table gets its own
// empty class over the shared BulkApplyTest.
class SendAllGolden : public BulkApplyTest, public ::testing::WithParamInterface<GoldenCase>
{
};

// Loads the same change twice. The first load must send the differences in order; the second finds
// them in the caches and must send only what goes out regardless of them.
TEST_P(SendAllGolden, SendsWhatDiffersInTheOrderOfItsClassThenOnlyTheQueries)
{
    ASSERT_TRUE(Connect(GetParam().Model));
    Load(GetParam().Change);
    // Checked before the log, because a lost link cuts the sequence short and would show up as a
    // puzzling difference between the lists.
    ASSERT_EQ(form->OffLine, 0);
    EXPECT_EQ(Log(), GetParam().Changed);
    // Without this the second comparison would see the lines of both loads.
    ClearLog();
    Load(GetParam().Change);
    EXPECT_EQ(Log(), GetParam().Again);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Models, SendAllGolden, ::testing::ValuesIn(kGolden), CaseName);

// ---------------------------------------------------------------- range step

bool RangeLine(const std::string& line)
{
    // rfind with position 0 tests the start of the line only. The peak-over lines stay out, since
    // ":CURR:POJ" does not begin with ":CURRENT:". The warning query is matched whole.
    return line.rfind(":VOLTAGE:", 0) == 0 || line.rfind(":CURRENT:RANGE", 0) == 0 ||
           line.rfind(":CURRENT:AUTO", 0) == 0 || line == ":RECALL:WARN?";
}

// The table is built before a form exists, so a group is named by a pointer to member, which the
// test applies to its own form later.
struct GroupState {
    TRadioGroup* TQELForm::*Group;
    bool Enabled;
};

// One row of the range step: the state the instrument starts in, what the file changes, and the
// range lines, group states and Auto labels expected afterwards.
struct RangeStepCase {
    const char* Name;
    const char* Model;
    // Makes the load read the test report's own controls, the twins, in place of those on the
    // settings page.
    bool TestReport;
    // Sets the simulated instrument up for the connection. Rows that need nothing special leave
    // the function empty.
    std::function<void(sim::SettingsState&)> Instrument;
    Fill Change;
    Strings RangeLines;
    // Only the groups named here are checked; a row says nothing about the others.
    std::vector<GroupState> Groups;
    // The voltage and current Auto labels of the measure page afterwards.
    bool VoltAutoShown;
    bool CurrentAutoShown;
};

void PrintTo(const RangeStepCase& c, std::ostream* os) { *os << c.Name; }

// For the rows that clear the Auto box: turning auto off is a change only if the instrument starts
// with it on.
void VoltOnAuto(sim::SettingsState& s) { s.VoltAuto = true; }

const RangeStepCase kRangeSteps[] = {
    {"AutoOnIgnoresTheFileRange",
     "QEL-4201",
     false,
     {},
     [](TQELForm& f) {
         f.VoltAutoCheckBox1->SetCheckedNoClick(true);
         // Index 1 would send 30.0V, as the next case shows. With the Auto box checked no such
         // line is expected.
         f.RangeState.ConfigVoltRange = 1;
     },
     {":VOLTAGE:AUTO 1", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?", ":CURRENT:RANGE?", ":RECALL:WARN?"},
     {{&TQELForm::VoltRange1, false}, {&TQELForm::CurrentRange1, true}},
     true,
     false},
    {"FixedWhileOnAutoTurnsAutoOffThenSendsTheRange",
     "QEL-4201",
     false,
     VoltOnAuto,
     [](TQELForm& f) {
         f.VoltAutoCheckBox1->SetCheckedNoClick(false);
         // Auto has to go off before the range can follow: ":VOLTAGE:AUTO 0" with its read-back
         // comes first, then 30.0V for index 1.
         f.RangeState.ConfigVoltRange = 1;
     },
     // No query before: the range read back is the auto command's own.
     {":VOLTAGE:AUTO 0", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?", ":VOLTAGE:RANGE 30.0V", ":VOLTAGE:RANGE?",
      ":RECALL:WARN?", ":CURRENT:RANGE?", ":RECALL:WARN?"},
     {{&TQELForm::VoltRange1, true}},
     false,
     false},
    {"FixedWhileFixedReadsFirstAndSendsAChangedRange",
     "QEL-4102",
     false,
     {},
     [](TQELForm& f) { f.RangeState.ConfigCurrentRange = 4; },
     {":VOLTAGE:RANGE?", ":CURRENT:RANGE?", ":CURRENT:RANGE 100.0mA", ":CURRENT:RANGE?"},
     {{&TQELForm::VoltRange, true}, {&TQELForm::CurrentRange, true}},
     false,
     false},
    {"CurrentAutoDisablesTheExtGroupsToo",
     "QEL-4203",
     false,
     {},
     [](TQELForm& f) { f.CurrentAutoCheckBox1->SetCheckedNoClick(true); },
     {":VOLTAGE:RANGE?", ":RECALL:WARN?", ":CURRENT:AUTO 1", ":CURRENT:AUTO?", ":CURRENT:RANGE?"},
     {{&TQELForm::CurrentRange2, false}, {&TQELForm::Ext1Range, false}, {&TQELForm::Ext2Range, false}},
     false,
     true},
    {"FixedOnExt1EnablesItsGroupOnly",
     "QEL-4203",
     false,
     {},
     [](TQELForm& f) {
         f.ExtState->SetItemIndex(1);
         // Index 0 is a real range, 2.50V on this input, and must not be taken for "no range
         // given".
         f.RangeState.ConfigCurrentRange = 0;
     },
     {":CURRENT:RANGE EXTERNAL1,10.0V", ":CURRENT:RANGE?", ":VOLTAGE:RANGE?", ":RECALL:WARN?",
      ":CURRENT:RANGE?", ":CURRENT:RANGE EXTERNAL1,2.50V", ":CURRENT:RANGE?", ":RECALL:WARN?"},
     {{&TQELForm::CurrentRange2, false}, {&TQELForm::Ext1Range, true}, {&TQELForm::Ext2Range, false}},
     false,
     false},
    {"FixedOnExt2EnablesItsGroupOnly",
     "QEL-4201",
     false,
     {},
     [](TQELForm& f) { f.ExtState->SetItemIndex(2); },
     {":CURRENT:RANGE EXTERNAL2,2.00V", ":CURRENT:RANGE?", ":VOLTAGE:RANGE?", ":RECALL:WARN?",
      ":CURRENT:RANGE?", ":RECALL:WARN?"},
     {{&TQELForm::CurrentRange1, false}, {&TQELForm::Ext1Range, false}, {&TQELForm::Ext2Range, true}},
     false,
     false},
    {"TestReportReadsTheTwins",
     "QEL-4201",
     true,
     {},
     [](TQELForm& f) {
         // Only the twin is set. That VoltRange1 on the settings page ends up disabled as well
         // shows that the load copies the twin's state there.
         f.TestReportVoltAutoCheckBox1->SetCheckedNoClick(true);
         f.RangeState.ConfigCurrentRange = 10;
     },
     {":VOLTAGE:AUTO 1", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?", ":CURRENT:RANGE?", ":CURRENT:RANGE 10.000A",
      ":CURRENT:RANGE?", ":RECALL:WARN?"},
     // The load's copy to the settings page follows the twins.
     {{&TQELForm::TestReportVoltRange1, false},
      {&TQELForm::VoltRange1, false},
      {&TQELForm::TestReportCurrentRange1, true}},
     true,
     false},
    {"AClassOneTwinAndItsAutoLabels",
     "QEL-4102",
     true,
     VoltOnAuto,
     [](TQELForm& f) {
         f.TestReportVoltAutoCheckBox->SetCheckedNoClick(false);
         f.RangeState.ConfigVoltRange = 3;
     },
     {":VOLTAGE:AUTO 0", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?", ":VOLTAGE:RANGE 150.0V", ":VOLTAGE:RANGE?",
      ":CURRENT:RANGE?"},
     {{&TQELForm::TestReportVoltRange, true}},
     false,
     false},
    // A range the file names that the input does not have: the range stays as the instrument has it.
    {"AFixedRangeBeyondTheTableIsNotSent",
     "QEL-4203",
     false,
     {},
     [](TQELForm& f) { f.RangeState.ConfigVoltRange = 7; },
     {":VOLTAGE:RANGE?", ":RECALL:WARN?", ":CURRENT:RANGE?", ":RECALL:WARN?"},
     {{&TQELForm::VoltRange2, true}},
     false,
     false},
    {"AFixedRangeBeyondTheTableLeavesAutoOn",
     "QEL-4102",
     false,
     VoltOnAuto,
     [](TQELForm& f) {
         f.VoltAutoCheckBox->SetCheckedNoClick(false);
         // An index below the table stops the voltage part before its first line: not even
         // ":VOLTAGE:AUTO 0" goes out. The instrument stays on auto, so the group stays disabled
         // and the Auto label shown, although the box was cleared.
         f.RangeState.ConfigVoltRange = -1;
     },
     {":CURRENT:RANGE?"},
     {{&TQELForm::VoltRange, false}},
     true,
     false},
};

class RangeStepTest : public BulkApplyTest, public ::testing::WithParamInterface<RangeStepCase>
{
};

// Compares only the lines of the range step, in their order, then the groups and labels that must
// agree with them.
TEST_P(RangeStepTest, SendsAndEnablesAsTheAutoBoxAndInputSay)
{
    const RangeStepCase& c = GetParam();
    // The second argument is the analog output option, the one ConditionTest varies. Its lines
    // never pass RangeLine, so the value has no effect on the comparison.
    ASSERT_TRUE(Connect(c.Model, true, c.Instrument));
    // Must come before Load, which decides by this mode which set of controls it reads.
    form->TestReportMode = c.TestReport ? 1 : 0;
    Load(c.Change);
    ASSERT_EQ(form->OffLine, 0);
    Strings ranges;
    for (const std::string& line : Log())
        if (RangeLine(line))
            ranges.push_back(line);
    EXPECT_EQ(ranges, c.RangeLines);
    for (const GroupState& g : c.Groups)
        EXPECT_EQ((form.get()->*g.Group)->Enabled(), g.Enabled)
            << (form.get()->*g.Group)->objectName().toStdString();
    // The label of the measure page and that of the report must agree in either mode, so both are
    // checked whatever TestReport says.
    for (TLabel* label : {form->MeasVoltRangeAutoLab, form->ReportMeasVoltRangeAutoLab})
        EXPECT_EQ(label->Visible(), c.VoltAutoShown) << label->objectName().toStdString();
    EXPECT_EQ(form->MeasCurrentRangeAutoLab->Visible(), c.CurrentAutoShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeStepTest, ::testing::ValuesIn(kRangeSteps),
                         [](const ::testing::TestParamInfo<RangeStepCase>& info) { return info.param.Name; });

// ---------------------------------------------------------------- conditions

struct ConditionCase {
    const char* Name;
    const char* Model;
    bool DAOption;
    bool TestReport;
    Fill Change;
    // Commands (their starts) the load sends, and those it must not.
    Strings Sent;
    // Starts of lines, so ":SCALING:" bars the whole group, queries included. An empty list checks
    // nothing.
    Strings NotSent;
};

void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.Name; }

// Changes every setting the E edition lacks.
void ChangeWhatTheEEditionLacks(TQELForm& f)
{
    f.ExtState->SetItemIndex(1);
    f.RatioVTCheck->SetCheckedNoClick(true);
    f.Ext1Edit->SetTextNoChange("2.000");
    f.DACH[1]->SetItemIndex(2);
    // The E edition does have this one. Its ":MODE DC" proves that the load ran, so the missing
    // lines are not just those of an empty log.
    f.MeasMode1->SetItemIndex(0);
}

// Several conditions appear as a pair, the same change with and without the condition, so that a
// step which is never sent cannot pass as one rightly skipped.
const ConditionCase kConditions[] = {
    {"TheEEditionSkipsItsMissingInputsScalingAndOutput",
     "QEL-4201E",
     true,
     false,
     ChangeWhatTheEEditionLacks,
     {":MODE DC"},
     {":CURRENT:RANGE EXTERNAL", ":CURR:EXTS:", ":SCALING:", ":INPUT:", ":AOUTPUT:"}},
    {"ClassTwoSendsThemAll",
     "QEL-4201",
     true,
     false,
     ChangeWhatTheEEditionLacks,
     {":CURRENT:RANGE EXTERNAL1", ":CURR:EXTS:POJ1", ":SCALING:STATE1 1", ":INPUT:CURRENT:SRATIO1 2.000",
      ":AOUTPUT:NORMAL:CHANNEL1 P"},
     {}},
    {"NoAnalogOutputWithoutTheOption",
     "QEL-4201",
     false,
     false,
     [](TQELForm& f) { f.DACH[1]->SetItemIndex(2); },
     {},
     {":AOUTPUT:"}},
    {"NoAnalogOutputInTheTestReport",
     "QEL-4201",
     true,
     true,
     [](TQELForm& f) {
         f.DACH[1]->SetItemIndex(2);
         // This box is the report's twin. Its command shows that the load went through, while the
         // analog output changed above stays out.
         f.TestReportRatioVTCheck->SetCheckedNoClick(true);
     },
     // The twins are read: the report's scaling box goes out.
     {":SCALING:STATE1 1"},
     {":AOUTPUT:"}},
    {"NoAutoTimeoutOrSyncWithAFixedUpdateRate",
     "QEL-4203",
     true,
     false,
     [](TQELForm& f) {
         f.UpdateSetup->SetItemIndex(3);
         f.UpdateTimeOutSetup->SetItemIndex(2);
         // Both auto settings differ from the instrument, yet neither may go out while the rate is
         // fixed: item 3 above is 1s.
         f.UpdateTimeOutSyncSetupComboBox->SetItemIndex(3);
     },
     {":RATE 1s"},
     {":RATE:AUTO:"}},
    {"AutoTimeoutAndSyncWithTheAutoUpdateRate",
     "QEL-4202",
     true,
     false,
     [](TQELForm& f) {
         f.UpdateSetup->SetItemIndex(8);
         f.UpdateTimeOutSetup->SetItemIndex(2);
         f.UpdateTimeOutSyncSetupComboBox->SetItemIndex(3);
     },
     {":RATE AUTO", ":RATE:AUTO:TIMEOUT 10s", ":RATE:AUTO:SYNCHRONIZE I3"},
     {}},
    {"NoSetTimeInManualIntegration",
     "QEL-4203",
     true,
     false,
     [](TQELForm& f) {
         f.IntegMode->SetItemIndex(0);
         // The hours differ, but manual mode has no use for a set time. No mode line is expected
         // either, so item 0 must match what the cache already holds.
         f.IntegSetTimeHHEdit->SetTextNoChange("3");
     },
     {},
     {":INTEGRATE:"}},
    {"NoOrderOrPllSourceWithHarmonicsOff",
     "QEL-4203",
     true,
     false,
     [](TQELForm& f) {
         f.THDSetup1->SetItemIndex(2);
         f.HarmOrderSetupEdit->SetTextNoChange("20");
         // Order and PLL source are both changed so that their absence comes from THD being off
         // and not from matching values.
         f.HarmSyncStepComboBox->SetItemIndex(1);
     },
     {":HARMONICS:THD OFF"},
     {":HARMONICS:ORDER", ":HARMONICS:PLLSOURCE"}},
    // A PLL source of item 2 last sent is no reason to leave out the order.
    {"OrderWithHarmonicsOnWhateverThePllSource",
     "QEL-4202",
     true,
     false,
     [](TQELForm& f) {
         f.HarmOrderSetupEdit->SetTextNoChange("20");
         *f.SettingEntry(Setting::SentPllSource) = 2;
         // Equal to the value put into the cache above, so no PLL source goes out. The order must
         // still follow, because it depends on THD being on and not on this item.
         f.HarmSyncStepComboBox->SetItemIndex(2);
     },
     {":HARMONICS:ORDER 1,20"},
     {":HARMONICS:THD ", ":HARMONICS:PLLSOURCE"}},
    {"PllSourceWithHarmonicsOn",
     "QEL-4203",
     true,
     false,
     [](TQELForm& f) { f.HarmSyncStepComboBox->SetItemIndex(4); },
     {":HARMONICS:PLLSOURCE I2"},
     {":HARMONICS:ORDER"}},
};

class ConditionTest : public BulkApplyTest, public ::testing::WithParamInterface<ConditionCase>
{
};

TEST_P(ConditionTest, SendsTheStepsWhoseConditionHolds)
{
    const ConditionCase& c = GetParam();
    ASSERT_TRUE(Connect(c.Model, c.DAOption));
    form->TestReportMode = c.TestReport ? 1 : 0;
    Load(c.Change);
    ASSERT_EQ(form->OffLine, 0);
    const Strings log = Log();
    // True if a logged line begins with the given text. A query thus counts as well, unless the
    // text holds a space or a value, as ":HARMONICS:THD " does.
    auto sent = [&log](const std::string& start) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    for (const std::string& start : c.Sent)
        EXPECT_TRUE(sent(start)) << start;
    for (const std::string& start : c.NotSent)
        EXPECT_FALSE(sent(start)) << start;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionTest, ::testing::ValuesIn(kConditions),
                         [](const ::testing::TestParamInfo<ConditionCase>& info) { return info.param.Name; });

// ---------------------------------------------------------------- settle and lost links

long CountOf(const Strings& log, const std::string& line) { return std::count(log.begin(), log.end(), line); }

// The number of ticks is both the target the load must set and the number of warning queries the
// settle may send.
struct SettleCase {
    const char* Model;
    int Ticks; // of the settle
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.Model << ", " << c.Ticks << " ticks"; }

class SettleTest : public BulkApplyTest, public ::testing::WithParamInterface<SettleCase>
{
protected:
    // Page 1 is one on which the settle counts its ticks. On page 0 it would not end, as
    // TheSettleCountsOnlyWhileACountingPageIsInFront shows.
    void ShowSettingsPage() { form->QELPage->SetActivePageIndex(1); }
};

// The poll reads the warnings once a tick and closes the panel after the ticks of the edition.
TEST_P(SettleTest, ClosesTheLoadingPanelAfterItsTicks)
{
    const auto [model, ticks] = GetParam();
    ASSERT_TRUE(Connect(model));
    ShowSettingsPage();
    Load();
    ASSERT_EQ(form->OffLine, 0);
    EXPECT_EQ(form->RangeState.RangeSettling, 1);
    EXPECT_EQ(form->RangeState.RangeSettleTarget, ticks);
    // Load returns before the first tick, so the state at the start of the settle can be checked
    // here.
    EXPECT_EQ(form->RangeState.RangeSettleTicks, 0);
    EXPECT_TRUE(form->WarnRangeTimer->Enabled());
    // The settle keeps the interval the poll has.
    EXPECT_EQ(form->WarnRangeTimer->Interval(), 2000);
    EXPECT_TRUE(form->LoadParaPanel->Visible());
    EXPECT_EQ(form->LoadParaPanel->Caption(), "Loading parameter ..........");
    EXPECT_FALSE(form->QELPage->Enabled());
    // The load sends warning queries of its own on some models; they must not count as ticks.
    ClearLog();

    ASSERT_TRUE(WaitUntil([&] { return !form->LoadParaPanel->Visible(); }));
    EXPECT_EQ(CountOf(Log(), ":RECALL:WARN?"), ticks);
    // Together with the count above this proves that the settle sends nothing but one warning
    // query a tick.
    EXPECT_EQ(Log().size(), static_cast<size_t>(ticks));
    EXPECT_EQ(form->RangeState.RangeSettling, 0);
    EXPECT_FALSE(form->WarnRangeTimer->Enabled());
    EXPECT_TRUE(form->QELPage->Enabled());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Editions, SettleTest,
                         ::testing::Values(SettleCase{"QEL-4102", 5}, SettleCase{"QEL-4201E", 2},
                                           SettleCase{"QEL-4203", 5}),
                         [](const auto& info) {
                             // The same change as in CaseName, which takes only a GoldenCase.
                             std::string name = info.param.Model;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(BulkApplyTest, TheSettleCountsOnlyWhileACountingPageIsInFront)
{
    ASSERT_TRUE(Connect("QEL-4201E"));
    form->QELPage->SetActivePageIndex(0);
    Load();
    ASSERT_EQ(form->OffLine, 0);
    // The load of this model sends two warning queries itself, which would make up half of the
    // four awaited below. Four is twice this edition's target of 2, so a settle that counted would
    // have ended by then.
    ClearLog();
    // Several ticks of the poll go by on the measure page without ending the settle.
    ASSERT_TRUE(WaitUntil([&] { return CountOf(Log(), ":RECALL:WARN?") >= 4; }));
    EXPECT_EQ(form->RangeState.RangeSettleTicks, 0);
    EXPECT_EQ(form->RangeState.RangeSettling, 1);
    EXPECT_TRUE(form->LoadParaPanel->Visible());
}

// The last setter gives up: the first tick of the settle takes the link as lost, and the window is
// not left locked.
TEST_F(BulkApplyTest, ARefusedLastSettingEndsInALostLinkThatUnlocksTheWindow)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    form->QELPage->SetActivePageIndex(1);
    // The count of -1 keeps the fault in force, so the repeats are refused too. The text names the
    // command without its values and still hits "0,0,30".
    Instrument().AddFault(Fault::Make(FaultKind::Refuse, ":INTEGRATE:TIMER", -1));
    Load([](TQELForm& f) {
        // The set time goes out only outside manual mode, so the mode has to change for the timer
        // command to be sent at all.
        f.IntegMode->SetItemIndex(1);
        f.IntegSetTimeSSEdit->SetTextNoChange("30");
    });
    ASSERT_EQ(form->OffLine, 0);
    // The first attempt and three repeats.
    EXPECT_EQ(CountOf(Log(), ":INTEGRATE:TIMER 0,0,30"), 4);
    // Nothing is sent after the last setting, so its used-up count is still there when the settle
    // begins. The load itself ends on line, and the loss shows only at the tick.
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    EXPECT_EQ(form->RangeState.RangeSettling, 1);
    ASSERT_TRUE(WaitUntil([&] { return form->OffLine != 0; }));
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
    EXPECT_FALSE(form->LoadParaPanel->Visible());
    EXPECT_TRUE(form->QELPage->Enabled());
    EXPECT_EQ(form->LoadingConfig, 0);
    EXPECT_EQ(form->RangeState.RangeSettling, 0);
}

class LostLinkTest : public BulkApplyTest, public ::testing::WithParamInterface<GoldenCase>
{
};

// The link closes at a command amid the sequence: nothing after it, no settle, a usable window.
TEST_P(LostLinkTest, StopsAtOnceAndLeavesTheWindowUsable)
{
    const GoldenCase& c = GetParam();
    // The first, middle and last line. With the 14 lines of the class 1 case these are 0, 7 and
    // 13, so the middle cut falls on ":SYNCHRONIZE?". The list must not be empty, or the
    // subtraction wraps around.
    for (size_t at : {size_t{0}, c.Changed.size() / 2, c.Changed.size() - 1}) {
        const std::string command = c.Changed[at];
        SCOPED_TRACE(command);
        // Each round connects anew. The exact comparisons of log and messages below rely on
        // nothing being left from the round before.
        ASSERT_TRUE(Connect(c.Model));
        Fault fault = Fault::Make(FaultKind::CloseConnection, command);
        // Compares the whole line, so that a longer command containing this text does not trigger
        // the fault.
        fault.exact = true;
        Instrument().AddFault(fault);
        Load(c.Change);
        EXPECT_EQ(form->OffLine, 1);
        // A line can occur more than once, as ":CURRENT:RANGE?" does in the class 2 case. The link
        // closes at the first one, so the expected log ends there and not at the index.
        const auto first = std::find(c.Changed.begin(), c.Changed.end(), command);
        // The command that closes the link is itself logged, hence the one past it as the end.
        EXPECT_EQ(Log(), Strings(c.Changed.begin(), first + 1));
        EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
        EXPECT_EQ(form->RangeState.RangeSettling, 0);
        EXPECT_FALSE(form->WarnRangeTimer->Enabled());
        EXPECT_FALSE(form->LoadParaPanel->Visible());
        EXPECT_TRUE(form->QELPage->Enabled());
        // A reconnection's range setters compare with the instrument's ranges, not the load's.
        EXPECT_EQ(form->LoadingConfig, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, LostLinkTest, ::testing::ValuesIn(kGolden), CaseName);

// The instrument's mode was changed at its front panel since the recall; the file holds the mode the
// recall read, which the cache still holds, so nothing is sent.
TEST_F(BulkApplyTest, AFrontPanelChangeTheFileAlsoHoldsIsNotSent)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    sim::SettingsState state = Instrument().Memory();
    // Guards the premise: were the mode 0 already, the change below would change nothing and the
    // test would prove nothing.
    ASSERT_NE(state.MeasureMode, 0);
    state.MeasureMode = 0;
    // Max hold is now on in the instrument, while the cache still has it off. The file asks for
    // on, so the command goes out although it changes nothing: the load compares with the cache
    // and not with the instrument.
    state.MaxHold = true;
    Instrument().SetMemory(state);
    Load([](TQELForm& f) { f.MaxHold1->SetItemIndex(0); });
    ASSERT_EQ(form->OffLine, 0);
    const Strings log = Log();
    // The start ":MODE" covers the command and its read-back query.
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind(":MODE", 0) == 0; }),
        0);
    EXPECT_EQ(CountOf(log, ":MEASURE:MHOLD 1"), 1);
    // The mode set at the front panel survives the load.
    EXPECT_EQ(Instrument().Memory().MeasureMode, 0);
}

// A read-back that never matches drops that setting after its repeats; the sequence goes on and the
// settle starts as after any complete load.
TEST_F(BulkApplyTest, AGarbledReadBackDropsItsSettingAndTheRestGoesOut)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    Fault garbled = Fault::Make(FaultKind::ReplaceReply, ":SYNCHRONIZE?", -1);
    // Differs from the CURR being set, so each read-back fails although the instrument accepts the
    // command.
    garbled.text = "VOL";
    Instrument().AddFault(garbled);
    Load([](TQELForm& f) {
        f.SyncSourceSetup1->SetItemIndex(1);
        f.MaxHold1->SetItemIndex(0);
    });
    ASSERT_EQ(form->OffLine, 0);
    const Strings log = Log();
    EXPECT_EQ(CountOf(log, ":SYNCHRONIZE CURR"), 4);
    // Max hold comes after the synchronisation source in the sequence, so its line shows that the
    // load went on.
    EXPECT_EQ(CountOf(log, ":MEASURE:MHOLD 1"), 1);
    // Here later settings succeed after the dropped one, and the count is back at 0. With a count
    // left at 3, as after a refused last setting, the first tick would take the link as lost.
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
    EXPECT_EQ(form->RangeState.RangeSettling, 1);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// A reset before a connection takes no loaded range over to the next one.
TEST_F(BulkApplyTest, TheResetBeforeAConnectionEndsALoad)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    // Set by hand to stand for a load that was under way, since a complete Load is not needed to
    // test the reset.
    form->LoadingConfig = 1;
    form->ResetMeasurementState();
    EXPECT_EQ(form->LoadingConfig, 0);
}

} // namespace
