// The instrument's display follows list rows 1 to 8 or 10 while "Screen Synchronize"
// is ticked: every item sent with its read-back, against the simulated instrument.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>

#include "measure/ListFormFixture.h"
#include "platform/Clock.h"
#include "platform/Indicators.h"
#include "support/SimFixture.h"

namespace {

std::vector<std::string> DisplayCommands(const std::vector<std::string>& log)
{
    std::vector<std::string> commands;
    for (const std::string& line : log)
        if (line.rfind(":DISPLAY:ITEM", 0) == 0)
            commands.push_back(line);
    return commands;
}

// The list page of a shown window (ListFormTest), connected to a simulated instrument.
class DisplaySyncTest : public ListFormTest
{
protected:
    void SetUp() override
    {
        m_scale = TimeScale();
        SetTimeScale(0.01);
        ListFormTest::SetUp();
    }
    void TearDown() override
    {
        ListFormTest::TearDown();
        SetTimeScale(m_scale);
    }
    // Connects to a simulated instrument of the model; the transcript then starts empty.
    [[nodiscard]] ::testing::AssertionResult ConnectTo(const std::string& model)
    {
        sim = std::make_unique<SimSession>(TestLink::LAN, SimModel(model));
        sim->Connect(*form);
        if (form->Connected != 1 || form->OffLine != 0)
            return ::testing::AssertionFailure() << model << " did not connect";
        sim->Instrument.ClearLog();
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> Sent() { return DisplayCommands(sim->Instrument.Log()); }

    std::unique_ptr<SimSession> sim;
    double m_scale = 1;
};

TEST_F(DisplaySyncTest, ClassThreeCopiesRowsOneToTenWithReadBackAndSkipsWhatTheDisplayCannotShow)
{
    ASSERT_TRUE(ConnectTo("QEL-4203"));
    ASSERT_EQ(form->ModelClass, 3);
    TStringGrid* grid = form->ListMeasGrid1;
    ASSERT_EQ(form->ListItemCount, 10);
    // The recall read what the display shows: rows left as recalled are not sent again.
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(form->SentDisplayItems[row], form->ListItemCodes[row]) << row;
    // Two more rows: the list has 12, of which only 10 reach the display.
    InputBoxes::QueueAnswer(QStringLiteral("2"));
    form->InsertItemBtn->Click();
    ASSERT_EQ(form->ListItemCount, 12);

    const int modeBound = 3 + form->SentMeasureMode(); // "Vdc", "Vac", "Vrms" or "Vmn" of the mode in use
    ASSERT_TRUE(grid->UserChooseComboEntry(2, 3, 3));  // "SIGMA"
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 3, 16)); // "P"
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 5, 31)); // "Time": never on the display
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 7, 7));  // "Vrmn": never on the display
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 8, modeBound)); // shown as "U"
    ASSERT_TRUE(grid->UserChooseComboEntry(2, 10, 1));        // "2"
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 10, 40));       // "EFFi"
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 11, 16));       // "P", row 11
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 12, 8));        // "I", row 12
    EXPECT_EQ(form->ListItemCodes[3], 3016);
    EXPECT_EQ(form->ListItemCodes[5], 31);
    EXPECT_EQ(form->ListItemCodes[10], 1041);
    EXPECT_EQ(grid->Cells(1, 10), QStringLiteral("EFFi"));
    EXPECT_EQ(grid->Cells(2, 10), QStringLiteral("2"));
    EXPECT_TRUE(Sent().empty()) << "nothing is copied while the box is unticked";

    form->ListMeasItemScreenSync->Click();

    const std::vector<std::string> expected = {":DISPLAY:ITEM3 P,SIGM",  ":DISPLAY:ITEM3?",
                                               ":DISPLAY:ITEM8 U,1",     ":DISPLAY:ITEM8?",
                                               ":DISPLAY:ITEM10 EFFI,2", ":DISPLAY:ITEM10?"};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(sim->Instrument.DisplayItem(3), "P,SIGM");
    EXPECT_EQ(sim->Instrument.DisplayItem(10), "EFFI,2");
    EXPECT_EQ(form->SentDisplayItems[3], 3016);
    EXPECT_EQ(form->SentDisplayItems[10], 1041);
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
    EXPECT_EQ(form->OffLine, 0);

    // Ticked again: every row already shows its item, nothing goes out.
    sim->Instrument.ClearLog();
    form->ListMeasItemScreenSync->Click();
    form->ListMeasItemScreenSync->Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DisplaySyncTest, AfterTheResetEveryRowIsUnknownSoEvenCodeZeroIsCopied)
{
    ASSERT_TRUE(ConnectTo("QEL-4201"));
    // The reset before a connection forgets what the display shows (the recall then
    // reads it back); a row whose code is 0 is no longer taken as shown.
    form->ResetMeasurementState();
    ASSERT_EQ(form->ListItemCodes[1], 0);
    form->ListMeasItemScreenSync->Click();
    std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 20u);
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(sent[2 * (row - 1)], ":DISPLAY:ITEM" + std::to_string(row) + " U,1");
        EXPECT_EQ(sent[2 * (row - 1) + 1], ":DISPLAY:ITEM" + std::to_string(row) + "?");
        EXPECT_EQ(form->SentDisplayItems[row], 0);
    }
}

