// The simulated instrument's converter calibration record (":CAL:RECORD?").
#include "dump/CalRecord.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace sim {

namespace {

// Builds the calibration record of one element and answers the query for it. CalRecordReply checks
// the query and picks the element, CalRecordText lays out the ranges that the model class has, and
// CalCoefficientFor supplies the three numbers of each range. Those are hashed from the serial
// number, element, kind, range and field, so an instrument gives the same record each time without
// storing it. A refused request gives an empty text.
std::uint32_t Mix(std::uint32_t hash, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k) {
        hash ^= (value >> (8 * k)) & 0xFFu;
        hash *= 16777619u;
    }
    return hash;
}

// The order of mixing is part of the result: changing it changes the coefficients of the simulated
// instruments. The field number keeps the three values of one range apart.
std::uint32_t Hash(const ModelInfo& model, int element, CalKind kind, int range, int field)
{
    std::uint32_t hash = 2166136261u;
    for (char c : model.SerialNumber)
        hash = Mix(hash, static_cast<unsigned char>(c));
    hash = Mix(hash, static_cast<std::uint32_t>(element));
    hash = Mix(hash, static_cast<std::uint32_t>(kind));
    hash = Mix(hash, static_cast<std::uint32_t>(range));
    return Mix(hash, static_cast<std::uint32_t>(field));
}

struct KindSpan {
    CalKind Kind;
    int Ranges;
    const char* Tag;
};

// Writes millionths as a decimal number: 998000 becomes "0.998000". The value must not be
// negative, since the remainder would then print a minus sign of its own.
std::string Micro(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%06d", value / 1000000, value % 1000000);
    return text;
}

std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

CalCoefficient CalCoefficientFor(const ModelInfo& model, int element, CalKind kind, int range)
{
    // Gains within 0.2 % of one and zero codes within 30 of mid-scale, as a calibrated converter has.
    CalCoefficient c;
    // The remainder is 0 to 4000, so a gain lies between 0.998000 and 1.002000.
    c.PositiveGainMicro = 998000 + static_cast<int>(Hash(model, element, kind, range, 0) % 4001);
    c.NegativeGainMicro = 998000 + static_cast<int>(Hash(model, element, kind, range, 1) % 4001);
    // The remainder is 0 to 60, which gives codes from 32738 to 32798 around 32768.
    c.ZeroCode = 32738 + static_cast<int>(Hash(model, element, kind, range, 2) % 61);
    return c;
}

std::string CalRecordText(const ModelInfo& model, int element)
{
    bool multi = model.ModelClass == 3 || model.ModelClass == 4;
    std::vector<KindSpan> spans;
    if (multi) {
        // Class 3 has elements 1 to 3 and class 4 only 1 and 3; the other classes use element 0.
        if (element < 1 || element > 3 || (model.ModelClass == 4 && element == 2))
            return "";
        spans = {{CalKind::Volt, 7, "U"},
                 {CalKind::Current, 6, "I"},
                 {CalKind::Ext1, 3, "EXT1R"},
                 {CalKind::Ext2, 6, "EXT2R"}};
    } else if (model.ModelClass == 2) {
        if (element != 0)
            return "";
        spans = {{CalKind::Volt, 6, "U"},
                 {CalKind::Current, 12, "I"},
                 {CalKind::Ext1, 3, "EXT1R"},
                 {CalKind::Ext2, 6, "EXT2R"}};
    } else {
        if (element != 0)
            return "";
        spans = {{CalKind::Volt, 6, "U"}, {CalKind::Current, 12, "I"}};
    }
    // Class 1 sends bare values, 18 ranges of three, without tags, sum or end mark.
    bool prefixed = model.ModelClass != 1;

    std::vector<std::string> fields;
    long checksum = 0;
    for (const KindSpan& span : spans) {
        for (int range = 0; range < span.Ranges; ++range) {
            CalCoefficient c = CalCoefficientFor(model, element, span.Kind, range);
            // Ranges count from 0 in the hash but from 1 in the tag, so the first voltage gain is
            // tagged "U1A:".
            std::string tag = std::string(span.Tag) + std::to_string(range + 1);
            const std::string values[3] = {Micro(c.PositiveGainMicro), Micro(c.NegativeGainMicro),
                                           std::to_string(c.ZeroCode)};
            for (int part = 0; part < 3; ++part) {
                std::string prefix = prefixed ? tag + "ABC"[part] + ":" : "";
                fields.push_back(prefix + values[part]);
            }
            // Only the last three digits of each gain count: 0.999250, 1.001100 and code 32770 add
            // 250 + 100 + 32770 = 33120.
            checksum += c.PositiveGainMicro % 1000 + c.NegativeGainMicro % 1000 + c.ZeroCode;
        }
    }
    if (prefixed) {
        fields.push_back("SUM:" + std::to_string(checksum % 65536));
        fields.push_back("END");
        // Put on after the sum and the end mark, so the first field reads "CAL:U1A:" and its
        // value.
        fields.front() = "CAL:" + fields.front();
    }

    std::string text;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            text += ',';
        text += fields[k];
    }
    return text;
}

std::string CalRecordReply(const ModelInfo& model, const std::string& upperQuery)
{
    static const std::string head = ":CAL:RECORD?";
    std::string query = Trimmed(upperQuery);
    // The comparison is exact, so the query must already be upper case.
    if (query.compare(0, head.size(), head) != 0)
        return "";
    std::string rest = query.substr(head.size());
    bool multi = model.ModelClass == 3 || model.ModelClass == 4;
    if (rest.empty())
        return multi ? "" : CalRecordText(model, 0);
    // A blank has to separate the element number, so ":CAL:RECORD?2" is refused, as is any
    // parameter on a model with a single element.
    if (!multi || !std::isspace(static_cast<unsigned char>(rest[0])))
        return "";
    std::string number = Trimmed(rest);
    if (number.size() != 1 || number[0] < '1' || number[0] > '3')
        return "";
    // Element 2 of class 4 passes the digit test above and is turned down in CalRecordText.
    return CalRecordText(model, number[0] - '0');
}

} // namespace sim
