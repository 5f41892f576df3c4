// Controls locked, freed and painted by the run state, and the measuring lamp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ListFormFixture.h"
#include "platform/Indicators.h"
#include "support/ControlColors.h"

namespace {

// The control's own Enabled flag (its page may be disabled while not connected).
bool OwnEnabled(const QWidget* control) { return !control->testAttribute(Qt::WA_ForceDisabled); }

// Disabled and Enabled must be reached whatever the control was before. Unchanged means the call
// must leave the control as it found it, which can only be told apart by running from both
// starting states.
enum class Expect { Disabled, Enabled, Unchanged };

// One row of the run-state table: four flags to set, then the expected result for each group of
// controls. IntegMode also stands for IntegSetTimeBox, and ListControls covers EnlargePanel, both
// item buttons and the grid's editing options. Rows are filled by position, so reordering the
// fields silently changes the table's meaning.
struct StateCase {
    const char* Name;
    byte Measuring, Integrating, IntegStopping, StoppedWhileIntegrating;
    Expect IntegMode, ScreenSync, ListControls, Graph, Log;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StateCase. A failing case is then reported by name instead of as a dump of its bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.Name; }

class ControlStates : public ListFormTest, public ::testing::WithParamInterface<StateCase>
{
};

// Each row runs twice, from all controls locked and from all free, so a control that merely
// happened to be in the right state fails in one of the passes.
TEST_P(ControlStates, FollowTheRunState)
{
    const StateCase& c = GetParam();
    UseClass(1, "QEL-4102", 4);
    form->IntegMode->SetItemIndex(1);
    // The log group is locked only while logging is ticked, so the Log column needs the box on.
    // The unticked case has its own test below.
    form->LogCheck->SetChecked(true);
    // From each starting point: locked and free.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "from enabled" : "from disabled");
        // UseClass has already applied the idle state, so the starting state is forced here on
        // each pass. The element type is spelled out because the controls are of different classes
        // and a plain braced list would have no common type to deduce.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form->IntegMode, form->IntegSetTimeBox, form->ListMeasItemScreenSync, form->EnlargePanel,
                 form->InsertItemBtn, form->DelItemBtn, form->GraphGroupBox, form->LogGroupBox})
            control->setEnabled(before);
        // All four flags are written on each pass before the call, so the result depends on the
        // row alone.
        form->Measuring = c.Measuring;
        form->IntegState.Integrating = c.Integrating;
        form->IntegState.IntegStopping = c.IntegStopping;
        form->StoppedWhileIntegrating = c.StoppedWhileIntegrating;
        form->SetMeasureControlsEnabled();

        // Unchanged resolves to the starting state. In the Integrating row, for example,
        // GraphGroupBox is expected locked in the first pass and free in the second.
        auto check = [before](QWidget* control, Expect expect, const char* what) {
            bool wanted = expect == Expect::Unchanged ? before : expect == Expect::Enabled;
            EXPECT_EQ(OwnEnabled(control), wanted) << what;
        };
        check(form->IntegMode, c.IntegMode, "IntegMode");
        check(form->IntegSetTimeBox, c.IntegMode, "IntegSetTimeBox");
        check(form->ListMeasItemScreenSync, c.ScreenSync, "ListMeasItemScreenSync");
        check(form->EnlargePanel, c.ListControls, "EnlargePanel");
        check(form->InsertItemBtn, c.ListControls, "InsertItemBtn");
        check(form->DelItemBtn, c.ListControls, "DelItemBtn");
        check(form->GraphGroupBox, c.Graph, "GraphGroupBox");
        check(form->LogGroupBox, c.Log, "LogGroupBox");
        // The grid's starting state is not forced, so only locked or free can be expected here.
        // This works because no row uses Unchanged for ListControls; such a row would be taken as
        // locked.
        bool listFree = c.ListControls == Expect::Enabled;
        EXPECT_EQ(form->ListMeasGrid->Editing(), listFree);
        const TGridNavigation& navigation = form->ListMeasGrid->Navigation();
        // The navigation options must switch together with editing, since inserting, deleting or
        // advancing into new rows would also alter the list during a run.
        for (bool option : {navigation.AdvanceAuto, navigation.AdvanceAutoEdit, navigation.AdvanceInsert,
                            navigation.AdvanceOnEnter, navigation.AllowInsertRow, navigation.AllowDeleteRow,
                            navigation.AlwaysEdit})
            EXPECT_EQ(option, listFree);
    }
}

