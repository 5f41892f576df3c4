// The copies between the settings controls and their test report twins, row by row of the twin
// table with the rules the rows bring. Copies change control state only: nothing is sent, no
// cache is touched and no handler runs.
#include "app/Qel.h"

#include "settings/SettingControls.h"

namespace {

// ModelName is compared with this exactly, so a name with any suffix counts as another model.
const std::string kEEdition = "QEL-4201E";

// Gives the selected index of a radio group or combo box. A null pointer or a control of another
// type fails both casts and gives -1.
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

// A null control, or one that is no check box, reads as unticked.
bool TickOf(QWidget* control)
{
    auto* box = dynamic_cast<TCheckBox*>(control);
    return box != nullptr && box->Checked();
}

// The direction of a copy: towards the report (main to twin) or back.
enum class Direction { ToReport, ToSettings };

SettingPage SourcePage(Direction direction)
{
    return direction == Direction::ToReport ? SettingPage::Settings : SettingPage::Report;
}

SettingPage DestinationPage(Direction direction)
{
    return direction == Direction::ToReport ? SettingPage::Report : SettingPage::Settings;
}

struct Ends {
    QWidget* Source;
    QWidget* Destination;
};

// Main and twin are fixed for a row and only their roles swap, so the callers can work with source
// and destination without asking for the direction.
Ends EndsOf(const TQELForm& f, const SettingControl& row, Direction direction)
{
    QWidget* main = row.Pair.Main(f);
    QWidget* twin = row.Pair.Twin(f);
    return direction == Direction::ToReport ? Ends{main, twin} : Ends{twin, main};
}

void CopyRow(const TQELForm& f, const SettingControl& row, Direction direction)
{
    const Ends ends = EndsOf(f, row, direction);
    if (ends.Source == nullptr || ends.Destination == nullptr)
        return;
    switch (row.Copy) {
    case TwinCopy::None:
        break;
    case TwinCopy::Item:
        SetItemOf(ends.Destination, ItemOf(ends.Source));
        break;
    case TwinCopy::Tick:
        // A destination that is no check box is skipped, while a source that is none copies as
        // unticked.
        if (auto* box = dynamic_cast<TCheckBox*>(ends.Destination))
            box->SetCheckedNoClick(TickOf(ends.Source));
        break;
    case TwinCopy::Text:
        if (auto* edit = dynamic_cast<TEdit*>(ends.Destination))
            if (auto* source = dynamic_cast<TEdit*>(ends.Source))
                edit->SetText(source->Text());
        break;
    }
}

constexpr TColor kGrayText = clGray;
// The first averaging count and update rate, which a test run does not use.
constexpr int kFirstItem = 0;
// Item indexes count from 0, so these constants depend on the order of the items in the controls.
// Reordering a list there means changing them here.
constexpr int kNextItem = 1;
constexpr int kHarmonicsOff = 2;
constexpr int kUpdateRateAuto = 8;
constexpr int kInputExt1 = 1;
constexpr int kInputExt2 = 2;

// Sets what depends on a copied row: enabled states, font colours or a replaced item. The controls
// to change are looked up on the destination page, while the deciding state is mostly read from
// the source side.
void ApplyRule(TQELForm& f, const SettingControl& row, Direction direction)
{
    const bool eEdition = f.ModelName == kEEdition;
    const bool class1 = f.ModelClass == 1;
    const Ends ends = EndsOf(f, row, direction);
    const SettingPage to = DestinationPage(direction);
    const SettingPage from = SourcePage(direction);
    switch (row.Rule) {
    case TwinRule::None:
        break;
    case TwinRule::VoltRangeFollows:
        // A tick on the source disables the range group. Class 1 uses VoltRange, the others
        // VoltRange1.
        OnPage(f, class1 ? f.VoltRange : f.VoltRange1, to)->SetEnabled(!TickOf(ends.Source));
        break;
    case TwinRule::CurrentRangesFollow: {
        TRadioGroup* current = OnPage(f, class1 ? f.CurrentRange : f.CurrentRange1, to);
        const bool automatic = TickOf(ends.Source);
        // For these models the external input plays no part: the tick alone decides, and the two
        // external groups keep their state.
        if (class1 || eEdition) {
            current->SetEnabled(!automatic);
            break;
        }
        TRadioGroup* ext1 = OnPage(f, f.Ext1Range, to);
        TRadioGroup* ext2 = OnPage(f, f.Ext2Range, to);
        if (automatic) {
            for (TRadioGroup* group : {current, ext1, ext2})
                group->SetEnabled(false);
            break;
        }
        const int input = OnPage(f, f.ExtState, from)->ItemIndex();
        // Exactly one of the three groups ends up enabled: input 1 gives Ext1, 2 gives Ext2, and 0
        // or no selection (-1) gives the current group.
        current->SetEnabled(input != kInputExt1 && input != kInputExt2);
        ext1->SetEnabled(input == kInputExt1);
        ext2->SetEnabled(input == kInputExt2);
        break;
    }
    case TwinRule::HarmOrderFollows: {
        TEdit* order = OnPage(f, f.HarmOrderSetupEdit, to);
        // Items 0 and 1 keep the order edit enabled, items from 2 up grey it, and -1 counts as not
        // off.
        const bool off = ItemOf(ends.Source) >= kHarmonicsOff;
        order->SetEnabled(!off);
        order->SetFontColor(off ? kGrayText : clLime);
        order->SetLabelFontColor(off ? kGrayText : clLime);
        break;
    }
    // This reads the destination, so the row must have been copied first. Settings item 0 becomes
    // 1 on the twin, and a later copy back carries that 1 to the settings.
    case TwinRule::NextItemOnReport:
        // On the twin only: the instrument is then given the twin's item by entering the page.
        if (direction == Direction::ToReport && ItemOf(ends.Destination) == kFirstItem)
            SetItemOf(ends.Destination, kNextItem);
        break;
    case TwinRule::TimeOutFollows:
        ends.Destination->setEnabled(ItemOf(OnPage(f, f.UpdateSetup, from)) == kUpdateRateAuto);
        break;
    case TwinRule::RatioEditFollows: {
        // The cast is unchecked, so a row with this rule must name a TEdit in RuleEdit.
        TEdit* edit = OnPage(f, static_cast<TEdit*>(row.RuleEdit(f)), to);
        const bool on = TickOf(ends.Source);
        edit->SetEnabled(on);
        edit->SetFontColor(on ? clLime : kGrayText);
        break;
    }
    }
}

// The copied rows of a settings page group, each copied before any rule is applied.
void CopyGroup(TQELForm& f, SettingGroup group, Direction direction)
{
    const bool eEdition = f.ModelName == kEEdition;
    // Both passes use this filter, so a row without a copy, or one barred for this model, does not
    // get its rule applied either.
    auto copied = [&](const SettingControl& row) {
        return row.Group == group && row.Copy != TwinCopy::None &&
               !(row.Models == RowModels::NotE && eEdition);
    };
    for (const SettingControl& row : SettingControls())
        if (copied(row))
            CopyRow(f, row, direction);
    for (const SettingControl& row : SettingControls())
        if (copied(row))
            ApplyRule(f, row, direction);
}

} // namespace

