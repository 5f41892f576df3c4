// What Start checks before a run: the integrator's set time, and the lost link a settings
// exchange left behind (the log name and log time: tests/logging).
#include <gtest/gtest.h>

#include "support/FormFixture.h"

namespace {

using RunInputs = FormTest;

TEST_F(RunInputs, IntegratorSetTimeBlocksStart)
{
    TQELForm& f = *form;
    f.IntegSetTimeMMEdit->SetText("60");
    EXPECT_FALSE(f.CheckIntegSetTime());
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{" ''MM'' over  range!  0 <= MM  < 60 !"});
    MessageBoxes::Clear();
    f.MeasItemStartBtnClick();
    EXPECT_EQ(f.Measuring, 0);
    f.IntegSetTimeMMEdit->SetText("59");
    f.IntegSetTimeSSEdit->SetText("");
    MessageBoxes::Clear();
    EXPECT_FALSE(f.CheckIntegSetTime());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    f.IntegSetTimeSSEdit->SetText("0");
    EXPECT_TRUE(f.CheckIntegSetTime());
    // Only plain digits pass, as only they reach the set time command.
    f.IntegSetTimeHHEdit->SetText("+1");
    EXPECT_FALSE(f.CheckIntegSetTime());
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{" ''HH'' over  range!  0 <= HH  < 10000 !"});
}

TEST_F(RunInputs, ALeftOverRetryCountIsALostLinkAtStart)
{
    TQELForm& f = *form;
    f.ExchangeState.RetryCount = 3;
    f.MeasItemStartBtnClick();
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_EQ(f.Measuring, 0);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{"''Tessivar'' Connection Off-Line !"});
}

} // namespace
