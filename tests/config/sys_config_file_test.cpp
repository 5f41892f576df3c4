// The system configuration file's text as a whole: what reading a written file gives back, the
// files that are taken in spite of their form, and the damaged files that are refused.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "config/ConfigText.h"
#include "config/SysConfigFile.h"

namespace {

namespace F = ConfigField;

// Builds configuration contents by walking the column tables, writes them as text and parses that
// text again, to check that what is written can be read back and that damaged text gives the right
// refusal. FullContent produces a value for the columns of a layout, WriteSysConfigText turns the
// content into text, and ReadBack or ParseSysConfigText takes it apart under the same
// SysConfigContext. The tests share kLayouts, whose entries pair a label for failure messages with
// the context. Most damage is done by editing a good text with Replace, so those cases depend on
// the exact words and spacing the writer produces.
struct LayoutCase {
    const char* Name;
    SysConfigContext Context;
};

// The braces fill SysConfigContext in its own member order, where the high flag stands before the
// model name; here the flag comes last so that it can default to false.
SysConfigContext Context(SysConfigLayout layout, int modelClass, const char* model, bool high = false)
{
    return {layout, modelClass, high, model};
}

// The tests pick entries by position, 0 for Class1 up to 5 for Class3High, and the damage table
// stores such positions too. Add new layouts at the end, or those tests will run on another model.
// The last three share the MultiElement layout and differ in model class or the high flag.
const LayoutCase kLayouts[] = {
    {"Class1", Context(SysConfigLayout::Class1, 1, "QEL-4102")},
    {"Class2", Context(SysConfigLayout::Class2, 2, "QEL-4201")},
    {"Class2E", Context(SysConfigLayout::Class2E, 2, "QEL-4201E")},
    {"Class3", Context(SysConfigLayout::MultiElement, 3, "QEL-4203")},
    {"Class4", Context(SysConfigLayout::MultiElement, 4, "QEL-4202")},
    {"Class3High", Context(SysConfigLayout::MultiElement, 3, "QEL-4203H", true)},
};

// A set-up where every column holds something other than a fresh page's value.
SysConfigContent FullContent(const SysConfigContext& context, int seed)
{
    SysConfigContent content;
    content.Date = "2025/11/26";
    content.Time = "10:20:30";
    content.Path = "/data/My Configurations/full_SysConfig.txt";
    content.Version = "Version:1.20251126";
    content.ExeDateTime = "2025/11/26-09:00:00";
    content.Model = context.ModelName;
    content.LogOn = true;
    content.LogTime = "60";
    content.LogFileName = "run log \xC3\xA9t\xC3\xA9";
    ConfigValues& v = content.Settings;
    // Set before the columns are walked, and left alone by the Choice branch below, because the
    // PeakOver captions are worked out from these same values and must not see the crest factor
    // change halfway. Seed 5 gives 5 % 2 = 1 on Class1 and 5 % 3 = 2 elsewhere.
    v.Value[F::CrestFactor] = seed % (context.Layout == SysConfigLayout::Class1 ? 2 : 3);
    const RangeWordContext words = RangeWordsFor(context);
    int n = seed;
    // The counter is captured by reference and goes up once per column, so neighbouring columns
    // get different values and the next seed moves each column on by one. Six seeds in a row thus
    // take a column through each remainder of 2 and 3.
    auto each = [&](const ConfigColumn& column) {
        ++n;
        const auto field = static_cast<size_t>(column.Field);
        switch (column.Kind) {
        case ColumnKind::Choice:
        case ColumnKind::AverageClass1:
        case ColumnKind::AverageCount:
        case ColumnKind::AverageCountMulti:
            if (column.Field != F::CrestFactor)
                v.Value[field] = n % static_cast<int>(column.Words.size());
            return;
        case ColumnKind::ComboWord:
        case ColumnKind::DAChannelWord:
        case ColumnKind::DAElementWord:
            // A word column is held twice, as the index into its words and as the word itself, and
            // the two must agree: the text is looked up from the index just stored.
            v.Value[field] = n % static_cast<int>(column.Words.size());
            v.Text[field] = std::string(column.Words[static_cast<size_t>(v.Value[field])]);
            return;
        case ColumnKind::Tick:
        case ColumnKind::ElementState:
            v.Value[field] = n % 2;
            return;
        case ColumnKind::Text:
            v.Text[field] = std::to_string(n);
            return;
        case ColumnKind::WholeNumber:
            v.Text[field] = std::to_string(n * 7);
            return;
        case ColumnKind::DecimalNumber:
            // The remainder of n picks the ratio: n = 6 gives 1.005, n = 7 gives 0.012 and n = 8
            // gives 9999.999. These need all three decimals, so a lost digit shows up in the
            // comparison.
            v.Text[field] = n % 3 == 0 ? "1.005" : (n % 3 == 1 ? "0.012" : "9999.999");
            return;
        case ColumnKind::ElementRatio:
            // The same three ratios as in the decimal branch, but held as whole thousandths: 1005
            // stands for 1.005, 12 for 0.012 and 9999999 for 9999.999.
            v.Value[field] = n % 3 == 0 ? 1005 : (n % 3 == 1 ? 12 : 9999999);
            return;
        case ColumnKind::VoltRange:
            // One column fills two fields here. The modulus keeps the index below the number of
            // voltage ranges of this model class.
            v.Value[F::VoltAuto] = 0;
            v.Value[F::VoltRange] = n % RangeCount(RangeInput::Voltage, words.ModelClass);
            return;
        case ColumnKind::CurrentRange:
            v.Value[F::CurrentAuto] = 0;
            // Only a column that searches all inputs may get an input other than 0. With such a
            // column n = 3 gives input 0 and range 2, while n = 4 gives input 1 and range 1.
            v.Value[F::CurrentInput] =
                static_cast<CurrentSearch>(column.Arg) == CurrentSearch::AllInputs ? n % 3 : 0;
            v.Value[F::CurrentRange] = v.Value[F::CurrentInput] == 0 ? 2 : 1;
            return;
        case ColumnKind::KeptList: {
            const auto input = static_cast<RangeInput>(column.Arg);
            std::vector<bool> kept(static_cast<size_t>(RangeCount(input, words.ModelClass)));
            // Keeps every second range and in any case the last one, so the list is never without
            // a kept range. With five ranges and n = 1, ranges 1 and 3 are kept by the alternation
            // and range 4 as the last.
            for (size_t r = 0; r < kept.size(); ++r)
                kept[r] = (r + static_cast<size_t>(n)) % 2 == 0 || r + 1 == kept.size();
            v.Kept[static_cast<size_t>(column.Arg)] = kept;
            return;
        }
        case ColumnKind::PeakOver: {
            const auto input = static_cast<RangeInput>(column.Arg);
            // The text has to be a real caption of range 1 for the current settings, so it is
            // built from the range words and the values set so far, not from the counter.
            v.Text[field] = std::string(RangeCaption(input, RangeWordsOf(words, v), 1));
            return;
        }
        }
    };
    // The counter runs on through the blocks and then the integrator columns, so a column added or
    // moved shifts the values of those after it. The damage cases look for literal values such as
    // 1.005 in the text of seed 1 and can stop matching after such a change.
    for (int block = 0; block < SysConfigBlockCount(context.Layout); ++block)
        for (const ConfigColumn& column : SysConfigColumns(context.Layout, context.ModelClass, block))
            each(column);
    for (const ConfigColumn& column : IntegratorColumns(context.Layout))
        each(column);
    const bool multi = context.Layout == SysConfigLayout::MultiElement;
    // Twelve rows, P on the odd ones and VHz on the even ones. Cases that need too many rows
    // therefore go on from row 13. The third column is filled only for the multi-element layout
    // and is empty for the others.
    for (int row = 1; row <= 12; ++row)
        content.List.push_back(
            {std::to_string(row), row % 2 ? "P" : "VHz", multi ? (row % 2 ? "SIGMA" : "2") : ""});
    return content;
}

// Reading a text that is taken: the header fields are the writer's own.
SysConfigContent ReadBack(const std::string& text, const SysConfigContext& context)
{
    // A refusal is recorded as a failure but does not end the test: the content is returned either
    // way, so later comparisons may fail as a consequence of the first one.
    SysConfigParse parse = ParseSysConfigText(text, context);
    EXPECT_EQ(parse.Refusal, SysConfigRefusal::None);
    return parse.Content;
}

// Reads a text and writes it again, with the five header fields below taken from the original
// content. A comparison with the first text then rests on the model, log, settings and list that
// were read, not on what reading does with those header lines.
std::string Rewritten(const std::string& text, const SysConfigContext& context,
                      const SysConfigContent& header)
{
    SysConfigContent content = ReadBack(text, context);
    content.Date = header.Date;
    content.Time = header.Time;
    content.Path = header.Path;
    content.Version = header.Version;
    content.ExeDateTime = header.ExeDateTime;
    return WriteSysConfigText(content, context);
}

// Changes the first match only. A missing match fails the test and returns the text unchanged, so
// a damage case cannot pass unnoticed on a text it never damaged.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(SysConfigFile, EveryLayoutReadsBackWhatItWrote)
{
    for (const LayoutCase& layout : kLayouts) {
        for (int seed = 0; seed < 6; ++seed) {
            const SysConfigContent written = FullContent(layout.Context, seed);
            const std::string text = WriteSysConfigText(written, layout.Context);
            const SysConfigContent read = ReadBack(text, layout.Context);
            // The text comparison covers whatever the file carries in one go; the field checks
            // after it compare the values themselves, which would also catch a value lost in the
            // same way by writing and reading.
            EXPECT_EQ(Rewritten(text, layout.Context, written), text) << layout.Name << " seed " << seed;
            EXPECT_EQ(read.LogOn, true);
            EXPECT_EQ(read.LogTime, "60");
            EXPECT_EQ(read.LogFileName, written.LogFileName) << layout.Name;
            EXPECT_EQ(read.List, written.List) << layout.Name;
            for (int field = 0; field < F::Count; ++field) {
                if (field == F::VoltRange || field == F::CurrentRange || field == F::CurrentInput)
                    continue; // checked with the ranges below
                const int value = written.Settings.Value[static_cast<size_t>(field)];
                const int back = read.Settings.Value[static_cast<size_t>(field)];
                // Fields that hold kKeepValue in the written content are not compared, so a layout
                // may leave out fields that only others have.
                if (value != kKeepValue) {
                    EXPECT_EQ(back, value) << layout.Name << " field " << field << " seed " << seed;
                }
            }
            EXPECT_EQ(read.Settings.Value[F::VoltRange], written.Settings.Value[F::VoltRange]) << layout.Name;
            EXPECT_EQ(read.Settings.Value[F::CurrentInput], written.Settings.Value[F::CurrentInput])
                << layout.Name;
            EXPECT_EQ(read.Settings.Value[F::CurrentRange], written.Settings.Value[F::CurrentRange])
                << layout.Name;
            // The list is compared only for the kinds that a KeptList column of this layout has
            // filled.
            for (size_t kind = 0; kind < 4; ++kind)
                if (!written.Settings.Kept[kind].empty()) {
                    EXPECT_EQ(read.Settings.Kept[kind], written.Settings.Kept[kind])
                        << layout.Name << " " << kind;
                }
        }
    }
}

TEST(SysConfigFile, TheRatiosKeepTheirThousandths)
{
    const SysConfigContext multi = kLayouts[4].Context;
    // The values must come back as exact integers. In binary floating point 1.005 * 1000 falls
    // just below 1005, so a reader that cut off the fraction would return 1004. The value 1 checks
    // the smallest step, 0.001.
    for (int thousandths : {1005, 12, 9999999, 1000, 2010, 1}) {
        SysConfigContent content = FullContent(multi, 0);
        content.Settings.Value[F::Scaling(2, 1)] = thousandths;
        content.Settings.Value[F::SensorRatio(3, 1)] = thousandths;
        const SysConfigContent read = ReadBack(WriteSysConfigText(content, multi), multi);
        EXPECT_EQ(read.Settings.Value[F::Scaling(2, 1)], thousandths);
        EXPECT_EQ(read.Settings.Value[F::SensorRatio(3, 1)], thousandths);
    }
    const SysConfigContext class2 = kLayouts[1].Context;
    // On this layout the ratios are texts, so they must return character for character, with the
    // leading zero of 0.012 included.
    for (const char* ratio : {"1.005", "0.012", "9999.999"}) {
        SysConfigContent content = FullContent(class2, 0);
        content.Settings.Text[F::VTRatio] = ratio;
        content.Settings.Text[F::Ext2Ratio] = ratio;
        const SysConfigContent read = ReadBack(WriteSysConfigText(content, class2), class2);
        EXPECT_EQ(read.Settings.Text[F::VTRatio], ratio);
        EXPECT_EQ(read.Settings.Text[F::Ext2Ratio], ratio);
    }
}

TEST(SysConfigFile, TheFrameOfTheFile)
{
    const SysConfigContext class1 = kLayouts[0].Context;
    SysConfigContent content = FullContent(class1, 1);
    content.LogFileName.clear();
    content.LogTime.clear();
    content.ExeDateTime.clear();
    content.List = {{"1", "Vrms", ""}, {"2", "", ""}};
    const std::string text = WriteSysConfigText(content, class1);
    // Empty texts are written as (null), here for the program's date, the log time and the log
    // name. The frame is compared as literal text, so any change to the order, wording or line
    // ends of these lines shows up here.
    const std::string start = "Date:2025/11/26\r\n"
                              "Time:10:20:30\r\n"
                              "File_Name:/data/My Configurations/full_SysConfig.txt\r\n"
                              "Version:1.20251126\r\n"
                              "Exe_DateTime:(null)\r\n"
                              "Model:QEL-4102\r\n"
                              "**********LogParameter**********\r\n"
                              "LogState:On\r\n"
                              "LogTime:(null)\r\n"
                              "LogFileDirName:(null)\r\n"
                              "**********SystemConfiguration**********\r\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    // The row number is right-aligned in 5 columns and the function in 9, so Vrms gets five blanks
    // in front and (null) gets three.
    const std::string end = "**********ListMeasure**********\r\n"
                            " Item Function\r\n"
                            "    1     Vrms\r\n"
                            "    2   (null)\r\n"
                            "**********END**********\r\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // Empty texts come back empty.
    const SysConfigContent read = ReadBack(text, class1);
    EXPECT_EQ(read.LogFileName, "");
    EXPECT_EQ(read.LogTime, "");
    EXPECT_EQ(read.List[1].Function, "");
    // A model name longer than its field is written whole.
    const SysConfigContext e = kLayouts[2].Context;
    EXPECT_NE(WriteSysConfigText(FullContent(e, 0), e).find("\r\nModel:QEL-4201E\r\n"), std::string::npos);
}

TEST(SysConfigFile, FilesTakenInSpiteOfTheirForm)
{
    const SysConfigContext class2 = kLayouts[1].Context;
    const SysConfigContent content = FullContent(class2, 2);
    const std::string text = WriteSysConfigText(content, class2);

    // Line feeds alone, and blank lines between the header lines.
    std::string lf = text;
    // Erasing one character at the match removes the carriage return and leaves the line feed in
    // its place; the search then goes on from there.
    for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
        lf.erase(at, 1);
    EXPECT_EQ(ParseSysConfigText(lf, class2).Refusal, SysConfigRefusal::None);
    EXPECT_EQ(ParseSysConfigText(Replace(text, "\r\nModel:", "\r\n\r\n  Model:"), class2).Refusal,
              SysConfigRefusal::None);
    // A path and a log name with blanks (in the content above) stay one line each.
    EXPECT_EQ(ReadBack(text, class2).LogFileName, content.LogFileName);

    // A repeated values line is read again, the later one counting.
    const std::vector<ConfigColumn>& columns = SysConfigColumns(class2.Layout, 2);
    SysConfigContent other = content;
    // One step on, wrapping at 4, so the second values line is sure to differ from the first in
    // this field.
    other.Settings.Value[F::MeasMode] = (content.Settings.Value[F::MeasMode] + 1) % 4;
    const std::string otherText = WriteSysConfigText(other, class2);
    // Cuts out the values line with its line end: it finds the settings marker, steps over the
    // marker line to the names line and over that to the values.
    auto valuesLine = [](const std::string& t) {
        size_t marker = t.find("**********SystemConfiguration**********\r\n");
        size_t names = t.find("\r\n", marker) + 2;
        size_t values = t.find("\r\n", names) + 2;
        return t.substr(values, t.find("\r\n", values) + 2 - values);
    };
    std::string repeated = text;
    // The second line goes directly after the first, before whatever follows in the file, so the
    // reader meets two values lines in a row.
    repeated.insert(repeated.find(valuesLine(text)) + valuesLine(text).size(), valuesLine(otherText));
    EXPECT_EQ(ReadBack(repeated, class2).Settings.Value[F::MeasMode], other.Settings.Value[F::MeasMode]);
    // Pins the number of columns for this layout; adding or removing one must be matched here.
    EXPECT_EQ(columns.size(), 46u);

    // A list row whose first token is longer than a row number ends the list; rows after it are not read.
    const std::string longRow =
        Replace(text, ConfigFieldLine({{"3", 5}, {"P", 9}}), ConfigFieldLine({{"12345678901", 5}, {"P", 9}}));
    EXPECT_EQ(ReadBack(longRow, class2).List.size(), 2u);
    // Fifty rows are the list grid's most.
    SysConfigContent fifty = content;
    fifty.List.clear();
    for (int row = 1; row <= 50; ++row)
        fifty.List.push_back({std::to_string(row), "P", ""});
    EXPECT_EQ(ReadBack(WriteSysConfigText(fifty, class2), class2).List.size(), 50u);
}

TEST(SysConfigFile, DamagedFilesAreRefusedWhole)
{
    struct Damage {
        const char* What;
        // Position in kLayouts of the context that both writes the good text and reads the damaged
        // one.
        size_t Layout;
        std::function<std::string(const std::string&)> Change;
        SysConfigRefusal Refusal;
    };
    // Keeps what stands before the marker, so the marker line itself is gone as well.
    auto cutAt = [](const char* marker) {
        return [marker](const std::string& t) { return t.substr(0, t.find(marker)); };
    };
    const Damage damages[] = {
        {"empty file", 0, [](const std::string&) { return std::string(); }, SysConfigRefusal::Damaged},
        {"another model", 0,
         [](const std::string& t) { return Replace(t, "Model:QEL-4102", "Model:QEL-4101"); },
         SysConfigRefusal::OtherModel},
        {"a class 2 file on the E edition", 2,
         [](const std::string& t) { return Replace(t, "Model:QEL-4201E", "Model:QEL-4201"); },
         SysConfigRefusal::OtherModel},
        {"a header line missing", 0,
         [](const std::string& t) { return Replace(t, "Version:1.20251126\r\n", ""); },
         SysConfigRefusal::Damaged},
        {"a log line missing", 1, [](const std::string& t) { return Replace(t, "LogTime:60\r\n", ""); },
         SysConfigRefusal::Damaged},
        {"cut before the settings", 1, cutAt("**********SystemConfiguration"), SysConfigRefusal::Damaged},
        {"cut inside the values", 1,
         [](const std::string& t) { return t.substr(0, t.find("**********Integrator") - 20); },
         SysConfigRefusal::Damaged},
        {"cut before the integrator", 1, cutAt("**********Integrator"), SysConfigRefusal::Damaged},
        {"cut before the list", 3, cutAt("**********ListMeasure"), SysConfigRefusal::Damaged},
        {"cut before the end", 4, cutAt("**********END"), SysConfigRefusal::Damaged},
        {"no values line", 0,
         [](const std::string& t) {
             // Finds the start of the names line and then of the values line, keeps the text up to
             // there and goes on at the integrator marker, so the names stay and the values are
             // gone.
             size_t names = t.find("\r\n", t.find("**********SystemConfiguration")) + 2;
             size_t values = t.find("\r\n", names) + 2;
             return t.substr(0, values) + t.substr(t.find("**********Integrator"));
         },
         SysConfigRefusal::Damaged},
        {"a value with a blank", 1, [](const std::string& t) { return Replace(t, "1.005", "1. 005"); },
         SysConfigRefusal::Damaged},
        {"a value missing", 0, [](const std::string& t) { return Replace(t, " CF6 ", " "); },
         SysConfigRefusal::Damaged},
        {"a marker inside the list", 0,
         [](const std::string& t) {
             return Replace(t, "    1        P", "    1 **********Integrator**********");
         },
         SysConfigRefusal::Damaged},
        {"a token over the settings limit", 1,
         [](const std::string& t) { return Replace(t, " 1.005 ", " " + std::string(70, '1') + " "); },
         SysConfigRefusal::Damaged},
        {"a header line over its limit", 0,
         [](const std::string& t) {
             // The limit applies to this header line but not to File_Name, which the end of this
             // test lengthens by 900 characters and still expects to be taken.
             return Replace(t, "Exe_DateTime:", "Exe_DateTime:" + std::string(250, 'x'));
         },
         SysConfigRefusal::Damaged},
        {"a log line over its limit", 0,
         [](const std::string& t) {
             // The excess length decides here: the result is Damaged, not the LogTime refusal that
             // a bad number gets.
             return Replace(t, "LogTime:60", "LogTime:60" + std::string(100, ' ') + "1");
         },
         SysConfigRefusal::Damaged},
        {"a list token over its limit", 3,
         [](const std::string& t) {
             return Replace(t, ConfigFieldLine({{"2", 5}, {"VHz", 9}, {"2", 7}}),
                            ConfigFieldLine({{"2", 5}, {std::string(50, 'V'), 9}, {"2", 7}}));
         },
         SysConfigRefusal::Damaged},
        {"51 rows on classes 1 and 2", 0,
         [](const std::string& t) {
             std::string rows;
             // Twelve rows are already in the text, so 13 to 51 adds 39 and makes 51, one more
             // than the fifty these classes take.
             for (int row = 13; row <= 51; ++row)
                 rows += "   " + std::to_string(row) + "        P\r\n";
             return Replace(t, "**********END", rows + "**********END");
         },
         SysConfigRefusal::Damaged},
        {"201 rows on classes 3 and 4", 4,
         [](const std::string& t) {
             std::string rows;
             // Rows 13 to 201 add 189 to the twelve present, 201 in all. The multi-element rows
             // also need their third column, here 1.
             for (int row = 13; row <= 201; ++row)
                 rows += "   " + std::to_string(row) + "         P      1\r\n";
             return Replace(t, "**********END", rows + "**********END");
         },
         SysConfigRefusal::Damaged},
        {"a log name leaving the folder", 0,
         [](const std::string& t) {
             return Replace(t, "LogFileDirName:run log", "LogFileDirName:../run log");
         },
         SysConfigRefusal::LogName},
        {"a log name over 50 characters", 0,
         [](const std::string& t) {
             // The rest of the written name, a blank and three letters, stays behind the replaced
             // part: 47 + 4 = 51 characters, one too many.
             return Replace(t, "LogFileDirName:run log", "LogFileDirName:" + std::string(47, 'n'));
         },
         SysConfigRefusal::LogName},
        {"a log time of 0", 0, [](const std::string& t) { return Replace(t, "LogTime:60", "LogTime:0"); },
         SysConfigRefusal::LogTime},
        {"a log time of 3601", 0,
         [](const std::string& t) { return Replace(t, "LogTime:60", "LogTime:3601"); },
         SysConfigRefusal::LogTime},
        {"a log time of letters", 0,
         [](const std::string& t) { return Replace(t, "LogTime:60", "LogTime:ab"); },
         SysConfigRefusal::LogTime},
    };
    for (const Damage& d : damages) {
        const SysConfigContext& context = kLayouts[d.Layout].Context;
        // Each case starts from a freshly written text of its own layout with seed 1, so one
        // case's damage does not reach the next.
        const std::string text = d.Change(WriteSysConfigText(FullContent(context, 1), context));
        EXPECT_EQ(ParseSysConfigText(text, context).Refusal, d.Refusal) << d.What;
    }
    // What passes the log edits passes here: an empty name or time, 3600, a name of 50.
    const SysConfigContext& class1 = kLayouts[0].Context;
    const std::string good = WriteSysConfigText(FullContent(class1, 1), class1);
    EXPECT_EQ(ParseSysConfigText(Replace(good, "LogTime:60", "LogTime:3600"), class1).Refusal,
              SysConfigRefusal::None);
    // The file's own path is read whatever its length.
    EXPECT_EQ(
        ParseSysConfigText(Replace(good, "File_Name:", "File_Name:" + std::string(900, 'x')), class1).Refusal,
        SysConfigRefusal::None);
    EXPECT_EQ(ParseSysConfigText(Replace(good, "LogTime:60", "LogTime:"), class1).Refusal,
              SysConfigRefusal::None);
    // 46 + 4 = 50 characters are taken although they fill 52 bytes, since two of the letters take
    // two bytes each in UTF-8. The limit counts characters, not bytes.
    EXPECT_EQ(ParseSysConfigText(
                  Replace(good, "LogFileDirName:run log", "LogFileDirName:" + std::string(46, 'n')), class1)
                  .Refusal,
              SysConfigRefusal::None);
}
