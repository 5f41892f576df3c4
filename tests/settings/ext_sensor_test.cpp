// External current sensors against the simulated instrument through the page controls: the
// current input switch with the controls it rearranges and the range it sends, the Ext1 and Ext2
// ratios per element and for all elements, and the validators of their edits.
#include <string>
#include <vector>

#include "settings/RatioText.h"
#include "settings/SettingsFixture.h"

using sim::Fault;
using sim::FaultKind;
using Strings = std::vector<std::string>;

namespace {

// Drives the settings form as a user would and compares three things after each action: the page
// controls, the form's record of what it last sent, and the commands the simulated instrument
// logged. A test connects a model, seeds controls or sent settings, then acts through a selection,
// an edit event or a direct handler call and reads the log. Inputs are numbered 0 for the direct
// current input, 1 for Ext1 and 2 for Ext2, and ratios are held in thousandths, so 2.5 is stored
// as 2500. ExpectControlsOf is the shared check of the page and belongs after a completed switch,
// because it also expects the ExtInputSwitched mark to be back at 0.
class ExtSensorTest : public SettingsSimTest
{
protected:
    // The rows of the control table of the switch: which controls the input in use enables.
    void ExpectControlsOf(int input)
    {
        // Exactly one of the three flags is true for inputs 0 to 2, and each expectation below
        // derives from them. For input 2, shunt and ext1 are false, so the caption is "Ext2" and
        // just the Ext2 controls are enabled.
        const bool shunt = input == 0;
        const bool ext1 = input == 1;
        const bool ext2 = input == 2;
        const QString text = shunt ? QString() : (ext1 ? QStringLiteral("Ext1") : QStringLiteral("Ext2"));
        // The two model families use different controls: class 2 has a status label on both pages
        // and CurrentRange1, the others have MeasExtStatusLab1, CurrentRange2 and an element
        // selector that is enabled only with an external input.
        if (form->ModelClass == 2) {
            EXPECT_EQ(form->MeasExtStatusLab->Caption(), text);
            EXPECT_EQ(form->ReportMeasExtStatusLab->Caption(), text);
            EXPECT_EQ(form->CurrentRange1->Enabled(), shunt);
        } else {
            EXPECT_EQ(form->MeasExtStatusLab1->Caption(), text);
            EXPECT_EQ(form->CurrentRange2->Enabled(), shunt);
            EXPECT_EQ(form->ExtElementRadioGroup->Enabled(), !shunt);
        }
        EXPECT_EQ(form->Ext1Range->Enabled(), ext1);
        EXPECT_EQ(form->Ext2Range->Enabled(), ext2);
        EXPECT_EQ(form->TestReportCurrentRange1->Enabled(), shunt);
        EXPECT_EQ(form->TestReportExt1Range->Enabled(), ext1);
        EXPECT_EQ(form->TestReportExt1Range->FontColor(), ext1 ? clLime : clGray);
        EXPECT_EQ(form->TestReportExt2Range->Enabled(), ext2);
        EXPECT_EQ(form->TestReportExt2Range->FontColor(), ext2 ? clLime : clGray);
        struct Edit {
            TEdit* Control;
            bool InUse;
        };
        // Each edit must agree with its input in three ways: enabled state, text colour and label
        // colour. The trace adds the control's name, since a failure in the loop would otherwise
        // not tell which of the four edits was wrong.
        for (const Edit& e : {Edit{form->Ext1Edit, ext1}, Edit{form->Ext2Edit, ext2},
                              Edit{form->TestReportExt1Edit, ext1}, Edit{form->TestReportExt2Edit, ext2}}) {
            SCOPED_TRACE(e.Control->objectName().toStdString());
            EXPECT_EQ(e.Control->Enabled(), e.InUse);
            EXPECT_EQ(e.Control->FontColor(), e.InUse ? clLime : clGray);
            EXPECT_EQ(e.Control->LabelFontColor(), e.InUse ? clLime : clGray);
        }
        EXPECT_EQ(form->CurrentInput(), input);
        // A switch has to clear this mark before it returns; a mark left set would outlast the
        // user's action.
        EXPECT_EQ(form->ExtInputSwitched, 0);
    }
};

// A sentinel for InputInvalid that differs from the 0 and 1 the edit handlers write, so a handler
// that leaves the mark alone can be told from one that writes 0.
constexpr byte kUntouched = 7;

} // namespace

