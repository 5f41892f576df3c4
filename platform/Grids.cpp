// String grids.
#include "platform/Grids.h"

#include <QHeaderView>

int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_grid->m_rows; }

int TGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_grid->m_cols; }

QVariant TGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    int row = index.row();
    int column = index.column();
    bool fixed = row < m_grid->m_fixedRows || column < m_grid->m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid->Cells(column, row);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        TColor background = fixed ? m_grid->m_fixedColor : m_grid->m_background;
        TColor font = fixed ? clWindowText : m_grid->m_fontColor;
        if (m_grid->OnGetCellColor)
            m_grid->OnGetCellColor(row, column, background, font);
        return ToQColor(role == Qt::BackgroundRole ? background : font);
    }
    case Qt::TextAlignmentRole: {
        Qt::Alignment align = Qt::AlignLeft;
        if (m_grid->OnGetAlignment)
            m_grid->OnGetAlignment(row, column, align);
        return QVariant::fromValue(int(align | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_grid->SetCells(index.column(), index.row(), value.toString());
    if (m_grid->OnCellEdited)
        m_grid->OnCellEdited(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && m_grid->CanEdit(index.column(), index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void TGridModel::Changed(int column, int row)
{
    QModelIndex cell = this->index(row, column);
    Q_EMIT dataChanged(cell, cell);
}

void TGridModel::Reset()
{
    beginResetModel();
    endResetModel();
}

TStringGrid::TStringGrid(QWidget* parent, const char* name) : TWinControl<QTableView>(parent)
{
    NameComponent(this, name);
    m_model = new TGridModel(this);
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    Resize();
}

void TStringGrid::Resize()
{
    m_cells.resize(m_rows);
    for (auto& row : m_cells)
        row.resize(m_cols);
    m_model->Reset();
}

void TStringGrid::SetColCount(int count)
{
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
    if (row < 0 || row >= m_rows || column < 0 || column >= m_cols)
        return {};
    return m_cells[row][column];
}

void TStringGrid::SetCells(int column, int row, const QString& text)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_cols)
        return;
    if (m_cells[row][column] == text)
        return;
    m_cells[row][column] = text;
    m_model->Changed(column, row);
}

void TStringGrid::ClearCells(int fromColumn, int toColumn, int fromRow, int toRow)
{
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = fromColumn; column <= toColumn; ++column)
            SetCells(column, row, QString());
}

void TStringGrid::SetColWidth(int column, int width) { setColumnWidth(column, width); }

int TStringGrid::ColWidth(int column) const { return columnWidth(column); }

void TStringGrid::SetDefaultRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

int TStringGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : m_fixedRows; }

int TStringGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : m_fixedCols; }

void TStringGrid::SetRow(int row) { setCurrentIndex(m_model->index(row, Col())); }

void TStringGrid::SetCellColors(TColor background, TColor font)
{
    m_background = background;
    m_fontColor = font;
    viewport()->update();
}

bool TStringGrid::CanEdit(int column, int row) const
{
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
    m_model->setData(m_model->index(row, column), text, Qt::EditRole);
    return true;
}
