// Every control a file carries comes back from a written file as it was: each item of each
// radio group and combo box, both states of each box, edit texts with the ratios 1.005,
// 0.012 and 9999.999, each kept range, each peak-over choice, each fixed range of each input
// (as the range members the bulk apply sends), the element values of classes 3 and 4, the
// log options, the integrator and the list.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/ConfigFixture.h"
#include "config/SysConfigFile.h"
#include "settings/RatioText.h"

namespace {

// A column and the control it is written from and read into, as the layout tables name them.
struct Bound {
    // CheckControls uses this only as the trace label of a failure. It looks nothing up by it,
    // which is why the multi-element test can give twelve channels the same two names.
    const char* Column;
    // A bound carries one control. CheckControls takes the first pointer that is set, in the order
    // Radio, Box, Edit, Checks, and falls through to Combo without a null check, so a bound with
    // no control at all must not be built.
    TRadioGroup* Radio = nullptr;
    TCheckBox* Box = nullptr;
    TEdit* Edit = nullptr;
    TComboBox* Combo = nullptr;
    TCheckGroup* Checks = nullptr;
    // For an edit these are the values tried, and an empty list would run no trip. For a combo a
    // non-empty list switches the check from walking the item indexes to setting texts.
    std::vector<QString> Texts = {}; // edit texts, or peak-over texts
};

// This helper and the ones below fill Bound by position, with a nullptr for each member skipped,
// so a change to the member order has to be made in their lists too.
Bound R(const char* column, TRadioGroup* radio) { return {column, radio}; }
Bound B(const char* column, TCheckBox* box) { return {column, nullptr, box}; }
Bound E(const char* column, TEdit* edit, std::vector<QString> texts)
{
    return {column, nullptr, nullptr, edit, nullptr, nullptr, std::move(texts)};
}
Bound C(const char* column, TComboBox* combo) { return {column, nullptr, nullptr, nullptr, combo}; }
Bound K(const char* column, TCheckGroup* checks)
{
    return {column, nullptr, nullptr, nullptr, nullptr, checks};
}
// Sets the combo and its texts together, which is what leads CheckControls into the text branch. C
// leaves the texts empty, so its combo is walked by index.
Bound P(const char* column, TComboBox* combo, std::vector<QString> texts)
{
    return {column, nullptr, nullptr, nullptr, combo, nullptr, std::move(texts)};
}

// 1.005 has no exact binary form: multiplied by 1000 as a double it falls just below 1005, so a
// conversion that cuts instead of rounding would bring back 1.004.
const std::vector<QString> kRatios{"1.005", "0.012", "9999.999"};
const std::vector<QString> kWholes{"0", "7", "9999"};
// Stops at 59 where kWholes goes to 9999, for the fields that hold minutes or seconds.
const std::vector<QString> kMinutes{"0", "7", "59"};
// The empty text is a value of its own here: it has to come back empty, not as 0.
const std::vector<QString> kTimes{"0", "12", ""};

// The trips of one test share one form and one file name, and each control stays at the last value
// its check gave it. Later checks therefore run on the page that the earlier ones left.
class SysConfigRoundTrip : public ConfigSimTest
{
protected:
    // Writes the page, disturbs it, reads the file back. A trip that fails is recorded, and the checks
    // after it go on with the page as the trip left it.
    void RoundTrip(const std::function<void()>& disturb)
    {
        // The name is the same for each trip, so the return after a failed write also keeps a file
        // from an earlier trip from being read as this one's result.
        const std::string path = Path("trip_SysConfig.txt").toStdString();
        if (!form->WriteSysConfigFile(path)) {
            ADD_FAILURE() << "the page was not written to " << path;
            return;
        }
        // Has to run between the write and the read. Without it a control that the reader skips
        // would still hold the written value, and the check after the trip would pass for nothing.
        disturb();
        // Reading and applying are two steps: a refused file gives an empty optional and returns
        // before ApplySysConfig, so the page keeps the disturbed values and the caller's checks
        // fail as well.
        std::optional<SysConfigContent> content = form->ReadSysConfigFile(path);
        if (!content) {
            std::string texts;
            // The empty optional carries no reason, so the message box texts are gathered into the
            // failure to show why the file was turned down.
            for (const QString& text : MessageBoxes::Texts())
                texts += " " + text.toStdString();
            ADD_FAILURE() << "the file was refused:" << texts;
            return;
        }
        form->ApplySysConfig(*content);
        // Applying goes through the simulated link, so a lost link is reported by itself here.
        // Otherwise it would show up only as wrong values in the checks that follow.
        if (form->OffLine) {
            ADD_FAILURE() << "the link was lost applying the file";
            return;
        }
        // Ends the range settling that an apply may leave pending, before the caller checks the
        // range members or starts another trip.
        EndRangeSettle();
    }

