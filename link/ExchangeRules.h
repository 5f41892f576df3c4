// The rules of one exchange with the instrument that do not depend on the link:
// the pause after a command, the reply terminator tests, the GPIB read size, the
// serial transfer wait and the check of an IPv4 address and port.
#pragma once

#include <string>
#include <string_view>

// `ReplyTerminator` values.
inline constexpr int kTerminatorCr = 1;
inline constexpr int kTerminatorLf = 2;
inline constexpr int kTerminatorCrLf = 3;

// A synchronous read waits this long for data on the LAN (program ms).
inline constexpr int kReplyWaitMs = 2000;
// Reads that complete a reply whose terminator has not come, and the pause before each.
inline constexpr int kCompletionReads = 4;
inline constexpr int kCompletionReadPauseMs = 50;

// Pause in milliseconds after a command is written, by the pacing table.
int CommandPause(bool bulkSend, const std::string& lastCommand, bool pollSending, bool testReportMode,
                 bool measuring, int retryCount);

// The first read's terminator test (1 CR, 2 LF, 3 CR LF). With CR LF a reply
// whose LF was lost, or that has a few stray characters behind its last CR, is
// repaired in place. Returns true when the reply is complete.
bool FirstReadComplete(std::string& text, int terminator);

// The text ends in the terminator: the completion reads' test and the serial
// receiver's (1 CR, 2 LF, 3 CR LF).
bool EndsWithTerminator(std::string_view text, int terminator);

// The reply without its terminator (two characters for CR LF, else one).
std::string StripTerminator(const std::string& text, int terminator);

// Bytes asked of a GPIB read after the command: the waveform queries read more.
int GpibReadSize(const std::string& lastCommand, int modelClass, int waveElement);

// Milliseconds a reply of len bytes needs on the serial line, plus 60 ms.
int SerialTransmitWait(int ioType, int baudRateIndex, unsigned len);

// Four decimal numbers 0 to 255 joined by points.
bool IsIPv4Address(const std::string& text);
// A TCP port number 1 to 65535 written in decimal.
bool IsTcpPort(const std::string& text);
