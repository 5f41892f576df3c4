// Command handling of the simulated power meter.
#include "core/Instrument.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Blocks.h"
#include "core/DumpSource.h"
#include "core/Models.h"
#include "core/NumberFormat.h"
#include "dump/FramDump.h"
#include "platform/Clock.h"

namespace sim {

namespace {

// Size of m_items. Positions run from 1 to this number on the wire and from 0 in the vector.
constexpr int kMaxItems = 200;
constexpr double kPi = 3.14159265358979323846;

// Functions of the basic family's 29 items, in its own order.
const int kClass1Functions[] = {FnU,  FnUPP,  FnUMP, FnI,   FnIPP, FnIMP, FnP,    FnPPP,  FnPMP,  FnS,
                                FnQ,  FnLAMB, FnCFU, FnCFI, FnPHI, FnFU,  FnFI,   FnUTHD, FnITHD, FnTIME,
                                FnWH, FnWHP,  FnWHM, FnAH,  FnAHP, FnAHM, FnURAN, FnIRAN, FnWARN};

// Accepts plain digits with blanks around them, no sign. On failure value keeps what it had, so
// callers can pass a preset variable.
bool ParseInt(const std::string& text, int& value)
{
    std::string t = Trim(text);
    // Nine digits at most, so that the largest number, 999999999, still fits an int and atoi
    // cannot overflow.
    if (t.empty() || t.size() > 9)
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    value = std::atoi(t.c_str());
    return true;
}

// Expects text that is already upper-cased: "on" would count as off.
bool OnText(const std::string& upper) { return upper == "1" || upper == "ON"; }

// How a remembered setting reads back.
enum class Echo { Same, IntegMode };

// Settings the instrument takes and reads back as they were sent (or in the form noted).
const std::map<std::string, Echo>& KnownSettings()
{
    static const std::map<std::string, Echo> known = [] {
        std::map<std::string, Echo> m;
        // Keyed by the short form, because Generic looks headers up through the same ShortHeader
        // call.
        auto add = [&m](const std::string& header, Echo echo) { m[ShortHeader(header)] = echo; };
        for (const char* h : {":COMMUNICATE:HEADER", ":COMMUNICATE:VERBOSE", ":HOLD",
                              ":DISPLAY:NUMERIC:FORMAT", ":DISPLAY:NUMERIC:PAGE", ":INTEGRATE:ELEMENT",
                              ":STORE:STATE", ":INTEGRATE:FUNCTION", ":COMMUNICATE:REMOTE"})
            add(h, Echo::Same);
        add(":INTEGRATE:MODE", Echo::IntegMode);
        return m;
    }();
    return known;
}

// Adds (amount > 0) or drops (amount < 0) fields behind the first, keeping the first and last.
std::string ChangeFieldCount(const std::string& text, int amount)
{
    // "a,b,c" becomes "a,b,b,b,c" with amount 2 and "a,c" with amount -1. Keeping the outer fields
    // preserves the markers at both ends of a harmonics reply.
    std::vector<std::string> fields = SplitFields(text);
    if (amount > 0) {
        std::string copy = fields.size() > 1 ? fields[1] : fields[0];
        fields.insert(fields.begin() + (fields.size() > 1 ? 1 : 0), static_cast<size_t>(amount), copy);
    } else {
        for (int i = 0; i < -amount && !fields.empty(); ++i) {
            // With two fields left the last one goes, then the first, so a large negative amount
            // ends in an empty text instead of an error.
            if (fields.size() > 2)
                fields.erase(fields.begin() + 1);
            else
                fields.pop_back();
        }
        if (fields.empty())
            return {};
    }
    return JoinFields(fields);
}

// Sorts faults into the two phases of Handle: true for those that act on a finished reply, false
// for those handled before the command is carried out. GpibBusStatus falls under false as well,
// and TakeFaults sorts it out separately.
bool ReplyKind(FaultKind kind)
{
    switch (kind) {
    case FaultKind::NoReply:
    case FaultKind::SplitReply:
    case FaultKind::NoTerminator:
    case FaultKind::Delay:
    case FaultKind::GpibTimeout:
    case FaultKind::GpibReadError:
    case FaultKind::ReplaceReply:
    case FaultKind::DumpLength:
    case FaultKind::HeaderName:
    case FaultKind::HeaderCount:
    case FaultKind::FieldCount:
    case FaultKind::WaveLength:
    case FaultKind::HarmonicsMarkers:
        return true;
    default:
        return false;
    }
}

// Faults after which nothing more happens to the command.
bool Terminal(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Silence:
    case FaultKind::CloseConnection:
    case FaultKind::HangUp:
    case FaultKind::GpibWriteError:
    case FaultKind::NoReply:
    case FaultKind::GpibTimeout:
    case FaultKind::GpibReadError:
        return true;
    default:
        return false;
    }
}

} // namespace

// No lock is needed here, as no other thread can know the object yet. The model must be in place
// before ResetState, which sizes the range tables from it.
Instrument::Instrument(ModelInfo model, uint64_t seed) : m_model(std::move(model)), m_load(seed)
{
    m_clock = [] { return GetTickCount(); };
    ResetState();
}

// Puts the measuring state at its start values for m_model. Called by the constructor and by
// SetModel, which holds m_mutex. What a test has set up stays: faults, fixed and scripted fields,
// harmonics and wave data, the silent and standby flags, the terminator, handlers, reply sources
// and the log.
void Instrument::ResetState()
{
    m_mode = ModeACDC;
    m_crestFactor = CF3;
    m_voltAuto = true;
    m_currentAuto = true;
    // Taken after the crest factor is set, since the context carries it and the range counts below
    // are asked with it.
    RangeContext context = Context();
    m_voltRange = RangeCount(context, RangeKind::Volt) - 1;
    m_currentRange = RangeCount(context, RangeKind::Current) - 1;
    // A model without external inputs has a count of 0, and the index must not become -1.
    m_ext1Range = std::max(0, RangeCount(context, RangeKind::Ext1) - 1);
    m_ext2Range = std::max(0, RangeCount(context, RangeKind::Ext2) - 1);
    m_currentInput = 0;
    m_rangeSkipping = false;
    for (int kind = 0; kind < kRangeKindCount; ++kind) {
        // One flag per range of the kind, all kept. The vectors keep this size until the next
        // reset; TakeRangeSettings and RangeSkipping fill them without resizing.
        m_kept[kind].assign(static_cast<size_t>(RangeCount(context, static_cast<RangeKind>(kind))), true);
        // 0 stands for no jump range. Otherwise the value is the range index plus one.
        m_peakOver[kind] = 0;
    }
    m_thdOff = false;
    m_memory = DefaultSettingsState(m_model);
    m_screen = ScreenState{};
    m_remote = false;
    m_warn = m_model.ModelClass >= 3 ? "00000000" : "0000";
    m_warnQueue.clear();
    m_optionReplies.clear();
    m_errors.clear();
    m_numericCount = 15;
    m_items.assign(kMaxItems, NumericItem{});
    for (int i = 0; i < kMaxItems; ++i) {
        // The default list repeats to fill all positions: on class 1 position 30 holds FnU again
        // after the 29 functions. The other classes count through function numbers, starting over
        // after 41 or 42.
        if (m_model.ModelClass == 1)
            m_items[i].function = kClass1Functions[i % 29];
        else
            m_items[i].function = i % (m_model.ModelClass == 2 ? 41 : 42);
    }
    // The front panel starts with the items the program also lists first.
    static const char* rows1[] = {"U", "I", "P", "S", "FU", "LAMB", "Q", "FI"};
    static const char* rows2[] = {"U", "I", "P", "S", "FU", "UTHD", "LAMB", "Q", "FI", "ITHD"};
    // Index 0 stays unused because display rows count from 1. Rows above the model's number stay
    // empty.
    m_display.fill({});
    // DisplayRows must not exceed the lists above, which have 8 entries for class 1 and 10 for the
    // others.
    for (int row = 1; row <= DisplayRows(m_model.ModelClass); ++row)
        m_display[row] = m_model.ModelClass == 1 ? rows1[row - 1] : std::string(rows2[row - 1]) + ",1";
    m_integ = IntegratorState{};
    m_settings.clear();
    m_sample = 0;
    m_numericReplies = 0;
}

// Model and state change under one lock, so a command on another thread cannot meet the new model
// with range tables of the old one.
void Instrument::SetModel(const ModelInfo& model)
{
    std::lock_guard lock(m_mutex);
    m_model = model;
    ResetState();
}

ModelInfo Instrument::Model() const
{
    std::lock_guard lock(m_mutex);
    return m_model;
}

void Instrument::SetSerialTerminator(Terminator terminator)
{
    std::lock_guard lock(m_mutex);
    m_terminator = terminator;
}

