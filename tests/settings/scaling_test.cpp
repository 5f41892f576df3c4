// Scaling against the simulated instrument through the page controls: the PT and CT states and
// ratios of class 1, VT, CT and SF of class 2, per element and all elements on classes 3 and 4,
// the status labels and edits they colour, the ratio validators, and that no text other than a
// plain decimal ever reaches a command.
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "settings/SettingsFixture.h"

using sim::Fault;
using sim::FaultKind;
using Strings = std::vector<std::string>;

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own. The form, the
// simulated instrument and its log come with the shared fixture.
class ScalingTest : public SettingsSimTest
{
};

// InputInvalid before a check, so that "left unchanged" shows.
constexpr byte kUntouched = 7;

} // namespace

// A click on either page's box must send one command and its query, store the state and colour the
// status labels of both pages, whichever page was clicked.
TEST_F(ScalingTest, PtAndCtStatesOfClassOneOnTheSettingsAndTestReportPages)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    struct Case {
        const char* Kind;
        bool Report;
    };
    // The four cases share one connection. Each ends with its state off, so the first click of the
    // next case is a change again; a state equal to the stored one would send nothing.
    for (const Case& c : {Case{"PT", false}, Case{"CT", false}, Case{"PT", true}, Case{"CT", true}}) {
        SCOPED_TRACE(std::string(c.Kind) + (c.Report ? " test report" : " settings"));
        const bool pt = c.Kind[0] == 'P';
        form->TestReportMode = c.Report;
        TCheckBox* box = c.Report ? (pt ? form->TestReportPTCheck : form->TestReportCTCheck)
                                  : (pt ? form->PTCheck : form->CTCheck);
        const std::string header = pt ? ":SCALING:PT:STATE" : ":SCALING:CT:STATE";
        const size_t entry = Settings1::PtCtState(pt ? PtCtEntry::PT : PtCtEntry::CT);
        for (bool on : {true, false}) {
            // Cleared before each click, so that the log holds the exchange of that click alone.
            ClearLog();
            box->Click();
            EXPECT_EQ(Log(), (Strings{header + (on ? " 1" : " 0"), header + "?"}));
            EXPECT_EQ(form->SentSettings1[entry], on ? 1 : 0);
            // Lime stands for a state that is on and gray for one that is off, here and in the
            // tests below.
            const TColor color = on ? clLime : clGray;
            EXPECT_EQ((pt ? form->MeasPTStatusLab : form->MeasCTStatusLab)->FontColor(), color);
            EXPECT_EQ((pt ? form->ReportMeasPTStatusLab : form->ReportMeasCTStatusLab)->FontColor(), color);
            // The state leaves the ratio edits as they are.
            EXPECT_TRUE((pt ? form->PTEdit : form->CTEdit)->Enabled());
        }
    }
    EXPECT_FALSE(Instrument().Memory().PtOn);
}

// The state is stored before the instrument has confirmed it. After the give-up the entry
// therefore already holds 1, and the same state is not sent again.
TEST_F(ScalingTest, ARefusedStateOfClassOneCountsAsSent)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    Instrument().AddFault(Fault::Make(FaultKind::Refuse, ":SCALING:PT:STATE", -1));
    form->PTCheck->Click();
    // One first try and three repeats, each a command with its query; the counter counts the
    // repeats and stops at 3.
    EXPECT_EQ(Log(), Pairs(":SCALING:PT:STATE 1", ":SCALING:PT:STATE?", 4));
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    // The label follows the confirmation and not the stored entry, so it stays gray.
    EXPECT_EQ(form->MeasPTStatusLab->FontColor(), clGray);
    ClearLog();
    // The setter is called directly because a second click would untick the box and make the value
    // differ. With the box still ticked the value equals the entry: nothing goes out, yet the
    // counter left at 3 is cleared.
    form->SetPtCtState("PT");
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
}

