// The integrator's settings against the simulated instrument: mode, function and set
// time with their read-back and caches, the set-time edits' checks, the function and
// element choices of the display with its pictures, the buttons and the state word.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "platform/Colors.h"
#include "platform/Indicators.h"
#include "platform/TcpClient.h"
#include "support/FormFixture.h"
#include "support/LanFixture.h"

using sim::Fault;
using sim::FaultKind;

namespace {

// Tests drive the form in two ways. SetItemIndex and SetText only place a value, so nothing is
// sent until a setter is called, while the User... calls act as the operator and run the handlers.
// Expectations on Log() rely on that difference.
class IntegratorSettings : public LanFormTest
{
protected:
    [[nodiscard]] ::testing::AssertionResult Connect(const std::string& model)
    {
        return ConnectLan({.Model = model});
    }

    // Converted to std::string so that the texts compare directly with the expected literals, in
    // the order in which the boxes were raised.
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const QString& text : MessageBoxes::Texts())
            texts.push_back(text.toStdString());
        return texts;
    }

    // Standard mode, as confirmed by the instrument: the set-time edits can be used.
    void UseStandardMode()
    {
        // The index is placed without running the handler, so the log stays empty and the tests
        // can expect the set-time commands alone. The box is then enabled by hand, as a confirmed
        // mode choice would do.
        form->IntegMode->SetItemIndex(1);
        form->IntegSetTimeBox->SetEnabled(true);
    }

    // Fills the edits and nothing more. The values are taken up only when an edit is left, Enter
    // is pressed or a mode is chosen afterwards.
    void SetTime(const QString& hours, const QString& minutes, const QString& seconds)
    {
        form->IntegSetTimeHHEdit->SetText(hours);
        form->IntegSetTimeMMEdit->SetText(minutes);
        form->IntegSetTimeSSEdit->SetText(seconds);
    }

    // Start, Stop and Reset enabled.
    std::vector<bool> Buttons() const
    {
        return {form->IntegStartBtn->Enabled(), form->IntegStopBtn->Enabled(),
                form->IntegResetBtn->Enabled()};
    }
};

// Item is the index in the mode list that leads to Command. Reply is only quoted in the failure
// message; what proves the confirmation is that no retry was counted.
struct ModeCase {
    std::string Model;
    int Item;
    std::string Command;
    std::string Reply;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.Model << " " << c.Command; }

class IntegratorModes : public IntegratorSettings, public testing::WithParamInterface<ModeCase>
{
};

} // namespace

TEST_P(IntegratorModes, TheModeIsSetAndConfirmedInTheFamilysWords)
{
    const ModeCase& c = GetParam();
    ASSERT_TRUE(Connect(c.Model));
    TQELForm& f = *form;
    // Placed silently and followed by a direct call of the setter, so the log holds the mode pair
    // only. Going through UserSelect would bring in the set time as well.
    f.IntegMode->SetItemIndex(c.Item);
    f.SetIntegMode();
    EXPECT_EQ(Log(), (std::vector<std::string>{c.Command, ":INTEGRATE:MODE?"}));
    // The prefix ":INTEGRATE:MODE " is 16 characters long, so ":INTEGRATE:MODE STAN" leaves
    // "STAN". The simulator files a setting under its query, which is why the query serves as the
    // key here.
    EXPECT_EQ(session->Instrument.Setting(":INTEGRATE:MODE?"), c.Command.substr(16));
    // SettingEntry finds the cache slot for the connected model. The tests below that name a cache
    // directly need SentSettings1, SentSettings2 or SentSettings34, depending on the model.
    EXPECT_EQ(*f.SettingEntry(Setting::SentIntegMode), c.Item);
    EXPECT_EQ(f.ExchangeState.RetryCount, 0) << "the reply " << c.Reply << " confirmed it at once";
    EXPECT_TRUE(f.IntegSetTimeBox->Enabled());

    // The same mode again sends nothing.
    session->Instrument.ClearLog();
    // The cached index now equals the chosen one, so both the command and its read-back are
    // skipped.
    f.SetIntegMode();
    EXPECT_TRUE(Log().empty());
}

