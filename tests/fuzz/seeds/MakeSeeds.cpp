// Writes the seed-* inputs of every fuzz corpus from the simulated instrument: the replies of every
// model class (and edition) on every link layout, the faults the simulator injects, in the layouts the
// targets read (their parameter bytes, then the reader's bytes).
//
// Usage: fuzz_seeds <corpus folder>   (tests/fuzz/corpus; existing seed-* files are replaced)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>

#include "FuzzLists.h"
#include "FuzzTarget.h"
#include "charts/HarmonicsReply.h"
#include "core/Exchange.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "core/Scpi.h"
#include "measure/ItemCodes.h"
#include "measure/NumericItemList.h"
#include "ranges/RangeTables.h"

namespace {

namespace fs = std::filesystem;

// One model per class and edition; the others of a class answer alike.
const char* const kModels[] = {"QEL-4102",    "QEL-4201", "QEL-4201E",  "QEL-4203",
                               "QEL-4203-HC", "QEL-4202", "QEL-4202-HC"};

// One way a reply can reach the program. IoIndex and TerminatorIndex go into the seeds as
// parameter bytes, while SimLink and Terminator set how the simulator frames the reply, so the two
// halves of a row have to describe the same link.
struct LinkLayout {
    const char* Name;
    int IoIndex; // 0 RS-232, 1 USB, 2 LAN, 3 GPIB (the targets' link choice)
    sim::Link SimLink;
    sim::Terminator Terminator; // of the serial links
    int TerminatorIndex;        // 0 CR, 1 LF, 2 CR LF
};
// USB shares sim::Link::Serial with the RS-232 rows, so only IoIndex tells it apart from
// rs232-crlf. Four rows have terminator index 2, which matters below where seeds are written for
// that index alone.
const LinkLayout kLinks[] = {
    {"rs232-cr", 0, sim::Link::Serial, sim::Terminator::CR, 0},
    {"rs232-lf", 0, sim::Link::Serial, sim::Terminator::LF, 1},
    {"rs232-crlf", 0, sim::Link::Serial, sim::Terminator::CRLF, 2},
    {"usb", 1, sim::Link::Serial, sim::Terminator::CRLF, 2},
    {"lan", 2, sim::Link::Tcp, sim::Terminator::CRLF, 2},
    {"gpib", 3, sim::Link::Gpib, sim::Terminator::CRLF, 2},
};

// Writes the seed files and replaces those of an earlier run. A target's folder is cleared of them
// at the first Put for that target, so a target that gets no Put in this run keeps its old ones.
class Seeds
{
public:
    explicit Seeds(fs::path root) : m_root(std::move(root)) {}

    void Put(const std::string& target, const std::string& name, const std::string& bytes)
    {
        fs::path folder = m_root / target;
        // The map gives false for a target it has not met, so the clearing happens once per
        // target. Done on each call, it would delete the seeds just written.
        if (!m_cleared[target]) {
            fs::create_directories(folder);
            // Only names that begin with "seed-" go; other inputs in the same folder, such as
            // regression cases added by hand, stay.
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().rfind("seed-", 0) == 0)
                    fs::remove(entry.path());
            m_cleared[target] = true;
        }
        // Binary mode keeps CR, LF and zero bytes as they are. A name used twice for one target
        // overwrites the first file, yet both writes are counted.
        std::ofstream(folder / ("seed-" + name), std::ios::binary) << bytes;
        ++m_count;
    }
    int Count() const { return m_count; }

private:
    fs::path m_root;
    std::map<std::string, bool> m_cleared;
    int m_count = 0;
};

// Every byte the instrument writes for a command.
std::string Ask(sim::Instrument& instrument, const std::string& command, sim::Link link = sim::Link::Tcp)
{
    std::string bytes;
    for (const sim::Reply& reply : instrument.Handle(command, link))
        bytes += reply.Bytes();
    return bytes;
}

