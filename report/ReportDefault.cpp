// The report page's Default button: the header and limits back to their defaults and the report
// twins to the standard test settings, each sent through its setter while the report mode makes
// the setters read the twins, in one table that stops at a lost link.
#include "app/Qel.h"

#include <variant>

namespace {

// Compared with ModelName in the button handler. When the two are equal, the table rows flagged
// NotE are passed over.
const char* const kEEdition = "QEL-4201E";

// The standard ranges: 600 V and 20 A at crest factor 3, the top Ext ranges.
constexpr int kVoltRange = 5;
// One number serves two kinds of control. In a radio group or combo box it is the chosen item,
// while in a check group it is the last item ticked, so 11 there means items 0 to 11, twelve in
// all.
constexpr int kCurrentRange = 11;
constexpr int kExt1TopRange = 2;
constexpr int kExt2TopRange = 5;
// In the On/Off groups item 0 is On and item 1 is Off, the reverse of a check box step, where a
// Value of 0 clears the box.
constexpr int kOnItem = 0;
constexpr int kOffItem = 1;

// The control a step sets: an item of a radio group or combo box, the state of a check box, the text
// of an edit, or every item of a check group up to `Value` ticked.
using DefaultControl = std::variant<std::monostate, TRadioGroup * TQELForm::*, TComboBox * TQELForm::*,
                                    TCheckBox * TQELForm::*, TEdit * TQELForm::*, TCheckGroup * TQELForm::*>;

// One row of a default table. The rows run from top to bottom, and within a row the control is set
// before Setter is called, because many setters get their value from that control. Text counts
// only for an edit and Value for the other controls; a monostate row has no control and only runs
// its Setter.
struct ReportDefaultStep {
    DefaultControl Control;
    int Value = 0;
    const char* Text = nullptr;
    // What the step sends (and what it shows beside the control); none for a step that only sets.
    void (*Setter)(TQELForm&) = nullptr;
    // Skipped on the edition without external inputs.
    bool NotE = false;
};

// Setting a control from code runs none of its handlers: only the setters talk to the instrument.
void SetControl(TQELForm& f, const ReportDefaultStep& step)
{
    // std::visit picks the overload by the type of the member pointer, so a control type added to
    // DefaultControl does not compile until it has an overload here.
    struct Visitor {
        TQELForm& f;
        const ReportDefaultStep& step;
        void operator()(std::monostate) const {}
        void operator()(TRadioGroup* TQELForm::*m) const { (f.*m)->SetItemIndex(step.Value); }
        void operator()(TComboBox* TQELForm::*m) const { (f.*m)->SetItemIndex(step.Value); }
        void operator()(TCheckBox* TQELForm::*m) const { (f.*m)->SetCheckedNoClick(step.Value != 0); }
        void operator()(TEdit* TQELForm::*m) const { (f.*m)->SetText(QString::fromLatin1(step.Text)); }
        void operator()(TCheckGroup* TQELForm::*m) const
        {
            // The bound is inclusive: a Value of 5 ticks six items, 0 to 5. The loop only ticks,
            // so items above Value keep the state they had.
            for (int item = 0; item <= step.Value; ++item)
                (f.*m)->SetChecked(item, true);
        }
    };
    std::visit(Visitor{f, step}, step.Control);
}

// Disables an edit and grays both its text and its label, so that the whole field looks out of
// use.
void GrayEdit(TEdit* edit)
{
    edit->SetEnabled(false);
    edit->SetFontColor(clGray);
    edit->SetLabelFontColor(clGray);
}

// The peak-over choice the jump command sends is kept beside the combo box: no jump.
void ClearPeakOverChoice(TQELForm& f, RangeInput input)
{
    // Where an input's flag sits in RangeSkipFlags depends on the class group, so the position is
    // looked up instead of fixed.
    const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(f.ModelClass));
    const int entry = part.PeakOver[static_cast<size_t>(input)];
    // A negative entry means that this group keeps no flag for the input; without the test it
    // would be turned into a huge array index.
    if (entry >= 0)
        f.RangeState.RangeSkipFlags[static_cast<size_t>(entry)] = 0;
}

