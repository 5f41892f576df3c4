// The Default buttons of the settings pages: the logging options, the measurement list,
// the item stores and every instrument setting of the page back to their defaults, sent
// through each setting's own setter in one sequence that stops at a lost link.
#include "app/Qel.h"

#include <functional>
#include <vector>

#include "platform/Indicators.h"

namespace {

// One step of a sequence: controls set as a user would set them, then at most one setter.
// The walk stops after any step that lost the link.
using DefaultStep = std::function<void(TQELForm&)>;
using DefaultSequence = std::vector<DefaultStep>;

// Compared with ModelName when the sequence for classes 2 to 4 is built. On a match the external
// sensor, scaling ratio and analog output steps are left out.
const char* const kEEdition = "QEL-4201E";

// Two mode rows plus the six names of kClassOneNames. The same number goes into slot 0 of the
// class 1 numeric item lists, so it has to change together with the names.
constexpr int kClassOneRows = 8;
// Must equal the length of kNames: the opening steps send one display item per row up to this
// count, while ResetListRows fills as many rows as there are names.
constexpr int kRows = 10;
// Rows 9 to 51 of class 1 lose their codes; on classes 2-4 every row after the last default one,
// up to the last row the list has.
constexpr int kClassOneClearedRows = 51;
// Also caps the loop in ResetListRows that clears the class 1 codes, so a longer grid does not
// index beyond this row.
constexpr int kLastListRow = TQELForm::kListRowLimitMulti;
constexpr int kClassOneValueColumns = 4;
// One more than on classes 1 and 2, because ResetListRows also fills column 2 on classes 3 and 4.
constexpr int kMultiValueColumns = 5;

// The default ranges, each the top range of its kind.
constexpr int kClassOneVoltRange = 5;     // 600V
// Range numbers count from 0, so 11 is the twelfth range. Each of these constants is used both as
// the item chosen on the page and as the last range KeepRangesUpTo ticks.
constexpr int kClassOneCurrentRange = 11; // 20A
constexpr int kClass2VoltRange = 5;       // 600V
constexpr int kClass2CurrentRange = 11;   // 20A
constexpr int kMultiVoltRange = 6;        // 1000V
// 20A is range 5 here but range 11 on class 2, so the index cannot be carried over from one class
// to another.
constexpr int kMultiCurrentRange = 5;     // 20A
constexpr int kExt1TopRange = 2;
constexpr int kExt2TopRange = 5;

// The update rate item 0.25s and the class 1 averaging item "2".
constexpr int kQuarterSecondItem = 1;
constexpr int kAverageTwoItem = 1;
// Items of the two-item On/Off groups.
constexpr int kOnItem = 0;
// The order is On first, Off second: 1 switches a setting off, which is easily misread as a flag.
constexpr int kOffItem = 1;

// Rows 3 to 8 of the class 1 list. ResetListRows puts the two names that depend on the measuring
// mode in front.
const QStringList kClassOneNames = {"P", "VA", "VHz", "PF", "VAR", "IHz"};
// Rows 1 to 10 of the list on classes 2 to 4. The position in the list decides the row.
const QStringList kNames = {"V", "I", "P", "VA", "VHz", "THDV", "PF", "VAR", "IHz", "THDI"};

// Runs the steps in order on one form. The link is tested after a step, not before it, so the
// first step runs even when OffLine is already set. A step that goes on working after its setter
// has to test OffLine itself, as the current range step of classes 2 to 4 does.
void Run(TQELForm& f, const DefaultSequence& steps)
{
    for (const DefaultStep& step : steps) {
        step(f);
        if (f.OffLine)
            return;
    }
}

// The default keeps every range of a kind, up to its top one.
void KeepRangesUpTo(TCheckGroup* group, int top)
{
    // The top range is included: a top of 5 ticks ranges 0 to 5, six in all. Ranges above the top
    // keep the state they had.
    for (int range = 0; range <= top; ++range)
        group->SetChecked(range, true);
}

// Measurement page and test report page show the same captions, so both boxes of a kind are set
// together.
void ShowRangeCaptions(TQELForm& f)
{
    for (TGroupBox* box : {f.MeasVoltRangeGroupBox, f.ReportMeasVoltRangeGroupBox})
        box->SetCaption(QStringLiteral("V-Range"));
    for (TGroupBox* box : {f.MeasCurrentRangeGroupBox, f.ReportMeasCurrentRangeGroupBox})
        box->SetCaption(QStringLiteral("I-Range"));
}

// The look ShowSensorEdit gives the ratio edit of an input that is not in use: disabled, with text
// and label gray.
void GrayEdit(TEdit* edit)
{
    edit->SetEnabled(false);
    edit->SetFontColor(clGray);
    edit->SetLabelFontColor(clGray);
}

// The list grid with its default rows, their codes cleared.
void ResetListRows(TQELForm& f)
{
    const bool classOne = f.ModelClass == 1;
    const bool multi = f.ModelClass >= 3;
    // Class 2 shares its grid with class 1, so the class 1 column count applies to it as well.
    TStringGrid* grid = multi ? f.ListMeasGrid1 : f.ListMeasGrid;
    // Row 0 is the header. The count is taken before the grid is resized, so rows beyond the
    // default ones are cleared too.
    const int dataRows = grid->RowCount() - 1;
    grid->ClearCells(1, multi ? kMultiValueColumns : kClassOneValueColumns, 1, dataRows);
    // Class 1 drops its old codes here. The row steps that follow fill rows 1 to 8 again through
    // ListItemToCode, so this has to come before them.
    if (classOne)
        for (int row = 1; row <= std::min(dataRows, kLastListRow); ++row)
            f.ListItemCodes[row] = 0;
    QStringList names = kNames;
    if (classOne) {
        // The mode is set back only later: rows 1 and 2 name the mode chosen now.
        const bool dc = f.MeasMode->ItemIndex() == 0;
        // Mode item 0 is DC. With it the list starts Vdc, Idc, P; with another mode Vrms, Irms, P.
        // Either way there are 2 + 6 = 8 names, matching kClassOneRows.
        names = QStringList{dc ? "Vdc" : "Vrms", dc ? "Idc" : "Irms"} + kClassOneNames;
    }
    f.ListItemCount = static_cast<int>(names.size());
    // One row more than there are items, for the header: ten items need eleven rows.
    grid->SetRowCount(f.ListItemCount + 1);
    // Rows count from 1 and names from 0, so row 1 takes names[0] and row 10 takes names[9].
    for (int row = 1; row <= f.ListItemCount; ++row) {
        grid->SetCells(0, row, QString::number(row));
        grid->SetCells(1, row, names[row - 1]);
        if (multi)
            grid->SetCells(2, row, QStringLiteral("1"));
    }
}

// Item stores, the numeric item lists holding only their count, and the test report statistics.
void ClearItemStores(TQELForm& f)
{
    // Class 1 has its own stores and lists; classes 2 to 4 share the set whose names end in 2. The
    // other set is left untouched.
    if (f.ModelClass == 1) {
        f.ItemStore.Clear();
        f.ItemSlotChanged.fill(0);
        f.NumericItemList.fill(0);
        f.SentNumericItems.fill(0);
        // Slot 0 holds the count and the slots after it the items, so the count is written after
        // the fill that would wipe it.
        f.NumericItemList[0] = f.SentNumericItems[0] = kClassOneRows;
        f.ReportStats = {};
        return;
    }
    f.ItemStore2.Clear();
    f.ItemSlotChanged2.fill(0);
    f.NumericItemList2.fill(0);
    f.SentNumericItems2.fill(0);
    f.NumericItemList2[0] = f.SentNumericItems2[0] = kRows;
    // Classes 3 and 4 leave here with no statistics reset.
    if (f.ModelClass == 2)
        f.ReportStats2 = {};
}

// The steps both Default buttons open with: notice, logging options, list, display items, item
// stores and the numeric item set.
void AddOpeningSteps(DefaultSequence& steps, bool classOne)
{
    // Runs before anything is sent. Lambdas capture by value throughout, because the steps run
    // after the function that built them has returned.
    steps.push_back([classOne](TQELForm& f) {
        f.InputInvalid = 0;
        f.LoadParaPanel->SetCaption(QStringLiteral("The default parameters .........."));
        f.LoadParaPanel->Show();
        // Draws the notice at once; the steps that follow run back to back within the same click.
        f.LoadParaPanel->Repaint();
        // Keeps the user off the pages while the steps change their controls. AddClosingStep
        // enables them again.
        f.QELPage->SetEnabled(false);
        f.LogCheck->SetChecked(false);
        f.LogFileNameEdit->SetEnabled(false);
        f.LogTimeEdit->SetEnabled(false);
        f.LogTimeEdit->SetText(QStringLiteral("1"));
        if (classOne) {
            f.LogFormat->SetEnabled(false);
            f.LogFormat->SetItemIndex(0); // txt
        }
        (classOne ? f.TempSysConfigGroupBox : f.TempSysConfigGroupBox1)->SetCaption(QStringLiteral("Temp"));
        f.ResetCharts();
        f.ClearListMeasResults();
        // Comes ahead of the row steps because it names the rows and, on class 1, zeroes the codes
        // those steps fill in and send.
        ResetListRows(f);
        f.FirstReplyPending = 0;
    });
    const int rows = classOne ? kClassOneRows : kRows;
    // One step per row, so a link lost at row 3 ends the sequence there instead of trying the
    // remaining rows.
    for (int row = 1; row <= rows; ++row) {
        steps.push_back([row](TQELForm& f) {
            // Has to run before the code is read in the next line, since class 1 rows still hold 0
            // from ResetListRows.
            f.ListItemToCode(row);
            const int code = f.ListItemCodes[row];
            // As every display copy does, a row the display did not show back stays unknown.
            const bool shown = f.SetDisplayItem(row, code);
            // Guards the record of sent items, which may be shorter than the list. A row beyond
            // its end is sent but not recorded.
            if (row < static_cast<int>(f.SentDisplayItems.size()))
                f.SentDisplayItems[row] = shown ? code : TQELForm::kDisplayItemUnknown;
        });
    }
    steps.push_back([classOne, rows](TQELForm& f) {
        // Starts behind the last default row: row 9 on class 1, row 11 on classes 2 to 4.
        for (int row = rows + 1; row <= (classOne ? kClassOneClearedRows : kLastListRow); ++row)
            f.ListItemCodes[row] = 0;
        // The lists are emptied and given their count before ConfigureNumericItems works on them.
        // Called afterwards, this would wipe what that call stored.
        ClearItemStores(f);
        // The list-measuring item set is built, not the integration set.
        f.IntegState.IntegItemSetSent = 1;
        f.ConfigureNumericItems();
    });
    // A step of its own, so it is skipped when the numeric item setup lost the link.
    steps.push_back([](TQELForm& f) { f.UpdateItemBoxes(0); });
}

// The integrator back to Manual, Watt, reset and a set time of 0.
void AddIntegratorSteps(DefaultSequence& steps)
{
    // Mode, function, reset and timer are four steps because each calls a setter that may lose the
    // link.
    steps.push_back([](TQELForm& f) {
        f.IntegMode->SetItemIndex(0); // Manual
        f.SetIntegMode();
    });
    steps.push_back([](TQELForm& f) {
        f.IntegFunc->SetItemIndex(0); // Watt
        f.SetIntegFunction();
    });
    // The flags and poll counters of a running or finished integration are cleared before the
    // reset goes out. IntegItemSetSent, raised in the opening steps, falls back to 0 here.
    steps.push_back([](TQELForm& f) {
        f.IntegState.Integrating = 0;
        f.IntegState.IntegStopping = 0;
        f.IntegState.IntegItemSetSent = 0;
        f.IntegState.IntegFinished = 0;
        f.IntegState.IntegStopPolls = 0;
        f.IntegState.IntegPollCount = 0;
        f.SendIntegControl("Reset");
    });
    // The elapsed time shown is zeroed once the reset step has passed with the link still up. The
    // three edits must read 0 before SetIntegTimer is called.
    steps.push_back([](TQELForm& f) {
        f.IntegState.IntegElapsedSeconds = 0;
        for (TDigitReadout* digits : {f.IntegTestTimeHH, f.IntegTestTimeMM, f.IntegTestTimeSS})
            digits->SetValue(0);
        for (TEdit* edit : {f.IntegSetTimeHHEdit, f.IntegSetTimeMMEdit, f.IntegSetTimeSSEdit})
            edit->SetText(QStringLiteral("0"));
        f.SetIntegTimer();
    });
}

// Changes the two graph boxes and calls no setter. Both sequences use it.
void AddGraphChoices(DefaultSequence& steps)
{
    steps.push_back([](TQELForm& f) {
        f.VoltCurrentGraph->SetChecked(true);
        f.THDGraph->SetChecked(false);
    });
}

// The panel is passed as a pointer to member and looked up when the step runs, because
// ClassOneSequence has no form at hand while it builds.
void AddClosingStep(DefaultSequence& steps, TPanel* TQELForm::*settingsPanel)
{
    steps.push_back([settingsPanel](TQELForm& f) {
        f.LoadParaPanel->Hide();
        // Enabled before the focus is set, since a disabled control does not take the focus.
        f.QELPage->SetEnabled(true);
        // Comes last so that the test report page receives the settings as all earlier steps left
        // them.
        f.CopySettingsToReport();
        (f.*settingsPanel)->SetFocus();
    });
}

// The class 1 steps in sending order. The range part is the one to keep in order: range lists
// first, then the configuration state, the refilled range groups, auto range off, and last the
// fixed range.
DefaultSequence ClassOneSequence()
{
    DefaultSequence steps;
    AddOpeningSteps(steps, true);
    // Unticking a ticked box runs its handler, which sends the new state; the setter that follows
    // then finds it in its cache.
    steps.push_back([](TQELForm& f) { f.VAConfigCheckBox->SetChecked(false); });
    steps.push_back([](TQELForm& f) {
        ShowRangeCaptions(f);
        f.CFSetup->SetItemIndex(0); // CF3
        f.SetCrestFactor();
    });
    steps.push_back([](TQELForm& f) {
        f.MeasMode->SetItemIndex(1); // AC
        f.SetMeasureMode();
    });
    // Ticks ranges 0 to 5 and then sends the list, so the setter finds no range of the kind left
    // out.
    steps.push_back([](TQELForm& f) {
        KeepRangesUpTo(f.VoltRangeConfig, kClassOneVoltRange);
        f.SetRangeSkipList("Volt");
    });
    steps.push_back([](TQELForm& f) {
        KeepRangesUpTo(f.CurrentRangeConfig, kClassOneCurrentRange);
        f.SetRangeSkipList("Current");
    });
    steps.push_back([](TQELForm& f) {
        f.VAConfigCheckBox->SetChecked(false);
        f.SetRangeConfigState();
    });
    // The groups are filled again before a range is chosen in them, so the item indexes set below
    // refer to the refilled items.
    steps.push_back([](TQELForm& f) { f.FillRangeRadioGroups(); });
    // Unticking stands apart from SetAutoRange because the box's handler may already talk to the
    // instrument; a link lost there ends the sequence before the setter.
    steps.push_back([](TQELForm& f) { f.VoltAutoCheckBox->SetChecked(false); });
    steps.push_back([](TQELForm& f) {
        f.VoltRange->SetEnabled(true);
        f.SetAutoRange("Volt", "0");
    });
    // The fixed range follows the auto range steps, as an instrument still ranging by itself could
    // leave it again. With no range skipped, an item's position equals its range number, so 5
    // serves for both.
    steps.push_back([](TQELForm& f) {
        f.VoltRange->SetItemIndex(kClassOneVoltRange);
        f.SetInputRange("Volt", kClassOneVoltRange);
    });
    steps.push_back([](TQELForm& f) { f.CurrentAutoCheckBox->SetChecked(false); });
    steps.push_back([](TQELForm& f) {
        f.CurrentRange->SetEnabled(true);
        f.SetAutoRange("Current", "0");
    });
    steps.push_back([](TQELForm& f) {
        f.CurrentRange->SetItemIndex(kClassOneCurrentRange);
        f.SetInputRange("Current", kClassOneCurrentRange);
    });
    steps.push_back([](TQELForm& f) {
        f.SyncSourceSetup->SetItemIndex(0); // V
        f.SetSyncSource();
    });
    steps.push_back([](TQELForm& f) {
        f.FilterSetup->SetItemIndex(kOffItem);
        f.SetFilter();
    });
    steps.push_back([](TQELForm& f) {
        f.AutoZeroSetup->SetItemIndex(kOffItem);
        f.SetAutoZero();
    });
    // Item 2 is OFF on class 1, whereas item 0 of the class 2 to 4 group is IEC. The two groups
    // order their items differently.
    steps.push_back([](TQELForm& f) {
        f.THDSetup->SetItemIndex(2); // OFF
        f.SetThdMode();
    });
    steps.push_back([](TQELForm& f) {
        f.AVGSetup->SetItemIndex(kAverageTwoItem);
        f.SetAveraging();
    });
    // The ratios go out as shown, so a later Save writes what the instrument holds.
    for (const char* kind : {"PT", "CT"}) {
        // The string_view makes this a comparison of characters; two const char pointers would
        // compare addresses.
        const bool pt = kind == std::string_view("PT");
        TCheckBox* TQELForm::*check = pt ? &TQELForm::PTCheck : &TQELForm::CTCheck;
        TEdit* TQELForm::*edit = pt ? &TQELForm::PTEdit : &TQELForm::CTEdit;
        steps.push_back([check](TQELForm& f) { (f.*check)->SetChecked(false); });
        // The edit gets its text before the state is sent, and the ratio follows in the next step.
        // The lambda may keep the bare kind pointer because string literals live as long as the
        // program.
        steps.push_back([edit, kind](TQELForm& f) {
            (f.*edit)->SetText(QStringLiteral("1.000"));
            f.SetPtCtState(kind);
        });
        steps.push_back([kind](TQELForm& f) { f.SetPtCtRatio(kind); });
    }
    steps.push_back([](TQELForm& f) {
        f.ShowLCDScreen->SetItemIndex(kOnItem);
        f.SetLCDScreenState();
    });
    steps.push_back([](TQELForm& f) {
        f.DisplayPage->SetItemIndex(0); // Measurement
        f.SetDisplayPage();
    });
    steps.push_back([](TQELForm& f) {
        f.MaxHold->SetItemIndex(kOffItem);
        f.SetMaxHold();
    });
    AddGraphChoices(steps);
    AddIntegratorSteps(steps);
    AddClosingStep(steps, &TQELForm::SysConfigPanel);
    return steps;
}

// The form is read while building, to decide which steps exist; the steps themselves work on the
// form Run hands them. Class, edition and option are therefore fixed for the whole run.
DefaultSequence ClassesTwoToFourSequence(const TQELForm& form)
{
    const bool multi = form.ModelClass >= 3;
    const bool eEdition = form.ModelName == kEEdition;
    // Without the option no analog output setting could be confirmed, as in the bulk apply.
    const bool analogOutput = !eEdition && form.DAOptionFitted;
    // Pointers to members let one set of steps serve both control sets: those ending in 1 on class
    // 2, those ending in 2 on classes 3 and 4.
    TRadioGroup* TQELForm::*voltRange = multi ? &TQELForm::VoltRange2 : &TQELForm::VoltRange1;
    TRadioGroup* TQELForm::*currentRange = multi ? &TQELForm::CurrentRange2 : &TQELForm::CurrentRange1;
    TCheckGroup* TQELForm::*voltConfig = multi ? &TQELForm::VoltRangeConfig2 : &TQELForm::VoltRangeConfig1;
    TCheckGroup* TQELForm::*currentConfig =
        multi ? &TQELForm::CurrentRangeConfig2 : &TQELForm::CurrentRangeConfig1;
    // Gives 5 and 11 on class 2, 6 and 5 on classes 3 and 4.
    const int voltIndex = multi ? kMultiVoltRange : kClass2VoltRange;
    const int currentIndex = multi ? kMultiCurrentRange : kClass2CurrentRange;

    DefaultSequence steps;
    AddOpeningSteps(steps, false);
    steps.push_back([](TQELForm& f) { f.VAExtConfigCheckBox->SetChecked(false); });
    steps.push_back([eEdition](TQELForm& f) {
        ShowRangeCaptions(f);
        // Without external inputs there is nothing to switch back, so the captions are all this
        // step does on the E edition.
        if (eEdition)
            return;
        f.ExtState->SetItemIndex(0); // Off: the internal shunt
        for (TLabel* label : {f.MeasExtStatusLab, f.MeasExtStatusLab1, f.ReportMeasExtStatusLab})
            label->SetCaption(QString());
        f.Ext1Range->SetEnabled(false);
        f.Ext2Range->SetEnabled(false);
        GrayEdit(f.Ext1Edit);
        GrayEdit(f.Ext2Edit);
    });
    // The internal current input, its range sent although the cache holds it.
    steps.push_back([multi, eEdition, currentRange, currentIndex](TQELForm& f) {
        (f.*currentRange)->SetFontColor(clLime);
        (f.*currentRange)->SetEnabled(true);
        // The current range and sensor controls of the test report page are set on class 2 alone.
        if (!multi) {
            f.TestReportCurrentRange1->SetEnabled(true);
            if (!eEdition) {
                f.TestReportExt1Range->SetEnabled(false);
                f.TestReportExt2Range->SetEnabled(false);
                GrayEdit(f.TestReportExt1Edit);
                GrayEdit(f.TestReportExt2Edit);
            }
        } else {
            // Element 0 stands for all elements, so a ratio set later is not meant for a single
            // element chosen earlier.
            f.SentSettings34[Settings34::ExtRatioElement] = 0;
        }
        // Input 0 is the internal shunt. It is recorded before the range goes out, in the same
        // order as in ApplyExtSensorState, because the instrument learns its input from the range
        // command.
        f.CurrentInput() = 0;
        *f.SettingEntry(Setting::SentCurrentRange) = currentIndex;
        // Raised around this one call, as in ApplyExtSensorState, and lowered right after so that
        // later range commands count as ordinary ones.
        f.ExtInputSwitched = 1;
        f.SetInputRange("Current", currentIndex);
        f.ExtInputSwitched = 0;
    });
    steps.push_back([](TQELForm& f) {
        f.CFSetup1->SetItemIndex(0); // CF3
        f.SetCrestFactor();
    });
    steps.push_back([](TQELForm& f) {
        f.MeasMode1->SetItemIndex(2); // AC+DC
        f.SetMeasureMode();
    });
    // Ticks six voltage ranges on class 2 and seven on classes 3 and 4.
    steps.push_back([voltConfig, voltIndex](TQELForm& f) {
        KeepRangesUpTo(f.*voltConfig, voltIndex);
        f.SetRangeSkipList("Volt");
    });
    steps.push_back([currentConfig, currentIndex](TQELForm& f) {
        KeepRangesUpTo(f.*currentConfig, currentIndex);
        f.SetRangeSkipList("Current");
    });
    if (!eEdition) {
        steps.push_back([](TQELForm& f) {
            KeepRangesUpTo(f.Ext1RangeConfig, kExt1TopRange);
            f.SetRangeSkipList("Ext1");
        });
        // Ext2 has six ranges, 0 to 5. The two external peak-over items are preset here, and their
        // commands follow in the steps after the voltage and current ones.
        steps.push_back([](TQELForm& f) {
            KeepRangesUpTo(f.Ext2RangeConfig, kExt2TopRange);
            f.SetRangeSkipList("Ext2");
            f.Ext1PeakOver->SetItemIndex(0);
            f.Ext2PeakOver->SetItemIndex(0);
        });
    }
    // Peak-over jumps off: each command sends "OFF".
    steps.push_back([eEdition](TQELForm& f) {
        f.VoltPeakOver->SetItemIndex(0);
        f.CurrentPeakOver->SetItemIndex(0);
        // For each range kind, the part holds the slot of its peak-over flag in RangeSkipFlags. A
        // negative slot means the class group has no such flag.
        const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(f.ModelClass));
        for (size_t kind = 0; kind < kRangeKinds; ++kind) {
            // Relies on the order of RangeInput: Ext1 and the kinds after it are the external
            // ones, those before it are not.
            const bool ext = kind >= static_cast<size_t>(RangeInput::Ext1);
            // The slot is tested before it is cast to size_t, where a negative value would become
            // a huge index.
            if (part.PeakOver[kind] >= 0 && !(ext && eEdition))
                f.RangeState.RangeSkipFlags[static_cast<size_t>(part.PeakOver[kind])] = 0;
        }
        // All flags are cleared before the first peak-over command, so the steps for the other
        // kinds need no preparation of their own.
        f.SetPeakOverJumpRange("Volt");
    });
    steps.push_back([](TQELForm& f) { f.SetPeakOverJumpRange("Current"); });
    if (!eEdition) {
        steps.push_back([](TQELForm& f) { f.SetPeakOverJumpRange("Ext1"); });
        steps.push_back([](TQELForm& f) { f.SetPeakOverJumpRange("Ext2"); });
    }
    steps.push_back([](TQELForm& f) { f.SetRangeConfigState(); });
    // The report captions are copied after the refill, so both pages show the same text whatever
    // the measurement page holds by then.
    steps.push_back([](TQELForm& f) {
        f.FillRangeRadioGroups();
        f.ReportMeasVoltRangeGroupBox->SetCaption(f.MeasVoltRangeGroupBox->Caption());
        f.ReportMeasCurrentRangeGroupBox->SetCaption(f.MeasCurrentRangeGroupBox->Caption());
    });
    steps.push_back([](TQELForm& f) { f.VoltAutoCheckBox1->SetChecked(false); });
    steps.push_back([voltRange](TQELForm& f) {
        (f.*voltRange)->SetEnabled(true);
        f.SetAutoRange("Volt", "0");
        f.MeasVoltRangeAutoLab->Hide();
        f.ReportMeasVoltRangeAutoLab->Hide();
    });
    steps.push_back([voltRange, voltIndex](TQELForm& f) {
        (f.*voltRange)->SetItemIndex(voltIndex);
        f.SetInputRange("Volt", voltIndex);
    });
    steps.push_back([](TQELForm& f) { f.CurrentAutoCheckBox1->SetChecked(false); });
    // Unlike the voltage step, this one does not enable the range group, since the step for the
    // internal input already did.
    steps.push_back([](TQELForm& f) {
        f.SetAutoRange("Current", "0");
        f.MeasCurrentRangeAutoLab->Hide();
        f.ReportMeasCurrentRangeAutoLab->Hide();
    });
    // The external range items are chosen on the page without a command, as the shunt is the input
    // in use. They follow the setter in the same step, hence the link test in between.
    steps.push_back([currentRange, currentIndex, eEdition](TQELForm& f) {
        (f.*currentRange)->SetItemIndex(currentIndex);
        f.SetInputRange("Current", currentIndex);
        if (f.OffLine || eEdition)
            return;
        f.Ext1Range->SetItemIndex(kExt1TopRange);
        f.Ext2Range->SetItemIndex(kExt2TopRange);
    });
    steps.push_back([](TQELForm& f) {
        f.SyncSourceSetup1->SetItemIndex(0); // V
        f.SetSyncSource();
    });
    // Both filters share one setter, told apart by its argument: 1 goes with the line filter
    // group, 2 with the frequency filter group.
    steps.push_back([](TQELForm& f) {
        f.FilterLineSetup->SetItemIndex(kOffItem);
        f.SetLineFreqFilter(1);
    });
    steps.push_back([](TQELForm& f) {
        f.FilterFreqSetup->SetItemIndex(kOffItem);
        f.SetLineFreqFilter(2);
    });
    steps.push_back([](TQELForm& f) {
        f.THDSetup1->SetItemIndex(0); // IEC
        f.SetThdMode();
    });
    steps.push_back([](TQELForm& f) {
        f.HarmOrderSetupEdit->SetText(QStringLiteral("50"));
        f.SetHarmonicsOrder();
    });
    if (multi) {
        steps.push_back([](TQELForm& f) {
            f.HarmSyncStepComboBox->SetItemIndex(0);
            f.SetHarmonicsPllSource();
        });
    }
    steps.push_back([](TQELForm& f) {
        f.AutoZeroSetup1->SetItemIndex(kOffItem);
        f.SetAutoZero();
    });
    steps.push_back([](TQELForm& f) {
        f.MaxHold1->SetItemIndex(kOffItem);
        f.SetMaxHold();
    });
    steps.push_back([](TQELForm& f) {
        f.UpdateSetup->SetItemIndex(kQuarterSecondItem);
        f.SetUpdateRate();
    });
    steps.push_back([](TQELForm& f) {
        f.UpdateTimeOutSetup->SetItemIndex(0); // 1s
        f.SetRateAutoTimeout();
    });
    if (multi) {
        steps.push_back([](TQELForm& f) {
            f.UpdateTimeOutSyncSetupComboBox->SetItemIndex(0);
            f.SetRateAutoSync();
        });
    }
    // Type and count are still sent after averaging is switched off, so the instrument holds their
    // defaults as well.
    steps.push_back([](TQELForm& f) {
        f.AvgState->SetItemIndex(kOffItem);
        f.SetAveragingState();
    });
    steps.push_back([](TQELForm& f) {
        f.AvgType->SetItemIndex(0); // Linear
        f.SetAveragingType();
    });
    steps.push_back([multi](TQELForm& f) {
        f.AvgCount->SetItemIndex(0); // 8
        f.SetAveragingCount();
        if (f.OffLine || !multi)
            return;
        f.RatioElementRadioGroup->SetItemIndex(0); // All
        // Done ahead of the scaling steps below, so they run with all elements chosen.
        f.SentSettings34[Settings34::ScalingElement] = 0;
    });
    if (!eEdition) {
        struct Scaling {
            const char* Kind;
            TCheckBox* TQELForm::*Check;
            TEdit* TQELForm::*Edit;
        };
        // Three kinds with three steps each: untick, send the state, send the ratio. That makes
        // nine steps, any of which can end the run.
        for (const Scaling& s : {Scaling{"VT", &TQELForm::RatioVTCheck, &TQELForm::RatioVTEdit},
                                 Scaling{"CT", &TQELForm::RatioCTCheck, &TQELForm::RatioCTEdit},
                                 Scaling{"SF", &TQELForm::RatioSFCheck, &TQELForm::RatioSFEdit}}) {
            // The entry is captured by copy: s refers into a temporary list that is gone once the
            // loop ends, long before the step runs.
            steps.push_back([s](TQELForm& f) { (f.*s.Check)->SetChecked(false); });
            steps.push_back([s](TQELForm& f) { f.SetScalingState(s.Kind); });
            steps.push_back([s](TQELForm& f) {
                (f.*s.Edit)->SetText(QStringLiteral("1.000"));
                f.SetScalingRatio(s.Kind);
            });
        }
        // On classes 3 and 4 element 0 makes SetExtSensorRatio send one command for all elements
        // and then read back elements 1 to 3. The element and the text must both be set before the
        // call.
        steps.push_back([multi](TQELForm& f) {
            if (multi) {
                f.ExtElementRadioGroup->SetItemIndex(0); // All
                f.SentSettings34[Settings34::ExtRatioElement] = 0;
            }
            f.Ext1Edit->SetText(QStringLiteral("1.000"));
            f.SetExtSensorRatio("Ext1");
        });
        // Ext2 defaults to 10.000 mV/A, the text its edit is built with, not to 1.000 like Ext1.
        steps.push_back([](TQELForm& f) {
            f.Ext2Edit->SetText(QStringLiteral("10.000"));
            f.SetExtSensorRatio("Ext2");
        });
    }
    if (analogOutput) {
        steps.push_back([](TQELForm& f) {
            f.DAFormat->SetItemIndex(0); // Normal
            f.SetAnalogOutputPreset();
        });
        // An integration time of 1:00:00 for the analog output; the three edits are filled before
        // the setter is called.
        steps.push_back([](TQELForm& f) {
            f.DAInteg_H_Edit->SetText(QStringLiteral("1"));
            f.DAInteg_M_Edit->SetText(QStringLiteral("0"));
            f.DAInteg_S_Edit->SetText(QStringLiteral("0"));
            f.SetIntegrationOutputTime();
        });
    }
    steps.push_back([](TQELForm& f) {
        f.ShowLCDScreen1->SetItemIndex(kOnItem);
        f.SetLCDScreenState();
    });
    steps.push_back([](TQELForm& f) {
        f.DisplayPage1->SetItemIndex(0); // Measurement
        f.SetDisplayPage();
    });
    AddGraphChoices(steps);
    AddIntegratorSteps(steps);
    // Changes the screen and sends nothing. Item 0 is element 1, so the picture loader, which
    // takes the element number, gets 1.
    steps.push_back([](TQELForm& f) {
        f.IntegElementRadioGroup->SetItemIndex(0); // element 1
        f.IntegMeasViewPanel->Show();
        f.IntegMeasViewPanel1->Hide();
        f.LoadIntegElementPictures(1);
    });
    AddClosingStep(steps, &TQELForm::SysConfigPanel1);
    return steps;
}

} // namespace

// The sequence is a temporary that lives until Run returns, so its steps stay valid throughout the
// walk.
void TQELForm::ConfigDefaultBtnClick() { Run(*this, ClassOneSequence()); }

// The form is passed twice: first read to choose the steps, then changed by running them.
void TQELForm::ConfigDefaultBtn1Click() { Run(*this, ClassesTwoToFourSequence(*this)); }