// Class 2 numbers its three states in the header, STATE1 for VT, STATE2 for CT and STATE3 for SF,
// where class 1 names them. Here a state also enables or disables its ratio edit, which class 1
// leaves alone.
TEST_F(ScalingTest, VtCtAndSfStatesOfClassTwoColourEditsAndLabelsOfBothPages)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    struct Case {
        const char* Kind;
        bool Report;
        const char* Header;
    };
    const Case cases[] = {{"VT", false, ":SCALING:STATE1"},
                          {"CT", false, ":SCALING:STATE2"},
                          {"SF", false, ":SCALING:STATE3"},
                          {"VT", true, ":SCALING:STATE1"},
                          {"SF", true, ":SCALING:STATE3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + (c.Report ? " test report" : " settings"));
        const std::string kind = c.Kind;
        form->TestReportMode = c.Report;
        TCheckBox* box = kind == "VT"   ? (c.Report ? form->TestReportRatioVTCheck : form->RatioVTCheck)
                         : kind == "CT" ? (c.Report ? form->TestReportRatioCTCheck : form->RatioCTCheck)
                                        : (c.Report ? form->TestReportRatioSFCheck : form->RatioSFCheck);
        // The edit and its twin on the test report are both looked up, whichever page is clicked,
        // because one confirmed state has to show on both pages.
        TEdit* edit = kind == "VT" ? form->RatioVTEdit : kind == "CT" ? form->RatioCTEdit : form->RatioSFEdit;
        TEdit* twin = kind == "VT"   ? form->TestReportRatioVTEdit
                      : kind == "CT" ? form->TestReportRatioCTEdit
                                     : form->TestReportRatioSFEdit;
        TLabel* label = kind == "VT"   ? form->MeasVTStatusLab
                        : kind == "CT" ? form->MeasCTStatusLab1
                                       : form->MeasSFStatusLab;
        TLabel* reportLabel = kind == "VT"   ? form->ReportMeasVTStatusLab
                              : kind == "CT" ? form->ReportMeasCTStatusLab1
                                             : form->ReportMeasSFStatusLab;
        for (bool on : {true, false}) {
            ClearLog();
            box->Click();
            EXPECT_EQ(Log(),
                      (Strings{std::string(c.Header) + (on ? " 1" : " 0"), std::string(c.Header) + "?"}));
            const TColor color = on ? clLime : clGray;
            // With the state off both edits are disabled, so a test that types a ratio on class 2
            // first has to switch its scaling on.
            for (TEdit* e : {edit, twin}) {
                EXPECT_EQ(e->Enabled(), on);
                EXPECT_EQ(e->FontColor(), color);
            }
            EXPECT_EQ(label->FontColor(), color);
            EXPECT_EQ(reportLabel->FontColor(), color);
        }
    }
}

// Follows one ratio from the edit to the instrument and back: "2.5" is held as 2500 thousandths,
// goes out as 2.500 and is stored once the reply reads as 2500 again. Unlike the class 1 states, a
// ratio is stored only after it is confirmed.
TEST_F(ScalingTest, RatiosOfClassesOneAndTwoGoOutAsPlainDecimalsAndAreHeldInThousandths)
{
    // CT and SF scaling on, so their ratio edits can be used.
    ASSERT_TRUE(Connect("QEL-4201", true, [](sim::SettingsState& s) {
        s.Scaling[0].CtOn = true;
        s.Scaling[0].SfOn = true;
    }));
    form->InputInvalid = kUntouched;
    form->RatioCTEdit->UserType("2.5");
    form->RatioCTEdit->UserPressEnter();
    EXPECT_EQ(Log(), (Strings{":INPUT:SCALING:CT:ELEMENT1 2.500", ":INPUT:SCALING:CT:ELEMENT1?"}));
    EXPECT_EQ(form->SentSettings2[Settings2::Scaling(ScalingEntry::CTRatio)], 2500);
    EXPECT_EQ(Instrument().Memory().Scaling[0].CtRatio, 2500);
    // Enter checks and sends but does not touch InputInvalid; leaving the edit writes 0 or 1 to
    // it. The value 7 set above is neither, so it shows which of the two ran.
    EXPECT_EQ(form->InputInvalid, kUntouched) << "Enter leaves the mark";
    // Leaving the edit afterwards finds the value sent.
    ClearLog();
    // Leaving runs the check and the send again. The 2500 typed equals the 2500 stored, so just
    // the mark changes.
    form->RatioCTEdit->UserExit();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(form->InputInvalid, 0);

    // A read-back with an exponent is no plain decimal: four tries, the entry keeps the old value, and
    // the same value goes out again at the next attempt.
    Fault exponent = Fault::Make(FaultKind::ReplaceReply, ":INPUT:SCALING:CT:ELEMENT1?", -1);
    // As a number this is the 3 that was sent, so it is the form of the reply alone that keeps it
    // from confirming.
    exponent.text = "3.000E+00";
    Instrument().AddFault(exponent);
    ClearLog();
    form->RatioCTEdit->UserType("3");
    form->RatioCTEdit->UserExit();
    EXPECT_EQ(Log(), Pairs(":INPUT:SCALING:CT:ELEMENT1 3.000", ":INPUT:SCALING:CT:ELEMENT1?", 4));
    // Still the 2500 of the first exchange. Had 3000 been stored before the confirmation, the
    // retry below would find nothing to send.
    EXPECT_EQ(form->SentSettings2[Settings2::Scaling(ScalingEntry::CTRatio)], 2500);
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
    Instrument().ClearFaults();
    ClearLog();
    form->SetScalingRatio("CT");
    EXPECT_EQ(Log(), (Strings{":INPUT:SCALING:CT:ELEMENT1 3.000", ":INPUT:SCALING:CT:ELEMENT1?"}));

    // The test report twin is read while the test report is in use.
    form->TestReportMode = 1;
    // Typed into the test report's own edit. The page's RatioSFEdit is not the one read while
    // TestReportMode is set, so 0.250 can only come from here.
    form->TestReportRatioSFEdit->UserType("0.25");
    ClearLog();
    form->TestReportRatioSFEdit->UserExit();
    EXPECT_EQ(Log(), (Strings{":INPUT:SCALING:SFACTOR:ELEMENT1 0.250", ":INPUT:SCALING:SFACTOR:ELEMENT1?"}));
}