Terminator Instrument::SerialTerminator() const
{
    std::lock_guard lock(m_mutex);
    return m_terminator;
}

// Changes the load's seed alone; the sample counter runs on from where it is.
void Instrument::SetSeed(uint64_t seed)
{
    std::lock_guard lock(m_mutex);
    m_load.SetSeed(seed);
}

void Instrument::SetMeasureMode(int mode)
{
    std::lock_guard lock(m_mutex);
    // Relies on the mode values being in ascending order: class 1 ends at ModeACDC, the others at
    // ModeVMean. A mode outside is ignored.
    if (mode >= ModeDC && mode <= (m_model.ModelClass == 1 ? ModeACDC : ModeVMean))
        m_mode = mode;
}

int Instrument::MeasureMode() const
{
    std::lock_guard lock(m_mutex);
    return m_mode;
}

// Sets the factor and nothing else. The ":CFAC" command also moves the manual ranges on classes 2
// to 4, which this setter leaves alone.
void Instrument::SetCrestFactor(int crestFactor)
{
    std::lock_guard lock(m_mutex);
    if (crestFactor >= CF3 && crestFactor <= (m_model.ModelClass == 1 ? CF6 : CF6A))
        m_crestFactor = crestFactor;
}

void Instrument::SetWarnFlags(const std::string& flags)
{
    std::lock_guard lock(m_mutex);
    m_warn = flags;
}

std::string Instrument::WarnFlags() const
{
    std::lock_guard lock(m_mutex);
    return m_warn;
}

// Replaces a queue that is still waiting. Each ":REC:WARN?" takes the next entry, and the last one
// taken stays as the current flags.
void Instrument::QueueWarnFlags(const std::vector<std::string>& flags)
{
    std::lock_guard lock(m_mutex);
    m_warnQueue.assign(flags.begin(), flags.end());
}

// Fixes the field that Field returns for this function and part until ClearItemFields. The part
// counts from 0, with 3 for the sum on classes 3 and 4.
void Instrument::SetItemField(const std::string& keyword, int elementPart, const std::string& field)
{
    std::lock_guard lock(m_mutex);
    // Keywords are looked up in the class 4 list whatever the present model is, so a field can be
    // set before SetModel. An unknown keyword is ignored.
    int function = FunctionOfKeyword(4, Upper(keyword));
    if (function >= 0)
        m_itemFields[{function, elementPart}] = field;
}

void Instrument::ClearItemFields()
{
    std::lock_guard lock(m_mutex);
    m_itemFields.clear();
    m_fieldScripts.Clear();
}

// Takes no lock itself, because SetItemField takes it.
void Instrument::SetItemValueText(const std::string& keyword, int elementPart, const std::string& valueText)
{
    SetItemField(keyword, elementPart, FieldOfValueText(valueText));
}

// Scripted fields go before a field fixed by SetItemField. The script moves on once per numeric
// reply, not once per item read.
void Instrument::ScriptItemFields(const std::string& keyword, int elementPart,
                                  const std::vector<std::string>& fields)
{
    std::lock_guard lock(m_mutex);
    int function = FunctionOfKeyword(4, Upper(keyword));
    if (function >= 0)
        m_fieldScripts.Set(function, elementPart, fields);
}

void Instrument::ScriptItemValueTexts(const std::string& keyword, int elementPart,
                                      const std::vector<std::string>& texts)
{
    std::vector<std::string> fields;
    for (const std::string& text : texts)
        fields.push_back(FieldOfValueText(text));
    ScriptItemFields(keyword, elementPart, fields);
}

int Instrument::NumericReplies() const
{
    std::lock_guard lock(m_mutex);
    return m_numericReplies;
}

// The standby load shows on classes 1 and 2; ReadingOf passes over the flag on the others.
void Instrument::SetStandbyLoad(bool standby)
{
    std::lock_guard lock(m_mutex);
    m_standby = standby;
}

void Instrument::SetHarmonicsAmplitudes(int elementPart, const std::vector<std::string>& volt,
                                        const std::vector<std::string>& current)
{
    std::lock_guard lock(m_mutex);
    // Two empty lists bring back the computed spectrum. If one list is given, the other block
    // reads "0" for each of its orders.
    if (volt.empty() && current.empty())
        m_harmonics.erase(elementPart);
    else
        m_harmonics[elementPart] = {volt, current};
}

// Works like SetHarmonicsAmplitudes: two empty lists return to the computed wave. Waveform fits
// the given codes to the block length, so any number of codes will do.
void Instrument::SetWaveCodes(int elementPart, const std::vector<uint16_t>& volt,
                              const std::vector<uint16_t>& current)
{
    std::lock_guard lock(m_mutex);
    if (volt.empty() && current.empty())
        m_waveCodes.erase(elementPart);
    else
        m_waveCodes[elementPart] = {volt, current};
}

// Lets a test turn codes back into volts with the factor Waveform uses. Under auto ranging the
// factor depends on the present sample, so ask for it before the next numeric poll.
double Instrument::WaveVoltsPerCode(int elementPart) const
{
    std::lock_guard lock(m_mutex);
    return PerCode(elementPart, true);
}

double Instrument::WaveMilliampsPerCode(int elementPart) const
{
    std::lock_guard lock(m_mutex);
    // PerCode answers in amperes, hence the factor to milliamperes.
    return PerCode(elementPart, false) * 1000.0;
}

void Instrument::PushError(const std::string& entry)
{
    std::lock_guard lock(m_mutex);
    m_errors.push_back(entry);
}

size_t Instrument::ErrorCount() const
{
    std::lock_guard lock(m_mutex);
    return m_errors.size();
}

void Instrument::SetSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

bool Instrument::Silent() const
{
    std::lock_guard lock(m_mutex);
    return m_silent;
}

void Instrument::AddFault(const Fault& fault)
{
    std::lock_guard lock(m_mutex);
    // A count of 0 would never be counted down to its removal in TakeFaults and would act like -1,
    // so such a fault is not stored.
    if (fault.count != 0)
        m_faults.push_back(fault);
}

void Instrument::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

size_t Instrument::PendingFaults() const
{
    std::lock_guard lock(m_mutex);
    return m_faults.size();
}

// Serves the bus calls that carry no command line. The call name is compared whole and without
// regard to case; the faults of the other kinds are left for Handle.
std::optional<Fault> Instrument::TakeBusFault(const std::string& call)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->kind != FaultKind::GpibBusStatus || Upper(it->match) != Upper(call))
            continue;
        // Copied first, because the erase below ends the life of the entry. A count of -1 is not
        // counted down, so that fault stays.
        Fault fault = *it;
        if (it->count > 0 && --it->count == 0)
            m_faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

// The source runs inside Handle with m_mutex held and gets the upper-cased query. An empty source
// brings back the built-in dump, and an empty text from it leaves the query unanswered.
void Instrument::SetDumpSource(QuerySource source)
{
    std::lock_guard lock(m_mutex);
    m_dumpSource = std::move(source);
}

// Same rules as for SetDumpSource, applied to ":CAL:REC?".
void Instrument::SetCalRecordSource(QuerySource source)
{
    std::lock_guard lock(m_mutex);
    m_calSource = std::move(source);
}

// An empty function brings back the tick count. Set the clock while the integrator is stopped:
// lastMs holds a stamp of the clock in use, and a stamp of another clock would give a meaningless
// step.
void Instrument::SetClock(std::function<uint32_t()> nowMs)
{
    std::lock_guard lock(m_mutex);
    m_clock = nowMs ? std::move(nowMs) : std::function<uint32_t()>([] { return GetTickCount(); });
}

// Handlers are asked in the order they were added and before Execute, so they can replace built-in
// commands. The first one that returns true ends the search.
void Instrument::AddCommandHandler(CommandHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers.push_back(std::move(handler));
}

// A device clear leaves everything as it is, pending faults and settings included.
void Instrument::DeviceClear() {}

// --- transcript ---

void Instrument::AppendLog(const std::string& line)
{
    // The listener is copied under the lock and called after it is released. Called inside, a
    // listener that reads Log or LogSize would lock m_logMutex a second time.
    std::function<void(const std::string&)> listener;
    {
        std::lock_guard lock(m_logMutex);
        m_log.push_back(line);
        listener = m_logListener;
    }
    m_logChanged.notify_all();
    if (listener)
        listener(line);
}

std::vector<std::string> Instrument::Log() const
{
    std::lock_guard lock(m_logMutex);
    return m_log;
}

void Instrument::ClearLog()
{
    std::lock_guard lock(m_logMutex);
    m_log.clear();
}

size_t Instrument::LogSize() const
{
    std::lock_guard lock(m_logMutex);
    return m_log.size();
}

