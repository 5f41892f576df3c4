// The unit under test of a standby power test: a small load at the line voltage, a few milliamperes and
// tens to hundreds of milliwatts that now and then pass 1 W, and field scripts that fix what each
// numeric reply carries per item.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/LoadModel.h"

namespace sim {

// One element of the standby load at sample n (deterministic from the load's seed).
ElementReading StandbyReading(const LoadModel& load, int elementPart, uint64_t sample);

// Field texts per item (function, element part), one per ":NUMERIC:VALUE?" reply in turn; after its
// last text an item keeps giving that one.
class FieldScripts
{
public:
    void Set(int function, int elementPart, std::vector<std::string> fields);
    void Clear();
    // The text the item gives in the reply being made, or none when it has no script.
    std::optional<std::string> Current(int function, int elementPart) const;
    // A reply has been made: every script moves on.
    void Advance();
    bool Empty() const { return m_scripts.empty(); }

private:
    struct Script {
        std::vector<std::string> Fields;
        size_t Next = 0;
    };
    std::map<std::pair<int, int>, Script> m_scripts;
};

// A field as the instrument writes it from a value text as the program shows it: "1.2345 kV" becomes
// "1.2345E+03", "500.00 mV" "500.00E-03", "Error" "NAN"; a text without unit keeps exponent 0.
std::string FieldOfValueText(const std::string& valueText);

} // namespace sim
