// Test report mode end to end: entering and leaving the report page, the copies of every setting into
// its twin and back with their rules, per model class and on the QEL-4201E, and what leaving sends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/ReportFixture.h"
#include "support/FormFixture.h"

namespace {

enum class State { Item, Tick, Text };

struct Twin {
    const char* Name; // of the main control; the twin's is "TestReport" + Name
    State Kind;
    bool NotE = false;
};

// The settings each class copies, named as the pages name them.
const Twin kClassOne[] = {
    {"MeasMode", State::Item},
    {"VAConfigCheckBox", State::Tick},
    {"VoltAutoCheckBox", State::Tick},
    {"VoltRange", State::Item},
    {"CurrentAutoCheckBox", State::Tick},
    {"CurrentRange", State::Item},
    {"SyncSourceSetup", State::Item},
    {"FilterSetup", State::Item},
    {"AutoZeroSetup", State::Item},
    {"CFSetup", State::Item},
    {"THDSetup", State::Item},
    {"AVGSetup", State::Item},
    {"MaxHold", State::Item},
    {"PTCheck", State::Tick},
    {"PTEdit", State::Text},
    {"CTCheck", State::Tick},
    {"CTEdit", State::Text},
    {"ShowLCDScreen", State::Item},
    {"DisplayPage", State::Item},
};

const Twin kClassTwo[] = {
    {"MeasMode1", State::Item},
    {"VAExtConfigCheckBox", State::Tick},
    {"VoltAutoCheckBox1", State::Tick},
    {"VoltRange1", State::Item},
    {"CurrentAutoCheckBox1", State::Tick},
    {"CurrentRange1", State::Item},
    {"Ext1Range", State::Item, true},
    {"Ext2Range", State::Item, true},
    {"SyncSourceSetup1", State::Item},
    {"FilterLineSetup", State::Item},
    {"FilterFreqSetup", State::Item},
    {"AutoZeroSetup1", State::Item},
    {"CFSetup1", State::Item},
    {"THDSetup1", State::Item},
    {"HarmOrderSetupEdit", State::Text},
    {"UpdateSetup", State::Item},
    {"UpdateTimeOutSetup", State::Item},
    {"AvgState", State::Item},
    {"AvgType", State::Item},
    {"AvgCount", State::Item},
    {"MaxHold1", State::Item},
    {"RatioVTCheck", State::Tick, true},
    {"RatioVTEdit", State::Text, true},
    {"RatioCTCheck", State::Tick, true},
    {"RatioCTEdit", State::Text, true},
    {"RatioSFCheck", State::Tick, true},
    {"RatioSFEdit", State::Text, true},
    {"ExtState", State::Item, true},
    {"Ext1Edit", State::Text, true},
    {"Ext2Edit", State::Text, true},
    {"ShowLCDScreen1", State::Item},
    {"DisplayPage1", State::Item},
};

// The control of that name (a radio group's buttons carry the group's name too).
QWidget* Control(TQELForm& form, const std::string& name)
{
    for (QWidget* widget : form.findChildren<QWidget*>(QString::fromStdString(name)))
        if (dynamic_cast<TRadioGroup*>(widget) || dynamic_cast<TComboBox*>(widget) ||
            dynamic_cast<TCheckBox*>(widget) || dynamic_cast<TEdit*>(widget))
            return widget;
    ADD_FAILURE() << "no control " << name;
    return nullptr;
}

int Items(QWidget* control)
{
    if (auto* group = dynamic_cast<TRadioGroup*>(control))
        return group->Items().Count();
    return dynamic_cast<TComboBox*>(control)->Items().Count();
}

// A control's state as text, so that every kind compares alike.
std::string StateOf(QWidget* control, State kind)
{
    switch (kind) {
    case State::Item:
        if (auto* group = dynamic_cast<TRadioGroup*>(control))
            return std::to_string(group->ItemIndex());
        return std::to_string(dynamic_cast<TComboBox*>(control)->ItemIndex());
    case State::Tick:
        return dynamic_cast<TCheckBox*>(control)->Checked() ? "ticked" : "clear";
    case State::Text:
        return dynamic_cast<TEdit*>(control)->Text().toStdString();
    }
    return {};
}

// Puts a control in a state other than `other`'s (quietly: no handler runs); `step` picks among them.
void SetOtherState(QWidget* control, QWidget* other, State kind, int step)
{
    switch (kind) {
    case State::Item: {
        int count = Items(control);
        int item = (std::stoi(StateOf(other, kind)) + step) % count;
        // The first count or rate would be moved on by the copy; keep clear of it.
        if (item == 0 && count > 2)
            item = 1 + step % (count - 1);
        if (std::to_string(item) == StateOf(other, kind))
            item = (item + 1) % count;
        if (auto* group = dynamic_cast<TRadioGroup*>(control))
            group->SetItemIndex(item);
        else
            dynamic_cast<TComboBox*>(control)->SetItemIndex(item);
        break;
    }
    case State::Tick:
        dynamic_cast<TCheckBox*>(control)->SetCheckedNoClick(StateOf(other, kind) != "ticked");
        break;
    case State::Text:
        // A number every typed value of the pages takes: a ratio or a harmonic order.
        dynamic_cast<TEdit*>(control)->SetText(QString::number(step % 40 + 2));
        break;
    }
}

struct ModeCase {
    TestLink Link;
    const char* Model;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << LinkName(c.Link) << " " << c.Model; }

class TwinCopies : public ReportTest, public testing::WithParamInterface<ModeCase>
{
};

} // namespace

