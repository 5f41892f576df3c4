// The harmonic order edits and their checks, the texts that never reach the instrument,
// the replies that do not confirm a setting, a lost link in the middle of the filter
// pair, the twins read while the test report is in use on every class, and the display
// page lists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/SetupFixture.h"
#include "support/FormFixture.h"

using sim::Fault;
using sim::FaultKind;

namespace {

// Compared letter by letter, including the leading blank, the doubled quotes and the double
// spaces.
const QString kOrderMessage = " ''Order'' over  range!  1 <= Order  <= 50 !";

class SetupChecks : public SetupSimTest
{
protected:
    // The order edit can be used once a formula is confirmed.
    [[nodiscard]] ::testing::AssertionResult FormulaOn()
    {
        // The choice is made as a user would make it, so that the form's own handler enables the
        // edit. That sends commands too, which is why the log is cleared before returning: the
        // tests then see only their own traffic. The result is an AssertionResult so that
        // ASSERT_TRUE stops a test whose edit stayed disabled.
        form->THDSetup1->UserSelect(1);
        if (!form->HarmOrderSetupEdit->isEnabled())
            return ::testing::AssertionFailure() << "the order edit stayed disabled";
        Instrument().ClearLog();
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_F(SetupChecks, AnOrderOutOfRangeIsRefusedWithTheMessageAndMarkedOnlyWhenTheEditIsLeft)
{
    // An order the instrument does not hold yet.
    ASSERT_TRUE(Connect("QEL-4201", [](sim::SettingsState& s) { s.HarmOrder = 13; }));
    ASSERT_TRUE(FormulaOn());
    TEdit* edit = form->HarmOrderSetupEdit;

    // 0 and 51 are the nearest values outside the range of 1 to 50; the accepted cases further
    // down, 50 and 1, are its two ends.
    edit->UserType("0");
    edit->UserExit();
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{kOrderMessage}));
    EXPECT_EQ(form->InputInvalid, 1);

    MessageBoxes::Clear();
    // Cleared by hand, because the mark left by the first half would hide whether Enter sets it.
    form->InputInvalid = 0;
    edit->UserType("51");
    edit->UserPressEnter();
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{kOrderMessage}));
    EXPECT_EQ(form->InputInvalid, 0) << "Enter does not mark";

    // An empty edit is not checked and leaves the mark as it is.
    MessageBoxes::Clear();
    // Set by hand, so that clearing the mark on an empty edit would show up.
    form->InputInvalid = 1;
    edit->UserType("");
    edit->UserExit();
    edit->UserPressEnter();
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(form->InputInvalid, 1);
    // The log has not been cleared since FormulaOn, so this covers the refused orders as well as
    // the empty edit.
    EXPECT_TRUE(Log().empty());

    // An accepted order clears the mark and goes out once; leaving the edit again sends nothing.
    edit->UserType("50");
    // The instrument was recalled with 13, so 50 differs from the cache and goes out. The second
    // exit below finds 50 already stored and stays silent.
    edit->UserExit();
    EXPECT_EQ(form->InputInvalid, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{":HARMONICS:ORDER 1,50", ":HARMONICS:ORDER?"}));
    Instrument().ClearLog();
    edit->UserExit();
    EXPECT_TRUE(Log().empty());
    edit->UserType("1");
    edit->UserPressEnter();
    EXPECT_EQ(Log(), (std::vector<std::string>{":HARMONICS:ORDER 1,1", ":HARMONICS:ORDER?"}));
    EXPECT_EQ(form->SentSettings2[Settings2::SentHarmonicsOrder], 1);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

TEST_F(SetupChecks, AnOrderThatIsNoPlainNumberNeverReachesTheInstrument)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    ASSERT_TRUE(FormulaOn());
    TEdit* edit = form->HarmOrderSetupEdit;
    // A text set from elsewhere (a configuration file, a program) passes no keyboard filter.
    for (const char* text : {"5\r\n*RST", "12;*RST", " 12", "12.0", "+12", "99"}) {
        SCOPED_TRACE(text);
        edit->SetText(QString::fromLatin1(text));
        // The setter is called directly, without the check made on leaving the edit, so it has to
        // refuse the text itself. It does so before any exchange starts, and the retry counter
        // stays at 0.
        form->SetHarmonicsOrder();
        EXPECT_TRUE(Log().empty());
        EXPECT_EQ(form->ExchangeState.RetryCount, 0);
    }
    edit->SetText("12;*RST");
    edit->UserExit();
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{kOrderMessage}));
    EXPECT_EQ(form->InputInvalid, 1);
    EXPECT_TRUE(Log().empty());

    // The mark is still 1 from the refused text, yet a plain number goes out: the setter judges
    // the text, not the mark.
    edit->SetText("12");
    form->SetHarmonicsOrder();
    EXPECT_EQ(Log(), (std::vector<std::string>{":HARMONICS:ORDER 1,12", ":HARMONICS:ORDER?"}));
}

