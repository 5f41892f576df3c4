// Save writes the set-up on the page byte for byte as the golden file of its layout says
// (the clock held, the path put in its place): class 1, class 2, the E edition, class 3 and
// the high-current class 4.
#include <algorithm>
#include <array>
#include <string>

#include <gtest/gtest.h>

#include <QFileInfo>

#include "config/ConfigFixture.h"
#include "platform/Dialogs.h"
#include "settings/RatioText.h"

namespace {

// Each test connects a model, fills the configuration page control by control, presses Save and
// compares the text on disk with a stored golden file. Classes 1 and 2 and the E edition have a
// test body each, while classes 3 and 4 run one parameterised body over a table of cases, since
// their pages also draw on values cached per element. In both styles the crest factor is chosen
// first, because that choice relabels the range lists that later steps index into. The save step
// is shared: it answers the file dialog, holds the clock and puts the written path into the golden
// text, so neither time nor directory changes the comparison.
std::string Golden(const std::string& name, const QString& path)
{
    std::string text = ReadFile(QString::fromStdString(std::string(TESSIVAR_CONFIG_GOLDEN_DIR) + "/" + name));
    // An expectation, because the ASSERT macros cannot be used in a function that returns a value.
    // An empty golden text fails here under the file's name, and the comparison in SaveAndCompare
    // still runs.
    EXPECT_FALSE(text.empty()) << name;
    const std::string placeholder = "@PATH@";
    size_t at = text.find(placeholder);
    // Only the first placeholder is replaced, so a golden file can carry the path once. A text
    // without it is compared as it stands, and the npos test keeps replace from throwing
    // out_of_range.
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), path.toStdString());
    return text;
}

// Fixture with the steps the tests share, working on the form and the dialog record inherited from
// ConfigSimTest. The parameterised fixture below derives from it, so a change to SaveAndCompare
// reaches the cases of all the classes.
class SysConfigGolden : public ConfigSimTest
{
protected:
    // The crest factor as a user chooses it: sent, and the range lists relabelled.
    [[nodiscard]] ::testing::AssertionResult ChooseCrestFactor(int item)
    {
        (form->ModelClass == 1 ? form->CFSetup : form->CFSetup1)->UserSelect(item);
        // A lost link is returned as a failure result, so the caller's ASSERT_TRUE ends the test
        // before the rest of the page is filled, and the message names the item that was being
        // chosen.
        if (form->OffLine)
            return ::testing::AssertionFailure() << "the link was lost choosing crest factor item " << item;
        EndRangeSettle();
        return ::testing::AssertionSuccess();
    }
    // Sets the whole group to exactly the listed items.
    static void Tick(TCheckGroup* group, std::initializer_list<int> items)
    {
        // The loop walks the group's own items, so boxes left ticked earlier are cleared when they
        // are not listed. A listed index at or beyond the item count is passed over without a
        // failure: {0, 5} on a list of five items would tick only item 0.
        for (int item = 0; item < group->Items().Count(); ++item)
            group->SetChecked(item, std::find(items.begin(), items.end(), item) != items.end());
    }
    // Mode and function are item indexes, while the time stays as three separate texts. A case can
    // therefore leave one of them empty, as ClassOne does with its seconds, and the golden file
    // settles what is saved for it.
    void SetIntegrator(int mode, int function, const QString& hh, const QString& mm, const QString& ss)
    {
        form->IntegMode->SetItemIndex(mode);
        form->IntegFunc->SetItemIndex(function);
        form->IntegSetTimeHHEdit->SetTextNoChange(hh);
        form->IntegSetTimeMMEdit->SetTextNoChange(mm);
        form->IntegSetTimeSSEdit->SetTextNoChange(ss);
    }
    // Time and name are put in place even when logging is off, so a case such as ClassTwo, off
    // with "3600" and no name, also pins what Save writes for an idle log.
    void SetLog(bool on, const QString& time, const QString& name)
    {
        form->LogCheck->SetCheckedNoClick(on);
        form->LogTimeEdit->SetTextNoChange(time);
        form->LogFileNameEdit->SetTextNoChange(name);
    }
    // Takes two names because the file written need not be the one picked in the dialog:
    // "bench.txt" is expected to end up as "bench_SysConfig.txt". Both are plain file names that
    // Path turns into full paths.
    void SaveAndCompare(const QString& chosen, const QString& writtenName, const std::string& golden)
    {
        // The clock stands at the moment the name is chosen: the checks before it take their own time.
        SetDialogResponder([this, chosen](TDialogRequest& request) {
            // Each request is recorded so that the count can be checked after the click; a second
            // dialog would show up there.
            dialogs.push_back(request);
            request.FileName = Path(chosen);
            HoldWallClock(QDateTime(QDate(2025, 11, 26), QTime(10, 20, 30)));
            return true;
        });
        // The responder runs inside this click, so it has to be installed beforehand, and the file
        // can be read straight afterwards.
        SaveButton()->Click();
        // These are expectations, so an unexpected message box or dialog count does not hide the
        // text comparison that follows. One failing run then shows both the complaint and the
        // difference in the file.
        EXPECT_TRUE(MessageBoxes::Texts().empty());
        EXPECT_EQ(dialogs.size(), 1u);
        const QString written = Path(writtenName);
        // The file is read under the expected name, so a save under another name fails as a text
        // mismatch. The same full path goes to Golden, which makes the path line agree wherever
        // the test directory lies.
        std::string text = ReadFile(written);
        EXPECT_EQ(text, Golden(golden, written));
    }
};

} // namespace

