// Load on the LAN end to end: what goes to the instrument (the crest factor while the file is
// read, the list rows the meter's display takes under the measure mode, the numeric items,
// the element values of classes 3 and 4 that differ), what a file equal to the instrument
// sends, the range members a file sets, a link lost in the middle, and what a reconnect's recall
// reads back of a Load.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/ConfigFixture.h"
#include "config/ConfigText.h"
#include "config/SysConfigColumns.h"
#include "config/SysConfigNames.h"

namespace {

using Lines = std::vector<std::string>;

class SysConfigLoad : public ConfigSimTest
{
protected:
    // The file of the page as it stands, by the name Save gives it.
    QString SaveFile(const QString& name)
    {
        Save(Path(name));
        EXPECT_TRUE(MessageBoxes::Texts().empty()) << MessageBoxes::Texts()[0].toStdString();
        return CompleteSysConfigName(Path(name));
    }
    // Loads a file with a clear transcript; the range settle the load ends with closes the
    // loading panel after its ticks (two on the E edition) before the next step.
    Lines LoadFile(const QString& path)
    {
        MessageBoxes::Clear();
        Instrument().ClearLog();
        Load(path);
        Lines log = Log();
        EXPECT_TRUE(form->LoadParaPanel->Visible());
        EXPECT_FALSE(form->QELPage->Enabled());
        EXPECT_EQ(EndLoadSettle(), form->ModelName == "QEL-4201E" ? 2 : 5);
        EXPECT_FALSE(form->LoadParaPanel->Visible());
        EXPECT_TRUE(form->QELPage->Enabled());
        EXPECT_EQ(form->RangeState.RangeSettling, 0);
        return log;
    }
    // A fresh window connected to the same instrument, its settings page shown: what the page shows
    // comes from the connection's recall alone.
    [[nodiscard]] ::testing::AssertionResult ReconnectAFreshWindow()
    {
        form.reset();
        form = std::make_unique<TQELForm>();
        session->Connect(*form);
        if (form->Connected != 1)
            return ::testing::AssertionFailure() << "the fresh window did not connect";
        form->show();
        QApplication::processEvents();
        form->QELPage->UserSelectPage(form->ModelClass == 1 ? form->SysConfigTab : form->SysConfigTab1);
        form->WarnRangeTimer->SetEnabled(false);
        form->SysConfigFolder = folder.path().toStdString();
        return ::testing::AssertionSuccess();
    }
    static Lines From(const Lines& log, const std::string& first)
    {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(first, 0) == 0)
                return Lines(log.begin() + static_cast<long>(i), log.end());
        return {};
    }
    static bool Any(const Lines& log, const std::string& start)
    {
        for (const std::string& line : log)
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }
};

// The file with values of a settings block (the first one unless another marker line is named)
// replaced, by column name.
std::string WithValues(std::string text, const std::vector<ConfigColumn>& block,
                       const std::vector<std::pair<std::string, std::string>>& changes,
                       const std::string& markerLine = "**********SystemConfiguration**********")
{
    const size_t marker = text.find(markerLine + "\r\n");
    const size_t namesLine = text.find("\r\n", marker) + 2;
    const size_t valuesLine = text.find("\r\n", namesLine) + 2;
    const size_t valuesEnd = text.find("\r\n", valuesLine);
    const std::string line = text.substr(valuesLine, valuesEnd - valuesLine);
    std::vector<std::string> values;
    size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = line.find(' ', at);
        values.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    EXPECT_EQ(values.size(), block.size());
    for (const auto& [column, value] : changes)
        for (size_t i = 0; i < block.size() && i < values.size(); ++i)
            if (block[i].Name == column)
                values[i] = value;
    std::vector<ConfigFieldSpec> fields;
    for (size_t i = 0; i < block.size() && i < values.size(); ++i)
        fields.push_back({values[i], block[i].Width});
    text.replace(valuesLine, valuesEnd - valuesLine, ConfigFieldLine(fields));
    return text;
}

} // namespace