TEST_F(SetupChecks, AnOrderTheInstrumentDoesNotConfirmIsSentAgainNextTime)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    ASSERT_TRUE(FormulaOn());
    // A count of 4 covers exactly the four tries of one exchange, so the fault is used up when the
    // order is sent again below.
    Instrument().AddFault(Fault::Make(FaultKind::Refuse, ":HARMONICS:ORDER 1,20", 4));
    form->HarmOrderSetupEdit->UserType("20");
    form->HarmOrderSetupEdit->UserPressEnter();
    EXPECT_EQ(Log(), Pairs(":HARMONICS:ORDER 1,20", ":HARMONICS:ORDER?", 4));
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    EXPECT_EQ(form->SentSettings2[Settings2::SentHarmonicsOrder], 50) << "written only on a match";

    // Leaving the edit afterwards sends the order once more.
    Instrument().ClearLog();
    // The cache still holds 50, so 20 counts as new. The instrument now accepts it, and a single
    // pair is enough.
    form->HarmOrderSetupEdit->UserExit();
    EXPECT_EQ(Log(), Pairs(":HARMONICS:ORDER 1,20", ":HARMONICS:ORDER?", 1));
    EXPECT_EQ(form->SentSettings2[Settings2::SentHarmonicsOrder], 20);
}

TEST_F(SetupChecks, AReplyInAnotherNotationIsAMismatchAndTheLabelKeepsItsState)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    // Only the reply to the query is replaced; the set command itself is not refused. "0.25" does
    // not match the AUTO just sent, so the exchange repeats until it gives up, just as after a
    // refusal.
    Fault plain = Fault::Make(FaultKind::ReplaceReply, ":RATE?", -1);
    plain.text = "0.25";
    Instrument().AddFault(plain);
    form->UpdateSetup->UserSelect(8);
    EXPECT_EQ(Log(), Pairs(":RATE AUTO", ":RATE?", 4));
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    EXPECT_EQ(form->MeasUpdateStatusLab->Caption(), "Update 0.25s") << "as the recall wrote it";
    EXPECT_FALSE(form->UpdateTimeOutSetup->isEnabled());
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    // Cache-first: the same choice counts as sent.
    Instrument().ClearLog();
    // The entry was stored before the replies were judged, so the failed exchange is not repeated
    // and the counter starts again from 0.
    form->UpdateSetup->UserSelect(8);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
}

TEST_F(SetupChecks, DisplayPagesConfirmOnlyInTheInstrumentsWord)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    Fault echo = Fault::Make(FaultKind::ReplaceReply, ":DISPLAY:PAGE?", 4);
    // The reply is the very word that was sent, and still it does not confirm: for the display
    // page the expected answer differs from the token, so a plain echo counts as a mismatch.
    echo.text = "OPTION_DA";
    Instrument().AddFault(echo);
    form->DisplayPage1->UserSelect(13);
    // The log is compared in the exact spelling the program sends, while the fault above is given
    // in capitals and still applies.
    EXPECT_EQ(Log(), Pairs(":DISPlAY:PAGE OPTION_DA", ":DISPlAY:PAGE?", 4));
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    // The page is stored although it was never confirmed, so choosing it again sends nothing.
    EXPECT_EQ(form->SentDisplayPage(), 13);
    Instrument().ClearLog();
    form->DisplayPage1->UserSelect(13);
    EXPECT_TRUE(Log().empty());

    // The second half repeats the case for class 1, which has its own list, DisplayPage, where
    // entry 5 is sent as SETU.
    ASSERT_TRUE(Connect("QEL-4102"));
    Fault setup = Fault::Make(FaultKind::ReplaceReply, ":DISPLAY:PAGE?", 4);
    setup.text = "SETU";
    Instrument().AddFault(setup);
    form->DisplayPage->UserSelect(5);
    EXPECT_EQ(Log(), Pairs(":DISPlAY:PAGE SETU", ":DISPlAY:PAGE?", 4));
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

TEST_F(SetupChecks, ALinkLostOnTheLineFilterLeavesTheFrequencyFilterUnsent)
{
    ASSERT_TRUE(Connect("QEL-4201", FiltersAndAveragingOn));
    // Setting the index only prepares the choice. Nothing goes out until SetFilter runs, as the
    // log with its single command shows.
    form->FilterLineSetup->SetItemIndex(1);
    form->FilterFreqSetup->SetItemIndex(1);
    Instrument().AddFault(Fault::Make(FaultKind::CloseConnection, ":FILTER:LINE 0"));
    form->SetFilter();
    // The exchange ends at the lost command: no query, no repeat, and the frequency filter, which
    // would come second, is not tried.
    EXPECT_EQ(Log(), (std::vector<std::string>{":FILTER:LINE 0"}));
    EXPECT_EQ(form->OffLine, 1);
    EXPECT_EQ(form->MeasLFStatusLab->palette().color(QPalette::WindowText).name(), "#00ff00")
        << "the label keeps its state";
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
}

