// String grids: cells addressed (column, row) with fixed header rows and columns,
// per-cell colour, alignment and edit permission asked of the program's handlers
// while the grid is drawn.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QAbstractTableModel>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/Controls.h"

class TStringGrid;

// Virtual key codes of the keys the grids act on.
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_F2 = 113;

// The in-place editor a column asks for.
enum class TEditorType { edNormal, edNumeric, edFloat, edComboEdit, edComboList };

// The grid's navigation options: row keys and where the cursor goes next.
struct TGridNavigation {
    bool AdvanceAuto = false;     // move on by itself when an editor is full
    bool AdvanceAutoEdit = false; // open the editor of the cell moved on to
    bool AdvanceInsert = false;   // moving on past the last cell appends an empty row
    bool AdvanceOnEnter = false;  // Enter moves on to the next cell
    bool AllowInsertRow = false;  // the Insert key inserts an empty row at the current row
    bool AllowDeleteRow = false;  // the Delete key deletes the current row
    bool AlwaysEdit = false;      // the editor opens as soon as a cell becomes current
};

// Opens the editor that the program asks for (drop-down lists or line edits).
class TGridDelegate : public QStyledItemDelegate
{
public:
    explicit TGridDelegate(TStringGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    TStringGrid* m_grid;
};

class TGridModel : public QAbstractTableModel
{
public:
    explicit TGridModel(TStringGrid* grid) : m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void Changed(int column, int row);
    void Reset();
    // Rows inserted or removed at `row`; `change` alters the cells in between.
    void InsertRows(int row, int count, const std::function<void()>& change);
    void RemoveRows(int row, int count, const std::function<void()>& change);

private:
    TStringGrid* m_grid;
};

class TStringGrid : public TWinControl<QTableView>
{
public:
    TStringGrid(QWidget* parent, const char* name);

    int ColCount() const { return m_cols; }
    int RowCount() const { return m_rows; }
    void SetColCount(int count);
    // Rows added are empty; rows removed lose their cells.
    void SetRowCount(int count);
    // Inserts empty rows before `row` (row = RowCount() appends) or removes rows; the
    // cells of the rows below move with them.
    void InsertRows(int row, int count);
    void RemoveRows(int row, int count);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void SetFixedRows(int count);
    void SetFixedCols(int count);

    QString Cells(int column, int row) const;
    void SetCells(int column, int row, const QString& text);
    void ClearCells(int fromColumn, int toColumn, int fromRow, int toRow);

    void SetColWidth(int column, int width);
    int ColWidth(int column) const;
    void SetDefaultRowHeight(int height);
    // Height of one row; kept when rows are added or removed.
    void SetRowHeight(int row, int height);

    // The user may type into the non-fixed cells (the grid's editing option).
    bool Editing() const { return m_editing; }
    void SetEditing(bool editing);
    const TGridNavigation& Navigation() const { return m_navigation; }
    void SetNavigation(const TGridNavigation& navigation);
    int Row() const;
    int Col() const;
    void SetRow(int row);
    void SetCurrentCell(int column, int row);

    // The float editor takes at most this many characters (0: no limit).
    int MaxEditLength() const { return m_maxEditLength; }
    void SetMaxEditLength(int length) { m_maxEditLength = length < 0 ? 0 : length; }
    // The printf format a number written with SetFloats is shown in ("%.4f").
    QString FloatFormat() const { return m_floatFormat; }
    void SetFloatFormat(const QString& format) { m_floatFormat = format; }
    // Writes a number into a cell as the float format shows it.
    void SetFloats(int column, int row, double value);

    // Automatic numbering: column `column` of the non-fixed rows reads 1, 2, 3, ...
    // after every change of rows when enabled; AutoNumberCol numbers it at once.
    void SetAutoNumbering(bool on, int column = 0);
    void AutoNumberCol(int column);