// Takes off the whole run of CR and LF at the end, so it works for each of the three terminators.
// Line ends inside the text stay.
std::string StripCrLf(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Makes a reply field or model name usable in a file name: "230.12E+00" becomes "230-12E-00".
// Different texts can share a slug, as "1.5E+01" and "1.5E-01" do, and the later seed then takes
// the place of the earlier.
std::string Slug(std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    return text;
}

// The program's numeric item list sent to the instrument, as the set-up does.
void SendList(sim::Instrument& instrument, int modelClass, const std::vector<int>& list)
{
    // Element 0 of the list is the number of items and the codes start at element 1, which is why
    // the loop runs from 1 to list[0] and uses the position as the index directly.
    instrument.Handle(NumericNumberCommand(list[0]), sim::Link::Tcp);
    for (int position = 1; position <= list[0]; ++position)
        instrument.Handle(NumericItemCommand(modelClass, position, list[static_cast<std::size_t>(position)]),
                          sim::Link::Tcp);
}

// Fields of a numeric reply kept as number seeds per model.
constexpr std::size_t kNumberSeeds = 10;

// The row choices of the numeric seeds: the first rows of the class's codes.
constexpr int kSeedRows = 8;

// Takes every third code, wrapping round at the end of the list: the places are 0, 3, 6 and so on
// to 21, and with 20 codes the last would be 21 % 20 = 1. The class must have at least one code,
// or the remainder would divide by zero.
std::vector<int> SeedRows(int modelClass)
{
    std::vector<int> codes = FuzzRowCodes(modelClass);
    std::vector<int> rows;
    for (int row = 0; row < kSeedRows; ++row)
        rows.push_back(codes[static_cast<std::size_t>(row * 3) % codes.size()]);
    return rows;
}

// The same choice as SeedRows, written as parameter bytes: first the row count less one (7 for
// eight rows), then the place of each code. The formula must stay equal to the one in SeedRows, or
// the bytes would describe another item list than the one the instrument answered.
std::string RowChoiceBytes(int modelClass)
{
    std::vector<int> codes = FuzzRowCodes(modelClass);
    std::string bytes(1, static_cast<char>(kSeedRows - 1));
    for (int row = 0; row < kSeedRows; ++row)
        bytes.push_back(static_cast<char>((row * 3) % codes.size()));
    return bytes;
}

// Asks one simulated instrument for everything, so the order counts: the item list is sent before
// the first numeric query, and each change of terminator or model is undone before the seeds that
// rely on the usual state.
void ModelSeeds(Seeds& seeds, const std::string& modelName)
{
    sim::ModelInfo model = sim::ModelInfoFor(modelName);
    model.DAOption = true;
    sim::Instrument instrument(model);
    const int cls = model.ModelClass;
    const std::string tag = Slug(modelName);
    // Zero-based element numbers; the commands add one. Class 4 has 0 and 2, so it is asked for
    // elements 1 and 3, class 3 for 1, 2 and 3, and the other classes have a single element.
    const std::vector<int> elementParts = cls == 4   ? std::vector<int>{0, 2}
                                          : cls == 3 ? std::vector<int>{0, 1, 2}
                                                     : std::vector<int>{0};

    // Numeric replies of the program's list (measuring, harmonics on).
    const std::vector<int> list = FuzzNumericItemList(cls, true, true, SeedRows(cls));
    SendList(instrument, cls, list);
    std::string polls;
    // Three polls in a row, joined by a single LF with none after the last, give the target
    // several replies in one input.
    for (int poll = 0; poll < 3; ++poll)
        polls += (poll ? "\n" : "") + StripCrLf(Ask(instrument, ":NUMERIC:VALUE?"));
    // The braces build the string from a list of characters, so the zero bytes count. Made from a
    // C string, it would end at the first zero.
    const std::string header = std::string{static_cast<char>(cls - 1), static_cast<char>(0x89), 0, 0, 4};
    seeds.Put("numeric_value", tag + "-measuring", header + RowChoiceBytes(cls) + polls);
    seeds.Put("numeric_value", tag + "-report",
              std::string{static_cast<char>(cls - 1), static_cast<char>(0xAD), 1, 0, 5} +
                  RowChoiceBytes(cls) + polls);
    const std::vector<std::string> fields = sim::SplitFields(StripCrLf(Ask(instrument, ":NUMERIC:VALUE?")));
    // At most kNumberSeeds fields are taken, and fewer when the reply is shorter.
    for (std::size_t f = 0; f < fields.size() && f < kNumberSeeds; ++f)
        seeds.Put("number_scan", tag + "-" + Slug(fields[f]), fields[f]);

    for (const LinkLayout& link : kLinks) {
        // Has to come before the queries of this round, since the replies below are taken with
        // their line ends on.
        instrument.SetSerialTerminator(link.Terminator);
        const std::string name = tag + "-" + link.Name;
        // Writes one reply as poll_reply seeds. The parameters are the link, the class less one,
        // the kind of reply (0 numeric, 1 harmonics, 2 whole waveform, 3 voltage, 4 current), the
        // terminator, the expected field count less one and the read size, where 0 means the reply
        // in one piece.
        auto poll = [&](int kind, int fieldCount, const std::string& bytes, const std::string& suffix) {
            // Split reads on one serial layout and the two others; whole replies everywhere.
            const bool split = link.TerminatorIndex == 2 && link.IoIndex != 1;
            for (int readSize : {0, 61})
                if (readSize == 0 || split)
                    seeds.Put("poll_reply", name + "-" + suffix + "-" + std::to_string(readSize),
                              FuzzInputBytes({link.IoIndex, cls - 1, kind, link.TerminatorIndex,
                                              fieldCount - 1, readSize},
                                             bytes));
        };
        poll(0, list[0], Ask(instrument, ":NUMERIC:VALUE?", link.SimLink), "numeric");
        for (int part : elementParts) {
            // Classes 3 and 4 take the element number as an argument, " 3" for part 2; classes 1
            // and 2 are asked without one.
            const std::string n = cls >= 3 ? " " + std::to_string(part + 1) : std::string();
            const std::string e = "-e" + std::to_string(part + 1);
            poll(1, 1, Ask(instrument, ":RECALL:THD:ALL?" + n, link.SimLink), "harmonics" + e);
            // Kept in a variable because the same bytes also serve the waveform_block seed below.
            const std::string whole = Ask(instrument, ":RECALL:PROCESSOR:AD:ALL?" + n, link.SimLink);
            poll(2, 1, whole, "wave-all" + e);
            poll(3, 1, Ask(instrument, ":RECALL:PROCESSOR:AD:VOLTAGE?" + n, link.SimLink),
                 "wave-voltage" + e);
            poll(4, 1, Ask(instrument, ":RECALL:PROCESSOR:AD:CURRENT?" + n, link.SimLink),
                 "wave-current" + e);
            const bool gpib = link.SimLink == sim::Link::Gpib;
            // The two figures stand in front of the block with no separator, so their lengths go
            // in as the last two parameters. Both are 10 characters long here, and the block
            // starts at byte 20 of the payload.
            if (link.TerminatorIndex == 2) {
                const std::string volt = "230.12E+00", current = "1.2345E+00";
                seeds.Put("waveform_block", name + e,
                          FuzzInputBytes({cls - 1, gpib ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          static_cast<int>(volt.size()), static_cast<int>(current.size())},
                                         volt + current + whole));
            }
        }
        // Asked before PushError, as an error pushed first would be in the queue when the "-empty"
        // seed is taken.
        seeds.Put(
            "error_queue_answer", name + "-empty",
            FuzzInputBytes({cls - 1, link.TerminatorIndex}, Ask(instrument, ":STATUS:ERROR?", link.SimLink)));
        // Class 1 gets a bare message; the other classes get a number, a comma and the message in
        // quotes.
        instrument.PushError(cls == 1 ? "Command Error" : "-100,\"Command error\"");
        seeds.Put(
            "error_queue_answer", name + "-error",
            FuzzInputBytes({cls - 1, link.TerminatorIndex}, Ask(instrument, ":STATUS:ERROR?", link.SimLink)));
        seeds.Put("exchange_rules", name + "-idn",
                  FuzzInputBytes({link.TerminatorIndex, 0}, Ask(instrument, "*IDN?", link.SimLink)));
        seeds.Put("exchange_rules", name + "-date-split",
                  FuzzInputBytes({link.TerminatorIndex, 2, 3, 1},
                                 Ask(instrument, ":SYSTEM:FIRMWARE:DATE?", link.SimLink)));
        // GPIB is left out, so five of the six layouts give a seed. The first reply keeps its own
        // line end and an LF is added after it, so the two replies stay apart whatever the
        // terminator.
        if (link.SimLink == sim::Link::Serial || link.SimLink == sim::Link::Tcp)
            seeds.Put("identification", name,
                      FuzzInputBytes({link.SimLink == sim::Link::Serial ? 1 : 0},
                                     Ask(instrument, "*IDN?", link.SimLink) + "\n" +
                                         StripCrLf(Ask(instrument, ":SYSTEM:FIRMWARE:DATE?", link.SimLink))));
    }
    // After this the rest does not depend on which row of kLinks came last.
    instrument.SetSerialTerminator(sim::Terminator::CRLF);

    // Harmonics replies and the figures of each element.
    const std::vector<std::string> values = sim::SplitFields(StripCrLf(Ask(instrument, ":NUMERIC:VALUE?")));
    for (int part : elementParts) {
        const std::string n = cls >= 3 ? " " + std::to_string(part + 1) : std::string();
        const std::string reply = StripCrLf(Ask(instrument, ":RECALL:THD:ALL?" + n));
        const std::string e = "-e" + std::to_string(part + 1);
        seeds.Put("harmonics_reply", tag + e, FuzzInputBytes({cls - 1, part}, reply));
        HarmonicsFields fields;
        // Only a reply the program's own check accepts is taken apart for harmonics_display; a
        // refused one still leaves its harmonics_reply seed above.
        if (CheckHarmonicsReply(reply, cls, part, &fields) == HarmonicsCheck::Accepted) {
            std::string volt = sim::JoinFields(fields.Volt), current = sim::JoinFields(fields.Current);
            // The same four texts, one per line, are written for both values of the second
            // parameter: the voltage and current figures, then the two lists of fields.
            for (int fundamental : {0, 1})
                seeds.Put("harmonics_display", tag + e + (fundamental ? "-fund" : "-rss"),
                          FuzzInputBytes({cls - 1, fundamental},
                                         "230.12E+00\n1.2345E+00\n" + volt + "\n" + current));
        }
    }

    // Settings dumps at every firmware form, calibration records, options, warnings.
    const bool highCurrent = model.HighCurrent;
    // Classes 1 and 2 answer with one dump. The others answer in two parts, and the fourth
    // parameter tells them apart: 0 for part 1, 1 for part 2. The third parameter is the E edition
    // for classes 1 and 2 and the high-current edition for the others.
    if (cls <= 2) {
        seeds.Put("settings_dump", tag,
                  FuzzInputBytes({cls - 1, cls == 1 ? 0 : 2, model.EEdition ? 1 : 0, 0, 0},
                                 StripCrLf(Ask(instrument, ":RECALL:FRAM?"))));
    } else {
        // Firmware 1.12 (index 3) dumps 933 characters, 1.11 (index 2) 930.
        for (auto [firmware, field, index] : {std::tuple{"V1.12", "112", 3}, std::tuple{"V1.11", "111", 2}}) {
            sim::ModelInfo older = model;
            older.Firmware = firmware;
            // The firmware belongs to the model, so the instrument is given a changed copy before
            // it is asked; model itself stays as it was.
            instrument.SetModel(older);
            seeds.Put("settings_dump", tag + "-fw" + field + "-part1",
                      FuzzInputBytes({cls - 1, index, highCurrent ? 1 : 0, 0, 0},
                                     StripCrLf(Ask(instrument, ":RECALL:FRAM? 1"))));
            seeds.Put("settings_dump", tag + "-fw" + field + "-part2",
                      FuzzInputBytes({cls - 1, index, highCurrent ? 1 : 0, 1, 0},
                                     StripCrLf(Ask(instrument, ":RECALL:FRAM? 2"))));
        }
        // Without this the instrument would go on as the V1.11 model, the last one of the loop.
        instrument.SetModel(model);
    }
    // Record 0 stands for the query without a number, which classes 1 and 2 use. Class 4 has
    // records 1 and 3, in step with its two elements.
    std::vector<int> records = cls <= 2   ? std::vector<int>{0}
                               : cls == 3 ? std::vector<int>{1, 2, 3}
                                          : std::vector<int>{1, 3};
    // The seed carries the place in the list, not the record number: record 3 of class 4 is
    // written with parameter 1, though its file name ends in "-record3".
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::string query =
            records[r] == 0 ? ":CAL:RECORD?" : ":CAL:RECORD? " + std::to_string(records[r]);
        seeds.Put("cal_record", tag + "-record" + std::to_string(records[r]),
                  FuzzInputBytes({cls - 1, static_cast<int>(r)}, StripCrLf(Ask(instrument, query))));
    }
    // Class 1 gets no option seeds. The parameter is 1 for class 2 and 0 for classes 3 and 4, and
    // both states of the option are asked.
    if (cls >= 2)
        for (bool fitted : {true, false}) {
            sim::ModelInfo option = model;
            option.DAOption = fitted;
            instrument.SetModel(option);
            seeds.Put("option_reply", tag + (fitted ? "-fitted" : "-none"),
                      FuzzInputBytes({cls == 2 ? 1 : 0}, StripCrLf(Ask(instrument, "*OPT?"))));
        }
    // Puts back the model with the option fitted, since the loop ends on the one without it.
    instrument.SetModel(model);
    // Eight flags for classes 3 and 4, four for the others: none set, some set and all set.
    for (const std::string& flags : cls >= 3 ? std::vector<std::string>{"00000000", "10100101", "11111111"}
                                             : std::vector<std::string>{"0000", "1001", "1111"}) {
        instrument.SetWarnFlags(flags);
        const std::string reply = StripCrLf(Ask(instrument, ":RECALL:WARN?"));
        // One reply serves two seeds that differ only in the second parameter, 1 for "query" and 0
        // for "item".
        seeds.Put("range_warning", tag + "-query-" + flags, FuzzInputBytes({cls - 1, 1}, reply));
        seeds.Put("range_warning", tag + "-item-" + flags, FuzzInputBytes({cls - 1, 0}, reply));
    }

    // Range query replies of every range of every input, and the read-backs of the skip lists.
    RangeTableChoice choice;
    choice.ModelClass = cls;
    choice.HighCurrent = highCurrent;
    // Class 1 and the E edition have two inputs, the others four. The numbers are cast to
    // RangeInput and also index lists and jumps below, so the three orders must agree.
    const int inputs = cls == 1 ? 2 : model.EEdition ? 2 : 4;
    for (int input = 0; input < inputs; ++input) {
        const RangeInput kind = static_cast<RangeInput>(input);
        const int count = RangeCount(kind, cls);
        for (int range = 0; range < count; ++range) {
            const std::string echo(RangeEcho(kind, choice, range));
            // Both external inputs are set through the current command, with their name in front
            // of the range; voltage and direct current have no prefix.
            const std::string prefix = kind == RangeInput::Ext1   ? "EXTERNAL1,"
                                       : kind == RangeInput::Ext2 ? "EXTERNAL2,"
                                                                  : "";
            instrument.Handle((kind == RangeInput::Voltage ? ":VOLTAGE:RANGE " : ":CURRENT:RANGE ") + prefix +
                                  echo,
                              sim::Link::Tcp);
            const std::string reply = StripCrLf(
                Ask(instrument, kind == RangeInput::Voltage ? ":VOLTAGE:RANGE?" : ":CURRENT:RANGE?"));
            // The fourth and fifth parameters are a mask of ranges, low byte first, and 0xFF twice
            // sets all 16 bits. The sixth is one more than the range asked for and the last is the
            // range itself.
            seeds.Put(
                "range_replies", tag + "-input" + std::to_string(input) + "-range" + std::to_string(range),
                FuzzInputBytes({cls - 1, input, highCurrent ? 2 : 0, 0xFF, 0xFF, range + 1, range}, reply));
        }
        if (cls >= 2) {
            static const char* const lists[] = {":VOLT:CONF", ":CURR:CONF", ":CURR:EXTS:CONF1",
                                                ":CURR:EXTS:CONF2"};
            static const char* const jumps[] = {":VOLT:POJ", ":CURR:POJ", ":CURR:EXTS:POJ1",
                                                ":CURR:EXTS:POJ2"};
            // The first and the last range are kept and those between are skipped, which leaves
            // the widest gap a list can have. With a single range both entries are the same.
            std::vector<std::string> kept{std::string(RangeEcho(kind, choice, 0)),
                                          std::string(RangeEcho(kind, choice, count - 1))};
            instrument.Handle(std::string(lists[input]) + " " + sim::JoinFields(kept), sim::Link::Tcp);
            // Sent after the list, and the target is kept[1], so the jump goes to a range that the
            // list still holds.
            instrument.Handle(std::string(jumps[input]) + " " + kept[1], sim::Link::Tcp);
            // Bit 0 and the bit of the last range, as the shift binds tighter than the OR. Ten
            // ranges give 1 | 512 = 513, written as the bytes 1 and 2; two bytes have room for at
            // most 16 ranges.
            const int mask = 1 | 1 << (count - 1);
            seeds.Put("range_replies", tag + "-input" + std::to_string(input) + "-kept",
                      FuzzInputBytes({cls - 1, input, highCurrent ? 2 : 0, mask & 0xFF, mask >> 8, count, 0},
                                     StripCrLf(Ask(instrument, std::string(lists[input]) + "?"))));
            seeds.Put("range_replies", tag + "-input" + std::to_string(input) + "-jump",
                      FuzzInputBytes({cls - 1, input, highCurrent ? 2 : 0, mask & 0xFF, mask >> 8, count, 0},
                                     StripCrLf(Ask(instrument, std::string(jumps[input]) + "?"))));
        }
    }
}