TEST_F(DisplaySyncTest, ARefusedItemIsTriedFourTimesAndSentAgainAtTheNextCopy)
{
    ASSERT_TRUE(ConnectTo("QEL-4201"));
    form->ListMeasItemScreenSync->Click();
    sim->Instrument.ClearLog();
    sim::Fault refuse = sim::Fault::Make(sim::FaultKind::Refuse, ":DISPLAY:ITEM4 ", -1);
    sim->Instrument.AddFault(refuse);

    // Row 4 becomes "P" through the list grid: the instrument keeps showing "S".
    ASSERT_TRUE(form->ListMeasGrid->UserChooseComboEntry(1, 4, 16));
    EXPECT_EQ(form->ListItemCodes[4], 16);
    std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 8u);
    for (size_t i = 0; i < sent.size(); i += 2) {
        EXPECT_EQ(sent[i], ":DISPLAY:ITEM4 P,1");
        EXPECT_EQ(sent[i + 1], ":DISPLAY:ITEM4?");
    }
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    EXPECT_EQ(form->SentDisplayItems[4], TQELForm::kDisplayItemUnknown);
    EXPECT_TRUE(MessageBoxes::Texts().empty());

    // The instrument takes it now: the next copy sends the row again and it verifies.
    sim->Instrument.ClearFaults();
    sim->Instrument.ClearLog();
    form->ListMeasItemScreenSync->Click();
    form->ListMeasItemScreenSync->Click();
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], ":DISPLAY:ITEM4 P,1");
    EXPECT_EQ(form->SentDisplayItems[4], 16);
    EXPECT_EQ(sim->Instrument.DisplayItem(4), "P,1");
}

TEST_F(DisplaySyncTest, AGarbledReadBackIsRepeatedUntilItMatches)
{
    ASSERT_TRUE(ConnectTo("QEL-4102"));
    ASSERT_TRUE(form->ListMeasGrid->UserChooseComboEntry(1, 2, 4));  // "I+pk"
    ASSERT_TRUE(form->ListMeasGrid->UserChooseComboEntry(1, 7, 19)); // "Time"
    sim::Fault garble = sim::Fault::Make(sim::FaultKind::ReplaceReply, ":DISPLAY:ITEM2?", 2);
    garble.text = "UPP";
    sim->Instrument.AddFault(garble);
    form->ListMeasItemScreenSync->Click();
    const std::vector<std::string> expected = {":DISPLAY:ITEM2 IPP", ":DISPLAY:ITEM2?",
                                               ":DISPLAY:ITEM2 IPP", ":DISPLAY:ITEM2?",
                                               ":DISPLAY:ITEM2 IPP", ":DISPLAY:ITEM2?"};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(form->SentDisplayItems[2], 4);
    EXPECT_EQ(form->ExchangeState.RetryCount, 2);
    EXPECT_EQ(sim->Instrument.DisplayItem(2), "IPP");
}

TEST_F(DisplaySyncTest, TheChooserCopiesItsRowWhenScreenSyncIsTicked)
{
    ASSERT_TRUE(ConnectTo("QEL-4203"));
    form->ListMeasItemScreenSync->Click();
    sim->Instrument.ClearLog();
    form->MeasResultPage->UserSelectPage(form->EnlargeTab);
    form->ItemBoxes[3].MainLab->Click();
    ASSERT_TRUE(form->SetEnlargeItemPanel2->Visible());
    TRadioGroup* functions = form->EnlargeFunRadioGroup2;
    functions->UserSelect(functions->Items().IndexOf(QStringLiteral("P")));
    form->EnlargeElemRadioGroup->UserSelect(3);
    form->VrShadowButton6->Click();
    const std::vector<std::string> expected = {":DISPLAY:ITEM3 P,SIGM", ":DISPLAY:ITEM3?"};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(form->SentDisplayItems[3], 3016);
    EXPECT_FALSE(form->SetEnlargeItemPanel2->Visible());

    // The same item again: the display already shows it.
    sim->Instrument.ClearLog();
    form->ItemBoxes[3].Box->Click();
    form->VrShadowButton6->Click();
    EXPECT_TRUE(Sent().empty());
    // Unticked, a chosen item stays on the PC.
    form->ListMeasItemScreenSync->Click();
    form->ItemBoxes[2].Box->Click();
    functions->UserSelect(functions->Items().IndexOf(QStringLiteral("VAR")));
    form->VrShadowButton6->Click();
    EXPECT_EQ(form->ListItemCodes[2], 20);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DisplaySyncTest, LeavingTheGridDuringARunSendsNothing)
{
    ASSERT_TRUE(ConnectTo("QEL-4201"));
    form->ListMeasItemScreenSync->Click();
    sim->Instrument.ClearLog();
    form->ListItemCodes[2] = 16;
    form->ListMeasGrid->UserSelectCell(1, 2);
    form->Measuring = 1;
    form->ListMeasGrid->UserExit();
    EXPECT_TRUE(Sent().empty());
    form->Measuring = 0;
    form->ListMeasGrid->UserSelectCell(1, 2);
    form->ListMeasGrid->UserExit();
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(DisplaySyncTest, TheRangePollPauseIsTakenOnlyByTheCopyThatSetIt)
{
    ASSERT_TRUE(ConnectTo("QEL-4201"));
    form->WarnRangeTimer->SetEnabled(true);
    bool pausedHere = form->PauseRangePoll();
    EXPECT_TRUE(pausedHere);
    EXPECT_EQ(form->RangePollPaused, 1);
    form->ResumeRangePoll(pausedHere);
    EXPECT_EQ(form->RangePollPaused, 0);
    form->WarnRangeTimer->SetEnabled(false);
    form->RangePollPaused = 1; // set by someone else
    form->ListMeasItemScreenSync->Click();
    EXPECT_EQ(form->RangePollPaused, 1);
}

} // namespace
