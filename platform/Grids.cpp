// String grids.
#include "platform/Grids.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The key code the grid's key handlers get for a Qt key; 0 for keys the program never asks about.
int VirtualKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        break;
    }
    // The function keys run in sequence in both codes: F5 is 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    // For digits and capital letters Qt's code is the character code, which is also the key code
    // handed out.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    // keyPressEvent and eventFilter take 0 as a key to pass on without asking the handlers.
    return 0;
}

// The way back from VirtualKeyOf, for key presses made by UserKeyDown. Return and Enter share one
// code there, so it always comes back as Return.
int QtKeyOf(int virtualKey)
{
    switch (virtualKey) {
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    case 27:
        return Qt::Key_Escape;
    case 9:
        return Qt::Key_Tab;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    default:
        break;
    }
    if (virtualKey >= 112 && virtualKey <= 123)
        return Qt::Key_F1 + (virtualKey - 112);
    // Digits and letters have the same code on both sides; other codes pass through unchanged.
    return virtualKey;
}

// Set on an editor once it has taken the cell's text. It sits on the editor itself, so a new
// editor starts without it.
const char* kLoadedProperty = "tessivarEditorLoaded";

} // namespace

// ---------------------------------------------------------------- TGridDelegate

TGridDelegate::TGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // Stays edNormal when there is no handler or the handler does not choose.
    TEditorType type = TEditorType::edNormal;
    if (m_grid->OnGetEditorType)
        m_grid->OnGetEditorType(index.column(), index.row(), type);
    QWidget* editor = nullptr;
    switch (type) {
    case TEditorType::edComboList:
    case TEditorType::edComboEdit: {
        auto* combo = new QComboBox(parent);
        combo->addItems(m_grid->m_comboItems);
        combo->setEditable(type == TEditorType::edComboEdit);
        combo->setMaxVisibleItems(16);
        // A persistent index moves along when rows are inserted or removed above the cell, and
        // becomes invalid when its own row goes. The handler therefore gets the cell's present
        // place, or is not called.
        QPersistentModelIndex cell(index);
        TStringGrid* grid = m_grid;
        // The activated signal stands for a choice by the user. Setting the entry from code, as
        // setEditorData does, does not send it.
        QObject::connect(combo, &QComboBox::activated, grid, [grid, combo, cell](int item) {
            if (grid->OnComboChange && cell.isValid())
                grid->OnComboChange(cell.column(), cell.row(), item, combo->itemText(item));
        });
        editor = combo;
        break;
    }
    case TEditorType::edNumeric: {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new QIntValidator(edit));
        editor = edit;
        break;
    }
    case TEditorType::edFloat: {
        // The cell keeps what is typed: the program reads the number, or the word it stands for,
        // and says so when it cannot, so no keystroke vanishes unseen.
        auto* edit = new QLineEdit(parent);
        // A limit of 0 or less leaves the line edit's own limit in force.
        if (m_grid->m_maxEditLength > 0)
            edit->setMaxLength(m_grid->m_maxEditLength);
        editor = edit;
        break;
    }
    case TEditorType::edNormal:
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        break;
    }
    // Makes the editor known to the grid before the view gets it, so m_editor and the grid's key
    // filter are in place for the first key.
    m_grid->EditorOpened(editor, index);
    return editor;
}