// The count is the total number of lines since the last ClearLog, not the number of new ones.
// Returns false when the time runs out first; the condition also covers wake-ups without a new
// line.
bool Instrument::WaitForLog(size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_logMutex);
    return m_logChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return m_log.size() >= count; });
}

// The listener runs on the thread that calls Handle, for each line logged and before the command
// is carried out.
void Instrument::SetLogListener(std::function<void(const std::string&)> listener)
{
    std::lock_guard lock(m_logMutex);
    m_logListener = std::move(listener);
}

// --- state read-back ---

int Instrument::NumericCount() const
{
    std::lock_guard lock(m_mutex);
    return m_numericCount;
}

NumericItem Instrument::NumericItemAt(int position) const
{
    std::lock_guard lock(m_mutex);
    // A position outside the table gives function -1, which no taken item has.
    return position >= 1 && position <= kMaxItems ? m_items[position - 1] : NumericItem{-1, 0};
}

std::string Instrument::DisplayItem(int row) const
{
    std::lock_guard lock(m_mutex);
    return row >= 1 && row <= 10 ? m_display[row] : std::string();
}

bool Instrument::Integrating() const
{
    std::lock_guard lock(m_mutex);
    return m_integ.running;
}

// Whole seconds, cut off and not rounded. The value dates from the last time the integrator was
// advanced by a start, a stop or a numeric poll; this call does not advance it.
int Instrument::IntegratorSeconds() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_integ.seconds);
}

bool Instrument::Remote() const
{
    std::lock_guard lock(m_mutex);
    return m_remote;
}

// Takes the header in long or short form, with or without the question mark. The settings memory
// is asked first, then the texts kept by Generic, which come back as they were sent and not in
// their read-back form.
std::string Instrument::Setting(const std::string& header) const
{
    std::lock_guard lock(m_mutex);
    std::string upper = Upper(Trim(header));
    if (!upper.empty() && upper.back() == '?')
        upper.pop_back();
    if (std::optional<std::string> setup = SetupQuery(m_model, m_memory, m_screen, ShortHeader(upper)))
        return *setup;
    auto it = m_settings.find(ShortHeader(upper));
    return it == m_settings.end() ? std::string() : it->second;
}

bool Instrument::RangeSkippingOn() const
{
    std::lock_guard lock(m_mutex);
    return m_rangeSkipping;
}

std::vector<bool> Instrument::KeptRanges(RangeKind kind) const
{
    std::lock_guard lock(m_mutex);
    return m_kept[static_cast<int>(kind)];
}

// 0 when the jump is off, otherwise the range index plus one.
int Instrument::PeakOverJump(RangeKind kind) const
{
    std::lock_guard lock(m_mutex);
    return m_peakOver[static_cast<int>(kind)];
}

// Gives the stored index even while auto ranging is on; EffectiveRange tells which range is in
// use.
int Instrument::ManualRange(RangeKind kind) const
{
    std::lock_guard lock(m_mutex);
    switch (kind) {
    case RangeKind::Volt:
        return m_voltRange;
    case RangeKind::Current:
        return m_currentRange;
    case RangeKind::Ext1:
        return m_ext1Range;
    case RangeKind::Ext2:
    default:
        return m_ext2Range;
    }
}

// 0 is the direct input, 1 and 2 are the external ones.
int Instrument::CurrentInput() const
{
    std::lock_guard lock(m_mutex);
    return m_currentInput;
}

// Goes through DumpState because the range fields inside m_memory are not updated by the range
// commands.
SettingsState Instrument::Memory() const
{
    std::lock_guard lock(m_mutex);
    return DumpState();
}

void Instrument::SetMemory(const SettingsState& memory)
{
    std::lock_guard lock(m_mutex);
    m_memory = memory;
    // The live range members must be loaded as well, or the next dump would overwrite the given
    // values with the old ones.
    TakeRangeSettings(memory);
    m_thdOff = m_memory.ThdMode == 2;
}

// Each "*OPT?" takes one reply, and the last one repeats from then on. An empty list returns to
// the answer derived from the model.
void Instrument::QueueOptionReplies(const std::vector<std::string>& replies)
{
    std::lock_guard lock(m_mutex);
    m_optionReplies.assign(replies.begin(), replies.end());
}

uint64_t Instrument::Sample() const
{
    std::lock_guard lock(m_mutex);
    return m_sample;
}

// --- the exchange ---

bool Instrument::Matches(const Fault& fault, const ScpiCommand& command) const
{
    if (!fault.match.empty()) {
        std::string match = Upper(fault.match);
        // Compares with the start of the command as sent, so ":DISPLAY:ITEM1" also matches
        // ":DISPLAY:ITEM10 P,1". Setting exact avoids that, but then the parameters must be part
        // of the match.
        return fault.exact ? command.upper == match : command.upper.rfind(match, 0) == 0;
    }
    // Without a match text the short key decides, so long and short spellings of a query count
    // alike.
    const std::string& key = command.key;
    switch (fault.kind) {
    case FaultKind::DumpLength:
        return key == ":REC:FRAM?";
    case FaultKind::HeaderName:
    case FaultKind::HeaderCount:
        return key == ":NUM:HEAD?";
    case FaultKind::FieldCount:
        return key == ":NUM:VAL?" || key == ":REC:THD:ALL?";
    case FaultKind::WaveLength:
        // A prefix test, as the voltage, current and combined waveform queries share this
        // beginning.
        return key.rfind(":REC:PROC:AD:", 0) == 0;
    case FaultKind::HarmonicsMarkers:
        return key == ":REC:THD:ALL?";
    default:
        return true;
    }
}

// Handle calls this twice: before carrying out the command, and again once there is a reply. Picks
// the due faults in the order they were added and uses up one count of each. A reply fault stays
// pending while commands give no reply.
std::vector<Fault> Instrument::TakeFaults(const ScpiCommand& command, bool replyPhase, bool hasReply)
{
    std::vector<Fault> taken;
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        bool phase = ReplyKind(it->kind) == replyPhase && it->kind != FaultKind::GpibBusStatus;
        // Refusing concerns settings only; a query passes it by.
        bool applies = phase && Matches(*it, command) && (!replyPhase || hasReply) &&
                       !(it->kind == FaultKind::Refuse && command.query);
        if (!applies) {
            ++it;
            continue;
        }
        // Skipping counts the commands the fault would have applied to. With skip 2 and count 1,
        // the third matching command is hit.
        if (it->skip > 0) {
            --it->skip;
            ++it;
            continue;
        }
        // One fault of a kind per command; a fault that ends the exchange leaves the rest for later.
        bool twice = false;
        // Two Delay faults with count 1 thus act on two successive commands instead of adding up
        // on one.
        for (const Fault& f : taken)
            twice = twice || f.kind == it->kind;
        if (twice) {
            ++it;
            continue;
        }
        // Stored before the count goes down, since the entry may be erased there.
        taken.push_back(*it);
        FaultKind kind = it->kind;
        if (it->count > 0 && --it->count == 0)
            it = m_faults.erase(it);
        else
            ++it;
        // The faults behind it keep their counts. With NoReply and then Delay waiting, the first
        // query gets no answer and the second a late one.
        if (Terminal(kind))
            break;
    }
    return taken;
}

