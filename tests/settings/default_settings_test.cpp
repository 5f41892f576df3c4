// The Default buttons of the settings pages end to end against the simulated instrument:
// the whole sequence per class as a golden transcript, what a second press still sends, the
// stop at the first lost link, and the controls, list and stores it leaves behind.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "platform/Indicators.h"
#include "support/Wait.h"

using sim::Fault;
using sim::FaultKind;

namespace {

using Strings = std::vector<std::string>;

// A value no setting has: every setter finds its cache different and sends.
constexpr int kOther = 77;

const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";

struct ModelCase {
    const char* Model;
    // Commands at which the link is lost in the stop tests: in the display items, in the numeric
    // item set-up, amid the settings and at the integrator reset.
    std::vector<const char*> LostAt;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.Model; }

std::string CaseName(const ::testing::TestParamInfo<ModelCase>& info)
{
    std::string name = info.param.Model;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

const ModelCase kModels[] = {
    {"QEL-4102", {":DISPLAY:ITEM3 P", ":NUMERIC:HEADER?", ":HARMONICS:THD OFF", ":INTEGRATE:RESET"}},
    {"QEL-4201", {":DISPLAY:ITEM6?", ":NUMERIC:ITEM5 Q", ":FILTER:LINE?", ":INTEGRATE:RESET"}},
    {"QEL-4201E", {":DISPLAY:ITEM1 U,1", ":NUMERIC:NUMBER 20", ":RATE 0.25s", ":INTEGRATE:TIMER 0,0,0"}},
    {"QEL-4203", {":DISPLAY:ITEM10?", ":NUMERIC:HEADER?", ":INPUT:SCALING:CT:ALL 1.000", ":INTEGRATE:RESET"}},
    {"QEL-4202", {":DISPLAY:ITEM2 I,1", ":NUMERIC:NUMBER?", ":AOUTPUT:NORMAL:CHANNEL7?", ":INTEGRATE:RESET"}},
};

class DefaultFixture : public SettingsSimTest
{
protected:
    bool ClassOne() const { return form->ModelClass == 1; }
    bool Multi() const { return form->ModelClass >= 3; }
    bool EEdition() const { return form->ModelName == "QEL-4201E"; }

    void Press() { (ClassOne() ? form->ConfigDefaultBtn : form->ConfigDefaultBtn1)->Click(); }

    // The state a user leaves behind: every cache off its default, range skipping on with the lowest
    // range of each kind skipped, auto ranging and every scaling box ticked, logging ticked, DC mode,
    // the elements 2 chosen on classes 3 and 4.
    void PresetOtherSettings()
    {
        TQELForm& f = *form;
        f.SentSettings1.fill(kOther);
        f.SentSettings2.fill(kOther);
        f.SentSettings34.fill(kOther);
        // What the range lookups and the element slots read keeps a meaning.
        f.SentSettings1[Settings1::CrestFactorSetting] = 0;
        f.SentSettings2[Settings2::CrestFactorSetting] = 0;
        f.SentSettings34[Settings34::CrestFactorSetting] = 0;
        // DC on the instrument, in the cache and on the page, as after a user's choice.
        Instrument().SetMeasureMode(sim::ModeDC);
        f.SentMeasureMode() = 0;
        (ClassOne() ? f.MeasMode : f.MeasMode1)->SetItemIndex(0);
        f.SentSettings2[Settings2::CurrentInput] = 0;
        f.SentSettings34[Settings34::CurrentInput] = 0;
        f.SentSettings34[Settings34::ScalingElement] = 2;
        f.SentSettings34[Settings34::ExtRatioElement] = 2;
        f.RatioElementRadioGroup->SetItemIndex(2);
        f.ExtElementRadioGroup->SetItemIndex(2);
        const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(f.ModelClass));
        f.RangeState.RangeSkipFlags[part.On] = f.RangeState.RangeSkipFlags[part.On + part.LastSent] = 1;
        for (size_t kind = 0; kind < kRangeKinds; ++kind) {
            for (int range = 0; range < part.Ranges[kind]; ++range) {
                const size_t keep = part.Keep[kind] + static_cast<size_t>(range);
                f.RangeState.RangeSkipFlags[keep] = f.RangeState.RangeSkipFlags[keep + part.LastSent] =
                    range == 0 ? 0 : 1;
            }
            if (part.PeakOver[kind] >= 0)
                f.RangeState.RangeSkipFlags[static_cast<size_t>(part.PeakOver[kind])] = 1;
        }
        f.FillRangeRadioGroups();
        // The lists a run fills, the synchronisation sources of classes 3 and 4 among them.
        f.FillAnalogOutputItemLists(Settings34::kDAChannels);
        for (TCheckBox* box :
             {f.VAConfigCheckBox, f.VAExtConfigCheckBox, f.VoltAutoCheckBox, f.CurrentAutoCheckBox,
              f.VoltAutoCheckBox1, f.CurrentAutoCheckBox1, f.LogCheck})
            box->SetCheckedNoClick(true);
        if (ClassOne()) {
            f.PTCheck->SetCheckedNoClick(true);
            f.CTCheck->SetCheckedNoClick(true);
        } else if (!EEdition()) {
            for (TCheckBox* box : {f.RatioVTCheck, f.RatioCTCheck, f.RatioSFCheck})
                box->SetCheckedNoClick(true);
        }
        f.VoltCurrentGraph->SetCheckedNoClick(false);
        f.THDGraph->SetCheckedNoClick(false);
    }

    // The list grid of the class, and a cell of it.
    TStringGrid* Grid() const { return Multi() ? form->ListMeasGrid1 : form->ListMeasGrid; }
    std::string Cell(int column, int row) const { return Grid()->Cells(column, row).toStdString(); }
};

class DefaultSettingsTest : public DefaultFixture, public ::testing::WithParamInterface<ModelCase>
{
protected:
    std::filesystem::path GoldenPath() const
    {
        return kGoldenDir / ("default_" + std::string(GetParam().Model) + ".txt");
    }