// 1.005 has no exact binary form: as a double it lies just below, and cutting it to thousandths
// would give 1004. Held as the whole number 1005 it is the same in the command, the entry and the
// instrument.
TEST_F(ScalingTest, ARatioOfOnePointNoughtNoughtFiveStaysOnePointNoughtNoughtFive)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    form->PTEdit->UserType("1.005");
    form->PTEdit->UserExit();
    EXPECT_EQ(Log(), (Strings{":SCALING:PT:RATIO 1.005", ":SCALING:PT:RATIO?"}));
    EXPECT_EQ(form->SentSettings1[Settings1::PtCtRatio(PtCtEntry::PT)], 1005);
    EXPECT_EQ(Instrument().Memory().PtRatio, 1005);
    ClearLog();
    // Enter on the unchanged edit compares 1005 with 1005. A value that drifted on its way through
    // the reply would be sent again here.
    form->PTEdit->UserPressEnter();
    EXPECT_TRUE(Log().empty()) << "the value held is the value typed";
}

// Class 1 accepts PT and CT from 1, class 2 its ratios from 0.001, and both stop below 10000. The
// edits are stricter than the text reader: RatioThousandths would round 1.2345 to 1235, but the
// edit refuses it.
TEST_F(ScalingTest, TypedRatiosOutOfRangeAreRefusedWithTheirMessage)
{
    struct Case {
        const char* Model;
        // A pointer to a member, because the table is built before the form of each case is
        // connected; it is resolved against the current form further down.
        TEdit* TQELForm::*Edit;
        const char* Text;
        bool Enter;
        const char* Message; // empty: accepted
        // Leaving the edit writes 1 on a refusal and 0 otherwise. Enter does not write it, so
        // those rows expect kUntouched.
        byte InputInvalid;
        const char* Sent;            // the command when accepted, empty when nothing goes out
        const char* Shown = nullptr; // the edit's text afterwards; nullptr: as set
    };
    // The order of the rows matters, because an accepted ratio stays until the model changes. The
    // emptied PT edit expects 2.000 and gets it from the new connection after the QEL-4201 rows;
    // straight after the accepted "1" the held ratio would be 1.000.
    const Case cases[] = {
        {"QEL-4102", &TQELForm::PTEdit, "0.999", false, " ''PT'' over  range!  1 <= PT  < 10000 !", 1, ""},
        {"QEL-4102", &TQELForm::PTEdit, "1", false, "", 0, ":SCALING:PT:RATIO 1.000"},
        {"QEL-4102", &TQELForm::CTEdit, "10000", true, " ''CT'' over  range!  1 <= CT  < 10000 !", kUntouched,
         ""},
        {"QEL-4102", &TQELForm::CTEdit, "9999.999", true, "", kUntouched, ":SCALING:CT:RATIO 9999.999"},
        {"QEL-4201", &TQELForm::RatioVTEdit, "0.001", false, "", 0, ":INPUT:SCALING:VT:ELEMENT1 0.001"},
        {"QEL-4201", &TQELForm::RatioVTEdit, "0", false, " ''VT'' over  range!  0.001 <= VT  < 10000 !", 1,
         ""},
        {"QEL-4201", &TQELForm::RatioCTEdit, "10000", false, " ''CT'' over  range!  0.001 <= CT  < 10000 !",
         1, ""},
        {"QEL-4201", &TQELForm::RatioSFEdit, "10000", true, " ''SF'' over  range!  0.001 <= SF  < 10000 !",
         kUntouched, ""},
        // An emptied edit takes back the ratio the instrument holds; nothing is sent.
        {"QEL-4201", &TQELForm::RatioSFEdit, "", false, "", 0, "", "2.000"},
        {"QEL-4201", &TQELForm::RatioSFEdit, "", true, "", kUntouched, "", "2.000"},
        {"QEL-4102", &TQELForm::PTEdit, "", false, "", 0, "", "2.000"},
        // A text the edit would have to change to read is refused as it stands.
        {"QEL-4102", &TQELForm::PTEdit, "-3", false, " ''PT'' over  range!  1 <= PT  < 10000 !", 1, ""},
        {"QEL-4102", &TQELForm::PTEdit, "1e5", false, " ''PT'' over  range!  1 <= PT  < 10000 !", 1, ""},
        {"QEL-4102", &TQELForm::CTEdit, "1..2", true, " ''CT'' over  range!  1 <= CT  < 10000 !", kUntouched,
         ""},
        {"QEL-4201", &TQELForm::RatioVTEdit, "1.2345", false, " ''VT'' over  range!  0.001 <= VT  < 10000 !",
         1, ""},
        // A text that is no plain decimal, set from the program past the edit's character filter.
        {"QEL-4201", &TQELForm::RatioVTEdit, "2;*RST", false, " ''VT'' over  range!  0.001 <= VT  < 10000 !",
         1, ""},
    };
    std::string model;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + " \"" + c.Text + "\"" + (c.Enter ? " Enter" : " left"));
        // Connects again only when the model changes, so neighbouring rows for one model work on
        // the same form and instrument.
        if (model != c.Model) {
            // Every scaling on, so its edit can be used, with ratios no case types.
            ASSERT_TRUE(Connect(c.Model, true, [](sim::SettingsState& s) {
                s.PtOn = s.CtOn = true;
                s.PtRatio = s.CtRatio = 2000;
                s.Scaling[0].VtOn = s.Scaling[0].CtOn = s.Scaling[0].SfOn = true;
                s.Scaling[0].VtRatio = s.Scaling[0].CtRatio = s.Scaling[0].SfRatio = 2000;
            }));
            model = c.Model;
        }
        // Looked up after the connection, so that the edit belongs to the form now in use.
        TEdit* edit = form.get()->*c.Edit;
        edit->SetText(c.Text);
        // Set anew for each row, since a row left through the edit's exit has overwritten it with
        // 0 or 1.
        form->InputInvalid = kUntouched;
        MessageBoxes::Clear();
        ClearLog();
        if (c.Enter)
            edit->UserPressEnter();
        else
            edit->UserExit();
        // The whole message is compared, with its doubled blanks and quotes, and exactly one box
        // may have appeared.
        if (*c.Message != '\0')
            EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{c.Message}));
        else
            EXPECT_TRUE(MessageBoxes::Texts().empty());
        EXPECT_EQ(form->InputInvalid, c.InputInvalid);
        if (*c.Sent != '\0') {
            // Ends the test here when nothing was sent, because front() on an empty log is
            // undefined.
            ASSERT_FALSE(Log().empty()) << "nothing sent";
        }
        if (*c.Sent != '\0')
            EXPECT_EQ(Log().front(), c.Sent);
        else
            EXPECT_TRUE(Log().empty());
        // A refused text stays in the edit for the user to correct, and an accepted one is not
        // rewritten either: "1" stays "1" although 1.000 went out. An emptied edit is the one that
        // gets a new text.
        EXPECT_EQ(edit->Text().toStdString(), c.Shown != nullptr ? c.Shown : c.Text);
    }
}