// The same STAN command is listed with the reply STAN for one model and NORM for two others, so
// the setter has to take either word as Standard mode.
INSTANTIATE_TEST_SUITE_P(Families, IntegratorModes,
                         testing::Values(ModeCase{"QEL-4102", 1, ":INTEGRATE:MODE STAN", "STAN"},
                                         ModeCase{"QEL-4201", 1, ":INTEGRATE:MODE STAN", "NORM"},
                                         ModeCase{"QEL-4203", 2, ":INTEGRATE:MODE CONT", "CONT"},
                                         ModeCase{"QEL-4202", 1, ":INTEGRATE:MODE STAN", "NORM"}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs them unique within the suite: "QEL-4102" with item
                             // 1 becomes "QEL_4102_1".
                             std::string name = info.param.Model + "_" + std::to_string(info.param.Item);
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST_F(IntegratorSettings, ChoosingAModeSendsItThenTheSetTimeAndManualDisablesTheTime)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // Filled before the mode is chosen, because choosing Standard reads the edits at once: 0 h 1
    // min 30 s goes out as 0,1,30 and becomes a target of 90 seconds.
    SetTime("0", "1", "30");
    f.IntegMode->UserSelect(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{":INTEGRATE:MODE STAN", ":INTEGRATE:MODE?",
                                               ":INTEGRATE:TIMER 0,1,30", ":INTEGRATE:TIMER?"}));
    EXPECT_TRUE(f.IntegSetTimeBox->Enabled());
    EXPECT_EQ(f.IntegState.IntegSetSeconds, 90);
    // Whatever the handler does with the pause during its exchange, it has to return with the
    // count at 0.
    EXPECT_EQ(f.RangePollPaused, 0);

    session->Instrument.ClearLog();
    f.IntegMode->UserSelect(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{":INTEGRATE:MODE MANU", ":INTEGRATE:MODE?"}));
    EXPECT_FALSE(f.IntegSetTimeBox->Enabled());
    EXPECT_EQ(f.IntegState.IntegSetSeconds, 90) << "the Standard-mode target stays";

    // A mode the instrument does not confirm leaves the time box as it was.
    session->Instrument.ClearLog();
    // The refusal has to outlast every attempt. Each attempt logs the command and its query, so
    // four attempts give the 8 entries expected below.
    session->Instrument.AddFault(Fault::Make(FaultKind::Refuse, ":INTEGRATE:MODE CONT", -1));
    f.IntegMode->UserSelect(2);
    EXPECT_EQ(Log().size(), 8u) << "four pairs; the set time is the one sent";
    EXPECT_FALSE(f.IntegSetTimeBox->Enabled());
    // A refused mode is not treated as a lost link: the form stays on line and no message box
    // appears.
    EXPECT_EQ(f.OffLine, 0);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(IntegratorSettings, TheSetTimeGoesOutAsHoursMinutesSecondsAndIsTheTimeOutTarget)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    UseStandardMode();
    // 1 * 3600 + 2 * 60 + 3 = 3723 seconds, the figure expected both as the time-out target and in
    // the cache.
    SetTime("1", "2", "3");
    // Leaving any one of the three edits sends the whole time. This test goes through the seconds,
    // the hours and, with Enter, the minutes.
    f.IntegSetTimeSSEdit->UserExit();
    EXPECT_EQ(Log(), (std::vector<std::string>{":INTEGRATE:TIMER 1,2,3", ":INTEGRATE:TIMER?"}));
    EXPECT_EQ(f.IntegState.IntegSetSeconds, 3723);
    EXPECT_EQ(f.SentSettings1[Settings1::SentIntegTimer], 3723);
    EXPECT_EQ(f.InputInvalid, 0);

    // The same total, however typed, is not sent again; Enter sends a new one.
    session->Instrument.ClearLog();
    // 62 * 60 + 3 is 3723 again. The cache holds the total and not the typed text, so nothing goes
    // out, and leaving the hours edit raises no message about the 62 in the minutes.
    SetTime("0", "62", "3");
    f.IntegSetTimeHHEdit->UserExit();
    EXPECT_TRUE(Log().empty());
    SetTime("0", "1", "30");
    f.IntegSetTimeMMEdit->UserPressEnter();
    EXPECT_EQ(Log(), (std::vector<std::string>{":INTEGRATE:TIMER 0,1,30", ":INTEGRATE:TIMER?"}));
    EXPECT_EQ(f.IntegState.IntegSetSeconds, 90);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(IntegratorSettings, ARefusedSetTimeValueIsReportedAndOnlyLeavingTheEditMarksIt)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    UseStandardMode();
    // (The hours edit holds four digits, so it cannot be refused.)
    struct Case {
        TEdit* Edit;
        QString Text;
        std::string Message;
    };
    // The upper bound is exclusive, so 60 is the lowest number refused.
    const Case cases[] = {
        {f.IntegSetTimeMMEdit, "60", " ''MM'' over  range!  0 <= MM  < 60 !"},
        {f.IntegSetTimeSSEdit, "75", " ''SS'' over  range!  0 <= SS  < 60 !"},
        // Only plain digits are a time the command can carry.
        {f.IntegSetTimeMMEdit, "+5", " ''MM'' over  range!  0 <= MM  < 60 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edit->objectName().toStdString());
        MessageBoxes::Clear();
        // The previous case ended by leaving the edit, which set the mark. It is cleared here so
        // that the check after Enter can show that Enter does not set it.
        f.InputInvalid = 0;
        c.Edit->SetText(c.Text);
        c.Edit->UserPressEnter();
        EXPECT_EQ(Texts(), std::vector<std::string>{c.Message});
        EXPECT_EQ(f.InputInvalid, 0) << "Enter leaves the mark as it was";
        c.Edit->UserExit();
        // Enter and leaving the edit each run the check on their own, so the same text is reported
        // a second time.
        EXPECT_EQ(Texts(), (std::vector<std::string>{c.Message, c.Message}));
        EXPECT_EQ(f.InputInvalid, 1);
        // Replaces the refused text so that it cannot spoil the next case or the final send.
        // Placing text runs no check, so the mark is still 1 after the loop.
        c.Edit->SetText("0");
    }
    EXPECT_TRUE(Log().empty());
    // An empty edit is neither checked nor sent; an accepted value clears the mark.
    MessageBoxes::Clear();
    f.IntegSetTimeMMEdit->SetText("");
    f.IntegSetTimeMMEdit->UserExit();
    // Still set from the last refused case: an empty edit does not set the mark, but it does not
    // clear it either.
    EXPECT_EQ(f.InputInvalid, 1);
    f.IntegSetTimeMMEdit->SetText("5");
    f.IntegSetTimeMMEdit->UserExit();
    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Log(), (std::vector<std::string>{":INTEGRATE:TIMER 0,5,0", ":INTEGRATE:TIMER?"}));
}