    // The transcript of a press from the preset state (TESSIVAR_WRITE_GOLDEN writes it).
    Strings Golden() { return GoldenTranscript(GoldenPath(), Log()); }
};

TEST_P(DefaultSettingsTest, SendsEverySettingInTheSequenceOfItsClass)
{
    ASSERT_TRUE(Connect(GetParam().Model));
    PresetOtherSettings();
    ClearLog();
    Press();
    ASSERT_EQ(form->OffLine, 0);
    EXPECT_EQ(Log(), Golden());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_FALSE(form->LoadParaPanel->Visible());
    EXPECT_TRUE(form->QELPage->Enabled());
}

// Once the settings are at their defaults a second press sends only what goes out whatever the
// caches hold: the display items and numeric items, the internal current range, the peak-over
// jumps, on classes 3 and 4 the all-element scaling state queries and sensor ratios, and the
// integrator's reset.
TEST_P(DefaultSettingsTest, ASecondPressSendsOnlyWhatIsAlwaysSent)
{
    ASSERT_TRUE(Connect(GetParam().Model));
    Press();
    ASSERT_EQ(form->OffLine, 0);
    ClearLog();
    Press();
    const Strings log = Log();
    Strings sent;
    for (const std::string& line : log)
        if (line.rfind(":DISPLAY:ITEM", 0) != 0 && line.rfind(":NUMERIC:", 0) != 0)
            sent.push_back(line);
    Strings expected;
    if (!ClassOne()) {
        expected = {Multi() ? ":CURRENT:RANGE 20.0A" : ":CURRENT:RANGE 20.000A",
                    ":CURRENT:RANGE?",
                    ":VOLT:POJ OFF",
                    ":VOLT:POJ?",
                    ":CURR:POJ OFF",
                    ":CURR:POJ?"};
        if (!EEdition())
            expected = Lines(
                {expected,
                 {":CURR:EXTS:POJ1 OFF", ":CURR:EXTS:POJ1?", ":CURR:EXTS:POJ2 OFF", ":CURR:EXTS:POJ2?"}});
    }
    if (Multi())
        expected = Lines({expected,
                          {":SCALING:STATE? VT,0", ":SCALING:STATE? CT,0", ":SCALING:STATE? SFAC,0",
                           ":INPUT:CURRENT:SRATIO:ALL1 1.000", ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT1",
                           ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1", ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT1",
                           ":INPUT:CURRENT:SRATIO:ALL2 10.000", ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT2",
                           ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT2", ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT2"}});
    expected.push_back(":INTEGRATE:RESET");
    EXPECT_EQ(sent, expected);
    const long rows = ClassOne() ? 8 : 10;
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind(":DISPLAY:ITEM", 0) == 0; }),
              2 * rows);
}

