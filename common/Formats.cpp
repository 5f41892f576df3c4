// Program-wide formats.
#include "common/Formats.h"

// The slashes and colons are literal characters of the pattern, so the stamp does not follow the
// separators of the user's locale.
std::string FormatFileStamp(const QDateTime& stamp)
{
    return stamp.toString(QStringLiteral("yyyy/MM/dd-HH:mm:ss")).toStdString();
}

std::string DateToStr(const QDateTime& stamp)
{
    return stamp.toString(QStringLiteral("MM/dd/yyyy")).toStdString();
}

std::string TimeToStr(const QDateTime& stamp)
{
    return stamp.toString(QStringLiteral("HH:mm:ss")).toStdString();
}

bool LocaleWritesDecimalComma(const QLocale& locale)
{
    // Either sign is enough; a locale that writes 1.234,5 meets both.
    return locale.decimalPoint() == QStringLiteral(",") || locale.groupSeparator() == QStringLiteral(".");
}
