// Calibration record: the simulator's records read into the coefficient tables, field counts and bad fields.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dump/CalRecord.h"
#include "recall/CalRecord.h"

namespace {

// The serial number matters because the simulator's coefficients differ from one serial to
// another. A test has to pass the same ModelInfo for the reply and for the expected coefficients.
sim::ModelInfo Model(const std::string& name, int modelClass, const std::string& serial = "SN000123")
{
    sim::ModelInfo m;
    m.Model = name;
    m.ModelClass = modelClass;
    m.SerialNumber = serial;
    return m;
}

// Recognises an entry that no record has written. An entry stored as exactly 1, 1 and 32768 cannot
// be told apart from it.
bool IsStart(const CalEntry& e)
{
    return e.PositiveGain == 1.0 && e.NegativeGain == 1.0 && e.ZeroCode == 0x8000;
}

// Converts by number, so both enums must give the same kind the same value; reordering one of them
// would compare a table with the coefficients of another kind.
sim::CalKind SimKind(CalInputKind kind) { return static_cast<sim::CalKind>(static_cast<int>(kind)); }

// Keeps empty fields, so "a,,b" gives three and an empty text gives one empty field. That differs
// from CountCalFields, which counts 0 for an empty text.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // At the last field comma is npos; the count npos - start then exceeds what is left, and
        // substr stops at the end of the text.
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// Undoes Split, so a test can change a field by index and rebuild the record. Field n of the
// record is index n - 1.
std::string Join(const std::vector<std::string>& fields)
{
    std::string text;
    for (std::size_t k = 0; k < fields.size(); ++k)
        text += (k ? "," : "") + fields[k];
    return text;
}

// Ranges each kind's record covers on a model class.
struct Coverage {
    CalInputKind Kind;
    int Ranges;
};
// Three fields per range give the stored part of a record: class 1 has (6 + 12) * 3 = 54, class 2
// has 27 * 3 = 81 and an element record 22 * 3 = 66. The last two kinds of record carry two
// closing fields more, which makes 83 and 68.
std::vector<Coverage> Covered(int modelClass)
{
    if (modelClass == 1)
        return {{CalInputKind::Volt, 6}, {CalInputKind::Current, 12}};
    if (modelClass == 2)
        return {{CalInputKind::Volt, 6},
                {CalInputKind::Current, 12},
                {CalInputKind::Ext1, 3},
                {CalInputKind::Ext2, 6}};
    return {{CalInputKind::Volt, 7},
            {CalInputKind::Current, 6},
            {CalInputKind::Ext1, 3},
            {CalInputKind::Ext2, 6}};
}

// Every entry is the simulator's coefficient where the model's records cover it, the start entry elsewhere.
void ExpectTablesOf(const CalCoefficientTables& tables, const sim::ModelInfo& model)
{
    std::vector<int> elements = CalRecordElements(model.ModelClass);
    for (CalInputKind kind :
         {CalInputKind::Volt, CalInputKind::Current, CalInputKind::Ext1, CalInputKind::Ext2}) {
        // Stays 0 for a kind the class has no record for, such as Ext1 on class 1, so its ranges
        // must then all be start entries.
        int covered = 0;
        for (const Coverage& c : Covered(model.ModelClass))
            if (c.Kind == kind)
                covered = c.Ranges;
        for (int row = 0; row < 3; ++row) {
            // Classes 1 and 2 have one record, for element 0, which fills row 0; -1 matches no
            // element, so rows 1 and 2 must stay at start. On classes 3 and 4 row 0 belongs to
            // element 1. Class 4 has no element 2, so its row 1 must stay untouched.
            int element = model.ModelClass <= 2 ? (row == 0 ? 0 : -1) : row + 1;
            bool rowRead = false;
            for (int e : elements)
                rowRead = rowRead || e == element;
            for (int range = 0; range < CalRangeSlots(kind); ++range) {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + " row " +
                             std::to_string(row) + " range " + std::to_string(range));
                CalEntry entry = CalEntryOrDefault(tables, row, kind, range);
                if (!rowRead || range >= covered) {
                    EXPECT_TRUE(IsStart(entry));
                    continue;
                }
                sim::CalCoefficient c = sim::CalCoefficientFor(model, element, SimKind(kind), range);
                // The gains passed through decimal text, so they are compared within a few units
                // in the last place; the zero code is an integer and must match exactly.
                EXPECT_DOUBLE_EQ(entry.PositiveGain, c.PositiveGain());
                EXPECT_DOUBLE_EQ(entry.NegativeGain, c.NegativeGain());
                EXPECT_EQ(entry.ZeroCode, c.ZeroCode);
            }
        }
    }
    // The closing fields of a record must not end up here.
    for (const auto& row : tables.ElementExtra)
        EXPECT_EQ(row, (std::array<double, 2>{1.0, 1.0}));
}

