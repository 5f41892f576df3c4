// The rules of a synchronous exchange applied to what came back: the first read's terminator test
// with its repair, the completion reads, the terminator's removal; and the link settings' checks of
// an address and port typed or loaded from a file.
//
// Input: terminator (0-2 for CR, LF, CR LF), completion reads (0-4, each the size of one byte),
// then the bytes read.
#include <algorithm>
#include <string>

#include "FuzzTarget.h"
#include "link/ExchangeRules.h"

TESSIVAR_FUZZ_TARGET(exchange_rules)
{
    FuzzInput in(data, size);
    const int terminator = kTerminatorCr + in.Choice(3);
    const int reads = in.Choice(kCompletionReads + 1);
    std::size_t sizes[kCompletionReads] = {};
    for (int read = 0; read < reads; ++read)
        sizes[read] = in.Byte();
    const std::string received = in.Rest();

    // The first read takes what is not left for the completion reads.
    std::size_t later = 0;
    for (int read = 0; read < reads; ++read)
        later += sizes[read];
    later = std::min(later, received.size());
    std::string text = received.substr(0, received.size() - later);
    std::size_t offset = text.size();
    bool complete = !text.empty() && FirstReadComplete(text, terminator);
    for (int read = 0; read < reads && !complete && !text.empty(); ++read) {
        std::size_t count = std::min(sizes[read], received.size() - offset);
        text += received.substr(offset, count);
        offset += count;
        complete = EndsWithTerminator(text, terminator);
    }
    if (complete)
        StripTerminator(text, terminator);

    IsIPv4Address(received);
    IsTcpPort(received);
}