    // The entries of the drop-down editor; the program fills them when asked for the
    // editor type.
    void ClearComboString() { m_comboItems.clear(); }
    void AddComboString(const QString& text) { m_comboItems.append(text); }
    const QStringList& ComboStrings() const { return m_comboItems; }
    // The editor open in a cell, if any.
    QWidget* CurrentEditor() const { return m_editor; }
    // Ends the edit of the open editor, keeping its text or not.
    void EndEdit(bool keepText);

    // Fonts of the fixed cells and of the current cell; colours of the selection.
    void SetFixedFont(const QFont& font);
    void SetCurrentCellFont(const QFont& font);
    void SetSelectionColors(TColor background, TColor font);

    // Asked per cell while drawing; leave the arguments alone to keep the grid's look.
    std::function<void(int ARow, int ACol, TColor& Background, TColor& FontColor)> OnGetCellColor;
    std::function<void(int ARow, int ACol, Qt::Alignment& HAlign)> OnGetAlignment;
    std::function<void(int ARow, int ACol, bool& CanEdit)> OnCanEditCell;
    // A cell's text was changed by the user.
    std::function<void(int ACol, int ARow, const QString& Value)> OnCellEdited;
    // A key went down in the grid or its editor, before the grid acts on it; Key := 0
    // keeps the grid from acting.
    std::function<void(int& Key)> OnKeyDown;
    std::function<void(int ACol, int ARow, TEditorType& AEditor)> OnGetEditorType;
    // An entry was chosen in the drop-down list of a cell (before the cell takes it).
    std::function<void(int ACol, int ARow, int AItemIndex, const QString& ASelection)> OnComboChange;
    // The grid has inserted (Insert key) or appended (moving on past the end) an empty row.
    std::function<void(int ARow)> OnAutoInsertRow;
    std::function<void(int ARow)> OnAutoAddRow;
    // The Delete key asks before row ARow goes, and tells when it has gone.
    std::function<void(int ARow, bool& CanDelete)> OnCanDeleteRow;
    std::function<void(int ARow)> OnAutoDeleteRow;
    // The input focus has left the grid and its editors.
    TNotifyEvent OnExit;
    // Another cell has become the current cell (a click, a key or the program).
    TNotifyEvent OnClick;

    TColor CellBackground() const { return m_background; }
    TColor CellFontColor() const { return m_fontColor; }
    void SetCellColors(TColor background, TColor font);
    TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(TColor color) { m_fixedColor = color; }

    // As the user would: type a value into a cell (only where editing is allowed).
    bool UserEditCell(int column, int row, const QString& text);
    bool CanEdit(int column, int row) const;
    // As the user would: click a cell; press a key (virtual key code) in the grid or its
    // open editor; choose entry `index` of a cell's drop-down list; leave the grid.
    // UserChooseComboEntry is false when the cell offers no drop-down list.
    void UserSelectCell(int column, int row);
    void UserKeyDown(int key);
    bool UserChooseComboEntry(int column, int row, int index);
    void UserExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TGridModel;
    friend class TGridDelegate;
    void Resize();
    void ApplyEditTriggers();
    void ApplyRowHeights();
    void RenumberIfAuto();
    // The grid's own handling of a key; true when it acted.
    bool GridKey(int key);
    void AdvanceCell();
    bool Contains(const QWidget* widget) const;
    void EditorOpened(QWidget* editor, const QModelIndex& index);
    TGridModel* m_model;
    TGridDelegate* m_delegate;
    TGridNavigation m_navigation;
    QStringList m_comboItems;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex;
    const QEvent* m_editorKey = nullptr;
    std::map<int, int> m_rowHeights;
    QFont m_fixedFont;
    QFont m_currentFont;
    bool m_hasFixedFont = false;
    bool m_hasCurrentFont = false;
    bool m_autoNumbering = false;
    int m_autoNumberColumn = 0;
    std::vector<std::vector<QString>> m_cells; // [row][column]
    int m_cols = 5;
    int m_rows = 5;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_editing = false;
    int m_maxEditLength = 0;
    QString m_floatFormat = QStringLiteral("%.4f");
    TColor m_background = clWindow;
    TColor m_fontColor = clWindowText;
    TColor m_fixedColor = clBtnFace;
};