TEST_F(SysConfigLoad, ClassOneSendsTheCrestFactorTheDisplayRowsAndTheItems)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    f.ListMeasItemScreenSync->SetCheckedNoClick(true);
    // Twelve rows: only rows 1 to 8 go to the display, a "Time" row never does.
    SetList({{"1", "Vrms"},
             {"2", "P"},
             {"3", "Time"},
             {"4", "VA"},
             {"5", "CFV"},
             {"6", "PF"},
             {"7", "VHz"},
             {"8", "THDV"},
             {"9", "I-pk"},
             {"10", "P"},
             {"11", "P"},
             {"12", "P"}});
    f.CFSetup->SetItemIndex(1);
    SaveFile("one.txt");
    f.CFSetup->SetItemIndex(0);
    SetList({{"1", "Vrms"},
             {"2", "Irms"},
             {"3", "P"},
             {"4", "VA"},
             {"5", "VAR"},
             {"6", "PF"},
             {"7", "VHz"},
             {"8", "IHz"}});

    const Lines log = LoadFile(Path("one_SysConfig.txt"));
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(Lines(log.begin(), log.begin() + 8),
              (Lines{":CFACTOR 6", ":CFACTOR?", ":DISPLAY:ITEM2 P", ":DISPLAY:ITEM2?", ":DISPLAY:ITEM5 CFU",
                     ":DISPLAY:ITEM5?", ":DISPLAY:ITEM8 UTHD", ":DISPLAY:ITEM8?"}));
    EXPECT_EQ(log[8].rfind(":NUMERIC:NUMBER ", 0), 0u);
    EXPECT_EQ(Instrument().DisplayItem(2), "P");
    // A row whose item the display cannot show keeps what the display shows.
    EXPECT_EQ(f.SentDisplayItems[3], 6);
    EXPECT_EQ(f.ListItemCount, 12);
    EXPECT_EQ(f.ListMeasGrid->RowCount(), 13);
    EXPECT_EQ(f.ListItemCodes[5], 12);
    EXPECT_EQ(f.CFSetup->ItemIndex(), 1);
    EXPECT_EQ(f.SentSettings1[Settings1::CrestFactorSetting], 1);
    EXPECT_EQ(f.TempSysConfigGroupBox->Caption(), "one_SysConfig.txt");
    EXPECT_EQ(f.LoadingConfig, 0);
}

TEST_F(SysConfigLoad, ClassTwoShowsTheVoltageAndCurrentItemsOfTheMeasureMode)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // The instrument measures AC.
    f.MeasMode1->UserSelect(1);
    ASSERT_EQ(f.SentMeasureMode(), 1);
    EndRangeSettle();
    f.ListMeasItemScreenSync->SetCheckedNoClick(true);
    SetList({{"1", "Vdc"},
             {"2", "Vac"},
             {"3", "Vrms"},
             {"4", "Vmn"},
             {"5", "Idc"},
             {"6", "Iac"},
             {"7", "VHz"},
             {"8", "IHz"},
             {"9", "THDV"},
             {"10", "THDI"}});
    SaveFile("two_SysConfig.txt");
    SetList({{"1", "V"}, {"2", "I"}, {"3", "P"}});

    const Lines log = LoadFile(Path("two_SysConfig.txt"));
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(Lines(log.begin(), log.begin() + 4),
              (Lines{":DISPLAY:ITEM2 U,1", ":DISPLAY:ITEM2?", ":DISPLAY:ITEM6 I,1", ":DISPLAY:ITEM6?"}));
    EXPECT_EQ(log[4].rfind(":NUMERIC:NUMBER ", 0), 0u);
    EXPECT_EQ(f.ListItemCodes[2], 4);
    EXPECT_EQ(f.SentDisplayItems[2], 4);
    EXPECT_EQ(f.SentDisplayItems[6], 12);
    EXPECT_EQ(f.SentDisplayItems[1], 0);
}