    // Runs one whole trip for each value of each control, so the cost grows with the items and
    // texts listed. Each branch sets a value, lets the trip disturb it with a different one, and
    // compares.
    void CheckControls(const std::vector<Bound>& bounds)
    {
        for (const Bound& b : bounds) {
            SCOPED_TRACE(b.Column);
            if (b.Radio != nullptr) {
                const int count = b.Radio->Items().Count();
                // With a single item the disturbance below would select the same item again, (0 +
                // 1) % 1 = 0, and the trip would prove nothing.
                EXPECT_GT(count, 1);
                for (int item = 0; item < count; ++item) {
                    b.Radio->SetItemIndex(item);
                    // Moves on to the next item and wraps at the end: with three items, item 2 is
                    // disturbed to (2 + 1) % 3 = 0, so the control differs from the written item
                    // each time.
                    RoundTrip([&] { b.Radio->SetItemIndex((item + 1) % count); });
                    EXPECT_EQ(b.Radio->ItemIndex(), item);
                }
            } else if (b.Box != nullptr) {
                for (bool checked : {true, false}) {
                    b.Box->SetCheckedNoClick(checked);
                    RoundTrip([&] { b.Box->SetCheckedNoClick(!checked); });
                    EXPECT_EQ(b.Box->Checked(), checked);
                }
            } else if (b.Edit != nullptr) {
                for (const QString& text : b.Texts) {
                    b.Edit->SetTextNoChange(text);
                    // The text "5" must stay out of the lists given to E, or the disturbance would
                    // equal the value under test.
                    RoundTrip([&] { b.Edit->SetTextNoChange("5"); });
                    // Compares the text itself, not its number: "1.000" has to come back with its
                    // zeros and "" has to stay empty.
                    EXPECT_EQ(b.Edit->Text(), text);
                }
            } else if (b.Checks != nullptr) {
                const int count = b.Checks->Items().Count();
                // One set for each single item, then one with all of them: four items make five
                // trips. A single ticked item shows when two positions are swapped or shifted,
                // which the full set alone could not.
                std::vector<std::vector<bool>> sets;
                for (int item = 0; item < count; ++item) {
                    std::vector<bool> one(static_cast<size_t>(count), false);
                    one[static_cast<size_t>(item)] = true;
                    sets.push_back(one);
                }
                sets.push_back(std::vector<bool>(static_cast<size_t>(count), true));
                for (const std::vector<bool>& set : sets) {
                    for (int item = 0; item < count; ++item)
                        b.Checks->SetChecked(item, set[static_cast<size_t>(item)]);
                    // Inverts each item, so that all of them differ from the written set and an
                    // item the reader leaves alone is caught by its index.
                    RoundTrip([&] {
                        for (int item = 0; item < count; ++item)
                            b.Checks->SetChecked(item, !set[static_cast<size_t>(item)]);
                    });
                    for (int item = 0; item < count; ++item)
                        EXPECT_EQ(b.Checks->Checked(item), set[static_cast<size_t>(item)]) << item;
                }
            } else if (!b.Texts.empty()) {
                for (const QString& text : b.Texts) {
                    b.Combo->SetText(text);
                    // "Off" is disturbed with the last text of the list and the other texts with
                    // "Off". This needs at least one range text after "Off", since otherwise the
                    // two would be the same.
                    RoundTrip([&] { b.Combo->SetText(text == "Off" ? b.Texts.back() : "Off"); });
                    EXPECT_EQ(b.Combo->Text(), text);
                }
            } else {
                // Reached by combos without texts. Their items must be filled before CheckControls
                // is called, because the count is taken from the control here.
                const int count = b.Combo->Items().Count();
                EXPECT_GT(count, 1);
                for (int item = 0; item < count; ++item) {
                    b.Combo->SetItemIndex(item);
                    RoundTrip([&] { b.Combo->SetItemIndex((item + 1) % count); });
                    EXPECT_EQ(b.Combo->ItemIndex(), item);
                }
            }
        }
    }

