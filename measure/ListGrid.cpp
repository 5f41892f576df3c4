// The list measurement grids: adding, deleting and inserting rows, the function
// and element drop-downs, and the item code kept for every row.
#include "app/Qel.h"

#include <algorithm>

#include "measure/DisplayItems.h"
#include "measure/ItemCodes.h"
#include "measure/ListItemNames.h"
#include "platform/Indicators.h"
#include "platform/InputBox.h"

namespace {

// Columns 1 to this one hold the names and values of a row.
int ValueColumns(const TQELForm& form, const TStringGrid* grid) { return grid == form.ListMeasGrid1 ? 5 : 4; }

// Serves three cases: adding at the row limit, deleting when one row is left, and the second
// warning after a bad count. The ranges are written out as text, so they have to change together
// with what ListRowLimit returns for the same grid.
QString LimitMessage(const TQELForm& form, const TStringGrid* grid)
{
    return grid == form.ListMeasGrid1 ? QStringLiteral(" 1 <= Item <= 200 ")
                                      : QStringLiteral(" 1 <= Item <= 50 ");
}

// Entry 0 of MeasMode selects the DC names, both in the function drop-down and for the default
// name of a new class 1 row.
bool DcMode(const TQELForm& form) { return form.MeasMode->ItemIndex() == 0; }

// Copies rows to the instrument display from `from` down to `to` while screen sync is
// ticked; false when the link failed (the pause then stays set).
bool SyncRowsDown(TQELForm& form, int from, int to)
{
    // With sync off there is nothing to copy and this counts as success, so callers still go on to
    // refresh the enlarge boxes.
    if (!form.ListMeasItemScreenSync->Checked())
        return true;
    // The value returned by PauseRangePoll belongs to the matching ResumeRangePoll, so the pair
    // frames the whole copy and not each row.
    bool paused = form.PauseRangePoll();
    for (int row = from; row >= to; --row) {
        form.SyncDisplayRow(row);
        // The link state is checked after each row, so a lost link ends the copy at once instead
        // of trying the remaining rows.
        if (form.OffLine)
            return false;
    }
    form.ResumeRangePoll(paused);
    return true;
}

// Only rows 1 to 4 have an enlarge box. A change at row 3 moves what boxes 3 and 4 show, while a
// change from row 5 on touches none.
void RefreshBoxesFrom(TQELForm& form, int first)
{
    if (first > 4)
        return;
    for (int slot = std::max(first, 1); slot <= 4; ++slot)
        form.UpdateItemBoxes(slot);
}

// Runs when the grid already holds the new row but the codes still have their old positions. It
// either takes the row out again or moves codes and elements to match, then updates display and
// boxes.
void RowInserted(TQELForm& form, TStringGrid* grid, int ARow)
{
    const bool multi = grid == form.ListMeasGrid1;
    const int columns = ValueColumns(form, grid);
    int cur = grid->Row();
    // Row 0 is the header, so the item count is one less than the row count.
    form.ListItemCount = grid->RowCount() - 1;
    grid->AutoNumberCol(0);
    if (form.ListItemCount > form.ListRowLimit(grid)) {
        form.ShowWarning(multi ? QStringLiteral(" 1 <= Item <= 200 !")
                               : QStringLiteral(" 1 <= Item <= 50 !"));
        // Undoes the insertion: each row from the current one takes the text of the row below,
        // then the spare last row goes. With a limit of 50 and the new row at 20, rows 20 to 50
        // take the text of 21 to 51 and row 51 is removed. The codes have not been shifted yet, so
        // they still fit the restored rows.
        for (int row = cur; row <= grid->RowCount() - 2; ++row)
            for (int column = 1; column <= columns; ++column)
                grid->SetCells(column, row, grid->Cells(column, row + 1));
        grid->RemoveRows(grid->RowCount() - 1, 1);
        grid->viewport()->update();
        form.ListItemCount = grid->RowCount() - 1;
        return;
    }
    // Shifts from the bottom up so that no code is overwritten before it has been read. After an
    // insertion at row 3 that makes 6 items, code 5 goes to 6, 4 to 5 and 3 to 4, which frees
    // entry 3 for the new row. When ARow is the last row the loop does not run.
    for (int k = form.ListItemCount - 1; k >= ARow; --k) {
        form.ListItemCodes[k + 1] = form.ListItemCodes[k];
        if (multi)
            form.ListItemElements[k + 1] = form.ListItemElements[k];
    }
    // Code 0 and element 0 go with the names that SetDefaultRowNames writes, so the text and the
    // stored code of the row agree.
    form.ListItemCodes[ARow] = 0;
    if (multi)
        form.ListItemElements[ARow] = 0;
    form.SetDefaultRowNames(grid, ARow);
    grid->viewport()->update();
    // Every row from the insertion point down has a new position, so all of them are copied again,
    // not just the new one.
    if (!SyncRowsDown(form, form.ListItemCount, ARow))
        return;
    RefreshBoxesFrom(form, cur);
}

// Asked before a row is deleted. It works on the grid's current row, whose cells are emptied in
// either case. With more than one item left, CanDelete keeps the value the caller gave it.
void CanDeleteRow(TQELForm& form, TStringGrid* grid, bool& CanDelete)
{
    int cur = grid->Row();
    grid->ClearCells(1, ValueColumns(form, grid), cur, cur);
    if (grid->RowCount() - 1 != 1)
        return;
    // The last row stays, emptied to a new row.
    form.SetDefaultRowNames(grid, cur);
    // No deletion follows in this case, so RowDeleted cannot tidy the stored code and it is reset
    // here.
    form.ListItemCodes[cur] = 0;
    if (grid == form.ListMeasGrid1)
        form.ListItemElements[cur] = 0;
    CanDelete = false;
    grid->viewport()->update();
    form.UpdateItemBoxes(cur);
}

// Runs after the grid has dropped the row. ListItemCount still holds the count from before, which
// is how a deletion at the end is told apart from one further up.
void RowDeleted(TQELForm& form, TStringGrid* grid, int ARow)
{
    const bool multi = grid == form.ListMeasGrid1;
    int cur = grid->Row();
    int count = grid->RowCount() - 1;
    if (ARow != form.ListItemCount) {
        // Closes the gap from the current row, which therefore has to be the position of the
        // deleted row. If row 2 of 5 goes, count is 4 and entries 2 to 4 take the codes of 3 to 5.
        // Reading upwards is right here because each entry is read before it is replaced.
        for (int row = cur; row <= count; ++row) {
            grid->SetCells(0, row, QString::number(row));
            form.ListItemCodes[row] = form.ListItemCodes[row + 1];
            if (multi)
                form.ListItemElements[row] = form.ListItemElements[row + 1];
        }
    }
    form.ListItemCount = count;
    // Clears the codes behind the last item, among them the old last one, which the shift has
    // copied but left in place.
    for (int row = count + 1; row <= form.ListRowLimit(grid); ++row)
        form.ListItemCodes[row] = 0;
    grid->AutoNumberCol(0);
    grid->viewport()->update();
    if (!SyncRowsDown(form, form.ListItemCount, ARow))
        return;
    RefreshBoxesFrom(form, cur);
}

void CanEditCell(const TQELForm& form, const TStringGrid* grid, int ARow, int ACol, bool& CanEdit)
{
    // Header cells are not decided here: CanEdit stays as the caller set it.
    if (ARow <= 0)
        return;
    // Names may be chosen by the user, whereas the value columns are never editable. The second
    // name column exists only in ListMeasGrid1.
    bool nameColumn = ACol == 1 || (grid == form.ListMeasGrid1 && ACol == 2);
    // The item list is frozen during a run and also while a run is stopped with integration
    // pending, since editing a name would change the item codes.
    CanEdit = nameColumn && !(form.Measuring || form.StoppedWhileIntegrating);
}

// Chooses the cell editor by column and fills the grid's drop-down just before use. Columns not
// named here leave AEditor unchanged.
void GetEditorType(TQELForm& form, TStringGrid* grid, int ACol, TEditorType& AEditor)
{
    if (ACol == 0) {
        AEditor = TEditorType::edNumeric;
        return;
    }
    const bool multi = grid == form.ListMeasGrid1;
    if (ACol == 1) {
        // The list is rebuilt each time because the names depend on model class and DC mode, and
        // because ListMeasGrid1 uses the same list for its element column.
        grid->ClearComboString();
        // ListMeasGrid1 asks for class 3 whatever the actual class above 2 is, as
        // ListFunctionNames treats these alike. ComboChange must use the same mapping to turn a
        // name back into its code.
        int modelClass = multi ? 3 : (form.ModelClass == 1 ? 1 : 2);
        for (const std::string& name : ListFunctionNames(modelClass, DcMode(form)))
            grid->AddComboString(QString::fromStdString(name));
        grid->AutoNumberCol(0);
        AEditor = TEditorType::edComboList;
    } else if (multi && ACol == 2) {
        grid->ClearComboString();
        for (const std::string& name : ListElementNames())
            grid->AddComboString(QString::fromStdString(name));
        AEditor = TEditorType::edComboList;
    }
}

// Turns the chosen text into the stored item code. A row's code is the function index plus 1000
// times the element index, and the row's old readings are cleared because they belong to the
// former item.
void ComboChange(TQELForm& form, TStringGrid* grid, int ACol, int ARow, const QString& ASelection)
{
    const std::string name = ASelection.toStdString();
    if (grid == form.ListMeasGrid) {
        if (ACol == 1) {
            grid->ClearCells(1, 4, ARow, ARow);
            // A name that has no code leaves the stored code as it was.
            if (std::optional<int> code = CodeOfListName(form.ModelClass == 1 ? 1 : 2, name))
                form.ListItemCodes[ARow] = *code;
        }
    } else if (ACol == 1) {
        // Column 2 is left out of the clearing because the element stays valid when only the
        // function changes.
        grid->ClearCells(1, 1, ARow, ARow);
        grid->ClearCells(3, 5, ARow, ARow);
        if (std::optional<int> function = CodeOfListName(3, name)) {
            int element = form.ListItemElements[ARow];
            // Element index 0 adds nothing, so function 8 gives 8 for element "1", 1008 for "2"
            // and 3008 for "SIGMA". The range check keeps any other stored value out of the code.
            form.ListItemCodes[ARow] = *function + ((element >= 1 && element <= 3) ? 1000 * element : 0);
        }
    } else if (ACol == 2) {
        int element = ListElementIndex(name);
        if (element >= 0) {
            form.ListItemElements[ARow] = element;
            // The remainder keeps the function and drops the old element: 1008 with "SIGMA" chosen
            // becomes 8 + 3000 = 3008.
            form.ListItemCodes[ARow] = form.ListItemCodes[ARow] % 1000 + 1000 * element;
        }
    }
    // Ends the cell edit: the chosen text lands in the cell and the grid's exit copies the row.
    form.ListMeasureDataPanel->SetFocus();
}

// Leaving the grid is the moment when an edited row goes to the instrument and its enlarge box.
// Only the current row is handled, and nothing is sent during a run.
void GridExit(TQELForm& form, TStringGrid* grid)
{
    if (form.Measuring || form.StoppedWhileIntegrating)
        return;
    int row = grid->Row();
    if (row < 1)
        return;
    // The display has room for fewer rows than the list may hold, so rows past DisplayRowCount
    // stay in the program only.
    if (form.ListMeasItemScreenSync->Checked() && row <= DisplayRowCount(form.ModelClass)) {
        bool paused = form.PauseRangePoll();
        form.SyncDisplayRow(row);
        // As in SyncRowsDown, a lost link leaves the range poll paused.
        if (form.OffLine)
            return;
        form.ResumeRangePoll(paused);
    }
    if (row <= 4)
        form.UpdateItemBoxes(row);
}

void RowKey(TQELForm& form, TStringGrid* grid, int Key)
{
    if (Key != VK_F2)
        return;
    // Rows are not added while a run uses the list (the buttons are locked then too).
    if (form.Measuring || form.StoppedWhileIntegrating)
        return;
    int first = 0;
    int last = 0;
    form.AddListRows(grid, first, last);
}

} // namespace