TEST_F(SysConfigLoad, AFileEqualToTheInstrumentSendsNoSetting)
{
    // Beyond the numeric item set-up, which checks the items every time, only what keeps no
    // record goes out: the peak-over ranges, and on classes 3 and 4 with all elements shown the
    // scaling states asked for and the sensor ratios sent to all elements.
    const Lines peakOver{":VOLT:POJ OFF", ":VOLT:POJ?", ":CURR:POJ OFF", ":CURR:POJ?"};
    const Lines extPeakOver{":CURR:EXTS:POJ1 OFF", ":CURR:EXTS:POJ1?", ":CURR:EXTS:POJ2 OFF",
                            ":CURR:EXTS:POJ2?"};
    const Lines allElements{":SCALING:STATE? VT,0",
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
    auto join = [](std::initializer_list<const Lines*> parts) {
        Lines all;
        for (const Lines* part : parts)
            all.insert(all.end(), part->begin(), part->end());
        return all;
    };
    struct Case {
        const char* Model;
        Lines Sent;
    };
    const Case cases[] = {
        {"QEL-4102", {}},
        {"QEL-4201", join({&peakOver, &extPeakOver})},
        {"QEL-4201E", peakOver},
        {"QEL-4203", join({&peakOver, &extPeakOver, &allElements})},
        {"QEL-4202", join({&peakOver, &extPeakOver, &allElements})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model);
        ASSERT_TRUE(Connect(c.Model));
        TQELForm& f = *form;
        f.ListMeasItemScreenSync->SetCheckedNoClick(true);
        const Lines log = LoadFile(SaveFile(QString("same-%1.txt").arg(c.Model)));
        Lines other;
        for (const std::string& line : log)
            if (line.rfind(":NUMERIC:", 0) != 0)
                other.push_back(line);
        EXPECT_EQ(other, c.Sent);
        EXPECT_TRUE(MessageBoxes::Texts().empty());
    }
}

TEST_F(SysConfigLoad, ClassesThreeAndFourSendEachElementsValuesThatDiffer)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    // The caches hold what the instrument holds: scaling off at 1, sensor ratios 1.
    for (int element = 0; element < 4; ++element) {
        for (int entry = 0; entry < 6; ++entry)
            f.SentSettings34[Settings34::Scaling(element, static_cast<ScalingEntry::Field>(entry))] =
                entry % 2 == 0 ? 0 : 1000;
        for (int x = 0; x < 2; ++x)
            f.SentSettings34[Settings34::ExtRatio(element, static_cast<ExtRatioEntry::Field>(x))] = 1000;
    }
    f.RatioElementRadioGroup->SetItemIndex(0);
    f.SentSettings34[Settings34::ScalingElement] = 0;
    f.ExtElementRadioGroup->SetItemIndex(0);
    f.SentSettings34[Settings34::ExtRatioElement] = 0;
    f.RatioVTEdit->SetTextNoChange("1.000");
    f.RatioCTEdit->SetTextNoChange("1.000");
    f.RatioSFEdit->SetTextNoChange("1.000");
    f.Ext1Edit->SetTextNoChange("1.000");
    f.Ext2Edit->SetTextNoChange("1.000");
    std::string text = ReadFile(SaveFile("three.txt"));
    ASSERT_FALSE(text.empty());
    // The file: CT on for all elements and each of them, element 1's VT ratio 2.005 and element 3's
    // Ext2 ratio 0.012; element 2 shown.
    WriteFile(Path("three_SysConfig.txt"),
              WithValues(text, SysConfigColumns(SysConfigLayout::MultiElement, 3, 0),
                         {{"CT_StateA", "On"},
                          {"CT_State1", "On"},
                          {"CT_State2", "On"},
                          {"CT_State3", "On"},
                          {"VT_Ratio1", "2.005"},
                          {"Ext2Ratio_3", "0.012"},
                          {"RatioElemCh", "2"}}));

    const Lines log = LoadFile(Path("three_SysConfig.txt"));
    // The all-elements values first, then the shown choice's setters (the all-elements sensor
    // ratios always go out), then each element's own; nothing else that is equal goes out.
    const Lines sends = From(log, ":SCALING:STATE? CT,0");
    EXPECT_EQ(sends,
              (Lines{":SCALING:STATE? CT,0", ":SCALING:STATE CT,0,1", ":SCALING:STATE? CT,0",
                     ":INPUT:CURRENT:SRATIO:ALL1 1.000", ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT1",
                     ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1", ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT1",
                     ":INPUT:CURRENT:SRATIO:ALL2 1.000", ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT2",
                     ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT2", ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT2",
                     ":INPUT:SCALING:VT:ELEMENT1 2.005", ":INPUT:SCALING:VT:ELEMENT1?",
                     ":INPUT:CURRENT:SRATIO:ELEMENT3 0.012,EXT2", ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT2"}));
    const sim::SettingsState memory = Instrument().Memory();
    EXPECT_TRUE(memory.Scaling[2].CtOn);
    EXPECT_EQ(memory.Scaling[1].VtRatio, 2005);
    EXPECT_EQ(memory.ExtRatio[3][1], 12);
    // The caches follow what was confirmed; the page shows element 2.
    EXPECT_EQ(f.SentSettings34[Settings34::Scaling(1, ScalingEntry::VTRatio)], 2005);
    EXPECT_EQ(f.SentSettings34[Settings34::Scaling(3, ScalingEntry::CTState)], 1);
    EXPECT_EQ(f.SentSettings34[Settings34::ExtRatio(3, ExtRatioEntry::Ext2)], 12);
    EXPECT_EQ(f.RatioElementRadioGroup->ItemIndex(), 2);
    EXPECT_TRUE(f.RatioCTCheck->Checked());
    EXPECT_EQ(f.RatioVTEdit->Text(), "1.000");
}

TEST_F(SysConfigLoad, TheFileRangesAreLeftForTheBulkApplyWithTheInstrumentsRanges)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    auto& cache = f.SentSettings2;
    const std::string base = ReadFile(SaveFile("base_SysConfig.txt"));
    auto load = [&](const std::string& volt, const std::string& current, const char* crestFactor) {
        WriteFile(
            Path("ranges_SysConfig.txt"),
            WithValues(base, SysConfigColumns(SysConfigLayout::Class2, 2),
                       {{"CrestFactor", crestFactor}, {"VoltageRange", volt}, {"CurrentRange", current}}));
        return LoadFile(Path("ranges_SysConfig.txt"));
    };
    auto ranges = [](const Lines& log) {
        Lines kept;
        for (const std::string& line : log)
            if (line.find(":RANGE") != std::string::npos || line.find(":AUTO") != std::string::npos)
                kept.push_back(line);
        return kept;
    };
    // The instrument on fixed ranges under the crest factor in use.
    f.CFSetup1->SetItemIndex(0);
    f.VoltAutoCheckBox1->SetCheckedNoClick(false);
    f.CurrentAutoCheckBox1->SetCheckedNoClick(false);
    f.SetAutoRange("Volt", "0");
    f.SetAutoRange("Current", "0");
    f.SetInputRange("Volt", 4);
    f.SetInputRange("Current", 2);
    ASSERT_FALSE(f.OffLine);
    ASSERT_EQ(cache[Settings2::SentVoltRange], 4);
    ASSERT_EQ(cache[Settings2::SentCurrentRange], 2);
    ASSERT_EQ(f.CurrentInput(), 0);
    Lines log = load("60V", "5V", "CF3");
    // Auto was off already: each range is asked first and the file's goes out where it differs.
    // The current input is the page's choice, which the file left on the current input.
    EXPECT_EQ(ranges(log), (Lines{":VOLTAGE:RANGE?", ":VOLTAGE:RANGE 60.0V", ":VOLTAGE:RANGE?",
                                  ":CURRENT:RANGE?", ":CURRENT:RANGE 10.0mA", ":CURRENT:RANGE?"}));
    EXPECT_EQ(f.RangeState.ConfigVoltRange, 2);
    EXPECT_EQ(f.RangeState.PreLoadVoltRange, 4);
    EXPECT_EQ(cache[Settings2::SentVoltRange], 2);
    EXPECT_EQ(f.RangeState.ConfigCurrentRange, 1);
    EXPECT_EQ(f.RangeState.PreLoadCurrentRange, 2);
    EXPECT_EQ(cache[Settings2::SentExt1Range], 1);
    EXPECT_FALSE(f.VoltAutoCheckBox1->Checked());

    // "Auto" ticks the box and leaves the members; a word that names no range gives the top current
    // range, compared with the range in use (the crest factor stays, so the instrument keeps its range).
    f.CFSetup1->SetItemIndex(1);
    f.SetCrestFactor();
    EndRangeSettle();
    f.SetInputRange("Current", 5);
    ASSERT_FALSE(f.OffLine);
    log = load("Auto", "20A", "CF6");
    // Auto range on reads the range the instrument chose; the unmatched word sends the top range.
    EXPECT_EQ(ranges(log), (Lines{":VOLTAGE:AUTO 1", ":VOLTAGE:AUTO?", ":VOLTAGE:RANGE?", ":CURRENT:RANGE?",
                                  ":CURRENT:RANGE 10.0000A", ":CURRENT:RANGE?"}));
    EXPECT_TRUE(f.VoltAutoCheckBox1->Checked());
    EXPECT_EQ(f.RangeState.ConfigVoltRange, 0);
    EXPECT_EQ(f.RangeState.PreLoadVoltRange, 5);
    EXPECT_EQ(f.RangeState.ConfigCurrentRange, 11);
    EXPECT_EQ(f.RangeState.PreLoadCurrentRange, 5);
    EXPECT_EQ(cache[Settings2::SentCurrentRange], 11);

    // The same word with the instrument on auto range (its fixed range another): auto goes off, the
    // range the instrument then has is asked, and the top range is sent.
    EndRangeSettle();
    f.SetInputRange("Current", 3);
    f.CurrentAutoCheckBox1->SetCheckedNoClick(true);
    f.SetAutoRange("Current", "1");
    ASSERT_FALSE(f.OffLine);
    ASSERT_NE(cache[Settings2::SentCurrentRange], 11);
    log = load("Auto", "20A", "CF6");
    EXPECT_EQ(ranges(log), (Lines{":CURRENT:AUTO 0", ":CURRENT:AUTO?", ":CURRENT:RANGE?",
                                  ":CURRENT:RANGE 10.0000A", ":CURRENT:RANGE?"}));
    EXPECT_EQ(f.RangeState.ConfigCurrentRange, 11);
    EXPECT_EQ(f.RangeState.PreLoadCurrentRange, 3);
    EXPECT_EQ(cache[Settings2::SentCurrentRange], 11);
}

// A set time in the file beyond its bounds or not in plain digits goes to no command, and leaves no
// give-up behind for the load's settle ticks to report as a lost link.
TEST_F(SysConfigLoad, OnlyASetTimeWithinItsBoundsGoesToTheInstrument)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    const std::string base = ReadFile(SaveFile("timer_SysConfig.txt"));
    struct Case {
        const char* Hours;
        const char* Minutes;
        const char* Seconds;
        bool Sent;
    };
    for (const Case& c :
         {Case{"0", "75", "0", false}, Case{"-1", "0", "0", false}, Case{"1", "2", "3", true}}) {
        SCOPED_TRACE(std::string(c.Hours) + "," + c.Minutes + "," + c.Seconds);
        WriteFile(Path("timer_SysConfig.txt"), WithValues(base, IntegratorColumns(SysConfigLayout::Class2),
                                                          {{"Mode", "Standard"},
                                                           {"SetTime_HH", c.Hours},
                                                           {"SetTime_MM", c.Minutes},
                                                           {"SetTime_SS", c.Seconds}},
                                                          "**********Integrator**********"));
        const Lines log = LoadFile(Path("timer_SysConfig.txt"));
        EXPECT_EQ(Any(log, ":INTEGRATE:TIMER "), c.Sent);
        EXPECT_EQ(form->IntegMode->ItemIndex(), 1);
        EXPECT_EQ(form->OffLine, 0);
        EXPECT_TRUE(MessageBoxes::Texts().empty());
    }
    EXPECT_EQ(form->IntegState.IntegSetSeconds, 3723);
}

TEST_F(SysConfigLoad, ALostLinkEndsTheLoadAtOnce)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.ListMeasItemScreenSync->SetCheckedNoClick(true);
    SetList({{"1", "P"}, {"2", "V"}, {"3", "I"}});
    SaveFile("lost_SysConfig.txt");
    SetList({{"1", "V"}, {"2", "I"}, {"3", "P"}});
    Instrument().AddFault(sim::Fault::Make(sim::FaultKind::CloseConnection, ":DISPLAY:ITEM1?"));
    MessageBoxes::Clear();
    Instrument().ClearLog();
    Load(Path("lost_SysConfig.txt"));
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_EQ(Log(), (Lines{":DISPLAY:ITEM1 P,1", ":DISPLAY:ITEM1?"}));
    EXPECT_EQ(MessageBoxes::Texts(),
              std::vector<QString>{QStringLiteral("''Tessivar'' Connection Off-Line !")});
    // The window is not left locked, and no later range setter compares with the load's ranges.
    EXPECT_FALSE(f.LoadParaPanel->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
    EXPECT_EQ(f.LoadingConfig, 0);
    EXPECT_EQ(f.RangeState.RangeSettling, 0);
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());
}

