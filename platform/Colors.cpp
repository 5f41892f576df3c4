// Window-system colour numbers to Qt colours.
#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>

QColor ToQColor(TColor color)
{
    if ((color & clSystemColor) == clSystemColor) {
        QPalette palette = QApplication::palette();
        switch (color & 0xFF) {
        case 0x05:
            return palette.color(QPalette::Base);
        case 0x0F:
            return palette.color(QPalette::Button);
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
