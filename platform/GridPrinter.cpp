// The grid printer.
#include "platform/GridPrinter.h"

#include <QPainter>

#include "platform/Grids.h"

namespace {
// An inch is 25.4 mm, which makes 254 tenths.
constexpr double kTenthMmPerInch = 254.0;
// Room between a cell's ruling and its text, in painter units.
constexpr double kCellPadding = 12;
} // namespace

double PrintStringGrid(QPainter& painter, const TStringGrid& grid, const TGridPrintLayout& layout)
{
    const QAbstractItemModel* model = grid.model();
    double screenWidth = 0;
    for (int column = 0; column < grid.ColCount(); ++column)
        screenWidth += grid.ColWidth(column);
    if (screenWidth <= 0)
        return layout.HeaderSpace;
    // Turns screen pixels into painter units. Columns of 100 and 300 pixels on a width of 4000
    // give a scale of 10 and cells of 1000 and 3000.
    const double scale = layout.Width / screenWidth;
    // A header space of 254 tenths at 600 units per inch starts the grid at 600.
    double y = layout.HeaderSpace / kTenthMmPerInch * layout.UnitsPerInch;
    // Pairs with the restore below, so the caller's pen and font survive the printing.
    painter.save();
    for (int row = 0; row < grid.RowCount(); ++row) {
        double x = layout.Left;
        for (int column = 0; column < grid.ColCount(); ++column) {
            const QRectF cell(x, y, grid.ColWidth(column) * scale, layout.RowHeight);
            const QModelIndex index = model->index(row, column);
            // The colours come through the model, so the grid's OnGetCellColor handler shapes the
            // page as it does the screen.
            painter.fillRect(cell, model->data(index, Qt::BackgroundRole).value<QColor>());
            // Width 0 is a cosmetic pen: one device pixel at whatever scale.
            painter.setPen(QPen(Qt::gray, 0));
            painter.drawRect(cell);
            QFont font = layout.Font;
            const QVariant own = model->data(index, Qt::FontRole);
            // Only the boldness is taken from the grid's font; family and size stay those of the
            // layout.
            if (own.isValid())
                font.setBold(own.value<QFont>().bold());
            painter.setFont(font);
            painter.setPen(model->data(index, Qt::ForegroundRole).value<QColor>());
            const auto align = static_cast<Qt::Alignment>(model->data(index, Qt::TextAlignmentRole).toInt());
            painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0),
                             static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine),
                             grid.Cells(column, row));
            x += cell.width();
        }
        y += layout.RowHeight;
    }
    painter.restore();
    return y;
}