// However the edits were filled (a file, the program), only plain digits within 0-9999, 0-59 and 0-59
// go out; anything else sends nothing and leaves no give-up behind for the next poll tick to report.
TEST_F(IntegratorSettings, OnlyPlainDigitsWithinTheirBoundsReachTheSetTimeCommand)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    struct Case {
        const char* Hours;
        const char* Minutes;
        const char* Seconds;
        const char* Token; // "" when nothing is sent
    };
    // The accepted rows show the limits: the highest value of every field passes, blanks around a
    // number are dropped and an empty edit counts as 0. In "1;*R" the semicolon would begin a
    // second command in SCPI, so the whole time is held back.
    const Case cases[] = {
        {"-1", "0", "0", ""},       {"0", "75", "0", ""},
        {"0", "0", "99", ""},       {"1e3", "0", "0", ""},
        {"+5", "0", "0", ""},       {"0", "1;*R", "0", ""},
        {"0", "2.5", "0", ""},      {"9999", "59", "59", "9999,59,59"},
        {" 7 ", "0", "0", "7,0,0"}, {"", "2", "", "0,2,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Hours) + "/" + c.Minutes + "/" + c.Seconds);
        MessageBoxes::Clear();
        // List and mode cache go back to Manual so that choosing Standard is a real change in
        // every case. Otherwise the second case would find the mode already sent and log no mode
        // pair.
        f.IntegMode->SetItemIndex(0);
        f.SentSettings2[Settings2::SentIntegMode] = 0;
        // No valid time has a total of -1, so an accepted time always differs from the cache and
        // is sent.
        f.SentSettings2[Settings2::SentIntegTimer] = -1;
        SetTime(c.Hours, c.Minutes, c.Seconds);
        session->Instrument.ClearLog();
        f.IntegMode->UserSelect(1);
        // The mode pair is expected in every case: a time that cannot be sent does not hold back
        // the mode.
        std::vector<std::string> expected{":INTEGRATE:MODE STAN", ":INTEGRATE:MODE?"};
        if (*c.Token != '\0') {
            expected.push_back(std::string(":INTEGRATE:TIMER ") + c.Token);
            expected.push_back(":INTEGRATE:TIMER?");
        }
        EXPECT_EQ(Log(), expected);
        EXPECT_EQ(f.ExchangeState.RetryCount, 0);
        // The poll tick is run by hand, without waiting for the timer. A give-up left behind would
        // show up here as OffLine or as a message box.
        f.WarnRangeTimerTimer();
        EXPECT_EQ(f.OffLine, 0);
        EXPECT_TRUE(Texts().empty());
    }
}