TEST_F(ExtSensorTest, SwitchingTheInputRearrangesTheControlsAndSendsTheNewInputsRange)
{
    struct Step {
        int Input;
        int RangeItem;
        Strings Sent;
    };
    for (const char* model : {"QEL-4201", "QEL-4203"}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(Connect(model));
        // Built after Connect because the expected shunt range depends on the connected model's
        // class: item 0 is 5.0mA in class 2 and 500.0mA in the other. The steps run in order, so
        // the last one also covers the way back from Ext2 to the direct input.
        const std::vector<Step> steps = {
            {1, 1, {":CURRENT:RANGE EXTERNAL1,5.00V", ":CURRENT:RANGE?"}},
            {2, 4, {":CURRENT:RANGE EXTERNAL2,1.00V", ":CURRENT:RANGE?"}},
            {0,
             0,
             {form->ModelClass == 2 ? ":CURRENT:RANGE 5.0mA" : ":CURRENT:RANGE 500.0mA", ":CURRENT:RANGE?"}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.Input);
            TRadioGroup* group = step.Input == 0
                                     ? (form->ModelClass == 2 ? form->CurrentRange1 : form->CurrentRange2)
                                     : (step.Input == 1 ? form->Ext1Range : form->Ext2Range);
            // The range item is chosen before the log is cleared, so the log holds just what the
            // switch itself sends. Item 1 of Ext1 must come out as 5.00V and item 4 of Ext2 as
            // 1.00V.
            group->SetItemIndex(step.RangeItem);
            ClearLog();
            form->ExtState->UserSelect(step.Input);
            EXPECT_EQ(Log(), step.Sent);
            ExpectControlsOf(step.Input);
            EXPECT_EQ(Instrument().CurrentInput(), step.Input);
        }
    }
}

TEST_F(ExtSensorTest, AUsersSwitchSendsTheRangeEvenWhenItWasTheLastSent)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    // The box is ticked without its click handler and the sent value is set by hand, which puts
    // the page in auto range without any command going out.
    form->CurrentAutoCheckBox1->SetCheckedNoClick(true);
    form->SentSettings2[Settings2::SentCurrentAuto] = 1;
    form->MeasCurrentRangeAutoLab->SetVisible(true);
    form->ReportMeasCurrentRangeAutoLab->SetVisible(true);
    form->Ext1Range->SetItemIndex(2);
    // The sent range equals the selected item, 2, so a plain comparison with the last sent value
    // would find nothing to do. The switch must still send 10.0V, because the instrument has to be
    // told of the new input.
    form->SentSettings2[Settings2::SentExt1Range] = 2;
    form->ExtState->UserSelect(1);
    EXPECT_FALSE(form->CurrentAutoCheckBox1->Checked());
    EXPECT_FALSE(form->MeasCurrentRangeAutoLab->Visible());
    EXPECT_FALSE(form->ReportMeasCurrentRangeAutoLab->Visible());
    EXPECT_EQ(form->SentSettings2[Settings2::SentCurrentAuto], 0);
    ExpectControlsOf(1);
    // Whatever the untick of the auto box sends, the range of the new input comes last.
    const Strings log = Log();
    // The guard has to stop the test here: stepping two back from the end of a shorter log would
    // be undefined.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Strings(log.end() - 2, log.end()),
              (Strings{":CURRENT:RANGE EXTERNAL1,10.0V", ":CURRENT:RANGE?"}));

    // The input in use chosen again: nothing changes and nothing goes out.
    ClearLog();
    // Calls the handler directly with the selection still on Ext1, the input already in use.
    form->ExtStateClick();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(form->ExtInputSwitched, 0);
}