TEST_P(TwinCopies, EveryRowOfTheClassGoesToItsTwinAndBack)
{
    const ModeCase c = GetParam();
    ASSERT_TRUE(Connect(c.Link, c.Model));
    TQELForm& f = *form;
    const bool eEdition = std::string(c.Model) == "QEL-4201E";
    const std::vector<Twin> table = f.ModelClass == 1
                                        ? std::vector<Twin>(std::begin(kClassOne), std::end(kClassOne))
                                        : std::vector<Twin>(std::begin(kClassTwo), std::end(kClassTwo));
    // Main controls set apart from their twins, twins of the E edition's left-out rows remembered.
    int step = 1;
    std::vector<std::string> leftOut;
    for (const Twin& row : table) {
        QWidget* main = Control(f, row.Name);
        QWidget* twin = Control(f, std::string("TestReport") + row.Name);
        SetOtherState(main, twin, row.Kind, step++);
        leftOut.push_back(StateOf(twin, row.Kind));
    }
    // Harmonics on, so the order edit is in use; not the first count or rate.
    (f.ModelClass == 1 ? f.THDSetup : f.THDSetup1)->SetItemIndex(0);
    ASSERT_TRUE(Enter());
    EXPECT_EQ(Texts(), "");
    size_t at = 0;
    for (const Twin& row : table) {
        SCOPED_TRACE(std::string("to the twin: ") + row.Name);
        QWidget* main = Control(f, row.Name);
        QWidget* twin = Control(f, std::string("TestReport") + row.Name);
        if (row.NotE && eEdition)
            EXPECT_EQ(StateOf(twin, row.Kind), leftOut[at]);
        else
            EXPECT_EQ(StateOf(twin, row.Kind), StateOf(main, row.Kind));
        ++at;
    }

    // The twins set apart again; leaving copies them back.
    at = 0;
    for (const Twin& row : table) {
        QWidget* main = Control(f, row.Name);
        QWidget* twin = Control(f, std::string("TestReport") + row.Name);
        SetOtherState(twin, main, row.Kind, step++);
        leftOut[at++] = StateOf(main, row.Kind);
    }
    f.TestReportTHDSetup1->SetItemIndex(0);
    f.TestReportTHDSetup->SetItemIndex(0);
    f.TestReportToMainTestBtn->Click();
    ASSERT_EQ(f.TestReportMode, 0) << Texts();
    EXPECT_EQ(f.QELPage->ActivePage(), f.MeasureTab);
    at = 0;
    for (const Twin& row : table) {
        SCOPED_TRACE(std::string("back: ") + row.Name);
        QWidget* main = Control(f, row.Name);
        QWidget* twin = Control(f, std::string("TestReport") + row.Name);
        if (row.NotE && eEdition)
            EXPECT_EQ(StateOf(main, row.Kind), leftOut[at]);
        else
            EXPECT_EQ(StateOf(main, row.Kind), StateOf(twin, row.Kind));
        ++at;
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, TwinCopies,
                         testing::Values(ModeCase{TestLink::LAN, "QEL-4102"},
                                         ModeCase{TestLink::LAN, "QEL-4201"},
                                         ModeCase{TestLink::LAN, "QEL-4201E"}));

using ReportMode = ReportTest;

TEST_F(ReportMode, RulesAToCOfTheRangeGroupsAndTheHarmonicOrder)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201"));
    TQELForm& f = *form;
    struct Case {
        bool VoltAuto;
        bool CurrentAuto;
        int Input; // Off, Ext1, Ext2
        bool Volt, Current, Ext1, Ext2;
    } cases[] = {
        {true, true, 0, false, false, false, false}, {false, false, 0, true, true, false, false},
        {false, false, 1, true, false, true, false}, {false, false, 2, true, false, false, true},
        {true, false, 2, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.VoltAuto) + std::to_string(c.CurrentAuto) + std::to_string(c.Input));
        f.VoltAutoCheckBox1->SetCheckedNoClick(c.VoltAuto);
        f.CurrentAutoCheckBox1->SetCheckedNoClick(c.CurrentAuto);
        f.ExtState->SetItemIndex(c.Input);
        f.CopySettingsToReport();
        EXPECT_EQ(f.TestReportVoltRange1->Enabled(), c.Volt);
        EXPECT_EQ(f.TestReportCurrentRange1->Enabled(), c.Current);
        EXPECT_EQ(f.TestReportExt1Range->Enabled(), c.Ext1);
        EXPECT_EQ(f.TestReportExt2Range->Enabled(), c.Ext2);
        // Back: the twin's current input decides for the main groups.
        f.TestReportMode = 1;
        f.CopyReportToSettings();
        f.TestReportMode = 0;
        EXPECT_EQ(f.VoltRange1->Enabled(), c.Volt);
        EXPECT_EQ(f.CurrentRange1->Enabled(), c.Current);
        EXPECT_EQ(f.Ext1Range->Enabled(), c.Ext1);
        EXPECT_EQ(f.Ext2Range->Enabled(), c.Ext2);
    }
    // Rule C: the harmonic order follows the formula.
    for (int formula : {2, 0, 1}) {
        f.THDSetup1->SetItemIndex(formula);
        f.CopySettingsToReport();
        const bool off = formula == 2;
        EXPECT_EQ(f.TestReportHarmOrderSetupEdit->Enabled(), !off) << formula;
        EXPECT_EQ(f.TestReportHarmOrderSetupEdit->FontColor(), off ? clGray : clLime) << formula;
        EXPECT_EQ(f.TestReportHarmOrderSetupEdit->LabelFontColor(), off ? clGray : clLime) << formula;
    }
}

