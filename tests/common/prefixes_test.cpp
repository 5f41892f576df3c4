// The prefix letters of the instrument's value texts.
#include <gtest/gtest.h>

#include "common/Prefixes.h"

// Checks PrefixPower letter by letter. Case matters: 'm' is -3 and 'M' is 6, while 'K', unit
// letters and the null character give 0.
TEST(Prefixes, EveryLetterHasItsPowerOfTenAndOthersNone)
{
    const struct {
        char Letter;
        int Power;
    } cases[] = {{'p', -12}, {'n', -9}, {'u', -6}, {'m', -3}, {'k', 3}, {'M', 6}, {'G', 9}, {'T', 12},
                 {'P', 15},  {'E', 18}, {'Z', 21}, {'Y', 24}, {'V', 0}, {'A', 0}, {'K', 0}, {'\0', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PrefixPower(c.Letter), c.Power) << c.Letter;
}