// The one way in for a command line. Parses and logs it, applies the early faults, asks the
// handlers or Execute for a reply text, applies the reply faults, then adds the terminator and
// cuts the pieces. Returns no reply or exactly one.
std::vector<Reply> Instrument::Handle(const std::string& line, Link link)
{
    ScpiCommand command = ParseCommand(line);
    if (command.upper.empty())
        return {};
    // Logged before the silence and fault checks, so the log also shows commands that were refused
    // or left unanswered. It comes before the lock, so a listener can call the instrument's state
    // methods.
    AppendLog(command.text);

    std::lock_guard lock(m_mutex);
    if (m_silent)
        return {};

    bool refused = false;
    for (const Fault& fault : TakeFaults(command, false, false)) {
        switch (fault.kind) {
        case FaultKind::Silence:
            // The command that sets off the silence is itself neither carried out nor answered.
            m_silent = true;
            return {};
        case FaultKind::CloseConnection:
        // The link goes down before the command is carried out, so the state stays as it was.
        case FaultKind::HangUp: {
            Reply reply;
            reply.action =
                fault.kind == FaultKind::HangUp ? ReplyAction::HangUp : ReplyAction::CloseConnection;
            return {reply};
        }
        case FaultKind::GpibWriteError: {
            Reply reply;
            reply.action = ReplyAction::GpibWriteError;
            reply.gpibError = fault.gpibError;
            return {reply};
        }
        case FaultKind::Refuse:
            refused = true;
            break;
        default:
            break;
        }
    }
    // Leaving before Execute is what keeps the old value for the read-back.
    if (refused)
        return {};

    // Any command that gets this far puts the instrument in remote state. It has to be set before
    // Execute, where ":COMM:REM" may switch it off again.
    m_remote = true;
    bool binary = false;
    std::optional<std::string> text;
    bool taken = false;
    for (const CommandHandler& handler : m_handlers) {
        // A handler that returns true without setting a text has dealt with the command, and no
        // reply goes out.
        if (handler(command, text)) {
            taken = true;
            break;
        }
    }
    if (!taken)
        text = Execute(command, link, binary);
    // A setting or an unanswered query ends here, so the reply faults remain for a later command.
    if (!text)
        return {};

    Reply reply;
    bool terminator = true;
    int parts = 1;
    int splitDelay = 0;
    int delay = 0;
    // The order of adding matters: a replaced text followed by a field count fault changes the
    // fields of the new text.
    for (const Fault& fault : TakeFaults(command, true, true)) {
        switch (fault.kind) {
        // The command has already been carried out. A lost numeric reply still moves the sample
        // on, and a lost ":STAT:ERR?" still takes its error.
        case FaultKind::NoReply:
            return {};
        case FaultKind::ReplaceReply:
            *text = fault.text;
            break;
        case FaultKind::DumpLength:
            // Zeros are added at the end or characters cut from it: -5 turns 311 characters into
            // 306. A cut as long as the text or longer leaves it empty.
            if (fault.amount > 0)
                text->append(static_cast<size_t>(fault.amount), '0');
            else
                text->resize(text->size() > static_cast<size_t>(-fault.amount) ? text->size() + fault.amount
                                                                               : 0);
            break;
        case FaultKind::HeaderName: {
            std::vector<std::string> names = SplitFields(*text);
            // Positions count from 1, and one outside the header changes nothing.
            if (fault.position >= 1 && fault.position <= static_cast<int>(names.size())) {
                std::string& name = names[fault.position - 1];
                // Without a text of its own the fault still makes the name a wrong one by adding
                // an "x".
                name = fault.text.empty() ? name + "x" : fault.text;
                *text = JoinFields(names);
            }
            break;
        }
        case FaultKind::HeaderCount:
        case FaultKind::FieldCount:
            *text = ChangeFieldCount(*text, fault.amount);
            break;
        // Works on the text before the terminator, so CR LF still follows the lengthened or
        // shortened data.
        case FaultKind::WaveLength:
            if (fault.amount > 0)
                text->append(static_cast<size_t>(fault.amount), 'U');
            else
                text->resize(text->size() > static_cast<size_t>(-fault.amount) ? text->size() + fault.amount
                                                                               : 0);
            break;
        case FaultKind::HarmonicsMarkers: {
            // The element the query asked for tells which markers now stand in the reply. A
            // handler may have answered a form ElementArgument does not know, hence the fallback
            // to 0.
            int own = ElementArgument(command);
            int other = fault.position - 1;
            int cls = m_model.ModelClass;
            for (bool voltage : {true, false})
                for (bool start : {true, false}) {
                    std::string from = HarmonicsMarker(cls, own < 0 ? 0 : own, voltage, start);
                    // Position 0 takes the class 1 form "V_S". Position 2 takes the class 3 form
                    // "V2_S", whatever the class of the present model.
                    std::string to = fault.position == 0 ? HarmonicsMarker(1, 0, voltage, start)
                                                         : HarmonicsMarker(3, other, voltage, start);
                    if (fault.text == "lower")
                        for (char& c : to)
                            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    // Start markers are searched from the front and end markers from the back, and
                    // each is replaced once.
                    size_t at = start ? text->find(from) : text->rfind(from);
                    if (at != std::string::npos)
                        text->replace(at, from.size(), to);
                }
            break;
        }
        case FaultKind::NoTerminator:
            terminator = false;
            break;
        case FaultKind::SplitReply:
            // At least one part, as the number is a divisor below.
            parts = std::max(1, fault.parts);
            splitDelay = fault.delayMs;
            break;
        case FaultKind::Delay:
            delay += fault.delayMs;
            break;
        // The reply has no pieces: the action alone tells the front-end how the next read ends.
        case FaultKind::GpibTimeout:
            reply.action = ReplyAction::GpibTimeout;
            return {reply};
        case FaultKind::GpibReadError:
            reply.action = ReplyAction::GpibReadError;
            reply.gpibError = fault.gpibError;
            return {reply};
        default:
            break;
        }
    }

    std::string bytes = *text;
    // A waveform block ends in CR LF even on the serial link; the chosen serial terminator applies
    // to the text replies.
    if (terminator)
        bytes += binary || link != Link::Serial ? std::string("\r\n") : TerminatorText(m_terminator);
    size_t size = bytes.size();
    // Rounded up, so 10 bytes in 3 parts go out as 4, 4 and 2. Short replies can give fewer pieces
    // than asked: 5 bytes in 4 parts make 2, 2 and 1.
    size_t step = std::max<size_t>(1, (size + parts - 1) / parts);
    // An empty text without terminator still gets one empty piece, so that the reply is not taken
    // for one with nothing to write.
    for (size_t at = 0; at < size || reply.pieces.empty(); at += step) {
        ReplyPiece piece;
        piece.bytes = at < size ? bytes.substr(at, step) : std::string();
        // The first piece carries the delay of the whole reply, the later ones the pause between
        // pieces.
        piece.delayMs = reply.pieces.empty() ? delay : splitDelay;
        reply.pieces.push_back(std::move(piece));
        if (at >= size)
            break;
    }
    return {reply};
}

// Carries out one command by its short key; Handle holds m_mutex. No value means no reply, both
// for a setting and for a query that is not answered. Sets binary for waveform blocks and leaves
// it alone otherwise.
std::optional<std::string> Instrument::Execute(const ScpiCommand& command, Link link, bool& binary)
{
    const std::string& key = command.key;
    const ModelInfo& m = m_model;

    if (key == "*IDN?")
        return m.Manufacturer + "," + m.Model + "," + m.SerialNumber + "," + m.Firmware;
    if (key == "*CLS") {
        m_errors.clear();
        return std::nullopt;
    }
    if (key == "*OPT?") {
        if (!m_optionReplies.empty()) {
            std::string chosen = m_optionReplies.front();
            // The last reply is not removed, so it answers the later queries too.
            if (m_optionReplies.size() > 1)
                m_optionReplies.pop_front();
            return chosen;
        }
        // The E edition of class 2 reports "NONE" even with the option fitted.
        if (m.DAOption && m.ModelClass == 2 && !m.EEdition)
            return std::string("DA4");
        if (m.DAOption && m.ModelClass >= 3)
            return std::string("DA12");
        return std::string("NONE");
    }
    if (key == ":SYST:FIRM:DATE?")
        return m.FirmwareDate;
    if (key == ":STAT:ERR?") {
        // Reading an error removes it, oldest first. The empty list reads differently on class 1.
        if (!m_errors.empty()) {
            std::string entry = m_errors.front();
            m_errors.pop_front();
            return entry;
        }
        return m.ModelClass == 1 ? std::string("No Error") : std::string("0,\"No error\"");
    }
    if (key == ":REC:FRAM?") {
        // DumpState and not m_memory, because the ranges in use live in members of their own.
        std::string dump =
            m_dumpSource ? m_dumpSource(command.upper) : DumpReply(DumpState(), m, command.upper);
        return dump.empty() ? std::nullopt : std::optional<std::string>(dump);
    }
    if (key == ":CAL:REC?") {
        std::string record =
            m_calSource ? m_calSource(command.upper) : DefaultCalRecordReply(m, command.upper);
        return record.empty() ? std::nullopt : std::optional<std::string>(record);
    }
    if (key == ":REC:WARN?") {
        if (!command.params.empty())
            return std::nullopt;
        if (!m_warnQueue.empty()) {
            // The new flags stay in m_warn, so the warning item of the numeric reply shows them as
            // well.
            m_warn = m_warnQueue.front();
            m_warnQueue.pop_front();
        }
        return m_warn;
    }
    if (key == ":NUM:NUMB") {
        int count = 0;
        // A count outside 1 to 200 is ignored and the old one stays.
        if (ParseInt(command.params, count) && count >= 1 && count <= kMaxItems)
            m_numericCount = count;
        return std::nullopt;
    }
    if (key == ":NUM:NUMB?")
        return std::to_string(m_numericCount);
    if (key == ":NUM:ITEM" || key == ":NUM:ITEM?")
        return ItemCommand(command);
    if (key == ":NUM:HEAD?")
        return NumericHeader();
    if (key == ":NUM:VAL?")
        return command.params.empty() ? std::optional<std::string>(NumericValues()) : std::nullopt;
    if (key == ":DISP:ITEM" || key == ":DISP:ITEM?")
        return DisplayCommand(command);
    if (key == ":REC:THD:ALL?")
        return Harmonics(command);
    if (key == ":REC:PROC:AD:ALL?" || key == ":REC:PROC:AD:VOLT?" || key == ":REC:PROC:AD:CURR?") {
        std::optional<std::string> block = Waveform(command, link);
        // Set just when a block exists, so Handle ends it in CR LF on any link.
        binary = block.has_value();
        return block;
    }
    static const char* rangeKeys[] = {":MODE",      ":MODE?",      ":VOLT:RANG", ":VOLT:RANG?",
                                      ":CURR:RANG", ":CURR:RANG?", ":VOLT:AUTO", ":VOLT:AUTO?",
                                      ":CURR:AUTO", ":CURR:AUTO?", ":CFAC",      ":CFAC?"};
    for (const char* rangeKey : rangeKeys)
        if (key == rangeKey)
            return Ranges(command);
    static const char* skippingKeys[] = {
        ":RCON",       ":RCON?",          ":VOLT:CONF",       ":VOLT:CONF?",    ":CURR:CONF",
        ":CURR:CONF?", ":CURR:EXTS:CONF", ":CURR:EXTS:CONF?", ":VOLT:POJ",      ":VOLT:POJ?",
        ":CURR:POJ",   ":CURR:POJ?",      ":CURR:EXTS:POJ",   ":CURR:EXTS:POJ?"};
    for (const char* skippingKey : skippingKeys)
        if (key == skippingKey)
            return RangeSkipping(command);
    if (key == ":INT:STAR" || key == ":INT:STOP" || key == ":INT:RES") {
        Integrator(command);
        return std::nullopt;
    }
    // Notes the value for the settings memory without ending the command. The checks below still
    // see it, and Generic can keep the text for the read-back.
    KeepIntegratorSetting(command);
    // The set time reads back as the instrument keeps it: a time it did not take leaves the old one.
    static const std::string timerQuery = ParseCommand(":INTEGRATE:TIMER?").key;
    if (key == timerQuery) {
        if (!command.params.empty())
            return std::nullopt;
        const HmsTime& time = m_memory.IntegTime;
        // Numbers without leading zeros: one and a half hours read "1,30,0".
        return std::to_string(time.Hours) + "," + std::to_string(time.Minutes) + "," +
               std::to_string(time.Seconds);
    }
    std::optional<std::string> setupReply;
    if (SetupCommand(m, m_memory, m_screen, command, setupReply)) {
        // The flag copies a setting the command may just have changed; Field uses it to blank the
        // distortion items.
        m_thdOff = m_memory.ThdMode == 2;
        return setupReply;
    }
    // No return here: the text goes on to Generic, which keeps it for the read-back.
    if (key == ":COMM:REM")
        m_remote = OnText(Upper(command.params));
    bool taken = false;
    std::optional<std::string> scaling = ScalingOutput(command, taken);
    if (taken)
        return scaling;
    return Generic(command);
}

