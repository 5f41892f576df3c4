// Texts of the log files: the value and unit of a reading, the harmonics table's
// cells, the part field of a file name and the path of the next part, and the stamps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QDateTime>

struct ValueUnit {
    std::string Value;
    std::string Unit;
};

// Where a reading is cut into value and unit. The list cells may end in a blank
// (an item without unit), the integration texts never do.
enum class UnitCut {
    FirstBlankNotLast, // ListMeas: the first blank that is not the last character
    FirstBlank,        // IntegMeas: the first blank
};

// "12.345 mV" gives 12.345 and mV; "Error" gives Error and "(null)"; a text without
// a cut gives the whole text and an empty unit.
ValueUnit SplitValueUnit(std::string_view text, UnitCut cut);

// A cell of the harmonics table, blanks and control characters around it removed:
// the amplitude before its first blank and the prefix after it followed by the unit
// letter ("12.34 m" gives 12.34 and mV); an empty cell gives "Null" and the letter.
ValueUnit HarmonicsAmplitudeCells(std::string_view cell, char unitLetter);
// A percentage cell of the harmonics table, trimmed; "Null" when empty.
std::string HarmonicsPercentCell(std::string_view cell);

// The part field of a file name: 001 to 009, 010 to 099, then the part itself.
std::string PartField(int part);
// The path of a part: everything up to and including the last "-" of the current
// path, the part field and the extension. Empty when the path has no "-" (no names).
std::string NextPartPath(std::string_view path, int part, std::string_view extension);

// A tick's stamp: "MM/dd/yyyy HH:mm:ss" with the program's long date and time formats.
std::string LogStampOf(const QDateTime& moment);
// The moment a stamp names; invalid when it does not parse.
QDateTime LogStampMoment(std::string_view stamp);
// A stamp read back, as whole seconds since 1970-01-01; nothing when it does not parse.
std::optional<int64_t> ParseLogStamp(std::string_view stamp);
// The 14 digits of a run's names: year, month, day, hour, minute, second.
std::string LogStampTextOf(const QDateTime& moment);