TEST_F(SysConfigLoad, EveryLayoutSendsTheCrestFactorFirstThenTheDisplayThenTheItems)
{
    // The file holds crest factor item 1 (CF6) and row 1 "PF".
    struct Case {
        const char* Model;
        const char* Display;
    };
    const Case cases[] = {
        {"QEL-4102", ":DISPLAY:ITEM1 LAMB"},      {"QEL-4201", ":DISPLAY:ITEM1 LAMB,1"},
        {"QEL-4201E", ":DISPLAY:ITEM1 LAMB,1"},   {"QEL-4203", ":DISPLAY:ITEM1 LAMB,1"},
        {"QEL-4202-HC", ":DISPLAY:ITEM1 LAMB,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model);
        ASSERT_TRUE(Connect(c.Model));
        TQELForm& f = *form;
        TRadioGroup* crestFactor = f.ModelClass == 1 ? f.CFSetup : f.CFSetup1;
        TStringGrid* grid = f.ModelClass >= 3 ? f.ListMeasGrid1 : f.ListMeasGrid;
        f.ListMeasItemScreenSync->SetCheckedNoClick(true);
        crestFactor->SetItemIndex(1);
        const QString before = grid->Cells(1, 1);
        grid->SetCells(1, 1, "PF");
        const QString file = SaveFile(QString("order-%1.txt").arg(c.Model));
        crestFactor->SetItemIndex(0);
        grid->SetCells(1, 1, before);
        f.ListItemToCode(1);

        const Lines log = LoadFile(file);
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], ":CFACTOR 6");
        EXPECT_EQ(log[1], ":CFACTOR?");
        const Lines display = From(log, ":DISPLAY:ITEM");
        ASSERT_GE(display.size(), 3u);
        EXPECT_EQ(display[0], c.Display);
        EXPECT_EQ(display[1], ":DISPLAY:ITEM1?");
        EXPECT_EQ(display[2].rfind(":NUMERIC:NUMBER ", 0), 0u);
        EXPECT_FALSE(Any(display, ":CFACTOR"));
        EXPECT_EQ(crestFactor->ItemIndex(), 1);
        EXPECT_EQ(*f.SettingEntry(Setting::CrestFactorSetting), 1);
        EXPECT_FALSE(f.OffLine);
    }
}

