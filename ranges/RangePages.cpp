// The range controls of the settings pages and of their test report twins: the range
// groups' items from the range tables, the controls the page designs lack, the mode and
// crest factor fields of the status strips, and the wiring of every range control.
#include "app/Qel.h"

namespace {

// The CF3 captions of a kind for a class (standard edition): the items a group starts with.
QStringList CaptionsOf(RangeInput input, int modelClass)
{
    // Only the class is filled in; the other fields keep the defaults of RangeTableChoice. The
    // choice for the connected instrument comes from RangeChoiceOfCache instead.
    RangeTableChoice choice;
    choice.ModelClass = modelClass;
    QStringList captions;
    // The captions are added in table order, so item 2 is range 2. RangeGroupClicked relies on
    // this while skipping is off, when it takes the item index as the range index.
    for (int range = 0; range < RangeCount(input, modelClass); ++range) {
        std::string_view caption = RangeCaption(input, choice, range);
        // The length is passed along because a string_view need not end in a null character.
        captions << QString::fromLatin1(caption.data(), static_cast<int>(caption.size()));
    }
    return captions;
}

// Creates a group with its items and its starting choice, but without a position: the caller sets
// the bounds. No click handler is attached yet, so choosing the starting item here cannot send a
// setting to the instrument.
TRadioGroup* ChoiceGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                         int columns, int itemIndex)
{
    auto* group = new TRadioGroup(parent, name);
    group->SetCaption(caption);
    // Gives screen readers the same text that is shown.
    group->setAccessibleName(caption);
    group->SetColumns(columns);
    // The items must be in place before an index can select one of them.
    group->Items().Assign(items);
    group->SetItemIndex(itemIndex);
    return group;
}

// The caller must set the bounds, unlike with AutoBox and SkipEditButton, which have a fixed size
// and take only the corner.
TCheckBox* SkippingBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new TCheckBox(parent, name);
    box->SetCaption(caption);
    box->setAccessibleName(caption);
    return box;
}

// Makes the auto boxes of the test report pages only; the boxes of the settings pages are not
// created here.
TCheckBox* AutoBox(QWidget* parent, const char* name, int left, int top)
{
    auto* box = new TCheckBox(parent, name);
    box->SetBounds(left, top, 60, 20);
    box->SetCaption(QStringLiteral("Auto"));
    return box;
}

// The right edge lies 150 pixels from the given left, which matters when a control is placed
// beside it.
TButton* SkipEditButton(QWidget* parent, const char* name, int left, int top)
{
    auto* button = new TButton(parent, name);
    button->SetBounds(left, top, 150, 26);
    button->SetCaption(QStringLiteral("Range Skipping Edit"));
    return button;
}

// A field of a status strip: the measurement mode or the crest factor.
TLabel* StatusField(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* label = new TLabel(parent, name);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 16);
    // Lime is also the color ShowRangeWarning gives a range readout without a warning.
    label->SetFontColor(clLime);
    return label;
}

// The order carries meaning: the positions match the input numbers in CurrentAutoCheckBoxClick,
// where 1 enables the Ext1 group and 2 the Ext2 group. Position 0 is the input of the plain
// current range.
const QStringList kExtStateItems = {"Off", "Ext1", "Ext2"};
const QStringList kModeItems = {"DC", "AC", "AC+DC"};
// The first three items must stay the same as in kModeItems, because one starting index, 1 for AC,
// serves both lists.
const QStringList kModeItems1 = {"DC", "AC", "AC+DC", "V-MEAN"};
// The mode the pages start with (AC) and its status text; the crest factor starts at CF3.
constexpr int kStartModeItem = 1;

// Widths of the mode and crest factor fields of the status strips.
constexpr int kModeFieldWidth = 62;
constexpr int kCFFieldWidth = 44;

} // namespace