// --- remembered settings ---

std::optional<std::string> Instrument::Generic(const ScpiCommand& command)
{
    // The header of a query still has its question mark, which must go so that setting and query
    // share one entry.
    std::string header = command.header;
    if (command.query)
        header.pop_back();
    std::string shortHeader = ShortHeader(header);

    auto known = KnownSettings().find(shortHeader);
    if (known == KnownSettings().end())
        return std::nullopt; // unknown: logged, no reply
    if (!command.query) {
        // Kept as sent; upper-casing and trimming happen when it is read back.
        m_settings[shortHeader] = command.params;
        return std::nullopt;
    }
    if (!command.params.empty())
        return std::nullopt;
    auto it = m_settings.find(shortHeader);
    // A known setting that was not sent since the last reset gets no answer.
    if (it == m_settings.end())
        return std::nullopt;
    std::string value = Upper(Trim(it->second));
    switch (known->second) {
    case Echo::Same:
        return value;
    case Echo::IntegMode:
        // From class 2 up, standard mode is sent as "STAN" but reads back as "NORM".
        return m_model.ModelClass >= 2 && value == "STAN" ? std::string("NORM") : value;
    }
    return value;
}

// --- ranges, crest factor and mode ---

RangeContext Instrument::Context() const
{
    // Built anew for each use, because the crest factor changes between commands and decides on
    // the set of ranges.
    RangeContext context;
    context.modelClass = m_model.ModelClass;
    context.highCurrent = m_model.HighCurrent;
    context.firmware = FirmwareNumber(m_model.Firmware);
    context.crestFactor = m_crestFactor;
    return context;
}

std::optional<std::string> Instrument::Ranges(const ScpiCommand& command)
{
    const std::string& key = command.key;
    std::string upper = Upper(command.params);
    RangeContext context = Context();
    int cls = m_model.ModelClass;

    if (key == ":MODE") {
        int mode = ModeOfToken(cls, upper);
        // An unknown mode token, or one the class does not have, leaves the mode as it is.
        if (mode >= 0)
            m_mode = mode;
        return std::nullopt;
    }
    if (key == ":MODE?")
        return ModeToken(cls, m_mode);
    if (key == ":VOLT:AUTO" || key == ":CURR:AUTO") {
        if (upper == "1" || upper == "0" || upper == "ON" || upper == "OFF")
            (key == ":VOLT:AUTO" ? m_voltAuto : m_currentAuto) = OnText(upper);
        return std::nullopt;
    }
    if (key == ":VOLT:AUTO?")
        return std::string(m_voltAuto ? "1" : "0");
    if (key == ":CURR:AUTO?")
        return std::string(m_currentAuto ? "1" : "0");
    if (key == ":CFAC") {
        // "A6" is refused on class 1, which has two crest factors.
        int cf = upper == "3" ? CF3 : upper == "6" ? CF6 : (upper == "A6" && cls >= 2) ? CF6A : -1;
        if (cf < 0)
            return std::nullopt;
        // Sending the present factor again must not move the manual ranges.
        if (cf != m_crestFactor) {
            m_crestFactor = cf;
            // A new crest factor leaves the manual ranges of classes 2-4 on the highest kept range;
            // the early single-element firmware also drops auto ranging. The basic family keeps its
            // ranges: the same range index now carries the new set's caption.
            RangeContext changed = Context();
            if (cls >= 2)
                MoveToTopKeptRanges();
            if (cls == 2 && changed.firmware < 1.08) {
                m_voltAuto = false;
                m_currentAuto = false;
            }
        }
        return std::nullopt;
    }
    if (key == ":CFAC?") {
        // Indexed by the crest factor, so the order has to follow CF3, CF6, CF6A.
        static const char* forms[] = {"3", "6", "A6"};
        return std::string(forms[m_crestFactor]);
    }
    // Under auto ranging the queries below follow the reading of the first element part.
    ElementReading reading = ReadingOf(0);
    if (key == ":VOLT:RANG") {
        int index = RangeOfEcho(context, RangeKind::Volt, command.params);
        // A text that names no range changes nothing. A valid one also switches auto ranging off,
        // or the chosen range would have no effect.
        if (index >= 0) {
            m_voltRange = index;
            m_voltAuto = false;
        }
        return std::nullopt;
    }
    if (key == ":VOLT:RANG?")
        return RangeQueryReply(context, RangeKind::Volt, EffectiveRange(RangeKind::Volt, reading));
    if (key == ":CURR:RANG") {
        std::string parameter = command.params;
        int input = 0;
        if (upper.rfind("EXTERNAL1,", 0) == 0 || upper.rfind("EXTERNAL2,", 0) == 0) {
            if (cls < 2 || m_model.EEdition)
                return std::nullopt;
            // The ninth character of "EXTERNAL1," is the input number, and the range text starts
            // behind the comma at index 10.
            input = upper[8] == '1' ? 1 : 2;
            parameter = parameter.substr(10);
        }
        RangeKind kind = input == 0 ? RangeKind::Current : input == 1 ? RangeKind::Ext1 : RangeKind::Ext2;
        int index = RangeOfEcho(context, kind, parameter);
        // Checked before anything is stored, so a wrong range leaves the present input, range and
        // auto setting untouched.
        if (index < 0)
            return std::nullopt;
        m_currentInput = input;
        (input == 0 ? m_currentRange : input == 1 ? m_ext1Range : m_ext2Range) = index;
        m_currentAuto = false;
        return std::nullopt;
    }
    if (key == ":CURR:RANG?") {
        RangeKind kind = m_currentInput == 0   ? RangeKind::Current
                         : m_currentInput == 1 ? RangeKind::Ext1
                                               : RangeKind::Ext2;
        return RangeQueryReply(context, kind, EffectiveRange(kind, reading));
    }
    return std::nullopt;
}