TEST_F(SysConfigLoad, AReconnectReadsBackWhatTheLoadSent)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    ASSERT_EQ(f.CFSetup1->ItemIndex(), 0);
    std::string text = ReadFile(SaveFile("again.txt"));
    ASSERT_FALSE(text.empty());
    WriteFile(
        Path("again_SysConfig.txt"),
        WithValues(
            text, SysConfigColumns(SysConfigLayout::MultiElement, 3, 0),
            {{"CrestFactor", "CF6"}, {"CT_State2", "On"}, {"VT_Ratio1", "2.005"}, {"Ext2Ratio_3", "0.012"}}));
    LoadFile(Path("again_SysConfig.txt"));
    ASSERT_FALSE(f.OffLine);

    // A new window connects to the same instrument and its recall shows the loaded values.
    form.reset();
    form = std::make_unique<TQELForm>();
    session->Connect(*form);
    ASSERT_EQ(form->Connected, 1);
    TQELForm& g = *form;
    EXPECT_EQ(g.CFSetup1->ItemIndex(), 1);
    EXPECT_EQ(g.SentSettings34[Settings34::Scaling(2, ScalingEntry::CTState)], 1);
    EXPECT_EQ(g.SentSettings34[Settings34::Scaling(1, ScalingEntry::VTRatio)], 2005);
    EXPECT_EQ(g.SentSettings34[Settings34::ExtRatio(3, ExtRatioEntry::Ext2)], 12);
    EXPECT_EQ(g.SentSettings34[Settings34::Scaling(1, ScalingEntry::CTState)], 0);
}

