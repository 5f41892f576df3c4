// The instrument's words for the measuring setup settings (synchronisation, filters,
// zero, harmonics, update rate, averaging, maximum hold, screen): the token sent for
// each item of a control, the reply expected for it and the strict reading of a typed
// harmonic order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Item 0 "VOLT", item 1 "CURR", any other "OFF".
std::string_view SyncSourceToken(int item);
// The on/off settings: item 0 ("On") "1", any other "0".
std::string_view OnOffToken(int item);
// Item 0 ("IEC") "FUND", item 1 ("CSA") "TOT", any other "OFF".
std::string_view ThdModeToken(int item);
// A source of the harmonic analysis or of the automatic update rate by its combo item: "U1" .. "I3"
// on class 3, "U1", "U3", "I1", "I3" on class 4; empty for an item the class does not have.
std::string_view ElementSourceToken(int modelClass, int item);

// Update rate items 0 to 8: the token ("0.25", "AUTO"), the command parameter ("0.25s", "AUTO")
// and the instrument's reply ("250.0E-03"); empty for any other item.
constexpr int kUpdateRateAuto = 8;
std::string_view UpdateRateToken(int item);
std::string UpdateRateParameter(int item);
std::string_view UpdateRateEcho(int item);
// Automatic update rate time-out items 0 to 3: "1", "5", "10", "20" (sent with "s"); else empty.
std::string_view RateTimeoutToken(int item);

// Averaging of classes 2 to 4: item 0 "LIN", any other "EXP"; counts "8" .. "64" (empty beyond).
std::string_view AveragingTypeToken(int item);
std::string_view AveragingCountToken(int item);
// Averaging count of class 1, items 0 to 6: "1" .. "64"; empty beyond.
std::string_view AveragingToken(int item);

// The harmonic order a text holds: plain decimal digits only (no sign, blank or other character),
// else nothing. The range is checked apart, so a refusal can name it.
constexpr int kHarmonicOrderMin = 1;
constexpr int kHarmonicOrderMax = 50;
std::optional<int> PlainInteger(std::string_view text);
bool HarmonicOrderInRange(int order);