// Classes 1 and 2 share ListMeasGrid. The classes above them need the element column and use
// ListMeasGrid1.
TStringGrid* TQELForm::ListGridOfClass() const { return ModelClass > 2 ? ListMeasGrid1 : ListMeasGrid; }

int TQELForm::ListRowLimit(const TStringGrid* grid) const
{
    return grid == ListMeasGrid1 ? kListRowLimitMulti : kListRowLimit;
}

void TQELForm::SetDefaultRowNames(TStringGrid* grid, int row)
{
    // Element "1" is index 0 in ListElementIndex, which matches the zero that callers store in
    // ListItemElements.
    if (grid == ListMeasGrid1) {
        grid->SetCells(1, row, QStringLiteral("V"));
        grid->SetCells(2, row, QStringLiteral("1"));
        return;
    }
    if (ModelClass == 1)
        grid->SetCells(1, row, DcMode(*this) ? QStringLiteral("Vdc") : QStringLiteral("Vrms"));
    else
        grid->SetCells(1, row, QStringLiteral("V"));
}

// Asks until the answer is a whole number from 1 to 10 or is empty. Empty returns 0, which both
// callers take as giving up.
int TQELForm::AskItemCount(const TStringGrid* grid, const QString& caption)
{
    for (;;) {
        QString answer = InputBox(caption, QStringLiteral("Please key in Item"), QString());
        if (answer.isEmpty())
            return 0;
        bool whole = false;
        // Blanks around the number are accepted, so " 7 " gives 7. Text such as "abc" is turned
        // into 0 and then fails the range check like 11 would.
        int count = answer.trimmed().toInt(&whole);
        if (!whole)
            count = 0;
        if (count >= 1 && count <= 10)
            return count;
        ShowWarning(QStringLiteral("Wrong 1 <= key in item <=10 !"));
        ShowWarning(LimitMessage(*this, grid));
    }
}