// Class 2 and class 1 have separate groups of rows. With any other class the twins stay as they
// are.
void TQELForm::CopySettingsToReport()
{
    if (ModelClass == 2) {
        CopySettingsToReportClass2();
        return;
    }
    if (ModelClass == 1)
        CopyGroup(*this, SettingGroup::ClassOne, Direction::ToReport);
}

void TQELForm::CopySettingsToReportClass2() { CopyGroup(*this, SettingGroup::Multi, Direction::ToReport); }

void TQELForm::CopyReportToSettings()
{
    if (ModelClass == 2) {
        CopyReportToSettingsClass2();
        return;
    }
    CopyGroup(*this, SettingGroup::ClassOne, Direction::ToSettings);
}

void TQELForm::CopyReportToSettingsClass2()
{
    CopyGroup(*this, SettingGroup::Multi, Direction::ToSettings);
    // The analog output channels show what the instrument was last given.
    if (ModelName == kEEdition)
        return;
    // Channels count from 1, so entry 0 of DACH is not touched, and null entries are skipped.
    // Running after CopyGroup, these values replace any item a row may have copied.
    for (int channel = 1; channel <= 4; ++channel)
        if (TComboBox* combo = DACH[static_cast<std::size_t>(channel)])
            combo->SetItemIndex(SentSettings2[Settings2::DAChannel(channel)]);
}