TEST_F(SetupChecks, OnClassTwoTheAveragingSetterSendsStateTypeAndCount)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    // The cache holds the list index, not the word sent: index 1 is off, while index 0 goes out as
    // "STATE 1". Storing 1 here makes index 0 a change, so the state is sent as well.
    form->SentSettings2[Settings2::SentAveragingState] = 1; // off, as recalled
    form->AvgState->SetItemIndex(0);
    form->AvgType->SetItemIndex(1);
    // The count is chosen by position too: index 3 goes out as 64 and gives the label "AVG-64".
    form->AvgCount->SetItemIndex(3);
    form->SetAveraging();
    EXPECT_EQ(Log(), (std::vector<std::string>{":MEASURE:AVERAGING:STATE 1", ":MEASURE:AVERAGING:STATE?",
                                               ":MEASURE:AVERAGING:TYPE EXP", ":MEASURE:AVERAGING:TYPE?",
                                               ":MEASURE:AVERAGING:COUNT 64", ":MEASURE:AVERAGING:COUNT?"}));
    EXPECT_EQ(form->MeasAvgStatusLab1->Caption(), "AVG-64");
}

// The test report serves classes 1 and 2; should its mode meet a class 3 instrument, the setters
// with twins of classes 1 and 2 find none and take their last word, the others read the class 2 twins.
TEST_F(SetupChecks, TestReportModeOnClassThree)
{
    ASSERT_TRUE(Connect("QEL-4203", FiltersAndAveragingOn));
    // These three choices are made on the main controls, the next two on twins. With the mode at 1
    // the setters go by the twins, so indexes 4 and 1 reach the instrument as "2s" and "0", while
    // the first three setters send OFF, 0 and OFF.
    form->SyncSourceSetup1->SetItemIndex(1);
    form->MaxHold1->SetItemIndex(0);
    form->THDSetup1->SetItemIndex(0);
    form->TestReportUpdateSetup->SetItemIndex(4);
    form->TestReportFilterLineSetup->SetItemIndex(1);
    form->TestReportMode = 1;
    form->SetSyncSource();
    form->SetMaxHold();
    form->SetThdMode();
    form->SetUpdateRate();
    form->SetLineFreqFilter(1);
    // This adds nothing to the log below, which ends with the line filter query.
    form->SetDisplayPage();
    EXPECT_EQ(Log(), (std::vector<std::string>{":SYNCHRONIZE OFF", ":SYNCHRONIZE?", ":MEASURE:MHOLD 0",
                                               ":MEASURE:MHOLD?", ":HARMONICS:THD OFF", ":HARMONICS:THD?",
                                               ":RATE 2s", ":RATE?", ":FILTER:LINE 0", ":FILTER:LINE?"}));
    EXPECT_EQ(form->MeasSyncStatusLab1->Caption(), "");
    EXPECT_EQ(form->MeasUpdateStatusLab1->Caption(), "Update 2");
    EXPECT_EQ(form->OffLine, 0);
}

TEST_F(FormTest, DisplayPageListsOfEachClassAndPage)
{
    // No instrument is connected here; class, name and mode are set by hand before each fill,
    // because the fill functions take no arguments.
    form->ModelClass = 2;
    form->ModelName = "QEL-4201";
    form->FillAllDisplayPageItems();
    EXPECT_EQ(form->DisplayPage1->Items().Count(), 19);
    EXPECT_EQ(form->TestReportDisplayPage1->Items().Count(), 19);
    EXPECT_EQ(form->DisplayPage1->Items()[5], "SCPI");

    form->ModelClass = 3;
    form->ModelName = "QEL-4203";
    form->FillAllDisplayPageItems();
    EXPECT_EQ(form->DisplayPage1->Items()[4], "System_Config1");
    // The list held 19 entries from the class 2 fill above, so filling for class 3 has to empty
    // it, not just skip it.
    EXPECT_EQ(form->TestReportDisplayPage1->Items().Count(), 0) << "the test report serves classes 1 and 2";

    form->ModelClass = 2;
    // Still class 2, but this model gets 15 pages where QEL-4201 gets 19, so the name counts as
    // well as the class.
    form->ModelName = "QEL-4201E";
    form->TestReportMode = 1;
    form->FillDisplayPageItems();
    EXPECT_EQ(form->TestReportDisplayPage1->Items().Count(), 15);
    EXPECT_EQ(form->TestReportDisplayPage1->Items()[9], "Save/Load");
    // These 19 entries are left from the class 3 fill: FillDisplayPageItems touches only the list
    // that the mode selects, whereas FillAllDisplayPageItems handles both.
    EXPECT_EQ(form->DisplayPage1->Items().Count(), 19) << "only the twin in use";

    // Class 1 uses DisplayPage instead of DisplayPage1. The model name is still that of a class 2
    // instrument, so here the class alone leads to the seven entries.
    form->ModelClass = 1;
    form->TestReportMode = 0;
    form->FillDisplayPageItems();
    EXPECT_EQ(form->DisplayPage->Items().Count(), 7);
    EXPECT_EQ(form->DisplayPage->Items()[6], "Setup1");
    EXPECT_EQ(form->DisplayPage->ItemIndex(), -1) << "the caller selects the entry";
}