// The faults the simulator injects, on the poll replies and the records.
void FaultSeeds(Seeds& seeds)
{
    for (const char* modelName : {"QEL-4102", "QEL-4201", "QEL-4203"}) {
        sim::ModelInfo model = sim::ModelInfoFor(modelName);
        const int cls = model.ModelClass;
        const std::string tag = Slug(modelName);
        const std::string n = cls >= 3 ? " 1" : "";
        // Makes a new instrument for each call, so one fault never carries over into the next
        // reply. The position is 2 for every kind of fault. No item list is sent, so the numeric
        // replies are those of the instrument's starting list.
        auto faulty = [&](sim::FaultKind kind, int amount, const std::string& command,
                          const std::string& text = {}) {
            sim::Instrument instrument(model);
            sim::Fault fault = sim::Fault::Make(kind);
            fault.amount = amount;
            fault.text = text;
            fault.position = 2;
            instrument.AddFault(fault);
            return Ask(instrument, command);
        };
        // The amounts become "minus1", "plus1" and "plus40" in the file names, because Slug is not
        // applied to them and a sign would otherwise stand in the name.
        for (int amount : {-1, 1, 40}) {
            const std::string a = (amount < 0 ? "minus" : "plus") + std::to_string(std::abs(amount));
            // The reply keeps its line end, since poll_reply takes the bytes as they come off the
            // link; harmonics_reply and settings_dump below take the bare text. The 14 is the
            // expected field count less one, so 15 fields.
            seeds.Put("poll_reply", tag + "-fault-fields-" + a,
                      FuzzInputBytes({2, cls - 1, 0, 2, 14, 0},
                                     faulty(sim::FaultKind::FieldCount, amount, ":NUMERIC:VALUE?")));
            seeds.Put("harmonics_reply", tag + "-fault-fields-" + a,
                      FuzzInputBytes({cls - 1, 0}, StripCrLf(faulty(sim::FaultKind::FieldCount, amount,
                                                                    ":RECALL:THD:ALL?" + n))));
            // The wave length is changed by seven times the amount, that is -7, 7 and 280, while
            // the file name shows the plain amount. Links 2 and 3 are LAN and GPIB, and kind 4 is
            // the current waveform.
            for (int link : {2, 3})
                seeds.Put(
                    "poll_reply", tag + "-fault-wave-" + a + "-" + std::to_string(link),
                    FuzzInputBytes({link, cls - 1, 4, 2, 0, 0}, faulty(sim::FaultKind::WaveLength, amount * 7,
                                                                       ":RECALL:PROCESSOR:AD:CURRENT?" + n)));
            seeds.Put("settings_dump", tag + "-fault-length-" + a,
                      FuzzInputBytes({cls - 1, cls == 1 ? 0 : 2, 0, 0, 0},
                                     StripCrLf(faulty(sim::FaultKind::DumpLength, amount,
                                                      cls >= 3 ? ":RECALL:FRAM? 1" : ":RECALL:FRAM?"))));
        }
        seeds.Put("harmonics_reply", tag + "-fault-markers-lower",
                  FuzzInputBytes({cls - 1, 0}, StripCrLf(faulty(sim::FaultKind::HarmonicsMarkers, 0,
                                                                ":RECALL:THD:ALL?" + n, "lower"))));
        seeds.Put("poll_reply", tag + "-fault-no-terminator",
                  FuzzInputBytes({0, cls - 1, 0, 2, 14, 0},
                                 faulty(sim::FaultKind::NoTerminator, 0, ":NUMERIC:VALUE?")));
    }
}