TEST_F(ReportMode, RulesEToGTimeOutRatioEditsAndTheAnalogChannels)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201"));
    TQELForm& f = *form;
    for (int rate : {8, 3}) {
        f.UpdateSetup->SetItemIndex(rate);
        f.CopySettingsToReport();
        EXPECT_EQ(f.TestReportUpdateTimeOutSetup->Enabled(), rate == 8) << rate;
    }
    for (bool on : {true, false}) {
        f.RatioCTCheck->SetCheckedNoClick(on);
        f.CopySettingsToReport();
        EXPECT_EQ(f.TestReportRatioCTEdit->Enabled(), on);
        EXPECT_EQ(f.TestReportRatioCTEdit->FontColor(), on ? clLime : clGray);
    }
    // Back to the main page, the channels show what the instrument was last given.
    for (int channel = 1; channel <= 4; ++channel)
        f.SentSettings2[Settings2::DAChannel(channel)] = channel + 3;
    f.CopyReportToSettings();
    for (int channel = 1; channel <= 4; ++channel)
        EXPECT_EQ(f.DACH[static_cast<size_t>(channel)]->ItemIndex(), channel + 3) << channel;
}

TEST_F(ReportMode, EnteringGivesTheInstrumentTheCountAndRateTheTwinShows)
{
    struct Case {
        const char* Model;
        const char* Command; // what entering sends
    } cases[] = {{"QEL-4102", ":MEASURE:AVERAGING:COUNT 2"}, {"QEL-4201", ":RATE 0.25s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model);
        ASSERT_TRUE(Connect(TestLink::LAN, c.Model));
        TQELForm& f = *form;
        TRadioGroup* main = f.ModelClass == 1 ? f.AVGSetup : f.UpdateSetup;
        TRadioGroup* twin = f.ModelClass == 1 ? f.TestReportAVGSetup : f.TestReportUpdateSetup;
        // The user turns the harmonics formula off and picks the first item: the instrument holds it.
        (f.ModelClass == 1 ? f.THDSetup : f.THDSetup1)->UserSelect(2);
        main->UserSelect(0);
        ASSERT_EQ(main->ItemIndex(), 0);
        session->Instrument.ClearLog();
        ASSERT_TRUE(Enter());
        // The page shows the next item, the instrument is told, the main page keeps its own.
        EXPECT_EQ(twin->ItemIndex(), 1);
        EXPECT_EQ(main->ItemIndex(), 0);
        std::vector<std::string> log = session->Instrument.Log();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.Command);
        // Leaving brings the main page in line.
        f.TestReportToMainTestBtn->Click();
        EXPECT_EQ(main->ItemIndex(), 1);
        TearDown();
        SetUp();
    }
}

