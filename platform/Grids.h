// String grids: cells addressed (column, row) with fixed header rows and columns,
// per-cell colour, alignment and edit permission asked of the program's handlers
// while the grid is drawn, as the window system's grids do.
#pragma once

#include <functional>
#include <vector>

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>

#include "platform/Controls.h"

class TStringGrid;

class TGridModel : public QAbstractTableModel {
public:
    explicit TGridModel(TStringGrid* grid) : m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void Changed(int column, int row);
    void Reset();

private:
    TStringGrid* m_grid;
};

class TStringGrid : public TWinControl<QTableView> {
public:
    TStringGrid(QWidget* parent, const char* name);

    int ColCount() const { return m_cols; }
    int RowCount() const { return m_rows; }
    void SetColCount(int count);
    // Rows added are empty; rows removed lose their cells.
    void SetRowCount(int count);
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

    // The user may type into the non-fixed cells (the grid's editing option).
    bool Editing() const { return m_editing; }
    void SetEditing(bool editing) { m_editing = editing; }
    int Row() const;
    int Col() const;
    void SetRow(int row);

    // Asked per cell while drawing; leave the arguments alone to keep the grid's look.
    std::function<void(int ARow, int ACol, TColor& Background, TColor& FontColor)> OnGetCellColor;
    std::function<void(int ARow, int ACol, Qt::Alignment& HAlign)> OnGetAlignment;
    std::function<void(int ARow, int ACol, bool& CanEdit)> OnCanEditCell;
    // A cell's text was changed by the user.
    std::function<void(int ACol, int ARow, const QString& Value)> OnCellEdited;

    TColor CellBackground() const { return m_background; }
    TColor CellFontColor() const { return m_fontColor; }
    void SetCellColors(TColor background, TColor font);
    TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(TColor color) { m_fixedColor = color; }

    // As the user would: type a value into a cell (only where editing is allowed).
    bool UserEditCell(int column, int row, const QString& text);
    bool CanEdit(int column, int row) const;

private:
    friend class TGridModel;
    void Resize();
    TGridModel* m_model;
    std::vector<std::vector<QString>> m_cells;  // [row][column]
    int m_cols = 5;
    int m_rows = 5;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_editing = false;
    TColor m_background = clWindow;
    TColor m_fontColor = clWindowText;
    TColor m_fixedColor = clBtnFace;
};
