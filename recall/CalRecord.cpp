// Converter calibration tables and the reader of the instrument's calibration record.
#include "recall/CalRecord.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "common/NumberText.h"

namespace {

// Parses a gain field for StoreCalRecord, or gives nothing when the text is no plain decimal such
// as "1.0025". A failing field therefore never alters the stored gain.
std::optional<double> GainValue(const std::string& text)
{
    // This check comes first because from_chars alone would also take a minus sign, an exponent or
    // "inf".
    if (IsNumericText(2, text) != 1 || text == ".")
        return std::nullopt;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value out of double's range sets ec, and text left over after the number moves end short
    // of the last character; both refuse the field.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A zero code with a '.' is refused rather than cut: the record gives zero codes as whole numbers, and a
// fraction points at a misplaced field. The low 16 bits are taken digit by digit, so no length overflows.
std::optional<std::uint16_t> ZeroCodeValue(const std::string& text)
{
    if (IsNumericText(2, text) != 1 || text.find('.') != std::string::npos)
        return std::nullopt;
    // Masking after each digit gives the same low 16 bits as masking the full number: "65537" runs
    // 6, 65, 655, 6553 and ends at 1.
    unsigned value = 0;
    for (char c : text)
        value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFFFFu;
    return static_cast<std::uint16_t>(value);
}

// The value text of every field; nothing for a first field that lacks its two colons.
std::vector<std::optional<std::string>> CutFields(const std::string& reply, bool prefixed)
{
    // Holds one element per field, in step with CountCalFields, because StoreCalRecord addresses
    // fields by position. A field without a value is kept as an empty optional so that later ones
    // do not shift.
    std::vector<std::optional<std::string>> fields;
    std::size_t start = 0;
    while (start < reply.size()) {
        std::size_t comma = reply.find(',', start);
        std::size_t end = comma == std::string::npos ? reply.size() : comma;
        std::string field = reply.substr(start, end - start);
        if (!prefixed) {
            fields.emplace_back(field);
        } else if (fields.empty()) {
            // The first field carries one more colon than the others: ":A:1.5,B:2" gives "1.5" and
            // "2".
            std::size_t first = field.find(':');
            std::size_t second = first == std::string::npos ? first : field.find(':', first + 1);
            if (second == std::string::npos)
                fields.emplace_back(std::nullopt);
            else
                fields.emplace_back(field.substr(second + 1));
        } else {
            std::size_t colon = field.find(':');
            fields.emplace_back(colon == std::string::npos ? field : field.substr(colon + 1));
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
        // A comma as the last character closes the last field; a field after it only when text follows.
        if (start == reply.size())
            break;
    }
    return fields;
}

// How many ranges of a kind the record carries. This can be fewer than the table has slots: 6 of 7
// voltage entries on model class 1.
struct KindSpan {
    CalInputKind Kind;
    int Ranges;
};

} // namespace

int CalRangeSlots(CalInputKind kind)
{
    switch (kind) {
    case CalInputKind::Volt:
        return 7;
    case CalInputKind::Current:
        return 12;
    case CalInputKind::Ext1:
        return 3;
    case CalInputKind::Ext2:
        return 6;
    }
    // A value outside the enumeration has no slots, so EntryIn refuses every range index for it.
    return 0;
}

namespace {

// One lookup for constant and writable tables: the return type follows the constness of Tables,
// which lets CalEntryAt hand out a writable entry and CalEntryOrDefault a read-only one.
template <typename Tables>
auto EntryIn(Tables& tables, int row, CalInputKind kind, int range) -> decltype(&tables.Volt[0][0])
{
    if (row < 0 || row > 2 || range < 0 || range >= CalRangeSlots(kind))
        return nullptr;
    switch (kind) {
    case CalInputKind::Volt:
        return &tables.Volt[row][range];
    case CalInputKind::Current:
        return &tables.Current[row][range];
    case CalInputKind::Ext1:
        return &tables.Ext1[row][range];
    case CalInputKind::Ext2:
        return &tables.Ext2[row][range];
    }
    return nullptr;
}

} // namespace

CalEntry* CalEntryAt(CalCoefficientTables& tables, int row, CalInputKind kind, int range)
{
    return EntryIn(tables, row, kind, range);
}

CalEntry CalEntryOrDefault(const CalCoefficientTables& tables, int row, CalInputKind kind, int range)
{
    const CalEntry* entry = EntryIn(tables, row, kind, range);
    return entry ? *entry : CalEntry{};
}

// Field counts are three per range plus closing fields: 18 ranges give 54 on class 1, 27 give 81 +
// 2 = 83 on class 2, 22 give 66 + 2 = 68 per element. They must agree with the spans in
// StoreCalRecord.
CalRecordExchange CalRecordExchangeFor(int modelClass, int element)
{
    if (modelClass == 2)
        return {":CAL:RECORD?", 900, 1000, 83, 0};
    if (modelClass == 3 || modelClass == 4) {
        if (element < 1 || element > 3)
            return {};
        return {":CAL:RECORD? " + std::to_string(element), 800, 1000, 68, element - 1};
    }
    return {":CAL:RECORD?", 500, 600, 54, 0};
}

std::vector<int> CalRecordElements(int modelClass)
{
    if (modelClass == 3)
        return {1, 2, 3};
    if (modelClass == 4)
        return {1, 3};
    return {0};
}

int CountCalFields(const std::string& reply)
{
    int count = 0;
    for (char c : reply)
        if (c == ',')
            ++count;
    // "1,2,3" and "1,2,3," both count as 3, just as CutFields cuts them.
    if (!reply.empty() && reply.back() != ',')
        ++count;
    return count;
}

bool StoreCalRecord(CalCoefficientTables& tables, int modelClass, int element, const std::string& reply)
{
    bool multi = modelClass == 3 || modelClass == 4;
    if (multi) {
        std::vector<int> elements = CalRecordElements(modelClass);
        bool known = false;
        for (int e : elements)
            known = known || e == element;
        if (!known)
            return false;
    } else {
        // Single-element classes have one record, so whatever element was passed is ignored.
        element = 0;
    }
    CalRecordExchange exchange = CalRecordExchangeFor(modelClass, element);
    // Checking before the first store keeps the tables whole on a short reply, and guarantees that
    // position below stays inside fields.
    if (CountCalFields(reply) != exchange.FieldCount)
        return false;

    // The order of the spans is the order of the fields in the record; swapping two would load
    // gains into the wrong kind's table.
    std::vector<KindSpan> spans;
    if (multi)
        spans = {{CalInputKind::Volt, 7},
                 {CalInputKind::Current, 6},
                 {CalInputKind::Ext1, 3},
                 {CalInputKind::Ext2, 6}};
    else if (modelClass == 2)
        spans = {{CalInputKind::Volt, 6},
                 {CalInputKind::Current, 12},
                 {CalInputKind::Ext1, 3},
                 {CalInputKind::Ext2, 6}};
    else
        spans = {{CalInputKind::Volt, 6}, {CalInputKind::Current, 12}};
    bool skipAlone = modelClass == 2;

    std::vector<std::optional<std::string>> fields = CutFields(reply, modelClass != 1);
    std::size_t position = 0;
    for (const KindSpan& span : spans) {
        for (int range = 0; range < span.Ranges; ++range) {
            // Not null here: no span is longer than its table and Row is 0 to 2.
            CalEntry* entry = CalEntryAt(tables, exchange.Row, span.Kind, range);
            for (int part = 0; part < 3; ++part, ++position) {
                const std::optional<std::string>& text = fields[position];
                bool stored = false;
                if (text) {
                    if (part < 2) {
                        if (std::optional<double> gain = GainValue(*text)) {
                            (part == 0 ? entry->PositiveGain : entry->NegativeGain) = *gain;
                            stored = true;
                        }
                    } else if (std::optional<std::uint16_t> zero = ZeroCodeValue(*text)) {
                        entry->ZeroCode = *zero;
                        stored = true;
                    }
                }
                // Still true, since the field count was right and the caller should not ask again.
                if (!stored && !skipAlone)
                    return true;
            }
        }
    }
    return true;
}
