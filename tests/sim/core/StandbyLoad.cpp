// The standby load and the numeric field scripts of the simulated instrument.
#include "core/StandbyLoad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {

namespace {

// Computes the readings of a small load near 230 V and supplies the texts of numeric reply fields.
// StandbyReading works from the load, the element and the sample number and keeps nothing between
// calls. FieldScripts does keep state, a position in the list of texts of each item: Current reads
// without moving it and Advance moves all scripts together, so all fields of one reply must be
// read before Advance is called.
constexpr double kPi = 3.14159265358979323846;

} // namespace

ElementReading StandbyReading(const LoadModel& load, int elementPart, uint64_t sample)
{
    ElementReading r;
    r.live = true;
    const double n = static_cast<double>(sample);
    // Each element has a block of 64 noise channels, of which offsets 1 to 9 are used, so elements
    // do not share noise.
    const uint64_t ch = 4096 + static_cast<uint64_t>(elementPart) * 64;
    r.urms = 230.0 + 0.8 * std::sin(2 * kPi * n / 43) + 0.05 * load.Noise(ch + 1, sample);
    r.fu = 50.0 + 0.01 * std::sin(2 * kPi * n / 13) + 0.002 * load.Noise(ch + 2, sample);
    r.fi = r.fu;
    r.uthd = 1.8 + 0.1 * std::sin(2 * kPi * n / 29) + 0.01 * load.Noise(ch + 3, sample);
    r.ithd = 60.0 + 5.0 * std::sin(2 * kPi * n / 41) + 0.1 * load.Noise(ch + 4, sample);
    r.cfu = 1.4142 + 0.005 * std::sin(2 * kPi * n / 23) + 0.0005 * load.Noise(ch + 5, sample);
    r.cfi = 3.2 + 0.2 * std::sin(2 * kPi * n / 31) + 0.01 * load.Noise(ch + 6, sample);
    r.pf = 0.45 + 0.05 * std::sin(2 * kPi * n / 67) + 0.002 * load.Noise(ch + 7, sample);
    // A charger idling: a few hundred milliwatts that rise past 1 W now and then.
    r.p = std::max(0.02, 0.6 + 0.55 * std::sin(2 * kPi * n / 97) + 0.01 * load.Noise(ch + 8, sample));
    // Current and reactive power follow from p and pf, so the values agree with each other: 0.6 W
    // at 0.45 gives 1.33 VA, and at 230 V about 5.8 mA.
    r.s = r.p / r.pf;
    r.irms = r.s / r.urms;
    r.q = std::sqrt(std::max(0.0, r.s * r.s - r.p * r.p));
    r.phi = std::acos(std::clamp(r.pf, -1.0, 1.0)) * 180.0 / kPi;
    r.udc = 0.02 + 0.005 * load.Noise(ch + 9, sample);
    r.uac = std::sqrt(std::max(0.0, r.urms * r.urms - r.udc * r.udc));
    r.umn = r.urms * 0.9985;
    r.urmn = r.urms * 0.9978;
    r.upk = r.urms * r.cfu;
    r.umk = -r.upk;
    r.idc = 0.0001;
    r.iac = r.irms;
    r.imn = r.irms * 0.98;
    r.irmn = r.irms * 0.97;
    r.ipk = r.irms * r.cfi;
    r.imk = -r.ipk;
    r.ppk = r.upk * r.ipk;
    r.pmk = -0.1 * r.p;
    r.mcr = r.cfi / r.cfu;
    return r;
}

void FieldScripts::Set(int function, int elementPart, std::vector<std::string> fields)
{
    // An empty list removes the script, so a stored one has at least one text, which Current needs
    // for its size() - 1.
    if (fields.empty()) {
        m_scripts.erase({function, elementPart});
        return;
    }
    m_scripts[{function, elementPart}] = Script{std::move(fields), 0};
}

void FieldScripts::Clear() { m_scripts.clear(); }

std::optional<std::string> FieldScripts::Current(int function, int elementPart) const
{
    auto found = m_scripts.find({function, elementPart});
    if (found == m_scripts.end())
        return std::nullopt;
    const Script& script = found->second;
    // Next runs on past the end, and the minimum holds it at the last text: two texts are given as
    // first, second, second.
    return script.Fields[std::min(script.Next, script.Fields.size() - 1)];
}

void FieldScripts::Advance()
{
    for (auto& [item, script] : m_scripts)
        ++script.Next;
}

std::string FieldOfValueText(const std::string& valueText)
{
    const size_t blank = valueText.find(' ');
    const std::string number = valueText.substr(0, blank);
    if (number == "Error")
        return "NAN";
    static const std::string prefixes = "munpkMGTPEZY";
    static const int powers[] = {-3, -6, -9, -12, 3, 6, 9, 12, 15, 18, 21, 24};
    int exponent = 0;
    // A unit of one letter has no prefix ("V"); a prefix stands before the unit ("kV", "mA").
    if (blank != std::string::npos && valueText.size() > blank + 2) {
        // The two tables pair by position, and case matters: "m" gives -3 and "M" gives 6. The "H"
        // of "Hz" is not listed, so its exponent stays 0.
        const size_t at = prefixes.find(valueText[blank + 1]);
        if (at != std::string::npos)
            exponent = powers[at];
    }
    char text[16];
    std::snprintf(text, sizeof text, "E%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return number + text;
}

} // namespace sim