namespace {

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The columns of the settings and integrator sections as "name=value", in file order: each
// section is a line of names and a line of values.
std::vector<std::string> SetUpColumns(const std::string& text)
{
    std::vector<std::string> columns;
    const size_t from = text.find("**********SystemConfiguration**********");
    const size_t to = text.find("**********ListMeasure**********");
    if (from == std::string::npos || to == std::string::npos)
        return columns;
    std::istringstream in(text.substr(from, to - from));
    std::string line;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("*****", 0) == 0) {
            names.clear();
        } else if (names.empty()) {
            names = Words(line);
        } else {
            const std::vector<std::string> values = Words(line);
            for (size_t i = 0; i < names.size(); ++i)
                columns.push_back(names[i] + "=" + (i < values.size() ? values[i] : std::string()));
            names.clear();
        }
    }
    return columns;
}

} // namespace

TEST_F(SysConfigLoad, ThePeakOverRangesOfTheFileGoToTheInstrument)
{
    // The instrument starts with every peak-over jump off; the file's choices reach the bulk apply.
    struct Case {
        const char* Model;
        const char* File;
        Lines Sent;
    };
    const Case cases[] = {
        {"QEL-4201", "class2_SysConfig.txt", {":VOLT:POJ 300.0V", ":CURR:EXTS:POJ1 5.00V"}},
        // The file leaves out 100mA, which, as the top range of the milliampere block, is always kept;
        // the screen state as on class 1.
        {"QEL-4201E", "class2E_SysConfig.txt", {":CURR:POJ 10.0000A"}},
        // 0.5A is not among the kept current ranges: the range group shows the lowest kept one.
        {"QEL-4203", "class3_SysConfig.txt", {":VOLT:POJ 1000.0V", ":CURR:EXTS:POJ2 2.00V"}},
        {"QEL-4202-HC",
         "class4HC_SysConfig.txt",
         {":CURR:POJ 500.0mA", ":CURR:EXTS:POJ1 5.00V", ":CURR:EXTS:POJ2 25.0mV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model);
        ASSERT_TRUE(Connect(c.Model));
        const QString loaded = Path(QString("peak-%1_SysConfig.txt").arg(c.Model));
        WriteFile(loaded,
                  ReadFile(QString::fromStdString(std::string(TESSIVAR_CONFIG_GOLDEN_DIR) + "/" + c.File)));
        const Lines log = LoadFile(loaded);
        for (const std::string& line : c.Sent)
            EXPECT_TRUE(Any(log, line)) << line;
    }
}

namespace {

// Full set-ups of every layout, far from the instrument's start values: ranges, skipping and
// peak-over, sync, filters, harmonics, update rate, averaging, scaling, sensor ratios, analog
// output, screen, display page and integrator.
// Left out of the comparison: the page's own choices (chart options, the element shown), the
// integrator function (not among the bulk apply's settings), texts a file may write in another
// form than the page ("12.5", "(null)"), what every connection sets itself (max hold off,
// measurement page, screen on, 250 ms update rate), and the columns named with each model.
struct ReconnectCase {
    const char* Model;
    const char* File;
    std::set<std::string> Unchecked; // besides the page's own choices
};

void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.Model; }

const ReconnectCase kReconnectCases[] = {
    // The connection sets the basic family's averaging to 2 (and its integrator reset does
    // too); no settings memory holds the screen state.
    {"QEL-4102",
     "class1_SysConfig.txt",
     {"PTRatio", "CTRatio", "SetTime_SS", "Average", "ShowLCDScreen", "DisplayPage", "MaxHold"}},
    // The bulk apply sends the D/A channels one by one, never the preconfigured format.
    {"QEL-4201", "class2_SysConfig.txt", {"UpdateRate", "DA_Format", "DisplayPage"}},
    // The file leaves out 100mA, which, as the top range of the milliampere block, is always kept;
    // the screen state as on class 1.
    {"QEL-4201E",
     "class2E_SysConfig.txt",
     {"MaxHold", "UpdateRate", "ShowLCDScreen", "DisplayPage", "CurrentConfig"}},
    // 0.5A is not among the kept current ranges: the range group shows the lowest kept one.
    {"QEL-4203", "class3_SysConfig.txt", {"CurrentRange", "MaxHold", "UpdateRate", "DisplayPage"}},
    // With the harmonics off the bulk apply leaves the harmonics source, and with a fixed update
    // rate the automatic rate's source; the D/A format as on class 2.
    {"QEL-4202-HC",
     "class4HC_SysConfig.txt",
     {"HarmonicsSync", "MaxHold", "TimeOutSync", "DA_Format", "DisplayPage"}},
};

class SysConfigReconnect : public SysConfigLoad, public ::testing::WithParamInterface<ReconnectCase>
{
};

} // namespace

TEST_P(SysConfigReconnect, AReconnectAfterALoadShowsTheWholeSetUpOfTheFile)
{
    const ReconnectCase& c = GetParam();
    std::set<std::string> unchecked{"GraphVA", "GraphHarmonics", "RatioElemCh", "ExtElemCh", "Function"};
    unchecked.insert(c.Unchecked.begin(), c.Unchecked.end());
    ASSERT_TRUE(Connect(c.Model));
    const std::string golden =
        ReadFile(QString::fromStdString(std::string(TESSIVAR_CONFIG_GOLDEN_DIR) + "/" + c.File));
    ASSERT_FALSE(golden.empty());
    const QString loaded = Path(QString("loaded-%1_SysConfig.txt").arg(c.Model));
    WriteFile(loaded, golden);
    LoadFile(loaded);
    ASSERT_FALSE(form->OffLine);
    EXPECT_TRUE(MessageBoxes::Texts().empty());

    // A fresh window's recall fills its pages from the instrument alone.
    ASSERT_TRUE(ReconnectAFreshWindow());
    const std::string again = ReadFile(SaveFile(QString("again-%1.txt").arg(c.Model)));
    std::vector<std::string> back = SetUpColumns(again);
    std::vector<std::string> file = SetUpColumns(golden);
    ASSERT_EQ(back.size(), file.size());
    ASSERT_GT(file.size(), 20u);
    for (size_t i = 0; i < file.size(); ++i) {
        const std::string name = file[i].substr(0, file[i].find('='));
        if (unchecked.count(name) != 0)
            back[i] = file[i];
    }
    EXPECT_EQ(back, file);
}

INSTANTIATE_TEST_SUITE_P(Models, SysConfigReconnect, ::testing::ValuesIn(kReconnectCases),
                         [](const ::testing::TestParamInfo<ReconnectCase>& info) {
                             std::string name = info.param.Model;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(SysConfigLoad, ASaveWithEveryElementChosenKeepsTheElementsOwnSensorRatios)
{
    // The Save checks the sensor ratio edits as if they were left; with every element chosen only a
    // value typed since goes out to all elements.
    struct Case {
        const char* Typed; // nothing: the edit as the recall left it
        bool SentToAll;
        const char* Ext1Ratio2;
    };
    const Case cases[] = {{nullptr, false, "Ext1Ratio_2=2.5"}, {"3", true, "Ext1Ratio_2=3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed == nullptr ? "unchanged" : c.Typed);
        ASSERT_TRUE(Connect("QEL-4203"));
        Instrument().Handle(":INPUT:CURRENT:SRATIO:ELEMENT2 2.500,EXT1", sim::Link::Tcp);
        ASSERT_TRUE(ReconnectAFreshWindow());
        ASSERT_EQ(form->SentSettings34[Settings34::ExtRatioElement], 0);
        if (c.Typed != nullptr)
            form->Ext1Edit->SetText(c.Typed);
        Instrument().ClearLog();
        const std::string saved = ReadFile(SaveFile(c.Typed == nullptr ? "kept.txt" : "typed.txt"));
        EXPECT_EQ(Any(Log(), ":INPUT:CURRENT:SRATIO:ALL1"), c.SentToAll);
        EXPECT_FALSE(Any(Log(), ":INPUT:CURRENT:SRATIO:ALL2"));
        const std::vector<std::string> columns = SetUpColumns(saved);
        EXPECT_NE(std::find(columns.begin(), columns.end(), c.Ext1Ratio2), columns.end());
    }
}
