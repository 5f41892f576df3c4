// The "*OPT?" reply: whether the analog output option is fitted, and the channel items the window
// then shows (the window's own reader, on an offscreen window).
//
// Input: model class (bit 0: class 2 with four channels, else class 3 with twelve), then the reply.
#include <string>

#include "FuzzTarget.h"
#include "FuzzWindow.h"
#include "app/Qel.h"

TESSIVAR_FUZZ_TARGET(option_reply)
{
    FuzzInput in(data, size);
    const bool fourChannels = in.Flag();
    const std::string reply = in.Rest();
    TQELForm& window = FuzzWindow(fourChannels ? 2 : 3);
    if (fourChannels)
        window.ApplyDA4Option(reply);
    else
        window.ApplyDA12Option(reply);
}