void ExpectAllStart(const CalCoefficientTables& tables)
{
    for (CalInputKind kind :
         {CalInputKind::Volt, CalInputKind::Current, CalInputKind::Ext1, CalInputKind::Ext2})
        for (int row = 0; row < 3; ++row)
            for (int range = 0; range < CalRangeSlots(kind); ++range)
                EXPECT_TRUE(IsStart(CalEntryOrDefault(tables, row, kind, range)));
}

// The record layout read against literal field positions, not only against the simulator's own
// records: field n of each reply holds the number n (the first field of a prefixed record carries its
// two colons), so every entry shows which fields it took.
TEST(CalRecordLayout, EachEntryTakesItsThreeFields)
{
    // Small whole numbers are exact as doubles, so the gains can be compared with EXPECT_EQ. The
    // element 3 record below also carries the E1 prefix and is still taken: the row follows from
    // the element argument, not from the prefix.
    auto numbered = [](int count, bool prefixed) {
        std::vector<std::string> fields;
        for (int n = 1; n <= count; ++n)
            fields.push_back(std::to_string(n));
        if (prefixed)
            fields[0] = "CAL:E1:1";
        return Join(fields);
    };
    auto expect = [](const CalEntry& entry, int a, int b, int c, const char* where) {
        EXPECT_EQ(entry.PositiveGain, a) << where;
        EXPECT_EQ(entry.NegativeGain, b) << where;
        EXPECT_EQ(entry.ZeroCode, c) << where;
    };

    CalCoefficientTables one;
    ASSERT_TRUE(StoreCalRecord(one, 1, 0, numbered(54, false)));
    expect(one.Volt[0][0], 1, 2, 3, "class 1 volt 0");
    // Voltage range r starts at field 3r + 1, here 3 * 5 + 1 = 16. Current follows the six voltage
    // ranges, so its range 11 starts at 18 + 33 + 1 = 52.
    expect(one.Volt[0][5], 16, 17, 18, "class 1 volt 5");
    expect(one.Current[0][0], 19, 20, 21, "class 1 current 0");
    expect(one.Current[0][11], 52, 53, 54, "class 1 current 11");
    EXPECT_TRUE(IsStart(one.Volt[0][6]));
    EXPECT_TRUE(IsStart(one.Ext1[0][0]));

    CalCoefficientTables two;
    ASSERT_TRUE(StoreCalRecord(two, 2, 0, numbered(83, true)));
    expect(two.Volt[0][0], 1, 2, 3, "class 2 volt 0");
    expect(two.Current[0][11], 52, 53, 54, "class 2 current 11");
    expect(two.Ext1[0][0], 55, 56, 57, "class 2 ext1 0");
    expect(two.Ext1[0][2], 61, 62, 63, "class 2 ext1 2");
    expect(two.Ext2[0][0], 64, 65, 66, "class 2 ext2 0");
    expect(two.Ext2[0][5], 79, 80, 81, "class 2 ext2 5");
    // Fields 82 and 83 are counted but not stored; otherwise a number such as 82 would stand here.
    EXPECT_EQ(two.ElementExtra[0][0], 1.0);

    CalCoefficientTables three;
    ASSERT_TRUE(StoreCalRecord(three, 3, 3, numbered(68, true)));
    expect(three.Volt[2][0], 1, 2, 3, "element 3 volt 0");
    expect(three.Volt[2][6], 19, 20, 21, "element 3 volt 6");
    expect(three.Current[2][0], 22, 23, 24, "element 3 current 0");
    expect(three.Current[2][5], 37, 38, 39, "element 3 current 5");
    expect(three.Ext1[2][0], 40, 41, 42, "element 3 ext1 0");
    expect(three.Ext2[2][5], 64, 65, 66, "element 3 ext2 5");
    EXPECT_TRUE(IsStart(three.Current[2][6]));
    EXPECT_TRUE(IsStart(three.Volt[0][0]));
}

} // namespace

