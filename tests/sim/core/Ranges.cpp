// Range tables of the simulated instrument.
#include "core/Ranges.h"

#include "core/Scpi.h"

namespace sim {

namespace {

using Table = std::vector<std::string>;

// Range parameters, lowest range first.
const Table kVoltEchoCF3 = {"15.0V", "30.0V", "60.0V", "150.0V", "300.0V", "600.0V", "1000.0V"};
// Entry n is half of entry n in the CF3 table, so a range index keeps its place when the crest
// factor changes: index 3 is 150 V under CF3 and 75 V under CF6.
const Table kVoltEchoCF6 = {"7.5V", "15.0V", "30.0V", "75.0V", "150.0V", "300.0V", "500.0V"};
const Table kCurrentEchoCF3 = {"5.0mA",   "10.0mA", "20.0mA", "50.0mA", "100.0mA", "200.0mA",
                               "500.0mA", "1.000A", "2.000A", "5.000A", "10.000A", "20.000A"};
const Table kCurrentEchoCF6 = {"2.5mA",   "5.0mA",   "10.0mA",  "25.0mA",  "50.0mA",  "100.0mA",
                               "250.0mA", "500.0mA", "1.0000A", "2.5000A", "5.0000A", "10.0000A"};
// Three- and two-element families: seven entries, the high-current edition starts one later.
const Table kMultiCurrentEchoCF3 = {"500.0mA", "1.0A", "2.0A", "5.0A", "10.0A", "20.0A", "60.0A"};
// Seven entries serve two editions of six ranges each: the standard one uses the first six, up to
// "10.00A" here, the high-current one the last six, up to "30.00A".
const Table kMultiCurrentEchoCF6 = {"250.0mA", "500.0mA", "1.00A", "2.50A", "5.00A", "10.00A", "30.00A"};
const Table kExt1EchoCF3 = {"2.50V", "5.00V", "10.0V"};
const Table kExt1EchoCF6 = {"1.25V", "2.50V", "5.00V"};
const Table kExt2EchoCF3 = {"50.0mV", "100.0mV", "200.0mV", "500.0mV", "1.00V", "2.00V"};
// Differs from the newer table in the spelling of the last two entries only. RangeOfEcho compares
// texts, so "0.50V" is found with this table and "500.0mV" with the other.
const Table kExt2EchoCF6Old = {"25.0mV", "50.0mV", "100.0mV", "250.0mV", "0.50V", "1.00V"};
const Table kExt2EchoCF6 = {"25.0mV", "50.0mV", "100.0mV", "250.0mV", "500.0mV", "1.000V"};

// URAN and IRAN fields: the numeric reply carries five digits.
const Table kVoltFieldCF3 = {"15.000E+00", "30.000E+00", "60.000E+00", "150.00E+00",
                             "300.00E+00", "600.00E+00", "1000.0E+00"};
const Table kVoltFieldCF6 = {"7.5000E+00", "15.000E+00", "30.000E+00", "75.000E+00",
                             "150.00E+00", "300.00E+00", "500.00E+00"};
const Table kCurrentFieldCF3 = {"5.0000E-03", "10.000E-03", "20.000E-03", "50.000E-03", "100.00E-03",
                                "200.00E-03", "500.00E-03", "1.0000E+00", "2.0000E+00", "5.0000E+00",
                                "10.000E+00", "20.000E+00", "60.000E+00"};
// One list serves both families: single-element classes use entries 0 to 11, the others start at
// entry 6 or 7. It must stay in step with kCurrentScale, which is indexed the same way.
const Table kCurrentFieldCF6 = {"2.5000E-03", "5.0000E-03",  "10.000E-03", "25.000E-03", "50.000E-03",
                                "100.00E-03", "250.00E-03",  "500.00E-03", "1.0000E+00", "2.5000E+00",
                                "5.0000E+00", "10.0000E+00", "30.0000E+00"};
const Table kExt1FieldCF3 = {"2.5000E+00", "5.0000E+00", "10.000E+00"};
const Table kExt1FieldCF6 = {"1.2500E+00", "2.5000E+00", "5.0000E+00"};
const Table kExt2FieldCF3 = {"50.000E-03", "100.00E-03", "200.00E-03",
                             "500.00E-03", "1.0000E+00", "2.0000E+00"};
const Table kExt2FieldCF6 = {"25.000E-03", "50.000E-03", "100.00E-03",
                             "250.00E-03", "0.5000E+00", "1.0000E+00"};

// Full scale of the CF3 table; CF6 ranges use the same numbers at the same index.
const std::vector<double> kVoltScale = {15, 30, 60, 150, 300, 600, 1000};
const std::vector<double> kCurrentScale = {0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 60};
const std::vector<double> kExt1Scale = {2.5, 5, 10};
const std::vector<double> kExt2Scale = {0.05, 0.1, 0.2, 0.5, 1, 2};

bool Multi(const RangeContext& c) { return c.modelClass >= 3; }
// CF6A shares the CF6 tables, as does any value other than CF3.
bool CF6Tables(const RangeContext& c) { return c.crestFactor != CF3; }

// Offset of range index 0 in the thirteen-entry current tables.
int CurrentOffset(const RangeContext& c) { return Multi(c) ? 6 + (c.highCurrent ? 1 : 0) : 0; }

// Picks the table only. For currents of the multi-element classes the caller must still add
// EchoOffset to the index, or the high-current edition reads one range too low.
const Table& EchoTable(const RangeContext& c, RangeKind kind)
{
    bool cf6 = CF6Tables(c);
    switch (kind) {
    case RangeKind::Volt:
        return cf6 ? kVoltEchoCF6 : kVoltEchoCF3;
    case RangeKind::Current:
        if (Multi(c))
            return cf6 ? kMultiCurrentEchoCF6 : kMultiCurrentEchoCF3;
        return cf6 ? kCurrentEchoCF6 : kCurrentEchoCF3;
    case RangeKind::Ext1:
        return cf6 ? kExt1EchoCF6 : kExt1EchoCF3;
    case RangeKind::Ext2:
    default:
        if (!cf6)
            return kExt2EchoCF3;
        // Only class 2 with firmware below 1.08 gets the old spelling; classes 3 and 4 use the
        // newer one whatever their firmware.
        return c.modelClass == 2 && c.firmware < 1.08 ? kExt2EchoCF6Old : kExt2EchoCF6;
    }
}

// Must agree with CurrentOffset. High-current index 0 is entry 1 here, "1.0A", and entry 7 in the
// thirteen-entry tables, which is also 1 A.
int EchoOffset(const RangeContext& c, RangeKind kind)
{
    return kind == RangeKind::Current && Multi(c) && c.highCurrent ? 1 : 0;
}

} // namespace

int RangeCount(const RangeContext& context, RangeKind kind)
{
    switch (kind) {
    case RangeKind::Volt:
        // The single-element classes stop at index 5, so the 1000 V entry is out of their reach
        // although the table holds it.
        return Multi(context) ? 7 : 6;
    case RangeKind::Current:
        return Multi(context) ? 6 : 12;
    case RangeKind::Ext1:
        return context.modelClass >= 2 ? 3 : 0;
    case RangeKind::Ext2:
    default:
        return context.modelClass >= 2 ? 6 : 0;
    }
}

std::string RangeEcho(const RangeContext& context, RangeKind kind, int index)
{
    // The index is checked against the count before the offset is added. The highest high-current
    // index, 5, then lands on entry 6, the last of the seven.
    if (index < 0 || index >= RangeCount(context, kind))
        return {};
    return EchoTable(context, kind)[index + EchoOffset(context, kind)];
}

// Matches the text, not the value: "15V" does not find "15.0V". The candidates come from the
// current context, so "7.5V" is found under CF6 but not under CF3.
int RangeOfEcho(const RangeContext& context, RangeKind kind, const std::string& parameter)
{
    std::string wanted = Upper(Trim(parameter));
    for (int i = 0; i < RangeCount(context, kind); ++i)
        if (Upper(RangeEcho(context, kind, i)) == wanted)
            return i;
    return -1;
}

std::string RangeQueryReply(const RangeContext& context, RangeKind kind, int index)
{
    return RangeListReply(RangeEcho(context, kind, index));
}

std::string RangeItemField(const RangeContext& context, RangeKind kind, int index)
{
    if (index < 0 || index >= RangeCount(context, kind))
        return {};
    bool cf6 = CF6Tables(context);
    switch (kind) {
    case RangeKind::Volt:
        return (cf6 ? kVoltFieldCF6 : kVoltFieldCF3)[index];
    case RangeKind::Current:
        // Class 3 under CF6 at index 0 reads entry 6, "250.00E-03", the same range that RangeEcho
        // gives as "250.0mA".
        return (cf6 ? kCurrentFieldCF6 : kCurrentFieldCF3)[index + CurrentOffset(context)];
    case RangeKind::Ext1:
        return (cf6 ? kExt1FieldCF6 : kExt1FieldCF3)[index];
    case RangeKind::Ext2:
    default:
        return (cf6 ? kExt2FieldCF6 : kExt2FieldCF3)[index];
    }
}

// Returns the CF3 number whatever the crest factor is: index 3 of the voltage ranges gives 150
// under CF6 too. AutoRange does the halving itself.
double RangeFullScale(const RangeContext& context, RangeKind kind, int index)
{
    if (index < 0 || index >= RangeCount(context, kind))
        return 0;
    switch (kind) {
    case RangeKind::Volt:
        return kVoltScale[index];
    case RangeKind::Current:
        return kCurrentScale[index + CurrentOffset(context)];
    case RangeKind::Ext1:
        return kExt1Scale[index];
    case RangeKind::Ext2:
    default:
        return kExt2Scale[index];
    }
}

int AutoRange(const RangeContext& context, RangeKind kind, double rms)
{
    int count = RangeCount(context, kind);
    // CF6 ranges hold half of the CF3 full scale.
    double factor = CF6Tables(context) ? 0.5 : 1.0;
    // With 230 V under CF3 the 150 V range is too small and 300 V holds it, index 4. Under CF6 the
    // limits are halved, so index 4 holds only 150 V and index 5 is picked.
    for (int i = 0; i < count; ++i)
        if (rms <= RangeFullScale(context, kind, i) * factor)
            return i;
    // A reading above all ranges stays on the highest one. A kind without ranges gives 0, which
    // RangeEcho then answers with an empty text.
    return count > 0 ? count - 1 : 0;
}

std::string RangeListReply(const std::string& parameter)
{
    std::string trimmed = Trim(parameter);
    std::string upper = Upper(trimmed);
    if (upper == "ALL" || upper == "OFF")
        return upper;
    std::vector<std::string> fields = SplitFields(trimmed);
    for (std::string& field : fields) {
        std::string f = Trim(field);
        std::string unitUpper = Upper(f);
        // The two-letter units must be tested before the single letters. Otherwise "5.0mA" would
        // match the final A and turn into "5.0mE+00".
        if (unitUpper.size() >= 2 && (unitUpper.substr(unitUpper.size() - 2) == "MA" ||
                                      unitUpper.substr(unitUpper.size() - 2) == "MV"))
            field = f.substr(0, f.size() - 2) + "E-03";
        else if (!unitUpper.empty() && (unitUpper.back() == 'A' || unitUpper.back() == 'V'))
            field = f.substr(0, f.size() - 1) + "E+00";
        else
            field = f;
    }
    return JoinFields(fields);
}

} // namespace sim