// Appends rows at the end and reports them in first and last. On false no row was added and both
// keep the caller's values, so they may be used only after true.
bool TQELForm::AddListRows(TStringGrid* grid, int& first, int& last)
{
    const int limit = ListRowLimit(grid);
    ListItemCount = grid->RowCount() - 1;
    if (ListItemCount >= limit) {
        ShowWarning(LimitMessage(*this, grid));
        return false;
    }
    int count = AskItemCount(grid, QStringLiteral("Apply Item"));
    if (count == 0)
        return false;
    first = ListItemCount + 1;
    // Rows beyond the limit are dropped without a message.
    last = std::min(ListItemCount + count, limit);
    ListItemCount = last;
    // RowCount includes the header. With 48 items, a request for 5 and a limit of 50, first is 49
    // and last is 50, so 51 - 49 = 2 rows are inserted.
    grid->InsertRows(grid->RowCount(), last + 1 - grid->RowCount());
    grid->AutoNumberCol(0);
    grid->ClearCells(1, ValueColumns(*this, grid), first, last);
    for (int row = first; row <= last; ++row) {
        SetDefaultRowNames(grid, row);
        ListItemCodes[row] = 0;
        if (grid == ListMeasGrid1)
            ListItemElements[row] = 0;
    }
    // Moves the focus out of the grid once names and codes of the new rows are complete.
    ListMeasureDataPanel->SetFocus();
    return true;
}