TEST(CalRecord, StartStateIsOneAndNoZeroCode)
{
    CalCoefficientTables tables;
    ExpectAllStart(tables);
    // The last valid row and current range. One row further, a range past the three of Ext1 and a
    // negative range each give null.
    EXPECT_NE(CalEntryAt(tables, 2, CalInputKind::Current, 11), nullptr);
    EXPECT_EQ(CalEntryAt(tables, 3, CalInputKind::Volt, 0), nullptr);
    EXPECT_EQ(CalEntryAt(tables, 0, CalInputKind::Ext1, 3), nullptr);
    EXPECT_EQ(CalEntryAt(tables, 0, CalInputKind::Current, -1), nullptr);
    // Changing a real entry first shows that the answer for a range past the table is a start
    // entry of its own and not the table's first entry.
    tables.Volt[0][0].ZeroCode = 1;
    EXPECT_TRUE(IsStart(CalEntryOrDefault(tables, 0, CalInputKind::Ext2, 6)));
}

TEST(CalRecord, EachClassReadsItsRecordsIntoTheirRows)
{
    const sim::ModelInfo models[] = {Model("QEL-4102", 1), Model("QEL-4201", 2), Model("QEL-4201E", 2, "SN9"),
                                     Model("QEL-4203", 3), Model("QEL-4202-HC", 4, "SN777")};
    for (const sim::ModelInfo& model : models) {
        SCOPED_TRACE(model.Model);
        CalCoefficientTables tables;
        // The records of a model go into the same tables, so storing one element must not disturb
        // the rows of the others. Comparing before the last record is stored would fail on the
        // rows still to come.
        for (int element : CalRecordElements(model.ModelClass)) {
            CalRecordExchange exchange = CalRecordExchangeFor(model.ModelClass, element);
            std::string reply = sim::CalRecordReply(model, exchange.Command);
            // Storing takes only a reply of the record's field count.
            EXPECT_TRUE(StoreCalRecord(tables, model.ModelClass, element, reply));
        }
        ExpectTablesOf(tables, model);
    }
}

