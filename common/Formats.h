// The program's own date, time and number formats, the same whatever the
// user's locale.
#pragma once

#include <string>

#include <QDateTime>
#include <QLocale>

// "2025/11/26-14:03:59": the time stamp of files in headers.
std::string FormatFileStamp(const QDateTime& stamp);

// "MM/DD/yyyy" and "HH:mm:ss", the program-wide date and time formats.
std::string DateToStr(const QDateTime& stamp);
std::string TimeToStr(const QDateTime& stamp);

// True when the locale writes decimals with a comma or groups thousands with a point.
bool LocaleWritesDecimalComma(const QLocale& locale);
