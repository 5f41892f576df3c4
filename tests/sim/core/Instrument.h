// The simulated power meter: its state and the handling of one received command
// line. No I/O here; the front-ends (TCP, pseudo-terminal, GPIB) carry the bytes.
// Every method may be called from any thread.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Exchange.h"
#include "core/ItemTable.h"
#include "core/LoadModel.h"
#include "core/ModelInfo.h"
#include "core/Ranges.h"
#include "core/Scpi.h"
#include "core/SetupSettings.h"
#include "core/StandbyLoad.h"
#include "dump/SettingsState.h"

namespace sim {

class Instrument
{
public:
    explicit Instrument(ModelInfo model = ModelInfo{}, uint64_t seed = 1);

    // What the instrument is. Setting the model puts every setting back to its power-on state.
    void SetModel(const ModelInfo& model);
    ModelInfo Model() const;

    void SetSerialTerminator(Terminator terminator);
    Terminator SerialTerminator() const;
    void SetSeed(uint64_t seed);

    // Settings a test may preset (the same as the commands set).
    void SetMeasureMode(int mode);
    int MeasureMode() const;
    void SetCrestFactor(int crestFactor); // CF3, CF6, CF6A
    // Range and peak-over flags of ":RECALL:WARN?" and the WARN item: 4 digits on
    // classes 1-2, 8 on classes 3-4 (any text is taken as given).
    void SetWarnFlags(const std::string& flags);
    std::string WarnFlags() const;
    // Flags for the next ":RECALL:WARN?" queries, one reply each; the last one then stays.
    void QueueWarnFlags(const std::vector<std::string>& flags);
    // Fixed field text for an item (keyword as ":NUMERIC:ITEM" takes it, element part 0..3),
    // e.g. "NAN", "INF" or "5.0000E-06".
    void SetItemField(const std::string& keyword, int elementPart, const std::string& field);
    // Clears the fixed fields and the field scripts.
    void ClearItemFields();
    // Field texts of an item for the ":NUMERIC:VALUE?" replies in turn ("NAN", "INF", WARN flags
    // "0100" ...); after the last text the item keeps giving it. A script takes the place of a fixed
    // field, and an empty list ends it.
    void ScriptItemFields(const std::string& keyword, int elementPart,
                          const std::vector<std::string>& fields);
    // The same from value texts as the program shows them ("900.00 mW", "1.2000 W", "Error").
    void ScriptItemValueTexts(const std::string& keyword, int elementPart,
                              const std::vector<std::string>& texts);
    // The ":NUMERIC:VALUE?" replies made since the instrument was made (or given its model).
    int NumericReplies() const;
    // The unit under test of a standby power test in place of the usual load: a few milliamperes,
    // tens to hundreds of milliwatts that now and then pass 1 W.
    void SetStandbyLoad(bool standby);
    // The field of an item from a value text as the program shows it: "1.2345 kV" becomes
    // "1.2345E+03", "500.00 mV" "500.00E-03", "Error" "NAN".
    void SetItemValueText(const std::string& keyword, int elementPart, const std::string& valueText);
    // Harmonics amplitudes of an element (0-2; 0 on classes 1-2) as they stand in the reply, orders from
    // 1; orders not given read "0". Empty lists: the spectrum of the load again.
    void SetHarmonicsAmplitudes(int elementPart, const std::vector<std::string>& volt,
                                const std::vector<std::string>& current);
    // Converter codes of an element's waveform blocks (each as many as the block holds; missing codes
    // read the zero code 32768). Empty lists: the waveform of the load again.
    void SetWaveCodes(int elementPart, const std::vector<uint16_t>& volt,
                      const std::vector<uint16_t>& current);
    // Volts (or milliamperes of the shunt) per converter code of the waveform blocks, from the range the
    // element's reading is in now.
    double WaveVoltsPerCode(int elementPart) const;
    double WaveMilliampsPerCode(int elementPart) const;
    // Error queue entries as ":STATUS:ERROR?" returns them, oldest first.
    void PushError(const std::string& entry);
    size_t ErrorCount() const;
    // A silent instrument logs what it receives and answers nothing.
    void SetSilent(bool silent);
    bool Silent() const;

