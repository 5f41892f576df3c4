// Command line parsing for the simulated instrument.
#include "core/Scpi.h"

#include <cctype>

namespace sim {

// Turns a received line into a ScpiCommand whose key is the same for long and short headers.
// ParseCommand strips the line end, cuts the text at the first blank and upper-cases the header,
// and ShortPath then replaces each mnemonic it knows by its short form. ShortHeader takes the same
// walk but keeps the numeric suffixes. The header functions compare upper-case text only, so a
// caller has to upper-case first.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    // The unsigned cast keeps bytes of 0x80 and above from comparing as negative and being cut off
    // as blanks.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

// N separators give N + 1 fields: "1,,2" gives three with an empty one in the middle, and an empty
// text gives one empty field. Fields are not trimmed.
std::vector<std::string> SplitFields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string JoinFields(const std::vector<std::string>& fields, char separator)
{
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += separator;
        text += fields[i];
    }
    return text;
}

std::string ShortMnemonic(const std::string& upperMnemonic)
{
    // The length test comes first, so an empty text returns before its first character is read.
    if (upperMnemonic.size() <= 4 || upperMnemonic[0] == '*')
        return upperMnemonic;
    char fourth = upperMnemonic[3];
    bool vowel = fourth == 'A' || fourth == 'E' || fourth == 'I' || fourth == 'O' || fourth == 'U';
    // "VOLTAGE" has T in fourth place and gives "VOLT"; "NUMERIC" has E there and gives "NUM".
    return upperMnemonic.substr(0, vowel ? 3 : 4);
}

namespace {

// Long forms of the mnemonics the instrument knows. A mnemonic is taken in its long or
// its short form; anything else stays as sent, so a misspelt header stays unknown.
const std::vector<std::string>& LongMnemonics()
{
    static const std::vector<std::string> names = {
        "AOUTPUT",     "AVERAGING", "CFACTOR", "CHANNEL", "COMMUNICATE", "COUNT",     "CURRENT",
        "DISPLAY",     "ELEMENT",   "ERROR",   "FILTER",  "FIRMWARE",    "FORMAT",    "FREQUENCY",
        "FUNCTION",    "HARMONICS", "HEADER",  "INPUT",   "INTEGRATE",   "IRTIME",    "MEASURE",
        "MHOLD",       "NORMAL",    "NUMBER",  "NUMERIC", "ORDER",       "PLLSOURCE", "PRESET",
        "PROCESSOR",   "RANGE",     "RCONFIG", "RECALL",  "RECORD",      "REMOTE",    "RESET",
        "SCALING",     "SFACTOR",   "SRATIO",  "START",   "STATE",       "STATUS",    "STORE",
        "SYNCHRONIZE", "SYSTEM",    "TIMEOUT", "TIMER",   "VALUE",       "VERBOSE",   "VOLTAGE"};
    return names;
}

// Some long forms share a short form: STATE and STATUS both give "STAT", TIMEOUT and TIMER both
// "TIM", so a key cannot tell them apart.
std::string CanonicalMnemonic(const std::string& upperMnemonic)
{
    for (const std::string& name : LongMnemonics()) {
        std::string brief = ShortMnemonic(name);
        if (upperMnemonic == name || upperMnemonic == brief)
            return brief;
    }
    return upperMnemonic;
}

// Splits "ITEM12" into "ITEM" and 12.
void SplitSuffix(const std::string& mnemonic, std::string& letters, int& suffix)
{
    size_t end = mnemonic.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(mnemonic[end - 1])))
        --end;
    letters = mnemonic.substr(0, end);
    suffix = -1;
    // At most six digits are converted, which keeps std::stoi within the range of int. A longer
    // run of digits, or a text of digits alone, stays whole in letters with suffix -1.
    if (end < mnemonic.size() && end > 0 && mnemonic.size() - end <= 6)
        suffix = std::stoi(mnemonic.substr(end));
    else
        letters = mnemonic;
}

std::string ShortPath(const std::string& upperHeader, bool keepSuffix, int* lastSuffix)
{
    std::string result;
    bool query = !upperHeader.empty() && upperHeader.back() == '?';
    // The mark comes off first, since the digits of "ITEM3?" would otherwise not stand at the end.
    std::string path = query ? upperHeader.substr(0, upperHeader.size() - 1) : upperHeader;
    if (lastSuffix != nullptr)
        *lastSuffix = -1;
    size_t start = 0;
    while (start <= path.size()) {
        size_t colon = path.find(':', start);
        std::string part = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!part.empty()) {
            std::string letters;
            int suffix = -1;
            SplitSuffix(part, letters, suffix);
            result += CanonicalMnemonic(letters);
            // The number is written back without leading zeros, so "ITEM03" becomes "ITEM3".
            if (suffix >= 0 && keepSuffix)
                result += std::to_string(suffix);
            // Each mnemonic overwrites the suffix of the one before: ":CHANNEL2:RANGE" ends with
            // -1.
            if (lastSuffix != nullptr)
                *lastSuffix = suffix;
        }
        if (colon == std::string::npos)
            break;
        result += ':';
        start = colon + 1;
    }
    if (query)
        result += '?';
    return result;
}

} // namespace

std::string ShortHeader(const std::string& upperHeader) { return ShortPath(upperHeader, true, nullptr); }

ScpiCommand ParseCommand(const std::string& line)
{
    ScpiCommand command;
    std::string text = line;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    command.text = text;
    std::string trimmed = Trim(text);
    command.upper = Upper(trimmed);
    // ":NUMERIC:ITEM3 U,1" is cut here into the header ":NUMERIC:ITEM3", with key ":NUM:ITEM" and
    // suffix 3, and the parameters "U,1". In ":RATE ?" the mark falls into the parameters, so that
    // line is no query.
    size_t blank = trimmed.find_first_of(" \t");
    std::string head = blank == std::string::npos ? trimmed : trimmed.substr(0, blank);
    command.header = Upper(head);
    command.params = blank == std::string::npos ? std::string() : Trim(trimmed.substr(blank));
    command.query = !command.header.empty() && command.header.back() == '?';
    command.key = ShortPath(command.header, false, &command.suffix);
    return command;
}

} // namespace sim
