// The simulated instrument's scaling (PT and CT; VT, CT and SF per element), external
// sensor ratios and analog output, kept in its settings memory so that the dumps carry them,
// and answered in the instrument's own forms: ratios with three decimals, element states as
// "VT,2,1" (all elements "VT,0,1,1,1"), channels as "WH,1" on the single-element family and
// "P,SIGM" on the multi-element families.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Instrument.h"

namespace sim {

namespace {

// Answers the scaling, sensor ratio and analog output commands from the settings memory.
// ScalingOutput reduces the command to its key, compares that with the headers the model class
// supports, and then either formats a stored value for a query or parses the parameters and stores
// them. Ratios are held as whole thousandths, so Thousandths and RatioText convert at the edges
// and no floating-point value is kept. Parameters are checked before anything is written, so a
// refused one leaves the setting as it was.
constexpr int kElements = 3;
constexpr int kMinRatio = 1;        // 0.001
// Lower limit for the PT and CT ratios of class 1; the other ratios may go down to kMinRatio.
constexpr int kMinPtCtRatio = 1000; // 1
constexpr int kMaxRatio = 9999999;  // 9999.999
constexpr int kMaxHours = 9999;
constexpr int kMaxMinutesSeconds = 59;

// The position of a token is the number stored in DAChannelItem and used by PresetItem, so
// reordering the list changes the meaning of both. kChannelItems must match its length.
const char* const kChannelTokens[] = {"U",  "I",  "P",  "S",   "Q",   "LAMB", "PHI", "FU",  "FI",
                                      "UP", "IP", "WH", "WHP", "WHM", "AH",   "AHP", "AHM", "NONE"};
constexpr int kChannelItems = 18;
const char* const kElementTokens[] = {"1", "2", "3", "SIGM"};

// Puts a long header through the command parser, so that it can be compared with a received
// command's key in the same form.
std::string KeyOf(const char* header) { return ParseCommand(header).key; }

// The short header without its query mark.
std::string BaseKey(const ScpiCommand& command)
{
    std::string key = command.key;
    if (command.query)
        key.pop_back();
    return key;
}

std::optional<bool> OnOff(const std::string& text)
{
    std::string t = Upper(Trim(text));
    if (t == "1" || t == "ON")
        return true;
    if (t == "0" || t == "OFF")
        return false;
    return std::nullopt;
}

// A number as the instrument takes it (decimal or with an exponent), in thousandths.
std::optional<int> Thousandths(const std::string& text, int min)
{
    std::string t = Trim(text);
    if (t.empty())
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(t.c_str(), &end);
    // The whole text must be a number: "2.5x" stops early and is refused, and so is "inf", which
    // strtod itself accepts.
    if (end == t.c_str() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    // Rounding comes before the limits, so 0.0006 becomes 1 and passes as 0.001. The limits come
    // before the cast, so a huge value cannot overflow the int.
    double scaled = std::round(value * 1000.0);
    if (scaled < min || scaled > kMaxRatio)
        return std::nullopt;
    return static_cast<int>(scaled);
}

std::string RatioText(int thousandths)
{
    char text[32];
    // The padding keeps the thousandths in place: 1005 gives "1.005" and 2500 gives "2.500".
    std::snprintf(text, sizeof text, "%d.%03d", thousandths / 1000, thousandths % 1000);
    return text;
}

std::string StateText(bool on) { return on ? "1" : "0"; }

int ChannelItem(const std::string& token)
{
    for (int i = 0; i < kChannelItems; ++i)
        if (token == kChannelTokens[i])
            return i;
    return -1;
}

// Gives the element part, 0 to 2 for "1" to "3" and 3 for "SIGM". The match is exact, so "SIGMA"
// gives -1.
int ChannelElement(const std::string& token)
{
    for (int i = 0; i < 4; ++i)
        if (token == kElementTokens[i])
            return i;
    return -1;
}

// The items of the preconfigured formats (0 Normal, 1 Integrator) on each channel.
int PresetItem(int format, int modelClass, int channel)
{
    // Channel n of class 2 takes entry n; on classes 3-4 four channels share an entry.
    static constexpr std::array<int, 4> normal2 = {0, 1, 2, 7};
    // The numbers are positions in kChannelTokens: 2, 11, 14 and 7 stand for P, WH, AH and FU.
    static constexpr std::array<int, 4> integ2 = {2, 11, 14, 7};
    static constexpr std::array<int, 3> normal34 = {0, 1, 2};
    static constexpr std::array<int, 3> integ34 = {2, 11, 14};
    if (modelClass == 2) {
        const std::size_t entry = static_cast<std::size_t>((channel - 1) % 4);
        return format == 1 ? integ2[entry] : normal2[entry];
    }
    // Channels 1 to 4 take entry 0, 5 to 8 entry 1 and 9 to 12 entry 2. Channel 6 in the
    // integrator format gets entry 1, which is WH.
    const std::size_t entry = static_cast<std::size_t>(((channel - 1) / 4) % 3);
    return format == 1 ? integ34[entry] : normal34[entry];
}

// The state and ratio of one scaling kind of an element.
bool& StateOf(ScalingState& s, const std::string& kind)
{
    // Any kind other than "CT" and "VT" ends up at the SF state, so callers must check the keyword
    // first. The result is a reference, and assigning to it changes the settings memory.
    return kind == "CT" ? s.CtOn : (kind == "VT" ? s.VtOn : s.SfOn);
}
int& RatioOf(ScalingState& s, const std::string& kind)
{
    return kind == "CT" ? s.CtRatio : (kind == "VT" ? s.VtRatio : s.SfRatio);
}

} // namespace

// The result is the reply text, or nothing for a set command and for a refused one. What tells
// those from a command that is not handled here is taken: it turns true once the header is
// recognised and its element, channel or kind fits, even if the value is then refused.
std::optional<std::string> Instrument::ScalingOutput(const ScpiCommand& command, bool& taken)
{
    taken = false;
    const ModelInfo& m = m_model;
    SettingsState& s = m_memory;
    const std::string key = BaseKey(command);
    const std::string params = Upper(Trim(command.params));
    const bool multi = m.ModelClass >= 3;
    // The E edition of class 2 has none of the settings below and leaves at the check after the
    // class 1 block, analog output included.
    const bool sensors = (m.ModelClass == 2 && !m.EEdition) || multi;

    // Class 1: PT and CT.
    if (m.ModelClass == 1) {
        for (const char* kind : {"PT", "CT"}) {
            const bool pt = kind[0] == 'P';
            const std::string header = std::string(":SCALING:") + kind;
            if (key == KeyOf((header + ":STATE").c_str())) {
                taken = true;
                if (command.query)
                    return params.empty() ? std::optional<std::string>(StateText(pt ? s.PtOn : s.CtOn))
                                          : std::nullopt;
                if (std::optional<bool> on = OnOff(params))
                    (pt ? s.PtOn : s.CtOn) = *on;
                return std::nullopt;
            }
            if (key == KeyOf((header + ":RATIO").c_str())) {
                taken = true;
                if (command.query)
                    return params.empty() ? std::optional<std::string>(RatioText(pt ? s.PtRatio : s.CtRatio))
                                          : std::nullopt;
                // A ratio of 0.5 is 500 thousandths, below the limit of 1000, and leaves the old
                // ratio in place.
                if (std::optional<int> ratio = Thousandths(params, kMinPtCtRatio))
                    (pt ? s.PtRatio : s.CtRatio) = *ratio;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    if (!sensors)
        return std::nullopt;

    // Scaling states: class 2 by number (1 VT, 2 CT, 3 SF), classes 3-4 by keyword and element.
    static const char* const kStateKinds[] = {"VT", "CT", "SFAC"};
    if (key == KeyOf(":SCALING:STATE")) {
        if (!multi) {
            const int number = command.suffix;
            if (number < 1 || number > 3)
                return std::nullopt;
            taken = true;
            // Class 2 keeps its settings in slot 0; classes 3 and 4 keep element n in slot n.
            bool& on = StateOf(s.Scaling[0], kStateKinds[number - 1]);
            if (command.query)
                return params.empty() ? std::optional<std::string>(StateText(on)) : std::nullopt;
            if (std::optional<bool> state = OnOff(params))
                on = *state;
            return std::nullopt;
        }
        std::vector<std::string> args = SplitFields(params);
        for (std::string& a : args)
            a = Trim(a);
        // On classes 3 and 4 the element is a parameter, so a number on the header is refused.
        if (command.suffix >= 0 || args.size() < 2)
            return std::nullopt;
        const std::string& kind = args[0];
        if (kind != "VT" && kind != "CT" && kind != "SFAC")
            return std::nullopt;
        char* end = nullptr;
        const long element = std::strtol(args[1].c_str(), &end, 10);
        // An empty field would parse as 0 and so address all elements, hence the separate test.
        // The limits also keep the element a valid slot index.
        if (args[1].empty() || *end != '\0' || element < 0 || element > kElements)
            return std::nullopt;
        taken = true;
        if (command.query) {
            if (args.size() != 2)
                return std::nullopt;
            if (element > 0)
                return kind + "," + args[1] + "," + StateText(StateOf(s.Scaling[element], kind));
            // Slot 0 belongs to no element on these classes, so the list runs over slots 1 to 3.
            std::string reply = kind + ",0";
            for (int e = 1; e <= kElements; ++e)
                reply += "," + StateText(StateOf(s.Scaling[e], kind));
            return reply;
        }
        // Setting needs exactly three fields, as in "VT,2,ON"; a missing or unreadable state
        // changes nothing.
        std::optional<bool> on = args.size() == 3 ? OnOff(args[2]) : std::nullopt;
        if (!on)
            return std::nullopt;
        // "CT,0,ON" switches all four slots, slot 0 included, while "CT,2,ON" touches slot 2 only.
        for (int e = 0; e <= kElements; ++e)
            if (element == 0 || e == element)
                StateOf(s.Scaling[e], kind) = *on;
        return std::nullopt;
    }

    // Scaling ratios: per element, or all elements at once on classes 3-4.
    for (const char* kind : {"VT", "CT", "SFACTOR"}) {
        const std::string field = kind[0] == 'S' ? "SFAC" : kind;
        const std::string header = std::string(":INPUT:SCALING:") + kind;
        if (key == KeyOf((header + ":ELEMENT").c_str())) {
            const int element = command.suffix;
            // Class 2 accepts element 1 only, and its ratio is then read from slot 0.
            if (element < 1 || element > (multi ? kElements : 1))
                return std::nullopt;
            taken = true;
            int& ratio = RatioOf(s.Scaling[static_cast<size_t>(multi ? element : 0)], field);
            if (command.query)
                return params.empty() ? std::optional<std::string>(RatioText(ratio)) : std::nullopt;
            if (std::optional<int> value = Thousandths(params, kMinRatio))
                ratio = *value;
            return std::nullopt;
        }
        // There is no query form. A query of this header matches nothing further down and returns
        // with taken still false.
        if (multi && !command.query && key == KeyOf((header + ":ALL").c_str())) {
            taken = true;
            if (std::optional<int> ratio = Thousandths(params, kMinRatio))
                for (ScalingState& slot : s.Scaling)
                    RatioOf(slot, field) = *ratio;
            return std::nullopt;
        }
    }

    // External sensor ratios: class 2 by number, classes 3-4 by element with the input named.
    if (!multi && key == KeyOf(":INPUT:CURRENT:SRATIO") && (command.suffix == 1 || command.suffix == 2)) {
        taken = true;
        int& ratio = s.ExtRatio[0][static_cast<size_t>(command.suffix - 1)];
        if (command.query)
            return params.empty() ? std::optional<std::string>(RatioText(ratio)) : std::nullopt;
        if (std::optional<int> value = Thousandths(params, kMinRatio))
            ratio = *value;
        return std::nullopt;
    }
    if (multi && key == KeyOf(":INPUT:CURRENT:SRATIO:ELEMENT")) {
        const int element = command.suffix;
        if (element < 1 || element > kElements)
            return std::nullopt;
        std::vector<std::string> args = SplitFields(params);
        for (std::string& a : args)
            a = Trim(a);
        // The input is the last field in both forms: "EXT1" alone in a query, "2.5,EXT1" when
        // setting. The field count is checked afterwards for each form.
        const std::string& input = args.empty() ? params : args.back();
        if (input != "EXT1" && input != "EXT2")
            return std::nullopt;
        taken = true;
        int& ratio = s.ExtRatio[static_cast<size_t>(element)][input == "EXT1" ? 0 : 1];
        if (command.query)
            return args.size() == 1 ? std::optional<std::string>(RatioText(ratio)) : std::nullopt;
        if (args.size() == 2)
            if (std::optional<int> value = Thousandths(args[0], kMinRatio))
                ratio = *value;
        return std::nullopt;
    }
    // Unlike the element form above, the number on this header picks the input, not the element,
    // and the ratio goes to that input in every row.
    if (multi && !command.query && key == KeyOf(":INPUT:CURRENT:SRATIO:ALL") &&
        (command.suffix == 1 || command.suffix == 2)) {
        taken = true;
        if (std::optional<int> value = Thousandths(params, kMinRatio))
            for (auto& slot : s.ExtRatio)
                slot[static_cast<size_t>(command.suffix - 1)] = *value;
        return std::nullopt;
    }

    // Analog output: only with the option.
    if (!m.DAOption)
        return std::nullopt;
    const int channels = multi ? 12 : 4;
    if (key == KeyOf(":AOUTPUT:PRESET")) {
        taken = true;
        if (command.query)
            return params.empty() ? std::optional<std::string>(s.DAFormat == 1 ? "INTEGRATE" : "NORMAL")
                                  : std::nullopt;
        if (params != "NORMAL" && params != "INTEGRATE")
            return std::nullopt;
        s.DAFormat = params == "INTEGRATE" ? 1 : 0;
        // A preset overwrites the item and element of each channel the class has. On class 3,
        // channel 6 after "INTEGRATE" holds WH with element part 1, answered as "WH,2".
        for (int n = 1; n <= channels; ++n) {
            s.DAChannelItem[n - 1] = PresetItem(s.DAFormat, m.ModelClass, n);
            s.DAChannelElement[n - 1] = (n - 1) % 4;
        }
        return std::nullopt;
    }
    if (key == KeyOf(":AOUTPUT:NORMAL:CHANNEL")) {
        const int n = command.suffix;
        if (n < 1 || n > channels)
            return std::nullopt;
        taken = true;
        if (command.query) {
            if (!params.empty())
                return std::nullopt;
            const std::string item = kChannelTokens[s.DAChannelItem[n - 1]];
            // Class 2 answers element "1" whatever is stored, since a preset also writes element
            // parts 1 to 3 there.
            return item + "," + (multi ? kElementTokens[s.DAChannelElement[n - 1]] : "1");
        }
        std::vector<std::string> args = SplitFields(params);
        for (std::string& a : args)
            a = Trim(a);
        const int item = args.empty() ? -1 : ChannelItem(args[0]);
        const int element = multi && args.size() == 2 ? ChannelElement(args[1]) : 0;
        // Classes 3 and 4 need item and element, class 2 the item alone. Both parts are checked
        // before either is stored, so a channel cannot end up half changed.
        if (item < 0 || element < 0 || args.size() != (multi ? 2u : 1u))
            return std::nullopt;
        s.DAChannelItem[n - 1] = item;
        s.DAChannelElement[n - 1] = element;
        return std::nullopt;
    }
    if (key == KeyOf(":AOUTPUT:IRTIME")) {
        taken = true;
        HmsTime& t = s.DAIntegTime;
        if (command.query)
            return params.empty() ? std::optional<std::string>(std::to_string(t.Hours) + "," +
                                                               std::to_string(t.Minutes) + "," +
                                                               std::to_string(t.Seconds))
                                  : std::nullopt;
        std::vector<std::string> args = SplitFields(params);
        if (args.size() != 3)
            return std::nullopt;
        // The three parts are gathered first and stored together. "1,60,0" fails at the minutes
        // and leaves the old time whole.
        int parts[3] = {};
        for (int i = 0; i < 3; ++i) {
            std::string a = Trim(args[i]);
            char* end = nullptr;
            const long value = std::strtol(a.c_str(), &end, 10);
            // Only the hours may exceed 59. The limit is tested on the long, before the cast to
            // int.
            if (a.empty() || *end != '\0' || value < 0 || value > (i == 0 ? kMaxHours : kMaxMinutesSeconds))
                return std::nullopt;
            parts[i] = static_cast<int>(value);
        }
        t = HmsTime{parts[0], parts[1], parts[2]};
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace sim