// Class 1. The PT and CT ratios go out as the edits show them, as the settings page's Default does.
const ReportDefaultStep kClassOneSteps[] = {
    {&TQELForm::TestReportCFSetup, 0, nullptr, [](TQELForm& f) { f.SetCrestFactor(); }},
    {&TQELForm::TestReportMeasMode, 1, nullptr, [](TQELForm& f) { f.SetMeasureMode(); }},
    {&TQELForm::VoltRangeConfig, kVoltRange, nullptr, [](TQELForm& f) { f.SetRangeSkipList("Volt"); }},
    {&TQELForm::CurrentRangeConfig, kCurrentRange, nullptr,
     [](TQELForm& f) { f.SetRangeSkipList("Current"); }},
    {&TQELForm::TestReportVAConfigCheckBox, 0, nullptr,
     [](TQELForm& f) {
         // This call may lose the link. The radio groups are then left alone, and the run loop
         // sees OffLine as soon as the step returns. The step stands ahead of the rows that choose
         // a range item.
         f.SetRangeConfigState();
         if (!f.OffLine)
             f.FillRangeRadioGroups();
     }},
    {&TQELForm::TestReportVoltAutoCheckBox, 0, nullptr, [](TQELForm& f) { f.SetAutoRange("Volt", "0"); }},
    {&TQELForm::TestReportVoltRange, kVoltRange, nullptr,
     [](TQELForm& f) { f.SetInputRange("Volt", f.TestReportVoltRange->ItemIndex()); }},
    {&TQELForm::TestReportCurrentAutoCheckBox, 0, nullptr,
     [](TQELForm& f) {
         // The range group is made usable before automatic ranging is switched off, because the
         // next row chooses a fixed range in it.
         f.TestReportCurrentRange->SetEnabled(true);
         f.TestReportCurrentRange->SetVisible(true);
         f.SetAutoRange("Current", "0");
     }},
    {&TQELForm::TestReportCurrentRange, kCurrentRange, nullptr,
     [](TQELForm& f) { f.SetInputRange("Current", f.TestReportCurrentRange->ItemIndex()); }},
    {&TQELForm::TestReportSyncSourceSetup, 0, nullptr, [](TQELForm& f) { f.SetSyncSource(); }},
    {&TQELForm::TestReportFilterSetup, kOffItem, nullptr, [](TQELForm& f) { f.SetFilter(); }},
    {&TQELForm::TestReportAutoZeroSetup, kOffItem, nullptr, [](TQELForm& f) { f.SetAutoZero(); }},
    {&TQELForm::TestReportTHDSetup, 0, nullptr, [](TQELForm& f) { f.SetThdMode(); }},
    {&TQELForm::TestReportAVGSetup, 1, nullptr, [](TQELForm& f) { f.SetAveraging(); }},
    {&TQELForm::TestReportPTCheck, 0, nullptr, nullptr},
    {&TQELForm::TestReportPTEdit, 0, "1.000",
     [](TQELForm& f) {
         // The row before has only cleared the check box; the state goes out here, followed by the
         // ratio if the link is still up.
         f.SetPtCtState("PT");
         if (!f.OffLine)
             f.SetPtCtRatio("PT");
     }},
    {&TQELForm::TestReportCTCheck, 0, nullptr, nullptr},
    {&TQELForm::TestReportCTEdit, 0, "1.000",
     [](TQELForm& f) {
         // Same order as for PT: the box is already cleared, then the state goes out, then the
         // ratio while the link holds.
         f.SetPtCtState("CT");
         if (!f.OffLine)
             f.SetPtCtRatio("CT");
     }},
    {&TQELForm::TestReportShowLCDScreen, kOnItem, nullptr, [](TQELForm& f) { f.SetLCDScreenState(); }},
    {&TQELForm::TestReportDisplayPage, 0, nullptr, [](TQELForm& f) { f.SetDisplayPage(); }},
    {&TQELForm::TestReportMaxHold, kOffItem, nullptr, [](TQELForm& f) { f.SetMaxHold(); }},
};