TEST_P(DefaultSettingsTest, StopsAtTheFirstLostLink)
{
    const Strings golden = ReadTranscript(GoldenPath());
    ASSERT_FALSE(golden.empty());
    for (const char* command : GetParam().LostAt) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(Connect(GetParam().Model));
        PresetOtherSettings();
        ClearLog();
        auto at = std::find(golden.begin(), golden.end(), std::string(command));
        ASSERT_NE(at, golden.end());
        Fault fault = Fault::Make(FaultKind::CloseConnection, command);
        fault.exact = true;
        Instrument().AddFault(fault);
        Press();
        EXPECT_EQ(form->OffLine, 1);
        EXPECT_EQ(Log(), Strings(golden.begin(), at + 1));
        // The list's names come before the first command and stay written.
        EXPECT_EQ(Cell(1, 1), ClassOne() ? "Vdc" : "V");
        EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
        // The notice stays and the pages stay locked until the next connection.
        EXPECT_TRUE(form->LoadParaPanel->Visible());
        EXPECT_FALSE(form->QELPage->Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DefaultSettingsTest, ::testing::ValuesIn(kModels), CaseName);

TEST_F(DefaultFixture, LeavesTheClassOnePageTheListAndTheStoresAtTheirDefaults)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    PresetOtherSettings();
    TQELForm& f = *form;
    // The instrument and the page hold another PT ratio.
    Instrument().Handle(":SCALING:PT:RATIO 2.500", sim::Link::Tcp);
    ASSERT_EQ(Instrument().Memory().PtRatio, 2500);
    f.PTEdit->SetText("2.500");
    f.InputInvalid = 1;
    f.TempSysConfigGroupBox->SetCaption("Bench_SysConfig.txt");
    f.LogFormat->SetItemIndex(1);
    f.LogTimeEdit->SetText("60");
    Grid()->SetRowCount(13);
    f.ListItemCount = 12;
    for (int row = 1; row <= 51; ++row)
        f.ListItemCodes[static_cast<size_t>(row)] = 9;
    Grid()->SetCells(2, 3, "1.2345 kW");
    f.ItemStore.ItemValueText[7] = "1.2345";
    f.ReportStats.MaxLimit[7] = 5;
    f.IntegState.IntegFinished = 1;
    f.IntegState.IntegStopPolls = 2;
    f.IntegState.IntegPollCount = 3;
    f.IntegState.IntegElapsedSeconds = 100;
    f.IntegSetTimeSSEdit->SetText("30");
    Press();
    ASSERT_EQ(f.OffLine, 0);

    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_FALSE(f.LogCheck->Checked());
    EXPECT_FALSE(f.LogFileNameEdit->Enabled());
    EXPECT_FALSE(f.LogTimeEdit->Enabled());
    EXPECT_FALSE(f.LogFormat->Enabled());
    EXPECT_EQ(f.LogTimeEdit->Text(), "1");
    EXPECT_EQ(f.LogFormat->ItemIndex(), 0);
    EXPECT_EQ(f.TempSysConfigGroupBox->Caption(), "Temp");
    EXPECT_EQ(f.LoadParaPanel->Caption(), "The default parameters ..........");

    // The list: eight rows named by the mode chosen before (DC), which then becomes AC.
    EXPECT_EQ(f.ListItemCount, 8);
    EXPECT_EQ(Grid()->RowCount(), 9);
    const Strings names = {"Vdc", "Idc", "P", "VA", "VHz", "PF", "VAR", "IHz"};
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(Cell(0, row), std::to_string(row));
        EXPECT_EQ(Cell(1, row), names[static_cast<size_t>(row - 1)]);
    }
    EXPECT_EQ(Cell(2, 3), "");
    EXPECT_EQ(f.MeasMode->ItemIndex(), 1);
    const std::vector<int> codes = {0, 3, 6, 9, 15, 11, 10, 16};
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(f.ListItemCodes[static_cast<size_t>(row)], codes[static_cast<size_t>(row - 1)]) << row;
        EXPECT_EQ(f.SentDisplayItems[static_cast<size_t>(row)], codes[static_cast<size_t>(row - 1)]) << row;
    }
    for (int row = 9; row <= 51; ++row)
        EXPECT_EQ(f.ListItemCodes[static_cast<size_t>(row)], 0) << row;
    EXPECT_EQ(f.ItemStore.ItemValueText[7], "");
    EXPECT_EQ(f.ReportStats.MaxLimit[7], 0);

    // The settings.
    EXPECT_FALSE(f.VAConfigCheckBox->Checked());
    EXPECT_EQ(f.MeasVoltRangeGroupBox->Caption(), "V-Range");
    EXPECT_EQ(f.ReportMeasCurrentRangeGroupBox->Caption(), "I-Range");
    EXPECT_FALSE(f.VoltAutoCheckBox->Checked());
    EXPECT_FALSE(f.CurrentAutoCheckBox->Checked());
    EXPECT_EQ(f.VoltRange->ItemIndex(), 5);
    EXPECT_EQ(f.CurrentRange->ItemIndex(), 11);
    EXPECT_TRUE(f.VoltRange->Enabled());
    EXPECT_TRUE(f.CurrentRange->Enabled());
    EXPECT_FALSE(f.PTCheck->Checked());
    EXPECT_EQ(f.PTEdit->Text(), "1.000");
    EXPECT_EQ(f.CTEdit->Text(), "1.000");
    // The ratios shown are the ones the instrument holds.
    EXPECT_EQ(Instrument().Memory().PtRatio, 1000);
    EXPECT_EQ(f.SentSettings1[Settings1::PtCtRatio(PtCtEntry::PT)], 1000);
    EXPECT_EQ(f.SentSettings1[Settings1::PtCtRatio(PtCtEntry::CT)], 1000);
    EXPECT_TRUE(f.VoltCurrentGraph->Checked());
    EXPECT_FALSE(f.THDGraph->Checked());

    // The integrator.
    EXPECT_EQ(f.IntegStateLab->Caption(), "Reset");
    EXPECT_EQ(f.IntegMode->ItemIndex(), 0);
    EXPECT_EQ(f.IntegFunc->ItemIndex(), 0);
    EXPECT_EQ(f.IntegState.IntegFinished, 0);
    EXPECT_EQ(f.IntegState.IntegItemSetSent, 0);
    EXPECT_EQ(f.IntegState.IntegStopPolls, 0);
    EXPECT_EQ(f.IntegState.IntegPollCount, 0);
    EXPECT_EQ(f.IntegState.IntegElapsedSeconds, 0);
    EXPECT_EQ(f.IntegState.IntegSetSeconds, 0);
    EXPECT_EQ(f.IntegSetTimeSSEdit->Text(), "0");
    for (TDigitReadout* digits : {f.IntegTestTimeHH, f.IntegTestTimeMM, f.IntegTestTimeSS})
        EXPECT_EQ(digits->Value(), 0);

    EXPECT_FALSE(f.LoadParaPanel->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
}