// Types the text into the edit key by key, as a person does.
void TypeInto(TEdit* edit, const QString& text)
{
    // Empties the edit without running its change handler, so that what follows is caused by the
    // keys alone.
    edit->SetTextNoChange(QString());
    for (QChar c : text) {
        // The key code is 0 and the character travels as the event's text, which spares a table of
        // key codes. sendEvent delivers at once, so the text is complete when the function
        // returns.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Characters that do not belong in a ratio stay visible and are refused on leaving. Dropping them
// while typing would turn "-3" into 3 and "1e5" into 15, both within the bounds, and send a ratio
// nobody typed.
TEST_F(ScalingTest, RatioAndSensorEditsTakeACommaAsTheirPointAndKeepEveryOtherTypedCharacter)
{
    ASSERT_TRUE(Connect("QEL-4201", true, [](sim::SettingsState& s) {
        // These two settings leave both edits enabled, which is checked before anything is typed.
        s.Scaling[0].VtOn = true;
        s.CurrentInput = 1;
    }));
    struct Case {
        TEdit* TQELForm::*Edit;
        const char* Typed;
        const char* Shown;
        const char* Message; // empty: accepted
        const char* Sent;
    } cases[] = {
        {&TQELForm::RatioVTEdit, "2,5", "2.5", "", ":INPUT:SCALING:VT:ELEMENT1 2.500"},
        {&TQELForm::Ext1Edit, "2,5", "2.5", "", ":INPUT:CURRENT:SRATIO1 2.500"},
        {&TQELForm::RatioVTEdit, "-3", "-3", " ''VT'' over  range!  0.001 <= VT  < 10000 !", ""},
        {&TQELForm::Ext1Edit, "1e5", "1e5", " ''Ext1'' over  range!  0.001 <= Ext1 < 10000 !", ""},
    };
    for (const Case& c : cases) {
        TEdit* edit = form.get()->*c.Edit;
        SCOPED_TRACE(edit->objectName().toStdString() + " \"" + c.Typed + "\"");
        ASSERT_TRUE(edit->isEnabled());
        TypeInto(edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(edit->Text().toStdString(), c.Shown);
        MessageBoxes::Clear();
        ClearLog();
        edit->UserExit();
        if (*c.Message != '\0')
            EXPECT_EQ(MessageBoxes::Texts(), (std::vector<QString>{c.Message}));
        else
            EXPECT_TRUE(MessageBoxes::Texts().empty());
        if (*c.Sent != '\0') {
            ASSERT_FALSE(Log().empty());
            EXPECT_EQ(Log().front(), c.Sent);
        } else {
            EXPECT_TRUE(Log().empty());
        }
        // A refused row leaves the mark at 1; it is taken back so that the next edit starts
        // without it.
        form->InputInvalid = 0;
    }
}

// Calls the setters directly, past the checks made on Enter and on leaving, so they have to read
// and bound the text themselves. The first text would otherwise end its command at the line break
// and start a second one, and 0.0004 rounds to 0, below the smallest ratio.
TEST_F(ScalingTest, NoTextButAPlainDecimalWithinBoundsReachesACommand)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    // (A comma the edit reads as its point: "2,5" is 2.5.)
    for (const char* text : {"2.5\r\n:SCALING:STATE VT,1,1", "2.5;*RST", "1E+3", "-2", "0.0004", ""}) {
        SCOPED_TRACE(text);
        // 0 takes the path for all elements and 2 the path for a single one; both have to refuse
        // the text.
        for (int element : {0, 2}) {
            form->SentSettings34[Settings34::ScalingElement] = element;
            form->SentSettings34[Settings34::ExtRatioElement] = element;
            form->RatioVTEdit->SetText(text);
            form->Ext1Edit->SetText(text);
            ClearLog();
            form->SetScalingRatio("VT");
            form->SetExtSensorRatio("Ext1");
            EXPECT_TRUE(Log().empty());
            // A text that was refused is not an exchange that failed, so no repeats are counted.
            EXPECT_EQ(form->ExchangeState.RetryCount, 0);
        }
    }
}

// On class 3 the element is part of the parameter: "CT,2,1" is CT of element 2 on, and the query
// names kind and element, "CT,2".
TEST_F(ScalingTest, ElementStatesOfClassThreeAreConfirmedPerElement)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    // The setters take the element from this entry, so writing it chooses the element without
    // running the radio group's handler.
    form->SentSettings34[Settings34::ScalingElement] = 2;
    form->RatioCTCheck->Click();
    EXPECT_EQ(Log(), (Strings{":SCALING:STATE CT,2,1", ":SCALING:STATE? CT,2"}));
    EXPECT_EQ(form->SentSettings34[Settings34::Scaling(2, ScalingEntry::CTState)], 1);
    // Only the slot of the element addressed may change; its neighbour keeps its state.
    EXPECT_EQ(form->SentSettings34[Settings34::Scaling(1, ScalingEntry::CTState)], 0);
    EXPECT_TRUE(form->RatioCTEdit->Enabled());
    EXPECT_EQ(form->RatioCTEdit->FontColor(), clLime);
    // One label serves the three kinds of scaling here, where class 2 has one for each.
    EXPECT_EQ(form->MeasScalingStatusLab->FontColor(), clLime);
    ClearLog();
    form->RatioCTCheck->Click();
    EXPECT_EQ(Log(), (Strings{":SCALING:STATE CT,2,0", ":SCALING:STATE? CT,2"}));
    EXPECT_FALSE(form->RatioCTEdit->Enabled());
    EXPECT_EQ(form->MeasScalingStatusLab->FontColor(), clGray);

    // An element state that is refused is sent again at the next attempt.
    Instrument().AddFault(Fault::Make(FaultKind::Refuse, ":SCALING:STATE SFAC,1", -1));
    form->SentSettings34[Settings34::ScalingElement] = 1;
    ClearLog();
    form->RatioSFCheck->Click();
    EXPECT_EQ(Log(), Pairs(":SCALING:STATE SFAC,1,1", ":SCALING:STATE? SFAC,1", 4));
    // A single element's state is stored on confirmation only, so after the give-up the entry
    // still says off.
    EXPECT_EQ(form->SentSettings34[Settings34::Scaling(1, ScalingEntry::SFState)], 0);
    ClearLog();
    form->SetScalingState("SF");
    // Eight lines are four more pairs: the refused state differs from the entry, so the full
    // exchange runs again.
    EXPECT_EQ(Log().size(), 8u);
}

// Slot 0 stands for all elements and slots 1 to 3 for one each. Slot 0 cannot tell whether an
// element was set apart from the others, so the instrument is asked before anything is set.
TEST_F(ScalingTest, AllElementsAskFirstAndSendOnlyWhereAStateDiffers)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    ASSERT_EQ(form->SentSettings34[Settings34::ScalingElement], 0);
    form->RatioVTCheck->Click();
    // The first query finds the elements off, the command switches them on together, and the
    // second query confirms it.
    EXPECT_EQ(Log(), (Strings{":SCALING:STATE? VT,0", ":SCALING:STATE VT,0,1", ":SCALING:STATE? VT,0"}));
    // A confirmed state for all elements is written to the four slots, so choosing a single
    // element afterwards shows it too.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(form->SentSettings34[Settings34::Scaling(slot, ScalingEntry::VTState)], 1) << slot;
    EXPECT_EQ(form->MeasScalingStatusLab->FontColor(), clLime);
    // The instrument has it already: the query alone.
    ClearLog();
    form->SetScalingState("VT");
    EXPECT_EQ(Log(), (Strings{":SCALING:STATE? VT,0"}));
}