    // Each fixed range of an input is written from its radio group's item and read into the range
    // members; "Auto" ticks the box and leaves them.
    void CheckRange(TCheckBox* autoBox, TRadioGroup* group, int* cache, int& config, RangeInput input,
                    TRadioGroup* extState = nullptr, int extItem = 0)
    {
        SCOPED_TRACE(std::string(RangeKindText(input)));
        // The current and sensor inputs share one auto box and one configured range member, so the
        // input choice has to be on the right item before a range is written. A null extState
        // leaves the page's choice as it is.
        if (extState != nullptr)
            extState->SetItemIndex(extItem);
        for (int item = 0; item < group->Items().Count(); ++item) {
            autoBox->SetCheckedNoClick(false);
            group->SetItemIndex(item);
            // Ticks the auto box and spoils both range members, so the apply has to clear the box
            // and fill them again. For item 0 the configured member is already at the expected
            // value, and there the cache's 99 is what shows that the apply wrote.
            RoundTrip([&] {
                autoBox->SetCheckedNoClick(true);
                *cache = 99;
                config = 0;
            });
            EXPECT_FALSE(autoBox->Checked());
            // The group's item index is the range number in both members: item 2 has to give 2 in
            // the configured range and in the last-sent cache.
            EXPECT_EQ(config, item);
            EXPECT_EQ(*cache, item);
        }
        // The other half of the rule: with "Auto" written, an apply may not store a range. The
        // cache is set to 3 before the write and the configured range to 0 in the disturbance, and
        // both have to be found unchanged.
        autoBox->SetCheckedNoClick(true);
        *cache = 3;
        RoundTrip([&] {
            autoBox->SetCheckedNoClick(false);
            config = 0;
        });
        EXPECT_TRUE(autoBox->Checked());
        EXPECT_EQ(config, 0);
        EXPECT_EQ(*cache, 3);
    }

    // Checks what surrounds the measuring controls: first the log options, then the list. It
    // replaces the list several times and leaves it in its reset state, so each test calls it
    // last.
    void CheckFrame()
    {
        form->LogCheck->SetCheckedNoClick(true);
        form->LogTimeEdit->SetTextNoChange("3600");
        // The name has spaces and two letters outside ASCII, given as UTF-8 bytes, so it comes
        // back whole only if the writer and the reader agree on the encoding. The escape ends
        // before the "t" because that is no hex digit.
        form->LogFileNameEdit->SetTextNoChange(QString::fromUtf8("my log \xC3\xA9t\xC3\xA9"));
        RoundTrip([&] {
            form->LogCheck->SetCheckedNoClick(false);
            form->LogTimeEdit->SetTextNoChange("1");
            form->LogFileNameEdit->SetTextNoChange("x");
        });
        EXPECT_TRUE(form->LogCheck->Checked());
        EXPECT_EQ(form->LogTimeEdit->Text(), "3600");
        EXPECT_EQ(form->LogFileNameEdit->Text(), QString::fromUtf8("my log \xC3\xA9t\xC3\xA9"));
        form->LogFileNameEdit->SetTextNoChange("");
        // An empty name in the file has to replace the "x", so an empty value counts as content
        // and not as a missing one.
        RoundTrip([&] { form->LogFileNameEdit->SetTextNoChange("x"); });
        EXPECT_EQ(form->LogFileNameEdit->Text(), "");

        // The list: twelve rows with an empty cell come back as they were.
        const bool multi = form->ModelClass >= 3;
        // Classes 3 and 4 have a third column for the element and a grid of their own. Row 4 has
        // no item name, to show that an empty cell neither shifts nor drops the rows after it.
        std::vector<std::vector<QString>> rows;
        for (int row = 1; row <= 12; ++row)
            rows.push_back(multi ? std::vector<QString>{QString::number(row), row == 4 ? "" : "P", "SIGMA"}
                                 : std::vector<QString>{QString::number(row), row == 4 ? "" : "PF"});
        SetList(rows);
        // Shrinks the list to one row, so the apply has to grow the grid and the count back to
        // twelve and not just overwrite cells.
        RoundTrip([&] { SetList({{"1", "V"}}); });
        TStringGrid* grid = multi ? form->ListMeasGrid1 : form->ListMeasGrid;
        // Twelve item rows and the header row.
        EXPECT_EQ(grid->RowCount(), 13);
        EXPECT_EQ(form->ListItemCount, 12);
        // Slot 0 of the codes holds the count, and the code of a row sits at the row's own number.
        EXPECT_EQ(form->ListItemCodes[0], 12);
        // Grid rows start at 1 below the header while the vector starts at 0, so grid row 4 is
        // compared with rows[3]. Cells takes the column first.
        for (int row = 1; row <= 12; ++row)
            for (size_t column = 0; column < rows[0].size(); ++column)
                EXPECT_EQ(grid->Cells(static_cast<int>(column), row),
                          rows[static_cast<size_t>(row - 1)][column])
                    << row << " " << column;

        // A list shorter than the first rows: the rows it leaves are numbered and show and poll a
        // new row's item, not the one they held before.
        const int resetRows = form->ModelClass == 1 ? 8 : 10;
        SetList({multi ? std::vector<QString>{"1", "PF", "2"} : std::vector<QString>{"1", "PF"}});
        // Three rows of "PF" stand in the grid before the one-row file is applied. Rows 2 and 3
        // would still show "PF" if the apply filled in the file's rows without resetting the rest.
        RoundTrip([&] {
            std::vector<std::vector<QString>> before;
            for (int row = 1; row <= 3; ++row)
                before.push_back(multi ? std::vector<QString>{QString::number(row), "PF", "SIGMA"}
                                       : std::vector<QString>{QString::number(row), "PF"});
            SetList(before);
        });
        // A short list does not shrink the grid to its own length: class 1 has 8 rows and the
        // header, 9 in all, and the other classes have 11.
        EXPECT_EQ(grid->RowCount(), resetRows + 1);
        EXPECT_EQ(form->ListItemCount, resetRows);
        EXPECT_EQ(grid->Cells(1, 1), "PF");
        for (int row = 2; row <= resetRows; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(grid->Cells(0, row), QString::number(row));
            // A new class 1 row may show either of two names, and both are accepted. The code
            // checked below has to be 0 in either case.
            if (form->ModelClass == 1) {
                EXPECT_TRUE(grid->Cells(1, row) == "Vrms" || grid->Cells(1, row) == "Vdc");
            } else {
                EXPECT_EQ(grid->Cells(1, row), "V");
            }
            if (multi) {
                // The cell shows the element counted from 1 and the member holds it counted from
                // 0, so the text "1" goes with the value 0.
                EXPECT_EQ(grid->Cells(2, row), "1");
                EXPECT_EQ(form->ListItemElements[static_cast<size_t>(row)], 0);
            }
            // The code is checked beside the cell text because the two are held apart: a row could
            // show the new item and still poll the old one.
            EXPECT_EQ(form->ListItemCodes[static_cast<size_t>(row)], 0);
        }
    }

