// Colours as numbers: the low byte is red, then green, then blue. System colours
// carry the high byte 0xFF and stand for the palette's roles.
#pragma once

#include <cstdint>

#include <QColor>

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clWindowText = clSystemColor | 0x08;
constexpr TColor clBtnFace = clSystemColor | 0x0F;
constexpr TColor clWindow = clSystemColor | 0x05;
constexpr TColor clDefault = 0x20000000;

constexpr TColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

// The colour on screen; system colours take the application palette's role.
QColor ToQColor(TColor color);

// The contrast of two colours as the accessibility guidelines measure it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// A text colour as drawn on `background`: kept when it reads at 4.5:1 at least, otherwise moved
// toward black or white, whichever reads better there, just far enough to read. Lime stays a
// green, red a red and gray a gray, so the colours keep their meaning.
QColor ReadableOn(const QColor& text, const QColor& background);
// A background as a disabled control shows it: light and mid colours faded toward the window's
// colour, dark ones (the black readouts and lists) kept.
QColor DisabledBackground(const QColor& background, const QColor& window);
// The program's disabled texts in a gray that reads on the window's colour; they still look
// disabled beside the black of the enabled ones.
void UseReadableDisabledTexts();