void TQELForm::InsertItemBtnClick()
{
    int first = 0;
    int last = 0;
    if (!AddListRows(ListGridOfClass(), first, last))
        return;
    if (ListMeasItemScreenSync->Checked()) {
        bool paused = PauseRangePoll();
        // Appending moves no existing row, so only the new rows are copied to the display.
        for (int row = first; row <= last; ++row) {
            SyncDisplayRow(row);
            if (OffLine)
                return;
        }
        ResumeRangePoll(paused);
    }
    // For new rows 3 to 8 this refreshes boxes 3 and 4. If the first new row is 5 or later, the
    // loop does not run.
    for (int slot = first; slot <= std::min(last, 4); ++slot)
        UpdateItemBoxes(slot);
}

// Removes rows from the end of the list, whatever row is selected, and always leaves at least one
// item.
void TQELForm::DelItemBtnClick()
{
    TStringGrid* grid = ListGridOfClass();
    ListItemCount = grid->RowCount() - 1;
    if (ListItemCount <= 1) {
        ShowWarning(LimitMessage(*this, grid));
        return;
    }
    int count = AskItemCount(grid, QStringLiteral("Delete Item"));
    if (count == 0)
        return;
    // A request larger than the list is cut down: with 4 items and a request for 10, one item
    // stays and rows 2 to 4 are removed.
    ListItemCount = std::max(ListItemCount - count, 1);
    grid->RemoveRows(ListItemCount + 1, grid->RowCount() - (ListItemCount + 1));
    grid->AutoNumberCol(0);
    // Entries behind the new end are zeroed so that no code of a removed row remains.
    for (int row = ListItemCount + 1; row < static_cast<int>(ListItemCodes.size()); ++row)
        ListItemCodes[row] = 0;
    ListMeasureDataPanel->SetFocus();
}

