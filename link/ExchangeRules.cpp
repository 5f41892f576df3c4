// Pacing, terminators and sizes of one exchange.
#include "link/ExchangeRules.h"

#include <cstdlib>

#include "link/IoType.h"

// Works out the timing, sizes and completeness of one exchange from its arguments alone, so
// nothing is remembered between calls. FirstReadComplete judges the first read and may repair it,
// while EndsWithTerminator is the strict test with no repair. StripTerminator cuts by length
// without looking at the characters, so it belongs after a completed test. The address and port
// checks both rest on DecimalInRange.
int CommandPause(bool bulkSend, const std::string& lastCommand, bool pollSending, bool testReportMode,
                 bool measuring, int retryCount)
{
    // Tested first, so a bulk send gets neither the header pause nor any retry time.
    if (bulkSend)
        return 50;
    // The instrument needs time to build the header list.
    if (lastCommand == ":NUMERIC:HEADER?")
        return 300;
    int base = !pollSending ? 200 : ((testReportMode && measuring) ? 0 : 100);
    // Counts outside 1 to 3 add nothing. A second retry without polling waits 200 + 200 = 400 ms.
    int retry = (retryCount >= 1 && retryCount <= 3) ? 100 * retryCount : 0;
    return base + retry;
}

bool EndsWithTerminator(std::string_view text, int terminator)
{
    if (terminator == kTerminatorCr)
        return !text.empty() && text.back() == '\r';
    if (terminator == kTerminatorLf)
        return !text.empty() && text.back() == '\n';
    // Any code other than CR or LF is judged as CR LF.
    return text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\n';
}

bool FirstReadComplete(std::string& text, int terminator)
{
    if (terminator == kTerminatorCr || terminator == kTerminatorLf)
        return EndsWithTerminator(text, terminator);
    if (EndsWithTerminator(text, kTerminatorCrLf))
        return true;
    // A lost LF or a few stray characters behind the last CR: cut after the CR.
    // Without a CR, or with ten or more characters behind it, the reply is still
    // on its way and is left whole for the completion reads.
    size_t cr = text.rfind('\r');
    if (cr == std::string::npos)
        return false;
    // "12\rab" has two characters behind the CR and becomes "12\r\n".
    size_t behind = text.size() - cr - 1;
    if (behind >= 10)
        return false;
    text.resize(cr + 1);
    text += '\n';
    return true;
}

std::string StripTerminator(const std::string& text, int terminator)
{
    size_t cut = terminator == kTerminatorCrLf ? 2 : 1;
    return text.size() >= cut ? text.substr(0, text.size() - cut) : std::string();
}

int GpibReadSize(const std::string& lastCommand, int modelClass, int waveElement)
{
    // Classes 1 and 2 query without an element number; otherwise element 0 gives the suffix " 1",
    // which must match the command text exactly.
    std::string element = (modelClass == 1 || modelClass == 2) ? "" : " " + std::to_string(waveElement + 1);
    if (lastCommand == ":RECALL:PROCESSOR:AD:ALL?" + element ||
        lastCommand == ":RECALL:PROCESSOR:AD:CURRENT?" + element)
        return 5120;
    if (lastCommand == ":RECALL:PROCESSOR:AD:VOLTAGE?" + element)
        return 3072;
    return 2048;
}

int SerialTransmitWait(int ioType, int baudRateIndex, unsigned len)
{
    static const unsigned allowance[] = {100, 192, 384, 576, 1152};
    static const double perByte[] = {1.0, 0.5208, 0.2604, 0.1736, 0.0868};
    int index = ioType == kIoRs232 ? baudRateIndex : 4;
    // Keeps the index inside both five-entry tables.
    if (index < 0 || index > 4)
        index = 4;
    // Compared before subtracting, since an unsigned difference would wrap. With index 1 and 1192
    // bytes the excess is 1000, giving 520 + 60 = 580 ms.
    unsigned excess = len >= allowance[index] ? len - allowance[index] : 0;
    return static_cast<int>(excess * perByte[index]) + 60;
}

namespace {

bool DecimalInRange(const std::string& text, long low, long high)
{
    if (text.empty() || text.size() > 5)
        return false;
    // Digits only, because strtol would also take signs and leading blanks.
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

} // namespace

bool IsIPv4Address(const std::string& text)
{
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // An empty part, as in "1..2.3" or after a trailing point, fails here.
        if (part.size() > 3 || !DecimalInRange(part, 0, 255))
            return false;
        ++parts;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts == 4;
}

bool IsTcpPort(const std::string& text) { return DecimalInRange(text, 1, 65535); }