bool TGridDelegate::eventFilter(QObject* editor, QEvent* event)
{
    // Tab takes the typed text and goes on to the next control, as from any other control; the
    // arrow keys and Enter move among the cells. The program sees the key first.
    if (event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        const bool tab = press->key() == Qt::Key_Tab || press->key() == Qt::Key_Backtab;
        // Tab with Ctrl or Alt is not a move between controls and goes on to the base class.
        if (tab && !(press->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int key = VK_TAB;
            if (m_grid->OnKeyDown)
                m_grid->OnKeyDown(key);
            // Backward is either the Backtab code or Tab with Shift held.
            const bool forward = press->key() == Qt::Key_Tab && !(press->modifiers() & Qt::ShiftModifier);
            // The text is stored and the editor closed before the focus moves, so the next
            // control's handlers already find the new cell text.
            m_grid->EndEdit(true);
            m_grid->focusNextPrevChild(forward);
            // Stops the key here; the base delegate would take Tab as a wish to edit the next
            // cell.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The editor takes the cell's text when it opens; later program writes to the cell
    // do not overwrite what the user is choosing.
    if (editor->property(kLoadedProperty).toBool())
        return;
    // Marked on the first call. The view calls this method again whenever the cell's data changes
    // under an open editor.
    editor->setProperty(kLoadedProperty, true);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A text that is not among the entries of a plain list gives index -1, so nothing is
        // chosen, and setModelData then leaves the cell as it was.
        QString text = index.data(Qt::EditRole).toString();
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A drop-down list that accepts only its entries leaves the cell alone until one is chosen.
        if (!combo->isEditable() && combo->currentIndex() < 0)
            return;
        text = combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        text = edit->text();
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Unchanged text is not written, so opening and closing an editor without a change does not
    // call OnCellEdited.
    if (text != index.data(Qt::EditRole).toString())
        model->setData(index, text, Qt::EditRole);
}

// ---------------------------------------------------------------- TGridModel

int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_grid->m_rows; }

// The table is flat: only the invalid root index has rows and columns, and a cell has no children.
int TGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_grid->m_cols; }

QVariant TGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    int row = index.row();
    int column = index.column();
    // Fixed cells are those before the fixed counts: with one fixed row, row 0 is fixed in all
    // columns.
    bool fixed = row < m_grid->m_fixedRows || column < m_grid->m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid->Cells(column, row);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        TColor background = fixed ? m_grid->m_fixedColor : m_grid->m_background;
        TColor font = fixed ? clWindowText : m_grid->m_fontColor;
        // The handler may change both colours, of which this call uses one. It is asked again for
        // each role, so it should be quick and give the same answer both times.
        if (m_grid->OnGetCellColor)
            m_grid->OnGetCellColor(row, column, background, font);
        return ToQColor(role == Qt::BackgroundRole ? background : font);
    }
    case Qt::TextAlignmentRole: {
        Qt::Alignment align = Qt::AlignLeft;
        if (m_grid->OnGetAlignment)
            m_grid->OnGetAlignment(row, column, align);
        // Sent as a plain int, which PrintStringGrid reads back with toInt.
        return QVariant::fromValue(int(align | Qt::AlignVCenter));
    }
    case Qt::FontRole:
        // Fixed cells never take the current cell's font, even when one of them is current. With
        // no font to give, the empty value lets the view use its own.
        if (fixed && m_grid->m_hasFixedFont)
            return m_grid->m_fixedFont;
        if (!fixed && m_grid->m_hasCurrentFont && m_grid->currentIndex() == index)
            return m_grid->m_currentFont;
        return {};
    default:
        return {};
    }
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Stored first, so the OnCellEdited handler already reads the new text from the grid. Program
    // writes go straight to SetCells and do not call that handler.
    m_grid->SetCells(index.column(), index.row(), value.toString());
    if (m_grid->OnCellEdited)
        m_grid->OnCellEdited(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // This flag is what lets the view open an editor; CanEdit asks the program's handler for each
    // cell.
    if (index.isValid() && m_grid->CanEdit(index.column(), index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void TGridModel::Changed(int column, int row)
{
    QModelIndex cell = this->index(row, column);
    Q_EMIT dataChanged(cell, cell);
}

// A reset makes the view drop its current cell and its editors, so Row and Col then report the
// first cell that is not fixed.
void TGridModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// The change must run between the two calls, because Qt moves the current cell and persistent
// indexes to fit it. The last row is inclusive: 3 rows at 5 are announced as 5 to 7.
void TGridModel::InsertRows(int row, int count, const std::function<void()>& change)
{
    beginInsertRows(QModelIndex(), row, row + count - 1);
    change();
    endInsertRows();
}

// Works like InsertRows, but persistent indexes into the removed rows become invalid.
void TGridModel::RemoveRows(int row, int count, const std::function<void()>& change)
{
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    change();
    endRemoveRows();
}

TStringGrid::TStringGrid(QWidget* parent, const char* name) : TWinControl<QTableView>(parent)
{
    NameComponent(this, name);
    m_model = new TGridModel(this);
    setModel(m_model);
    m_delegate = new TGridDelegate(this);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on to the next control, as from any other; the arrow keys move among the cells.
    setTabKeyNavigation(false);
    ApplyEditTriggers();
    // The grid is left when the focus goes to a control outside it and its editors
    // (a drop-down list of an editor still belongs to the grid).
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null widget on either side means that the focus came from or went to nowhere in the
        // program, as when another program is activated; that is not leaving the grid.
        if (old != nullptr && now != nullptr && Contains(old) && !Contains(now) && OnExit)
            OnExit();
    });
    // Gives m_cells its first size; it needs the model, so it comes after setModel.
    Resize();
}

void TStringGrid::Resize()
{
    m_editor = nullptr;
    // Texts inside the new size are kept and added cells start empty; what lies outside is lost.
    m_cells.resize(m_rows);
    for (auto& row : m_cells)
        row.resize(m_cols);
    m_model->Reset();
    ApplyRowHeights();
    RenumberIfAuto();
}

// Takes a row equal to the row count as well, which appends; AdvanceCell relies on that. Rows out
// of range are moved to the nearest end.
void TStringGrid::InsertRows(int row, int count)
{
    if (count < 1)
        return;
    row = std::clamp(row, 0, m_rows);
    m_model->InsertRows(row, count, [&] {
        m_cells.insert(m_cells.begin() + row, static_cast<size_t>(count), std::vector<QString>(m_cols));
        m_rows += count;
    });
    ApplyRowHeights();
    RenumberIfAuto();
}

void TStringGrid::RemoveRows(int row, int count)
{
    if (row < 0 || row >= m_rows || count < 1)
        return;
    // Cuts the count at the last row: with 5 rows, removing 10 from row 3 removes 2.
    count = std::min(count, m_rows - row);
    // One row always stays. Removing all 5 rows from row 0 takes 4 and keeps the last with its
    // text; a grid of one row is left alone.
    if (m_rows - count < 1)
        count = m_rows - 1;
    if (count < 1)
        return;
    m_model->RemoveRows(row, count, [&] {
        m_cells.erase(m_cells.begin() + row, m_cells.begin() + row + count);
        m_rows -= count;
    });
    ApplyRowHeights();
    RenumberIfAuto();
}

void TStringGrid::SetRowHeight(int row, int height)
{
    // Heights are remembered by row number, so they can be set again after the rows change.
    m_rowHeights[row] = height;
    ApplyRowHeights();
}

void TStringGrid::ApplyRowHeights()
{
    // A height for a row that does not exist yet stays stored and takes effect when the grid has
    // grown that far.
    for (const auto& [row, height] : m_rowHeights)
        if (row < m_rows)
            verticalHeader()->resizeSection(row, height);
}

void TStringGrid::SetAutoNumbering(bool on, int column)
{
    // Switching the numbering off leaves the numbers already written in their cells.
    m_autoNumbering = on;
    m_autoNumberColumn = column;
    RenumberIfAuto();
}

void TStringGrid::AutoNumberCol(int column)
{
    // Counts from 1 at the first row that is not fixed: with 2 fixed rows, row 2 gets "1" and row
    // 5 gets "4".
    for (int row = m_fixedRows; row < m_rows; ++row)
        SetCells(column, row, QString::number(row - m_fixedRows + 1));
}

void TStringGrid::RenumberIfAuto()
{
    if (m_autoNumbering)
        AutoNumberCol(m_autoNumberColumn);
}

void TStringGrid::SetEditing(bool editing)
{
    m_editing = editing;
    // Text still being typed in an open editor is dropped, not stored.
    if (!editing)
        EndEdit(false);
}

void TStringGrid::SetNavigation(const TGridNavigation& navigation)
{
    m_navigation = navigation;
    ApplyEditTriggers();
}

void TStringGrid::ApplyEditTriggers()
{
    EditTriggers triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
    // Opens an editor as soon as a cell becomes current or a selected cell is clicked. The cell
    // must still pass CanEdit.
    if (m_navigation.AlwaysEdit)
        triggers |= CurrentChanged | SelectedClicked;
    setEditTriggers(triggers);
}

void TStringGrid::SetFixedFont(const QFont& font)
{
    m_fixedFont = font;
    m_hasFixedFont = true;
    // The model supplies the font and does not announce this change, so the repaint makes the view
    // ask again.
    viewport()->update();
}

void TStringGrid::SetCurrentCellFont(const QFont& font)
{
    m_currentFont = font;
    m_hasCurrentFont = true;
    viewport()->update();
}

void TStringGrid::SetSelectionColors(TColor background, TColor font)
{
    QPalette colors = palette();
    // Without a colour group, setColor covers all of them, so the selection looks the same with
    // and without the focus.
    colors.setColor(QPalette::Highlight, ToQColor(background));
    colors.setColor(QPalette::HighlightedText, ToQColor(font));
    setPalette(colors);
}

void TStringGrid::SetColCount(int count)
{
    // A grid has at least one column and, in SetRowCount, one row.
    m_cols = count < 1 ? 1 : count;
    Resize();
}

void TStringGrid::SetRowCount(int count)
{
    m_rows = count < 1 ? 1 : count;
    Resize();
}

void TStringGrid::SetFixedRows(int count)
{
    m_fixedRows = count < 0 ? 0 : count;
    m_model->Reset();
}

void TStringGrid::SetFixedCols(int count)
{
    m_fixedCols = count < 0 ? 0 : count;
    m_model->Reset();
}

QString TStringGrid::Cells(int column, int row) const
{
    // Reading outside the grid gives an empty text, and SetCells ignores a write there, so callers
    // may run past the edge.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_cols)
        return {};
    return m_cells[row][column];
}

void TStringGrid::SetCells(int column, int row, const QString& text)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_cols)
        return;
    // Equal text stops here, which spares the view a change signal and a repaint; AutoNumberCol
    // rewrites its whole column at little cost this way.
    if (m_cells[row][column] == text)
        return;
    m_cells[row][column] = text;
    m_model->Changed(column, row);
}