TEST_F(ReportMode, EnteringIsRefusedWhileBusyHoldingARejectedValueOrSettling)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    struct Case {
        const char* Name;
        std::atomic<byte>* Atomic;
        byte* Plain;
    } cases[] = {
        {"measuring", &f.Measuring, nullptr},
        {"integrating", &f.IntegState.Integrating, nullptr},
        {"integration stopping", &f.IntegState.IntegStopping, nullptr},
        {"a rejected value", nullptr, &f.InputInvalid},
        {"a range settle", nullptr, &f.RangeState.RangeSettling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        (c.Atomic ? static_cast<void>(*c.Atomic = 1) : static_cast<void>(*c.Plain = 1));
        session->Instrument.ClearLog();
        f.TestReportItem2->Click();
        EXPECT_EQ(f.TestReportMode, 0);
        EXPECT_EQ(f.QELPage->ActivePage(), f.MeasureTab);
        EXPECT_FALSE(f.TestReportTab->TabVisible());
        EXPECT_TRUE(f.TestReportItem2->Enabled());
        EXPECT_TRUE(session->Instrument.Log().empty());
        (c.Atomic ? static_cast<void>(*c.Atomic = 0) : static_cast<void>(*c.Plain = 0));
    }
    EXPECT_EQ(Texts(), "");
    ASSERT_TRUE(Enter());
    EXPECT_EQ(f.QELPage->ActivePage(), f.TestReportTab);
    EXPECT_FALSE(f.MeasureTab->TabVisible());
    EXPECT_FALSE(f.SysConfigTab->TabVisible());
    EXPECT_FALSE(f.TestReportItem2->Enabled());
    EXPECT_TRUE(f.TestReportStartBtn->isEnabled());
    EXPECT_FALSE(f.TestReportStopBtn->isEnabled());
    EXPECT_TRUE(f.TestReportConfigSysPanel->isEnabled());
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
}