    // The peak-over texts a kind may take: "Off" and its ranges under the crest factor in use.
    std::vector<QString> PeakOverTexts(RangeInput input)
    {
        // The captions depend on the crest factor in the form's cache at the moment of the call,
        // so the list has to be built again after each change of crest factor.
        std::vector<QString> texts{"Off"};
        RangeTableChoice choice = form->RangeChoiceOfCache();
        for (int range = 0; range < RangeCount(input, form->ModelClass); ++range)
            texts.push_back(QString::fromStdString(std::string(RangeCaption(input, choice, range))));
        return texts;
    }

    // One input's range controls: its peak-over combo (none on class 1), its auto box and fixed
    // range group, the range members it is read into, and the input choice item that shows it.
    struct InputRanges {
        // Null together with PeakOver on class 1. CheckRangesUnderEachCrestFactor then makes no
        // bound for the input and checks its ranges alone.
        const char* PeakOverColumn;
        TComboBox* PeakOver;
        RangeInput Input;
        TCheckBox* AutoBox;
        TRadioGroup* Group;
        // Points at the input's own slot in the form's last-sent settings. The current and sensor
        // inputs have separate slots here but share one Config, so the slot is what tells which
        // input the range was read into.
        int* Cache;
        int* Config;
        int ExtItem = -1; // -1: the page has no input choice for it
    };

    // Under each crest factor in turn: the peak-over choices, then each fixed range and "Auto".
    void CheckRangesUnderEachCrestFactor(TRadioGroup* crestFactors, std::initializer_list<int> order,
                                         const std::vector<InputRanges>& inputs)
    {
        // The order is the caller's, so a test can start from a crest factor other than item 0.
        for (int crestFactor : order) {
            // The crest factor has to reach the form's cache, and its settling has to end, before
            // PeakOverTexts asks for the captions. With the old factor still cached, the texts
            // would come from the wrong range table.
            crestFactors->UserSelect(crestFactor);
            EndRangeSettle();
            std::vector<Bound> peakOvers;
            for (const InputRanges& in : inputs)
                if (in.PeakOver != nullptr)
                    peakOvers.push_back(P(in.PeakOverColumn, in.PeakOver, PeakOverTexts(in.Input)));
            if (!peakOvers.empty())
                CheckControls(peakOvers);
            // The clamp keeps -1 from being passed as an item. The group pointer is null in that
            // case, so the 0 put in its place is not used.
            for (const InputRanges& in : inputs)
                CheckRange(in.AutoBox, in.Group, in.Cache, *in.Config, in.Input,
                           in.ExtItem >= 0 ? form->ExtState : nullptr, std::max(in.ExtItem, 0));
        }
    }
};

} // namespace

