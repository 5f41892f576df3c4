// The range controls of the settings pages and of their test report twins: the range
// groups' items from the range tables, the controls the page designs lack, and the
// wiring of the range radio groups.
#include "app/Qel.h"

namespace {

// The CF3 captions of a kind for a class (standard edition): the items a group starts with.
QStringList CaptionsOf(RangeInput input, int modelClass)
{
    RangeTableChoice choice;
    choice.ModelClass = modelClass;
    QStringList captions;
    for (int range = 0; range < RangeCount(input, modelClass); ++range) {
        std::string_view caption = RangeCaption(input, choice, range);
        captions << QString::fromLatin1(caption.data(), static_cast<int>(caption.size()));
    }
    return captions;
}

TRadioGroup* ChoiceGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                         int columns, int itemIndex)
{
    auto* group = new TRadioGroup(parent, name);
    group->SetCaption(caption);
    group->setAccessibleName(caption);
    group->SetColumns(columns);
    group->Items().Assign(items);
    group->SetItemIndex(itemIndex);
    return group;
}

TCheckBox* SkippingBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new TCheckBox(parent, name);
    box->SetCaption(caption);
    box->setAccessibleName(caption);
    return box;
}

TCheckGroup* KeptRanges(QWidget* parent, const char* name, const QString& accessibleName,
                        const QStringList& items)
{
    auto* group = new TCheckGroup(parent, name);
    group->setAccessibleName(accessibleName);
    group->SetColumns(static_cast<int>(items.size()));
    group->Items().Assign(items);
    return group;
}

const QStringList kExtStateItems = {"Off", "Ext1", "Ext2"};

} // namespace

void TQELForm::BuildRangeControls()
{
    // The range groups and the skipping check groups list the CF3 ranges of their class.
    for (TRadioGroup* group : {VoltRange, TestReportVoltRange})
        group->Items().Assign(CaptionsOf(RangeInput::Voltage, 1));
    for (TRadioGroup* group : {CurrentRange, TestReportCurrentRange})
        group->Items().Assign(CaptionsOf(RangeInput::Current, 1));
    VoltRange1->Items().Assign(CaptionsOf(RangeInput::Voltage, 2));
    CurrentRange1->Items().Assign(CaptionsOf(RangeInput::Current, 2));
    VoltRange2->Items().Assign(CaptionsOf(RangeInput::Voltage, 3));
    CurrentRange2->Items().Assign(CaptionsOf(RangeInput::Current, 3));
    for (TRadioGroup* group : {Ext1Range, TestReportExt1Range})
        group->Items().Assign(CaptionsOf(RangeInput::Ext1, 2));
    for (TRadioGroup* group : {Ext2Range, TestReportExt2Range})
        group->Items().Assign(CaptionsOf(RangeInput::Ext2, 2));
    VoltRangeConfig->Items().Assign(CaptionsOf(RangeInput::Voltage, 1));
    CurrentRangeConfig->Items().Assign(CaptionsOf(RangeInput::Current, 1));
    VoltRangeConfig1->Items().Assign(CaptionsOf(RangeInput::Voltage, 2));
    CurrentRangeConfig1->Items().Assign(CaptionsOf(RangeInput::Current, 2));
    VoltRangeConfig2->Items().Assign(CaptionsOf(RangeInput::Voltage, 3));
    CurrentRangeConfig2->Items().Assign(CaptionsOf(RangeInput::Current, 3));

    // SysConfigPanel: class 1 range skipping
    VAConfigCheckBox = SkippingBox(SysConfigPanel, "VAConfigCheckBox",
                                   QStringLiteral("Voltage / Current Range Skipping Config"));
    VAConfigCheckBox->SetBounds(74, 214, 420, 20);

    // ExternalGroupBox: the current input (classes 2-4)
    ExtState = ChoiceGroup(ExternalGroupBox, "ExtState", QStringLiteral("State"), kExtStateItems, 3, 0);
    ExtState->SetBounds(8, 18, 190, 60);

    // VASkippingEditPanel1: the kept Ext ranges
    Ext1RangeConfig = KeptRanges(Ext1RangeConfigGroupBox, "Ext1RangeConfig", QStringLiteral("Ext1 Range"),
                                 CaptionsOf(RangeInput::Ext1, 2));
    Ext1RangeConfig->SetBounds(6, 16, 300, 38);
    Ext2RangeConfig = KeptRanges(Ext2RangeConfigGroupBox, "Ext2RangeConfig", QStringLiteral("Ext2 Range"),
                                 CaptionsOf(RangeInput::Ext2, 2));
    Ext2RangeConfig->SetBounds(6, 16, 476, 38);

    // TestReportConfigSysPanel: class 1 test report twins
    TestReportCFSetup = ChoiceGroup(TestReportConfigSysPanel, "TestReportCFSetup",
                                    QStringLiteral("Crest Factor"), {"CF3", "CF6"}, 2, 0);
    TestReportCFSetup->SetBounds(620, 80, 140, 44);
    TestReportVAConfigCheckBox = SkippingBox(TestReportConfigSysPanel, "TestReportVAConfigCheckBox",
                                             QStringLiteral("Voltage / Current Range Skipping Config"));
    TestReportVAConfigCheckBox->SetBounds(74, 190, 420, 20);

    // TestReportConfigSysPanel1: class 2 test report twins
    TestReportVoltRange1 =
        ChoiceGroup(TestReportConfigSysPanel1, "TestReportVoltRange1", QStringLiteral("Voltage Range"),
                    CaptionsOf(RangeInput::Voltage, 2), 6, 0);
    TestReportVoltRange1->SetBounds(74, 46, 492, 60);
    TestReportCurrentRange1 =
        ChoiceGroup(TestReportConfigSysPanel1, "TestReportCurrentRange1", QStringLiteral("Current Range"),
                    CaptionsOf(RangeInput::Current, 2), 6, 0);
    TestReportCurrentRange1->SetBounds(74, 108, 492, 76);
    TestReportCFSetup1 = ChoiceGroup(TestReportConfigSysPanel1, "TestReportCFSetup1",
                                     QStringLiteral("Crest Factor"), {"CF3", "CF6", "CF6A"}, 3, 0);
    TestReportCFSetup1->SetBounds(620, 240, 200, 44);
    TestReportExtState = ChoiceGroup(TestReportExtSetupGroupBox, "TestReportExtState",
                                     QStringLiteral("State"), kExtStateItems, 3, 1);
    TestReportExtState->SetBounds(8, 18, 190, 60);
}

void TQELForm::ConnectRangeEvents()
{
    for (TRadioGroup* group : {VoltRange, VoltRange1, TestReportVoltRange, TestReportVoltRange1})
        group->OnClick = [this] { VoltRangeClick(); };
    for (TRadioGroup* group : {CurrentRange, CurrentRange1, TestReportCurrentRange, TestReportCurrentRange1})
        group->OnClick = [this] { CurrentRangeClick(); };
    VoltRange2->OnClick = [this] { VoltRange2Click(); };
    CurrentRange2->OnClick = [this] { CurrentRange2Click(); };
    for (TRadioGroup* group : {Ext1Range, TestReportExt1Range})
        group->OnClick = [this] { Ext1RangeClick(); };
    for (TRadioGroup* group : {Ext2Range, TestReportExt2Range})
        group->OnClick = [this] { Ext2RangeClick(); };
}