TEST_F(ReportMode, LeavingIsRefusedWhileRunningOrSettlingAndARejectedValueHoldsItOnce)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    f.RangeState.RangeSettling = 1;
    f.TestReportToMainTestBtn->Click();
    EXPECT_EQ(f.TestReportMode, 1);
    f.RangeState.RangeSettling = 0;

    // A run: the button is off, and a press by other means is refused all the same.
    PressStart();
    ASSERT_TRUE(f.Measuring);
    EXPECT_FALSE(f.TestReportToMainTestBtn->isEnabled());
    f.TestReportToMainTestBtnClick();
    EXPECT_EQ(f.TestReportMode, 1);
    f.TestReportStopBtn->Click();

    // A rejected value: the first press clears the mark and stays, the second leaves.
    f.InputInvalid = 1;
    f.TestReportToMainTestBtn->Click();
    EXPECT_EQ(f.TestReportMode, 1);
    EXPECT_EQ(f.InputInvalid, 0);
    // A twin edit out of range: its validator's message, and the page stays.
    f.TestReportPTEdit->SetText("0");
    f.TestReportToMainTestBtn->Click();
    EXPECT_EQ(f.TestReportMode, 1);
    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_EQ(Texts(), " ''PT'' over  range!  1 <= PT  < 10000 !\n");
    f.TestReportPTEdit->SetText("1.000");
    f.ReportStopMMEdit->SetText("60");
    MessageBoxes::Clear();
    f.TestReportToMainTestBtn->Click();
    EXPECT_EQ(f.TestReportMode, 1);
    EXPECT_EQ(Texts(), " ''MM'' over  range!  0 <= MM  < 60 !\n");
    f.ReportStopMMEdit->SetText("20");
    f.TestReportToMainTestBtn->Click();
    EXPECT_EQ(f.TestReportMode, 0);
    EXPECT_TRUE(f.TestReportItem2->Enabled());
}

TEST_F(ReportMode, LeavingPutsTheMainPagesItemsBackOnTheInstrument)
{
    // With nothing measured the main pages' items are the idle set: the integrator's values and the
    // range items. Every slot is sent, whatever the instrument held.
    const std::vector<std::string> transcript = {
        ":NUMERIC:NUMBER 10", ":NUMERIC:NUMBER?",    ":NUMERIC:ITEM1 TIME", ":NUMERIC:ITEM2 WH",
        ":NUMERIC:ITEM3 WHP", ":NUMERIC:ITEM4 WHM",  ":NUMERIC:ITEM5 AH",   ":NUMERIC:ITEM6 AHP",
        ":NUMERIC:ITEM7 AHM", ":NUMERIC:ITEM8 URAN", ":NUMERIC:ITEM9 IRAN", ":NUMERIC:ITEM10 WARN",
        ":NUMERIC:HEADER?"};
    for (const char* model : {"QEL-4102", "QEL-4201"}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(Connect(TestLink::LAN, model));
        TQELForm& f = *form;
        ASSERT_TRUE(Enter());
        f.TestReportStartBtn->Click();
        f.TestReportStopBtn->Click();
        ASSERT_EQ(session->Instrument.NumericCount(), 11);
        // The twin edits hold what Start gave the instrument: the validators have nothing to send.
        session->Instrument.ClearLog();
        f.TestReportToMainTestBtn->Click();
        EXPECT_EQ(session->Instrument.Log(), transcript);
        EXPECT_EQ(session->Instrument.NumericCount(), 10);
        EXPECT_EQ(f.BulkSend, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(FormTest, WithoutAnInstrumentThePageIsShownWithItsWorkLockedAndLeavingSendsNothing)
{
    TQELForm& f = *form;
    f.TestReportItem2->Click();
    EXPECT_EQ(f.TestReportMode, 0);
    EXPECT_EQ(f.QELPage->ActivePage(), f.TestReportTab);
    for (QWidget* control : std::initializer_list<QWidget*>{
             f.TestReportResultMeasPanel, f.TestReportResultGraphPanel, f.TestReportConfigTestReportPanel,
             f.TestReportConfigSysPanel, f.TestReportConfigDefaultBtn, f.TestReportConfigLoadBtn,
             f.TestReportConfigSaveBtn, f.TestReportStartBtn, f.TestReportStopBtn, f.TestReportSaveBtn,
             f.TestReportClearBtn, f.TestReportPrintSetupbtn})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(f.TestReportToMainTestBtn->isEnabled());
    EXPECT_TRUE(f.TestReportHistoryPage->isEnabled());
    f.TestReportToMainTestBtn->Click();
    EXPECT_EQ(f.QELPage->ActivePage(), f.MeasureTab);
    EXPECT_TRUE(f.TestReportItem2->Enabled());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}
