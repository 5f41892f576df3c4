// Prints a string grid onto a page: its cells with their texts, alignment, colours and ruling, below a
// header space given in tenths of a millimetre.
#pragma once

#include <QFont>
#include <QRectF>

class QPainter;
class TStringGrid;

struct TGridPrintLayout {
    // Painter units per inch (the page is drawn at this resolution).
    double UnitsPerInch = 600;
    // Space above the grid from the page top, tenths of a millimetre.
    double HeaderSpace = 0;
    double Left = 0;
    double Width = 0;
    double RowHeight = 0;
    QFont Font;
};

// The grid's columns share the width as they share it on screen. Returns the bottom of the grid.
double PrintStringGrid(QPainter& painter, const TStringGrid& grid, const TGridPrintLayout& layout);
