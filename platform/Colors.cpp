// Colour numbers (red in the low byte) to Qt colours.
#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <cmath>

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

namespace {

// A little above the guidelines' 4.5:1, so rounding never takes a text below it.
constexpr double kReadableContrast = 4.6;
// Dark backgrounds keep their colour when disabled.
constexpr double kDarkLuminance = 0.1;
constexpr double kDisabledFade = 0.6;

double Luminance(const QColor& color)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

QColor Blend(const QColor& from, const QColor& to, double t)
{
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background)
{
    if (ContrastRatio(text, background) >= kReadableContrast)
        return text;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor pole = ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    // The first step toward the pole that reads: on the far side of the background's own
    // lightness the contrast falls before it rises, so the steps go the whole way if need be.
    constexpr int kSteps = 64;
    for (int step = 1; step <= kSteps; ++step) {
        const QColor moved = Blend(text, pole, static_cast<double>(step) / kSteps);
        if (ContrastRatio(moved, background) >= kReadableContrast)
            return moved;
    }
    return pole;
}

QColor DisabledBackground(const QColor& background, const QColor& window)
{
    if (Luminance(background) < kDarkLuminance)
        return background;
    return Blend(background, window, kDisabledFade);
}

void UseReadableDisabledTexts()
{
    // The style gives the application its palette when it starts: it starts first, so the
    // grays below are not replaced.
    QApplication::style();
    QPalette palette = QApplication::palette();
    for (auto [text, back] :
         {std::pair{QPalette::WindowText, QPalette::Window}, std::pair{QPalette::Text, QPalette::Base},
          std::pair{QPalette::ButtonText, QPalette::Button}})
        palette.setColor(QPalette::Disabled, text,
                         ReadableOn(ToQColor(clGray), palette.color(QPalette::Disabled, back)));
    QApplication::setPalette(palette);
}