// Must run after m_crestFactor has changed, as the range counts come from the new context.
void Instrument::MoveToTopKeptRanges()
{
    RangeContext context = Context();
    auto top = [&](RangeKind kind) {
        const std::vector<bool>& kept = m_kept[static_cast<int>(kind)];
        int range = RangeCount(context, kind) - 1;
        // With skipping on, walks down from the top to a kept range: of six ranges with the lower
        // three kept, index 5 goes down to 2. Stops at 0 even if that one is not kept.
        if (m_rangeSkipping)
            while (range > 0 &&
                   !(static_cast<size_t>(range) < kept.size() && kept[static_cast<size_t>(range)]))
                --range;
        // A kind without ranges starts at -1 and is brought to 0.
        return std::max(0, range);
    };
    m_voltRange = top(RangeKind::Volt);
    m_currentRange = top(RangeKind::Current);
    m_ext1Range = top(RangeKind::Ext1);
    m_ext2Range = top(RangeKind::Ext2);
}

// The settings memory with the live range members laid over it. The copy leaves m_memory itself
// unchanged.
SettingsState Instrument::DumpState() const
{
    SettingsState state = m_memory;
    FillRangeSettings(state);
    return state;
}

// The counterpart of TakeRangeSettings. A range member added to one has to be added to the other,
// or it is lost between SetMemory and the dump.
void Instrument::FillRangeSettings(SettingsState& state) const
{
    state.MeasureMode = m_mode;
    state.CrestFactor = m_crestFactor;
    state.VoltAuto = m_voltAuto;
    state.CurrentAuto = m_currentAuto;
    state.VoltRange = m_voltRange;
    state.CurrentRange = m_currentRange;
    state.Ext1Range = m_ext1Range;
    state.Ext2Range = m_ext2Range;
    state.CurrentInput = m_currentInput;
    state.RangeSkip = m_rangeSkipping;
    auto copyKept = [](const std::vector<bool>& kept, auto& slots) {
        // The memory can have more slots than the model has ranges; the spare ones read as not
        // kept.
        for (size_t range = 0; range < slots.size(); ++range)
            slots[range] = range < kept.size() ? kept[range] : false;
    };
    copyKept(m_kept[static_cast<int>(RangeKind::Volt)], state.VoltKept);
    copyKept(m_kept[static_cast<int>(RangeKind::Current)], state.CurrentKept);
    copyKept(m_kept[static_cast<int>(RangeKind::Ext1)], state.Ext1Kept);
    copyKept(m_kept[static_cast<int>(RangeKind::Ext2)], state.Ext2Kept);
    state.VoltPeakOver = m_peakOver[static_cast<int>(RangeKind::Volt)];
    state.CurrentPeakOver = m_peakOver[static_cast<int>(RangeKind::Current)];
    state.Ext1PeakOver = m_peakOver[static_cast<int>(RangeKind::Ext1)];
    state.Ext2PeakOver = m_peakOver[static_cast<int>(RangeKind::Ext2)];
}

void Instrument::TakeRangeSettings(const SettingsState& state)
{
    m_mode = state.MeasureMode;
    m_crestFactor = state.CrestFactor;
    m_voltAuto = state.VoltAuto;
    m_currentAuto = state.CurrentAuto;
    m_voltRange = state.VoltRange;
    m_currentRange = state.CurrentRange;
    m_ext1Range = state.Ext1Range;
    m_ext2Range = state.Ext2Range;
    m_currentInput = state.CurrentInput;
    m_rangeSkipping = state.RangeSkip;
    auto takeKept = [](const auto& slots, std::vector<bool>& kept) {
        // Runs over the model's ranges and not over the slots, so the size from ResetState is
        // preserved.
        for (size_t range = 0; range < kept.size(); ++range)
            kept[range] = range < slots.size() && slots[range];
    };
    takeKept(state.VoltKept, m_kept[static_cast<int>(RangeKind::Volt)]);
    takeKept(state.CurrentKept, m_kept[static_cast<int>(RangeKind::Current)]);
    takeKept(state.Ext1Kept, m_kept[static_cast<int>(RangeKind::Ext1)]);
    takeKept(state.Ext2Kept, m_kept[static_cast<int>(RangeKind::Ext2)]);
    m_peakOver[static_cast<int>(RangeKind::Volt)] = state.VoltPeakOver;
    m_peakOver[static_cast<int>(RangeKind::Current)] = state.CurrentPeakOver;
    m_peakOver[static_cast<int>(RangeKind::Ext1)] = state.Ext1PeakOver;
    m_peakOver[static_cast<int>(RangeKind::Ext2)] = state.Ext2PeakOver;
}

// Range skipping: the switch, the kept ranges and the peak-over jump range of each kind. Lists
// and ranges are taken in the echo forms of the present crest factor and firmware; a list or
// range the kind does not have is refused whole.
std::optional<std::string> Instrument::RangeSkipping(const ScpiCommand& command)
{
    const std::string& key = command.key;
    std::string upper = Upper(Trim(command.params));
    RangeContext context = Context();
    if (key == ":RCON") {
        // Takes the digits alone; "ON" and "OFF" are not accepted here, unlike for auto ranging.
        if (upper == "1" || upper == "0")
            m_rangeSkipping = upper == "1";
        return std::nullopt;
    }
    if (key == ":RCON?")
        return std::string(m_rangeSkipping ? "1" : "0");

    RangeKind kind = RangeKind::Volt;
    // Tested before ":CURR:", which these keys start with as well. The suffix names the external
    // input and must be 1 or 2.
    if (key.rfind(":CURR:EXTS:", 0) == 0) {
        if (command.suffix != 1 && command.suffix != 2)
            return std::nullopt;
        kind = command.suffix == 1 ? RangeKind::Ext1 : RangeKind::Ext2;
    } else if (key.rfind(":CURR:", 0) == 0) {
        kind = RangeKind::Current;
    }
    const bool external = kind == RangeKind::Ext1 || kind == RangeKind::Ext2;
    const bool jump = key.find(":POJ") != std::string::npos;
    const int count = RangeCount(context, kind);
    // The basic family has no jump ranges; the E edition has no external inputs.
    if (count == 0 || (jump && m_model.ModelClass == 1) || (external && m_model.EEdition))
        return std::nullopt;
    std::vector<bool>& kept = m_kept[static_cast<int>(kind)];
    int& peakOver = m_peakOver[static_cast<int>(kind)];

    if (command.query) {
        if (!command.params.empty())
            return std::nullopt;
        // Stored plus one so that 0 can mean off, hence the minus one for the reply.
        if (jump)
            return peakOver == 0 ? std::string("OFF") : RangeQueryReply(context, kind, peakOver - 1);
        // The full set reads as one word; a partial one is listed range by range.
        if (std::find(kept.begin(), kept.end(), false) == kept.end())
            return std::string("ALL");
        std::vector<std::string> replies;
        for (int range = 0; range < count; ++range)
            if (kept[static_cast<size_t>(range)])
                replies.push_back(RangeQueryReply(context, kind, range));
        return JoinFields(replies);
    }
    if (jump) {
        if (upper == "OFF") {
            peakOver = 0;
            return std::nullopt;
        }
        int range = RangeOfEcho(context, kind, command.params);
        if (range >= 0)
            peakOver = range + 1;
        return std::nullopt;
    }
    if (upper == "ALL") {
        kept.assign(kept.size(), true);
        return std::nullopt;
    }
    // Gathered apart, so that one wrong field refuses the whole list and the kept ranges stay as
    // they were. Ranges not named become skipped, and naming one twice does no harm.
    std::vector<bool> wanted(kept.size(), false);
    for (const std::string& field : SplitFields(command.params)) {
        int range = RangeOfEcho(context, kind, field);
        if (range < 0)
            return std::nullopt;
        wanted[static_cast<size_t>(range)] = true;
    }
    kept = wanted;
    return std::nullopt;
}

// Auto ranging picks the range from the rms value of the given reading; otherwise the manual index
// applies. The external inputs share the auto switch of the current.
int Instrument::EffectiveRange(RangeKind kind, const ElementReading& reading) const
{
    RangeContext context = Context();
    switch (kind) {
    case RangeKind::Volt:
        return m_voltAuto ? AutoRange(context, kind, reading.urms) : m_voltRange;
    case RangeKind::Current:
        return m_currentAuto ? AutoRange(context, kind, reading.irms) : m_currentRange;
    case RangeKind::Ext1:
        // A sensor giving 100 mV per ampere.
        return m_currentAuto ? AutoRange(context, kind, reading.irms * 0.1) : m_ext1Range;
    // Same sensor factor as Ext1: 5 A arrive as 0.5 V.
    case RangeKind::Ext2:
    default:
        return m_currentAuto ? AutoRange(context, kind, reading.irms * 0.1) : m_ext2Range;
    }
}