// Must run before ConnectRangeEvents, which attaches handlers to controls created here. The
// controls of the page design must exist already, since they are used without a null test. A
// second call would create a second set of controls and point the members at those.
void TQELForm::BuildRangeControls()
{
    // The range groups list the CF3 ranges of their class.
    for (TRadioGroup* group : {VoltRange, TestReportVoltRange})
        group->Items().Assign(CaptionsOf(RangeInput::Voltage, 1));
    // The page group and its test report twin get the same list, so an item index means the same
    // range on both.
    for (TRadioGroup* group : {CurrentRange, TestReportCurrentRange})
        group->Items().Assign(CaptionsOf(RangeInput::Current, 1));
    VoltRange1->Items().Assign(CaptionsOf(RangeInput::Voltage, 2));
    CurrentRange1->Items().Assign(CaptionsOf(RangeInput::Current, 2));
    // RangeGroupOf hands out VoltRange2 and CurrentRange2 for the classes above 2 as well as for
    // class 3; they start with the captions of class 3.
    VoltRange2->Items().Assign(CaptionsOf(RangeInput::Voltage, 3));
    CurrentRange2->Items().Assign(CaptionsOf(RangeInput::Current, 3));
    // One external group serves the classes from 2 up and starts with the class 2 captions.
    for (TRadioGroup* group : {Ext1Range, TestReportExt1Range})
        group->Items().Assign(CaptionsOf(RangeInput::Ext1, 2));
    for (TRadioGroup* group : {Ext2Range, TestReportExt2Range})
        group->Items().Assign(CaptionsOf(RangeInput::Ext2, 2));

    // SysConfigPanel: class 1 range skipping
    VAConfigCheckBox = SkippingBox(SysConfigPanel, "VAConfigCheckBox",
                                   QStringLiteral("Voltage / Current Range Skipping Config"));
    // The box ends at 74 + 300 = 374, clear of the button that starts at 390.
    VAConfigCheckBox->SetBounds(74, 214, 300, 20);
    SkipEditBtn = SkipEditButton(SysConfigPanel, "SkipEditBtn", 390, 211);

    // SysConfigPanel1: classes 2-4 range skipping
    VAExtConfigCheckBox->SetWidth(330);
    // Only the button is new here. The check box it belongs to is part of the design and is merely
    // widened.
    SkipEditBtn1 = SkipEditButton(SysConfigPanel1, "SkipEditBtn1", 416, 237);

    // Status strips of the Measure page: measurement mode and crest factor
    const QString startMode = kModeItems[kStartModeItem];
    // The fields of the three strips start with AC and CF3. SetMeasureMode picks one strip by
    // class group and replaces its mode text after a confirmed change.
    MeasMeasModeStatusLab =
        StatusField(MeasStatusLightGroupBox, "MeasMeasModeStatusLab", startMode, 160, 20, kModeFieldWidth);
    MeasCFStatusLab = StatusField(MeasStatusLightGroupBox, "MeasCFStatusLab", "CF3", 160, 45, kCFFieldWidth);
    MeasMeasModeStatusLab1 =
        StatusField(MeasStatusLightGroupBox1, "MeasMeasModeStatusLab1", startMode, 160, 20, kModeFieldWidth);
    MeasCFStatusLab1 =
        StatusField(MeasStatusLightGroupBox1, "MeasCFStatusLab1", "CF3", 160, 45, kCFFieldWidth);
    MeasMeasModeStatusLab2 =
        StatusField(MeasStatusLightGroupBox2, "MeasMeasModeStatusLab2", startMode, 160, 20, kModeFieldWidth);
    MeasCFStatusLab2 =
        StatusField(MeasStatusLightGroupBox2, "MeasCFStatusLab2", "CF3", 130, 70, kCFFieldWidth);

    // Status strips of the test report result page
    ReportMeasMeasModeStatusLab = StatusField(ReportMeasStatusLightGroupBox, "ReportMeasMeasModeStatusLab",
                                              startMode, 110, 20, kModeFieldWidth);
    ReportMeasCFStatusLab =
        StatusField(ReportMeasStatusLightGroupBox, "ReportMeasCFStatusLab", "CF3", 110, 50, kCFFieldWidth);
    // The result page gets mode fields for two class groups only, which is why SetMeasureMode sets
    // no report label for the third.
    ReportMeasMeasModeStatusLab1 = StatusField(ReportMeasStatusLightGroupBox1, "ReportMeasMeasModeStatusLab1",
                                               startMode, 110, 20, kModeFieldWidth);
    ReportMeasCFStatusLab1 =
        StatusField(ReportMeasStatusLightGroupBox1, "ReportMeasCFStatusLab1", "CF3", 110, 50, kCFFieldWidth);

    // ExternalGroupBox: the current input (classes 2-4)
    ExtState = ChoiceGroup(ExternalGroupBox, "ExtState", QStringLiteral("State"), kExtStateItems, 3, 0);
    ExtState->SetBounds(8, 18, 190, 60);

    // TestReportConfigSysPanel: class 1 test report twins
    TestReportCFSetup = ChoiceGroup(TestReportConfigSysPanel, "TestReportCFSetup",
                                    QStringLiteral("Crest Factor"), {"CF3", "CF6"}, 2, 0);
    TestReportCFSetup->SetBounds(620, 80, 140, 44);
    TestReportVAConfigCheckBox = SkippingBox(TestReportConfigSysPanel, "TestReportVAConfigCheckBox",
                                             QStringLiteral("Voltage / Current Range Skipping Config"));
    TestReportVAConfigCheckBox->SetBounds(74, 190, 300, 20);
    TestReportSkipEditBtn = SkipEditButton(TestReportConfigSysPanel, "TestReportSkipEditBtn", 390, 187);
    // Starts at item 1, AC, in step with the text the status fields start with.
    TestReportMeasMode = ChoiceGroup(TestReportConfigSysPanel, "TestReportMeasMode", QStringLiteral("Mode"),
                                     kModeItems, 3, kStartModeItem);
    TestReportMeasMode->SetBounds(74, 2, 300, 40);
    TestReportVoltAutoCheckBox = AutoBox(TestReportConfigSysPanel, "TestReportVoltAutoCheckBox", 6, 66);
    TestReportCurrentAutoCheckBox =
        AutoBox(TestReportConfigSysPanel, "TestReportCurrentAutoCheckBox", 6, 136);

    // TestReportConfigSysPanel1: class 2 test report twins
    TestReportVoltRange1 =
        ChoiceGroup(TestReportConfigSysPanel1, "TestReportVoltRange1", QStringLiteral("Voltage Range"),
                    CaptionsOf(RangeInput::Voltage, 2), 6, 0);
    // Six columns in 492 pixels leave at most 82 pixels for an item, so longer captions need a
    // wider group or fewer columns.
    TestReportVoltRange1->SetBounds(74, 46, 492, 60);
    TestReportCurrentRange1 =
        ChoiceGroup(TestReportConfigSysPanel1, "TestReportCurrentRange1", QStringLiteral("Current Range"),
                    CaptionsOf(RangeInput::Current, 2), 6, 0);
    TestReportCurrentRange1->SetBounds(74, 108, 492, 76);
    // Class 2 has CF6A as a third item. CrestFactorFromItem works from the position, so the first
    // two must keep the places they have in the class 1 group.
    TestReportCFSetup1 = ChoiceGroup(TestReportConfigSysPanel1, "TestReportCFSetup1",
                                     QStringLiteral("Crest Factor"), {"CF3", "CF6", "CF6A"}, 3, 0);
    TestReportCFSetup1->SetBounds(620, 240, 200, 44);
    // Starts at item 1, Ext1, whereas ExtState on the settings page starts at item 0, Off.
    TestReportExtState = ChoiceGroup(TestReportExtSetupGroupBox, "TestReportExtState",
                                     QStringLiteral("State"), kExtStateItems, 3, 1);
    TestReportExtState->SetBounds(8, 18, 190, 60);
    // Uses the list with V-MEAN, so it needs a fourth column; item 1 is still AC.
    TestReportMeasMode1 = ChoiceGroup(TestReportConfigSysPanel1, "TestReportMeasMode1",
                                      QStringLiteral("Mode"), kModeItems1, 4, kStartModeItem);
    TestReportMeasMode1->SetBounds(74, 2, 380, 40);
    TestReportVoltAutoCheckBox1 = AutoBox(TestReportConfigSysPanel1, "TestReportVoltAutoCheckBox1", 6, 66);
    TestReportCurrentAutoCheckBox1 =
        AutoBox(TestReportConfigSysPanel1, "TestReportCurrentAutoCheckBox1", 6, 136);
    // This box comes from the design, like VAExtConfigCheckBox, and gets the same width.
    TestReportVAExtConfigCheckBox->SetWidth(330);
    // The button ends at 416 + 150 = 566, in line with the right edge of the range groups above
    // it, 74 + 492.
    TestReportSkipEditBtn1 = SkipEditButton(TestReportConfigSysPanel1, "TestReportSkipEditBtn1", 416, 247);
}