TEST(CalRecord, ExchangeOfEachRecord)
{
    struct Case {
        int ModelClass;
        int Element;
        const char* Command;
        int First;
        int Resend;
        int Fields;
        int Row;
    };
    // The row of an element record is the element number less one, so element 3 of class 4 uses
    // row 2 although the class has no element 2.
    const Case cases[] = {{1, 0, ":CAL:RECORD?", 500, 600, 54, 0},
                          {2, 0, ":CAL:RECORD?", 900, 1000, 83, 0},
                          {3, 1, ":CAL:RECORD? 1", 800, 1000, 68, 0},
                          {3, 2, ":CAL:RECORD? 2", 800, 1000, 68, 1},
                          {4, 3, ":CAL:RECORD? 3", 800, 1000, 68, 2}};
    for (const Case& c : cases) {
        CalRecordExchange e = CalRecordExchangeFor(c.ModelClass, c.Element);
        EXPECT_EQ(e.Command, c.Command);
        EXPECT_EQ(e.FirstWait, c.First);
        EXPECT_EQ(e.ResendWait, c.Resend);
        EXPECT_EQ(e.FieldCount, c.Fields);
        EXPECT_EQ(e.Row, c.Row);
    }
    EXPECT_EQ(CalRecordElements(1), std::vector<int>{0});
    EXPECT_EQ(CalRecordElements(3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CalRecordElements(4), (std::vector<int>{1, 3}));
}

TEST(CalRecord, SimulatorAnswersOnlyTheRecordsTheModelHas)
{
    sim::ModelInfo one = Model("QEL-4102", 1);
    sim::ModelInfo four = Model("QEL-4202", 4);
    // Blanks around the command are ignored. An empty reply stands for no answer.
    EXPECT_FALSE(sim::CalRecordReply(one, " :CAL:RECORD? ").empty());
    EXPECT_EQ(sim::CalRecordReply(one, ":CAL:RECORD? 1"), "");
    EXPECT_EQ(sim::CalRecordReply(four, ":CAL:RECORD?"), "");
    EXPECT_EQ(sim::CalRecordReply(four, ":CAL:RECORD? 2"), "");
    EXPECT_EQ(sim::CalRecordReply(four, ":CAL:RECORD? 4"), "");
    EXPECT_EQ(sim::CalRecordReply(four, ":RECALL:FRAM?"), "");
    EXPECT_EQ(CountCalFields(sim::CalRecordReply(four, ":CAL:RECORD? 3")), 68);
    // Other instruments have other coefficients.
    EXPECT_NE(sim::CalRecordText(one), sim::CalRecordText(Model("QEL-4102", 1, "SN000124")));
    // Model class 4 has no element 2: a record for it is refused whatever it holds.
    CalCoefficientTables tables;
    // The reply has the right 68 fields, so the element number is what makes the call fail.
    EXPECT_FALSE(StoreCalRecord(tables, 4, 2, sim::CalRecordReply(four, ":CAL:RECORD? 3")));
    ExpectAllStart(tables);
}

TEST(CalRecord, FieldCountCountsCommasAndATrailingComma)
{
    // The count is the number of commas, plus one if text follows the last comma: "1,2" gives 1 +
    // 1 and ",," gives 2 + 0.
    EXPECT_EQ(CountCalFields(""), 0);
    EXPECT_EQ(CountCalFields("1"), 1);
    EXPECT_EQ(CountCalFields("1,2"), 2);
    EXPECT_EQ(CountCalFields("1,2,"), 2);
    EXPECT_EQ(CountCalFields(",,"), 2);

    // A reply ending in a comma closes its last field with it and is taken.
    sim::ModelInfo one = Model("QEL-4102", 1);
    std::string reply = sim::CalRecordText(one) + ",";
    CalCoefficientTables tables;
    EXPECT_TRUE(StoreCalRecord(tables, 1, 0, reply));
    ExpectTablesOf(tables, one);
}

TEST(CalRecord, WrongFieldCountChangesNothing)
{
    for (const sim::ModelInfo& model : {Model("QEL-4102", 1), Model("QEL-4201", 2), Model("QEL-4203", 3)}) {
        SCOPED_TRACE(model.Model);
        int element = model.ModelClass == 3 ? 1 : 0;
        std::vector<std::string> fields = Split(sim::CalRecordText(model, element));
        std::vector<std::string> shorter(fields.begin(), fields.end() - 1);
        std::vector<std::string> longer = fields;
        longer.push_back("1.0");
        // One set of tables takes all three refused records, so a single field written before the
        // count was checked would show at the end.
        CalCoefficientTables tables;
        EXPECT_FALSE(StoreCalRecord(tables, model.ModelClass, element, Join(shorter)));
        EXPECT_FALSE(StoreCalRecord(tables, model.ModelClass, element, Join(longer)));
        EXPECT_FALSE(StoreCalRecord(tables, model.ModelClass, element, ""));
        ExpectAllStart(tables);
    }
}

TEST(CalRecord, ClassTwoSkipsABadFieldAlone)
{
    sim::ModelInfo model = Model("QEL-4201", 2);
    // Index 4 is field 5, the negative gain of voltage range 1, and index 20 is field 21, the zero
    // code of current range 0. Each bad field leaves its start value while its neighbours are
    // stored.
    std::vector<std::string> fields = Split(sim::CalRecordText(model));
    fields[0] = "CAL:U1A:-0.5"; // a sign
    fields[4] = "U2B:1.0E-3";   // an exponent
    fields[20] = "I1C:";        // empty
    fields[81] = "SUM:garbage"; // closing fields are never stored
    fields[82] = "x";
    CalCoefficientTables tables;
    // True although several fields are bad: the result tells that the record was taken, not that
    // each field was stored.
    ASSERT_TRUE(StoreCalRecord(tables, 2, 0, Join(fields)));
    sim::CalCoefficient u1 = sim::CalCoefficientFor(model, 0, sim::CalKind::Volt, 0);
    sim::CalCoefficient u2 = sim::CalCoefficientFor(model, 0, sim::CalKind::Volt, 1);
    sim::CalCoefficient i1 = sim::CalCoefficientFor(model, 0, sim::CalKind::Current, 0);
    EXPECT_EQ(tables.Volt[0][0].PositiveGain, 1.0);
    EXPECT_DOUBLE_EQ(tables.Volt[0][0].NegativeGain, u1.NegativeGain());
    EXPECT_EQ(tables.Volt[0][0].ZeroCode, u1.ZeroCode);
    EXPECT_DOUBLE_EQ(tables.Volt[0][1].PositiveGain, u2.PositiveGain());
    EXPECT_EQ(tables.Volt[0][1].NegativeGain, 1.0);
    EXPECT_DOUBLE_EQ(tables.Current[0][0].NegativeGain, i1.NegativeGain());
    EXPECT_EQ(tables.Current[0][0].ZeroCode, 0x8000);
    // Field 81, the last one stored, shows that reading went on past the bad fields.
    sim::CalCoefficient last = sim::CalCoefficientFor(model, 0, sim::CalKind::Ext2, 5);
    EXPECT_EQ(tables.Ext2[0][5].ZeroCode, last.ZeroCode);

    // Fields may come without prefix; the first field still needs its two colons.
    std::vector<std::string> plain = Split(sim::CalRecordText(model));
    for (std::size_t k = 1; k < plain.size(); ++k)
        plain[k] = plain[k].substr(plain[k].find(':') + 1);
    // A valid number, but with one colon instead of two it is skipped like a bad field; the zero
    // code two fields on is still stored.
    plain[0] = "U1A:1.5";
    CalCoefficientTables second;
    ASSERT_TRUE(StoreCalRecord(second, 2, 0, Join(plain)));
    EXPECT_EQ(second.Volt[0][0].PositiveGain, 1.0);
    EXPECT_EQ(second.Volt[0][0].ZeroCode, u1.ZeroCode);
}

TEST(CalRecord, ClassOneAndElementRecordsStopAtTheFirstBadField)
{
    sim::ModelInfo one = Model("QEL-4102", 1);
    std::vector<std::string> fields = Split(sim::CalRecordText(one));
    fields[19] = "abc"; // field 20: negative gain of current range 0
    CalCoefficientTables tables;
    ASSERT_TRUE(StoreCalRecord(tables, 1, 0, Join(fields)));
    // Fields 1 to 18 come before the bad one and keep their effect; the record is not undone.
    for (int range = 0; range < 6; ++range)
        EXPECT_EQ(tables.Volt[0][range].ZeroCode,
                  sim::CalCoefficientFor(one, 0, sim::CalKind::Volt, range).ZeroCode);
    sim::CalCoefficient i1 = sim::CalCoefficientFor(one, 0, sim::CalKind::Current, 0);
    EXPECT_DOUBLE_EQ(tables.Current[0][0].PositiveGain, i1.PositiveGain()); // field 19
    EXPECT_EQ(tables.Current[0][0].NegativeGain, 1.0);                      // field 20
    EXPECT_TRUE(IsStart(tables.Current[0][11]));

    // Class 1 takes fields whole: a prefix makes the field fail.
    std::vector<std::string> prefixed = Split(sim::CalRecordText(one));
    prefixed[0] = "U1A:" + prefixed[0];
    CalCoefficientTables whole;
    ASSERT_TRUE(StoreCalRecord(whole, 1, 0, Join(prefixed)));
    EXPECT_TRUE(IsStart(whole.Volt[0][0]));
    EXPECT_TRUE(IsStart(whole.Current[0][11]));

    // An element record whose first field lacks its record prefix stores nothing at all.
    sim::ModelInfo three = Model("QEL-4203", 3);
    std::vector<std::string> element = Split(sim::CalRecordText(three, 3));
    // Drops the text up to the first colon, which leaves the field one colon short.
    element[0] = element[0].substr(element[0].find(':') + 1);
    CalCoefficientTables none;
    ASSERT_TRUE(StoreCalRecord(none, 3, 3, Join(element)));
    EXPECT_TRUE(IsStart(none.Volt[2][0]));
    EXPECT_TRUE(IsStart(none.Ext2[2][5]));
    // Its closing fields are counted, never checked.
    element = Split(sim::CalRecordText(three, 3));
    element[66] = "-1";
    element[67] = "E";
    // The same tables serve again, since the record before left them untouched.
    ASSERT_TRUE(StoreCalRecord(none, 3, 3, Join(element)));
    EXPECT_EQ(none.Ext2[2][5].ZeroCode, sim::CalCoefficientFor(three, 3, sim::CalKind::Ext2, 5).ZeroCode);
    EXPECT_TRUE(IsStart(none.Volt[0][0]));
}

TEST(CalRecord, ZeroCodeKeepsItsLow16BitsAndMustBeWhole)
{
    sim::ModelInfo one = Model("QEL-4102", 1);
    struct Case {
        const char* Text;
        bool Stored;
        int Code;
    };
    // 65537 is 65536 + 1, so its low 16 bits are 1. "3." fails here though a gain may end in a
    // point: a zero code has to be digits throughout.
    const Case cases[] = {{"32770", true, 32770},     {"65537", true, 1},    {"0", true, 0},
                          {"32770.0", false, 0x8000}, {"3.", false, 0x8000}, {".", false, 0x8000}};
    for (const Case& c : cases) {
        std::vector<std::string> fields = Split(sim::CalRecordText(one));
        fields[2] = c.Text;
        CalCoefficientTables tables;
        ASSERT_TRUE(StoreCalRecord(tables, 1, 0, Join(fields)));
        EXPECT_EQ(tables.Volt[0][0].ZeroCode, c.Code) << c.Text;
        // A failing zero code ends the class 1 record there.
        EXPECT_EQ(IsStart(tables.Volt[0][1]), !c.Stored) << c.Text;
    }
    // A number longer than any integer type: its low 16 bits all the same.
    std::vector<std::string> fields = Split(sim::CalRecordText(one));
    fields[2] = "123456789012345678901";
    CalCoefficientTables tables;
    ASSERT_TRUE(StoreCalRecord(tables, 1, 0, Join(fields)));
    // The number is above 2^64, yet taking the remainder by 65536 after each digit gives the same
    // low 16 bits as the full value: 0x6C35, or 27701.
    EXPECT_EQ(tables.Volt[0][0].ZeroCode, 27701);

    // Gains take '.' as decimal separator and accept a leading or trailing point.
    fields = Split(sim::CalRecordText(one));
    fields[0] = ".5";
    fields[1] = "2.";
    CalCoefficientTables gains;
    ASSERT_TRUE(StoreCalRecord(gains, 1, 0, Join(fields)));
    EXPECT_EQ(gains.Volt[0][0].PositiveGain, 0.5);
    EXPECT_EQ(gains.Volt[0][0].NegativeGain, 2.0);
}