// --- integrator ---

void Instrument::KeepIntegratorSetting(const ScpiCommand& command)
{
    static const std::string mode = ParseCommand(":INTEGRATE:MODE").key;
    static const std::string function = ParseCommand(":INTEGRATE:FUNCTION").key;
    static const std::string timer = ParseCommand(":INTEGRATE:TIMER").key;
    if (command.query)
        return;
    const std::string value = Upper(Trim(command.params));
    // Each setting takes the words named here and ignores others, so the memory keeps its last
    // valid value.
    if (command.key == mode) {
        if (value == "MANU")
            m_memory.IntegMode = 0;
        else if (value == "STAN")
            m_memory.IntegMode = 1;
        else if (value == "CONT" && m_model.ModelClass >= 2)
            m_memory.IntegMode = 2;
    } else if (command.key == function) {
        if (value == "WATT")
            m_memory.IntegFunction = 0;
        else if (value == "AMPE")
            m_memory.IntegFunction = 1;
    } else if (command.key == timer) {
        std::vector<std::string> hms = SplitFields(value);
        int h = 0, m = 0, sec = 0;
        // Exactly three fields are needed, each within its range, and the time is replaced as a
        // whole. "1,60,0" is refused because of its minutes.
        if (hms.size() == 3 && ParseInt(Trim(hms[0]), h) && ParseInt(Trim(hms[1]), m) &&
            ParseInt(Trim(hms[2]), sec) && h >= 0 && h <= 9999 && m >= 0 && m <= 59 && sec >= 0 && sec <= 59)
            m_memory.IntegTime = HmsTime{h, m, sec};
    }
}

void Instrument::Integrator(const ScpiCommand& command)
{
    const std::string& key = command.key;
    if (key == ":INT:STAR") {
        // A start while running first counts the time up to now. When stopped this does nothing,
        // and the new stamp below leaves the pause out of the count.
        AdvanceIntegrator();
        m_integ.running = true;
        m_integ.lastMs = m_clock();
    } else if (key == ":INT:STOP") {
        // Has to come before the flag is cleared, or the time since the last advance would be
        // lost.
        AdvanceIntegrator();
        m_integ.running = false;
    } else if (key == ":INT:RES" && !m_integ.running) {
        // A running integrator is not reset; it has to be stopped first.
        m_integ = IntegratorState{};
        // The single-element basic family averages over 2 after an integrator reset.
        if (m_model.ModelClass == 1)
            m_memory.AvgCount = 1; // "2" of 1, 2, 4 ... 64
    }
}

// Brings seconds, watt-hours and ampere-hours up to the present clock. The caller must hold
// m_mutex. The stretch since the last call is counted with the reading of the present sample, so
// it has to run before m_sample moves on.
void Instrument::AdvanceIntegrator()
{
    if (!m_integ.running)
        return;
    uint32_t now = m_clock();
    // Unsigned subtraction stays right when the 32-bit clock wraps: from 4294967290 to 10 makes 16
    // ms.
    double dt = static_cast<uint32_t>(now - m_integ.lastMs) / 1000.0;
    m_integ.lastMs = now;
    // Standard mode stops by itself at the set time.
    double limit = -1;
    auto mode = m_settings.find(ShortHeader(":INTEGRATE:MODE"));
    const HmsTime& time = m_memory.IntegTime;
    // "1,30,0" gives 5400 s. A time of zero sets no limit.
    const int setSeconds = time.Hours * 3600 + time.Minutes * 60 + time.Seconds;
    if (mode != m_settings.end() && Upper(Trim(mode->second)) == "STAN" && setSeconds > 0)
        limit = setSeconds;
    if (limit >= 0 && m_integ.seconds + dt >= limit) {
        // Counts just the part up to the limit: with a limit of 60 s, 59 s counted and a step of
        // 2.5 s, one second is added before it stops.
        dt = std::max(0.0, limit - m_integ.seconds);
        m_integ.running = false;
    }
    m_integ.seconds += dt;
    // Parts 0 to 2 are the elements and 3 is the sum on classes 3 and 4. 100 W over 36 s add 1 Wh.
    for (int part = 0; part < 4; ++part) {
        ElementReading r = ReadingOf(part);
        m_integ.wattHours[part] += r.p * dt / 3600.0;
        m_integ.ampereHours[part] += r.irms * dt / 3600.0;
    }
}

// --- numeric items ---

ElementReading Instrument::ReadingOf(int elementPart) const
{
    // Readings belong to m_sample, which moves on in NumericValues, so other queries between two
    // polls use the same sample.
    int cls = m_model.ModelClass;
    // The single-element classes have the standby load on part 0 and an empty reading elsewhere.
    if (m_standby && cls <= 2)
        return elementPart == 0 ? StandbyReading(m_load, elementPart, m_sample) : ElementReading{};
    // The sum is formed from the three elements of the same sample. ElementExists tells the load
    // model which of them the class has.
    if (elementPart == 3 && cls >= 3) {
        ElementReading parts[3];
        for (int e = 0; e < 3; ++e)
            parts[e] = m_load.Element(e, m_sample, ElementExists(cls, e));
        return SumOf(parts, 3);
    }
    return m_load.Element(elementPart, m_sample, ElementExists(cls, elementPart));
}

// Gives the text of one item. A scripted field comes first, then a fixed one, then the value from
// the load model, so a test can override any item, even one the model would show as "NAN".
std::string Instrument::Field(const NumericItem& item)
{
    if (std::optional<std::string> scripted = m_fieldScripts.Current(item.function, item.element))
        return *scripted;
    auto fixed = m_itemFields.find({item.function, item.element});
    if (fixed != m_itemFields.end())
        return fixed->second;
    ElementReading r = ReadingOf(item.element);
    RangeContext context = Context();
    switch (item.function) {
    case FnU:
        // U follows the measuring mode, while the items named after one kind of value do not.
        return FormatEngineering(m_mode == ModeDC      ? r.udc
                                 : m_mode == ModeAC    ? r.uac
                                 : m_mode == ModeVMean ? r.umn
                                                       : r.urms);
    case FnUPP:
        return FormatEngineering(r.upk);
    case FnUMP:
        return FormatEngineering(r.umk);
    case FnUDC:
        return FormatEngineering(r.udc);
    case FnUAC:
        return FormatEngineering(r.uac);
    case FnURMS:
        return FormatEngineering(r.urms);
    case FnUMN:
        return FormatEngineering(r.umn);
    case FnURMN:
        return FormatEngineering(r.urmn);
    case FnI:
        // The V MEAN mode concerns the voltage; the current stays rms there.
        return FormatEngineering(m_mode == ModeDC ? r.idc : m_mode == ModeAC ? r.iac : r.irms);
    case FnIPP:
        return FormatEngineering(r.ipk);
    case FnIMP:
        return FormatEngineering(r.imk);
    case FnIDC:
        return FormatEngineering(r.idc);
    case FnIAC:
        return FormatEngineering(r.iac);
    case FnIRMS:
        return FormatEngineering(r.irms);
    case FnIMN:
        return FormatEngineering(r.imn);
    case FnIRMN:
        return FormatEngineering(r.irmn);
    case FnP:
        return FormatEngineering(r.p);
    case FnPPP:
        return FormatEngineering(r.ppk);
    case FnPMP:
        return FormatEngineering(r.pmk);
    case FnS:
        return FormatEngineering(r.s);
    case FnQ:
        return FormatEngineering(r.q);
    case FnLAMB:
        return FormatRatio(r.pf);
    case FnCFU:
        return FormatRatio(r.cfu);
    case FnCFI:
        return FormatRatio(r.cfi);
    case FnPHI:
        return FormatEngineering(r.phi);
    case FnFU:
        return FormatEngineering(r.fu);
    case FnFI:
        return FormatEngineering(r.fi);
    case FnUTHD:
        return m_thdOff ? std::string("NAN") : FormatEngineering(r.uthd);
    case FnITHD:
        return m_thdOff ? std::string("NAN") : FormatEngineering(r.ithd);
    case FnMCR:
        return FormatRatio(r.mcr);
    case FnMATH:
        return FormatEngineering(r.math);
    case FnTIME:
        return std::to_string(static_cast<long long>(m_integ.seconds));
    case FnWH:
    case FnWHP:
        // One total per part serves both the whole and the positive energy, and the negative one
        // reads zero. The mask keeps the index within the four parts.
        return FormatEngineering(m_integ.wattHours[item.element & 3]);
    case FnWHM:
        return FormatEngineering(0);
    case FnAH:
    case FnAHP:
        return FormatEngineering(m_integ.ampereHours[item.element & 3]);
    case FnAHM:
        return FormatEngineering(0);
    case FnURAN:
        return RangeItemField(context, RangeKind::Volt, EffectiveRange(RangeKind::Volt, r));
    case FnIRAN: {
        RangeKind kind = m_currentInput == 0   ? RangeKind::Current
                         : m_currentInput == 1 ? RangeKind::Ext1
                                               : RangeKind::Ext2;
        return RangeItemField(context, kind, EffectiveRange(kind, ReadingOf(0)));
    }
    case FnWARN:
        return m_warn;
    case FnEFFI:
        return FormatEngineering(r.effi);
    default:
        return "NAN";
    }
}