// The system configuration files the golden tests hold, one per layout, read for their model, and
// the damaged forms of one: cut short, LF line ends, a section's marker gone, another model's file.
void ConfigSeeds(Seeds& seeds)
{
    // The model byte of the system_config target: its place in the target's list of models.
    struct Golden {
        const char* File;
        int Model;
    };
    // The numbers also fit the order of kModels above, where the class 4 high-current model stands
    // at 6. They are places in a list, not model classes.
    const Golden kGolden[] = {{"class1", 0}, {"class2", 1}, {"class2E", 2}, {"class3", 3}, {"class4HC", 6}};
    const fs::path folder = TESSIVAR_CONFIG_GOLDEN_DIR;
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement that contains the searched
        // text is not found again. The searched text must not be empty, as an empty one matches
        // everywhere.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    for (const Golden& golden : kGolden) {
        std::ifstream in(folder / (std::string(golden.File) + "_SysConfig.txt"), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file and an empty one both read as empty text. The program stops with status
        // 1, and the seeds written up to then stay on disk.
        if (text.empty()) {
            std::fprintf(stderr, "no golden file %s_SysConfig.txt in %s\n", golden.File, folder.c_str());
            std::exit(1);
        }
        // Filled in before the variants are made, so each of them carries a full path instead of
        // the placeholder.
        text =
            replaceAll(text, "@PATH@", "/home/user/Tessivar/" + std::string(golden.File) + "_SysConfig.txt");
        const std::string name = std::string("golden-") + golden.File;
        seeds.Put("system_config", name, FuzzInputBytes({golden.Model}, text));
        seeds.Put("system_config", name + "-lf",
                  FuzzInputBytes({golden.Model}, replaceAll(text, "\r\n", "\n")));
        // Half of the byte count, which may fall in the middle of a line or a field.
        seeds.Put("system_config", name + "-cut",
                  FuzzInputBytes({golden.Model}, text.substr(0, text.size() / 2)));
        seeds.Put("system_config", name + "-no-end",
                  FuzzInputBytes({golden.Model}, replaceAll(text, "**********END**********", "")));
        // The text is unchanged; only the model byte is wrong. Model 0 is read as 3, and the
        // others as 0.
        seeds.Put("system_config", name + "-other-model", FuzzInputBytes({golden.Model == 0 ? 3 : 0}, text));
    }
}

