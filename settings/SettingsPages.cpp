// The System Configuration pages: class 1 (SysConfigTab) and classes 2-4
// (SysConfigTab1), with the range groups.
#include "app/Qel.h"

namespace {

// Builds the class 1 page and the shared page of classes 2-4, each a panel on its tab that holds
// the mode, the range groups and, on the shared page, the range skipping box. The range groups
// start from one layout, with left edge 74, seven columns and the first item chosen, and a caller
// changes what differs afterwards. GatherSettingsGroup later moves the panels' children into a
// group box, so the controls have to be on their panels before it runs.
TRadioGroup* RangeGroup(QWidget* parent, const char* name, const QString& caption, QStringList items, int top,
                        int height, int width = 492)
{
    auto* group = new TRadioGroup(parent, name);
    group->SetBounds(74, top, width, height);
    group->SetCaption(caption);
    group->SetColumns(7);
    group->Items().Assign(items);
    group->SetItemIndex(0);
    return group;
}

const QStringList VoltItems = {"15V", "30V", "60V", "150V", "300V", "600V", "1000V"};
const QStringList CurrentItems = {"5mA",   "10mA", "20mA", "50mA", "100mA", "200mA",
                                  "500mA", "1A",   "2A",   "5A",   "10A",   "20A"};
// The last six entries of CurrentItems, so one current has two indexes: 5A is item 9 there and
// item 3 here.
const QStringList MultiCurrentItems = {"500mA", "1A", "2A", "5A", "10A", "20A"};

} // namespace

void TQELForm::BuildSettingsPages()
{
    // SysConfigPanel: class 1
    SysConfigPanel = new TPanel(SysConfigTab, "SysConfigPanel");
    SysConfigPanel->SetBounds(0, 0, 1196, 634);
    MeasMode = new TRadioGroup(SysConfigPanel, "MeasMode");
    MeasMode->SetBounds(74, 6, 300, 40);
    MeasMode->SetCaption(QStringLiteral("Mode"));
    MeasMode->SetColumns(3);
    MeasMode->Items().Assign({"DC", "AC", "AC+DC"});
    MeasMode->SetItemIndex(1);
    // Leaves out 1000V, so items 0 to 5 match the six voltage keep flags of class 1.
    VoltRange = RangeGroup(SysConfigPanel, "VoltRange", QStringLiteral("Voltage Range"), VoltItems.mid(0, 6),
                           52, 76, 488);
    CurrentRange = RangeGroup(SysConfigPanel, "CurrentRange", QStringLiteral("Current Range"), CurrentItems,
                              132, 76, 488);

    // SysConfigPanel1: classes 2-4
    SysConfigPanel1 = new TPanel(SysConfigTab1, "SysConfigPanel1");
    SysConfigPanel1->SetBounds(0, 0, 1196, 634);
    MeasMode1 = new TRadioGroup(SysConfigPanel1, "MeasMode1");
    MeasMode1->SetBounds(74, 4, 380, 40);
    MeasMode1->SetCaption(QStringLiteral("Mode"));
    MeasMode1->SetColumns(4);
    MeasMode1->Items().Assign({"DC", "AC", "AC+DC", "V-MEAN"});
    MeasMode1->SetItemIndex(1);
    VoltRange1 =
        RangeGroup(SysConfigPanel1, "VoltRange1", QStringLiteral("Voltage Range"), VoltItems, 50, 50);
    CurrentRange1 =
        RangeGroup(SysConfigPanel1, "CurrentRange1", QStringLiteral("Current Range"), CurrentItems, 104, 70);
    // Takes the same bounds as VoltRange1, as CurrentRange2 does those of CurrentRange1. The
    // second pair therefore starts hidden, and showing both pairs at once would draw one over the
    // other.
    VoltRange2 =
        RangeGroup(SysConfigPanel1, "VoltRange2", QStringLiteral("Voltage Range"), VoltItems, 50, 50);
    CurrentRange2 = RangeGroup(SysConfigPanel1, "CurrentRange2", QStringLiteral("Current Range"),
                               MultiCurrentItems, 104, 70);
    VoltRange2->SetVisible(false);
    CurrentRange2->SetVisible(false);
    Ext1Range = RangeGroup(SysConfigPanel1, "Ext1Range", QStringLiteral("Ext1 Range"), {"2.5V", "5V", "10V"},
                           180, 44, 140);
    // One column per item keeps the three ranges in a single row.
    Ext1Range->SetColumns(3);
    Ext2Range = RangeGroup(SysConfigPanel1, "Ext2Range", QStringLiteral("Ext2 Range"),
                           {"50mV", "100mV", "200mV", "500mV", "1V", "2V"}, 180, 44, 346);
    Ext2Range->SetColumns(6);
    // RangeGroup puts each group at 74, where this one would cover Ext1Range, which ends at 74 +
    // 140 = 214. From 220 its right edge is 220 + 346 = 566, in line with the wider groups at 74 +
    // 492.
    Ext2Range->SetLeft(220);

    VAExtConfigCheckBox = new TCheckBox(SysConfigPanel1, "VAExtConfigCheckBox");
    VAExtConfigCheckBox->SetBounds(74, 240, 420, 20);
    VAExtConfigCheckBox->SetCaption(QStringLiteral("Voltage / Current / External Range Skipping Config"));
}