    // Fault injection (see FaultKind).
    void AddFault(const Fault& fault);
    void ClearFaults();
    size_t PendingFaults() const;
    // Front-ends ask for the bus faults of the GPIB calls by name ("IBLOC", "IBCLR", ...).
    std::optional<Fault> TakeBusFault(const std::string& call);

    // Sources of the settings dump and calibration record replies, given the whole query
    // upper-cased; an empty result means no reply. Defaults: those of DumpSource.h.
    // Sources and handlers run inside the instrument's lock and must not call it back.
    using QuerySource = std::function<std::string(const std::string& upperQuery)>;
    void SetDumpSource(QuerySource source);
    void SetCalRecordSource(QuerySource source);

    // Clock of the integrator in program milliseconds (default: the scaled program clock).
    void SetClock(std::function<uint32_t()> nowMs);

    // Extra command handling a test may add: return true when the command was taken;
    // `reply` set means the instrument answers it. Consulted before the built-in commands.
    using CommandHandler = std::function<bool(const ScpiCommand& command, std::optional<std::string>& reply)>;
    void AddCommandHandler(CommandHandler handler);

    // The exchange: one received line (terminator optional). Empty lines are ignored.
    // Returns the replies to write (none for a setting or an unknown command).
    std::vector<Reply> Handle(const std::string& line, Link link);
    // GPIB device clear: nothing of the instrument's settings changes.
    void DeviceClear();

    // Transcript of every received command, as received without its terminator.
    std::vector<std::string> Log() const;
    void ClearLog();
    size_t LogSize() const;
    // Waits until the transcript holds at least `count` lines (real milliseconds); true when it does.
    bool WaitForLog(size_t count, int timeoutMs) const;
    // Called with every line as it is logged (for the program's --verbose).
    void SetLogListener(std::function<void(const std::string&)> listener);

    // State a test may read back.
    int NumericCount() const;
    NumericItem NumericItemAt(int position) const;
    std::string DisplayItem(int row) const;
    bool Integrating() const;
    int IntegratorSeconds() const;
    bool Remote() const;
    // A remembered setting by its header (long or short form, "?" optional), or empty.
    std::string Setting(const std::string& header) const;
    // Range skipping as the instrument holds it: the switch, the kept ranges of a kind and its
    // peak-over jump range (0 off, n range n - 1).
    bool RangeSkippingOn() const;
    std::vector<bool> KeptRanges(RangeKind kind) const;
    int PeakOverJump(RangeKind kind) const;
    // The manual range of a kind (auto ranging aside) and the current input in use.
    int ManualRange(RangeKind kind) const;
    int CurrentInput() const;
    // The settings memory every dump is written from: the settings commands change it, and a test may
    // preset it whole (the ranges, mode, crest factor and range skipping included).
    SettingsState Memory() const;
    void SetMemory(const SettingsState& memory);
    // Replies of the next "*OPT?" queries, one each; the last one then stays. An empty text is a reply
    // of the terminator alone. Without any, the reply follows the model's option.
    void QueueOptionReplies(const std::vector<std::string>& replies);
    uint64_t Sample() const;

private:
    struct IntegratorState {
        bool running = false;
        double seconds = 0;
        uint32_t lastMs = 0;
        std::array<double, 4> wattHours{};
        std::array<double, 4> ampereHours{};
    };