// Class 1 uses its own set of controls, mostly those without a number at the end, together with
// the graph, integrator and log controls that the other classes share.
TEST_F(SysConfigGolden, ClassOne)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    ASSERT_TRUE(ChooseCrestFactor(1));
    f.MeasMode->SetItemIndex(0);
    // Voltage is fixed at range item 3 and current is left on automatic, so one file covers both
    // forms. No current range is chosen for that reason.
    f.VoltAutoCheckBox->SetCheckedNoClick(false);
    f.VoltRange->SetItemIndex(3);
    f.CurrentAutoCheckBox->SetCheckedNoClick(true);
    f.SyncSourceSetup->SetItemIndex(1);
    f.FilterSetup->SetItemIndex(0);
    f.AutoZeroSetup->SetItemIndex(0);
    f.THDSetup->SetItemIndex(1);
    f.AVGSetup->SetItemIndex(4);
    f.PTCheck->SetCheckedNoClick(true);
    f.PTEdit->SetTextNoChange("12.5");
    f.CTCheck->SetCheckedNoClick(false);
    // Emptied, the CT ratio is saved as the ratio the instrument holds.
    f.CTEdit->SetTextNoChange("");
    f.ShowLCDScreen->SetItemIndex(1);
    f.DisplayPage->SetItemIndex(5);
    f.VoltCurrentGraph->SetCheckedNoClick(true);
    f.THDGraph->SetCheckedNoClick(false);
    f.MaxHold->SetItemIndex(0);
    f.VAConfigCheckBox->SetCheckedNoClick(true);
    // A partial list for voltage and items 0 to 11 for current, so the golden file holds a group
    // with gaps beside a much fuller one.
    Tick(f.VoltRangeConfig, {1, 3, 5});
    Tick(f.CurrentRangeConfig, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    SetIntegrator(1, 1, "1", "30", "");
    SetLog(true, "5", "bench run");
    // Row 6 has a number but no function, which pins how an empty row in the middle of the list is
    // saved.
    SetList({{"1", "Vdc"},
             {"2", "Idc"},
             {"3", "Time"},
             {"4", "P"},
             {"5", "VA"},
             {"6", ""},
             {"7", "PF"},
             {"8", "THDV"},
             {"9", "q-"}});
    SaveAndCompare("bench.txt", "bench_SysConfig.txt", "class1_SysConfig.txt");
}