// ScreenSync is free only in the idle row. Integrating alone leaves the list usable, but
// StoppedWhileIntegrating locks it as well. With IntegStopping set, the integration mode, graph
// and log controls are left untouched, even if Integrating is still set. The last argument turns
// the row name into part of the test name, so names must be unique and free of spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlStates,
    ::testing::Values(StateCase{"Idle", 0, 0, 0, 0, Expect::Enabled, Expect::Enabled, Expect::Enabled,
                                Expect::Enabled, Expect::Enabled},
                      StateCase{"Measuring", 1, 0, 0, 0, Expect::Disabled, Expect::Disabled, Expect::Disabled,
                                Expect::Disabled, Expect::Disabled},
                      StateCase{"Integrating", 0, 1, 0, 0, Expect::Disabled, Expect::Disabled,
                                Expect::Enabled, Expect::Unchanged, Expect::Disabled},
                      StateCase{"MeasuringAndIntegrating", 1, 1, 0, 0, Expect::Disabled, Expect::Disabled,
                                Expect::Disabled, Expect::Disabled, Expect::Disabled},
                      StateCase{"StoppedWhileIntegrating", 0, 1, 0, 1, Expect::Disabled, Expect::Disabled,
                                Expect::Disabled, Expect::Unchanged, Expect::Disabled},
                      StateCase{"IntegratorStoppingStillPolled", 0, 0, 1, 0, Expect::Unchanged,
                                Expect::Disabled, Expect::Enabled, Expect::Unchanged, Expect::Unchanged},
                      StateCase{"IntegratingWhileStopping", 0, 1, 1, 0, Expect::Unchanged, Expect::Disabled,
                                Expect::Enabled, Expect::Unchanged, Expect::Unchanged}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.Name); });

TEST_F(ListFormTest, TheLogGroupStaysFreeWhenNothingIsLogged)
{
    UseClass(1, "QEL-4102", 4);
    form->LogCheck->SetChecked(false);
    form->LogGroupBox->setEnabled(true);
    form->Measuring = 1;
    form->SetMeasureControlsEnabled();
    EXPECT_TRUE(OwnEnabled(form->LogGroupBox));
}

// ---------------------------------------------------------------- colours

class PaintTest : public ListFormTest
{
protected:
    // Painting happens inside SetMeasureControlsEnabled, so switching the flag and calling it is
    // enough to repaint. The other run flags stay as they were.
    void Run(bool measuring)
    {
        form->Measuring = measuring ? 1 : 0;
        form->SetMeasureControlsEnabled();
    }
    // Ticks a box without its handler (there is no link here).
    static void SetBox(TCheckBox* box, bool checked)
    {
        // The handler is put back afterwards so later clicks still work. Clearing it explicitly
        // avoids relying on what the move leaves behind.
        TNotifyEvent handler = std::move(box->OnClick);
        box->OnClick = nullptr;
        box->SetChecked(checked);
        box->OnClick = std::move(handler);
    }
};

TEST_F(PaintTest, ClassOneTurnsRedWhileMeasuringAndBackAfterwards)
{
    UseClass(1, "QEL-4102", 4);
    SetBox(form->CTCheck, true);
    SetBox(form->VoltAutoCheckBox, true);
    // Blue is none of the colours expected from painting here (red, lime, gray), so a control that
    // is still blue was not painted.
    form->VoltRange->SetFontColor(clBlue);
    // The page last sent (3) differs from the selected one (5), so the check can tell a restored
    // selection from one that was merely kept.
    form->SentDisplayPage() = 3;
    form->DisplayPage->SetItemIndex(5);

    Run(true);
    EXPECT_FALSE(OwnEnabled(form->TempSysConfigGroupBox));
    // isEnabledTo also counts locked parents below the panel, whereas OwnEnabled sees only the
    // control's own flag.
    EXPECT_FALSE(form->MeasMode->isEnabledTo(form->SysConfigPanel))
        << "no settings control can be used during a run";
    for (QWidget* control : std::initializer_list<QWidget*>{
             form->TempSysConfigGroupBox, form->MeasMode, form->CurrentRange, form->VoltAutoCheckBox,
             form->PTCheck, form->PTEdit, form->CTEdit, form->DisplayPage})
        EXPECT_EQ(FontOf(control), clRed) << control->objectName().toStdString();
    EXPECT_EQ(FontOf(form->VAConfigCheckBox), clRed);
    EXPECT_EQ(FontOf(form->VoltRange), clBlue) << "auto range on: the range group is left alone";
    EXPECT_EQ(form->DisplayPage->Color(), clBlack);
    EXPECT_EQ(form->DisplayPage->ItemIndex(), 3) << "the refilled combo shows the page last sent";
    EXPECT_EQ(form->DisplayPage->Items().Count(), 7);

    Run(false);
    EXPECT_TRUE(OwnEnabled(form->TempSysConfigGroupBox));
    EXPECT_TRUE(form->MeasMode->isEnabledTo(form->SysConfigPanel));
    EXPECT_EQ(FontOf(form->MeasMode), clLime);
    // During the run PTEdit was red regardless of its box; only the idle state distinguishes it
    // from CTEdit, whose box was ticked above.
    EXPECT_EQ(FontOf(form->PTEdit), clGray) << "its check box is off";
    EXPECT_EQ(FontOf(form->CTEdit), clLime);
    EXPECT_EQ(FontOf(form->VAConfigCheckBox), clRed) << "the skipping box is red in both states";
    EXPECT_EQ(form->DisplayPage->ItemIndex(), 3);
}

