// The function choosers of the enlarge view: a click on an item box opens the
// chooser of the model class preset to that row's item; OK writes the choice into
// the list row and, with screen sync, into the instrument's display.
#include "app/Qel.h"

#include "measure/ItemCodes.h"
#include "measure/ListItemNames.h"
#include "settings/SettingControls.h"

namespace {

// A string_view need not end in a zero byte, so the length goes along with the pointer. An empty
// view gives an empty text, which SelectEnlargeItem takes as "no such function".
QString FromStd(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

QStringList ToList(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list.append(QString::fromStdString(name));
    return list;
}

// One chooser: title, function group, OK and Cancel buttons placed in its panel.
void BuildChooser(TPanel* panel, TLabel*& title, const char* titleName, TRadioGroup*& group,
                  const char* groupName, int columns, int groupHeight, TButton*& ok, const char* okName,
                  TButton*& cancel, const char* cancelName)
{
    // The panel must already have its final size, because title, group and buttons are placed once
    // from these two values.
    const int width = panel->Width();
    const int height = panel->Height();
    panel->SetColor(clBtnFace);
    title = new TLabel(panel, titleName);
    title->SetBounds(0, 0, width, 24);
    title->SetCaption(QStringLiteral("Function"));
    title->setAlignment(Qt::AlignCenter);
    title->SetFontColor(clWhite);
    title->SetColor(clBlue);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    title->setFont(bold);
    group = new TRadioGroup(panel, groupName);
    group->SetBounds(6, 28, width - 12, groupHeight);
    group->SetColumns(columns);
    ok = new TButton(panel, okName);
    // The buttons stand either side of the panel's middle: Ok starts 130 left of it and is 110
    // wide, so it ends 20 left, and Cancel starts 20 right.
    ok->SetBounds(width / 2 - 130, height - 40, 110, 30);
    ok->SetCaption(QStringLiteral("Ok"));
    ok->SetColor(clGreen);
    cancel = new TButton(panel, cancelName);
    cancel->SetBounds(width / 2 + 20, height - 40, 110, 30);
    cancel->SetCaption(QStringLiteral("Cancel"));
    cancel->SetColor(clRed);
}

} // namespace

// Creates the choosers of all model classes at once, whichever instrument is connected. The
// function groups stay empty here; FillEnlargeItems gives them their entries when the class, mode
// and screen sync state are known.
void TQELForm::BuildEnlargeChoosers()
{
    // SetEnlargeItemPanel: class 1
    BuildChooser(SetEnlargeItemPanel, Label6, "Label6", EnlargeFunRadioGroup, "EnlargeFunRadioGroup", 3, 255,
                 EnlargeFunOkBtn, "EnlargeFunOkBtn", EnlargeFunCancelBtn, "EnlargeFunCancelBtn");
    // SetEnlargeItemPanel1: class 2
    BuildChooser(SetEnlargeItemPanel1, Label5, "Label5", EnlargeFunRadioGroup1, "EnlargeFunRadioGroup1", 4,
                 270, VrShadowButton5, "VrShadowButton5", VrShadowButton4, "VrShadowButton4");
    // SetEnlargeItemPanel2: classes 3-4, with the element group
    BuildChooser(SetEnlargeItemPanel2, Label4, "Label4", EnlargeFunRadioGroup2, "EnlargeFunRadioGroup2", 4,
                 262, VrShadowButton6, "VrShadowButton6", VrShadowButton3, "VrShadowButton3");
    EnlargeElemRadioGroup = new TRadioGroup(SetEnlargeItemPanel2, "EnlargeElemRadioGroup");
    // The function group above runs from 28 to 290 (height 262), so 294 leaves a gap of 4.
    EnlargeElemRadioGroup->SetBounds(6, 294, SetEnlargeItemPanel2->Width() - 12, 46);
    EnlargeElemRadioGroup->SetCaption(QStringLiteral("Elemenet"));
    EnlargeElemRadioGroup->SetColumns(4);
    // Unlike the functions, the element entries do not depend on class or mode, so they are set
    // only here.
    EnlargeElemRadioGroup->Items().Assign(ToList(EnlargeElementEntries()));
}

// Must choose by the same classes as EnlargeFunctionGroup, or the panel shown would not hold the
// group that is preset and read.
TPanel* TQELForm::EnlargeChooserPanel() const
{
    return ModelClass == 1 ? SetEnlargeItemPanel
                           : (ModelClass == 2 ? SetEnlargeItemPanel1 : SetEnlargeItemPanel2);
}

TRadioGroup* TQELForm::EnlargeFunctionGroup() const
{
    return ModelClass == 1 ? EnlargeFunRadioGroup
                           : (ModelClass == 2 ? EnlargeFunRadioGroup1 : EnlargeFunRadioGroup2);
}

// Replaces the entries of the current class's function group. The names depend on the screen sync
// tick and, for class 1, on whether the mode group stands at entry 0, which is passed on as DC
// mode.
void TQELForm::FillEnlargeItems()
{
    if (ModelClass == 2) {
        FillEnlargeItemsClass2();
        return;
    }
    if (ModelClass >= 3) {
        FillEnlargeItemsMulti();
        return;
    }
    // The test report page has its own mode group.
    TRadioGroup* mode = Live(MeasMode);
    EnlargeFunRadioGroup->Items().Clear();
    EnlargeFunRadioGroup->Items().Assign(
        ToList(EnlargeChooserNames(1, mode->ItemIndex() == 0, ListMeasItemScreenSync->Checked())));
}

void TQELForm::FillEnlargeItemsClass2()
{
    EnlargeFunRadioGroup1->Items().Clear();
    EnlargeFunRadioGroup1->Items().Assign(
        ToList(EnlargeChooserNames(2, false, ListMeasItemScreenSync->Checked())));
}

void TQELForm::FillEnlargeItemsMulti()
{
    EnlargeFunRadioGroup2->Items().Clear();
    EnlargeFunRadioGroup2->Items().Assign(
        ToList(EnlargeChooserNames(ModelClass, false, ListMeasItemScreenSync->Checked())));
}

// Presets the open chooser to the item of list row EnlargeItemIndex. The function group must be
// filled before, because the entry is checked against its count; with an empty group, last is -1
// and nothing is selected.
void TQELForm::SelectEnlargeItem()
{
    const int row = EnlargeItemIndex;
    const int code = ListItemCodes[row];
    TRadioGroup* group = EnlargeFunctionGroup();
    const int last = group->Items().Count() - 1;
    int entry = -1;
    if (ModelClass == 1) {
        // Class 1 entries stand in code order, so the code is the entry itself. The other classes
        // are looked up by name.
        entry = code;
    } else {
        // Classes 3-4 carry the element in the thousands: code 2016 gives function 16, whose list
        // name is "P".
        int function = ModelClass == 2 ? code : ItemFunctionIndex(code);
        QString name = FromStd(ListNameOfFunction(function));
        entry = name.isEmpty() ? -1 : group->Items().IndexOf(name);
    }
    // An item the list does not offer (filled with screen sync on) selects the last entry.
    group->SetItemIndex(entry >= 0 && entry <= last ? entry : last);
    if (ModelClass >= 3) {
        int element = ListItemElements[row];
        int entries = EnlargeElemRadioGroup->Items().Count();
        // A row without an element holds kNoElement (5); an entry beyond the group's count selects
        // the last one.
        EnlargeElemRadioGroup->SetItemIndex(element >= 0 && element < entries ? element : entries - 1);
    }
}

// Writes the chosen function, and on classes 3-4 the element, into the codes and grid cells of row
// EnlargeItemIndex. The row stays untouched if it is outside 1 to 4, nothing is selected or the
// name has no code.
void TQELForm::ApplyEnlargeItem()
{
    const int row = EnlargeItemIndex;
    TRadioGroup* group = EnlargeFunctionGroup();
    const int entry = group->ItemIndex();
    if (row < 1 || row > 4 || entry < 0)
        return;
    const std::string text = group->Items()[entry].toStdString();
    if (ModelClass == 1) {
        // The chooser lists class 1 items in code order.
        const int code = entry;
        ListItemCodes[row] = code;
        // The value columns are emptied together with the name, so that readings of the former
        // item do not stand beside the new one.
        ListMeasGrid->ClearCells(1, 4, row, row);
        ListMeasGrid->SetCells(1, row, FromStd(ListNameClass1(code, MeasMode->ItemIndex() == 0)));
        return;
    }
    // CodeOfListName treats classes 3 and 4 alike, so 3 stands for both.
    std::optional<int> function = CodeOfListName(ModelClass == 2 ? 2 : 3, text);
    if (!function)
        return;
    if (ModelClass == 2) {
        ListItemCodes[row] = *function;
        ListMeasGrid->ClearCells(1, 4, row, row);
        ListMeasGrid->SetCells(1, row, FromStd(ListNameOfFunction(*function)));
        return;
    }
    // Without a valid element the row gets part 0, element "1", which keeps the code within
    // 0-3999.
    int element = EnlargeElemRadioGroup->ItemIndex();
    if (element < 0 || element > 3)
        element = 0;
    // Function 16 with element entry 3 becomes code 3016; the element is also kept on its own for
    // the next preset.
    ListItemCodes[row] = ItemCodeOf(*function, element);
    ListItemElements[row] = element;
    ListMeasGrid1->ClearCells(1, 5, row, row);
    ListMeasGrid1->SetCells(1, row, FromStd(ListNameOfFunction(*function)));
    ListMeasGrid1->SetCells(2, row, FromStd(EnlargeElementGridName(element)));
}

void TQELForm::Item1BoxClick() { OpenEnlargeChooser(1); }
void TQELForm::Item2BoxClick() { OpenEnlargeChooser(2); }
void TQELForm::Item3BoxClick() { OpenEnlargeChooser(3); }
void TQELForm::Item4BoxClick() { OpenEnlargeChooser(4); }

// EnlargeItemIndex set here is the row that SelectEnlargeItem, ApplyEnlargeItem and the OK click
// work on until the next box is opened.
void TQELForm::OpenEnlargeChooser(int box)
{
    EnlargeItemIndex = box;
    // The chooser lies outside the pages: while it is open only it takes input.
    QELPage->SetEnabled(false);
    // A chooser not filled since the program started (no recall filled it yet) is filled now.
    if (EnlargeFunctionGroup()->Items().Count() == 0)
        FillEnlargeItems();
    EnlargeElemRadioGroup->RefreshItemStates();
    SelectEnlargeItem();
    TPanel* panel = EnlargeChooserPanel();
    panel->Show();
    panel->raise();
    panel->SetFocus();
}

// The page is enabled before the focus moves, because a disabled widget cannot take it.
void TQELForm::CloseEnlargeChooser()
{
    EnlargeChooserPanel()->Hide();
    QELPage->SetEnabled(true);
    EnlargePanel->SetFocus();
}

// The order matters: ApplyEnlargeItem stores the new code first, since both the box captions and
// the display copy read it from the list row.
void TQELForm::EnlargeFunOkBtnClick()
{
    ApplyEnlargeItem();
    UpdateItemBoxes(EnlargeItemIndex);
    if (ListMeasItemScreenSync->Checked()) {
        // PauseRangePoll returns true only if WarnRangeTimer is running; ResumeRangePoll needs
        // that answer to know whether there is a pause to lift.
        bool paused = PauseRangePoll();
        SyncDisplayRow(EnlargeItemIndex);
        // A lost link leaves the chooser open; Cancel closes it.
        if (OffLine)
            return;
        ResumeRangePoll(paused);
    }
    CloseEnlargeChooser();
}

void TQELForm::EnlargeFunCancelBtnClick() { CloseEnlargeChooser(); }

// Only ever clears the flag, so the other entries keep the state the caller passed in. Index 1 is
// element "2".
void TQELForm::EnlargeElemRadioGroupIsEnabled(int Index, bool& Enabled)
{
    // The two-element family has elements 1 and 3 only.
    if (ModelClass == 4 && Index == 1)
        Enabled = false;
}

// Moves the keyboard focus to the panel of the page just opened. Pages 0 and 1 leave the focus
// alone during a measurement, page 1 also while an integration runs or is stopping.
void TQELForm::MeasResultPageChange()
{
    if (!Connected)
        return;
    switch (MeasResultPage->ActivePageIndex()) {
    case 0:
        if (!Measuring)
            ListMeasureDataPanel->SetFocus();
        break;
    case 1:
        if (!Measuring && !IntegState.Integrating && !IntegState.IntegStopping)
            EnlargePanel->SetFocus();
        break;
    case 2:
        MeasureIntegratorPanel->SetFocus();
        break;
    case 3:
        THDPanel->SetFocus();
        break;
    default:
        break;
    }
}
