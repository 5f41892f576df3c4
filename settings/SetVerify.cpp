// The set-and-verify exchange.
#include "settings/SetVerify.h"

#include "ranges/RangeReplies.h"
#include "settings/RatioText.h"

namespace {

// The limit is tested against the link's shared counter, so a run has to clear that counter before
// it counts its own repeats.
constexpr int kMaxRepeats = 3;

// One pair and its reply; false when the link failed on the way.
bool SendPair(ExchangeLink& link, const std::string& command, const std::string& query, int waitMs,
              std::string& reply)
{
    link.Send(command);
    // Send returns nothing, so the off-line mark is the only sign of a failure; after a lost
    // command the query is not sent.
    if (link.OffLine())
        return false;
    link.Send(query);
    if (link.OffLine())
        return false;
    if (waitMs > 0)
        link.Pause(waitMs);
    // The reply is replaced only here, so when a repeat fails in sending, the caller still holds
    // the text of the previous read.
    reply = link.Read();
    return !link.OffLine();
}

} // namespace

int ReplyThousandths(const std::string& reply) { return RatioThousandths(reply).value_or(0); }

bool ReplyConfirms(const SettingExchange& s, const std::string& reply)
{
    // The fallback to the token serves Echo and RangeEcho; the other forms never look at Expected.
    const std::string& expected = s.Expected.empty() ? s.Token : s.Expected;
    switch (s.Compare) {
    case CompareForm::Token:
        return reply == s.Token;
    case CompareForm::Echo:
        return reply == expected;
    case CompareForm::Scaled:
        return ReplyThousandths(reply) == s.Value;
    case CompareForm::RangeEcho:
        return !reply.empty() && ParseRangeReply(reply, s.ReplyUnit).Text == expected;
    case CompareForm::RangeList:
        return KeptListConfirmed(reply, s.Token, s.ReplyUnit);
    case CompareForm::RangeValue:
        return PeakOverConfirmed(reply, s.Token, s.ReplyUnit);
    case CompareForm::Answered:
        return !reply.empty();
    }
    // Reached only with a value outside the enumeration, which then counts as not confirmed.
    return false;
}

ExchangeResult RunSettingExchange(ExchangeLink& link, const SettingExchange& s)
{
    // Cleared even before the unchanged test: a 3 left by an earlier give-up would otherwise use
    // up the repeats at once.
    link.SetRetryCount(0);
    const int* unchanged = s.Unchanged != nullptr ? s.Unchanged : s.Entry;
    if (!s.NoUnchangedTest && unchanged != nullptr && *unchanged == s.Value)
        return {ExchangeEnd::Unchanged, {}};
    // A command without its parameter is never sent: it could not be confirmed and would end
    // in a give-up that the next poll takes for a lost link.
    if (s.Token.empty())
        return {ExchangeEnd::NoValue, {}};
    auto write = [&] {
        if (s.Entry != nullptr)
            *s.Entry = s.Value;
        if (s.Mirror != nullptr)
            *s.Mirror = s.Value;
    };
    // With CacheFirst the entry keeps the new value even after a give-up, so the same call made
    // again ends as Unchanged; with CacheOnMatch the old value stays and the setting is sent
    // again.
    if (s.Variant != CacheVariant::CacheOnMatch)
        write();

    const std::string command = s.Header + " " + s.Token;
    if (s.Variant == CacheVariant::SendOnly) {
        link.Send(command);
        return {link.OffLine() ? ExchangeEnd::LinkLost : ExchangeEnd::Sent, {}};
    }
    // Header ":SYSTem:LCD" with token "1" sends ":SYSTem:LCD 1" and then asks ":SYSTem:LCD?".
    const std::string query = s.Query.empty() ? s.Header + "?" : s.Query;
    std::string reply;
    if (!SendPair(link, command, query, s.FirstReadWaitMs, reply))
        return {ExchangeEnd::LinkLost, reply};

    // The retry counter is raised after each repeat's read, so the send path's pauses grow from
    // the third pair on.
    auto repeat = [&]() -> bool {
        if (!SendPair(link, command, query, 0, reply))
            return false;
        link.SetRetryCount(link.RetryCount() + 1);
        return true;
    };
    if (s.Retry == RetryRule::TwoPhase) {
        while (reply.empty()) {
            if (link.RetryCount() >= kMaxRepeats)
                return {ExchangeEnd::GaveUp, reply};
            if (!repeat())
                return {ExchangeEnd::LinkLost, reply};
        }
        // The second phase gets its own three repeats: after two empty replies and a wrong one the
        // counter goes from 2 back to 0. An empty reply from here on is judged by ReplyConfirms
        // like any other.
        link.SetRetryCount(0);
    }
    while (!ReplyConfirms(s, reply)) {
        if (link.RetryCount() >= kMaxRepeats)
            return {ExchangeEnd::GaveUp, reply};
        if (!repeat())
            return {ExchangeEnd::LinkLost, reply};
    }
    if (s.Variant == CacheVariant::CacheOnMatch)
        write();
    return {ExchangeEnd::Confirmed, reply};
}

std::optional<std::string> QueryUntilAccepted(ExchangeLink& link, const std::string& query, int waitMs,
                                              const std::function<bool(const std::string&)>& accept)
{
    link.SetRetryCount(0);
    link.Send(query);
    if (link.OffLine())
        return std::nullopt;
    if (waitMs > 0)
        link.Pause(waitMs);
    std::string reply = link.Read();
    if (link.OffLine())
        return std::nullopt;
    while (!accept(reply)) {
        // The first read is not counted, so `accept` sees at most four replies, and it must cope
        // with an empty one.
        if (link.RetryCount() >= kMaxRepeats)
            return std::nullopt;
        link.Send(query);
        if (link.OffLine())
            return std::nullopt;
        reply = link.Read();
        if (link.OffLine())
            return std::nullopt;
        link.SetRetryCount(link.RetryCount() + 1);
    }
    return reply;
}