// Class 2 has the separate line and frequency filters, the external inputs, the three ratios and
// the analogue outputs on its page. The ranges are the reverse of ClassOne: voltage automatic,
// current fixed.
TEST_F(SysConfigGolden, ClassTwo)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(ChooseCrestFactor(2));
    f.MeasMode1->SetItemIndex(3);
    f.VoltAutoCheckBox1->SetCheckedNoClick(true);
    f.CurrentAutoCheckBox1->SetCheckedNoClick(false);
    // With item 1 the external input Ext1 is in use, so the range that counts is the one in
    // Ext1Range. CurrentRange1 is left untouched here.
    f.ExtState->SetItemIndex(1);
    f.Ext1Range->SetItemIndex(2);
    f.SyncSourceSetup1->SetItemIndex(2);
    f.FilterLineSetup->SetItemIndex(0);
    f.FilterFreqSetup->SetItemIndex(1);
    f.THDSetup1->SetItemIndex(0);
    f.HarmOrderSetupEdit->SetTextNoChange("40");
    f.AutoZeroSetup1->SetItemIndex(0);
    f.MaxHold1->SetItemIndex(1);
    f.UpdateSetup->SetItemIndex(8);
    f.UpdateTimeOutSetup->SetItemIndex(2);
    // Averaging is at item 0 while type and count still get values of their own, so the file also
    // fixes what is written for them in that state.
    f.AvgState->SetItemIndex(0);
    f.AvgType->SetItemIndex(1);
    f.AvgCount->SetItemIndex(2);
    f.RatioVTCheck->SetCheckedNoClick(true);
    f.RatioVTEdit->SetTextNoChange("1.005");
    // The box is clear but the ratio differs from 1, so tick and value can be told apart in the
    // saved text. The VT and SF ratios are ticked, with SF at 9999.999.
    f.RatioCTCheck->SetCheckedNoClick(false);
    f.RatioCTEdit->SetTextNoChange("0.012");
    f.RatioSFCheck->SetCheckedNoClick(true);
    f.RatioSFEdit->SetTextNoChange("9999.999");
    f.Ext1Edit->SetTextNoChange("2.500");
    f.Ext2Edit->SetTextNoChange("10.000");
    f.DAFormat->SetItemIndex(1);
    f.DAInteg_H_Edit->SetTextNoChange("12");
    f.DAInteg_M_Edit->SetTextNoChange("30");
    f.DAInteg_S_Edit->SetTextNoChange("0");
    // Channels are numbered from 1, so element 0 of DACH is not set. The four items all differ,
    // which makes swapped channels visible in the file.
    f.DACH[1]->SetItemIndex(2);
    f.DACH[2]->SetItemIndex(11);
    f.DACH[3]->SetItemIndex(14);
    f.DACH[4]->SetItemIndex(7);
    f.ShowLCDScreen1->SetItemIndex(0);
    f.DisplayPage1->SetItemIndex(13);
    f.VoltCurrentGraph->SetCheckedNoClick(false);
    f.THDGraph->SetCheckedNoClick(true);
    f.VAExtConfigCheckBox->SetCheckedNoClick(true);
    Tick(f.VoltRangeConfig1, {0, 5});
    f.VoltPeakOver->SetText("300V");
    Tick(f.CurrentRangeConfig1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    f.CurrentPeakOver->SetText("Off");
    Tick(f.Ext1RangeConfig, {1, 2});
    f.Ext1PeakOver->SetText("5V");
    Tick(f.Ext2RangeConfig, {0, 4});
    f.Ext2PeakOver->SetText("Off");
    SetIntegrator(2, 0, "100", "0", "59");
    SetLog(false, "3600", "");
    SetList({{"1", "V"},
             {"2", "I"},
             {"3", "P"},
             {"4", "Vmn"},
             {"5", "MATH"},
             {"6", "I_Range"},
             {"7", "PF"},
             {"8", "VAR"},
             {"9", "IHz"},
             {"10", "THDI"},
             {"11", "WP+"}});
    // The chosen name already ends in _SysConfig.txt and is expected back unchanged, so the ending
    // must not be added twice.
    SaveAndCompare("bench_SysConfig.txt", "bench_SysConfig.txt", "class2_SysConfig.txt");
}