// The ratio of a single element is set and asked by its number. For all elements one ALL command
// goes out, but each element is asked on its own and all three have to confirm before a slot is
// written.
TEST_F(ScalingTest, ElementAndAllElementRatiosOfClassThree)
{
    // The page shows element 2 with every scaling on, so the ratio edits can be used.
    ASSERT_TRUE(Connect("QEL-4203", true, [](sim::SettingsState& s) {
        s.ScalingElement = 2;
        for (sim::ScalingState& element : s.Scaling)
            element.VtOn = element.CtOn = element.SfOn = true;
    }));
    // The setter takes its element from this entry, so it is set to the element the instrument was
    // given above.
    form->SentSettings34[Settings34::ScalingElement] = 2;
    form->RatioCTEdit->UserType("2.5");
    form->RatioCTEdit->UserPressEnter();
    EXPECT_EQ(Log(), (Strings{":INPUT:SCALING:CT:ELEMENT2 2.500", ":INPUT:SCALING:CT:ELEMENT2?"}));
    EXPECT_EQ(form->SentSettings34[Settings34::Scaling(2, ScalingEntry::CTRatio)], 2500);

    // All elements: one command, then each element asked.
    form->SentSettings34[Settings34::ScalingElement] = 0;
    form->RatioVTEdit->UserType("3");
    ClearLog();
    form->RatioVTEdit->UserExit();
    EXPECT_EQ(Log(), (Strings{":INPUT:SCALING:VT:ALL 3.000", ":INPUT:SCALING:VT:ELEMENT1?",
                              ":INPUT:SCALING:VT:ELEMENT2?", ":INPUT:SCALING:VT:ELEMENT3?"}));
    // Slot 2 held 2500 for CT only; for VT the four slots now agree on 3000.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(form->SentSettings34[Settings34::Scaling(slot, ScalingEntry::VTRatio)], 3000) << slot;
    // Unchanged against the all-elements slot: nothing.
    ClearLog();
    form->SetScalingRatio("VT");
    EXPECT_TRUE(Log().empty());

    // Element 2 never confirms: asked four times, the command not sent again, no slot written.
    Fault stale = Fault::Make(FaultKind::ReplaceReply, ":INPUT:SCALING:SFACTOR:ELEMENT2?", -1);
    // The reply is readable but old: 1000 thousandths where 1500 were sent.
    stale.text = "1.000";
    Instrument().AddFault(stale);
    form->RatioSFEdit->UserType("1.5");
    ClearLog();
    form->SetScalingRatio("SF");
    // Element 1 confirms at the first query, element 2 uses up its four, and element 3 is no
    // longer asked.
    EXPECT_EQ(Log(), (Strings{":INPUT:SCALING:SFACTOR:ALL 1.500", ":INPUT:SCALING:SFACTOR:ELEMENT1?",
                              ":INPUT:SCALING:SFACTOR:ELEMENT2?", ":INPUT:SCALING:SFACTOR:ELEMENT2?",
                              ":INPUT:SCALING:SFACTOR:ELEMENT2?", ":INPUT:SCALING:SFACTOR:ELEMENT2?"}));
    // Slot 1 stays at 1000 as well, although element 1 did confirm: the slots are written together
    // or not at all.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(form->SentSettings34[Settings34::Scaling(slot, ScalingEntry::SFRatio)], 1000)
            << slot << ": the recalled ratio stays";
    EXPECT_EQ(form->ExchangeState.RetryCount, 3);
}