void TStringGrid::ClearCells(int fromColumn, int toColumn, int fromRow, int toRow)
{
    // Both ends are included. Cells outside the grid are skipped by SetCells, and a range whose
    // end lies before its start clears nothing.
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = fromColumn; column <= toColumn; ++column)
            SetCells(column, row, QString());
}

void TStringGrid::SetColWidth(int column, int width) { setColumnWidth(column, width); }

int TStringGrid::ColWidth(int column) const { return columnWidth(column); }

void TStringGrid::SetDefaultRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

// Without a current cell this gives the first row that is not fixed, and Col does the same for
// columns.
int TStringGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : m_fixedRows; }

int TStringGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : m_fixedCols; }

void TStringGrid::SetRow(int row) { SetCurrentCell(Col(), row); }

void TStringGrid::SetCurrentCell(int column, int row)
{
    // A move by the program opens no editor.
    EditTriggers triggers = editTriggers();
    // Only this trigger is held back, and the old set returns right after the move, so the user's
    // own moves still open editors.
    setEditTriggers(triggers & ~CurrentChanged);
    setCurrentIndex(m_model->index(row, column));
    setEditTriggers(triggers);
}

void TStringGrid::SetFloats(int column, int row, double value)
{
    // The format must suit a single double: "%.2f" turns 1.5 into "1.50".
    SetCells(column, row, QString::asprintf(m_floatFormat.toLatin1().constData(), value));
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The current cell's font depends on which cell is current, so both the cell left and the cell
    // entered must be drawn again.
    if (m_hasCurrentFont) {
        if (previous.isValid())
            m_model->Changed(previous.column(), previous.row());
        if (current.isValid())
            m_model->Changed(current.column(), current.row());
    }
    // Comes with each move to another cell, whether by mouse, keyboard or program; losing the
    // current cell does not count.
    if (current.isValid() && current != previous && OnClick)
        OnClick();
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgotten before the base class gives the editor up, so later keys are not sent to it. An
    // editor that is no longer the known one leaves m_editor alone.
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void TStringGrid::EditorOpened(QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    m_editIndex = index;
    // With the filter the grid sees the editor's keys before the editor does.
    editor->installEventFilter(this);
}

void TStringGrid::EndEdit(bool keepText)
{
    // A copy, since closeEditor clears m_editor.
    QWidget* editor = m_editor;
    if (editor == nullptr)
        return;
    // Must come before closing: the text is read from the editor, through the delegate's
    // setModelData.
    if (keepText)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TStringGrid::Contains(const QWidget* widget) const
{
    for (const QWidget* part = widget; part != nullptr; part = part->parentWidget())
        if (part == this)
            return true;
    return false;
}

// Carries out the grid's own keys for both keyPressEvent and eventFilter. True means the key is
// used up and must go no further.
bool TStringGrid::GridKey(int key)
{
    if (!isEnabled())
        return false;
    if (key == VK_INSERT && m_navigation.AllowInsertRow) {
        // The new row goes above the current one, but never among the fixed rows. Place and column
        // are read first because the insertion pushes the current cell down: from row 3 it moves
        // to 4, and SetCurrentCell brings it back to the new row 3.
        int row = std::max(Row(), m_fixedRows);
        int column = Col();
        EndEdit(false);
        InsertRows(row, 1);
        SetCurrentCell(column, row);
        if (OnAutoInsertRow)
            OnAutoInsertRow(row);
        return true;
    }
    if (key == VK_DELETE && m_navigation.AllowDeleteRow) {
        int row = Row();
        // Delete is used up even when nothing may be removed, so it does not reach the view as
        // another command.
        if (row < m_fixedRows || row >= m_rows)
            return true;
        EndEdit(false);
        bool canDelete = true;
        if (OnCanDeleteRow)
            OnCanDeleteRow(row, canDelete);
        // The last row that is not fixed stays: with 1 fixed row and 2 rows in all, 2 - 1 = 1 and
        // nothing is removed. The row is checked again because the handler may have changed the
        // grid.
        if (!canDelete || m_rows - m_fixedRows <= 1 || row >= m_rows)
            return true;
        RemoveRows(row, 1);
        // The handler gets the number the removed row had; the following row may now stand there.
        if (OnAutoDeleteRow)
            OnAutoDeleteRow(row);
        return true;
    }
    if (key == VK_RETURN && m_navigation.AdvanceOnEnter) {
        // The typed text is stored before the move, while its cell is still the current one.
        EndEdit(true);
        AdvanceCell();
        return true;
    }
    return false;
}

void TStringGrid::AdvanceCell()
{
    int column = Col() + 1;
    int row = Row();
    // Past the last column it goes to the first cell of the next row that is not fixed: with 4
    // columns and 1 fixed, column 3 leads to column 1.
    if (column >= m_cols) {
        column = m_fixedCols;
        ++row;
    }
    if (row >= m_rows) {
        // Without this option Enter on the last cell stays where it is.
        if (!m_navigation.AdvanceInsert)
            return;
        InsertRows(m_rows, 1);
        // InsertRows has already raised m_rows, so this is the row just added.
        row = m_rows - 1;
        SetCurrentCell(column, row);
        if (OnAutoAddRow)
            OnAutoAddRow(row);
    } else {
        SetCurrentCell(column, row);
    }
    // SetCurrentCell opens no editor, so it is done here. The place is read again because the
    // handlers called above may have moved it.
    if (m_navigation.AdvanceAutoEdit && CanEdit(Col(), Row()))
        edit(currentIndex());
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    int key = VirtualKeyOf(event->key());
    // A key that the editor left unused comes on here; the program has seen it already.
    if (event == m_editorKey)
        key = 0;
    // Cleared in all cases, since only the event's address is kept and a later event could have
    // the same one.
    m_editorKey = nullptr;
    if (key != 0) {
        if (OnKeyDown)
            OnKeyDown(key);
        // A handler that sets the key to 0 has used it up; neither the grid nor the view acts on
        // it then.
        if (key == 0 || GridKey(key)) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_editor) {
        auto* press = static_cast<QKeyEvent*>(event);
        int key = VirtualKeyOf(press->key());
        // In a text editor the Delete key edits the text.
        if (key == 0 || (key == VK_DELETE && qobject_cast<QComboBox*>(m_editor.data()) == nullptr))
            return QTableView::eventFilter(watched, event);
        if (OnKeyDown)
            OnKeyDown(key);
        // True keeps the key from the editor, either because the handler cleared it or because the
        // grid acted on it.
        if (key == 0 || GridKey(key))
            return true;
        // Remembered so that keyPressEvent knows the same event when the editor passes it up, and
        // does not offer it to the handler twice.
        m_editorKey = press;
    }
    return QTableView::eventFilter(watched, event);
}

void TStringGrid::UserSelectCell(int column, int row)
{
    if (!isEnabled())
        return;
    setFocus(Qt::MouseFocusReason);
    // Unlike SetCurrentCell this leaves the triggers on, so with AlwaysEdit the move opens an
    // editor as a click would.
    setCurrentIndex(m_model->index(row, column));
}

void TStringGrid::UserKeyDown(int key)
{
    if (!isEnabled())
        return;
    // An open editor gets the key first, as it would from the keyboard. The events carry no text,
    // so they act as commands and type no characters.
    QWidget* target = m_editor != nullptr ? m_editor.data() : static_cast<QWidget*>(this);
    QKeyEvent press(QEvent::KeyPress, QtKeyOf(key), Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, QtKeyOf(key), Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

bool TStringGrid::UserChooseComboEntry(int column, int row, int index)
{
    if (!isEnabled() || !CanEdit(column, row))
        return false;
    QModelIndex cell = m_model->index(row, column);
    setFocus(Qt::MouseFocusReason);
    if (currentIndex() != cell)
        setCurrentIndex(cell);
    // The move above may already have opened the editor for this cell; it is opened here only when
    // there is none or it belongs to another cell.
    if (m_editor == nullptr || m_editIndex != QPersistentModelIndex(cell))
        edit(cell);
    auto* combo = qobject_cast<QComboBox*>(m_editor.data());
    // Fails when the cell's editor is not a drop-down list, or the entry does not exist.
    if (combo == nullptr || index < 0 || index >= combo->count())
        return false;
    combo->setFocus(Qt::MouseFocusReason);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not send this signal, so it is sent by hand to reach OnComboChange.
    Q_EMIT combo->activated(index);
    return true;
}

void TStringGrid::UserExit()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && Contains(focus) && parentWidget() != nullptr) {
        parentWidget()->setFocus(Qt::OtherFocusReason);
        // When the focus really left, the focusChanged connection has already called OnExit, and
        // going on would call it twice.
        if (!Contains(QApplication::focusWidget()))
            return;
    }
    // The window has no focus to move (not shown): end the edit and leave all the same.
    EndEdit(true);
    if (OnExit)
        OnExit();
}

void TStringGrid::SetCellColors(TColor background, TColor font)
{
    // Fixed cells keep m_fixedColor, and a cell colour handler can still override both values.
    m_background = background;
    m_fontColor = font;
    viewport()->update();
}

bool TStringGrid::CanEdit(int column, int row) const
{
    // The handler is asked only about cells that exist and are not fixed, and only while editing
    // is on. Without a handler those cells are editable.
    if (!m_editing || row < m_fixedRows || column < m_fixedCols || row >= m_rows || column >= m_cols)
        return false;
    bool canEdit = true;
    if (OnCanEditCell)
        OnCanEditCell(row, column, canEdit);
    return canEdit;
}

bool TStringGrid::UserEditCell(int column, int row, const QString& text)
{
    if (!isEnabled() || !CanEdit(column, row))
        return false;
    // Takes the path of a finished edit, so OnCellEdited is called, here even when the text is the
    // same as before.
    m_model->setData(m_model->index(row, column), text, Qt::EditRole);
    return true;
}