TEST_F(SysConfigRoundTrip, ClassOne)
{
    // An assertion, not an expectation: the controls and range tables checked below depend on the
    // connected model, so nothing after a failed connection would mean anything.
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    CheckControls({R("MeasureMode", f.MeasMode),
                   R("CrestFactor", f.CFSetup),
                   R("SyncSource", f.SyncSourceSetup),
                   R("Filter", f.FilterSetup),
                   R("AutoZero", f.AutoZeroSetup),
                   R("Harmonics", f.THDSetup),
                   R("Average", f.AVGSetup),
                   B("PTState", f.PTCheck),
                   E("PTRatio", f.PTEdit, {"12.5", "", "1.000"}),
                   B("CTState", f.CTCheck),
                   E("CTRatio", f.CTEdit, {"9999.999", "", "1"}),
                   R("ShowLCDScreen", f.ShowLCDScreen),
                   C("DisplayPage", f.DisplayPage),
                   B("GraphVA", f.VoltCurrentGraph),
                   B("GraphHarmonics", f.THDGraph),
                   R("MaxHold", f.MaxHold),
                   B("V/A_RangeSkippingConfig", f.VAConfigCheckBox),
                   K("VoltageConfig", f.VoltRangeConfig),
                   K("CurrentConfig", f.CurrentRangeConfig),
                   R("Mode", f.IntegMode),
                   R("Function", f.IntegFunc),
                   E("SetTime_HH", f.IntegSetTimeHHEdit, kTimes),
                   E("SetTime_MM", f.IntegSetTimeMMEdit, kTimes),
                   E("SetTime_SS", f.IntegSetTimeSSEdit, kTimes)});
    // A reference, not a copy: the slot addresses taken from it have to lie in the form's own
    // array, where the apply writes.
    auto& cache = f.SentSettings1;
    CheckRangesUnderEachCrestFactor(
        f.CFSetup, {0, 1},
        {{nullptr, nullptr, RangeInput::Voltage, f.VoltAutoCheckBox, f.VoltRange,
          &cache[Settings1::SentVoltRange], &f.RangeState.ConfigVoltRange},
         {nullptr, nullptr, RangeInput::Current, f.CurrentAutoCheckBox, f.CurrentRange,
          &cache[Settings1::SentCurrentRange], &f.RangeState.ConfigCurrentRange}});
    CheckFrame();
}

TEST_F(SysConfigRoundTrip, ClassTwo)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // The output combos take their items from this call. It has to come before CheckControls,
    // which expects more than one item in each combo.
    for (int channel = 1; channel <= 4; ++channel)
        f.FillAnalogOutputItemLists(channel);
    CheckControls({R("MeasureMode", f.MeasMode1),
                   R("CrestFactor", f.CFSetup1),
                   R("SyncSource", f.SyncSourceSetup1),
                   R("LineFilter", f.FilterLineSetup),
                   R("FreqFilter", f.FilterFreqSetup),
                   R("Harmonics", f.THDSetup1),
                   E("HarmonicsOrder", f.HarmOrderSetupEdit, kWholes),
                   R("AutoZero", f.AutoZeroSetup1),
                   R("MaxHold", f.MaxHold1),
                   R("UpdateRate", f.UpdateSetup),
                   R("TimeOut", f.UpdateTimeOutSetup),
                   R("AverageState", f.AvgState),
                   R("AverageType", f.AvgType),
                   R("AverageCount", f.AvgCount),
                   B("VTState", f.RatioVTCheck),
                   E("VTRatio", f.RatioVTEdit, kRatios),
                   B("CTState", f.RatioCTCheck),
                   E("CTRatio", f.RatioCTEdit, kRatios),
                   B("SFState", f.RatioSFCheck),
                   E("SFRatio", f.RatioSFEdit, kRatios),
                   R("ExtState", f.ExtState),
                   E("Ext1Ratio", f.Ext1Edit, kRatios),
                   E("Ext2Ratio", f.Ext2Edit, kRatios),
                   R("DA_Format", f.DAFormat),
                   E("DA_Rated_Integ(HH)", f.DAInteg_H_Edit, kWholes),
                   E("DA_Rated_Integ(MM)", f.DAInteg_M_Edit, kMinutes),
                   E("DA_Rated_Integ(SS)", f.DAInteg_S_Edit, kMinutes),
                   C("DA_Ch1", f.DACH[1]),
                   C("DA_Ch2", f.DACH[2]),
                   C("DA_Ch3", f.DACH[3]),
                   C("DA_Ch4", f.DACH[4]),
                   R("ShowLCDScreen", f.ShowLCDScreen1),
                   C("DisplayPage", f.DisplayPage1),
                   B("GraphVA", f.VoltCurrentGraph),
                   B("GraphHarmonics", f.THDGraph),
                   B("V/A/Ext_RangeSkippingConfig", f.VAExtConfigCheckBox),
                   K("VoltageConfig", f.VoltRangeConfig1),
                   K("CurrentConfig", f.CurrentRangeConfig1),
                   K("Ext1Config", f.Ext1RangeConfig),
                   K("Ext2Config", f.Ext2RangeConfig),
                   R("Mode", f.IntegMode),
                   R("Function", f.IntegFunc),
                   E("SetTime_HH", f.IntegSetTimeHHEdit, kTimes)});
    auto& cache = f.SentSettings2;
    // The three inputs after the voltage share the auto box and ConfigCurrentRange. Their input
    // choice items 0, 1 and 2 and their own cache slots keep them apart.
    CheckRangesUnderEachCrestFactor(
        f.CFSetup1, {0, 1, 2},
        {{"VoltagePeakOver", f.VoltPeakOver, RangeInput::Voltage, f.VoltAutoCheckBox1, f.VoltRange1,
          &cache[Settings2::SentVoltRange], &f.RangeState.ConfigVoltRange},
         {"CurrentPeakOver", f.CurrentPeakOver, RangeInput::Current, f.CurrentAutoCheckBox1, f.CurrentRange1,
          &cache[Settings2::SentCurrentRange], &f.RangeState.ConfigCurrentRange, 0},
         {"Ext1PeakOver", f.Ext1PeakOver, RangeInput::Ext1, f.CurrentAutoCheckBox1, f.Ext1Range,
          &cache[Settings2::SentExt1Range], &f.RangeState.ConfigCurrentRange, 1},
         {"Ext2PeakOver", f.Ext2PeakOver, RangeInput::Ext2, f.CurrentAutoCheckBox1, f.Ext2Range,
          &cache[Settings2::SentExt2Range], &f.RangeState.ConfigCurrentRange, 2}});
    CheckFrame();
}

