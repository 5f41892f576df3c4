// Measuring setup settings of the simulated power meter.
#include "core/SetupSettings.h"

#include <functional>
#include <vector>

namespace sim {

namespace {

// One value of a setting: how the instrument answers it and the parameters it takes for it.
struct Word {
    std::string Reply;
    std::vector<std::string> Spellings; // upper case; the reply itself is always taken too
};

// One row of the settings table. Get and Set exchange a position in the list that Words returns,
// not the value itself: for ":SYNC" 0 is VOLT, 1 is CURR and 2 is OFF. SetupCommand looks up the
// parameter in that list and stores its position, and SetupQuery answers the Reply found at the
// stored position. Reordering a list therefore changes what an already stored state means.
struct SetupSetting {
    std::string Header; // short form: ":SYNC"
    // When this is false, Find reports the setting as if its header were unknown.
    std::function<bool(const ModelInfo&)> Has;
    // Asked again for each command or query, because the list can differ between models.
    std::function<std::vector<Word>(const ModelInfo&)> Words;
    std::function<int(const SettingsState&, const ScreenState&)> Get;
    std::function<void(SettingsState&, ScreenState&, int)> Set;
};

bool Any(const ModelInfo&) { return true; }
bool Basic(const ModelInfo& m) { return m.ModelClass == 1; }
// Classes 2 and up pass here and class 1 passes Basic, so ":FILT" exists on class 1 alone while
// ":FILT:LINE" and ":FILT:FREQ" belong to the higher classes.
bool NotBasic(const ModelInfo& m) { return m.ModelClass >= 2; }
bool Multi(const ModelInfo& m) { return m.ModelClass >= 3; }

// OFF has to stay at position 0 and ON at 1, because Flag and the "v == 1" in the setters rely on
// it.
std::vector<Word> OffOn(const ModelInfo&) { return {{"0", {"OFF"}}, {"1", {"ON"}}}; }

// Sources of the harmonic analysis and of the automatic update rate.
std::vector<Word> ElementSources(const ModelInfo& m)
{
    // Without U2 and I2 the later sources move up: I1 is position 2 here and 3 in the full list. A
    // stored position has meaning only together with the model it was set for.
    if (m.ModelClass == 4)
        return {{"U1", {}}, {"U3", {}}, {"I1", {}}, {"I3", {}}};
    return {{"U1", {}}, {"U2", {}}, {"U3", {}}, {"I1", {}}, {"I2", {}}, {"I3", {}}};
}

std::vector<Word> DisplayPages(const ModelInfo& m)
{
    if (m.ModelClass == 1)
        return {{"MEAS", {"MEASUREMENT"}}, {"ENLA", {"ENLARGE"}}, {"INTE", {"INTEGRATOR"}}, {"SYST_INFO", {}},
                {"SYST_CONF", {}},         {"SETUP", {"SETU"}},   {"SETUP1", {"SETUP_1"}}};
    // The start-up names the first page by its short form on every model.
    std::vector<Word> pages = {
        {"MEASUREMENT", {"MEAS"}}, {"ENLARGE", {}}, {"INTEGRATOR", {}}, {"SYSTEM_INFO", {}}};
    // Both branches add two pages, so SETUP is at position 6 whichever is taken.
    if (m.ModelClass == 2)
        pages.insert(pages.end(), {{"SYSTEM_CONFIG", {}}, {"SCPI", {}}});
    else
        pages.insert(pages.end(), {{"SYSTEM_CONFIG1", {}}, {"SYSTEM_CONFIG2", {}}});
    pages.insert(pages.end(), {{"SETUP", {}}, {"AVERAGE", {}}, {"VA_RANGE_CONFIG", {}}});
    // Leaving these three out shifts what follows: SAVE_LOAD is at position 12 in the full list
    // and at 9 for an EEdition model.
    if (!m.EEdition)
        pages.insert(pages.end(), {{"EXT_RANGE_CONFIG", {}}, {"RATIO", {}}, {"EXTERNAL", {}}});
    pages.push_back({"SAVE_LOAD", {}});
    if (!m.EEdition)
        pages.push_back({"OPTION_D/A", {"OPTION_DA"}});
    pages.insert(pages.end(), {{"HARDCOPY", {}},
                               {"MATH", {}},
                               {"V_I_P_GRAPH", {"GRAPH"}},
                               {"HARMONICS_GRAPH", {}},
                               {"HARMONICS_LIST_GRAPH", {}}});
    return pages;
}

int Flag(bool on) { return on ? 1 : 0; }

const std::vector<SetupSetting>& Settings()
{
    // Built once on first use and not changed afterwards, so the pointers that Find hands out stay
    // valid.
    static const std::vector<SetupSetting> settings = {
        {":SYNC", Any,
         [](const ModelInfo&) -> std::vector<Word> {
             return {{"VOLT", {"VOLTAGE"}}, {"CURR", {"CURRENT"}}, {"OFF", {}}};
         },
         [](const SettingsState& s, const ScreenState&) { return s.SyncSource; },
         [](SettingsState& s, ScreenState&, int v) { s.SyncSource = v; }},
        {":FILT", Basic, OffOn, [](const SettingsState& s, const ScreenState&) { return Flag(s.Filter); },
         [](SettingsState& s, ScreenState&, int v) { s.Filter = v == 1; }},
        {":FILT:LINE", NotBasic, OffOn,
         [](const SettingsState& s, const ScreenState&) { return Flag(s.LineFilter); },
         [](SettingsState& s, ScreenState&, int v) { s.LineFilter = v == 1; }},
        {":FILT:FREQ", NotBasic, OffOn,
         [](const SettingsState& s, const ScreenState&) { return Flag(s.FreqFilter); },
         [](SettingsState& s, ScreenState&, int v) { s.FreqFilter = v == 1; }},
        {":ZERO", Any, OffOn, [](const SettingsState& s, const ScreenState&) { return Flag(s.AutoZero); },
         [](SettingsState& s, ScreenState&, int v) { s.AutoZero = v == 1; }},
        {":HARM:THD", Any,
         [](const ModelInfo&) -> std::vector<Word> {
             // These words have no second spelling, so "TOTAL" is not taken for "TOT".
             return {{"FUND", {}}, {"TOT", {}}, {"OFF", {}}};
         },
         [](const SettingsState& s, const ScreenState&) { return s.ThdMode; },
         [](SettingsState& s, ScreenState&, int v) { s.ThdMode = v; }},
        {":HARM:PLLS", Multi, ElementSources,
         [](const SettingsState& s, const ScreenState&) { return s.HarmPllSource; },
         [](SettingsState& s, ScreenState&, int v) { s.HarmPllSource = v; }},
        {":RATE", NotBasic,
         [](const ModelInfo&) -> std::vector<Word> {
             // Parameters are compared as text and not as numbers: "0.25S", "250MS" and
             // "250.0E-03" all select position 1, while "0.250S" matches nothing.
             return {{"100.0E-03", {"0.1S", "100MS"}},
                     {"250.0E-03", {"0.25S", "250MS"}},
                     {"500.0E-03", {"0.5S", "500MS"}},
                     {"1.00E+00", {"1S"}},
                     {"2.00E+00", {"2S"}},
                     {"5.00E+00", {"5S"}},
                     {"10.00E+00", {"10S"}},
                     {"20.00E+00", {"20S"}},
                     {"AUTO", {}}};
         },
         [](const SettingsState& s, const ScreenState&) { return s.UpdateRate; },
         [](SettingsState& s, ScreenState&, int v) { s.UpdateRate = v; }},
        // Sent with its unit, answered without it.
        {":RATE:AUTO:TIM", NotBasic,
         [](const ModelInfo&) -> std::vector<Word> {
             // "10S" and "10" both store position 2, and the query then answers "10".
             return {{"1", {"1S"}}, {"5", {"5S"}}, {"10", {"10S"}}, {"20", {"20S"}}};
         },
         [](const SettingsState& s, const ScreenState&) { return s.RateTimeout; },
         [](SettingsState& s, ScreenState&, int v) { s.RateTimeout = v; }},
        {":RATE:AUTO:SYNC", Multi, ElementSources,
         [](const SettingsState& s, const ScreenState&) { return s.RateTimeoutSync; },
         [](SettingsState& s, ScreenState&, int v) { s.RateTimeoutSync = v; }},
        {":MEAS:AVER:STAT", NotBasic, OffOn,
         [](const SettingsState& s, const ScreenState&) { return Flag(s.AvgState); },
         [](SettingsState& s, ScreenState&, int v) { s.AvgState = v == 1; }},
        {":MEAS:AVER:TYPE", NotBasic,
         [](const ModelInfo&) -> std::vector<Word> {
             return {{"LIN", {"LINEAR"}}, {"EXP", {"EXPONENT"}}};
         },
         [](const SettingsState& s, const ScreenState&) { return s.AvgType; },
         [](SettingsState& s, ScreenState&, int v) { s.AvgType = v; }},
        // The basic family averages 1 to 64 readings, the others 8 to 64.
        {":MEAS:AVER:COUN", Any,
         [](const ModelInfo& m) -> std::vector<Word> {
             // AvgCount holds the position and not the number of readings: 8 readings are position
             // 3 on class 1 and position 0 on the others.
             if (m.ModelClass == 1)
                 return {{"1", {}}, {"2", {}}, {"4", {}}, {"8", {}}, {"16", {}}, {"32", {}}, {"64", {}}};
             return {{"8", {}}, {"16", {}}, {"32", {}}, {"64", {}}};
         },
         [](const SettingsState& s, const ScreenState&) { return s.AvgCount; },
         [](SettingsState& s, ScreenState&, int v) { s.AvgCount = v; }},
        {":MEAS:MHOL", Any, OffOn, [](const SettingsState& s, const ScreenState&) { return Flag(s.MaxHold); },
         [](SettingsState& s, ScreenState&, int v) { s.MaxHold = v == 1; }},
        {":SYST:LCD", Any, OffOn, [](const SettingsState&, const ScreenState& d) { return Flag(d.LcdOn); },
         [](SettingsState&, ScreenState& d, int v) { d.LcdOn = v == 1; }},
        {":DISP:PAGE", Any, DisplayPages, [](const SettingsState&, const ScreenState& d) { return d.Page; },
         [](SettingsState&, ScreenState& d, int v) { d.Page = v; }},
    };
    return settings;
}

// Takes the header in short form and without "?". Whole headers are compared, so ":FILT" does not
// catch ":FILT:LINE". Each header stands in the table once, so the first match settles the answer.
const SetupSetting* Find(const ModelInfo& model, const std::string& shortHeader)
{
    for (const SetupSetting& setting : Settings())
        if (setting.Header == shortHeader)
            return setting.Has(model) ? &setting : nullptr;
    return nullptr;
}

// The harmonic order is set as "1," and the order, 1 to 50, and answered as the order alone.
constexpr int kMaxOrder = 50;

bool ParseOrder(const std::string& text, int& order)
{
    // Two digits at most keep the number below 100, so the sum cannot overflow. "07" is taken as
    // 7, while "0" and "51" fail the range test at the end.
    if (text.empty() || text.size() > 2)
        return false;
    // The output is overwritten even when the text is then refused, so a caller may use it only
    // after true. SetupCommand parses into a local for that reason.
    order = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        order = order * 10 + (c - '0');
    }
    return order >= 1 && order <= kMaxOrder;
}

} // namespace