TEST_F(IntegratorSettings, TheFunctionChoiceRenamesTheDisplayAndSendsNothing)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    // Item 4 shows all elements at once, so the row names in the grid are checked along with the
    // captions of the single display.
    f.IntegElementRadioGroup->UserSelect(4);
    f.IntegFunc->UserSelect(1);
    EXPECT_EQ(f.IntegDisplay->Caption(), "q");
    EXPECT_EQ(f.IntegDisplay1->Caption(), "q+");
    EXPECT_EQ(f.IntegDisplay2->Caption(), "q-");
    EXPECT_EQ(f.IntegMeasUnit->Caption(), "mAh");
    EXPECT_EQ(f.IntegElemAllMeasGrid->Cells(0, 3), "q-");
    EXPECT_TRUE(Log().empty());

    // While an integration runs the units are those of the last values.
    f.IntegState.Integrating = 1;
    // The name changes to WP at once, but the unit stays mAh, because the numbers still on display
    // were measured as q.
    f.IntegFunc->UserSelect(0);
    EXPECT_EQ(f.IntegDisplay->Caption(), "WP");
    EXPECT_EQ(f.IntegMeasUnit2->Caption(), "mAh");
    f.IntegState.Integrating = 0;

    // The function itself reaches the instrument only through its setter.
    f.IntegFunc->SetItemIndex(1);
    // The choice above had switched the display to WP, so the q+ expected below shows that the
    // setter renames the display as well as sending the function.
    f.SetIntegFunction();
    EXPECT_EQ(Log(), (std::vector<std::string>{":INTEGRATE:FUNCTION AMPE", ":INTEGRATE:FUNCTION?"}));
    EXPECT_EQ(f.SentSettings34[Settings34::SentIntegFunction], 1);
    EXPECT_EQ(f.IntegDisplay1->Caption(), "q+");
}

TEST_F(IntegratorSettings, TheControlCommandGoesOutOnceAndSetsTheStateWordAndButtons)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // Control commands have no read-back: the log checked below holds three commands and no query.
    f.SendIntegControl("Start");
    EXPECT_EQ(f.IntegStateLab->Caption(), "Running");
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    f.SendIntegControl("Stop");
    EXPECT_EQ(f.IntegStateLab->Caption(), "Stop");
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true}));
    // A time-out is a state of the form and not a command, so the buttons are set directly and the
    // log gains nothing. Only Reset is left to the user in this state.
    f.SetIntegButtons("Timeout");
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, true}));
    f.SendIntegControl("Reset");
    EXPECT_EQ(f.IntegStateLab->Caption(), "Reset");
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Log(), (std::vector<std::string>{":INTEGRATE:START", ":INTEGRATE:STOP", ":INTEGRATE:RESET"}));

    // With the link gone the state word and the buttons stay.
    f.SendIntegControl("Start");
    f.IdLAN->Disconnect();
    // The command cannot go out, so the form goes off line but keeps showing Running. The state
    // word and buttons change only with a command that was sent.
    f.SendIntegControl("Stop");
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_EQ(f.IntegStateLab->Caption(), "Running");
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
}

