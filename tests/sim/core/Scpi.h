// Splitting a received command line into header, query mark and parameters,
// and the SCPI short form that makes long and short headers equal.
#pragma once

#include <string>
#include <vector>

namespace sim {

std::string Upper(std::string text);
std::string Trim(const std::string& text);
std::vector<std::string> SplitFields(const std::string& text, char separator = ',');
std::string JoinFields(const std::vector<std::string>& fields, char separator = ',');

// One command as the instrument reads it.
struct ScpiCommand {
    std::string text;   // the line without its terminator
    std::string upper;  // the same, upper-cased and trimmed
    std::string header; // upper-cased header, "?" included for a query
    std::string key;    // header in short form without the numeric suffix: ":DISP:ITEM?"
    int suffix = -1;    // numeric suffix of the last mnemonic (":DISPLAY:ITEM3" -> 3), -1 when none
    bool query = false;
    std::string params; // parameter text as sent (case kept), trimmed
};

ScpiCommand ParseCommand(const std::string& line);

// Short form of one mnemonic: the first four letters, three when the fourth is a vowel.
std::string ShortMnemonic(const std::string& upperMnemonic);

// Short form of a whole header (":SYSTEM:FIRMWARE:DATE?" -> ":SYST:FIRM:DATE?"),
// numeric suffixes kept (":NUMERIC:ITEM12" -> ":NUM:ITEM12"). The instrument's own
// mnemonics count in their long or short form only; any other text stays as sent.
std::string ShortHeader(const std::string& upperHeader);

} // namespace sim