// Class 2. The current range goes out before the crest factor, at the internal input, although the
// cache may hold it already.
const ReportDefaultStep kClassTwoSteps[] = {
    {&TQELForm::TestReportVAExtConfigCheckBox, 0, nullptr, nullptr},
    {std::monostate{}, 0, nullptr,
     [](TQELForm& f) {
         // The range boxes exist twice, on the measuring page and on the report page, and both get
         // the plain caption so that the pages agree.
         for (TGroupBox* box : {f.MeasVoltRangeGroupBox, f.ReportMeasVoltRangeGroupBox})
             box->SetCaption(QStringLiteral("V-Range"));
         for (TGroupBox* box : {f.MeasCurrentRangeGroupBox, f.ReportMeasCurrentRangeGroupBox})
             box->SetCaption(QStringLiteral("I-Range"));
         f.CurrentRange1->SetFontColor(clLime);
         f.CurrentRange1->SetEnabled(true);
     }},
    {&TQELForm::TestReportExtState, 0, nullptr,
     [](TQELForm& f) {
         // With the external inputs off, their status texts are emptied and their ranges and ratio
         // edits disabled on both pages. The report edits still get their default texts from later
         // rows, since setting a text from code does not need an enabled edit.
         f.MeasExtStatusLab->SetCaption(QString());
         f.ReportMeasExtStatusLab->SetCaption(QString());
         for (TRadioGroup* range : {f.Ext1Range, f.Ext2Range, f.TestReportExt1Range, f.TestReportExt2Range})
             range->SetEnabled(false);
         for (TEdit* edit : {f.Ext1Edit, f.Ext2Edit, f.TestReportExt1Edit, f.TestReportExt2Edit})
             GrayEdit(edit);
     },
     true},
    {std::monostate{}, 0, nullptr,
     [](TQELForm& f) {
         f.TestReportCurrentRange1->SetEnabled(true);
         // CurrentInput returns a reference, so this assignment changes the stored choice itself.
         // It has to come before SetInputRange, which is to send the range for the internal input.
         f.CurrentInput() = 0;
         *f.SettingEntry(Setting::SentCurrentRange) = kCurrentRange;
         // The entry for the sent range has just been set to 11, the same range the next call
         // sends. The flag is up for that one call and goes back to 0 at once, so that later range
         // changes run without it.
         f.ExtInputSwitched = 1;
         f.SetInputRange("Current", kCurrentRange);
         f.ExtInputSwitched = 0;
     }},
    {&TQELForm::TestReportCFSetup1, 0, nullptr, [](TQELForm& f) { f.SetCrestFactor(); }},
    {&TQELForm::TestReportMeasMode1, 2, nullptr, [](TQELForm& f) { f.SetMeasureMode(); }},
    {&TQELForm::VoltRangeConfig1, kVoltRange, nullptr, [](TQELForm& f) { f.SetRangeSkipList("Volt"); }},
    {&TQELForm::CurrentRangeConfig1, kCurrentRange, nullptr,
     [](TQELForm& f) { f.SetRangeSkipList("Current"); }},
    {&TQELForm::VoltPeakOver, 0, nullptr, nullptr},
    {&TQELForm::CurrentPeakOver, 0, nullptr,
     [](TQELForm& f) {
         // Both combo boxes are set by now, since the row for the voltage one has no setter. Both
         // flags are cleared before the first command, so neither command can carry an old choice.
         ClearPeakOverChoice(f, RangeInput::Voltage);
         ClearPeakOverChoice(f, RangeInput::Current);
         f.SetPeakOverJumpRange("Volt");
         // The second command is left out when the first one lost the link.
         if (!f.OffLine)
             f.SetPeakOverJumpRange("Current");
     }},
    {&TQELForm::Ext1RangeConfig, kExt1TopRange, nullptr, [](TQELForm& f) { f.SetRangeSkipList("Ext1"); },
     true},
    {&TQELForm::Ext2RangeConfig, kExt2TopRange, nullptr, [](TQELForm& f) { f.SetRangeSkipList("Ext2"); },
     true},
    {&TQELForm::Ext1PeakOver, 0, nullptr, nullptr, true},
    {&TQELForm::Ext2PeakOver, 0, nullptr,
     [](TQELForm& f) {
         // The same sequence for the external inputs: both flags cleared first, then one command
         // each, the second only while the link is up.
         ClearPeakOverChoice(f, RangeInput::Ext1);
         ClearPeakOverChoice(f, RangeInput::Ext2);
         f.SetPeakOverJumpRange("Ext1");
         if (!f.OffLine)
             f.SetPeakOverJumpRange("Ext2");
     },
     true},
    {std::monostate{}, 0, nullptr,
     [](TQELForm& f) {
         // Runs after the range lists and peak-over choices have gone out and before the rows that
         // choose the fixed ranges.
         f.SetRangeConfigState();
         if (!f.OffLine)
             f.FillRangeRadioGroups();
     }},
    {std::monostate{}, 0, nullptr,
     [](TQELForm& f) {
         // The report page's captions are the source here, so whatever the steps above left in
         // them also shows on the measuring page.
         f.MeasVoltRangeGroupBox->SetCaption(f.ReportMeasVoltRangeGroupBox->Caption());
         f.MeasCurrentRangeGroupBox->SetCaption(f.ReportMeasCurrentRangeGroupBox->Caption());
     }},
    {&TQELForm::TestReportVoltAutoCheckBox1, 0, nullptr,
     [](TQELForm& f) {
         // The range group is enabled first, because the next row chooses a fixed range in it. The
         // two automatic labels are hidden even if the call loses the link, as the run loop looks
         // at OffLine only after the whole step.
         f.TestReportVoltRange1->SetEnabled(true);
         f.SetAutoRange("Volt", "0");
         f.MeasVoltRangeAutoLab->Hide();
         f.ReportMeasVoltRangeAutoLab->Hide();
     }},
    {&TQELForm::TestReportVoltRange1, kVoltRange, nullptr,
     [](TQELForm& f) { f.SetInputRange("Volt", f.TestReportVoltRange1->ItemIndex()); }},
    {&TQELForm::TestReportCurrentAutoCheckBox1, 0, nullptr,
     [](TQELForm& f) {
         // Same order as for the voltage: enable the group, switch automatic ranging off, then
         // hide the labels on both pages.
         f.TestReportCurrentRange1->SetEnabled(true);
         f.SetAutoRange("Current", "0");
         f.MeasCurrentRangeAutoLab->Hide();
         f.ReportMeasCurrentRangeAutoLab->Hide();
     }},
    {&TQELForm::TestReportCurrentRange1, kCurrentRange, nullptr,
     [](TQELForm& f) { f.SetInputRange("Current", f.TestReportCurrentRange1->ItemIndex()); }},
    {&TQELForm::TestReportExt1Range, kExt1TopRange, nullptr, nullptr, true},
    {&TQELForm::TestReportExt2Range, kExt2TopRange, nullptr, nullptr, true},
    {&TQELForm::TestReportSyncSourceSetup1, 0, nullptr, [](TQELForm& f) { f.SetSyncSource(); }},
    {&TQELForm::TestReportFilterLineSetup, kOffItem, nullptr, [](TQELForm& f) { f.SetLineFreqFilter(1); }},
    {&TQELForm::TestReportFilterFreqSetup, kOffItem, nullptr, [](TQELForm& f) { f.SetLineFreqFilter(2); }},
    {&TQELForm::TestReportTHDSetup1, 0, nullptr, [](TQELForm& f) { f.SetThdMode(); }},
    {&TQELForm::TestReportHarmOrderSetupEdit, 0, "50", [](TQELForm& f) { f.SetHarmonicsOrder(); }},
    {&TQELForm::TestReportAutoZeroSetup1, kOffItem, nullptr, [](TQELForm& f) { f.SetAutoZero(); }},
    {&TQELForm::TestReportMaxHold1, kOffItem, nullptr, [](TQELForm& f) { f.SetMaxHold(); }},
    {&TQELForm::TestReportUpdateSetup, 1, nullptr, [](TQELForm& f) { f.SetUpdateRate(); }},
    {&TQELForm::TestReportUpdateTimeOutSetup, 0, nullptr, [](TQELForm& f) { f.SetRateAutoTimeout(); }},
    {&TQELForm::TestReportAvgState, kOffItem, nullptr, [](TQELForm& f) { f.SetAveragingState(); }},
    {&TQELForm::TestReportAvgType, 0, nullptr, [](TQELForm& f) { f.SetAveragingType(); }},
    {&TQELForm::TestReportAvgCount, 0, nullptr, [](TQELForm& f) { f.SetAveragingCount(); }},
    {&TQELForm::TestReportRatioVTCheck, 0, nullptr, [](TQELForm& f) { f.SetScalingState("VT"); }, true},
    {&TQELForm::TestReportRatioVTEdit, 0, "1.000", [](TQELForm& f) { f.SetScalingRatio("VT"); }, true},
    {&TQELForm::TestReportRatioCTCheck, 0, nullptr, [](TQELForm& f) { f.SetScalingState("CT"); }, true},
    {&TQELForm::TestReportRatioCTEdit, 0, "1.000", [](TQELForm& f) { f.SetScalingRatio("CT"); }, true},
    {&TQELForm::TestReportRatioSFCheck, 0, nullptr, [](TQELForm& f) { f.SetScalingState("SF"); }, true},
    {&TQELForm::TestReportRatioSFEdit, 0, "1.000", [](TQELForm& f) { f.SetScalingRatio("SF"); }, true},
    {&TQELForm::TestReportExt1Edit, 0, "1.000", [](TQELForm& f) { f.SetExtSensorRatio("Ext1"); }, true},
    {&TQELForm::TestReportExt2Edit, 0, "10.000", [](TQELForm& f) { f.SetExtSensorRatio("Ext2"); }, true},
    {&TQELForm::TestReportShowLCDScreen1, kOnItem, nullptr, [](TQELForm& f) { f.SetLCDScreenState(); }},
    {&TQELForm::TestReportDisplayPage1, 0, nullptr, [](TQELForm& f) { f.SetDisplayPage(); }},
};

} // namespace