TEST_F(PaintTest, TheAnalogOutputGroupFollowsTheStateOnlyWithTheOption)
{
    UseClass(2, "QEL-4201", 4);
    // Each channel gets a different value, so DACH[3] showing 3 proves it took its own entry.
    for (int n = 1; n <= 4; ++n)
        form->SentSettings2[Settings2::DAChannel(n)] = n;
    // Without the option the group stays gray in both run states, while MeasMode1 and
    // RatioGroupBox still follow the run. The channel selection is restored either way.
    for (bool fitted : {false, true}) {
        SCOPED_TRACE(fitted ? "fitted" : "not fitted");
        form->DAOptionFitted = fitted ? 1 : 0;
        for (bool measuring : {true, false}) {
            Run(measuring);
            TColor state = measuring ? clRed : clLime;
            EXPECT_EQ(FontOf(form->DAGroupBox), fitted ? state : clGray);
            EXPECT_EQ(FontOf(form->DACH[2]), fitted ? state : clGray);
            EXPECT_EQ(form->DACH[2]->Color(), clBlack);
            EXPECT_EQ(form->DACH[3]->ItemIndex(), 3);
            EXPECT_EQ(FontOf(form->MeasMode1), state);
            EXPECT_EQ(FontOf(form->RatioGroupBox), state);
        }
    }
}

TEST_F(PaintTest, WithoutTheOptionTheTimeEditsKeepTheirLabelColour)
{
    UseClass(3, "QEL-4203", 4);
    for (TEdit* edit : {form->DAInteg_H_Edit, form->DAInteg_M_Edit, form->DAInteg_S_Edit})
        edit->SetLabelFontColor(clBlue);
    // Both paints are made while measuring, so the option is the only difference: without it the
    // text turns gray and the label stays blue, with it both turn red.
    form->DAOptionFitted = 0;
    Run(true);
    EXPECT_EQ(FontOf(form->DAInteg_M_Edit), clGray);
    EXPECT_EQ(form->DAInteg_M_Edit->LabelFontColor(), clBlue);
    form->DAOptionFitted = 1;
    Run(true);
    EXPECT_EQ(FontOf(form->DAInteg_M_Edit), clRed);
    EXPECT_EQ(form->DAInteg_M_Edit->LabelFontColor(), clRed);
}

TEST_F(PaintTest, TheEEditionPaintsNoRatioExternalOrAnalogOutputControls)
{
    // The class is 2 as in the QEL-4201 test. Blue on DAGroupBox shows it is skipped altogether,
    // as a missing option would have painted it gray.
    UseClass(2, "QEL-4201E", 4);
    form->RatioGroupBox->SetFontColor(clBlue);
    form->Ext1Edit->SetFontColor(clBlue);
    form->DAGroupBox->SetFontColor(clBlue);
    form->DACH[1]->SetItemIndex(2);
    // The sent value 5 differs from the selected item 2, so a refill of the combo would show.
    form->SentSettings2[Settings2::DAChannel(1)] = 5;
    Run(true);
    EXPECT_EQ(FontOf(form->MeasMode1), clRed);
    EXPECT_EQ(FontOf(form->RatioGroupBox), clBlue);
    EXPECT_EQ(FontOf(form->Ext1Edit), clBlue);
    EXPECT_EQ(FontOf(form->DAGroupBox), clBlue);
    EXPECT_EQ(form->DACH[1]->ItemIndex(), 2);
}

