// The instrument's range replies (mantissa, "E", exponent) back to echo forms, the
// values of the kept-range and peak-over jump commands and their confirmation, and
// the range readout labels of a confirmed range.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranges/RangeTables.h"

// A range query reply in echo form: "500.0E-03" for the current reads "500.0mA".
struct RangeReplyText {
    std::string Text;      // mantissa + unit; the mantissa alone when it is not a plain decimal
    double Value = 0;      // the mantissa's value (0 when not a plain decimal)
    bool Negative = false; // a "-" in the reply: the exponent is negative (milli)
};

// The reply of ":VOLTAGE:RANGE?" or ":CURRENT:RANGE?": the mantissa is the text before the last
// "E"; any "-" marks milli; the unit is "V" for voltage and Ext1, "mA"/"A" for current, "mV"/"V"
// for Ext2.
RangeReplyText ParseRangeReply(std::string_view reply, RangeInput input);

// The unit of an input's reply with or without the milli mark.
std::string_view RangeReplyUnit(RangeInput input, bool milli);

// One value of a kept-range list or a peak-over jump reply: the mantissa is the text up to the
// "E", milli when a "-" follows the "E"; nothing when the mantissa is not a plain decimal.
std::optional<std::string> RangeListElement(std::string_view value, RangeInput input);

// The value of a kept-range list command: "ALL" when every range of the kind is kept, else the
// echo labels of the kept ranges joined by "," with no blanks.
std::string KeptListValue(const std::vector<std::string>& keptLabels, bool allKept);

// Whether a reply confirms the kept-range list sent. After "ALL" the reply, trimmed of blanks and
// control characters and upper-cased, is "ALL". After a list the ranges that come back must be the
// ranges sent, as a set (a reply that names other ranges, or more, does not confirm).
bool KeptListConfirmed(std::string_view reply, std::string_view sentValue, RangeInput input);

// Whether a reply confirms a peak-over jump value: "OFF" (trimmed, any case) after "OFF", or the
// mantissa with the kind's unit equal to the echo label sent.
bool PeakOverConfirmed(std::string_view reply, std::string_view sentValue, RangeInput input);

// The flags of a ":RECALL:WARN?" reply, `count` of them (4 on classes 1-2, 8 on classes 3-4): the
// reply must be digits only and tell every flag; nothing otherwise (the query then asks again).
std::optional<std::string> RangeWarningFlags(std::string_view reply, std::size_t count);

// The readout labels of a confirmed range (`MeasVoltRangeLab` or `MeasCurrentRangeLab` and the unit
// label of the current), by input, class, edition and the crest factor of the page.
struct ConfirmedRangeLabels {
    std::string Number;
    std::optional<std::string> Unit; // nothing: the unit labels are not touched (voltage)
    bool ReportToo = true;           // the test report twins take the same texts
};
ConfirmedRangeLabels LabelsOfConfirmedRange(RangeInput input, const RangeTableChoice& choice, int index,
                                            const RangeReplyText& reply);