void TQELForm::ListMeasGridKeyDown(int& Key) { RowKey(*this, ListMeasGrid, Key); }
void TQELForm::ListMeasGrid1KeyDown(int& Key) { RowKey(*this, ListMeasGrid1, Key); }
void TQELForm::ListMeasGridAutoInsertRow(int ARow) { RowInserted(*this, ListMeasGrid, ARow); }
void TQELForm::ListMeasGrid1AutoInsertRow(int ARow) { RowInserted(*this, ListMeasGrid1, ARow); }
// An added row is handled as an insertion at its own index. At the end of the list there are no
// codes below it to shift.
void TQELForm::ListMeasGridAutoAddRow(int ARow) { ListMeasGridAutoInsertRow(ARow); }
void TQELForm::ListMeasGrid1AutoAddRow(int ARow) { ListMeasGrid1AutoInsertRow(ARow); }
// The row argument is dropped because CanDeleteRow reads the grid's current row.
void TQELForm::ListMeasGridCanDeleteRow(int, bool& CanDelete)
{
    CanDeleteRow(*this, ListMeasGrid, CanDelete);
}
void TQELForm::ListMeasGrid1CanDeleteRow(int, bool& CanDelete)
{
    CanDeleteRow(*this, ListMeasGrid1, CanDelete);
}
void TQELForm::ListMeasGridAutoDeleteRow(int ARow) { RowDeleted(*this, ListMeasGrid, ARow); }
void TQELForm::ListMeasGrid1AutoDeleteRow(int ARow) { RowDeleted(*this, ListMeasGrid1, ARow); }

void TQELForm::ListMeasGridCanEditCell(int ARow, int ACol, bool& CanEdit)
{
    CanEditCell(*this, ListMeasGrid, ARow, ACol, CanEdit);
}

void TQELForm::ListMeasGrid1CanEditCell(int ARow, int ACol, bool& CanEdit)
{
    CanEditCell(*this, ListMeasGrid1, ARow, ACol, CanEdit);
}

void TQELForm::ListMeasGridGetEditorType(int ACol, TEditorType& AEditor)
{
    GetEditorType(*this, ListMeasGrid, ACol, AEditor);
}

void TQELForm::ListMeasGrid1GetEditorType(int ACol, TEditorType& AEditor)
{
    GetEditorType(*this, ListMeasGrid1, ACol, AEditor);
}

// The item index is dropped because ComboChange looks the choice up by its text.
void TQELForm::ListMeasGridComboChange(int ACol, int ARow, int, const QString& ASelection)
{
    ComboChange(*this, ListMeasGrid, ACol, ARow, ASelection);
}

void TQELForm::ListMeasGrid1ComboChange(int ACol, int ARow, int, const QString& ASelection)
{
    ComboChange(*this, ListMeasGrid1, ACol, ARow, ASelection);
}

void TQELForm::ListMeasGridExit() { GridExit(*this, ListMeasGrid); }
void TQELForm::ListMeasGrid1Exit() { GridExit(*this, ListMeasGrid1); }

void TQELForm::ListMeasGridGetAlignment(int, int, Qt::Alignment& HAlign) { HAlign = Qt::AlignHCenter; }

// Sets the text to green and leaves the background as the grid passed it.
void TQELForm::ListMeasGridGetCellColor(int, int, TColor&, TColor& FontColor) { FontColor = RGB(0, 255, 0); }

