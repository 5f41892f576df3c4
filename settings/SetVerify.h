// The set-and-verify exchange every instrument setting goes through: the unchanged
// test against the settings cache, the command and its query, the comparison of the
// reply, the repeats and the silent give-up, over any link that sends and reads.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ranges/RangeTables.h"

// The one control of a setting a setter reads: the plain name on class 1, the "1" twin on
// classes 2 to 4, and while the test report is in use its twins of classes 1 and 2 (classes 3
// and 4 have none: nullptr).
template <class Control>
Control* TwinControl(int modelClass, bool testReportMode, Control* plain, Control* one, Control* reportPlain,
                     Control* reportOne)
{
    if (testReportMode)
        return modelClass == 1 ? reportPlain : (modelClass == 2 ? reportOne : nullptr);
    return modelClass == 1 ? plain : one;
}

// What the exchange needs of the program: the send and read paths, the off-line mark,
// the shared retry counter (the send path paces by it) and a plain pause.
class ExchangeLink
{
public:
    virtual ~ExchangeLink() = default;
    virtual void Send(const std::string& command) = 0;
    virtual std::string Read() = 0;
    virtual bool OffLine() const = 0;
    virtual int RetryCount() const = 0;
    virtual void SetRetryCount(int count) = 0;
    virtual void Pause(int ms) = 0;
};

// When the cache entry takes the new value.
enum class CacheVariant {
    CacheFirst,   // before anything is sent: a refused value counts as sent
    CacheOnMatch, // only once the instrument has confirmed it
    SendOnly,     // the command goes out once, with no query and no comparison
};

// How the reply is compared with what was sent.
enum class CompareForm {
    Token,      // the reply is the token sent, exactly
    Echo,       // the reply is the expected text, exactly (the instrument's own notation)
    Scaled,     // decimal values: the reply in thousandths, rounded, equals the entry value
    RangeEcho,  // a range reply ("500.0E-03") read with the kind's unit equals the expected echo
    RangeList,  // a kept-range list: "ALL", or the same ranges as a set
    RangeValue, // a peak-over jump range: "OFF" or the range sent
    Answered,   // any reply that is not empty
};

// Repeats after a reply that does not confirm.
enum class RetryRule {
    Standard, // at most three repeats: four pairs in all
    TwoPhase, // up to three repeats while nothing comes back, then up to three more while the
              // reply does not confirm: seven pairs in all
};

struct SettingExchange {
    std::string Header;   // ":SYNCHRONIZE"
    std::string Token;    // the parameter after one blank (unit letters and prefixes included)
    std::string Expected; // the reply looked for (Echo, RangeEcho); Token when empty
    CompareForm Compare = CompareForm::Token;
    CacheVariant Variant = CacheVariant::CacheFirst;
    RetryRule Retry = RetryRule::Standard;
    // The entry written with Value by the variant, and a second one written with it (a last-sent copy).
    int* Entry = nullptr;
    int* Mirror = nullptr;
    // The unchanged test: nothing is sent while *Unchanged equals Value. Defaults to Entry; set
    // NoUnchangedTest for the settings that are sent on every call.
    const int* Unchanged = nullptr;
    bool NoUnchangedTest = false;
    int Value = 0;
    std::string Query;                          // Header + "?" when empty
    int FirstReadWaitMs = 0;                    // a pause of the setting's own before the first read
    RangeInput ReplyUnit = RangeInput::Voltage; // the unit of range replies
};

enum class ExchangeEnd {
    Unchanged, // the value is the one last sent or recalled: nothing was sent
    Confirmed, // the instrument answered as expected
    Sent,      // send-only: the command went out
    GaveUp,    // no confirming reply after the repeats; the retry counter stays at 3
    LinkLost,  // the link failed during the exchange
    NoValue,   // the command would carry no parameter: nothing was sent
};

struct ExchangeResult {
    ExchangeEnd End = ExchangeEnd::Unchanged;
    std::string Reply; // the last reply read (the confirming one after Confirmed)
};

// Runs one setting's exchange. The retry counter is cleared first in every case.
ExchangeResult RunSettingExchange(ExchangeLink& link, const SettingExchange& setting);

// Whether a reply confirms the setting, by its comparison form.
bool ReplyConfirms(const SettingExchange& setting, const std::string& reply);

// A reply as a ratio in thousandths, rounded to the nearest as the ratio sent is: trimmed, it must be
// digits with at most one point, else it counts as 0.
int ReplyThousandths(const std::string& reply);

// A query on its own, read after waitMs, asked again (without the wait) at most three more times
// while `accept` refuses the reply. The accepted reply, or nothing after the repeats or a lost link
// (the retry counter then stays at 3 or the link is off-line).
std::optional<std::string> QueryUntilAccepted(ExchangeLink& link, const std::string& query, int waitMs,
                                              const std::function<bool(const std::string&)>& accept);
