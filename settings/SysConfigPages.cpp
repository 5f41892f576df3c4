// The System Configuration pages: class 1 (SysConfigTab) and classes 2-4
// (SysConfigTab1), with the range groups.
#include "app/Qel.h"

namespace {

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
    VoltRange = RangeGroup(SysConfigPanel, "VoltRange", QStringLiteral("Voltage Range"), VoltItems.mid(0, 6),
                           52, 76, 488);
    CurrentRange = RangeGroup(SysConfigPanel, "CurrentRange", QStringLiteral("Current Range"), CurrentItems,
                              132, 76, 488);
    DisplayPage = new TComboBox(SysConfigPanel, "DisplayPage");
    DisplayPage->SetBounds(620, 40, 180, 22);
    DisplayPage->SetLabelCaption(QStringLiteral("Display Page"));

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
    VoltRange2 =
        RangeGroup(SysConfigPanel1, "VoltRange2", QStringLiteral("Voltage Range"), VoltItems, 50, 50);
    CurrentRange2 = RangeGroup(SysConfigPanel1, "CurrentRange2", QStringLiteral("Current Range"),
                               MultiCurrentItems, 104, 70);
    VoltRange2->SetVisible(false);
    CurrentRange2->SetVisible(false);
    Ext1Range = RangeGroup(SysConfigPanel1, "Ext1Range", QStringLiteral("Ext1 Range"), {"2.5V", "5V", "10V"},
                           180, 44, 140);
    Ext1Range->SetColumns(3);
    Ext2Range = RangeGroup(SysConfigPanel1, "Ext2Range", QStringLiteral("Ext2 Range"),
                           {"50mV", "100mV", "200mV", "500mV", "1V", "2V"}, 180, 44, 346);
    Ext2Range->SetColumns(6);
    Ext2Range->SetLeft(220);

    // DisplayGroupBox1
    DisplayGroupBox1 = new TGroupBox(SysConfigPanel1, "DisplayGroupBox1");
    DisplayGroupBox1->SetBounds(600, 174, 300, 60);
    DisplayGroupBox1->SetCaption(QStringLiteral("Display"));
    DisplayPage1 = new TComboBox(DisplayGroupBox1, "DisplayPage1");
    DisplayPage1->SetBounds(10, 30, 200, 22);
    DisplayPage1->setAccessibleName(QStringLiteral("Display Page"));
    m_designedDisplayGroupTop = DisplayGroupBox1->Top();

    // HarmSetupGroupBox: the harmonics formula (THDSetup1), order and PLL source
    HarmSetupGroupBox = new TGroupBox(SysConfigPanel1, "HarmSetupGroupBox");
    HarmSetupGroupBox->SetBounds(74, 320, 492, 100);
    HarmOrderSetupEdit = new TEdit(HarmSetupGroupBox, "HarmOrderSetupEdit");
    HarmOrderSetupEdit->SetLabelCaption(QStringLiteral("Order"));
    HarmSyncStepComboBox = new TComboBox(HarmSetupGroupBox, "HarmSyncStepComboBox");
    HarmSyncStepComboBox->SetLabelCaption(QStringLiteral("Sync"));
    HarmSyncStepComboBox->SetVisible(false);

    // UpdateRateGroupBox: the update rate and its automatic time-out
    UpdateRateGroupBox = new TGroupBox(SysConfigPanel1, "UpdateRateGroupBox");
    UpdateRateGroupBox->SetBounds(74, 426, 492, 150);
    UpdateRateGroupBox->SetCaption(QStringLiteral("Data Update Rate"));
    UpdateTimeOutSetup = new TGroupBox(UpdateRateGroupBox, "UpdateTimeOutSetup");
    UpdateTimeOutSetup->SetCaption(QStringLiteral("Update Time Out"));
    UpdateTimeOutSyncSetupComboBox = new TComboBox(UpdateRateGroupBox, "UpdateTimeOutSyncSetupComboBox");
    UpdateTimeOutSyncSetupComboBox->SetLabelCaption(QStringLiteral("Sync"));
    UpdateTimeOutSyncSetupComboBox->SetVisible(false);

    VAExtConfigCheckBox = new TCheckBox(SysConfigPanel1, "VAExtConfigCheckBox");
    VAExtConfigCheckBox->SetBounds(74, 240, 420, 20);
    VAExtConfigCheckBox->SetCaption(QStringLiteral("Voltage / Current / External Range Skipping Config"));
}