// Attaches the handlers once the controls exist. The click handlers of the range, mode and auto
// controls get no sender: they find the control again from the model class and the page in use,
// which lets a page control and its twin share a handler. The lambdas hold the form's pointer, so
// the form must outlive their use.
void TQELForm::ConnectRangeEvents()
{
    for (TRadioGroup* group : {VoltRange, VoltRange1, TestReportVoltRange, TestReportVoltRange1})
        group->OnClick = [this] { VoltRangeClick(); };
    // The shared handler decides whether to send. In class 2, outside test report mode, it does so
    // only while CurrentInput is 0.
    for (TRadioGroup* group : {CurrentRange, CurrentRange1, TestReportCurrentRange, TestReportCurrentRange1})
        group->OnClick = [this] { CurrentRangeClick(); };
    VoltRange2->OnClick = [this] { VoltRange2Click(); };
    // Has its own handler, which tests only whether CurrentInput is 0 and not the class or the
    // test report mode.
    CurrentRange2->OnClick = [this] { CurrentRange2Click(); };
    // A single group per input is enough here, because RangeGroupOf returns the same one for the
    // classes from 2 up.
    for (TRadioGroup* group : {Ext1Range, TestReportExt1Range})
        group->OnClick = [this] { Ext1RangeClick(); };
    for (TRadioGroup* group : {Ext2Range, TestReportExt2Range})
        group->OnClick = [this] { Ext2RangeClick(); };

    // Mode, auto range, range skipping, crest factor; the poll and the page change.
    for (TRadioGroup* group : {MeasMode, MeasMode1, TestReportMeasMode, TestReportMeasMode1})
        group->OnClick = [this] { MeasModeClick(); };
    for (TCheckBox* box :
         {VoltAutoCheckBox, VoltAutoCheckBox1, TestReportVoltAutoCheckBox, TestReportVoltAutoCheckBox1})
        box->OnClick = [this] { VoltAutoCheckBoxClick(); };
    for (TCheckBox* box : {CurrentAutoCheckBox, CurrentAutoCheckBox1, TestReportCurrentAutoCheckBox,
                           TestReportCurrentAutoCheckBox1})
        box->OnClick = [this] { CurrentAutoCheckBoxClick(); };
    // The four boxes share a handler that refills the range groups and then either reads the
    // ranges back or starts a settle.
    for (TCheckBox* box :
         {VAConfigCheckBox, VAExtConfigCheckBox, TestReportVAConfigCheckBox, TestReportVAExtConfigCheckBox})
        box->OnClick = [this] { VAConfigCheckBoxClick(); };
    for (TRadioGroup* group : {CFSetup, CFSetup1, TestReportCFSetup, TestReportCFSetup1})
        group->OnClick = [this] { CFSetupClick(); };
    // StartRangeSettle enables this timer and disables the settings panel, so the handler must be
    // in place before a settle can start.
    WarnRangeTimer->OnTimer = [this] { WarnRangeTimerTimer(); };
    QELPage->OnChange = [this] { QELPageChange(); };

    // The range skipping panels.
    for (TButton* button : {SkipEditBtn, TestReportSkipEditBtn})
        button->OnClick = [this] { SkipEditBtnClick(); };
    // The class 1 buttons and those of classes 2 to 4 open their editing through different
    // handlers.
    for (TButton* button : {SkipEditBtn1, TestReportSkipEditBtn1})
        button->OnClick = [this] { SkipEditBtn1Click(); };
    // The check groups pass the index of the item, so one handler serves a whole group.
    VoltRangeConfig->OnClick = [this](int index) { VoltRangeConfigCheckBoxClick(index); };
    CurrentRangeConfig->OnClick = [this](int index) { CurrentRangeConfigCheckBoxClick(index); };
    VoltRangeConfig1->OnClick = [this](int index) { VoltRangeConfig1CheckBoxClick(index); };
    CurrentRangeConfig1->OnClick = [this](int index) { CurrentRangeConfig1CheckBoxClick(index); };
    VoltRangeConfig2->OnClick = [this](int index) { VoltRangeConfig2CheckBoxClick(index); };
    CurrentRangeConfig2->OnClick = [this](int index) { CurrentRangeConfig2CheckBoxClick(index); };
    Ext1RangeConfig->OnClick = [this](int index) { Ext1RangeConfigCheckBoxClick(index); };
    Ext2RangeConfig->OnClick = [this](int index) { Ext2RangeConfigCheckBoxClick(index); };
    // The answer comes back through Enabled. The lambda must take it by reference too, or what the
    // handler writes would be lost.
    VoltRangeConfig->OnIsEnabled = [this](int Index, bool& Enabled) {
        VoltRangeConfigIsEnabled(Index, Enabled);
    };
    CurrentRangeConfig->OnIsEnabled = [this](int Index, bool& Enabled) {
        CurrentRangeConfigIsEnabled(Index, Enabled);
    };
    VoltRangeConfig1->OnIsEnabled = [this](int Index, bool& Enabled) {
        VoltRangeConfig1IsEnabled(Index, Enabled);
    };
    CurrentRangeConfig1->OnIsEnabled = [this](int Index, bool& Enabled) {
        CurrentRangeConfig1IsEnabled(Index, Enabled);
    };
    VoltRangeConfig2->OnIsEnabled = [this](int Index, bool& Enabled) {
        VoltRangeConfig2IsEnabled(Index, Enabled);
    };
    CurrentRangeConfig2->OnIsEnabled = [this](int Index, bool& Enabled) {
        CurrentRangeConfig2IsEnabled(Index, Enabled);
    };
    // Comes after the OnIsEnabled handlers are attached, so that the item states can be worked out
    // with them. The Ext1 and Ext2 groups get no such handler and are not in this list.
    for (TCheckGroup* group : {VoltRangeConfig, CurrentRangeConfig, VoltRangeConfig1, CurrentRangeConfig1,
                               VoltRangeConfig2, CurrentRangeConfig2})
        group->RefreshItemStates();
    SkipAllRangeCheckBox->OnClick = [this] { SkipAllRangeCheckBoxClick(); };
    SkipAllRangeVoltCheckBox->OnClick = [this] { SkipAllRangeVoltCheckBoxClick(); };
    SkipAllRangeCurrentCheckBox->OnClick = [this] { SkipAllRangeCurrentCheckBoxClick(); };
    SkipAllRangeExt1CheckBox->OnClick = [this] { SkipAllRangeExt1CheckBoxClick(); };
    SkipAllRangeExt2CheckBox->OnClick = [this] { SkipAllRangeExt2CheckBoxClick(); };
    // A change goes to a handler of the box's own kind.
    VoltPeakOver->OnChange = [this] { VoltPeakOverChange(); };
    CurrentPeakOver->OnChange = [this] { CurrentPeakOverChange(); };
    Ext1PeakOver->OnChange = [this] { Ext1PeakOverChange(); };
    Ext2PeakOver->OnChange = [this] { Ext2PeakOverChange(); };
    // Closing the list is handled alike for the four boxes; the handler is not told which one
    // closed.
    for (TComboBox* box : {VoltPeakOver, CurrentPeakOver, Ext1PeakOver, Ext2PeakOver})
        box->OnCloseUp = [this] { VoltPeakOverCloseUp(); };
    // The two pairs of OK and Cancel buttons share their handlers, which get no hint which button
    // was pressed.
    for (TButton* button : {SkippConfigOkBtn, SkippConfigOkBtn1})
        button->OnClick = [this] { SkippConfigOkBtnClick(); };
    for (TButton* button : {SkippConfigCancelBtn, SkippConfigCancelBtn1})
        button->OnClick = [this] { SkippConfigCancelBtnClick(); };
}