TEST_F(PaintTest, MultiElementClassesPaintByTheirSwitchesAndRestoreTheChannels)
{
    UseClass(3, "QEL-4203", 4);
    form->THDSetup1->SetItemIndex(2);
    form->UpdateSetup->SetItemIndex(3);
    form->ExtState->SetItemIndex(1);
    // Three entries are needed so that the sent index 2 can be selected.
    form->UpdateTimeOutSyncSetupComboBox->Items().Assign({"a", "b", "c"});
    form->SentSettings34[Settings34::SentRateAutoSync] = 2;
    form->UpdateTimeOutSetup->SetFontColor(clBlue);
    form->CurrentRange2->SetFontColor(clBlue);
    form->DAOptionFitted = 1;
    // The two remainders give each of the 12 channels a different pair. Channel 7 gets 7 % 5 = 2
    // and 7 % 4 = 3, so swapped or shifted settings would be noticed.
    for (int n = 1; n <= 12; ++n) {
        form->SentSettings34[Settings34::DAChannelItem(n)] = n % 5;
        form->SentSettings34[Settings34::DAChannelElement(n)] = n % 4;
    }

    Run(true);
    EXPECT_EQ(FontOf(form->HarmOrderSetupEdit), clGray) << "harmonics off";
    EXPECT_EQ(FontOf(form->HarmSyncStepComboBox), clGray);
    EXPECT_EQ(form->HarmSyncStepComboBox->Color(), clBlack);
    EXPECT_EQ(FontOf(form->UpdateTimeOutSetup), clBlue) << "only with update item 8";
    EXPECT_EQ(form->UpdateTimeOutSyncSetupComboBox->ItemIndex(), 2);
    EXPECT_EQ(FontOf(form->Ext1Range), clRed) << "the range of the external input in use";
    EXPECT_EQ(FontOf(form->CurrentRange2), clBlue);
    EXPECT_EQ(FontOf(form->RatioElementRadioGroup), clRed);
    EXPECT_EQ(form->DACH_1[7]->ItemIndex(), 2);
    EXPECT_EQ(form->DACH_Elem[7]->ItemIndex(), 3);
    EXPECT_EQ(FontOf(form->DACH_1[7]), clRed) << "the option is fitted: the state colour";
    EXPECT_EQ(form->DACH_Elem[7]->Color(), clBlack);
    // After painting, the shared combo pointers are expected to rest on the last channel, 12.
    EXPECT_EQ(form->DAChannelCombo, form->DACH_1[12]);
    EXPECT_EQ(form->DAElementCombo, form->DACH_Elem[12]);

    // The two switches are turned the other way, so the controls that were blue and gray above
    // must now take the idle colour.
    form->UpdateSetup->SetItemIndex(8);
    form->THDSetup1->SetItemIndex(0);
    Run(false);
    EXPECT_EQ(FontOf(form->UpdateTimeOutSetup), clLime);
    EXPECT_EQ(FontOf(form->HarmOrderSetupEdit), clLime);
}

// In report mode the paint goes to the TestReport controls, and the main page's counterparts must
// keep their blue marker.
TEST_F(PaintTest, TheTestReportPaintsItsOwnTwins)
{
    UseClass(1, "QEL-4102", 4);
    form->MeasMode->SetFontColor(clBlue);
    form->TempSysConfigGroupBox->SetFontColor(clBlue);
    form->TestReportMode = 1;
    Run(true);
    EXPECT_EQ(FontOf(form->TestReportMeasMode), clRed);
    EXPECT_EQ(FontOf(form->TestReportPTEdit), clRed);
    EXPECT_EQ(FontOf(form->MeasMode), clBlue);
    EXPECT_EQ(FontOf(form->TempSysConfigGroupBox), clBlue) << "the report page has no settings group";
    Run(false);
    EXPECT_EQ(FontOf(form->TestReportPTEdit), clGray);
}

TEST_F(ListFormTest, TheMeasuringLampOfTheClassLightsLimeOrRed)
{
    struct Case {
        int ModelClass;
        const char* Model;
    };
    for (const Case& c :
         {Case{1, "QEL-4102"}, Case{2, "QEL-4201"}, Case{3, "QEL-4203"}, Case{4, "QEL-4202"}}) {
        UseClass(c.ModelClass, c.Model, 4);
        // Classes 3 and 4 share one lamp; classes 1 and 2 have their own.
        TBlinkLamp* led = c.ModelClass == 1
                              ? form->MeasStatusLed
                              : (c.ModelClass == 2 ? form->MeasStatusLed1 : form->MeasStatusLed2);
        form->SetMeasureLed("Lime");
        EXPECT_EQ(led->Color(), clLime);
        form->SetMeasureLed("Red");
        EXPECT_EQ(led->Color(), clRed);
        // Back to lime first, otherwise the red left from the previous step would satisfy the last
        // check.
        form->SetMeasureLed("Lime");
        form->SetMeasureLed("Green");
        EXPECT_EQ(led->Color(), clRed) << "any other text lights red";
    }
}

} // namespace