TEST_F(SysConfigRoundTrip, TheEEdition)
{
    ASSERT_TRUE(Connect("QEL-4201E"));
    TQELForm& f = *form;
    // A shorter table than class 2's: it has no ratio, sensor or analog output columns, and the
    // range skipping column goes by another name although it is tied to the same box.
    CheckControls({R("MeasureMode", f.MeasMode1),
                   R("CrestFactor", f.CFSetup1),
                   R("SyncSource", f.SyncSourceSetup1),
                   R("LineFilter", f.FilterLineSetup),
                   R("FreqFilter", f.FilterFreqSetup),
                   R("Harmonics", f.THDSetup1),
                   E("HarmonicsOrder", f.HarmOrderSetupEdit, kWholes),
                   R("AutoZero", f.AutoZeroSetup1),
                   R("MaxHold", f.MaxHold1),
                   R("UpdateRate", f.UpdateSetup),
                   R("TimeOut", f.UpdateTimeOutSetup),
                   R("AverageState", f.AvgState),
                   R("AverageType", f.AvgType),
                   R("AverageCount", f.AvgCount),
                   R("ShowLCDScreen", f.ShowLCDScreen1),
                   C("DisplayPage", f.DisplayPage1),
                   B("GraphVA", f.VoltCurrentGraph),
                   B("GraphHarmonics", f.THDGraph),
                   B("V/A_RangeSkippingConfig", f.VAExtConfigCheckBox),
                   K("VoltageConfig", f.VoltRangeConfig1),
                   K("CurrentConfig", f.CurrentRangeConfig1),
                   R("Mode", f.IntegMode),
                   R("Function", f.IntegFunc)});
    // The current input is given choice item 2 below, the item that means Ext2 in the class 2
    // test. Its range must still arrive in SentCurrentRange.
    auto& cache = f.SentSettings2;
    // The edition has one current input, whatever the hidden input choice says.
    CheckRangesUnderEachCrestFactor(
        f.CFSetup1, {1, 2, 0},
        {{"VoltagePeakOver", f.VoltPeakOver, RangeInput::Voltage, f.VoltAutoCheckBox1, f.VoltRange1,
          &cache[Settings2::SentVoltRange], &f.RangeState.ConfigVoltRange},
         {"CurrentPeakOver", f.CurrentPeakOver, RangeInput::Current, f.CurrentAutoCheckBox1, f.CurrentRange1,
          &cache[Settings2::SentCurrentRange], &f.RangeState.ConfigCurrentRange, 2}});
    CheckFrame();
}