class DefaultOfClasses2To4 : public DefaultFixture, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(DefaultOfClasses2To4, LeavesThePageTheListAndTheInputsAtTheirDefaults)
{
    ASSERT_TRUE(Connect(GetParam()));
    PresetOtherSettings();
    TQELForm& f = *form;
    f.PatternViewFolder = TESSIVAR_PATTERN_VIEW_DIR;
    f.ExtState->SetItemIndex(1);
    f.Ext1Edit->SetText("2.000");
    f.Ext1Edit->SetEnabled(true);
    f.MeasExtStatusLab->SetCaption("Ext1");
    f.MeasExtStatusLab1->SetCaption("Ext1");
    for (size_t row = 1; row < f.ListItemCodes.size(); ++row)
        f.ListItemCodes[row] = 9;
    // The entry after the last row (the first element code, which no row uses).
    f.ListItemElements[0] = 42;
    f.IntegElementRadioGroup->SetItemIndex(3);
    f.IntegMeasViewPanel->Hide();
    f.IntegMeasViewPanel1->Show();
    Press();
    ASSERT_EQ(f.OffLine, 0);

    EXPECT_EQ(f.TempSysConfigGroupBox1->Caption(), "Temp");
    EXPECT_EQ(f.ListItemCount, 10);
    EXPECT_EQ(Grid()->RowCount(), 11);
    const Strings names = {"V", "I", "P", "VA", "VHz", "THDV", "PF", "VAR", "IHz", "THDI"};
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(Cell(1, row), names[static_cast<size_t>(row - 1)]);
        if (Multi()) {
            EXPECT_EQ(Cell(2, row), "1");
        }
    }
    // Every row after the last default one loses its code, up to the last row there is.
    for (size_t row = 11; row < f.ListItemCodes.size(); ++row)
        EXPECT_EQ(f.ListItemCodes[row], 0) << row;
    EXPECT_EQ(f.ListItemElements[0], 42);

    EXPECT_EQ(f.CurrentInput(), 0);
    TRadioGroup* current = Multi() ? f.CurrentRange2 : f.CurrentRange1;
    EXPECT_EQ(current->FontColor(), clLime);
    EXPECT_TRUE(current->Enabled());
    EXPECT_EQ(current->ItemIndex(), Multi() ? 5 : 11);
    EXPECT_EQ((Multi() ? f.VoltRange2 : f.VoltRange1)->ItemIndex(), Multi() ? 6 : 5);
    EXPECT_FALSE(f.MeasVoltRangeAutoLab->Visible());
    EXPECT_FALSE(f.MeasCurrentRangeAutoLab->Visible());
    EXPECT_EQ(f.ReportMeasVoltRangeGroupBox->Caption(), f.MeasVoltRangeGroupBox->Caption());
    if (EEdition()) {
        // No external inputs: their controls keep what they showed.
        EXPECT_EQ(f.ExtState->ItemIndex(), 1);
        EXPECT_EQ(f.Ext1Edit->Text(), "2.000");
        EXPECT_TRUE(f.Ext1Edit->Enabled());
        EXPECT_EQ(f.MeasExtStatusLab->Caption(), "Ext1");
    } else {
        EXPECT_EQ(f.ExtState->ItemIndex(), 0);
        for (TLabel* label : {f.MeasExtStatusLab, f.MeasExtStatusLab1, f.ReportMeasExtStatusLab})
            EXPECT_EQ(label->Caption(), "");
        for (TEdit* edit : {f.Ext1Edit, f.Ext2Edit}) {
            EXPECT_FALSE(edit->Enabled());
            EXPECT_EQ(edit->FontColor(), clGray);
        }
        EXPECT_EQ(f.Ext1Edit->Text(), "1.000");
        EXPECT_EQ(f.Ext2Edit->Text(), "10.000");
        EXPECT_FALSE(f.Ext1Range->Enabled());
        EXPECT_EQ(f.Ext1Range->ItemIndex(), 2);
        EXPECT_EQ(f.Ext2Range->ItemIndex(), 5);
        EXPECT_FALSE(f.RatioVTCheck->Checked());
        EXPECT_EQ(f.RatioSFEdit->Text(), "1.000");
    }
    if (Multi()) {
        EXPECT_EQ(f.SentSettings34[Settings34::ScalingElement], 0);
        EXPECT_EQ(f.SentSettings34[Settings34::ExtRatioElement], 0);
        EXPECT_EQ(f.RatioElementRadioGroup->ItemIndex(), 0);
        EXPECT_EQ(f.ExtElementRadioGroup->ItemIndex(), 0);
    } else {
        EXPECT_TRUE(f.TestReportCurrentRange1->Enabled());
    }

    // The integrator's view shows element 1.
    EXPECT_EQ(f.IntegStateLab->Caption(), "Reset");
    EXPECT_EQ(f.IntegElementRadioGroup->ItemIndex(), 0);
    EXPECT_TRUE(f.IntegMeasViewPanel->Visible());
    EXPECT_FALSE(f.IntegMeasViewPanel1->Visible());
    EXPECT_TRUE(f.IntegDisplayElem->FileName().endsWith("IntegDisplayElem1.bmp"));
    EXPECT_TRUE(f.IntegDisplay2Elem->FileName().endsWith("IntegDisplay1Elem1.bmp"));
    EXPECT_FALSE(f.LoadParaPanel->Visible());
}