// Dereferences every widget it connects, so all of them must have been built first.
// BuildMeasurePage therefore calls it last.
void TQELForm::ConnectListGridEvents()
{
    InsertItemBtn->OnClick = [this] { InsertItemBtnClick(); };
    DelItemBtn->OnClick = [this] { DelItemBtnClick(); };
    ListMeasItemScreenSync->OnClick = [this] { ListMeasItemScreenSyncClick(); };

    ListMeasGrid->OnKeyDown = [this](int& Key) { ListMeasGridKeyDown(Key); };
    ListMeasGrid->OnAutoInsertRow = [this](int ARow) { ListMeasGridAutoInsertRow(ARow); };
    ListMeasGrid->OnAutoAddRow = [this](int ARow) { ListMeasGridAutoAddRow(ARow); };
    ListMeasGrid->OnCanDeleteRow = [this](int ARow, bool& CanDelete) {
        ListMeasGridCanDeleteRow(ARow, CanDelete);
    };
    ListMeasGrid->OnAutoDeleteRow = [this](int ARow) { ListMeasGridAutoDeleteRow(ARow); };
    ListMeasGrid->OnCanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        ListMeasGridCanEditCell(ARow, ACol, CanEdit);
    };
    // The row is not passed on, as the editor depends on the column alone.
    ListMeasGrid->OnGetEditorType = [this](int ACol, int, TEditorType& AEditor) {
        ListMeasGridGetEditorType(ACol, AEditor);
    };
    ListMeasGrid->OnComboChange = [this](int ACol, int ARow, int AItemIndex, const QString& ASelection) {
        ListMeasGridComboChange(ACol, ARow, AItemIndex, ASelection);
    };
    ListMeasGrid->OnExit = [this] { ListMeasGridExit(); };

    ListMeasGrid1->OnKeyDown = [this](int& Key) { ListMeasGrid1KeyDown(Key); };
    ListMeasGrid1->OnAutoInsertRow = [this](int ARow) { ListMeasGrid1AutoInsertRow(ARow); };
    ListMeasGrid1->OnAutoAddRow = [this](int ARow) { ListMeasGrid1AutoAddRow(ARow); };
    ListMeasGrid1->OnCanDeleteRow = [this](int ARow, bool& CanDelete) {
        ListMeasGrid1CanDeleteRow(ARow, CanDelete);
    };
    ListMeasGrid1->OnAutoDeleteRow = [this](int ARow) { ListMeasGrid1AutoDeleteRow(ARow); };
    ListMeasGrid1->OnCanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        ListMeasGrid1CanEditCell(ARow, ACol, CanEdit);
    };
    ListMeasGrid1->OnGetEditorType = [this](int ACol, int, TEditorType& AEditor) {
        ListMeasGrid1GetEditorType(ACol, AEditor);
    };
    ListMeasGrid1->OnComboChange = [this](int ACol, int ARow, int AItemIndex, const QString& ASelection) {
        ListMeasGrid1ComboChange(ACol, ARow, AItemIndex, ASelection);
    };
    ListMeasGrid1->OnExit = [this] { ListMeasGrid1Exit(); };

    // The integrator's grid takes only the look of the list grids, centred green text, and none of
    // their editing handlers.
    for (TStringGrid* grid : {ListMeasGrid, ListMeasGrid1, IntegElemAllMeasGrid}) {
        grid->OnGetAlignment = [this](int ARow, int ACol, Qt::Alignment& HAlign) {
            ListMeasGridGetAlignment(ARow, ACol, HAlign);
        };
        grid->OnGetCellColor = [this](int ARow, int ACol, TColor& Background, TColor& FontColor) {
            ListMeasGridGetCellColor(ARow, ACol, Background, FontColor);
        };
    }

    // Enlarge view: every part of a box opens the chooser for its row.
    const std::array<std::function<void()>, 5> boxClicks = {
        nullptr, [this] { Item1BoxClick(); }, [this] { Item2BoxClick(); }, [this] { Item3BoxClick(); },
        [this] { Item4BoxClick(); }};
    // Entry 0 of boxClicks is an empty placeholder, so n serves both as box number and as index,
    // from 1 to 4.
    for (int n = 1; n <= 4; ++n) {
        TItemBox& item = ItemBoxes[n];
        item.Box->OnClick = boxClicks[n];
        item.MainPanel->OnClick = boxClicks[n];
        item.MainLab->OnClick = boxClicks[n];
        item.MainUnitLab->OnClick = boxClicks[n];
        item.MaxBox->OnClick = boxClicks[n];
        item.MaxLab->OnClick = boxClicks[n];
        item.MaxUnitLab->OnClick = boxClicks[n];
        item.MinBox->OnClick = boxClicks[n];
        item.MinLab->OnClick = boxClicks[n];
        item.MinUnitLab->OnClick = boxClicks[n];
    }
    // Each of the choosers has its own pair of buttons, but all OK buttons share one handler and
    // all Cancel buttons another.
    for (TButton* ok : {EnlargeFunOkBtn, VrShadowButton5, VrShadowButton6})
        ok->OnClick = [this] { EnlargeFunOkBtnClick(); };
    for (TButton* cancel : {EnlargeFunCancelBtn, VrShadowButton4, VrShadowButton3})
        cancel->OnClick = [this] { EnlargeFunCancelBtnClick(); };
    EnlargeElemRadioGroup->OnIsEnabled = [this](int Index, bool& Enabled) {
        EnlargeElemRadioGroupIsEnabled(Index, Enabled);
    };
    MeasResultPage->OnChange = [this] { MeasResultPageChange(); };
}