// The parameter is the model name passed to Connect, so the whole test runs once for each name in
// the list at the end.
class SysConfigRoundTripMulti : public SysConfigRoundTrip, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SysConfigRoundTripMulti, ClassesThreeAndFour)
{
    ASSERT_TRUE(Connect(GetParam()));
    TQELForm& f = *form;
    for (int channel = 1; channel <= 12; ++channel)
        f.FillAnalogOutputItemLists(channel);
    std::vector<Bound> bounds = {
        R("MeasureMode", f.MeasMode1),
        R("CrestFactor", f.CFSetup1),
        R("SyncSource", f.SyncSourceSetup1),
        R("LineFilter", f.FilterLineSetup),
        R("FreqFilter", f.FilterFreqSetup),
        R("Harmonics", f.THDSetup1),
        E("HarmonicsOrder", f.HarmOrderSetupEdit, kWholes),
        C("HarmonicsSync", f.HarmSyncStepComboBox),
        R("AutoZero", f.AutoZeroSetup1),
        R("MaxHold", f.MaxHold1),
        R("UpdateRate", f.UpdateSetup),
        R("TimeOut", f.UpdateTimeOutSetup),
        C("TimeOutSync", f.UpdateTimeOutSyncSetupComboBox),
        R("AVG_State", f.AvgState),
        R("AVG_Type", f.AvgType),
        R("Avg_Count", f.AvgCount),
        R("RatioElemCh", f.RatioElementRadioGroup),
        R("ExtState", f.ExtState),
        R("ExtElemCh", f.ExtElementRadioGroup),
        R("DA_Format", f.DAFormat),
        E("DA_Integ(HH)", f.DAInteg_H_Edit, kWholes),
        E("DA_Integ(MM)", f.DAInteg_M_Edit, kMinutes),
        E("DA_Integ(SS)", f.DAInteg_S_Edit, kMinutes),
        R("ShowLCDScreen", f.ShowLCDScreen1),
        C("DisplayPage", f.DisplayPage1),
        B("GraphVA", f.VoltCurrentGraph),
        B("GraphHarmonics", f.THDGraph),
        B("V/A/Ext_RangeSkippingConfig", f.VAExtConfigCheckBox),
        K("VoltConfig", f.VoltRangeConfig2),
        K("CurrentConfig", f.CurrentRangeConfig2),
        K("Ext1Config", f.Ext1RangeConfig),
        K("Ext2Config", f.Ext2RangeConfig),
        R("Mode", f.IntegMode),
        R("Function", f.IntegFunc),
    };
    // Channels count from 1 and are used directly as indexes, so slot 0 of both arrays is passed
    // over. The trace names the column but not the channel.
    for (int channel = 1; channel <= 12; ++channel) {
        bounds.push_back(C("DA_Ch", f.DACH_1[static_cast<size_t>(channel)]));
        bounds.push_back(C("Elem", f.DACH_Elem[static_cast<size_t>(channel)]));
    }
    CheckControls(bounds);

