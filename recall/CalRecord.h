// Converter calibration tables and the reader of the instrument's calibration record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One coefficient entry: the record gives three fields A, B, C per range.
struct CalEntry {
    double PositiveGain = 1.0;       // field A: gain for samples above the zero code
    double NegativeGain = 1.0;       // field B: gain for samples at or below the zero code
    std::uint16_t ZeroCode = 0x8000; // field C: converter code of a zero input; 0x8000 until a record says
};

enum class CalInputKind { Volt, Current, Ext1, Ext2 };

// The window's CalCoefficients: one table per input kind, row 0 to 2 for elements 1 to 3 (model classes 1
// and 2 use row 0), one entry per range index as RangeIndex holds it. A default-made value is the start
// state that set-up and every connection attempt give it: every double 1.0, every zero code 0x8000.
struct CalCoefficientTables {
    std::array<std::array<CalEntry, 7>, 3> Volt{};
    std::array<std::array<CalEntry, 12>, 3> Current{};
    std::array<std::array<CalEntry, 3>, 3> Ext1{};
    std::array<std::array<CalEntry, 6>, 3> Ext2{};
    // Two further doubles per element. No record field fills them (the two closing fields that sit at the
    // end of the class 2 and element records are counted, never stored), so they keep 1.0.
    std::array<std::array<double, 2>, 3> ElementExtra{{{1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}}};
};

// Ranges per row of a kind's table (7, 12, 3, 6).
int CalRangeSlots(CalInputKind kind);

// The entry of an element row and range; nullptr outside the table.
CalEntry* CalEntryAt(CalCoefficientTables& tables, int row, CalInputKind kind, int range);

// The entry the waveform scaling uses: outside the table it gets the start entry (1.0, 1.0, 0x8000), so a
// range index from a faulty reply never reads past a table.
CalEntry CalEntryOrDefault(const CalCoefficientTables& tables, int row, CalInputKind kind, int range);

// How one record is asked for: the query, the reply lengths passed to WaitSerialTransmit after the first
// send and after each resend, and the number of fields a complete reply has. element is 0 on model classes
// 1 and 2, 1 to 3 on model classes 3 and 4. Row is the table row the record fills.
struct CalRecordExchange {
    std::string Command; // ":CAL:RECORD?" or ":CAL:RECORD? n"
    int FirstWait = 0;   // 500, 900 or 800
    int ResendWait = 0;  // 600, 1000 or 1000
    int FieldCount = 0;  // 54, 83 or 68
    int Row = 0;
};
CalRecordExchange CalRecordExchangeFor(int modelClass, int element = 0);

// The records a model class reads, in order: {0} on model classes 1 and 2, {1, 2, 3} on model class 3,
// {1, 3} on model class 4 (it has no element 2).
std::vector<int> CalRecordElements(int modelClass);

// Fields of a reply: one per comma, plus one for the last character when it is not a comma.
int CountCalFields(const std::string& reply);

// Stores one record into the tables. Returns false, changing nothing, when the reply does not have the
// record's field count (the caller then asks again, at most three more times) or the element is not one of
// the class's records.
//
// Fields are A, B, C triples per range in ascending range index, kinds Volt, Current, Ext1, Ext2 as the
// record carries them. Model class 1 takes each field whole; classes 2 to 4 take the text after the field's
// first colon (the whole field when it has none), and in the first field the text after its second colon
// (a first field with fewer than two colons has no value and fails). Every coefficient field must be
// digits with at most one '.'; a C field must be a whole number, of which the low 16 bits are kept. A
// failing field is skipped alone on model class 2 and ends the storing on model class 1 and on the element
// records (fields before it stay stored). The closing fields are never stored.
bool StoreCalRecord(CalCoefficientTables& tables, int modelClass, int element, const std::string& reply);