// The edition goes through the class 2 controls, but the test sets no ratios, external sensors or
// analogue outputs. Both ranges are fixed, so each has an explicit range item.
TEST_F(SysConfigGolden, TheEEdition)
{
    ASSERT_TRUE(Connect("QEL-4201E"));
    TQELForm& f = *form;
    ASSERT_TRUE(ChooseCrestFactor(1));
    f.MeasMode1->SetItemIndex(2);
    f.VoltAutoCheckBox1->SetCheckedNoClick(false);
    f.VoltRange1->SetItemIndex(0);
    f.CurrentAutoCheckBox1->SetCheckedNoClick(false);
    // The edition writes the current range whatever the (hidden) input choice says.
    f.ExtState->SetItemIndex(2);
    f.CurrentRange1->SetItemIndex(6);
    f.SyncSourceSetup1->SetItemIndex(0);
    f.FilterLineSetup->SetItemIndex(1);
    f.FilterFreqSetup->SetItemIndex(0);
    f.THDSetup1->SetItemIndex(2);
    f.HarmOrderSetupEdit->SetTextNoChange("50");
    f.AutoZeroSetup1->SetItemIndex(1);
    f.MaxHold1->SetItemIndex(0);
    f.UpdateSetup->SetItemIndex(3);
    f.UpdateTimeOutSetup->SetItemIndex(0);
    f.AvgState->SetItemIndex(1);
    f.AvgType->SetItemIndex(0);
    f.AvgCount->SetItemIndex(1);
    f.ShowLCDScreen1->SetItemIndex(1);
    f.DisplayPage1->SetItemIndex(9);
    f.VoltCurrentGraph->SetCheckedNoClick(true);
    f.THDGraph->SetCheckedNoClick(true);
    f.VAExtConfigCheckBox->SetCheckedNoClick(false);
    Tick(f.VoltRangeConfig1, {0, 1, 2, 3, 4, 5});
    f.VoltPeakOver->SetText("Off");
    Tick(f.CurrentRangeConfig1, {7, 11});
    f.CurrentPeakOver->SetText("10A");
    SetIntegrator(0, 1, "0", "0", "0");
    SetLog(true, "1", "Temp");
    SetList({{"1", "V"}, {"2", "I"}, {"3", "P"}});
    SaveAndCompare("edition.txt", "edition_SysConfig.txt", "class2E_SysConfig.txt");
}

// Classes 3 and 4: the page shows the chosen elements' cached values, as the element choices
// leave it, so the checks Save runs find nothing to send.
struct MultiSetUp {
    // The int members are item indexes for the lists and radio groups of the page, apart from the
    // ratio arrays below. SetUpPage hands them on without a range check, so they must fit the
    // lists of the model in the case.
    int CrestFactor;
    int MeasMode;
    int VoltRange;
    int ExtState;
    int CurrentRange; // of the input in use
    int SyncSource;
    int Thd;
    const char* Order;
    int HarmSync;
    int UpdateRate;
    int TimeOut;
    int TimeOutSync;
    int AvgState, AvgType, AvgCount;
    int ScalingElement, ExtElement;
    // Four elements of six entries each: VT tick, VT ratio, CT tick, CT ratio, SF tick, SF ratio.
    // A tick is 1 or 0 and a ratio is in thousandths, so 1005 stands for 1.005. Entry e of element
    // n sits at n * 6 + e.
    std::array<int, 24> Scaling;
    // Four elements of two ratios, Ext1 then Ext2, again in thousandths: element 3 has its pair at
    // indexes 6 and 7.
    std::array<int, 8> Sensors;
    int DAFormat;
    const char *DAHours, *DAMinutes, *DASeconds;
    int DisplayPage;
    bool GraphVA, GraphHarmonics, Skipping;
    // Item indexes of the ranges left ticked in each group; Tick clears the others.
    std::vector<int> VoltKept, CurrentKept, Ext1Kept, Ext2Kept;
    const char *VoltPeakOver, *CurrentPeakOver, *Ext1PeakOver, *Ext2PeakOver;
};

