// The measuring setup controls of the settings pages and of their test report twins
// (synchronisation, filters, zero, harmonics, update rate, averaging, maximum hold,
// the instrument's screen and display page), their status strip labels, and the
// wiring of their handlers.
#include "app/Qel.h"

#include "settings/SettingControls.h"

namespace {

// Builds the measuring setup controls in code, ties the inputs to their handlers, and holds the
// helpers with which the setters send a choice and find its lamps. BuildMeasureSetupControls has
// to run before ConnectMeasureSetupEvents, which dereferences the controls it creates; the panels
// and status strips are expected to exist already. A click then runs a handler, the handler calls
// a setter, the setter sends an item index through ChoiceExchange or SetChoice and recolours what
// StatusLamps returns, and FocusSettingsPanel takes the focus off the control. ModelClass decides
// which panel and which lamps are concerned.
struct Bounds {
    int Left, Top, Width, Height;
};

// Height of a captioned radio group with one row of items.
constexpr int kLampHeight = 16;
// Eight characters are just enough for 99999999, the largest typed value, so the two limits in
// OrderEdit agree. Changing one means changing the other.
constexpr int kOrderEditMaxLength = 8;
constexpr int kOrderEditTypedMax = 99999999;
// The same value as '\r', the character the key handler tests for before it passes this code on.
constexpr int kEnterKeyCode = 13;

// The position carries the meaning, not the text: setters hand the item index to a token lookup.
// SetMaxHold and SetAveragingState take index 0 as on, so swapping the two items would invert
// their lamps.
const QStringList kOnOff = {"On", "Off"};
const QStringList kSyncItems = {"V", "I", "Off"};
// OFF has to stay third, because SetAveraging takes a harmonics index other than 2 as a formula
// being on.
const QStringList kThdItems = {"IEC", "CSA", "OFF"};
// The position goes to the rate lookups and is compared with kUpdateRateAuto, so an item added or
// moved here has to be matched there. Position 0, the 0.1s rate, is also the one SetUpdateRate
// replaces with position 1 during a test report.
const QStringList kRateItems = {"0.1s", "0.25s", "0.5s", "1s", "2s", "5s", "10s", "20s", "Auto"};
// The unit is display text only: SetRateAutoTimeout looks the token up by position and appends its
// own "s".
const QStringList kTimeOutItems = {"1s", "5s", "10s", "20s"};
// Not interchangeable with kAvgCountItems: index 0 is a count of 1 here and a count of 8 there,
// and each list has its own token lookup.
const QStringList kAverageItems = {"1", "2", "4", "8", "16", "32", "64"};
const QStringList kAvgTypeItems = {"Linear", "Exponent"};
const QStringList kAvgCountItems = {"8", "16", "32", "64"};

// Without a column count the group gets one column per item, so all items stand in one row; the
// nine update rates give nine columns. The caption doubles as the accessible name, so a caller
// that passes an empty caption has to set that name itself.
TRadioGroup* Choice(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                    int itemIndex, const Bounds& at, int columns = 0)
{
    auto* group = new TRadioGroup(parent, name);
    group->SetBounds(at.Left, at.Top, at.Width, at.Height);
    group->SetCaption(caption);
    group->setAccessibleName(caption);
    group->SetColumns(columns > 0 ? columns : static_cast<int>(items.size()));
    // The items go in before the index is set, since an index has no item to point at while the
    // list is empty.
    group->Items().Assign(items);
    group->SetItemIndex(itemIndex);
    return group;
}

// Controls put into the box are placed relative to the box, not to the panel. A group at 196, 20
// in a box at 74, 244 therefore appears at 270, 264 on the panel, and moving the box moves its
// contents along.
TGroupBox* Box(QWidget* parent, const char* name, const QString& caption, const Bounds& at)
{
    auto* box = new TGroupBox(parent, name);
    box->SetBounds(at.Left, at.Top, at.Width, at.Height);
    box->SetCaption(caption);
    return box;
}

// Both harmonics boxes use this field at the same place, so its bounds are fixed here. It starts
// with the order 50 and is disabled at the end of the build, because the harmonics groups start at
// OFF.
TEdit* OrderEdit(QWidget* parent, const char* name)
{
    auto* edit = new TEdit(parent, name);
    edit->SetBounds(80, 68, 57, 24);
    edit->SetNumeric(kOrderEditTypedMax);
    edit->SetMaxLength(kOrderEditMaxLength);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->SetText(QStringLiteral("50"));
    edit->SetLabelCaption(QStringLiteral("Order"));
    return edit;
}

// The list starts empty, as no items are added here. The top of 36 suits the display boxes that
// are 70 high; for the boxes that are 60 high the caller moves the combo up.
TComboBox* DisplayPageCombo(QWidget* parent, const char* name)
{
    auto* combo = new TComboBox(parent, name);
    combo->SetBounds(170, 36, 200, 22);
    combo->SetLabelCaption(QStringLiteral("Display Page"));
    return combo;
}

// A status label: black ground, the font colour shows the state.
TLabel* Lamp(QWidget* strip, const char* name, const QString& caption, const Bounds& at, TColor color)
{
    auto* label = new TLabel(strip, name);
    label->SetCaption(caption);
    label->SetBounds(at.Left, at.Top, at.Width, at.Height);
    label->SetColor(clBlack);
    label->SetFontColor(color);
    // Centred because the caption changes while the bounds stay: a short text such as AVG-8 then
    // sits in the middle of the space made for AVG-64.
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Creates both the class 1 controls and those of the other classes, whatever the model, as
// ModelClass is not consulted here. Each box is made before its contents because it is their
// parent. The indexes given are starting values, and no handler is attached yet, so this method
// does not itself start an exchange.
void TQELForm::BuildMeasureSetupControls()
{
    // SetupGroupBox: class 1 setup
    SetupGroupBox = Box(SysConfigPanel, "SetupGroupBox", QStringLiteral("Setup"), {74, 244, 488, 172});
    // Index 0 selects V. The filter, auto zero and maximum hold groups below start at index 1
    // instead, which is Off in kOnOff.
    SyncSourceSetup = Choice(SetupGroupBox, "SyncSourceSetup", QStringLiteral("Sync Source"), kSyncItems, 0,
                             {8, 20, 180, 44});
    FilterSetup =
        Choice(SetupGroupBox, "FilterSetup", QStringLiteral("Filter"), kOnOff, 1, {196, 20, 130, 44});
    AutoZeroSetup =
        Choice(SetupGroupBox, "AutoZeroSetup", QStringLiteral("Auto Zero"), kOnOff, 1, {334, 20, 146, 44});
    // Index 2 is OFF, the only harmonics choice with which SetAveraging lets an averaging count of
    // 1 stand outside a test report.
    THDSetup = Choice(SetupGroupBox, "THDSetup", QStringLiteral("Harmonics"), kThdItems, 2, {8, 70, 180, 44});
    MaxHold = Choice(SetupGroupBox, "MaxHold", QStringLiteral("Max.Hold"), kOnOff, 1, {196, 70, 130, 44});
    // Index 1 is the count 2, the same item SetAveraging moves to when it has to give up count 1.
    AVGSetup =
        Choice(SetupGroupBox, "AVGSetup", QStringLiteral("Average"), kAverageItems, 1, {8, 120, 472, 44});

    // DisplayGroupBox: class 1 instrument screen and display page
    DisplayGroupBox = Box(SysConfigPanel, "DisplayGroupBox", QStringLiteral("Display"), {600, 4, 582, 70});
    // Starts at index 0, so the screen is shown as On, unlike the other on/off groups of this
    // page.
    ShowLCDScreen =
        Choice(DisplayGroupBox, "ShowLCDScreen", QStringLiteral("LCD Screen"), kOnOff, 0, {10, 20, 140, 44});
    DisplayPage = DisplayPageCombo(DisplayGroupBox, "DisplayPage");

    // SysConfigPanel1: synchronisation, zero and maximum hold of classes 2-4
    SyncSourceSetup1 = Choice(SysConfigPanel1, "SyncSourceSetup1", QStringLiteral("Sync Source"), kSyncItems,
                              0, {290, 270, 180, 44});
    AutoZeroSetup1 =
        Choice(SysConfigPanel1, "AutoZeroSetup1", QStringLiteral("Auto Zero"), kOnOff, 1, {476, 270, 90, 44});
    MaxHold1 =
        Choice(SysConfigPanel1, "MaxHold1", QStringLiteral("Max.Hold"), kOnOff, 1, {600, 564, 130, 44});

    // HarmSetupGroupBox: formula, order and PLL source
    HarmSetupGroupBox = Box(SysConfigPanel1, "HarmSetupGroupBox", QString(), {74, 320, 492, 100});
    // The box has no caption, so this group can start at 4 from its top; in the captioned boxes
    // the first row starts lower to clear the title.
    THDSetup1 =
        Choice(HarmSetupGroupBox, "THDSetup1", QStringLiteral("Harmonics"), kThdItems, 2, {10, 4, 200, 44});
    HarmOrderSetupEdit = OrderEdit(HarmSetupGroupBox, "HarmOrderSetupEdit");
    HarmSyncStepComboBox = new TComboBox(HarmSetupGroupBox, "HarmSyncStepComboBox");
    // The order field ends at 80 + 57 = 137, so the combo begins one pixel to its right and the
    // two read as one row. A wider field would run under it.
    HarmSyncStepComboBox->SetBounds(138, 68, 54, 24);
    HarmSyncStepComboBox->SetLabelCaption(QStringLiteral("Sync"));
    // Hidden here and also disabled at the end of the build, so making it usable takes both
    // showing and enabling it.
    HarmSyncStepComboBox->SetVisible(false);
    // The design's sources, until the analog output lists refill them for the model class.
    const QStringList designSources{"V1", "V2", "V3", "I1", "I2", "I3"};
    HarmSyncStepComboBox->Items().Assign(designSources);

    // UpdateRateGroupBox: the update rate and its automatic time-out
    UpdateRateGroupBox =
        Box(SysConfigPanel1, "UpdateRateGroupBox", QStringLiteral("Data Update Rate"), {74, 426, 492, 150});
    // Index 1 is 0.25s, a fixed rate. That is why the time-out controls start disabled:
    // SetUpdateRate enables them only when the automatic rate is confirmed.
    UpdateSetup = Choice(UpdateRateGroupBox, "UpdateSetup", QString(), kRateItems, 1, {10, 22, 472, 44});
    // Choice has just set the accessible name from the empty caption. The visible title belongs to
    // the box around the group, so the name is given again here.
    UpdateSetup->setAccessibleName(QStringLiteral("Data Update Rate"));
    UpdateTimeOutSetup = Choice(UpdateRateGroupBox, "UpdateTimeOutSetup", QStringLiteral("Time Out"),
                                kTimeOutItems, 0, {10, 95, 321, 45});
    UpdateTimeOutSyncSetupComboBox = new TComboBox(UpdateRateGroupBox, "UpdateTimeOutSyncSetupComboBox");
    // This lies over the right part of the time-out group, which covers 10 to 331 across and 95 to
    // 140 down. Qt stacks later siblings on top, so it has to be created after that group or it
    // would be covered by it.
    UpdateTimeOutSyncSetupComboBox->SetBounds(258, 114, 54, 24);
    UpdateTimeOutSyncSetupComboBox->SetLabelCaption(QStringLiteral("Sync"));
    // SetUpdateRate changes only whether this combo is enabled, not whether it is visible.
    UpdateTimeOutSyncSetupComboBox->SetVisible(false);
    // SetRateAutoSync passes the position chosen here to ElementSourceToken together with
    // ModelClass, so a refilled list has to keep its order in step with that lookup.
    UpdateTimeOutSyncSetupComboBox->Items().Assign(designSources);

    // FilterSetupGroupBox1: line and frequency filters
    FilterSetupGroupBox1 =
        Box(SysConfigPanel1, "FilterSetupGroupBox1", QStringLiteral("Filter"), {600, 486, 260, 70});
    // The two filter groups share one row: the first ends at 8 + 118 = 126, the second starts at
    // 134 and ends at 252, inside the box width of 260.
    FilterLineSetup =
        Choice(FilterSetupGroupBox1, "FilterLineSetup", QStringLiteral("Line"), kOnOff, 1, {8, 20, 118, 44});
    FilterFreqSetup = Choice(FilterSetupGroupBox1, "FilterFreqSetup", QStringLiteral("Frequency"), kOnOff, 1,
                             {134, 20, 118, 44});

    // AvgGroupBox: averaging state, type and count
    AvgGroupBox = Box(SysConfigPanel1, "AvgGroupBox", QStringLiteral("Average"), {870, 486, 320, 120});
    // Starts at Off, so type and count are disabled at the end of the build. SetAveragingState
    // enables them once On has been confirmed.
    AvgState = Choice(AvgGroupBox, "AvgState", QStringLiteral("State"), kOnOff, 1, {8, 20, 120, 44});
    AvgType = Choice(AvgGroupBox, "AvgType", QStringLiteral("Type"), kAvgTypeItems, 0, {136, 20, 176, 44});
    AvgCount = Choice(AvgGroupBox, "AvgCount", QStringLiteral("Count"), kAvgCountItems, 0, {8, 70, 240, 44});

    // DisplayGroupBox1: instrument screen and display page of classes 2-4
    DisplayGroupBox1 =
        Box(SysConfigPanel1, "DisplayGroupBox1", QStringLiteral("Display"), {600, 174, 582, 60});
    DisplayPage1 = DisplayPageCombo(DisplayGroupBox1, "DisplayPage1");
    // The helper's top of 36 would end the combo at 58 in a box only 60 high; from 30 it ends at
    // 52 and clears the lower border.
    DisplayPage1->SetTop(30);
    ShowLCDScreen1 = Choice(DisplayGroupBox1, "ShowLCDScreen1", QStringLiteral("LCD Screen"), kOnOff, 0,
                            {10, 14, 140, 42});
    // Read straight after the group is placed, so it keeps the designed top of 174 even if the
    // group is moved afterwards. Changing the bounds above changes this value with them.
    m_designedDisplayGroupTop = DisplayGroupBox1->Top();

    // TestReportConfigSysPanel: class 1 twins
    TestReportSetupGroupBox = Box(TestReportConfigSysPanel, "TestReportSetupGroupBox",
                                  QStringLiteral("Setup"), {74, 220, 488, 172});
    // The contents have the same coordinates as in SetupGroupBox although this box stands at 220
    // instead of 244, because they are relative to their box.
    TestReportSyncSourceSetup = Choice(TestReportSetupGroupBox, "TestReportSyncSourceSetup",
                                       QStringLiteral("Sync Source"), kSyncItems, 0, {8, 20, 180, 44});
    TestReportFilterSetup = Choice(TestReportSetupGroupBox, "TestReportFilterSetup", QStringLiteral("Filter"),
                                   kOnOff, 1, {196, 20, 130, 44});
    TestReportAutoZeroSetup = Choice(TestReportSetupGroupBox, "TestReportAutoZeroSetup",
                                     QStringLiteral("Auto Zero"), kOnOff, 1, {334, 20, 146, 44});
    TestReportTHDSetup = Choice(TestReportSetupGroupBox, "TestReportTHDSetup", QStringLiteral("Harmonics"),
                                kThdItems, 2, {8, 70, 180, 44});
    TestReportMaxHold = Choice(TestReportSetupGroupBox, "TestReportMaxHold", QStringLiteral("Max.Hold"),
                               kOnOff, 1, {196, 70, 130, 44});
    // Starts at the count 2, like AVGSetup. During a test report SetAveraging does not let the
    // count 1 stand, whatever the harmonics choice.
    TestReportAVGSetup = Choice(TestReportSetupGroupBox, "TestReportAVGSetup", QStringLiteral("Average"),
                                kAverageItems, 1, {8, 120, 472, 44});
    TestReportDisplayGroupBox = Box(TestReportConfigSysPanel, "TestReportDisplayGroupBox",
                                    QStringLiteral("Display"), {600, 4, 582, 70});
    TestReportShowLCDScreen = Choice(TestReportDisplayGroupBox, "TestReportShowLCDScreen",
                                     QStringLiteral("LCD Screen"), kOnOff, 0, {10, 20, 140, 44});
    TestReportDisplayPage = DisplayPageCombo(TestReportDisplayGroupBox, "TestReportDisplayPage");

    // TestReportConfigSysPanel1: class 2 twins
    TestReportHarmSetupGroupBox =
        Box(TestReportConfigSysPanel1, "TestReportHarmSetupGroupBox", QString(), {74, 280, 492, 100});
    TestReportTHDSetup1 = Choice(TestReportHarmSetupGroupBox, "TestReportTHDSetup1",
                                 QStringLiteral("Harmonics"), kThdItems, 2, {10, 4, 200, 44});
    // No source combo is made beside this field; the PLL source has a control on the settings page
    // only.
    TestReportHarmOrderSetupEdit = OrderEdit(TestReportHarmSetupGroupBox, "TestReportHarmOrderSetupEdit");
    TestReportUpdateSetupGroupBox = Box(TestReportConfigSysPanel1, "TestReportUpdateSetupGroupBox",
                                        QStringLiteral("Data Update Rate"), {74, 386, 492, 150});
    TestReportUpdateSetup = Choice(TestReportUpdateSetupGroupBox, "TestReportUpdateSetup", QString(),
                                   kRateItems, 1, {10, 22, 472, 44});
    // The caption passed to Choice is empty here too, so the accessible name has to be set by
    // hand.
    TestReportUpdateSetup->setAccessibleName(QStringLiteral("Data Update Rate"));
    // Starts at index 1, which is 5s, whereas the settings page group starts at index 0, 1s.
    TestReportUpdateTimeOutSetup =
        Choice(TestReportUpdateSetupGroupBox, "TestReportUpdateTimeOutSetup", QStringLiteral("Auto Time Out"),
               kTimeOutItems, 1, {10, 95, 321, 45});
    TestReportSyncSourceSetup1 = Choice(TestReportConfigSysPanel1, "TestReportSyncSourceSetup1",
                                        QStringLiteral("Sync Source"), kSyncItems, 0, {830, 240, 180, 44});
    TestReportAutoZeroSetup1 = Choice(TestReportConfigSysPanel1, "TestReportAutoZeroSetup1",
                                      QStringLiteral("Auto Zero"), kOnOff, 1, {1018, 240, 130, 44});
    TestReportFilterSetupGroupBox = Box(TestReportConfigSysPanel1, "TestReportFilterSetupGroupBox",
                                        QStringLiteral("Filter"), {620, 292, 260, 70});
    TestReportFilterLineSetup = Choice(TestReportFilterSetupGroupBox, "TestReportFilterLineSetup",
                                       QStringLiteral("Line"), kOnOff, 1, {8, 20, 118, 44});
    TestReportFilterFreqSetup = Choice(TestReportFilterSetupGroupBox, "TestReportFilterFreqSetup",
                                       QStringLiteral("Freq"), kOnOff, 1, {134, 20, 118, 44});
    TestReportMaxHold1 = Choice(TestReportConfigSysPanel1, "TestReportMaxHold1", QStringLiteral("Max.Hold"),
                                kOnOff, 1, {890, 310, 130, 44});
    TestReportAVGSetupGroupBox = Box(TestReportConfigSysPanel1, "TestReportAVGSetupGroupBox",
                                     QStringLiteral("Average"), {620, 370, 320, 120});
    TestReportAvgState = Choice(TestReportAVGSetupGroupBox, "TestReportAvgState", QStringLiteral("State"),
                                kOnOff, 1, {8, 20, 120, 44});
    // Type and count start at index 1 here, Exponent and 16, while the settings page starts at
    // Linear and 8. The twins are separate controls, so the values of one are not those of the
    // other.
    TestReportAvgType = Choice(TestReportAVGSetupGroupBox, "TestReportAvgType", QStringLiteral("Type"),
                               kAvgTypeItems, 1, {136, 20, 176, 44});
    TestReportAvgCount = Choice(TestReportAVGSetupGroupBox, "TestReportAvgCount", QStringLiteral("Count"),
                                kAvgCountItems, 1, {8, 70, 240, 44});
    TestReportDisplayGroupBox1 = Box(TestReportConfigSysPanel1, "TestReportDisplayGroupBox1",
                                     QStringLiteral("Display"), {620, 174, 560, 60});
    TestReportDisplayPage1 = DisplayPageCombo(TestReportDisplayGroupBox1, "TestReportDisplayPage1");
    // Raised for the same reason as DisplayPage1: this box is 60 high as well.
    TestReportDisplayPage1->SetTop(30);
    TestReportShowLCDScreen1 = Choice(TestReportDisplayGroupBox1, "TestReportShowLCDScreen1",
                                      QStringLiteral("LCD Screen"), kOnOff, 0, {10, 14, 140, 42});
    // Also 174, but kept apart from the settings page value so that either group can be placed on
    // its own.
    m_designedReportDisplayGroupTop = TestReportDisplayGroupBox1->Top();

    // What depends on a setting is usable while the setting shown asks for it.
    for (QWidget* control : std::initializer_list<QWidget*>{
             HarmOrderSetupEdit, HarmSyncStepComboBox, TestReportHarmOrderSetupEdit, UpdateTimeOutSetup,
             UpdateTimeOutSyncSetupComboBox, TestReportUpdateTimeOutSetup, AvgType, AvgCount,
             TestReportAvgType, TestReportAvgCount})
        control->setEnabled(false);

    // Status strips of the Measure page: class 1, class 2, classes 3-4. The strips are black, so
    // each state shows in its font colour alone.
    for (TGroupBox* strip : {MeasStatusLightGroupBox, MeasStatusLightGroupBox1, MeasStatusLightGroupBox2,
                             ReportMeasStatusLightGroupBox, ReportMeasStatusLightGroupBox1}) {
        // The strips are used here without being created or tested for null, so they have to be
        // built before this method runs.
        strip->SetColor(clBlack);
        strip->SetFontColor(clLime);
    }
    MeasFilterStatusLab = Lamp(MeasStatusLightGroupBox, "MeasFilterStatusLab", QStringLiteral("Filter"),
                               {160, 20, 52, kLampHeight}, clLime);
    // The text is only a starting value. After a confirmed count SetAveraging writes the caption
    // anew through AverageText.
    MeasAvgStatusLab = Lamp(MeasStatusLightGroupBox, "MeasAvgStatusLab", QStringLiteral("AVG-64"),
                            {160, 45, 52, kLampHeight}, clLime);
    // Red is the colour SetMaxHold gives for hold on; it turns the lamp gray for off. The other
    // maximum hold lamps follow the same rule.
    MeasMaxHoldStatusLab = Lamp(MeasStatusLightGroupBox, "MeasMaxHoldStatusLab", QStringLiteral("MAX Hold"),
                                {130, 70, 56, kLampHeight}, clRed);
    MeasSyncStatusLab = Lamp(MeasStatusLightGroupBox1, "MeasSyncStatusLab", QStringLiteral("SYVC.V"),
                             {40, 20, 52, kLampHeight}, clLime);
    // SetUpdateRate replaces this text and turns the lamp red for the automatic rate, lime for a
    // fixed one.
    MeasUpdateStatusLab = Lamp(MeasStatusLightGroupBox1, "MeasUpdateStatusLab", QStringLiteral("Updata 0.25"),
                               {156, 20, 68, kLampHeight}, clLime);
    // Three lamps share this row with gaps of two pixels: this one ends at 196, LF runs from 198
    // to 211 and FF from 213 to 226. Widening one means moving those after it.
    MeasAvgStatusLab1 = Lamp(MeasStatusLightGroupBox1, "MeasAvgStatusLab1", QStringLiteral("AVG-64"),
                             {156, 45, 40, kLampHeight}, clLime);
    MeasLFStatusLab = Lamp(MeasStatusLightGroupBox1, "MeasLFStatusLab", QStringLiteral("LF"),
                           {198, 45, 13, kLampHeight}, clLime);
    MeasFFStatusLab = Lamp(MeasStatusLightGroupBox1, "MeasFFStatusLab", QStringLiteral("FF"),
                           {213, 45, 13, kLampHeight}, clLime);
    MeasHrmStatusLab = Lamp(MeasStatusLightGroupBox1, "MeasHrmStatusLab", QStringLiteral("HRM.I"),
                            {124, 70, 34, kLampHeight}, clLime);
    MeasMaxHoldStatusLab1 = Lamp(MeasStatusLightGroupBox1, "MeasMaxHoldStatusLab1",
                                 QStringLiteral("MAX Hold"), {162, 70, 52, kLampHeight}, clRed);
    // Classes 3 and 4 have this one strip and no test report counterpart, so StatusLamps returns a
    // single lamp for them.
    MeasUpdateStatusLab1 = Lamp(MeasStatusLightGroupBox2, "MeasUpdateStatusLab1",
                                QStringLiteral("Updata 0.25"), {156, 20, 68, kLampHeight}, clLime);
    // Five lamps stand in the row at 54, ending at 80, 116, 134, 152 and 198. As they are 16 high,
    // the row ends at 70, exactly where the maximum hold lamp begins.
    MeasSyncStatusLab1 = Lamp(MeasStatusLightGroupBox2, "MeasSyncStatusLab1", QStringLiteral("SYVC.V"),
                              {40, 54, 40, kLampHeight}, clLime);
    MeasHrmStatusLab1 = Lamp(MeasStatusLightGroupBox2, "MeasHrmStatusLab1", QStringLiteral("HRM.I"),
                             {82, 54, 34, kLampHeight}, clLime);
    MeasLFStatusLab1 = Lamp(MeasStatusLightGroupBox2, "MeasLFStatusLab1", QStringLiteral("LF"),
                            {118, 54, 16, kLampHeight}, clLime);
    MeasFFStatusLab1 = Lamp(MeasStatusLightGroupBox2, "MeasFFStatusLab1", QStringLiteral("FF"),
                            {136, 54, 16, kLampHeight}, clLime);
    MeasAvgStatusLab2 = Lamp(MeasStatusLightGroupBox2, "MeasAvgStatusLab2", QStringLiteral("AVG-64"),
                             {156, 54, 42, kLampHeight}, clLime);
    MeasMaxHoldStatusLab2 = Lamp(MeasStatusLightGroupBox2, "MeasMaxHoldStatusLab2",
                                 QStringLiteral("MAX Hold"), {124, 70, 52, kLampHeight}, clRed);

    // Status strips of the test report result page: class 1, class 2
    ReportMeasFilterStatusLab = Lamp(ReportMeasStatusLightGroupBox, "ReportMeasFilterStatusLab",
                                     QStringLiteral("Filter"), {110, 20, 40, kLampHeight}, clLime);
    ReportMeasAvgStatusLab = Lamp(ReportMeasStatusLightGroupBox, "ReportMeasAvgStatusLab",
                                  QStringLiteral("AVG-64"), {160, 20, 44, kLampHeight}, clLime);
    ReportMeasMaxHoldStatusLab = Lamp(ReportMeasStatusLightGroupBox, "ReportMeasMaxHoldStatusLab",
                                      QStringLiteral("MAX Hold"), {110, 50, 56, kLampHeight}, clRed);
    ReportMeasSyncStatusLab = Lamp(ReportMeasStatusLightGroupBox1, "ReportMeasSyncStatusLab",
                                   QStringLiteral("SYVC.V"), {110, 20, 40, kLampHeight}, clLime);
    ReportMeasHrmStatusLab = Lamp(ReportMeasStatusLightGroupBox1, "ReportMeasHrmStatusLab",
                                  QStringLiteral("HRM.I"), {154, 20, 36, kLampHeight}, clLime);
    ReportMeasLFStatusLab = Lamp(ReportMeasStatusLightGroupBox1, "ReportMeasLFStatusLab",
                                 QStringLiteral("LF"), {194, 20, 18, kLampHeight}, clLime);
    ReportMeasFFStatusLab = Lamp(ReportMeasStatusLightGroupBox1, "ReportMeasFFStatusLab",
                                 QStringLiteral("FF"), {216, 20, 18, kLampHeight}, clLime);
    ReportMeasUpdateStatusLab = Lamp(ReportMeasStatusLightGroupBox1, "ReportMeasUpdateStatusLab",
                                     QStringLiteral("Updata 0.25"), {110, 44, 66, kLampHeight}, clLime);
    // For class 2, StatusLamps returns this lamp together with MeasAvgStatusLab1, so the Measure
    // page and the report show the same averaging.
    ReportMeasAvgStatusLab1 = Lamp(ReportMeasStatusLightGroupBox1, "ReportMeasAvgStatusLab1",
                                   QStringLiteral("AVG-64"), {180, 44, 44, kLampHeight}, clLime);
    ReportMeasMaxHoldStatusLab1 = Lamp(ReportMeasStatusLightGroupBox1, "ReportMeasMaxHoldStatusLab1",
                                       QStringLiteral("MAX Hold"), {110, 70, 56, kLampHeight}, clRed);
}

// Gives all twins of a setting the same handler. The lambdas capture only this, so a handler is
// not told which twin was clicked; the setters find the control to read from the mode and the
// model class. All controls must have been built, as none is tested for null.
void TQELForm::ConnectMeasureSetupEvents()
{
    for (TRadioGroup* group :
         {SyncSourceSetup, SyncSourceSetup1, TestReportSyncSourceSetup, TestReportSyncSourceSetup1})
        group->OnClick = [this] { SyncSourceSetupClick(); };
    for (TRadioGroup* group :
         {AutoZeroSetup, AutoZeroSetup1, TestReportAutoZeroSetup, TestReportAutoZeroSetup1})
        group->OnClick = [this] { AutoZeroSetupClick(); };
    for (TRadioGroup* group : {THDSetup, THDSetup1, TestReportTHDSetup, TestReportTHDSetup1})
        group->OnClick = [this] { THDSetupClick(); };
    // The single filter choice belongs to class 1; the line and frequency filters of the other
    // classes have handlers of their own further down.
    for (TRadioGroup* group : {FilterSetup, TestReportFilterSetup})
        group->OnClick = [this] { FilterSetupClick(); };
    for (TRadioGroup* group : {FilterLineSetup, TestReportFilterLineSetup})
        group->OnClick = [this] { FilterLineSetupClick(); };
    for (TRadioGroup* group : {FilterFreqSetup, TestReportFilterFreqSetup})
        group->OnClick = [this] { FilterFreqSetupClick(); };
    // The order has two ways in, leaving the field and pressing Enter, and each goes to its own
    // handler.
    for (TEdit* edit : {HarmOrderSetupEdit, TestReportHarmOrderSetupEdit}) {
        edit->OnExit = [this] { HarmOrderSetupEditExit(); };
        // Enter arrives as a key like any other; its key-down step is the one that acts.
        edit->OnKeyPress = [this](char& key) {
            if (key == '\r') {
                // The code is passed in a local variable, so the key-down step works on that copy
                // and the pressed key itself stays as it was.
                int code = kEnterKeyCode;
                HarmOrderSetupEditKeyDown(code);
            }
        };
    }
    HarmSyncStepComboBox->OnChange = [this] { HarmSyncStepComboBoxChange(); };
    // Closing the list is wired apart from changing it, because a list can be closed without a new
    // choice.
    HarmSyncStepComboBox->OnCloseUp = [this] { HarmSyncStepComboBoxCloseUp(); };

    for (TRadioGroup* group : {AVGSetup, TestReportAVGSetup})
        group->OnClick = [this] { AVGSetupClick(); };
    for (TRadioGroup* group : {MaxHold, MaxHold1, TestReportMaxHold, TestReportMaxHold1})
        group->OnClick = [this] { MaxHoldClick(); };
    for (TRadioGroup* group : {UpdateSetup, TestReportUpdateSetup})
        group->OnClick = [this] { UpdateSetupClick(); };
    // Both groups offer the same four times, so one handler and one lookup by position serve them.
    for (TRadioGroup* group : {UpdateTimeOutSetup, TestReportUpdateTimeOutSetup})
        group->OnClick = [this] { UpdateTimeOutSetupClick(); };
    UpdateTimeOutSyncSetupComboBox->OnChange = [this] { UpdateTimeOutSyncSetupComboBoxChange(); };
    UpdateTimeOutSyncSetupComboBox->OnCloseUp = [this] { UpdateTimeOutSyncSetupComboBoxCloseUp(); };
    for (TRadioGroup* group : {AvgState, TestReportAvgState})
        group->OnClick = [this] { AvgStateClick(); };
    for (TRadioGroup* group : {AvgType, TestReportAvgType})
        group->OnClick = [this] { AvgTypeClick(); };
    for (TRadioGroup* group : {AvgCount, TestReportAvgCount})
        group->OnClick = [this] { AvgCountClick(); };

    for (TRadioGroup* group :
         {ShowLCDScreen, ShowLCDScreen1, TestReportShowLCDScreen, TestReportShowLCDScreen1})
        group->OnClick = [this] { ShowLCDScreenClick(); };
    // All four combos report a change, but only the two built for the classes above 1 also get the
    // close-up handler below.
    for (TComboBox* combo : {DisplayPage, DisplayPage1, TestReportDisplayPage, TestReportDisplayPage1})
        combo->OnChange = [this] { DisplayPageChange(); };
    for (TComboBox* combo : {DisplayPage1, TestReportDisplayPage1})
        combo->OnCloseUp = [this] { DisplayPage1CloseUp(); };
}

// Moves the keyboard focus from the control just used to its panel, so that further key presses do
// not go to that control. The handlers call this after their setter has returned.
void TQELForm::FocusSettingsPanel()
{
    // The exchange before this call may have ended with the instrument off line; the focus then
    // stays where it is.
    if (OffLine)
        return;
    // Class 1 has its own panel and every other class uses SysConfigPanel1. Live then settles
    // which panel is meant at the moment.
    TPanel* panel = Live(ModelClass == 1 ? SysConfigPanel : SysConfigPanel1);
    panel->SetFocus();
}

// Only fills in the request; nothing is sent. Compare and Expected keep their defaults, so a
// caller whose answer differs from the token it sends has to set both before SetAndVerify, as
// SetUpdateRate does.
SettingExchange TQELForm::ChoiceExchange(Setting setting, const std::string& header, std::string_view token,
                                         int value, CacheVariant variant)
{
    SettingExchange s;
    s.Header = header;
    // Copied into a string, so the exchange does not depend on the text behind the view.
    s.Token = std::string(token);
    s.Entry = SettingEntry(setting);
    s.Value = value;
    s.Variant = variant;
    return s;
}

// True only for a confirmed exchange; any other ending counts as false. Callers use this to leave
// lamps and dependent controls untouched when the instrument has not taken the value.
bool TQELForm::SetChoice(Setting setting, const std::string& header, std::string_view token, int value,
                         CacheVariant variant)
{
    return SetAndVerify(ChoiceExchange(setting, header, token, value, variant)).End == ExchangeEnd::Confirmed;
}

// Picks the lamps of the current class: two for class 1, two for class 2, and the single shared
// one for the rest. A caller passes nullptr where a class has no such lamp.
std::vector<TLabel*> TQELForm::StatusLamps(TLabel* class1, TLabel* report1, TLabel* class2, TLabel* report2,
                                           TLabel* multi) const
{
    std::vector<TLabel*> lamps;
    if (ModelClass == 1)
        lamps = {class1, report1};
    else if (ModelClass == 2)
        lamps = {class2, report2};
    else
        lamps = {multi};
    // Dropping the null entries lets callers loop without a test. A setting that passes nullptr
    // for both class 1 lamps gets an empty list there and its loop does nothing.
    std::erase(lamps, nullptr);
    return lamps;
}