// On either page a switch unticks both current auto boxes, the one of the page in use first, so that
// its click handler switches the instrument's auto range off before the new input's range goes out.
TEST_F(ExtSensorTest, ASwitchUnticksBothAutoBoxesAndSendsAutoRangeOffFirst)
{
    for (bool report : {true, false}) {
        SCOPED_TRACE(report ? "test report page" : "settings page");
        ASSERT_TRUE(Connect("QEL-4201"));
        TQELForm& f = *form;
        // Puts the instrument itself in auto range, so that the page and the instrument agree
        // before the switch. The log is cleared afterwards to leave this set-up out of the
        // comparison.
        Instrument().Handle(":CURRENT:AUTO 1", sim::Link::Tcp);
        ClearLog();
        // Selects which page counts as the one in use, and with it which auto box's handler is
        // expected to act first.
        f.TestReportMode = report ? 1 : 0;
        f.SentSettings2[Settings2::SentCurrentAuto] = 1;
        for (TCheckBox* box : {f.CurrentAutoCheckBox1, f.TestReportCurrentAutoCheckBox1})
            box->SetCheckedNoClick(true);
        f.MeasCurrentRangeAutoLab->SetVisible(true);
        f.ReportMeasCurrentRangeAutoLab->SetVisible(true);
        (report ? f.TestReportExt2Range : f.Ext2Range)->SetItemIndex(1);
        (report ? f.TestReportExtState : f.ExtState)->UserSelect(2);
        // The auto-off command, its check and a range query come from the untick; the last two
        // lines are the switch's own. One ":CURRENT:AUTO 0" for two ticked boxes shows that the
        // second untick sends nothing more.
        EXPECT_EQ(Log(), (Strings{":CURRENT:AUTO 0", ":CURRENT:AUTO?", ":CURRENT:RANGE?",
                                  ":CURRENT:RANGE EXTERNAL2,100.0mV", ":CURRENT:RANGE?"}));
        EXPECT_FALSE(f.CurrentAutoCheckBox1->Checked());
        EXPECT_FALSE(f.TestReportCurrentAutoCheckBox1->Checked());
        EXPECT_FALSE(f.MeasCurrentRangeAutoLab->Visible());
        EXPECT_FALSE(f.ReportMeasCurrentRangeAutoLab->Visible());
        EXPECT_EQ(f.SentSettings2[Settings2::SentCurrentAuto], 0);
        ExpectControlsOf(2);
        EXPECT_EQ(Instrument().CurrentInput(), 2);
        EXPECT_EQ(Instrument().ManualRange(sim::RangeKind::Ext2), 1);
        EXPECT_TRUE(MessageBoxes::Texts().empty());
    }
}

// A link lost while auto range is switched off ends the switch: the instrument never took the new
// input, and the page keeps the old one's controls.
TEST_F(ExtSensorTest, ALinkLostAtTheAutoRangeUntickEndsTheSwitch)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.SentSettings2[Settings2::SentCurrentAuto] = 1;
    f.CurrentAutoCheckBox1->SetCheckedNoClick(true);
    // The connection closes on the first command of the untick, before the instrument has received
    // anything about Ext2.
    Fault lost = Fault::Make(FaultKind::CloseConnection, ":CURRENT:AUTO 0");
    lost.exact = true;
    Instrument().AddFault(lost);
    f.ExtState->UserSelect(2);
    // Neither the auto query nor the EXTERNAL2 range may follow the failed command. CurrentInput
    // stays 0 although the user selected 2.
    EXPECT_EQ(Log(), Strings{":CURRENT:AUTO 0"});
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_EQ(f.CurrentInput(), 0);
    EXPECT_FALSE(f.Ext2Range->Enabled());
    EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{"''Tessivar'' Connection Off-Line !"}));
}

