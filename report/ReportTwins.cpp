// The test report twins: one table per model class of every settings control and its twin, and
// the two copies with their rules. Copies change control state only: nothing is sent, no cache is
// touched and no handler runs.
#include "app/Qel.h"

#include <vector>

namespace {

const std::string kEEdition = "QEL-4201E";

// What a row copies.
enum class TwinState { Item, Tick, Text };

// The rule a row brings along (applied after every row has been copied):
// A the voltage range group follows the voltage auto box; B the current (and Ext) range groups follow
// the current auto box and the current input; C the harmonic order edit follows the harmonics formula;
// D towards the report, a count "1" or a rate "0.1s" becomes the next item on the twin; E the auto
// time-out follows the update rate "Auto"; F a ratio edit follows its scaling box.
enum class TwinRule { None, A, B, C, D, E, F };

struct TwinRow {
    QWidget* Main;
    QWidget* Twin;
    TwinState State;
    TwinRule Rule = TwinRule::None;
    bool NotE = false; // left out on the QEL-4201E
    // Rule F: the ratio edits that follow the box (main, twin).
    TEdit* RuleMain = nullptr;
    TEdit* RuleTwin = nullptr;
};

std::vector<TwinRow> ClassOneTwins(TQELForm& f)
{
    using S = TwinState;
    using R = TwinRule;
    return {
        {f.MeasMode, f.TestReportMeasMode, S::Item},
        {f.VAConfigCheckBox, f.TestReportVAConfigCheckBox, S::Tick},
        {f.VoltAutoCheckBox, f.TestReportVoltAutoCheckBox, S::Tick, R::A},
        {f.VoltRange, f.TestReportVoltRange, S::Item},
        {f.CurrentAutoCheckBox, f.TestReportCurrentAutoCheckBox, S::Tick, R::B},
        {f.CurrentRange, f.TestReportCurrentRange, S::Item},
        {f.SyncSourceSetup, f.TestReportSyncSourceSetup, S::Item},
        {f.FilterSetup, f.TestReportFilterSetup, S::Item},
        {f.AutoZeroSetup, f.TestReportAutoZeroSetup, S::Item},
        {f.CFSetup, f.TestReportCFSetup, S::Item},
        {f.THDSetup, f.TestReportTHDSetup, S::Item},
        {f.AVGSetup, f.TestReportAVGSetup, S::Item, R::D},
        {f.MaxHold, f.TestReportMaxHold, S::Item},
        {f.PTCheck, f.TestReportPTCheck, S::Tick},
        {f.PTEdit, f.TestReportPTEdit, S::Text},
        {f.CTCheck, f.TestReportCTCheck, S::Tick},
        {f.CTEdit, f.TestReportCTEdit, S::Text},
        {f.ShowLCDScreen, f.TestReportShowLCDScreen, S::Item},
        {f.DisplayPage, f.TestReportDisplayPage, S::Item},
    };
}

std::vector<TwinRow> ClassTwoTwins(TQELForm& f)
{
    using S = TwinState;
    using R = TwinRule;
    const bool notE = true;
    return {
        {f.MeasMode1, f.TestReportMeasMode1, S::Item},
        {f.VAExtConfigCheckBox, f.TestReportVAExtConfigCheckBox, S::Tick},
        {f.VoltAutoCheckBox1, f.TestReportVoltAutoCheckBox1, S::Tick, R::A},
        {f.VoltRange1, f.TestReportVoltRange1, S::Item},
        {f.CurrentAutoCheckBox1, f.TestReportCurrentAutoCheckBox1, S::Tick, R::B},
        {f.CurrentRange1, f.TestReportCurrentRange1, S::Item},
        {f.Ext1Range, f.TestReportExt1Range, S::Item, R::None, notE},
        {f.Ext2Range, f.TestReportExt2Range, S::Item, R::None, notE},
        {f.SyncSourceSetup1, f.TestReportSyncSourceSetup1, S::Item},
        {f.FilterLineSetup, f.TestReportFilterLineSetup, S::Item},
        {f.FilterFreqSetup, f.TestReportFilterFreqSetup, S::Item},
        {f.AutoZeroSetup1, f.TestReportAutoZeroSetup1, S::Item},
        {f.CFSetup1, f.TestReportCFSetup1, S::Item},
        {f.THDSetup1, f.TestReportTHDSetup1, S::Item, R::C},
        {f.HarmOrderSetupEdit, f.TestReportHarmOrderSetupEdit, S::Text},
        {f.UpdateSetup, f.TestReportUpdateSetup, S::Item, R::D},
        {f.UpdateTimeOutSetup, f.TestReportUpdateTimeOutSetup, S::Item, R::E},
        {f.AvgState, f.TestReportAvgState, S::Item},
        {f.AvgType, f.TestReportAvgType, S::Item},
        {f.AvgCount, f.TestReportAvgCount, S::Item},
        {f.MaxHold1, f.TestReportMaxHold1, S::Item},
        {f.RatioVTCheck, f.TestReportRatioVTCheck, S::Tick, R::F, notE, f.RatioVTEdit,
         f.TestReportRatioVTEdit},
        {f.RatioVTEdit, f.TestReportRatioVTEdit, S::Text, R::None, notE},
        {f.RatioCTCheck, f.TestReportRatioCTCheck, S::Tick, R::F, notE, f.RatioCTEdit,
         f.TestReportRatioCTEdit},
        {f.RatioCTEdit, f.TestReportRatioCTEdit, S::Text, R::None, notE},
        {f.RatioSFCheck, f.TestReportRatioSFCheck, S::Tick, R::F, notE, f.RatioSFEdit,
         f.TestReportRatioSFEdit},
        {f.RatioSFEdit, f.TestReportRatioSFEdit, S::Text, R::None, notE},
        {f.ExtState, f.TestReportExtState, S::Item, R::None, notE},
        {f.Ext1Edit, f.TestReportExt1Edit, S::Text, R::None, notE},
        {f.Ext2Edit, f.TestReportExt2Edit, S::Text, R::None, notE},
        {f.ShowLCDScreen1, f.TestReportShowLCDScreen1, S::Item},
        {f.DisplayPage1, f.TestReportDisplayPage1, S::Item},
    };
}

int ItemOf(QWidget* control)
{
    if (auto* group = dynamic_cast<TRadioGroup*>(control))
        return group->ItemIndex();
    if (auto* combo = dynamic_cast<TComboBox*>(control))
        return combo->ItemIndex();
    return -1;
}

void SetItemOf(QWidget* control, int item)
{
    if (auto* group = dynamic_cast<TRadioGroup*>(control))
        group->SetItemIndex(item);
    else if (auto* combo = dynamic_cast<TComboBox*>(control))
        combo->SetItemIndex(item);
}

bool TickOf(QWidget* control)
{
    auto* box = dynamic_cast<TCheckBox*>(control);
    return box != nullptr && box->Checked();
}

// The direction of a copy: towards the report (main to twin) or back.
enum class Direction { ToReport, ToSettings };

struct Ends {
    QWidget* Source;
    QWidget* Destination;
};

Ends EndsOf(const TwinRow& row, Direction direction)
{
    return direction == Direction::ToReport ? Ends{row.Main, row.Twin} : Ends{row.Twin, row.Main};
}

template <class Control>
Control* Pick(Direction direction, Control* main, Control* twin, bool source)
{
    const bool mainSide = (direction == Direction::ToReport) == source;
    return mainSide ? main : twin;
}

void CopyRow(const TwinRow& row, Direction direction)
{
    const Ends ends = EndsOf(row, direction);
    if (ends.Source == nullptr || ends.Destination == nullptr)
        return;
    switch (row.State) {
    case TwinState::Item:
        SetItemOf(ends.Destination, ItemOf(ends.Source));
        break;
    case TwinState::Tick:
        if (auto* box = dynamic_cast<TCheckBox*>(ends.Destination))
            box->SetCheckedNoClick(TickOf(ends.Source));
        break;
    case TwinState::Text:
        if (auto* edit = dynamic_cast<TEdit*>(ends.Destination))
            if (auto* source = dynamic_cast<TEdit*>(ends.Source))
                edit->SetText(source->Text());
        break;
    }
}

constexpr TColor kGrayText = clGray;
// The first averaging count and update rate, which a test run does not use.
constexpr int kFirstItem = 0;
constexpr int kNextItem = 1;
constexpr int kHarmonicsOff = 2;
constexpr int kUpdateRateAuto = 8;
constexpr int kInputExt1 = 1;
constexpr int kInputExt2 = 2;

void ApplyRule(TQELForm& f, const TwinRow& row, Direction direction)
{
    const bool eEdition = f.ModelName == kEEdition;
    const bool class1 = f.ModelClass == 1;
    const Ends ends = EndsOf(row, direction);
    auto destination = [direction](auto* main, auto* twin) { return Pick(direction, main, twin, false); };
    switch (row.Rule) {
    case TwinRule::None:
        break;
    case TwinRule::A:
        destination(class1 ? f.VoltRange : f.VoltRange1,
                    class1 ? f.TestReportVoltRange : f.TestReportVoltRange1)
            ->SetEnabled(!TickOf(ends.Source));
        break;
    case TwinRule::B: {
        TRadioGroup* current = destination(class1 ? f.CurrentRange : f.CurrentRange1,
                                           class1 ? f.TestReportCurrentRange : f.TestReportCurrentRange1);
        const bool automatic = TickOf(ends.Source);
        if (class1 || eEdition) {
            current->SetEnabled(!automatic);
            break;
        }
        TRadioGroup* ext1 = destination(f.Ext1Range, f.TestReportExt1Range);
        TRadioGroup* ext2 = destination(f.Ext2Range, f.TestReportExt2Range);
        if (automatic) {
            for (TRadioGroup* group : {current, ext1, ext2})
                group->SetEnabled(false);
            break;
        }
        const int input = Pick(direction, f.ExtState, f.TestReportExtState, true)->ItemIndex();
        current->SetEnabled(input != kInputExt1 && input != kInputExt2);
        ext1->SetEnabled(input == kInputExt1);
        ext2->SetEnabled(input == kInputExt2);
        break;
    }
    case TwinRule::C: {
        TEdit* order = destination(f.HarmOrderSetupEdit, f.TestReportHarmOrderSetupEdit);
        const bool off = ItemOf(ends.Source) >= kHarmonicsOff;
        order->SetEnabled(!off);
        order->SetFontColor(off ? kGrayText : clLime);
        order->SetLabelFontColor(off ? kGrayText : clLime);
        break;
    }
    case TwinRule::D:
        // On the twin only: the instrument is then given the twin's item by entering the page.
        if (direction == Direction::ToReport && ItemOf(ends.Destination) == kFirstItem)
            SetItemOf(ends.Destination, kNextItem);
        break;
    case TwinRule::E: {
        QWidget* source = Pick<QWidget>(direction, f.UpdateSetup, f.TestReportUpdateSetup, true);
        ends.Destination->setEnabled(ItemOf(source) == kUpdateRateAuto);
        break;
    }
    case TwinRule::F: {
        TEdit* edit = destination(row.RuleMain, row.RuleTwin);
        const bool on = TickOf(ends.Source);
        edit->SetEnabled(on);
        edit->SetFontColor(on ? clLime : kGrayText);
        break;
    }
    }
}

void CopyTable(TQELForm& f, const std::vector<TwinRow>& table, Direction direction)
{
    const bool eEdition = f.ModelName == kEEdition;
    for (const TwinRow& row : table)
        if (!(row.NotE && eEdition))
            CopyRow(row, direction);
    for (const TwinRow& row : table)
        if (!(row.NotE && eEdition))
            ApplyRule(f, row, direction);
}

} // namespace

void TQELForm::CopySettingsToReport()
{
    if (ModelClass == 2) {
        CopySettingsToReportClass2();
        return;
    }
    if (ModelClass == 1)
        CopyTable(*this, ClassOneTwins(*this), Direction::ToReport);
}

void TQELForm::CopySettingsToReportClass2() { CopyTable(*this, ClassTwoTwins(*this), Direction::ToReport); }

void TQELForm::CopyReportToSettings()
{
    if (ModelClass == 2) {
        CopyReportToSettingsClass2();
        return;
    }
    CopyTable(*this, ClassOneTwins(*this), Direction::ToSettings);
}

void TQELForm::CopyReportToSettingsClass2()
{
    CopyTable(*this, ClassTwoTwins(*this), Direction::ToSettings);
    // The analog output channels show what the instrument was last given.
    if (ModelName == kEEdition)
        return;
    for (int channel = 1; channel <= 4; ++channel)
        if (TComboBox* combo = DACH[static_cast<std::size_t>(channel)])
            combo->SetItemIndex(SentSettings2[Settings2::DAChannel(channel)]);
}