// The test report configuration files the golden tests hold, one per edition, read for their model,
// and the damaged forms of one: cut short, LF line ends, a section's marker gone, a tenth limit row,
// another model's file.
void ReportConfigSeeds(Seeds& seeds)
{
    // The model byte of the report_config target: its place in the target's list of models.
    struct Golden {
        const char* Model;
        int Index;
    };
    // Here the model name is also part of the file name, "report_config_QEL-4102.txt" for the
    // first.
    const Golden kGolden[] = {{"QEL-4102", 0}, {"QEL-4201", 1}, {"QEL-4201E", 2}};
    const fs::path folder = TESSIVAR_REPORT_GOLDEN_DIR;
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        // Going on behind the inserted text matters for the tenth-limit seed, whose replacement
        // ends in the very marker that is searched for; starting again at the same place would
        // never finish.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::string settings = "**********SystemConfiguration**********";
    for (const Golden& golden : kGolden) {
        const std::string file = std::string("report_config_") + golden.Model + ".txt";
        std::ifstream in(folder / file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // As with the system configuration files, a file that cannot be read stops the program, so
        // no seeds are made from empty text.
        if (text.empty()) {
            std::fprintf(stderr, "no golden file %s in %s\n", file.c_str(), folder.c_str());
            std::exit(1);
        }
        text = replaceAll(text, "<path>", "/home/user/Tessivar/TestReportConfiguration/a_ReportConfig.txt");
        const std::string name = std::string("golden-") + golden.Model;
        seeds.Put("report_config", name, FuzzInputBytes({golden.Index}, text));
        seeds.Put("report_config", name + "-lf",
                  FuzzInputBytes({golden.Index}, replaceAll(text, "\r\n", "\n")));
        seeds.Put("report_config", name + "-cut",
                  FuzzInputBytes({golden.Index}, text.substr(0, text.size() / 2)));
        seeds.Put("report_config", name + "-no-issuer",
                  FuzzInputBytes({golden.Index}, replaceAll(text, "=====Issuer=====", "")));
        // Puts a row numbered 10 directly in front of the settings marker, where the rows before
        // that section end.
        seeds.Put("report_config", name + "-tenth-limit",
                  FuzzInputBytes({golden.Index},
                                 replaceAll(text, settings, "10 Extra 1.0 W 1.0 W\r\n" + settings)));
        seeds.Put("report_config", name + "-other-model", FuzzInputBytes({golden.Index == 0 ? 1 : 0}, text));
    }
}

// The golden result file and its damaged forms (LF line ends, cut short, a marker gone), the faulty
// files the history tests read, the golden grid's cells for the writer and reader together, and the
// History page's Load with and without a bitmap beside the file.
void ResultSeeds(Seeds& seeds)
{
    std::ifstream in(TESSIVAR_RESULT_GOLDEN_FILE, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        std::fprintf(stderr, "no golden result file %s\n", TESSIVAR_RESULT_GOLDEN_FILE);
        std::exit(1);
    }
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // The golden file has placeholders where a real one has values that change from run to run.
    // They are filled first, as every variant below is made from this text.
    text = replaceAll(text, "<path>", "/home/user/R-251126102030/R_TestReportMeas-251126102030.txt");
    text = replaceAll(text, "<number>", "T-0001");
    text = replaceAll(text, "<date of issue>", "2025/11/26");
    text = replaceAll(text, "<time of test>", "2025/11/26 10:20:00");
    const std::string marker = "**********Standby_Power_Measurement**********";
    const std::string end = "**********END**********";

    // One row of eight fields whose fourth is a quoted text of 240 characters with 80 commas in
    // it, so a reader that cuts at each comma finds far more than eight.
    std::string longLine = "Address:,y,Address:,\"";
    for (int i = 0; i < 80; ++i)
        longLine += "ab,";
    longLine += "\",\"\",\"\",\"\",\"\",\r\n";
    std::string faulty =
        "Date:2025/11/26\r\n" + marker + "\r\nTest Report No:,T-1,\"\",\"\",\"\",\"\",\"\",\"\",\r\n";
    // Rows 1 to 3 after the marker: one with too few fields, one with commas in quotes and a
    // "(null)", and the long one. The report number above them is row 0.
    faulty += "short,line\r\nName:,\"A,B,C\",Name:,(null),\"\",\"\",\"\",\"\",\r\n" + longLine;
    // Fills rows 4 to 29 with empty cells, so the measurement row added next is row 30. The row
    // behind the end marker lies outside the table.
    for (int row = 4; row < 30; ++row)
        faulty += "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n";
    faulty +=
        "1,Power,0.5000 W,n/a,123.46 mW,(null),100.00 mW,Pass,\r\n" + end + "\r\n2,Voltage,a,b,c,d,e,f,\r\n";

    const std::vector<std::pair<std::string, std::string>> files = {
        {"golden", text},
        {"golden-lf", replaceAll(text, "\r\n", "\n")},
        {"golden-cut", text.substr(0, text.size() / 2)},
        {"golden-no-marker", replaceAll(text, marker, "")},
        {"golden-no-end", replaceAll(text, end, "")},
        {"golden-marker-in-word", replaceAll(text, marker, "x" + marker)},
        {"faulty-quotes-long-line", faulty},
        {"faulty-no-marker", "no marker here\r\n1,2,3,4,5,6,7,8,\r\n"},
    };
    // Each text goes to both targets with parameter 0; the other mode of each target, parameter 1,
    // gets its seeds further down.
    for (const auto& [name, bytes] : files) {
        seeds.Put("result_file", name, FuzzInputBytes({0}, bytes));
        seeds.Put("history", name, FuzzInputBytes({0}, bytes));
    }

    // The golden grid's cells, a tab after each, for the writer and reader together.
    std::string cells;
    // The grid starts on the line after the marker and ends where the end marker begins. If the
    // marker were not found, npos + 1 would wrap to 0 and the grid would start at the top of the
    // text.
    const std::size_t from = text.find('\n', text.find(marker)) + 1;
    const std::string grid = text.substr(from, text.find(end) - from);
    std::size_t at = 0;
    while (at < grid.size()) {
        std::size_t eol = grid.find("\r\n", at);
        if (eol == std::string::npos)
            eol = grid.size();
        std::string line = grid.substr(at, eol - at);
        // Steps over the CR LF. For a last line without one, eol is the grid's size, and this puts
        // at beyond it, which ends the loop.
        at = eol + 2;
        // Empty and "(null)" cells both become nothing between two tabs: the row
        // 1,Power,"",(null), turns into "1", "Power" and two empty cells, each with a tab after
        // it. Rows follow one another with no mark between them.
        line = replaceAll(line, "\"\"", "");
        line = replaceAll(line, "(null)", "");
        line = replaceAll(line, "\"", "");
        cells += replaceAll(line, ",", "\t");
    }
    seeds.Put("result_file", "golden-cells", FuzzInputBytes({1}, cells));

    // A small bitmap beside the file, and a bitmap that is not one.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    // The image is saved to memory, so no temporary file is needed; the buffer has to be open for
    // writing before save is called.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    // A zero byte parts the text from the bitmap. It is built by count because the literal "\0"
    // would be taken as an empty string.
    seeds.Put("history", "golden-bitmap",
              FuzzInputBytes({1}, text + std::string(1, '\0') + bitmap.toStdString()));
    // The first 40 bytes end inside the headers of the bitmap, which take at least 54 in the usual
    // Windows format, so no pixel is left.
    seeds.Put("history", "golden-bitmap-cut",
              FuzzInputBytes({1}, text + std::string(1, '\0') + bitmap.toStdString().substr(0, 40)));
}

} // namespace

int main(int argc, char** argv)
{
    // Status 2 means a wrong call, with nothing written; a missing golden file ends with status 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    // One object for the whole run: poll_reply, harmonics_reply and settings_dump get seeds from
    // ModelSeeds and FaultSeeds alike, and a second object would clear what the first had written.
    Seeds seeds{fs::path(argv[1])};
    for (const char* model : kModels)
        ModelSeeds(seeds, model);
    FaultSeeds(seeds);
    ConfigSeeds(seeds);
    ReportConfigSeeds(seeds);
    ResultSeeds(seeds);
    std::printf("%d seeds written\n", seeds.Count());
    return 0;
}