TEST_F(ExtSensorTest, TheBulkApplySendsTheRangeLastSentForTheInput)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    form->ExtState->SetItemIndex(2);
    form->Ext2Range->SetItemIndex(0);
    // The selected item and the last sent range differ on purpose: item 0 is shown but 3 was sent.
    // The bulk apply must take 3, which is 500.0mV, and not the item.
    form->SentSettings2[Settings2::SentExt2Range] = 3;
    form->ApplyExtSensorState();
    EXPECT_EQ(Log(), (Strings{":CURRENT:RANGE EXTERNAL2,500.0mV", ":CURRENT:RANGE?"}));
    EXPECT_EQ(Instrument().ManualRange(sim::RangeKind::Ext2), 3);
    ExpectControlsOf(2);
}

TEST_F(ExtSensorTest, WithRangeSkippingTheItemIsTurnedIntoItsRange)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    form->RangeState.RangeSkipFlags[RangeSkip34::On] = 1;
    // With skipping on, the list holds only some of the ranges, so a position in it is no longer a
    // range number. Position 1 reads "1V", which is range 4 of the full list; sending the bare
    // index would select range 1, 100.0mV.
    form->Ext2Range->Items().Assign({"200mV", "1V", "2V"});
    form->Ext2Range->SetItemIndex(1);
    form->ExtState->UserSelect(2);
    EXPECT_EQ(Log(), (Strings{":CURRENT:RANGE EXTERNAL2,1.00V", ":CURRENT:RANGE?"}));
    EXPECT_EQ(Instrument().ManualRange(sim::RangeKind::Ext2), 4);
}

TEST_F(ExtSensorTest, SensorRatiosOfClassTwo)
{
    // Ext1 in use, so its edit can be used.
    ASSERT_TRUE(Connect("QEL-4201", true, [](sim::SettingsState& s) { s.CurrentInput = 1; }));
    // Enter is the first of the two ways to commit an edit; the Ext2 half below uses the other,
    // leaving the edit. The typed 0.5 goes out with three decimals and is stored as 500.
    form->Ext1Edit->UserType("0.5");
    form->Ext1Edit->UserPressEnter();
    EXPECT_EQ(Log(), (Strings{":INPUT:CURRENT:SRATIO1 0.500", ":INPUT:CURRENT:SRATIO1?"}));
    EXPECT_EQ(form->SentSettings2[Settings2::ExtRatio(ExtRatioEntry::Ext1)], 500);
    form->TestReportMode = 1;
    // As a switch of the test report page to Ext2 leaves it.
    form->TestReportExt2Edit->SetEnabled(true);
    form->TestReportExt2Edit->UserType("100");
    ClearLog();
    form->TestReportExt2Edit->UserExit();
    EXPECT_EQ(Log(), (Strings{":INPUT:CURRENT:SRATIO2 100.000", ":INPUT:CURRENT:SRATIO2?"}));
    EXPECT_EQ(form->SentSettings2[Settings2::ExtRatio(ExtRatioEntry::Ext2)], 100000);
    // In the instrument's memory the second index is the sensor, 0 for Ext1 and 1 for Ext2.
    EXPECT_EQ(Instrument().Memory().ExtRatio[0][1], 100000);
}

