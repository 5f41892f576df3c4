// What Start checks before a run: the log name and log time, the integrator's set time,
// and the lost link a settings exchange left behind.
#include <gtest/gtest.h>

#include "support/FormFixture.h"

namespace {

using RunInputs = FormTest;

TEST_F(RunInputs, LogNameAndLogTimeAreCheckedWhenLeftAndBlockStart)
{
    TQELForm& f = *form;
    struct Case {
        const char* Name;
        const char* Time;
        const char* Message; // nullptr: accepted
    };
    const Case cases[] = {
        {"Temp", "1", nullptr},
        {"Temp\\Part", "3600", nullptr}, // a backslash is an ordinary character here
        {"Te<mp", "1", " ''Log File Name'' Error! "},
        {"a|b", "1", " ''Log File Name'' Error! "},
        {"Temp", "0", " ''Log Time'' over  range!  1 <= LogTime  <= 3600 !"},
        {"Temp", "3601", " ''Log Time'' over  range!  1 <= LogTime  <= 3600 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + c.Time);
        MessageBoxes::Clear();
        f.LogFileNameEdit->SetText(c.Name);
        f.LogTimeEdit->SetText(c.Time);
        f.LogFileNameEditExit();
        int nameInvalid = f.InputInvalid;
        f.LogTimeEditExit();
        bool refused = c.Message != nullptr;
        EXPECT_EQ(nameInvalid || f.InputInvalid, refused);
        f.InputInvalid = 0;
        MessageBoxes::Clear();
        MessageBoxes::QueueAnswer(IDCANCEL);
        if (refused) {
            f.MeasItemStartBtnClick();
            ASSERT_FALSE(MessageBoxes::Texts().empty());
            EXPECT_EQ(MessageBoxes::Texts().front().toStdString(), c.Message);
            EXPECT_EQ(f.Measuring, 0);
            EXPECT_EQ(f.InputInvalid, 0);
            EXPECT_FALSE(f.MeasTimer->Enabled());
        }
    }
}

TEST_F(RunInputs, AnEmptyLogTimePassesWithoutAMessage)
{
    form->LogTimeEdit->SetText("");
    form->InputInvalid = 1;
    form->LogTimeEditExit();
    EXPECT_EQ(form->InputInvalid, 1);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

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
}

TEST_F(RunInputs, ALeftOverRetryCountIsALostLinkAtStart)
{
    TQELForm& f = *form;
    f.RetryCount = 3;
    f.MeasItemStartBtnClick();
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_EQ(f.Measuring, 0);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{"''Tessivar'' Connection Off-Line !"});
}

} // namespace
