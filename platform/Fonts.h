// The program's font: Tahoma at 8 points on a 96 dpi screen, the font the window's
// geometry was drawn for.
#pragma once

#include <QFont>
#include <QStringList>

// 8 points at 96 dots per inch, in pixels: 10.67 rounded up.
inline constexpr int kProgramFontPixels = 11;

// Where Debian's fonts-wine puts its Tahoma-metric fonts.
QStringList ProgramFontFiles();

// Makes Tahoma available (the fonts-wine files when fontconfig offers none) and
// returns it at the designed pixel size; the system sans font when neither is
// there. Pixel sizes keep every text in step with the geometry: a high-dpi screen
// scales the whole window.
QFont ProgramFont();

// Sets the program font for the whole application (windows, menus, message boxes).
void UseProgramFont();
