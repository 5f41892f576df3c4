// The log controls: the log switch, the check of the log file name and log time when
// an edit is left or Enter is pressed, the key filter, and Start refused by a bad value.
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "platform/Beep.h"
#include "support/FormFixture.h"

namespace {

using LogEdits = FormTest;

// Drives the log controls of the window and reads back what they did: the texts and enabled states
// of the edits, the InputInvalid flag and the texts collected by MessageBoxes. The exit and Enter
// checks and Start are run by calling their handlers, while the key filter is reached through real
// key events. The two messages are compared character for character, so their doubled quotes and
// spaces count.
const char* const kNameMessage = " ''Log File Name'' Error! ";
const char* const kTimeMessage = " ''Log Time'' over  range!  1 <= LogTime  <= 3600 !";

TEST_F(LogEdits, TheGroupHoldsItsDesignedTextsAndLimits)
{
    TQELForm& f = *form;
    EXPECT_EQ(f.LogGroupBox->Caption(), "Log Data");
    EXPECT_EQ(f.LogFileNameEdit->Text(), "Temp");
    EXPECT_EQ(f.LogFileNameEdit->maxLength(), 50);
    EXPECT_EQ(f.LogTimeEdit->Text(), "1");
    // Four characters just hold the upper limit 3600 but also let 3601 to 9999 be typed, so the
    // length limit does not replace the range check.
    EXPECT_EQ(f.LogTimeEdit->maxLength(), 4);
    EXPECT_EQ(f.LogTimeEdit->EditLabel()->Caption(), "Log Time(Sec)");
    EXPECT_EQ(f.LogFileNameEdit->EditLabel()->Caption(), "Log File Name");
    EXPECT_EQ(f.LogFormat->Items().Count(), 2);
    EXPECT_FALSE(f.LogCheck->Checked());
    EXPECT_FALSE(f.LogFileNameEdit->Enabled());
}

TEST_F(LogEdits, TickingTheLogSwitchEnablesTheLogSettings)
{
    TQELForm& f = *form;
    // In Qt a disabled parent keeps its children disabled and a disabled check box ignores clicks,
    // so the group has to be enabled before the switch is clicked.
    f.LogGroupBox->SetEnabled(true);
    f.LogCheck->Click();
    EXPECT_TRUE(f.LogFileNameEdit->Enabled());
    EXPECT_TRUE(f.LogTimeEdit->Enabled());
    EXPECT_TRUE(f.LogFormat->Enabled());
    f.LogCheck->Click();
    EXPECT_FALSE(f.LogFileNameEdit->Enabled());
    EXPECT_FALSE(f.LogTimeEdit->Enabled());
    EXPECT_FALSE(f.LogFormat->Enabled());
}

// Leaving an edit records the verdict; Enter shows the same message and records nothing.
TEST_F(LogEdits, LeavingAnEditRecordsTheVerdictAndEnterOnlyShowsIt)
{
    TQELForm& f = *form;
    enum Edit { Name, Time };
    struct Case {
        Edit Checked;
        const char* Text;
        const char* Message; // nullptr: accepted
        int Recorded;        // InputInvalid after leaving (7: left as it was)
    };
    const Case cases[] = {
        {Name, "Temp", nullptr, 0},
        {Name, "Run\\Part", nullptr, 0}, // a backslash is an ordinary character here
        {Name, "", nullptr, 0},
        {Name, "Te\"mp", kNameMessage, 1},
        {Name, "Te*mp", kNameMessage, 1},
        {Name, "Te/mp", kNameMessage, 1},
        {Name, "Te:mp", kNameMessage, 1},
        {Name, "Te<mp", kNameMessage, 1}, // as pasted: the key filter never saw it
        {Name, "Te>mp", kNameMessage, 1},
        {Name, "Te?mp", kNameMessage, 1},
        {Name, "Te|mp", kNameMessage, 1},
        {Time, "1", nullptr, 0},
        {Time, "3600", nullptr, 0},
        {Time, "0", kTimeMessage, 1},
        {Time, "3601", kTimeMessage, 1},
        {Time, "", nullptr, 7}, // an empty log time passes and leaves the flag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Checked == Name ? "name " : "time ") + c.Text);
        (c.Checked == Name ? f.LogFileNameEdit : f.LogTimeEdit)->SetText(c.Text);
        // One expected text or none: comparing the whole list also fails on a message shown twice.
        const std::vector<QString> message =
            c.Message ? std::vector<QString>{c.Message} : std::vector<QString>{};

        MessageBoxes::Clear();
        // 7 is neither verdict (0 accepted, 1 refused), so a flag left alone can be told from one
        // written with 0.
        f.InputInvalid = 7;
        int enter = 13;
        if (c.Checked == Name)
            f.LogFileNameEditKeyDown(enter);
        else
            f.LogTimeEditKeyDown(enter);
        EXPECT_EQ(f.InputInvalid, 7);
        EXPECT_EQ(MessageBoxes::Texts(), message);

        // The Enter half wrote nothing, so the flag still holds 7 when the edit is left; only the
        // messages have to be cleared.
        MessageBoxes::Clear();
        if (c.Checked == Name)
            f.LogFileNameEditExit();
        else
            f.LogTimeEditExit();
        EXPECT_EQ(f.InputInvalid, c.Recorded);
        EXPECT_EQ(MessageBoxes::Texts(), message);
    }
}

TEST_F(LogEdits, OtherKeysThanEnterCheckNothing)
{
    TQELForm& f = *form;
    // Both texts would be refused on Enter, so silence shows that the key decides whether a check
    // is made.
    f.LogFileNameEdit->SetText("Te<mp");
    f.LogTimeEdit->SetText("0");
    int key = 'A';
    f.LogFileNameEditKeyDown(key);
    f.LogTimeEditKeyDown(key);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

TEST_F(LogEdits, TheKeyFilterDropsItsNineCharactersWithABeep)
{
    TQELForm& f = *form;
    f.LogGroupBox->SetEnabled(true);
    f.LogCheck->Click();
    f.LogFileNameEdit->SetText("");
    // The count may already include earlier beeps, so only the difference is judged.
    const int beepsBefore = WarningBeepCount();
    // Ten letters with nine refused characters between them: 19 presses leave 10 letters and give
    // 9 beeps. The backslash is dropped here when typed, though the check accepts it in a text set
    // directly.
    const QString typed = QStringLiteral("a/b:c\\d*e?f\"g<h>i|j");
    for (QChar c : typed) {
        // The key code is 0 and the character travels as the text of the press, so the filter can
        // judge only by that text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f.LogFileNameEdit, &press);
    }
    EXPECT_EQ(f.LogFileNameEdit->Text(), "abcdefghij");
    EXPECT_EQ(WarningBeepCount() - beepsBefore, 9);
}

TEST_F(LogEdits, ARefusedValueBlocksStartAndIsClearedByIt)
{
    TQELForm& f = *form;
    struct Case {
        const char* Name;
        const char* Time;
        const char* Message;
    };
    const Case cases[] = {
        {"Te<mp", "1", kNameMessage},
        {"a|b", "1", kNameMessage},
        {"Temp", "0", kTimeMessage},
        {"Temp", "3601", kTimeMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + c.Time);
        f.LogFileNameEdit->SetText(c.Name);
        f.LogTimeEdit->SetText(c.Time);
        MessageBoxes::Clear();
        MessageBoxes::QueueAnswer(IDCANCEL);
        f.MeasItemStartBtnClick();
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(MessageBoxes::Texts().empty());
        EXPECT_EQ(MessageBoxes::Texts().front().toStdString(), c.Message);
        EXPECT_EQ(f.Measuring, 0);
        EXPECT_EQ(f.InputInvalid, 0);
        EXPECT_FALSE(f.MeasTimer->Enabled());
        EXPECT_FALSE(f.LogTimer->Enabled());
    }
    // A value refused when its edit was left is acknowledged by the next Start, which does not start.
    f.LogFileNameEdit->SetText("Temp");
    // Both texts are valid again, so the flag alone holds this Start back; the click uses it up, 1
    // to 0, without a message.
    f.LogTimeEdit->SetText("1");
    f.InputInvalid = 1;
    MessageBoxes::Clear();
    f.MeasItemStartBtnClick();
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_EQ(f.Measuring, 0);
}

} // namespace