INSTANTIATE_TEST_SUITE_P(Models, DefaultOfClasses2To4, ::testing::Values("QEL-4201", "QEL-4201E", "QEL-4203"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// Without the analog output option nothing of it goes out: the rest of the sequence is the same.
TEST_F(DefaultFixture, SendsNoAnalogOutputSettingWithoutTheOption)
{
    for (const char* model : {"QEL-4201", "QEL-4203"}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(Connect(model, false));
        ASSERT_EQ(form->DAOptionFitted, 0);
        PresetOtherSettings();
        ClearLog();
        Press();
        ASSERT_EQ(form->OffLine, 0);
        Strings expected;
        for (const std::string& line :
             ReadTranscript(kGoldenDir / ("default_" + std::string(model) + ".txt")))
            if (line.rfind(":AOUTPUT", 0) != 0)
                expected.push_back(line);
        EXPECT_EQ(Log(), expected);
        EXPECT_LT(form->ExchangeState.RetryCount, 3)
            << "no give-up is left for the next poll to take as a lost link";
    }
}

// A row whose item the instrument's display does not show back is not taken as showing it: the next
// copy of the list to the display sends that row again.
TEST_F(DefaultFixture, ADisplayRowTheInstrumentDidNotShowBackStaysUnknown)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    Fault garbled = Fault::Make(FaultKind::ReplaceReply, ":DISPLAY:ITEM3?", -1);
    garbled.text = "X,1";
    Instrument().AddFault(garbled);
    Press();
    ASSERT_EQ(form->OffLine, 0);
    const Strings log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(":DISPLAY:ITEM3?")), 4);
    EXPECT_EQ(form->SentDisplayItems[3], TQELForm::kDisplayItemUnknown);
    EXPECT_EQ(form->SentDisplayItems[2], form->ListItemCodes[2]);
    EXPECT_EQ(form->SentDisplayItems[4], form->ListItemCodes[4]);
}

// A ticked auto box is unticked with its handler: the command goes out once, and the range settle it
// starts keeps the settings panel locked for its poll tick after the sequence.
TEST_F(DefaultFixture, AnAutoRangeTickedBeforeSettlesAfterTheSequence)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.QELPage->SetActivePage(f.SysConfigTab1);
    f.VoltAutoCheckBox1->SetCheckedNoClick(true);
    f.CurrentAutoCheckBox1->SetCheckedNoClick(false);
    *f.SettingEntry(Setting::SentVoltAuto) = 1;
    f.MeasVoltRangeAutoLab->Show();
    ClearLog();
    Press();
    ASSERT_EQ(f.OffLine, 0);
    const Strings log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), ":VOLTAGE:AUTO 0"), 1);
    EXPECT_FALSE(f.MeasVoltRangeAutoLab->Visible());
    EXPECT_FALSE(f.SysConfigPanel1->Enabled());
    EXPECT_TRUE(WaitUntil([&] { return f.SysConfigPanel1->Enabled(); }));
    EXPECT_EQ(f.RangeState.RangeSettling, 0);
}

} // namespace
