// Value and unit splits, harmonics cells, part fields and stamps of the log files.
#include "logging/LogText.h"

#include "logging/LogLine.h"

namespace {

// Splits measured texts into value and unit fields, and formats part numbers and time stamps for
// the log files. A stamp is written by LogStampOf and read back by ParseLogStamp with this one
// format, so a change here reaches both directions. The functions keep no state between calls.
const QString kStampFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");

std::string_view Trimmed(std::string_view text)
{
    // Control characters count as blanks too. The cast keeps bytes above 127 from turning negative
    // and being cut off as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

ValueUnit SplitValueUnit(std::string_view text, UnitCut cut)
{
    if (text == "Error")
        return {"Error", std::string(kNullText)};
    // "1.5 V" gives "1.5" and "V". Under FirstBlankNotLast a text whose first blank is its last
    // character stays whole, blank included.
    size_t blank = text.find(' ');
    if (cut == UnitCut::FirstBlankNotLast && blank != std::string_view::npos && blank + 1 == text.size())
        blank = std::string_view::npos;
    if (blank == std::string_view::npos)
        return {std::string(text), {}};
    return {std::string(text.substr(0, blank)), std::string(text.substr(blank + 1))};
}

// The letter completes a prefix: "12.3 m" with 'V' gives "12.3" and "mV", and "12.3" alone gets
// "V".
ValueUnit HarmonicsAmplitudeCells(std::string_view cell, char unitLetter)
{
    cell = Trimmed(cell);
    if (cell.empty())
        return {"Null", std::string(1, unitLetter)};
    size_t blank = cell.find(' ');
    if (blank == std::string_view::npos)
        return {std::string(cell), std::string(1, unitLetter)};
    return {std::string(cell.substr(0, blank)), std::string(cell.substr(blank + 1)) + unitLetter};
}

std::string HarmonicsPercentCell(std::string_view cell)
{
    cell = Trimmed(cell);
    return cell.empty() ? std::string("Null") : std::string(cell);
}

std::string PartField(int part)
{
    if (part < 10)
        return "00" + std::to_string(part);
    if (part < 100)
        return "0" + std::to_string(part);
    return std::to_string(part);
}

// Everything behind the last dash is replaced, old extension included; a path without a dash gives
// an empty result.
std::string NextPartPath(std::string_view path, int part, std::string_view extension)
{
    size_t dash = path.rfind('-');
    if (dash == std::string_view::npos)
        return {};
    return std::string(path.substr(0, dash + 1)) + PartField(part) + std::string(extension);
}

std::string LogStampOf(const QDateTime& moment) { return moment.toString(kStampFormat).toStdString(); }

QDateTime LogStampMoment(std::string_view stamp)
{
    return QDateTime::fromString(QString::fromLatin1(stamp.data(), static_cast<qsizetype>(stamp.size())),
                                 kStampFormat);
}

std::optional<int64_t> ParseLogStamp(std::string_view stamp)
{
    QDateTime moment = LogStampMoment(stamp);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toSecsSinceEpoch();
}

// Digits only, because the slashes and colons of kStampFormat cannot stand in a file name.
std::string LogStampTextOf(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
}
