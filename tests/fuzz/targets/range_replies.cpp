// The range replies: a range query reply back to its echo form and range, the read-back of a kept-range
// list and of a peak-over jump range, and the readout labels of the confirmed range.
//
// Input: model class (0-3 for 1-4), input (0-3: voltage, current, Ext1, Ext2), table (bits: CF6,
// high current, the old Ext2 form), kept ranges (bit n for range n; all bits: "ALL"), peak-over jump
// (0 "OFF", n range n - 1), the range sent, then the reply.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ranges/RangeReplies.h"
#include "ranges/RangeTables.h"

TESSIVAR_FUZZ_TARGET(range_replies)
{
    FuzzInput in(data, size);
    RangeTableChoice choice;
    choice.ModelClass = 1 + in.Choice(4);
    RangeInput input = static_cast<RangeInput>(in.Choice(choice.ModelClass == 1 ? 2 : 4));
    const std::uint8_t table = in.Byte();
    choice.CF6 = table & 1;
    choice.HighCurrent = choice.ModelClass >= 3 && (table & 2);
    choice.OldExt2Form = choice.ModelClass == 2 && (table & 4);
    const int count = RangeCount(input, choice.ModelClass);
    const unsigned keptMask = static_cast<unsigned>(in.Byte()) | static_cast<unsigned>(in.Byte()) << 8;
    const int jump = in.Choice(count + 1);
    const int sentRange = in.Choice(count);
    const std::string reply = in.Rest();

    // What the program sends: the echo labels of its own tables.
    std::vector<std::string> kept;
    bool allKept = true;
    for (int range = 0; range < count; ++range) {
        if (keptMask & (1u << range))
            kept.emplace_back(RangeEcho(input, choice, range));
        else
            allKept = false;
    }
    KeptListConfirmed(reply, KeptListValue(kept, allKept), input);
    PeakOverConfirmed(reply, jump == 0 ? std::string("OFF") : std::string(RangeEcho(input, choice, jump - 1)),
                      input);
    RangeListElement(reply, input);

    // A query's reply names the range; the labels' number forms must take any reply.
    RangeReplyText parsed = ParseRangeReply(reply, input);
    const int queried = RangeOfEcho(input, choice, parsed.Text);
    if (queried >= 0)
        LabelsOfConfirmedRange(input, choice, queried, parsed);
    LabelsOfConfirmedRange(input, choice, sentRange, parsed);
}