// Choosing an element fills the boxes and edits from its slot, and filling a box runs its handler
// as a click would. What goes out therefore depends on how the slots and the instrument agree.
TEST_F(ScalingTest, ChoosingAnElementShowsItsStatesAndRatiosAndSendsWhatDiffers)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    // As the recall leaves them: every element off with ratio 1; element 2's CT ratio is 2.5.
    for (int slot = 0; slot < 4; ++slot)
        for (ScalingEntry::Field ratio :
             {ScalingEntry::VTRatio, ScalingEntry::CTRatio, ScalingEntry::SFRatio})
            form->SentSettings34[Settings34::Scaling(slot, ratio)] = 1000;
    form->SentSettings34[Settings34::Scaling(2, ScalingEntry::CTRatio)] = 2500;
    form->SentSettings34[Settings34::Scaling(2, ScalingEntry::SFState)] = 1;
    // The instrument is given what the slots above say. If the two differed, the empty log
    // expected below would rest on a wrong picture of the instrument.
    Instrument().Handle(":INPUT:SCALING:CT:ELEMENT2 2.5", sim::Link::Tcp);
    Instrument().Handle(":SCALING:STATE SFAC,2,1", sim::Link::Tcp);
    ClearLog();

    form->RatioElementRadioGroup->UserSelect(2);
    EXPECT_EQ(form->SentSettings34[Settings34::ScalingElement], 2);
    EXPECT_EQ(form->RatioCTEdit->Text(), "2.500");
    EXPECT_EQ(form->RatioVTEdit->Text(), "1.000");
    EXPECT_TRUE(form->RatioSFCheck->Checked());
    EXPECT_TRUE(form->RatioSFEdit->Enabled());
    // The edit shows element 2's 2.500 but stays disabled, because the CT state of that element is
    // off.
    EXPECT_FALSE(form->RatioCTEdit->Enabled());
    // The tick shown ran the box's handler; element 2 has that state, so nothing goes out.
    EXPECT_TRUE(Log().empty());

    // All elements: the SF box unticks, and its handler asks and, element 2 differing, sets every
    // element off; then each state is asked for once more, and no ratio differs from the slot.
    form->RatioElementRadioGroup->UserSelect(0);
    EXPECT_FALSE(form->RatioSFCheck->Checked());
    EXPECT_EQ(Log(), (Strings{":SCALING:STATE? SFAC,0", ":SCALING:STATE SFAC,0,0", ":SCALING:STATE? SFAC,0",
                              ":SCALING:STATE? VT,0", ":SCALING:STATE? CT,0", ":SCALING:STATE? SFAC,0"}));
    // The ratios are compared with slot 0 alone, which holds 1000, so no ratio command goes out
    // although element 2 was given 2.500.
    EXPECT_EQ(form->RatioCTEdit->Text(), "1.000");
    // Choosing all elements has switched off the state that element 2 had of its own, in its slot
    // too.
    EXPECT_EQ(form->SentSettings34[Settings34::Scaling(2, ScalingEntry::SFState)], 0);

    // With the elements as slot 0 holds them, element 1 and then all elements send only the queries.
    form->RatioElementRadioGroup->UserSelect(1);
    ClearLog();
    form->RatioElementRadioGroup->UserSelect(0);
    EXPECT_EQ(Log(), (Strings{":SCALING:STATE? VT,0", ":SCALING:STATE? CT,0", ":SCALING:STATE? SFAC,0"}));
}