std::optional<std::string> SetupQuery(const ModelInfo& model, const SettingsState& memory,
                                      const ScreenState& screen, const std::string& shortHeader)
{
    // The order is kept as the number itself and not as a position in a list, so it is handled
    // outside the table.
    if (shortHeader == ":HARM:ORD")
        return NotBasic(model) ? std::optional<std::string>(std::to_string(memory.HarmOrder)) : std::nullopt;
    const SetupSetting* setting = Find(model, shortHeader);
    if (setting == nullptr)
        return std::nullopt;
    std::vector<Word> words = setting->Words(model);
    int value = setting->Get(memory, screen);
    // The state may hold a position that this model's list does not reach, such as source 5 on
    // class 4, which has four sources. That gives no reply instead of a read past the end.
    if (value < 0 || value >= static_cast<int>(words.size()))
        return std::nullopt;
    return words[static_cast<size_t>(value)].Reply;
}

bool SetupCommand(const ModelInfo& model, SettingsState& memory, ScreenState& screen,
                  const ScpiCommand& command, std::optional<std::string>& reply)
{
    std::string header = command.key;
    // The key ends in "?" whenever ParseCommand sets query, so there is a character to remove. The
    // table holds its headers without the mark.
    if (command.query)
        header.pop_back();
    const bool order = header == ":HARM:ORD" && NotBasic(model);
    const SetupSetting* setting = order ? nullptr : Find(model, header);
    // False means that the command is none of this model's settings; the state and the reply are
    // then untouched. On class 1 ":HARM:ORD" ends here as well, since the table has no row for it.
    if (!order && setting == nullptr)
        return false;
    if (command.query) {
        // A query sent with parameters counts as handled, but reply stays as the caller passed it.
        if (command.params.empty())
            reply = SetupQuery(model, memory, screen, header);
        return true;
    }
    // ParseCommand keeps the case of the parameters, while the words in the table are upper case.
    const std::string value = Upper(Trim(command.params));
    if (order) {
        std::vector<std::string> fields = SplitFields(value);
        int n = 0;
        // "1, 7" stores 7, because both fields are trimmed. "7" alone, "2,7" and "1,51" leave the
        // order as it was, and the command still counts as handled.
        if (fields.size() == 2 && Trim(fields[0]) == "1" && ParseOrder(Trim(fields[1]), n))
            memory.HarmOrder = n;
        return true;
    }
    std::vector<Word> words = setting->Words(model);
    for (size_t i = 0; i < words.size(); ++i) {
        bool taken = value == words[i].Reply;
        for (const std::string& spelling : words[i].Spellings)
            taken = taken || value == spelling;
        // With ":FILT:LINE on" the value "ON" matches the second word, so Set receives 1 and the
        // next query answers "1". When no word matches, Set is not called and the result is still
        // true.
        if (taken) {
            setting->Set(memory, screen, static_cast<int>(i));
            break;
        }
    }
    return true;
}

} // namespace sim