    // The element values: written from the caches, read back apart from them, the chosen elements shown.
    // Each ratio, and the texts the chosen elements' edits then show: element 2's SF ratio, near(17), and
    // element 3's sensor ratios, near(300) and near(301).
    struct Shown {
        // In thousandths, as the caches hold it: 1005 is shown as 1.005. The SF text is then 1005
        // + 17 = 1022, "1.022", and the Ext1 text is 1005 + 300 = 1305, "1.305".
        int Ratio;
        const char *SF, *Ext1, *Ext2;
    };
    // The last ratio is the largest the edits are tried with, so its offsets are taken off:
    // 9999999 - 17 = 9999982 gives "9999.982". For 12 the offsets have to be added, since 12 - 300
    // would be negative.
    for (const Shown& shown : {Shown{1005, "1.022", "1.305", "1.306"}, Shown{12, "0.029", "0.312", "0.313"},
                               Shown{9999999, "9999.982", "9999.699", "9999.698"}}) {
        const int ratio = shown.Ratio;
        SCOPED_TRACE(ratio);
        // Each slot its own value near the ratio, within what a ratio edit holds.
        auto near = [ratio](int k) { return ratio > 5000000 ? ratio - k : ratio + k; };
        for (int element = 0; element < 4; ++element) {
            // Even entries are on/off states and odd ones are ratios. Element 2 gets the states 0,
            // 1 and 0 from (2 + 0) % 2, (2 + 1) % 2 and (2 + 2) % 2, and its entry 5 has the
            // offset 2 * 6 + 5 = 17.
            for (int entry = 0; entry < 6; ++entry)
                f.SentSettings34[Settings34::Scaling(element, static_cast<ScalingEntry::Field>(entry))] =
                    entry % 2 == 0 ? (element + entry / 2) % 2 : near(element * 6 + entry);
            for (int x = 0; x < 2; ++x)
                f.SentSettings34[Settings34::ExtRatio(element, static_cast<ExtRatioEntry::Field>(x))] =
                    near(100 * element + x);
        }
        // The chosen element is set in the radio group and in its cache slot, so that the two
        // agree when the page is written. Elements 2 and 3 differ, so mixing up the two choices
        // would show in the edit texts.
        f.RatioElementRadioGroup->SetItemIndex(2);
        f.SentSettings34[Settings34::ScalingElement] = 2;
        f.ExtElementRadioGroup->SetItemIndex(3);
        f.SentSettings34[Settings34::ExtRatioElement] = 3;
        // Taken before the trip because the disturbance overwrites the scaling slots that the
        // loaded values are compared with.
        const auto written = f.SentSettings34;
        // No slot was written as 7: the states are 0 or 1 and the smallest ratio is 12 + 1 = 13. A
        // loaded value of 7 would therefore have come from the caches and not from the file.
        RoundTrip([&] {
            for (int element = 0; element < 4; ++element)
                for (int entry = 0; entry < 6; ++entry)
                    f.SentSettings34[Settings34::Scaling(element, static_cast<ScalingEntry::Field>(entry))] =
                        7;
        });
        for (int element = 0; element < 4; ++element) {
            // The loaded values lie flat, six to an element, so element 2's SF ratio is at 2 * 6 +
            // 5 = 17. The sensor ratios lie two to an element.
            for (int entry = 0; entry < 6; ++entry)
                EXPECT_EQ(f.LoadedScaling[static_cast<size_t>(element * 6 + entry)],
                          written[Settings34::Scaling(element, static_cast<ScalingEntry::Field>(entry))])
                    << element << " " << entry;
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(f.LoadedExtRatio[static_cast<size_t>(element * 2 + x)],
                          written[Settings34::ExtRatio(element, static_cast<ExtRatioEntry::Field>(x))]);
        }
        // The last-sent caches keep what the instrument holds.
        EXPECT_EQ(f.SentSettings34[Settings34::Scaling(1, ScalingEntry::VTRatio)], 7);
        // These are element 2's three states, 0, 1 and 0. Element 1 or 3 would show the opposite
        // of each.
        EXPECT_FALSE(f.RatioVTCheck->Checked());
        EXPECT_TRUE(f.RatioCTCheck->Checked());
        EXPECT_FALSE(f.RatioSFCheck->Checked());
        EXPECT_EQ(f.RatioSFEdit->Text().toStdString(), shown.SF);
        EXPECT_EQ(f.Ext1Edit->Text().toStdString(), shown.Ext1);
        EXPECT_EQ(f.Ext2Edit->Text().toStdString(), shown.Ext2);
        EXPECT_EQ(f.SentSettings34[Settings34::ScalingElement], 2);
        EXPECT_EQ(f.SentSettings34[Settings34::ExtRatioElement], 3);
    }

    auto& cache = f.SentSettings34;
    CheckRangesUnderEachCrestFactor(
        f.CFSetup1, {0, 1, 2},
        {{"VoltPeakOver", f.VoltPeakOver, RangeInput::Voltage, f.VoltAutoCheckBox1, f.VoltRange2,
          &cache[Settings34::SentVoltRange], &f.RangeState.ConfigVoltRange},
         {"CurrentPeakOver", f.CurrentPeakOver, RangeInput::Current, f.CurrentAutoCheckBox1, f.CurrentRange2,
          &cache[Settings34::SentCurrentRange], &f.RangeState.ConfigCurrentRange, 0},
         {"Ext1PeakOver", f.Ext1PeakOver, RangeInput::Ext1, f.CurrentAutoCheckBox1, f.Ext1Range,
          &cache[Settings34::SentExt1Range], &f.RangeState.ConfigCurrentRange, 1},
         {"Ext2PeakOver", f.Ext2PeakOver, RangeInput::Ext2, f.CurrentAutoCheckBox1, f.Ext2Range,
          &cache[Settings34::SentExt2Range], &f.RangeState.ConfigCurrentRange, 2}});
    CheckFrame();
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so the dashes are
// replaced: "QEL-4203-HC" becomes "QEL_4203_HC". The names still have to differ from one another
// afterwards.
INSTANTIATE_TEST_SUITE_P(Models, SysConfigRoundTripMulti,
                         ::testing::Values("QEL-4203", "QEL-4202", "QEL-4203-HC", "QEL-4202-HC"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });
