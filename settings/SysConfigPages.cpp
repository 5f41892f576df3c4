// The System Configuration pages: class 1 (SysConfigTab) and classes 2-4
// (SysConfigTab1), with the range groups and the range skipping editors.
#include "app/Qel.h"

namespace {

// Creates the settings controls for all model classes in one pass, together with the two range
// skipping editors. BuildSettingsPages makes a container first, then passes it as parent to the
// controls inside and keeps most of the pointers in members of the form. RangeGroup and SkipGroup
// give the range choosers and the skip editors their common look. Where classes differ in their
// ranges, twin groups share the same bounds and the second twin starts hidden, so changing class
// means switching visibility and not moving controls. The tabs and QELFormPanel must exist before
// the build runs.
TRadioGroup* RangeGroup(QWidget* parent, const char* name, const QString& caption, QStringList items, int top,
                        int height, int width = 492)
{
    auto* group = new TRadioGroup(parent, name);
    group->SetBounds(74, top, width, height);
    group->SetCaption(caption);
    // Seven columns hold the voltage ranges in one row, while the twelve current ranges wrap to a
    // second row and need a taller group. The Ext groups override this number afterwards.
    group->SetColumns(7);
    group->Items().Assign(items);
    // The lists run from the lowest range up, so a new group starts on its lowest range.
    group->SetItemIndex(0);
    return group;
}

// Several ranges can be ticked here at once, so unlike RangeGroup no item is selected at the
// start.
TCheckGroup* SkipGroup(QWidget* parent, const char* name, const QString& caption, QStringList items, int top,
                       int height)
{
    auto* group = new TCheckGroup(parent, name);
    group->SetBounds(6, top, 488, height);
    group->SetCaption(caption);
    group->SetColumns(7);
    group->Items().Assign(items);
    return group;
}

// Class 1 takes the first six of these through mid(0, 6), which leaves out 1000V. Adding or
// reordering items therefore changes the class 1 groups as well.
const QStringList VoltItems = {"15V", "30V", "60V", "150V", "300V", "600V", "1000V"};
const QStringList CurrentItems = {"5mA",   "10mA", "20mA", "50mA", "100mA", "200mA",
                                  "500mA", "1A",   "2A",   "5A",   "10A",   "20A"};
// These are the last six entries of CurrentItems, so the same index means another range: item 0 is
// 500mA here and 5mA there, where 500mA is item 6. An index must be read with the list of its own
// group.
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
    // Item 1 is AC, the mode the page starts in; MeasMode1 below starts in the same one.
    MeasMode->SetItemIndex(1);
    VoltRange = RangeGroup(SysConfigPanel, "VoltRange", QStringLiteral("Voltage Range"), VoltItems.mid(0, 6),
                           52, 76, 488);
    CurrentRange = RangeGroup(SysConfigPanel, "CurrentRange", QStringLiteral("Current Range"), CurrentItems,
                              132, 76, 488);
    DACHGroupBox = new TGroupBox(SysConfigPanel, "DACHGroupBox");
    DACHGroupBox->SetBounds(600, 300, 582, 152);
    DACHGroupBox->SetCaption(QStringLiteral("D/A Output"));
    // One list serves the choosers of both pages, so an item index means the same quantity on
    // either; "Off" is the last item, index 17.
    const QStringList channelItems = {"V",   "I",   "P",  "VA",  "VAR", "PF", "DEG", "VHz", "IHz",
                                      "Vpk", "Ipk", "WP", "WP+", "WP-", "q",  "q+",  "q-",  "Off"};
    for (int channel = 1; channel <= 4; ++channel) {
        auto* combo = new TComboBox(DACHGroupBox, QString("DACH%1").arg(channel).toLatin1().constData());
        // The step of 140 puts the four choosers at 20, 160, 300 and 440; the last ends at 560,
        // inside the 582 wide group.
        combo->SetBounds(20 + (channel - 1) * 140, 50, 120, 22);
        combo->Items().Assign(channelItems);
        combo->SetLabelCaption(QString("CH%1").arg(channel));
        // The array is indexed by channel number, so entries 1 to 4 are filled and entry 0 is not
        // set here.
        DACH[channel] = combo;
    }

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
    // The second twins lie exactly over VoltRange1 and CurrentRange1. Class 2 shows the first pair
    // and classes 3 and 4 the second; with both visible they would cover each other.
    VoltRange2->SetVisible(false);
    CurrentRange2->SetVisible(false);
    Ext1Range = RangeGroup(SysConfigPanel1, "Ext1Range", QStringLiteral("Ext1 Range"), {"2.5V", "5V", "10V"},
                           180, 44, 140);
    // Three ranges in a group 140 wide would be squeezed into the left part with the seven columns
    // RangeGroup sets.
    Ext1Range->SetColumns(3);
    Ext2Range = RangeGroup(SysConfigPanel1, "Ext2Range", QStringLiteral("Ext2 Range"),
                           {"50mV", "100mV", "200mV", "500mV", "1V", "2V"}, 180, 44, 346);
    Ext2Range->SetColumns(6);
    // RangeGroup places a group at 74, which would lay this one over Ext1Range. That one ends at
    // 74 + 140 = 214, so this starts at 220 and ends at 566, short of the right-hand groups at
    // 600.
    Ext2Range->SetLeft(220);

    // RatioGroupBox
    RatioGroupBox = new TGroupBox(SysConfigPanel1, "RatioGroupBox");
    RatioGroupBox->SetBounds(600, 10, 582, 70);
    RatioGroupBox->SetCaption(QStringLiteral("Ratio"));
    RatioElementRadioGroup = new TRadioGroup(RatioGroupBox, "RatioElementRadioGroup");
    RatioElementRadioGroup->SetBounds(10, 16, 166, 46);
    RatioElementRadioGroup->SetColumns(3);
    RatioElementRadioGroup->Items().Assign({"1", "2", "3"});
    RatioElementRadioGroup->SetVisible(false);
    RatioVTCheck = new TCheckBox(RatioGroupBox, "RatioVTCheck");
    RatioVTCheck->SetCaption(QStringLiteral("VT"));
    RatioVTEdit = new TEdit(RatioGroupBox, "RatioVTEdit");
    // The edit has no caption of its own, so a screen reader needs this name to tell it from its
    // neighbours; the other ratio and external edits are named for the same reason.
    RatioVTEdit->setAccessibleName(QStringLiteral("VT"));
    RatioCTCheck = new TCheckBox(RatioGroupBox, "RatioCTCheck");
    RatioCTCheck->SetCaption(QStringLiteral("CT"));
    RatioCTEdit = new TEdit(RatioGroupBox, "RatioCTEdit");
    RatioCTEdit->setAccessibleName(QStringLiteral("CT"));
    RatioSFCheck = new TCheckBox(RatioGroupBox, "RatioSFCheck");
    RatioSFCheck->SetCaption(QStringLiteral("SF"));
    RatioSFEdit = new TEdit(RatioGroupBox, "RatioSFEdit");
    RatioSFEdit->setAccessibleName(QStringLiteral("SF"));

    // ExternalGroupBox
    ExternalGroupBox = new TGroupBox(SysConfigPanel1, "ExternalGroupBox");
    ExternalGroupBox->SetBounds(600, 84, 582, 86);
    ExternalGroupBox->SetCaption(QStringLiteral("External"));
    ExtElementRadioGroup = new TRadioGroup(ExternalGroupBox, "ExtElementRadioGroup");
    ExtElementRadioGroup->SetBounds(202, 18, 166, 60);
    ExtElementRadioGroup->SetColumns(3);
    ExtElementRadioGroup->Items().Assign({"1", "2", "3"});
    ExtElementRadioGroup->SetVisible(false);
    Ext1Edit = new TEdit(ExternalGroupBox, "Ext1Edit");
    Ext1Edit->setAccessibleName(QStringLiteral("Ext1"));
    Ext2Edit = new TEdit(ExternalGroupBox, "Ext2Edit");
    Ext2Edit->setAccessibleName(QStringLiteral("Ext2"));

    // Analog output groups
    DAGroupBox = new TGroupBox(SysConfigPanel1, "DAGroupBox");
    DAGroupBox->SetBounds(600, 240, 590, 240);
    DAGroupBox->SetCaption(QStringLiteral("D/A"));
    DACHGroupBox1 = new TGroupBox(DAGroupBox, "DACHGroupBox1");
    DACHGroupBox1->SetBounds(0, 79, 582, 152);
    DACHGroupBox1->SetCaption(QStringLiteral("D/A Output"));
    // This twelve-channel group belongs to classes 3 and 4, so it stays hidden until such a class
    // is laid out.
    DACHGroupBox1->SetVisible(false);
    // Four channels to a row, each an item and an element chooser wide enough for "Sigma".
    for (int channel = 1; channel <= 12; ++channel) {
        // Channels count from 1 and the grid from 0. Channel 6 gives column 1 and row 1, so its
        // item chooser stands at 150, 74 and its element chooser at 212, 74.
        int column = (channel - 1) % 4;
        int row = (channel - 1) / 4;
        // These pointers are not kept in members here, unlike DACH above, so the object name is
        // what tells one chooser from another; it has to stay unique.
        auto* item = new TComboBox(DACHGroupBox1, QString("DACH%1_1").arg(channel).toLatin1().constData());
        item->SetBounds(8 + column * 142, 34 + row * 40, 60, 22);
        item->Items().Assign(channelItems);
        item->SetLabelCaption(QString("CH%1").arg(channel));
        auto* element =
            new TComboBox(DACHGroupBox1, QString("DACH%1_Elem").arg(channel).toLatin1().constData());
        element->SetBounds(70 + column * 142, 34 + row * 40, 62, 22);
        element->Items().Assign({"1", "2", "3", "Sigma"});
        // The label CH belongs to the item chooser beside it, so the element chooser gets a spoken
        // name of its own.
        element->setAccessibleName(QString("CH%1 Element").arg(channel));
    }

    VAExtConfigCheckBox = new TCheckBox(SysConfigPanel1, "VAExtConfigCheckBox");
    VAExtConfigCheckBox->SetBounds(74, 240, 420, 20);
    VAExtConfigCheckBox->SetCaption(QStringLiteral("Voltage / Current / External Range Skipping Config"));

    // VASkippingEditPanel: class 1 range skipping
    VASkippingEditPanel = new TPanel(QELFormPanel, "VASkippingEditPanel");
    VASkippingEditPanel->SetBounds(400, 178, 522, 280);
    VASkippingEditPanel->setVisible(false);
    VoltRangeConfig = SkipGroup(VASkippingEditPanel, "VoltRangeConfig", QStringLiteral("Voltage Range"),
                                VoltItems.mid(0, 6), 36, 50);
    CurrentRangeConfig = SkipGroup(VASkippingEditPanel, "CurrentRangeConfig", QStringLiteral("Current Range"),
                                   CurrentItems, 92, 76);

    // VASkippingEditPanel1: classes 2-4 range skipping
    VASkippingEditPanel1 = new TPanel(QELFormPanel, "VASkippingEditPanel1");
    VASkippingEditPanel1->SetBounds(340, 60, 522, 552);
    VASkippingEditPanel1->setVisible(false);
    // As on the page, the twins share one place: seven voltage ranges fit a single row in 33, and
    // the current groups below take 66 for their two rows.
    VoltRangeConfig1 = SkipGroup(VASkippingEditPanel1, "VoltRangeConfig1", QStringLiteral("Voltage Range"),
                                 VoltItems, 36, 33);
    VoltRangeConfig2 = SkipGroup(VASkippingEditPanel1, "VoltRangeConfig2", QStringLiteral("Voltage Range"),
                                 VoltItems, 36, 33);
    CurrentRangeConfig1 = SkipGroup(VASkippingEditPanel1, "CurrentRangeConfig1",
                                    QStringLiteral("Current Range"), CurrentItems, 80, 66);
    CurrentRangeConfig2 = SkipGroup(VASkippingEditPanel1, "CurrentRangeConfig2",
                                    QStringLiteral("Current Range"), MultiCurrentItems, 80, 66);
    // Hidden for the same reason as the second range groups on the page: classes 3 and 4 show them
    // in place of the first.
    VoltRangeConfig2->SetVisible(false);
    CurrentRangeConfig2->SetVisible(false);
    Ext1RangeConfigGroupBox = new TGroupBox(VASkippingEditPanel1, "Ext1RangeConfigGroupBox");
    Ext1RangeConfigGroupBox->SetBounds(6, 160, 488, 60);
    Ext1RangeConfigGroupBox->SetCaption(QStringLiteral("Ext1 Range"));
    Ext2RangeConfigGroupBox = new TGroupBox(VASkippingEditPanel1, "Ext2RangeConfigGroupBox");
    Ext2RangeConfigGroupBox->SetBounds(6, 230, 488, 60);
    Ext2RangeConfigGroupBox->SetCaption(QStringLiteral("Ext2 Range"));
    SkippConfigOkBtn1 = new TButton(VASkippingEditPanel1, "SkippConfigOkBtn1");
    // The panel is 552 high, so the buttons end 12 above its lower edge; a lower panel would cut
    // them off.
    SkippConfigOkBtn1->SetBounds(120, 510, 100, 30);
    SkippConfigOkBtn1->SetCaption(QStringLiteral("Ok"));
    SkippConfigCancelBtn1 = new TButton(VASkippingEditPanel1, "SkippConfigCancelBtn1");
    SkippConfigCancelBtn1->SetBounds(300, 510, 100, 30);
    SkippConfigCancelBtn1->SetCaption(QStringLiteral("Cancel"));
}