// Builds one numeric reply. Advancing the integrator comes first, so the time and energy items are
// up to date and the elapsed stretch is counted with the sample still in place.
std::string Instrument::NumericValues()
{
    AdvanceIntegrator();
    std::string text;
    for (int position = 1; position <= m_numericCount; ++position) {
        if (position > 1)
            text += ',';
        text += Field(m_items[position - 1]);
    }
    // Moves on after the last field, so the fields of one reply come from one sample and the first
    // poll shows the first scripted entry.
    ++m_sample;
    ++m_numericReplies;
    m_fieldScripts.Advance();
    return text;
}

// Names follow the present measuring mode and item list. Unlike the values, asking for them does
// not move the sample.
std::string Instrument::NumericHeader() const
{
    std::string text;
    for (int position = 1; position <= m_numericCount; ++position) {
        if (position > 1)
            text += ',';
        text += HeaderName(m_model.ModelClass, m_mode, m_items[position - 1]);
    }
    return text;
}

std::optional<std::string> Instrument::ItemCommand(const ScpiCommand& command)
{
    int position = command.suffix;
    // The item number comes from the header, as in ":NUMERIC:ITEM5". One outside the table gets no
    // reply and changes nothing.
    if (position < 1 || position > kMaxItems)
        return std::nullopt;
    int cls = m_model.ModelClass;
    if (command.query) {
        const NumericItem& item = m_items[position - 1];
        std::string keyword = KeywordOfFunction(item.function);
        // The element is read back just on classes 3 and 4.
        return cls >= 3 ? keyword + "," + ElementText(item.element) : keyword;
    }
    std::vector<std::string> args = SplitFields(Upper(command.params));
    for (std::string& a : args)
        a = Trim(a);
    if (args.empty() || args.size() > 2)
        return std::nullopt;
    int function = FunctionOfKeyword(cls, args[0]);
    if (function < 0)
        return std::nullopt;
    int element = 0;
    if (args.size() == 2) {
        element = ElementOfText(args[1]);
        // The single-element families take no element but "1" on class 2.
        if (cls == 1 || element < 0 || (cls == 2 && element != 0) || !ElementExists(cls, element))
            return std::nullopt;
    }
    // The warning flags belong to the whole instrument, so the given element is dropped.
    if (function == FnWARN)
        element = 0;
    // Stored once all arguments have passed, so a refused command keeps the old item.
    m_items[position - 1] = NumericItem{function, element};
    return std::nullopt;
}

// --- display items ---

std::optional<std::string> Instrument::DisplayCommand(const ScpiCommand& command)
{
    int cls = m_model.ModelClass;
    int row = command.suffix;
    if (row < 1 || row > DisplayRows(cls))
        return std::nullopt;
    if (command.query)
        return command.params.empty() ? std::optional<std::string>(m_display[row]) : std::nullopt;
    std::vector<std::string> args = SplitFields(Upper(command.params));
    for (std::string& a : args)
        a = Trim(a);
    // Checked against the display's own keyword list for the class, not against the numeric
    // functions.
    if (!IsDisplayKeyword(cls, args[0]))
        return std::nullopt;
    if (cls == 1) {
        if (args.size() != 1)
            return std::nullopt;
        m_display[row] = args[0];
        return std::nullopt;
    }
    if (args.size() != 2)
        return std::nullopt;
    std::string element = DisplayElementText(args[1]);
    // Class 2 shows element 1 only, and class 4 has no element 2.
    if (element.empty() || (cls == 2 && element != "1") || (cls == 4 && element == "2"))
        return std::nullopt;
    // Stored in the form the query returns, so the read-back needs no further work.
    m_display[row] = args[0] + "," + element;
    return std::nullopt;
}

// --- harmonics and waveform ---

int Instrument::ElementArgument(const ScpiCommand& command) const
{
    // Turns the argument into a part counted from 0, so "3" gives 2. Classes 1 and 2 take no
    // argument and answer for part 0. -1 means the query is not answered.
    std::string argument = Trim(command.params);
    if (m_model.ModelClass <= 2)
        return argument.empty() ? 0 : -1;
    if (argument == "1" || argument == "2" || argument == "3")
        return argument[0] - '1';
    return -1;
}

std::optional<std::string> Instrument::Harmonics(const ScpiCommand& command)
{
    int element = ElementArgument(command);
    if (element < 0)
        return std::nullopt;
    auto given = m_harmonics.find(element);
    // Amplitudes given by a test are sent as they are, without the load model. A block with fewer
    // texts is filled up with "0".
    if (given != m_harmonics.end())
        return HarmonicsReplyOfTexts(m_model.ModelClass, element, given->second.first, given->second.second);
    // The two-element family answers for its missing element 2 with an empty spectrum.
    return HarmonicsReply(m_model.ModelClass, element, ReadingOf(element), m_load, m_sample);
}

// Volts or amperes per converter code for the range in use. With a full scale of 300 V it is 900 /
// 32768, about 0.0275 V, and 0.0388 V on class 1. The caller must hold m_mutex.
double Instrument::PerCode(int elementPart, bool voltage) const
{
    int cls = m_model.ModelClass;
    ElementReading r = ReadingOf(elementPart);
    RangeContext context = Context();
    // 3 x full scale spans 32768 codes; the basic family's converter runs 1.414 times coarser.
    double coarse = cls == 1 ? 1.414 : 1.0;
    RangeKind kind = voltage ? RangeKind::Volt : RangeKind::Current;
    return RangeFullScale(context, kind, EffectiveRange(kind, r)) * 3.0 / 32768.0 * coarse;
}

std::optional<std::string> Instrument::Waveform(const ScpiCommand& command, Link link)
{
    int element = ElementArgument(command);
    if (element < 0)
        return std::nullopt;
    int cls = m_model.ModelClass;
    ElementReading r = ReadingOf(element);
    // Converter codes from the full scale of the range in use.
    double voltsPerCode = PerCode(element, true);
    // The peak of the sine in codes: 230 V rms at 300 V full scale give about 11843 on class 2. A
    // full scale of zero gives a flat line instead of a division by zero.
    double voltAmplitude = voltsPerCode > 0 ? r.urms * std::sqrt(2.0) / voltsPerCode : 0;
    double currentAmplitude = 0;
    // PerCode knows the direct current ranges alone, so an external input gets a fixed height
    // while the load is live and a flat line otherwise.
    if (m_currentInput == 0) {
        double ampsPerCode = PerCode(element, false);
        currentAmplitude = ampsPerCode > 0 ? r.irms * std::sqrt(2.0) / ampsPerCode : 0;
    } else if (r.live) {
        currentAmplitude = 3000;
    }
    // Shifts the wave by 0.1 rad per sample, so blocks taken after different numeric polls differ
    // while repeated queries in between agree.
    double phase = 0.1 * static_cast<double>(m_sample);
    int samples = WaveSamples(cls);
    std::vector<uint16_t> voltCodes = WaveCodes(samples, voltAmplitude, phase);
    // The current lags the voltage by the phase angle, turned from degrees into radians.
    std::vector<uint16_t> currentCodes = WaveCodes(samples, currentAmplitude, phase - r.phi * kPi / 180.0);
    auto given = m_waveCodes.find(element);
    if (given != m_waveCodes.end()) {
        voltCodes = given->second.first;
        currentCodes = given->second.second;
        // Short lists are filled up with the zero code 32768 and long ones cut, so the block keeps
        // the length WaveReplyLength gives.
        voltCodes.resize(static_cast<size_t>(samples), 32768);
        currentCodes.resize(static_cast<size_t>(samples), 32768);
    }
    std::string volts = WaveBlock(cls, element, true, voltCodes, link);
    std::string amps = WaveBlock(cls, element, false, currentCodes, link);
    if (command.key == ":REC:PROC:AD:VOLT?")
        return volts;
    if (command.key == ":REC:PROC:AD:CURR?")
        return amps;
    // The two blocks follow each other without a comma, unlike in the harmonics reply; Handle adds
    // one terminator after both.
    return volts + amps;
}

} // namespace sim
