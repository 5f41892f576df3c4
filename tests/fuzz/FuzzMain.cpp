// The libFuzzer entry of one fuzz program: the one target linked beside it.
#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzEntry entry = [] {
        if (FuzzTargets().size() != 1) {
            std::fprintf(stderr, "a fuzz program links exactly one target, this one has %zu\n",
                         FuzzTargets().size());
            std::abort();
        }
        return FuzzTargets().front().Entry;
    }();
    entry(data, size);
    return 0;
}