// A class 3 or 4 case: the model, its page, the integrator, the log and the list, and the name chosen,
// the name written and the golden file it must match.
struct MultiCase {
    // Serves as the test's name suffix as well as its printed form, so it must be unique in the
    // table and hold only letters, digits and underscores.
    const char* Name;
    const char* Model;
    MultiSetUp Page;
    int IntegMode, IntegFunction;
    const char *IntegHours, *IntegMinutes, *IntegSeconds;
    bool Log;
    const char *LogTime, *LogName;
    // Rows of number, function and element. The element is empty for functions that belong to
    // none, such as EFFi and MATH.
    std::vector<std::vector<QString>> List;
    const char *Chosen, *Written, *Golden;
};

class SysConfigGoldenMulti : public SysConfigGolden, public ::testing::WithParamInterface<MultiCase>
{
protected:
    // Fills both the page and the form's cache SentSettings34 from one set-up. The two have to
    // agree, or the checks Save runs would find a difference to send. The lists are filled and the
    // crest factor chosen before items are selected, since an index means nothing until its list
    // is in place.
    [[nodiscard]] ::testing::AssertionResult SetUpPage(const MultiSetUp& s)
    {
        TQELForm& f = *form;
        // The synchronisation source lists of the model.
        for (int channel = 1; channel <= 12; ++channel)
            f.FillAnalogOutputItemLists(channel);
        // The failure is handed up unchanged, so the ASSERT_TRUE in the test body reports the
        // crest factor message.
        if (::testing::AssertionResult chosen = ChooseCrestFactor(s.CrestFactor); !chosen)
            return chosen;
        f.MeasMode1->SetItemIndex(s.MeasMode);
        f.VoltAutoCheckBox1->SetCheckedNoClick(false);
        f.VoltRange2->SetItemIndex(s.VoltRange);
        f.CurrentAutoCheckBox1->SetCheckedNoClick(false);
        // The input decides which list takes the current range: 0 CurrentRange2, 1 Ext1Range,
        // otherwise Ext2Range. ClassThree has input 0 and range 0, so CurrentRange2 gets item 0;
        // the class 4 case has input 2 and range 4, so Ext2Range gets item 4.
        f.ExtState->SetItemIndex(s.ExtState);
        (s.ExtState == 0 ? f.CurrentRange2 : (s.ExtState == 1 ? f.Ext1Range : f.Ext2Range))
            ->SetItemIndex(s.CurrentRange);
        f.SyncSourceSetup1->SetItemIndex(s.SyncSource);
        f.FilterLineSetup->SetItemIndex(1);
        f.FilterFreqSetup->SetItemIndex(0);
        f.THDSetup1->SetItemIndex(s.Thd);
        f.HarmOrderSetupEdit->SetTextNoChange(s.Order);
        f.HarmSyncStepComboBox->SetItemIndex(s.HarmSync);
        f.AutoZeroSetup1->SetItemIndex(1);
        f.MaxHold1->SetItemIndex(0);
        f.UpdateSetup->SetItemIndex(s.UpdateRate);
        f.UpdateTimeOutSetup->SetItemIndex(s.TimeOut);
        f.UpdateTimeOutSyncSetupComboBox->SetItemIndex(s.TimeOutSync);
        f.AvgState->SetItemIndex(s.AvgState);
        f.AvgType->SetItemIndex(s.AvgType);
        f.AvgCount->SetItemIndex(s.AvgCount);
        // All four elements go into the cache, although the page can show only one at a time. Save
        // needs the others from here, since no control holds them.
        for (int element = 0; element < 4; ++element)
            for (int entry = 0; entry < 6; ++entry)
                f.SentSettings34[Settings34::Scaling(element, static_cast<ScalingEntry::Field>(entry))] =
                    s.Scaling[static_cast<size_t>(element * 6 + entry)];
        for (int element = 0; element < 4; ++element)
            for (int x = 0; x < 2; ++x)
                f.SentSettings34[Settings34::ExtRatio(element, static_cast<ExtRatioEntry::Field>(x))] =
                    s.Sensors[static_cast<size_t>(element * 2 + x)];
        // The radio group and its cached choice are set to the same element, and the fields below
        // show that element's entries.
        f.RatioElementRadioGroup->SetItemIndex(s.ScalingElement);
        f.SentSettings34[Settings34::ScalingElement] = s.ScalingElement;
        // Start of the shown element's six entries. ClassThree shows element 2, so this is 12 and
        // the entries are 1, 3000, 1, 1, 0, 1000: VT ticked at 3, CT ticked at 0.001, SF clear at
        // 1.
        const int shown = s.ScalingElement * 6;
        f.RatioVTCheck->SetCheckedNoClick(s.Scaling[static_cast<size_t>(shown)] == 1);
        f.RatioVTEdit->SetTextNoChange(
            QString::fromStdString(ThousandthsText(s.Scaling[static_cast<size_t>(shown + 1)])));
        f.RatioCTCheck->SetCheckedNoClick(s.Scaling[static_cast<size_t>(shown + 2)] == 1);
        f.RatioCTEdit->SetTextNoChange(
            QString::fromStdString(ThousandthsText(s.Scaling[static_cast<size_t>(shown + 3)])));
        f.RatioSFCheck->SetCheckedNoClick(s.Scaling[static_cast<size_t>(shown + 4)] == 1);
        f.RatioSFEdit->SetTextNoChange(
            QString::fromStdString(ThousandthsText(s.Scaling[static_cast<size_t>(shown + 5)])));
        // The sensor element is chosen separately from the scaling element. ClassThree shows
        // element 3 here, whose pair is 9999999 and 2500, or 9999.999 and 2.5.
        f.ExtElementRadioGroup->SetItemIndex(s.ExtElement);
        f.SentSettings34[Settings34::ExtRatioElement] = s.ExtElement;
        f.Ext1Edit->SetTextNoChange(
            QString::fromStdString(ThousandthsText(s.Sensors[static_cast<size_t>(s.ExtElement * 2)])));
        f.Ext2Edit->SetTextNoChange(
            QString::fromStdString(ThousandthsText(s.Sensors[static_cast<size_t>(s.ExtElement * 2 + 1)])));
        f.DAFormat->SetItemIndex(s.DAFormat);
        f.DAInteg_H_Edit->SetTextNoChange(s.DAHours);
        f.DAInteg_M_Edit->SetTextNoChange(s.DAMinutes);
        f.DAInteg_S_Edit->SetTextNoChange(s.DASeconds);
        // The cache holds the time as whole seconds, so it is worked out from the same three texts
        // as the fields. "12", "5", "9" gives 43200 + 300 + 9 = 43509.
        f.SentSettings34[Settings34::SentDAIntegTime] =
            std::atoi(s.DAHours) * 3600 + std::atoi(s.DAMinutes) * 60 + std::atoi(s.DASeconds);
        for (int channel = 1; channel <= 12; ++channel) {
            // Steps of 5 modulo 18 give the twelve channels twelve different items, so a mixed-up
            // channel shows in the file. With format 0, channel 1 gets item 5 and channel 4 gets
            // 20 % 18 = 2; format 1 moves each on by one, wrapping at 18.
            f.DACH_1[static_cast<size_t>(channel)]->SetItemIndex((channel * 5 + s.DAFormat) % 18);
            // The element cycles through 2, 3, 0, 1 from channel 1 onwards, so neighbouring
            // channels never share one.
            f.DACH_Elem[static_cast<size_t>(channel)]->SetItemIndex((channel + 1) % 4);
        }
        f.ShowLCDScreen1->SetItemIndex(0);
        f.DisplayPage1->SetItemIndex(s.DisplayPage);
        f.VoltCurrentGraph->SetCheckedNoClick(s.GraphVA);
        f.THDGraph->SetCheckedNoClick(s.GraphHarmonics);
        f.VAExtConfigCheckBox->SetCheckedNoClick(s.Skipping);
        Tick(f.VoltRangeConfig2, s.VoltKept);
        Tick(f.CurrentRangeConfig2, s.CurrentKept);
        Tick(f.Ext1RangeConfig, s.Ext1Kept);
        Tick(f.Ext2RangeConfig, s.Ext2Kept);
        f.VoltPeakOver->SetText(s.VoltPeakOver);
        f.CurrentPeakOver->SetText(s.CurrentPeakOver);
        f.Ext1PeakOver->SetText(s.Ext1PeakOver);
        f.Ext2PeakOver->SetText(s.Ext2PeakOver);
        return ::testing::AssertionSuccess();
    }
    // The sets in the table are vectors, which do not convert to the initializer_list the base
    // version takes. Declaring this one also hides the base Tick by name within the class, so a
    // braced list given here builds a vector.
    static void Tick(TCheckGroup* group, const std::vector<int>& items)
    {
        for (int item = 0; item < group->Items().Count(); ++item)
            group->SetChecked(item, std::find(items.begin(), items.end(), item) != items.end());
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MultiCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MultiCase& c, std::ostream* os) { *os << c.Name; }

// Designated initialisers must follow the order in which the members are declared. The two cases
// differ in input, shown elements, format and graphs, and also in file name: "three.txt" loses its
// ending before _SysConfig.txt is added, while "four_SysConfig.TXT" keeps its own, because the
// upper-case ending is not taken as a match.
const MultiCase kMultiCases[] = {
    {.Name = "ClassThree",
     .Model = "QEL-4203",
     .Page = {.CrestFactor = 0,
              .MeasMode = 1,
              .VoltRange = 6,
              .ExtState = 0,
              .CurrentRange = 0,
              .SyncSource = 1,
              .Thd = 1,
              .Order = "25",
              .HarmSync = 4,
              .UpdateRate = 8,
              .TimeOut = 3,
              .TimeOutSync = 5,
              .AvgState = 0,
              .AvgType = 1,
              .AvgCount = 3,
              .ScalingElement = 2,
              .ExtElement = 3,
              .Scaling = {1, 1005, 0, 1000, 1, 12,   0, 2000, 1, 1500, 0, 9999999,
                          1, 3000, 1, 1,    0, 1000, 0, 1000, 0, 1000, 1, 2500},
              .Sensors = {1000, 10000, 2500, 10000, 1, 250, 9999999, 2500},
              .DAFormat = 0,
              .DAHours = "1",
              .DAMinutes = "0",
              .DASeconds = "0",
              .DisplayPage = 5,
              .GraphVA = true,
              .GraphHarmonics = false,
              .Skipping = true,
              .VoltKept = {0, 1, 2, 3, 4, 5, 6},
              .CurrentKept = {1, 5},
              .Ext1Kept = {0},
              .Ext2Kept = {0, 1, 2, 3, 4, 5},
              .VoltPeakOver = "1000V",
              .CurrentPeakOver = "Off",
              .Ext1PeakOver = "Off",
              .Ext2PeakOver = "2V"},
     .IntegMode = 2,
     .IntegFunction = 0,
     .IntegHours = "9999",
     .IntegMinutes = "59",
     .IntegSeconds = "59",
     .Log = false,
     .LogTime = "10",
     .LogName = "three",
     .List = {{"1", "V", "1"},
              {"2", "I", "2"},
              {"3", "P", "SIGMA"},
              {"4", "EFFi", ""},
              {"5", "VHz", "3"},
              {"6", "THDV", "1"},
              {"7", "PF", "SIGMA"},
              {"8", "VAR", "2"},
              {"9", "IHz", "1"},
              {"10", "MATH", ""}},
     .Chosen = "three.txt",
     .Written = "three_SysConfig.txt",
     .Golden = "class3_SysConfig.txt"},
    // Element 2 of the two-element family is written from its cache all the same.
    {.Name = "TheHighCurrentClassFour",
     .Model = "QEL-4202-HC",
     .Page = {.CrestFactor = 2,
              .MeasMode = 0,
              .VoltRange = 6,
              .ExtState = 2,
              .CurrentRange = 4,
              .SyncSource = 0,
              .Thd = 2,
              .Order = "50",
              .HarmSync = 1,
              .UpdateRate = 1,
              .TimeOut = 0,
              .TimeOutSync = 3,
              .AvgState = 1,
              .AvgType = 0,
              .AvgCount = 0,
              .ScalingElement = 3,
              .ExtElement = 2,
              .Scaling = {0, 1000, 0, 1000, 0, 1000, 0, 1000, 0, 1000, 0, 1000,
                          1, 2500, 0, 1000, 1, 750,  0, 1000, 0, 1000, 0, 1000},
              .Sensors = {1000, 10000, 1000, 10000, 1200, 12, 1000, 10000},
              .DAFormat = 1,
              .DAHours = "12",
              .DAMinutes = "5",
              .DASeconds = "9",
              .DisplayPage = 18,
              .GraphVA = false,
              .GraphHarmonics = true,
              .Skipping = false,
              .VoltKept = {6},
              .CurrentKept = {0, 1, 2, 3, 4, 5},
              .Ext1Kept = {2},
              .Ext2Kept = {0, 5},
              .VoltPeakOver = "Off",
              .CurrentPeakOver = "0.5A",
              .Ext1PeakOver = "5V",
              .Ext2PeakOver = "25mV"},
     .IntegMode = 1,
     .IntegFunction = 1,
     .IntegHours = "2",
     .IntegMinutes = "0",
     .IntegSeconds = "0",
     .Log = true,
     .LogTime = "2",
     .LogName = "four",
     .List = {{"1", "V", "1"}, {"2", "I", "3"}, {"3", "P", "SIGMA"}},
     .Chosen = "four_SysConfig.TXT",
     .Written = "four_SysConfig.TXT_SysConfig.txt",
     .Golden = "class4HC_SysConfig.txt"},
};

// Connecting and filling the page are asserted, since a save from a half-filled page would only
// bury the first failure under a long text difference. The integrator, log and list steps are the
// same ones the single tests use.
TEST_P(SysConfigGoldenMulti, SavesThePageAsItsGoldenFile)
{
    const MultiCase& c = GetParam();
    ASSERT_TRUE(Connect(c.Model));
    ASSERT_TRUE(SetUpPage(c.Page));
    SetIntegrator(c.IntegMode, c.IntegFunction, c.IntegHours, c.IntegMinutes, c.IntegSeconds);
    SetLog(c.Log, c.LogTime, c.LogName);
    SetList(c.List);
    SaveAndCompare(c.Chosen, c.Written, c.Golden);
}

INSTANTIATE_TEST_SUITE_P(Classes, SysConfigGoldenMulti, ::testing::ValuesIn(kMultiCases),
                         [](const ::testing::TestParamInfo<MultiCase>& info) {
                             // Names each instance after its case, giving a suffix such as
                             // /ClassThree in place of an index, so test filters keep working when
                             // cases are added or reordered.
                             return std::string(info.param.Name);
                         });
