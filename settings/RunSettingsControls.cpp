// The settings controls that the measuring run reads (crest factor and auto range), on
// the System Configuration pages of class 1 and of classes 2-4.
#include "app/Qel.h"

namespace {

// Lays the items out in one row, with one column per item and 60 pixels of width for each plus 20
// for the frame: two items give 140, three give 200.
TRadioGroup* ChoiceGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                         int left, int top, int itemIndex)
{
    auto* group = new TRadioGroup(parent, name);
    group->SetBounds(left, top, 60 * static_cast<int>(items.size()) + 20, 44);
    group->SetCaption(caption);
    group->SetColumns(static_cast<int>(items.size()));
    group->Items().Assign(items);
    // Set after the items are assigned, so that the index has an item to point at.
    group->SetItemIndex(itemIndex);
    group->setAccessibleName(caption);
    return group;
}

TCheckBox* AutoBox(QWidget* parent, const char* name, int left, int top)
{
    auto* box = new TCheckBox(parent, name);
    box->SetBounds(left, top, 60, 20);
    box->SetCaption(QStringLiteral("Auto"));
    return box;
}

} // namespace

// The two panels must exist before this runs, because they are the parents of the new controls.
// Both sets are built whatever the class, and no handlers are attached here.
void TQELForm::BuildRunSettingsControls()
{
    // SysConfigPanel: class 1
    CFSetup =
        ChoiceGroup(SysConfigPanel, "CFSetup", QStringLiteral("Crest Factor"), {"CF3", "CF6"}, 620, 80, 0);
    VoltAutoCheckBox = AutoBox(SysConfigPanel, "VoltAutoCheckBox", 6, 70);
    CurrentAutoCheckBox = AutoBox(SysConfigPanel, "CurrentAutoCheckBox", 6, 150);

    // SysConfigPanel1: classes 2-4
    CFSetup1 = ChoiceGroup(SysConfigPanel1, "CFSetup1", QStringLiteral("Crest Factor"),
                           {"CF3", "CF6", "CF6A"}, 74, 270, 0);
    // The class 1 boxes and these differ by name and position; the caption is the same.
    VoltAutoCheckBox1 = AutoBox(SysConfigPanel1, "VoltAutoCheckBox1", 6, 62);
    CurrentAutoCheckBox1 = AutoBox(SysConfigPanel1, "CurrentAutoCheckBox1", 6, 124);
}