    void ResetState();
    std::vector<Fault> TakeFaults(const ScpiCommand& command, bool replyPhase, bool hasReply);
    bool Matches(const Fault& fault, const ScpiCommand& command) const;
    std::optional<std::string> Execute(const ScpiCommand& command, Link link, bool& binary);
    std::optional<std::string> Generic(const ScpiCommand& command);
    // Scaling, sensor ratios and analog output (ScalingOutput.cpp); `taken` tells whether the
    // command is one of them.
    std::optional<std::string> ScalingOutput(const ScpiCommand& command, bool& taken);
    // The integrator's mode, function and set time kept in the settings memory.
    void KeepIntegratorSetting(const ScpiCommand& command);
    std::optional<std::string> Ranges(const ScpiCommand& command);
    std::optional<std::string> RangeSkipping(const ScpiCommand& command);
    void Integrator(const ScpiCommand& command);

    RangeContext Context() const;
    // The settings memory the dump is written from: a fresh instrument's, with the settings the
    // commands have changed.
    SettingsState DumpState() const;
    // The range settings (measurement mode, crest factor, ranges, auto ranging, range skipping).
    void FillRangeSettings(SettingsState& state) const;
    // The other way: the range settings of a preset memory into the range state.
    void TakeRangeSettings(const SettingsState& state);
    void MoveToTopKeptRanges();
    int EffectiveRange(RangeKind kind, const ElementReading& reading) const;
    ElementReading ReadingOf(int elementPart) const;
    std::string Field(const NumericItem& item);
    std::string NumericValues();
    std::string NumericHeader() const;
    std::optional<std::string> DisplayCommand(const ScpiCommand& command);
    std::optional<std::string> ItemCommand(const ScpiCommand& command);
    std::optional<std::string> Harmonics(const ScpiCommand& command);
    std::optional<std::string> Waveform(const ScpiCommand& command, Link link);
    int ElementArgument(const ScpiCommand& command) const;
    double PerCode(int elementPart, bool voltage) const;
    void AdvanceIntegrator();
    void AppendLog(const std::string& line);

    mutable std::mutex m_mutex;
    ModelInfo m_model;
    Terminator m_terminator = Terminator::CRLF;
    LoadModel m_load;
    int m_mode = ModeACDC;
    int m_crestFactor = CF3;
    bool m_voltAuto = true;
    bool m_currentAuto = true;
    int m_voltRange = 0;
    int m_currentRange = 0;
    int m_ext1Range = 0;
    int m_ext2Range = 0;
    int m_currentInput = 0; // 0 shunt, 1 Ext1, 2 Ext2
    static constexpr int kRangeKindCount = 4;
    bool m_rangeSkipping = false;
    std::array<std::vector<bool>, kRangeKindCount> m_kept; // by RangeKind, range index
    std::array<int, kRangeKindCount> m_peakOver{};         // 0 off, n range n - 1
    bool m_thdOff = false;
    bool m_remote = false;
    std::string m_warn;
    std::deque<std::string> m_warnQueue;
    std::deque<std::string> m_optionReplies;
    std::map<std::pair<int, int>, std::string> m_itemFields;
    FieldScripts m_fieldScripts;
    int m_numericReplies = 0;
    bool m_standby = false;
    std::map<int, std::pair<std::vector<std::string>, std::vector<std::string>>> m_harmonics;
    std::map<int, std::pair<std::vector<uint16_t>, std::vector<uint16_t>>> m_waveCodes;
    std::deque<std::string> m_errors;
    bool m_silent = false;
    std::vector<Fault> m_faults;
    QuerySource m_dumpSource;
    QuerySource m_calSource;
    std::function<uint32_t()> m_clock;
    std::vector<CommandHandler> m_handlers;
    int m_numericCount = 15;
    std::vector<NumericItem> m_items;      // positions 1..200 at index 0..199
    std::array<std::string, 11> m_display; // rows 1..10
    IntegratorState m_integ;
    std::map<std::string, std::string> m_settings; // short header -> parameter as sent
    // The settings memory the dumps are written from, and the screen it does not carry.
    SettingsState m_memory;
    ScreenState m_screen;
    uint64_t m_sample = 0;

    mutable std::mutex m_logMutex;
    mutable std::condition_variable m_logChanged;
    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_logListener;
};

} // namespace sim