TEST_F(IntegratorSettings, TheStatusLabelOfTheClassIsRedWhileAnIntegrationRunsOrStops)
{
    // One model for each of the three status labels; the label is picked by ModelClass below.
    for (const char* model : {"QEL-4102", "QEL-4201", "QEL-4202"}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(Connect(model));
        TQELForm& f = *form;
        TLabel* label = f.ModelClass == 1   ? f.MeasIntegStatusLab
                        : f.ModelClass == 2 ? f.MeasIntegStatusLab1
                                            : f.MeasIntegStatusLab2;
        EXPECT_EQ(label->FontColor(), clGray);
        // Only the stopping flag is raised, and it alone is enough to turn the label red. Clearing
        // it brings back gray.
        f.IntegState.IntegStopping = 1;
        f.ColorIntegStatus();
        EXPECT_EQ(label->FontColor(), clRed);
        f.IntegState.IntegStopping = 0;
        f.ColorIntegStatus();
        EXPECT_EQ(label->FontColor(), clGray);
    }
}

TEST_F(IntegratorSettings, TheElementChoiceShowsItsPicturesOrTheGridOfAllElements)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    // File names are appended to the folder as they are, so it has to end with a separator.
    f.PatternViewFolder = TESSIVAR_PATTERN_VIEW_DIR;
    f.IntegElementRadioGroup->UserSelect(3);
    EXPECT_TRUE(f.IntegMeasViewPanel->Visible());
    EXPECT_FALSE(f.IntegMeasViewPanel1->Visible());
    const std::string folder = TESSIVAR_PATTERN_VIEW_DIR;
    EXPECT_EQ(f.IntegDisplayElem->FileName().toStdString(), folder + "IntegDisplayElemSigma.bmp");
    EXPECT_EQ(f.IntegDisplay1Elem->FileName().toStdString(), folder + "IntegDisplay1ElemSigma.bmp");
    // The third place uses the same picture as the second, so there is no separate file for it.
    EXPECT_EQ(f.IntegDisplay2Elem->FileName().toStdString(), folder + "IntegDisplay1ElemSigma.bmp");
    EXPECT_FALSE(f.IntegDisplayElem->Empty());
    EXPECT_EQ(f.IntegDisplayElem->frameShape(), QFrame::NoFrame);

    f.IntegElementRadioGroup->UserSelect(4);
    EXPECT_FALSE(f.IntegMeasViewPanel->Visible());
    EXPECT_TRUE(f.IntegMeasViewPanel1->Visible());
    EXPECT_EQ(f.IntegDisplayElem->FileName().toStdString(), folder + "IntegDisplayElemSigma.bmp")
        << "All loads no picture";

    // Without the pictures each place is an empty frame, and nothing is reported.
    QTemporaryDir empty;
    // QTemporaryDir gives its path without a trailing separator, so one is added. The folder is
    // empty, so every picture fails to load.
    f.PatternViewFolder = empty.path().toStdString() + "/";
    f.IntegElementRadioGroup->UserSelect(1);
    EXPECT_TRUE(f.IntegMeasViewPanel->Visible());
    for (TImage* picture : {f.IntegDisplayElem, f.IntegDisplay1Elem, f.IntegDisplay2Elem}) {
        EXPECT_TRUE(picture->Empty());
        EXPECT_EQ(picture->frameShape(), QFrame::Box);
    }
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_TRUE(Log().empty());
}

// Checks the picture files themselves and needs no form. Two picture names with four element
// endings make eight files.
TEST(IntegratorPictures, EveryPictureTheDisplayNamesIsDrawnAtItsSize)
{
    for (const char* picture : {"IntegDisplayElem", "IntegDisplay1Elem"}) {
        for (const char* element : {"1", "2", "3", "Sigma"}) {
            const QString path = QString(TESSIVAR_PATTERN_VIEW_DIR) + picture + element + ".bmp";
            QImage image(path);
            // Stops the test at a file that cannot be read, since the size and pixel checks mean
            // nothing on a null image.
            ASSERT_FALSE(image.isNull()) << path.toStdString();
            EXPECT_EQ(image.size(), QSize(28, 24));
            // Lime marks on black.
            EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
            bool lime = false;
            // One pixel of exactly (0, 255, 0) anywhere is enough; a near shade does not count.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    lime = lime || image.pixelColor(x, y) == QColor(0, 255, 0);
            EXPECT_TRUE(lime) << path.toStdString();
        }
    }
}

