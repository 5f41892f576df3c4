// The error-queue answer as the drain compares it, by class and reply terminator.
#include <string_view>

#include <gtest/gtest.h>

#include "measure/ErrorQueueAnswer.h"

TEST(ErrorQueueAnswer, CutAndCompareByClassAndTerminator)
{
    struct Case {
        int ModelClass;
        int Terminator;
        std::string_view Answer;
        bool Matches;
    };
    const Case cases[] = {
        {1, 3, "No Error\r\n", true},
        {1, 1, "No Error\r", true}, // a CR-only instrument is no lost link
        {1, 2, "No Error\n", true},
        {1, 3, "No Error", true},
        {1, 3, "No Errors!\r\n", true}, // 10 or more: the first 8 count
        {1, 3, "-113,\"Undefined header\"\r\n", false},
        {1, 3, "", false},
        {2, 3, "0,\"No error\"\r\n", true},
        {2, 1, "0,\"No error\"\r", true},
        {2, 2, "0,\"No error\"\n", true},
        {2, 3, "0,\"No error\"\n", false}, // 13 characters with terminator 3 are not cut
        {3, 3, "0,\"No error\"", true},
        {4, 3, "-100,\"Command error\"\r\n", false},
        // The answer ends at its first zero byte, whatever the read brought after it.
        {1, 3, std::string_view("No Error\0\r\n", 11), true},
        {2, 3, std::string_view("0,\"No error\"\0", 13), true},
        {3, 3, std::string_view("\0,\"No error\"\r\n", 15), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Answer)));
        std::string cut = CutErrorQueueAnswer(c.Answer, c.ModelClass, c.Terminator);
        EXPECT_EQ(cut == EmptyErrorQueueAnswer(c.ModelClass), c.Matches) << cut;
    }
}
