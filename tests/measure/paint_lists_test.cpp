// The paint lists of the settings pages: every control each class's list names exists,
// in the list's order, in the built window and after connecting each class, and a run
// paints the listed controls in the state colours and locks the settings group.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ControlColors.h"
#include "support/FormFixture.h"
#include "support/SimFixture.h"

namespace {

using Names = std::vector<std::string>;

// Keeps the order of the parts and drops no duplicates, since the lists are compared position by
// position.
Names Join(std::initializer_list<Names> parts)
{
    Names all;
    for (const Names& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Names WithPrefix(const char* prefix, const Names& names)
{
    Names prefixed;
    for (const std::string& name : names)
        prefixed.push_back(prefix + name);
    return prefixed;
}

// The lists as the window design names them, class by class (the mode, range and setup
// containers of other layouts are not in ours).
const Names kClassOneControls = {
    "MeasMode",      "VAConfigCheckBox", "VoltAutoCheckBox", "VoltRange",   "CurrentAutoCheckBox",
    "CurrentRange",  "SetupGroupBox",    "SyncSourceSetup",  "FilterSetup", "AutoZeroSetup",
    "CFSetup",       "THDSetup",         "AVGSetup",         "MaxHold",     "PTCTGroupBox",
    "PTCheck",       "PTEdit",           "CTCheck",          "CTEdit",      "DisplayGroupBox",
    "ShowLCDScreen", "DisplayPage"};

// The settings page starts with its group box. The report page has no counterpart for it, so its
// list is just the common names with a prefix.
Names ClassOneSettings() { return Join({{"TempSysConfigGroupBox"}, kClassOneControls}); }
Names ClassOneReport() { return WithPrefix("TestReport", kClassOneControls); }

// With multi there are 12 channels of two controls each, 6 + 24 = 30 names; otherwise 4 channels
// of one control, 10 names. Each channel's pair stays together, as in the painted list.
Names AnalogOutput(bool multi)
{
    Names names = {"DAGroupBox",     "DAFormat",       "DAInteTime",
                   "DAInteg_H_Edit", "DAInteg_M_Edit", "DAInteg_S_Edit"};
    for (int n = 1; n <= (multi ? 12 : 4); ++n) {
        if (multi) {
            names.push_back("DACH" + std::to_string(n) + "_1");
            names.push_back("DACH" + std::to_string(n) + "_Elem");
        } else {
            names.push_back("DACH" + std::to_string(n));
        }
    }
    return names;
}

// The settings page of classes 2-4 with the internal current input in use.
Names MultiSettings(int modelClass, bool eEdition)
{
    // Classes 3 and 4 use other range controls and have extra entries for synchronisation and
    // element choice.
    const bool multi = modelClass >= 3;
    Names names = {"TempSysConfigGroupBox1",
                   "MeasMode1",
                   "VAExtConfigCheckBox",
                   "VoltAutoCheckBox1",
                   multi ? "VoltRange2" : "VoltRange1",
                   "CurrentAutoCheckBox1",
                   multi ? "CurrentRange2" : "CurrentRange1",
                   "SyncSourceSetup1",
                   "CFSetup1",
                   "FilterSetupGroupBox1",
                   "FilterLineSetup",
                   "FilterFreqSetup",
                   "HarmSetupGroupBox",
                   "THDSetup1",
                   "HarmOrderSetupEdit"};
    // The extra names are pushed between the joined parts because their place in the list is
    // checked too; adding them at the end would fail the comparison.
    if (multi)
        names.push_back("HarmSyncStepComboBox");
    names = Join(
        {names, {"AutoZeroSetup1", "MaxHold1", "UpdateRateGroupBox", "UpdateSetup", "UpdateTimeOutSetup"}});
    if (multi)
        names.push_back("UpdateTimeOutSyncSetupComboBox");
    names = Join({names, {"AvgGroupBox", "AvgState", "AvgType", "AvgCount"}});
    if (multi)
        names.push_back("RatioElementRadioGroup");
    // The E edition has no scaling, external input or analog output, so the three groups are left
    // out together and the display entries follow directly.
    if (!eEdition) {
        names = Join({names,
                      {"RatioGroupBox", "RatioVTCheck", "RatioVTEdit", "RatioCTCheck", "RatioCTEdit",
                       "RatioSFCheck", "RatioSFEdit", "ExternalGroupBox", "ExtState"}});
        if (multi)
            names.push_back("ExtElementRadioGroup");
        names = Join({names, {"Ext1Edit", "Ext2Edit"}, AnalogOutput(multi)});
    }
    return Join({names, {"DisplayGroupBox1", "ShowLCDScreen1", "DisplayPage1"}});
}

// The class 2 test report page with the internal current input in use.
Names ClassTwoReport(bool eEdition)
{
    // No enclosing group box comes first here, so each entry of the opening part sits one place
    // earlier than on the settings page: the current range is at index 5 instead of 6. There are
    // no analog output names either.
    Names names = {"TestReportMeasMode1",
                   "TestReportVAExtConfigCheckBox",
                   "TestReportVoltAutoCheckBox1",
                   "TestReportVoltRange1",
                   "TestReportCurrentAutoCheckBox1",
                   "TestReportCurrentRange1",
                   "TestReportSyncSourceSetup1",
                   "TestReportCFSetup1",
                   "TestReportFilterSetupGroupBox",
                   "TestReportFilterLineSetup",
                   "TestReportFilterFreqSetup",
                   "TestReportHarmSetupGroupBox",
                   "TestReportTHDSetup1",
                   "TestReportHarmOrderSetupEdit",
                   "TestReportAutoZeroSetup1",
                   "TestReportMaxHold1",
                   "TestReportUpdateSetupGroupBox",
                   "TestReportUpdateSetup",
                   "TestReportUpdateTimeOutSetup",
                   "TestReportAVGSetupGroupBox",
                   "TestReportAvgState",
                   "TestReportAvgType",
                   "TestReportAvgCount"};
    // The same groups as on the settings page drop out for the E edition; the analog output is
    // missing here for both.
    if (!eEdition)
        names = Join({names,
                      {"TestReportRatioGroupBox", "TestReportRatioVTCheck", "TestReportRatioVTEdit",
                       "TestReportRatioCTCheck", "TestReportRatioCTEdit", "TestReportRatioSFCheck",
                       "TestReportRatioSFEdit", "TestReportExtSetupGroupBox", "TestReportExtState",
                       "TestReportExt1Edit", "TestReportExt2Edit"}});
    return Join(
        {names, {"TestReportDisplayGroupBox1", "TestReportShowLCDScreen1", "TestReportDisplayPage1"}});
}

// The model name is kept beside the class because class 2 has two editions with different lists.
struct ClassCase {
    const char* Model;
    int ModelClass;
};

// GoogleTest finds this overload through the argument's type and prints the model in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.Model; }

const ClassCase kClasses[] = {
    {"QEL-4102", 1}, {"QEL-4201", 2}, {"QEL-4201E", 2}, {"QEL-4203", 3}, {"QEL-4202", 4},
};

// GoogleTest accepts letters, digits and underscores in the names of parameterised tests, so
// "QEL-4201E" becomes "QEL_4201E". Names must also differ within a suite, which the distinct
// models ensure.
std::string CaseName(const ::testing::TestParamInfo<ClassCase>& info)
{
    std::string name = info.param.Model;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

// The edition is told by the whole model name; the class number is 2 for both editions.
bool EEdition(const ClassCase& c) { return std::string(c.Model) == "QEL-4201E"; }

// The object names of the controls the list paints; a missing control reads "<none>".
Names PaintedNames(const TQELForm& form)
{
    Names names;
    for (QWidget* control : form.PaintedSettingControls())
        names.push_back(control != nullptr ? control->objectName().toStdString() : "<none>");
    return names;
}

Names ExpectedSettings(const ClassCase& c)
{
    return c.ModelClass == 1 ? ClassOneSettings() : MultiSettings(c.ModelClass, EEdition(c));
}

// The page's controls, with the internal current input in use on both pages.
void UseShunt(TQELForm& form)
{
    // The list names the range control of the chosen input, so without this the expected
    // "CurrentRange" entries would depend on the form's starting choice.
    form.ExtState->SetItemIndex(0);
    form.TestReportExtState->SetItemIndex(0);
}

// Checks the lists on the form as built, with no instrument connected, so class and model are set
// by hand.
class BuiltPaintLists : public FormTest, public ::testing::WithParamInterface<ClassCase>
{
};

TEST_P(BuiltPaintLists, NameEveryControlOfTheClassInTheListsOrder)
{
    const ClassCase& c = GetParam();
    // Class and model name both go in before the layout is applied; the lists depend on the class,
    // and on the name for the edition.
    form->ModelClass = c.ModelClass;
    form->ModelName = c.Model;
    form->ApplyModelLayout();
    UseShunt(*form);
    EXPECT_EQ(PaintedNames(*form), ExpectedSettings(c));
    // The report lists are written down for classes 1 and 2, so the other classes end here.
    if (c.ModelClass > 2)
        return;
    form->TestReportMode = 1;
    EXPECT_EQ(PaintedNames(*form), c.ModelClass == 1 ? ClassOneReport() : ClassTwoReport(EEdition(c)));
}

INSTANTIATE_TEST_SUITE_P(Classes, BuiltPaintLists, ::testing::ValuesIn(kClasses), CaseName);

TEST_F(FormTest, TheCurrentRangeInTheListIsTheOneOfTheInputInUse)
{
    form->ModelClass = 2;
    form->ModelName = "QEL-4201";
    form->ApplyModelLayout();
    const char* const settings[] = {"CurrentRange1", "Ext1Range", "Ext2Range"};
    const char* const report[] = {"TestReportCurrentRange1", "TestReportExt1Range", "TestReportExt2Range"};
    // Input 0 is the internal one, 1 and 2 are the external ones. Both pages get the same choice,
    // and the mode then selects which page's list is read.
    for (int input = 0; input < 3; ++input) {
        form->ExtState->SetItemIndex(input);
        form->TestReportExtState->SetItemIndex(input);
        form->TestReportMode = 0;
        EXPECT_EQ(PaintedNames(*form)[6], settings[input]);
        form->TestReportMode = 1;
        EXPECT_EQ(PaintedNames(*form)[5], report[input]);
    }
    // The E edition has no external inputs, whatever the choice says.
    form->ModelName = "QEL-4201E";
    form->TestReportMode = 0;
    // The input choice is still 2 from the end of the loop, so "Ext2Range" would appear here if
    // the edition were not taken into account.
    EXPECT_EQ(PaintedNames(*form)[6], "CurrentRange1");
}

// The same lists after connecting to a simulated instrument, where the connection sets class and
// layout, followed by the colours a run gives them.
class ConnectedPaintLists : public SimFormTest, public ::testing::WithParamInterface<ClassCase>
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps below use what it prepares.
        SimFormTest::SetUp();
        StartConnected(TestLink::LAN, GetParam().Model);
        // Stops the set-up if the connection failed, since the layout of the model would then be
        // missing and the later failures would mislead.
        ASSERT_EQ(form->Connected, 1);
        // With the timer off, none of its ticks can mix into the colours checked later.
        form->WarnRangeTimer->SetEnabled(false);
        UseShunt(*form);
    }

    // Ticks a box without its handler: no command goes out.
    static void SetBox(TCheckBox* box, bool checked)
    {
        // The handler is taken out, the box set and the handler put back. The explicit null is
        // needed because a moved-from handler is not guaranteed to be empty and could still be
        // called by SetChecked.
        TNotifyEvent handler = std::move(box->OnClick);
        box->OnClick = nullptr;
        box->SetChecked(checked);
        box->OnClick = std::move(handler);
    }

    // Sets the flag and has the form repaint; no measurement is started. Options and choices that
    // affect the colours must be in place before this call.
    void Run(bool measuring)
    {
        form->Measuring = measuring ? 1 : 0;
        form->SetMeasureControlsEnabled();
    }
};

TEST_P(ConnectedPaintLists, NameEveryControlOfTheClassInTheListsOrder)
{
    const ClassCase& c = GetParam();
    EXPECT_EQ(PaintedNames(*form), ExpectedSettings(c));
    if (c.ModelClass > 2)
        return;
    form->TestReportMode = 1;
    EXPECT_EQ(PaintedNames(*form), c.ModelClass == 1 ? ClassOneReport() : ClassTwoReport(EEdition(c)));
    // Goes back to the settings page, so the form ends in the mode it started in.
    form->TestReportMode = 0;
}

// Every listed control takes the state colour, except those whose rule says otherwise in the
// state set up here: auto ranging off, every scaling box unticked, harmonics on, the update rate
// not Auto, averaging off; with and without the analog output option.
TEST_P(ConnectedPaintLists, ARunPaintsTheListRedAndItsEndLimeAndLocksTheSettingsGroup)
{
    const ClassCase& c = GetParam();
    TQELForm& f = *form;
    const bool classOne = c.ModelClass == 1;
    // Boxes of both layouts are set, whatever the class; those not on the current page do no harm.
    // A ticked auto box would bring in a different rule for the range beside it.
    for (TCheckBox* box :
         {f.VoltAutoCheckBox, f.CurrentAutoCheckBox, f.VoltAutoCheckBox1, f.CurrentAutoCheckBox1, f.PTCheck,
          f.CTCheck, f.RatioVTCheck, f.RatioCTCheck, f.RatioSFCheck})
        SetBox(box, false);
    f.THDSetup->SetItemIndex(0);
    f.THDSetup1->SetItemIndex(0);
    f.UpdateSetup->SetItemIndex(1);
    f.AvgState->SetItemIndex(1);
    TGroupBox* group = classOne ? f.TempSysConfigGroupBox : f.TempSysConfigGroupBox1;

    // Four passes on one form. Measuring comes before idle for each option value, so the idle pass
    // must really turn the red of the pass before it back to lime.
    for (bool option : {false, true})
        for (bool measuring : {true, false}) {
            SCOPED_TRACE(std::string(measuring ? "measuring" : "idle") + (option ? ", option" : ""));
            // Set before Run, which does the painting; a later change would not show in the
            // colours.
            f.DAOptionFitted = option ? 1 : 0;
            Run(measuring);
            const TColor state = measuring ? clRed : clLime;
            // The exceptions: name to colour.
            std::map<std::string, TColor> expected = {{"VAConfigCheckBox", clRed},
                                                      {"VAExtConfigCheckBox", clRed}};
            // The ratio edits are switched off, and the sensor edits' inputs are not in use.
            for (const char* edit : {"RatioVTEdit", "RatioCTEdit", "RatioSFEdit", "Ext1Edit", "Ext2Edit"})
                expected[edit] = clGray;
            // The two edits turn gray only when idle. During a run they take the red of the other
            // controls although their boxes are unticked.
            if (!measuring)
                expected["PTEdit"] = expected["CTEdit"] = clGray;
            std::vector<QWidget*> controls = f.PaintedSettingControls();
            for (QWidget* control : controls) {
                // Ends the test at a missing control, because the next line would go through a
                // null pointer.
                ASSERT_NE(control, nullptr);
                const std::string name = control->objectName().toStdString();
                auto it = expected.find(name);
                TColor wanted = it != expected.end() ? it->second : state;
                // Asks whether the name starts with "DA". Without the option those controls are
                // gray in both states; with it they fall back to the state colour chosen above.
                if (name.rfind("DA", 0) == 0 && name != "DAGroupBox" && !option)
                    wanted = clGray;
                if (name == "DAGroupBox")
                    wanted = option ? state : clGray;
                if (name == "UpdateTimeOutSetup" || name == "UpdateTimeOutSyncSetupComboBox")
                    continue; // painted only with the rate on Auto
                // The name goes into the message because one loop covers dozens of controls.
                EXPECT_EQ(FontOf(control), wanted) << name;
            }
            EXPECT_EQ(group->isEnabled(), !measuring);
            // The cast gives both branches of the conditional a common pointer type. In Qt,
            // isEnabled is also false when a parent is disabled, so locking a group reaches the
            // controls placed inside it.
            EXPECT_EQ((classOne ? static_cast<QWidget*>(f.MeasMode) : f.MeasMode1)->isEnabled(), !measuring);
        }
}

TEST_P(ConnectedPaintLists, OnlyTheSensorEditOfTheInputInUseTakesTheStateColour)
{
    const ClassCase& c = GetParam();
    // Class 1 and the E edition have no external inputs to choose, so the test passes for them
    // without checking anything.
    if (c.ModelClass == 1 || EEdition(c))
        return;
    TQELForm& f = *form;
    for (int input : {1, 2})
        for (bool measuring : {true, false}) {
            SCOPED_TRACE("input " + std::to_string(input) + (measuring ? ", measuring" : ", idle"));
            // The input is chosen before Run for the same reason as the other settings: the
            // colours are given out there.
            f.ExtState->SetItemIndex(input);
            Run(measuring);
            const TColor state = measuring ? clRed : clLime;
            // With input 1 in use the first edit is red or lime and the second gray; with input 2
            // it is the other way round. Gray therefore marks an unused input during a run as well
            // as when idle.
            EXPECT_EQ(FontOf(f.Ext1Edit), input == 1 ? state : clGray);
            EXPECT_EQ(FontOf(f.Ext2Edit), input == 2 ? state : clGray);
        }
}

// The instance name "Classes" can be used again because the suite is a different one; both run the
// same five models.
INSTANTIATE_TEST_SUITE_P(Classes, ConnectedPaintLists, ::testing::ValuesIn(kClasses), CaseName);

} // namespace