namespace {

// Works on the form without connecting an instrument. The tests write the model class and the
// integration state directly where they need them.
class IntegratorForm : public FormTest
{
};

} // namespace

TEST_F(IntegratorForm, OnlyAStandardIntegrationTimesOutOnceItsTimeIsReached)
{
    TQELForm& f = *form;
    // Stands in for a connection: the class is set by hand and the layout is then applied to match
    // it.
    f.ModelClass = 2;
    f.ApplyModelLayout();
    struct Case {
        int Mode;
        int Elapsed;
        bool TimesOut;
    };
    // With a target of 90 seconds, 89 runs on and 90 already times out, so reaching the target is
    // enough. Modes 0 and 2 run on even at 4000.
    const Case cases[] = {{1, 89, false}, {1, 90, true}, {1, 4000, true}, {0, 4000, false}, {2, 4000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Mode) + " " + std::to_string(c.Elapsed));
        // The full running state is rebuilt for each case, because a case that times out leaves
        // the word, the buttons and both flags changed.
        f.IntegStateLab->SetCaption("Running");
        f.SetIntegButtons("Start");
        f.IntegState.Integrating = 1;
        f.IntegState.IntegStopping = 0;
        f.IntegMode->SetItemIndex(c.Mode);
        f.IntegState.IntegSetSeconds = 90;
        f.IntegState.IntegElapsedSeconds = c.Elapsed;
        f.CheckIntegTimeout();
        EXPECT_EQ(f.IntegStateLab->Caption(), c.TimesOut ? "Timeout" : "Running");
        EXPECT_EQ(f.IntegState.Integrating, c.TimesOut ? 0 : 1);
        // On a time-out the run passes from integrating to stopping, so exactly one of the two
        // flags is set after every case.
        EXPECT_EQ(f.IntegState.IntegStopping, c.TimesOut ? 1 : 0);
        EXPECT_EQ(f.IntegResetBtn->Enabled(), c.TimesOut);
    }
}

TEST_F(IntegratorForm, TheElapsedTimeReadsWithoutLeadingZerosAndTheDigitsWithThem)
{
    TQELForm& f = *form;
    struct Case {
        int Seconds;
        std::string Text;
        QString Hours, Minutes, Secs;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. The hours are padded to four digits but not cut: 36000000 /
    // 3600 = 10000 shows all five.
    const Case cases[] = {{3725, "1:2:5", "0001", "02", "05"},
                          {59, "0:0:59", "0000", "00", "59"},
                          {36000000, "10000:0:0", "10000", "00", "00"}};
    f.IntegState.Integrating = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seconds);
        f.IntegState.IntegElapsedSeconds = c.Seconds;
        // The call returns the plain text and also writes the three digit edits, so it has to come
        // before the edits are read.
        EXPECT_EQ(f.FormatIntegElapsed(), c.Text);
        EXPECT_EQ(f.IntegTestTimeHH->Text(), c.Hours);
        EXPECT_EQ(f.IntegTestTimeMM->Text(), c.Minutes);
        EXPECT_EQ(f.IntegTestTimeSS->Text(), c.Secs);
    }
    // Once the closing polls are over the digits keep the last time.
    f.IntegState.Integrating = 0;
    f.IntegState.IntegStopping = 1;
    // Stopping is still flagged, but with three closing polls counted the digits are no longer
    // written. The returned text follows the new second, while the edit keeps the "00" of the last
    // case instead of "01".
    f.IntegState.IntegStopPolls = 3;
    f.IntegState.IntegElapsedSeconds = 1;
    EXPECT_EQ(f.FormatIntegElapsed(), "0:0:1");
    EXPECT_EQ(f.IntegTestTimeSS->Text(), "00");
}