// This family has elements 1 and 3. Item 2 is disabled and not removed, so that an item's index
// remains the element's number.
TEST_F(ScalingTest, TheTwoElementFamilyOffersNoElementTwo)
{
    ASSERT_TRUE(Connect("QEL-4202"));
    for (TRadioGroup* group : {form->RatioElementRadioGroup, form->ExtElementRadioGroup}) {
        EXPECT_TRUE(group->ItemEnabled(1));
        EXPECT_FALSE(group->ItemEnabled(2));
        EXPECT_TRUE(group->ItemEnabled(3));
        group->UserSelect(2);
        // The choice of the disabled item is dropped and the group stays on all elements, so no
        // later command can name element 2.
        EXPECT_EQ(group->ItemIndex(), 0);
    }
    EXPECT_EQ(form->SentSettings34[Settings34::ScalingElement], 0);
    EXPECT_TRUE(Log().empty());
    // On the next model the item can be chosen again: it is set for each connection and does not
    // stay disabled.
    ASSERT_TRUE(Connect("QEL-4203"));
    EXPECT_TRUE(form->RatioElementRadioGroup->ItemEnabled(2));
}

// The groups are hidden, but their controls still exist and can hold values. Each is given a value
// that could be sent, then the setters and handlers are called directly, so it is they that have
// to stop and not the missing display.
TEST_F(ScalingTest, TheEEditionSendsNoScalingSensorOrAnalogOutputCommand)
{
    ASSERT_TRUE(Connect("QEL-4201E"));
    EXPECT_FALSE(form->RatioGroupBox->Visible());
    EXPECT_FALSE(form->ExternalGroupBox->Visible());
    EXPECT_FALSE(form->DAGroupBox->Visible());
    form->RatioVTCheck->SetChecked(true);
    form->RatioCTEdit->SetText("2.5");
    form->Ext1Edit->SetText("0.5");
    form->ExtState->SetItemIndex(1);
    form->DAFormat->SetItemIndex(1);
    form->DACH[2]->SetItemIndex(5);
    form->DAInteg_H_Edit->SetText("3");
    form->SetScalingState("VT");
    form->SetScalingRatio("CT");
    form->RatioCTEditExit();
    form->SetExtSensorRatio("Ext1");
    form->Ext1EditExit();
    form->ExtStateClick();
    form->SetAnalogOutputPreset();
    form->SetAnalogOutputChannel(2);
    form->SetIntegrationOutputTime();
    form->DAInteg_H_EditExit();
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(Log().empty()) << Log().front();
    // The choice made in ExtState above does not reach the current input either.
    EXPECT_EQ(form->CurrentInput(), 0);
}