// Locks the page, resets the report fields, then runs the table of the connected class. Only a
// complete run unlocks the page and copies the report twins to the settings page.
void TQELForm::TestReportConfigDefaultBtnClick()
{
    // Only the value 1 is reset; other values of InputInvalid stay as they are.
    if (InputInvalid == 1)
        InputInvalid = 0;
    WarnRangeTimer->SetEnabled(false);
    LoadParaPanel->SetCaption(QStringLiteral("The default parameters .........."));
    LoadParaPanel->Show();
    // Show alone leaves the drawing to the event loop, but the steps run inside this handler, so
    // the panel is drawn at once.
    LoadParaPanel->Repaint();
    // Keeps the user from changing controls while the setters read them.
    QELPage->SetEnabled(false);

    for (TEdit* edit : {TestReportNoEdit, ReportStopHHEdit, ReportStopMMEdit, ReportStopSSEdit})
        edit->SetText(QString());
    TestReportConfigGrid->ClearCells(1, 1, 0, 21);
    TestReportConfig1Grid->ClearCells(1, 1, 0, 8);
    // Columns 2 to 5 of rows 1 to 9 hold the two limits and their units; the heading row and the
    // first two columns keep their text. The clearing must come before SetTestReportDefaults, or
    // it would wipe the defaults again.
    ReportLimitGrid->ClearCells(2, 5, 1, 9);
    SetTestReportDefaults();

    const bool eEdition = ModelName == kEEdition;
    // Generic because the two tables are arrays of different lengths. Returns true when the table
    // was worked through to its end.
    auto run = [&](const auto& steps) {
        for (const ReportDefaultStep& step : steps) {
            if (step.NotE && eEdition)
                continue;
            // The control comes first because the setter reads it: the class 1 voltage row selects
            // item 5, and its setter then passes ItemIndex(), which is that 5.
            SetControl(*this, step);
            // Nothing was sent, so there is no need to look at the link either.
            if (step.Setter == nullptr)
                continue;
            step.Setter(*this);
            // A lost link ends the sequence where it is: the panel stays up until the next connection.
            if (OffLine)
                return false;
        }
        return true;
    };
    // After a lost link the page also stays disabled, and the settings page keeps its old values,
    // since the instrument got only some of the defaults.
    if (!(ModelClass == 1 ? run(kClassOneSteps) : run(kClassTwoSteps)))
        return;

    LoadParaPanel->Hide();
    QELPage->SetEnabled(true);
    // Left to the end so that the settings page shows the defaults only once every step has run.
    CopyReportToSettings();
    TestReportConfigPanel->SetFocus();
}