TEST_F(ExtSensorTest, ElementRatiosOfClassThreeAndTheExternalPageException)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    // Element 2 is the target, so the command names ELEMENT2 and the ratio lands in slot 2. With 0
    // here the all-elements command would be used instead.
    form->SentSettings34[Settings34::ExtRatioElement] = 2;
    form->Ext1Edit->SetText("2.5");
    form->SetExtSensorRatio("Ext1");
    EXPECT_EQ(Log(),
              (Strings{":INPUT:CURRENT:SRATIO:ELEMENT2 2.500,EXT1", ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1"}));
    EXPECT_EQ(form->SentSettings34[Settings34::ExtRatio(2, ExtRatioEntry::Ext1)], 2500);
    ClearLog();
    // Slot 2 already holds 2500, the value in the edit, so the repeat is dropped.
    form->SetExtSensorRatio("Ext1");
    EXPECT_TRUE(Log().empty());
    // While the instrument shows its External page the unchanged Ext1 ratio goes out again; Ext2 does not.
    form->SentDisplayPage() = 11;
    form->SetExtSensorRatio("Ext1");
    EXPECT_EQ(Log(),
              (Strings{":INPUT:CURRENT:SRATIO:ELEMENT2 2.500,EXT1", ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1"}));
    form->Ext2Edit->SetText("20");
    // The first call stores 20.000; the second, after the log is cleared, is then an unchanged
    // ratio and must stay silent even though the External page is still showing.
    form->SetExtSensorRatio("Ext2");
    ClearLog();
    form->SetExtSensorRatio("Ext2");
    EXPECT_TRUE(Log().empty());
}

TEST_F(ExtSensorTest, AllElementRatiosAreVerifiedInPassesAndStoredOnlyWhenAllConfirm)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    ASSERT_EQ(form->SentSettings34[Settings34::ExtRatioElement], 0);
    form->Ext2Edit->SetText("100");
    form->SetExtSensorRatio("Ext2");
    // One write covers all elements, but the check asks each of the three in turn, because the
    // ratio is read back per element.
    EXPECT_EQ(Log(),
              (Strings{":INPUT:CURRENT:SRATIO:ALL2 100.000", ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT2",
                       ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT2", ":INPUT:CURRENT:SRATIO:ELEMENT3? EXT2"}));
    // Slot 0 is the all-elements entry and slots 1 to 3 are the elements; a confirmed write fills
    // all four.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(form->SentSettings34[Settings34::ExtRatio(slot, ExtRatioEntry::Ext2)], 100000) << slot;

    // No unchanged test for all elements; element 2 never confirms: three passes, then nothing stored.
    Fault stale = Fault::Make(FaultKind::ReplaceReply, ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1", -1);
    // The faked reply reads 1.000 where 2.000 was sent, so element 2 contradicts the write each
    // time it is asked.
    stale.text = "1.000";
    Instrument().AddFault(stale);
    form->Ext1Edit->SetText("2");
    ClearLog();
    form->SetExtSensorRatio("Ext1");
    const std::string first = ":INPUT:CURRENT:SRATIO:ELEMENT1? EXT1";
    const std::string second = ":INPUT:CURRENT:SRATIO:ELEMENT2? EXT1";
    // A pass ends at the first element that disagrees, so ELEMENT3 is not asked. The write goes
    // out once; only the queries are repeated.
    EXPECT_EQ(Log(),
              (Strings{":INPUT:CURRENT:SRATIO:ALL1 2.000", first, second, first, second, first, second}));
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(form->SentSettings34[Settings34::ExtRatio(slot, ExtRatioEntry::Ext1)], 1000)
            << slot << ": the recalled ratio stays";
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
}

TEST_F(ExtSensorTest, ChoosingAnElementShowsItsRatioOfTheInputInUse)
{
    // Ext1 in use; the page shows the all-elements ratios, Ext2 10.000; element 1's Ext1 ratio is 0.
    ASSERT_TRUE(Connect("QEL-4203", true, [](sim::SettingsState& s) {
        s.CurrentInput = 1;
        s.ExtRatio[0][1] = 10000;
        s.ExtRatio[1][0] = 0;
    }));
    // The form's record of the input in use decides which edit an element choice refreshes.
    form->SentSettings34[Settings34::CurrentInput] = 1;
    // Both ratios of element 2 are seeded with values unlike those shown, so an edit refreshed by
    // mistake would show 30.000 instead of 10.000.
    form->SentSettings34[Settings34::ExtRatio(2, ExtRatioEntry::Ext1)] = 2500;
    form->SentSettings34[Settings34::ExtRatio(2, ExtRatioEntry::Ext2)] = 30000;
    form->ExtElementRadioGroup->UserSelect(2);
    EXPECT_EQ(form->SentSettings34[Settings34::ExtRatioElement], 2);
    EXPECT_EQ(form->Ext1Edit->Text(), "2.500");
    EXPECT_EQ(form->Ext2Edit->Text(), "10.000") << "the other input's edit is left alone";
    EXPECT_TRUE(Log().empty());
    // On the External page an unchanged Ext1 ratio is normally sent again, so this is the state in
    // which a ratio of 0 could slip out.
    form->SentDisplayPage() = 11;
    form->ExtElementRadioGroup->UserSelect(1);
    EXPECT_EQ(form->Ext1Edit->Text(), "0.000");
    EXPECT_TRUE(Log().empty()) << "a ratio of 0 is no ratio to send";
}

TEST_F(ExtSensorTest, TypedSensorRatiosOutOfRangeAreRefusedWithTheirMessage)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    // Each edit as the switch to its input leaves it.
    form->Ext1Edit->SetEnabled(true);
    form->Ext2Edit->SetEnabled(true);
    struct Case {
        // A pointer to member lets the table name an edit without holding a pointer into a
        // particular form.
        TEdit* TQELForm::*Edit;
        const char* Text;
        bool Enter;
        const char* Message;
        // Leaving the edit writes this mark, 0 when the text is accepted and 1 when it is refused;
        // Enter leaves it as it was.
        byte InputInvalid;
        bool Sent;
    };
    // The lower bound 0.001 is accepted and the upper bound 10000 is refused. The Enter messages
    // have two spaces before the "<" and the others one, and the comparison is exact. The order
    // matters to the last case, which takes back whatever ratio the earlier Ext2 cases left.
    const Case cases[] = {
        {&TQELForm::Ext1Edit, "0.001", false, "", 0, true},
        {&TQELForm::Ext1Edit, "0", false, " ''Ext1'' over  range!  0.001 <= Ext1 < 10000 !", 1, false},
        {&TQELForm::Ext1Edit, "10000", true, " ''Ext1'' over  range!  0.001 <= Ext1  < 10000 !", kUntouched,
         false},
        {&TQELForm::Ext2Edit, "10000", false, " ''Ext2'' over  range!  0.001 <= Ext2 < 10000 !", 1, false},
        {&TQELForm::Ext2Edit, "0", true, " ''Ext2'' over  range!  0.001 <= Ext2  < 10000 !", kUntouched,
         false},
        {&TQELForm::Ext2Edit, "9999.999", true, "", kUntouched, true},
        // Emptied, the edit takes back the ratio the instrument holds and sends nothing.
        {&TQELForm::Ext2Edit, "", false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + (c.Enter ? " Enter" : " left"));
        TEdit* edit = form.get()->*c.Edit;
        edit->SetText(c.Text);
        // Set again for each case, otherwise a mark written by the previous case could pass for
        // this one's.
        form->InputInvalid = kUntouched;
        MessageBoxes::Clear();
        ClearLog();
        if (c.Enter)
            edit->UserPressEnter();
        else
            edit->UserExit();
        if (*c.Message != '\0')
            EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{c.Message}));
        else
            EXPECT_TRUE(MessageBoxes::Texts().empty());
        EXPECT_EQ(form->InputInvalid, c.InputInvalid);
        // An accepted ratio makes two log lines, the command and its query; a refused or emptied
        // edit makes none.
        EXPECT_EQ(Log().size(), c.Sent ? 2u : 0u);
        // The expected text is computed from the stored ratio rather than written out, since the
        // case before it has just sent a new Ext2 ratio.
        if (*c.Text == '\0') {
            EXPECT_EQ(edit->Text().toStdString(),
                      ThousandthsText(form->SentSettings2[Settings2::ExtRatio(ExtRatioEntry::Ext2)]));
        }
    }
}
