// The settings recall end to end, per model class: the simulated instrument holds a
// distinctive settings memory, the window connects, and every control, test report twin,
// status label in its text and colour, range list and cache slot shows what it holds;
// then no setter of an unchanged control sends anything.
#include <string>
#include <vector>

#include "recall/RecallFixture.h"

namespace {

using F = TQELForm;
using Lines = std::vector<std::string>;

// Loads the simulated instrument with known settings, connects a window to it and compares what
// the window then shows and caches with a table of expected texts. A seeding function fills the
// settings state before the connection; a table row pairs a name with a reader and the text it
// should return, and ExpectAll runs those readers once the connection has completed. The tests
// then stop the warning timer, clear the command log and call RunEverySetter, after which the log
// must be empty. That order matters, because the setters can stay silent just when the recall has
// already brought their controls and caches into agreement.
class RecallPages : public RecallSimTest
{
protected:
    // Every setter of the connected class, as the pages call them after a change; left out are the
    // ones that send whatever their cache holds (the peak-over jumps, the analog output format).
    void RunEverySetter()
    {
        TQELForm& f = *form;
        const int cls = f.ModelClass;
        // The edition is told apart by its exact model name, since its settings sit in the same
        // SentSettings2 cache as those of the plain class 2 model. A new name for the edition has
        // to be added here too, or the scaling, sensor and analog output setters below would run
        // for it.
        const bool eEdition = f.ModelName == "QEL-4201E";
        f.SetMeasureMode();
        f.SetCrestFactor();
        f.SetRangeConfigState();
        // The two sensor kinds are passed for class 1 and the E edition as well, so the setter has
        // to stay silent for a kind the connected model has no use for.
        for (const char* kind : {"Volt", "Current", "Ext1", "Ext2"})
            f.SetRangeSkipList(kind);
        // The state of the box goes back in as the new value, so the call asks for what is already
        // set. Passing a fixed "0" would be a real change for the class 3 settings, where the
        // voltage is on auto range.
        f.SetAutoRange("Volt", f.VoltAutoBoxOfPage()->Checked() ? "1" : "0");
        f.SetAutoRange("Current", f.CurrentAutoBoxOfPage()->Checked() ? "1" : "0");
        // The group lists just the kept ranges while skipping is on, so its item index is a
        // position in that list and not a range number. In the class 2 test item 2 of "7.5V 30V
        // 150V 300V" has to become range index 4, the value in the cache; passing 2 itself would
        // ask for another range.
        f.SetInputRange("Volt", f.RangeIndexOfItem("Volt", f.RangeGroupOf(RangeInput::Voltage)->ItemIndex()));
        // Which group holds the active current range depends on the input in use. Class 1 passes a
        // fixed 0 instead of asking for the current input; the other classes use the recalled one,
        // such as 1 for Ext1 in the class 2 test.
        const RangeInput current = RangeInputOf(cls, true, cls == 1 ? 0 : f.CurrentInput());
        // The kind name and the item index must come from the same input, because the conversion
        // looks the item up in the list of that kind. With Ext1 in use, item 1 of "2.5V 5V"
        // becomes range index 2, which is what the cache holds for Ext1.
        f.SetInputRange("Current", f.RangeIndexOfItem(std::string(RangeKindText(current)),
                                                      f.RangeGroupOf(current)->ItemIndex()));
        f.SetSyncSource();
        f.SetFilter();
        f.SetAutoZero();
        f.SetThdMode();
        f.SetHarmonicsOrder();
        f.SetHarmonicsPllSource();
        f.SetUpdateRate();
        f.SetRateAutoTimeout();
        f.SetRateAutoSync();
        f.SetAveraging();
        f.SetMaxHold();
        // Class 1 has PT and CT ratios where the others have VT, CT and SF scaling. The E edition
        // takes neither branch, so for it the sequence goes straight on to the display and
        // integrator setters.
        if (cls == 1) {
            for (const char* kind : {"PT", "CT"}) {
                f.SetPtCtState(kind);
                f.SetPtCtRatio(kind);
            }
        } else if (!eEdition) {
            // State and ratio are separate settings with separate cache slots, so both setters run
            // for a kind even when its check box is clear. A ratio that is switched off must still
            // match its cache.
            for (const char* kind : {"VT", "CT", "SF"}) {
                f.SetScalingState(kind);
                f.SetScalingRatio(kind);
            }
            f.ApplyExtSensorState();
            f.SetExtSensorRatio("Ext1");
            f.SetExtSensorRatio("Ext2");
            // (The format's own setter is left out: it sets back every channel off its format's items.)
            f.SetIntegrationOutputTime();
            // Channels are numbered from 1 and the upper bound is included: four for class 2,
            // twelve for the other classes that reach this branch. Class 1 and the E edition do
            // not get here.
            for (int channel = 1; channel <= (cls == 2 ? 4 : 12); ++channel)
                f.SetAnalogOutputChannel(channel);
        }
        // From here on the setters run for all models again, the E edition included.
        f.SetLCDScreenState();
        f.SetDisplayPage();
        f.SetIntegMode();
        f.SetIntegFunction();
        f.SetIntegTimer();
    }
};

// Settings of a class 2 instrument far from its defaults, each a different value.
void DistinctiveClassTwo(sim::SettingsState& s)
{
    // The mode is a zero-based choice. 3 is expected as item 3 and as the label "V-MEAN"; the
    // other seeds use 0 for "DC" and 2 for "AC+DC".
    s.MeasureMode = 3;
    // Choice 2 is labelled "CF6A"; the seeds of classes 1 and 3 use 1, which is "CF6". The crest
    // factor also decides which range names the lists show, so the expected range texts below
    // depend on it.
    s.CrestFactor = 2;
    s.VoltAuto = false;
    // Range indexes count from 0 over the full range table, kept or not. Index 4 of 7.5, 15, 30,
    // 75, 150 and 300 V is the 150 V range, and it is also marked as kept further down, so the
    // range group can select it.
    s.VoltRange = 4;
    // 1 selects Ext1. The current range group is therefore disabled, its caption names Ext1, and
    // the range label and unit come from the Ext1 range instead of the shunt range.
    s.CurrentInput = 1;
    s.CurrentAuto = false;
    // This shunt range is recalled although Ext1 is in use: the cache slot and RangeIndex must
    // still show 5. Index 5 is 100 mA, the third kept range, so the disabled group selects item 2.
    s.CurrentRange = 5;
    // Index 2 is the 5 V sensor range. With the first Ext1 range not kept, the group lists "2.5V
    // 5V" and the expected selection is item 1, one less than the range index.
    s.Ext1Range = 2;
    // Index 3 is the 250 mV range, which the Ext2 flags below do not keep. The table therefore
    // checks the cache slot and RangeIndex for it and has no row for the selected item.
    s.Ext2Range = 3;
    s.SyncSource = 1;
    // On and off choosers list "on" first, so a true flag is expected as item 0 and as "0" in the
    // cache, with a lime label. The false FreqFilter on the next line gives item 1, "1" and a gray
    // label.
    s.LineFilter = true;
    s.FreqFilter = false;
    s.AutoZero = false;
    s.ThdMode = 1;
    // The order is a plain number, not a choice index: 37 appears unchanged in the edit, in its
    // twin and in the cache.
    s.HarmOrder = 37;
    // The timeout must be recalled even though its chooser is disabled at the 0.25 s update rate
    // in force after the start-up. The table checks both, item 2 and the disabled state.
    s.RateTimeout = 2;
    // Averaging follows the same reversed order as the filters: true becomes item 0. It also
    // enables the type and count choosers, which the class 3 test finds disabled with averaging
    // off.
    s.AvgState = true;
    s.AvgType = 1;
    // The count is an index into the choices and not the number of samples. 3 is shown as
    // "AVG-64", and the 2 in the class 3 seed as "AVG-32".
    s.AvgCount = 3;
    // On flag and ratio alternate for VT, CT and SF, with the ratios in thousandths: 1500 is shown
    // as "1.500", 2250 as "2.250" and 999 as "0.999". CT is off but has a ratio of its own, which
    // must be recalled into the disabled edit.
    s.Scaling[0] = {true, 1500, false, 2250, true, 999};
    // The sensor ratios for Ext1 and Ext2 are in thousandths too, so 4125 is shown as "4.125". The
    // Ext2 ratio is recalled although Ext1 is the input in use.
    s.ExtRatio[0] = {3000, 4125};
    s.DAFormat = 1;
    // Hours, minutes and seconds go to three edits, while the cache keeps the total in seconds:
    // 300 * 3600 + 59 * 60 + 7 = 1083547. The 300 hours do not fit into one byte, so a recall that
    // dropped a high byte would show.
    s.DAIntegTime = {300, 59, 7};
    // Entry 0 belongs to channel 1. The four items differ, so a channel that took its neighbour's
    // item would fail its row.
    s.DAChannelItem = {0, 5, 10, 17};
    // Mode 1 leaves the box with the integration time enabled. Mode 0, used for class 1, disables
    // it.
    s.IntegMode = 1;
    // The function picks the names on the integrator page: 1 gives "q", "q+" and "q-", while 0
    // gives "WP", "WP+" and "WP-".
    s.IntegFunction = 1;
    // The cached total is 258 * 3600 + 3 * 60 + 4 = 928984 seconds. As with the analog output
    // time, the hours are above 255 and need more than one byte.
    s.IntegTime = {258, 3, 4};
    // With skipping on, the group captions change to the "-Range-Config" form and the range groups
    // shrink to the kept ranges.
    s.RangeSkip = true;
    // One flag for each range, lowest first. The expected text puts the kept ones in brackets:
    // "[7.5V] 15V [30V] 75V [150V] [300V]". The peak-over list offers just the bracketed ranges
    // after "Off".
    s.VoltKept = {true, false, true, false, true, true};
    // The twelfth flag is set so that the last one of the block is checked with a value other than
    // 0, both in its own slot and in its backup.
    s.CurrentKept = {true, false, false, true, false, true, true, false, true, false, false, true};
    s.Ext1Kept = {false, true, true};
    s.Ext2Kept = {true, false, false, false, true, false};
    // Peak-over choices count from 1, with 0 for "Off", unlike the range indexes. 3 is therefore
    // the third range, 30 V, and the 7 on the next line is the seventh current range, 250 mA.
    s.VoltPeakOver = 3;
    s.CurrentPeakOver = 7;
    // Names the first Ext1 range, 1.25 V, which is not kept. The chooser's list is then "Off 2.5V
    // 5V", and its text must still read "1.25V".
    s.Ext1PeakOver = 1;
    s.Ext2PeakOver = 0;
    // These are the instrument's own item values, and the window caches different codes for them.
    // 21 is "THDV" and is cached as 27 for this class, while class 1 caches the same value as 17;
    // 41 and 42 become 29 and 30.
    s.DisplayItems[0] = {21, 2, 6, 9, 14, 15, 16, 22, 41, 42};
}

} // namespace

// Covers the class with the most twin controls: the page control and its test report copy get rows
// of their own, because one could be recalled without the other. Ext1 is in use on a fixed range
// and range skipping is on, so item indexes and range indexes differ in many rows.
TEST_F(RecallPages, ClassTwo)
{
    // The seeding function is passed in, not called first, so that it can fill the simulated
    // instrument's state before the window asks for it.
    Connect("QEL-4201", DistinctiveClassTwo);
    // A fatal check, since a connection that stopped halfway would make the long table below fail
    // row after row and hide the cause.
    ASSERT_TRUE(Completed());
    using namespace Settings2;
    // The readers do not run while the table is built; they are called later with the form. Order
    // matters to a person reading a failure: a row named "its backup" refers to the row just above
    // it. Slot offsets count from 0, so "voltage range 3 kept" is VoltKeep + 2.
    const std::vector<Expected> rows = {
        // Current input and its sensor ratio edits.
        {"ExtState", ItemOf(&F::ExtState), "1"},
        {"MeasExtStatusLab", CaptionOf(&F::MeasExtStatusLab), "Ext1"},
        {"ReportMeasExtStatusLab", CaptionOf(&F::ReportMeasExtStatusLab), "Ext1"},
        {"Ext1Edit", EnabledOf(&F::Ext1Edit), "enabled"},
        {"Ext1Edit colours", EditColorsOf(&F::Ext1Edit), "#00ff00 #00ff00"},
        {"TestReportExt1Edit", EnabledOf(&F::TestReportExt1Edit), "enabled"},
        {"TestReportExt1Edit colours", EditColorsOf(&F::TestReportExt1Edit), "#00ff00 #00ff00"},
        {"Ext2Edit", EnabledOf(&F::Ext2Edit), "disabled"},
        {"Ext2Edit colours", EditColorsOf(&F::Ext2Edit), "#808080 #808080"},
        {"TestReportExt2Edit", EnabledOf(&F::TestReportExt2Edit), "disabled"},
        {"CurrentInput", SlotOf(&F::SentSettings2, CurrentInput), "1"},
        // Range skipping.
        {"VAExtConfigCheckBox", CheckedOf(&F::VAExtConfigCheckBox), "checked"},
        {"TestReportVAExtConfigCheckBox", CheckedOf(&F::TestReportVAExtConfigCheckBox), "checked"},
        {"MeasVoltRangeGroupBox", CaptionOf(&F::MeasVoltRangeGroupBox), "V-Range-Config"},
        {"ReportMeasVoltRangeGroupBox", CaptionOf(&F::ReportMeasVoltRangeGroupBox), "V-Range-Config"},
        {"MeasCurrentRangeGroupBox", CaptionOf(&F::MeasCurrentRangeGroupBox), "Ext1-Range-Config"},
        {"ReportMeasCurrentRangeGroupBox", CaptionOf(&F::ReportMeasCurrentRangeGroupBox),
         "Ext1-Range-Config"},
        {"skipping on", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::On), "1"},
        {"voltage range 2 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::VoltKeep + 1), "0"},
        {"voltage range 3 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::VoltKeep + 2), "1"},
        {"its backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::LastSentVoltKeep + 2), "1"},
        {"voltage peak-over", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::VoltPeakOver), "3"},
        {"its backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::LastSentVoltPeakOver), "3"},
        {"current range 12 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::CurrentKeep + 11), "1"},
        {"its backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::LastSentCurrentKeep + 11), "1"},
        {"current peak-over", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::CurrentPeakOver), "7"},
        {"Ext1 range 1 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::Ext1Keep), "0"},
        {"Ext1 peak-over backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::LastSentExt1PeakOver),
         "1"},
        {"Ext2 range 5 kept backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::LastSentExt2Keep + 4),
         "1"},
        // Crest factor and the check groups and choosers in its column.
        {"CFSetup1", ItemOf(&F::CFSetup1), "2"},
        {"CrestFactorSetting", SlotOf(&F::SentSettings2, CrestFactorSetting), "2"},
        {"MeasCFStatusLab1", CaptionOf(&F::MeasCFStatusLab1), "CF6A"},
        {"ReportMeasCFStatusLab1", CaptionOf(&F::ReportMeasCFStatusLab1), "CF6A"},
        {"VoltRangeConfig1", KeptOf(&F::VoltRangeConfig1), "[7.5V] 15V [30V] 75V [150V] [300V]"},
        {"VoltPeakOver items", ItemsOf(&F::VoltPeakOver), "Off 7.5V 30V 150V 300V"},
        {"VoltPeakOver", TextOf(&F::VoltPeakOver), "30V"},
        {"CurrentRangeConfig1", KeptOf(&F::CurrentRangeConfig1),
         "[2.5mA] 5mA 10mA [25mA] 50mA [100mA] [250mA] 0.5A [1A] 2.5A 5A [10A]"},
        {"CurrentPeakOver items", ItemsOf(&F::CurrentPeakOver), "Off 2.5mA 25mA 100mA 250mA 1A 10A"},
        {"CurrentPeakOver", TextOf(&F::CurrentPeakOver), "250mA"},
        {"Ext1RangeConfig", KeptOf(&F::Ext1RangeConfig), "1.25V [2.5V] [5V]"},
        {"Ext1PeakOver items", ItemsOf(&F::Ext1PeakOver), "Off 2.5V 5V"},
        {"Ext1PeakOver names a range not kept", TextOf(&F::Ext1PeakOver), "1.25V"},
        {"Ext2RangeConfig", KeptOf(&F::Ext2RangeConfig), "[25mV] 50mV 100mV 250mV [0.5V] 1V"},
        {"Ext2PeakOver items", ItemsOf(&F::Ext2PeakOver), "Off 25mV 0.5V"},
        {"Ext2PeakOver", TextOf(&F::Ext2PeakOver), "Off"},
        // Measurement mode.
        {"MeasMode1", ItemOf(&F::MeasMode1), "3"},
        {"SentMeasureMode", SlotOf(&F::SentSettings2, SentMeasureMode), "3"},
        {"MeasMeasModeStatusLab1", CaptionOf(&F::MeasMeasModeStatusLab1), "V-MEAN"},
        {"ReportMeasMeasModeStatusLab1", CaptionOf(&F::ReportMeasMeasModeStatusLab1), "V-MEAN"},
        // Voltage range.
        {"VoltAutoCheckBox1", CheckedOf(&F::VoltAutoCheckBox1), "clear"},
        {"TestReportVoltAutoCheckBox1", CheckedOf(&F::TestReportVoltAutoCheckBox1), "clear"},
        {"VoltRange1", EnabledOf(&F::VoltRange1), "enabled"},
        {"TestReportVoltRange1", EnabledOf(&F::TestReportVoltRange1), "enabled"},
        {"MeasVoltRangeAutoLab", ShownOf(&F::MeasVoltRangeAutoLab), "hidden"},
        {"ReportMeasVoltRangeAutoLab", ShownOf(&F::ReportMeasVoltRangeAutoLab), "hidden"},
        {"MeasVoltRangeLab", CaptionOf(&F::MeasVoltRangeLab), "150"},
        {"ReportMeasVoltRangeLab", CaptionOf(&F::ReportMeasVoltRangeLab), "150"},
        {"SentVoltAuto", SlotOf(&F::SentSettings2, SentVoltAuto), "0"},
        {"SentVoltRange", SlotOf(&F::SentSettings2, SentVoltRange), "4"},
        {"RangeIndex voltage", SlotOf(&TRangeState::RangeIndex, 0), "4"},
        // Current input ranges: Ext1 in use and fixed, all three indexes written.
        {"CurrentAutoCheckBox1", CheckedOf(&F::CurrentAutoCheckBox1), "clear"},
        {"TestReportCurrentAutoCheckBox1", CheckedOf(&F::TestReportCurrentAutoCheckBox1), "clear"},
        {"MeasCurrentRangeAutoLab", ShownOf(&F::MeasCurrentRangeAutoLab), "hidden"},
        {"ReportMeasCurrentRangeAutoLab", ShownOf(&F::ReportMeasCurrentRangeAutoLab), "hidden"},
        {"Ext1Range", EnabledOf(&F::Ext1Range), "enabled"},
        {"TestReportExt1Range", EnabledOf(&F::TestReportExt1Range), "enabled"},
        {"CurrentRange1", EnabledOf(&F::CurrentRange1), "disabled"},
        {"TestReportCurrentRange1", EnabledOf(&F::TestReportCurrentRange1), "disabled"},
        {"Ext2Range", EnabledOf(&F::Ext2Range), "disabled"},
        {"TestReportExt2Range", EnabledOf(&F::TestReportExt2Range), "disabled"},
        {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "5"},
        {"ReportMeasCurrentRangeLab", CaptionOf(&F::ReportMeasCurrentRangeLab), "5"},
        {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "V"},
        {"ReportMeasCurrentRangeUnitLab", CaptionOf(&F::ReportMeasCurrentRangeUnitLab), "V"},
        {"SentCurrentAuto", SlotOf(&F::SentSettings2, SentCurrentAuto), "0"},
        {"SentCurrentRange", SlotOf(&F::SentSettings2, SentCurrentRange), "5"},
        {"SentExt1Range", SlotOf(&F::SentSettings2, SentExt1Range), "2"},
        {"SentExt2Range", SlotOf(&F::SentSettings2, SentExt2Range), "3"},
        {"RangeIndex current", SlotOf(&TRangeState::RangeIndex, 1), "5"},
        {"RangeIndex Ext1", SlotOf(&TRangeState::RangeIndex, 2), "2"},
        {"RangeIndex Ext2", SlotOf(&TRangeState::RangeIndex, 3), "3"},
        // The range groups list the kept ranges and select the recalled ones.
        {"VoltRange1 items", ItemsOf(&F::VoltRange1), "7.5V 30V 150V 300V"},
        {"VoltRange1", ItemOf(&F::VoltRange1), "2"},
        {"TestReportVoltRange1", ItemOf(&F::TestReportVoltRange1), "2"},
        {"CurrentRange1", ItemOf(&F::CurrentRange1), "2"},
        {"Ext1Range items", ItemsOf(&F::Ext1Range), "2.5V 5V"},
        {"Ext1Range", ItemOf(&F::Ext1Range), "1"},
        {"TestReportExt1Range", ItemOf(&F::TestReportExt1Range), "1"},
        // Measuring settings with their twins and labels.
        {"SyncSourceSetup1", ItemOf(&F::SyncSourceSetup1), "1"},
        {"TestReportSyncSourceSetup1", ItemOf(&F::TestReportSyncSourceSetup1), "1"},
        {"SentSyncSource", SlotOf(&F::SentSettings2, SentSyncSource), "1"},
        {"MeasSyncStatusLab", CaptionOf(&F::MeasSyncStatusLab), "SYNC.I"},
        {"MeasSyncStatusLab colour", ColorOf(&F::MeasSyncStatusLab), kLime},
        {"ReportMeasSyncStatusLab", CaptionOf(&F::ReportMeasSyncStatusLab), "SYNC.I"},
        {"ReportMeasSyncStatusLab colour", ColorOf(&F::ReportMeasSyncStatusLab), kLime},
        {"FilterLineSetup", ItemOf(&F::FilterLineSetup), "0"},
        {"TestReportFilterLineSetup", ItemOf(&F::TestReportFilterLineSetup), "0"},
        {"SentLineFilter", SlotOf(&F::SentSettings2, SentLineFilter), "0"},
        {"MeasLFStatusLab colour", ColorOf(&F::MeasLFStatusLab), kLime},
        {"ReportMeasLFStatusLab colour", ColorOf(&F::ReportMeasLFStatusLab), kLime},
        {"FilterFreqSetup", ItemOf(&F::FilterFreqSetup), "1"},
        {"TestReportFilterFreqSetup", ItemOf(&F::TestReportFilterFreqSetup), "1"},
        {"SentFreqFilter", SlotOf(&F::SentSettings2, SentFreqFilter), "1"},
        {"MeasFFStatusLab colour", ColorOf(&F::MeasFFStatusLab), kGray},
        {"ReportMeasFFStatusLab colour", ColorOf(&F::ReportMeasFFStatusLab), kGray},
        {"THDSetup1", ItemOf(&F::THDSetup1), "1"},
        {"TestReportTHDSetup1", ItemOf(&F::TestReportTHDSetup1), "1"},
        {"SentThdMode", SlotOf(&F::SentSettings2, SentThdMode), "1"},
        {"MeasHrmStatusLab", CaptionOf(&F::MeasHrmStatusLab), "HRM.C"},
        {"MeasHrmStatusLab colour", ColorOf(&F::MeasHrmStatusLab), kLime},
        {"ReportMeasHrmStatusLab", CaptionOf(&F::ReportMeasHrmStatusLab), "HRM.C"},
        {"HarmOrderSetupEdit", TextOf(&F::HarmOrderSetupEdit), "37"},
        {"HarmOrderSetupEdit state", EnabledOf(&F::HarmOrderSetupEdit), "enabled"},
        {"HarmOrderSetupEdit colours", EditColorsOf(&F::HarmOrderSetupEdit), "#00ff00 #00ff00"},
        {"TestReportHarmOrderSetupEdit", TextOf(&F::TestReportHarmOrderSetupEdit), "37"},
        {"TestReportHarmOrderSetupEdit state", EnabledOf(&F::TestReportHarmOrderSetupEdit), "enabled"},
        {"SentHarmOrder", SlotOf(&F::SentSettings2, SentHarmonicsOrder), "37"},
        {"AutoZeroSetup1", ItemOf(&F::AutoZeroSetup1), "1"},
        {"TestReportAutoZeroSetup1", ItemOf(&F::TestReportAutoZeroSetup1), "1"},
        {"SentAutoZero", SlotOf(&F::SentSettings2, SentAutoZero), "1"},
        // The start-up switched maximum hold off before the recall read it.
        {"MaxHold1", ItemOf(&F::MaxHold1), "1"},
        {"TestReportMaxHold1", ItemOf(&F::TestReportMaxHold1), "1"},
        {"SentMaxHold", SlotOf(&F::SentSettings2, SentMaxHold), "1"},
        {"MeasMaxHoldStatusLab1 colour", ColorOf(&F::MeasMaxHoldStatusLab1), kGray},
        {"ReportMeasMaxHoldStatusLab1 colour", ColorOf(&F::ReportMeasMaxHoldStatusLab1), kGray},
        // The start-up set the rate to 0.25 s before the recall read it.
        {"UpdateSetup", ItemOf(&F::UpdateSetup), "1"},
        {"TestReportUpdateSetup", ItemOf(&F::TestReportUpdateSetup), "1"},
        {"SentUpdateRate", SlotOf(&F::SentSettings2, SentUpdateRate), "1"},
        {"MeasUpdateStatusLab", CaptionOf(&F::MeasUpdateStatusLab), "Update 0.25s"},
        {"MeasUpdateStatusLab colour", ColorOf(&F::MeasUpdateStatusLab), kLime},
        {"ReportMeasUpdateStatusLab", CaptionOf(&F::ReportMeasUpdateStatusLab), "Update 0.25s"},
        {"UpdateTimeOutSetup", ItemOf(&F::UpdateTimeOutSetup), "2"},
        {"TestReportUpdateTimeOutSetup", ItemOf(&F::TestReportUpdateTimeOutSetup), "2"},
        {"UpdateTimeOutSetup state", EnabledOf(&F::UpdateTimeOutSetup), "disabled"},
        {"TestReportUpdateTimeOutSetup state", EnabledOf(&F::TestReportUpdateTimeOutSetup), "disabled"},
        {"SentRateTimeout", SlotOf(&F::SentSettings2, SentRateAutoTimeout), "2"},
        {"AvgState", ItemOf(&F::AvgState), "0"},
        {"TestReportAvgState", ItemOf(&F::TestReportAvgState), "0"},
        {"AvgType", ItemOf(&F::AvgType), "1"},
        {"TestReportAvgType", ItemOf(&F::TestReportAvgType), "1"},
        {"AvgCount", ItemOf(&F::AvgCount), "3"},
        {"TestReportAvgCount", ItemOf(&F::TestReportAvgCount), "3"},
        {"AvgType state", EnabledOf(&F::AvgType), "enabled"},
        {"TestReportAvgCount state", EnabledOf(&F::TestReportAvgCount), "enabled"},
        {"SentAvgState", SlotOf(&F::SentSettings2, SentAveragingState), "0"},
        {"SentAvgType", SlotOf(&F::SentSettings2, SentAveragingType), "1"},
        {"SentAvgCount", SlotOf(&F::SentSettings2, SentAveragingCount), "3"},
        {"MeasAvgStatusLab1", CaptionOf(&F::MeasAvgStatusLab1), "AVG-64"},
        {"MeasAvgStatusLab1 colour", ColorOf(&F::MeasAvgStatusLab1), kLime},
        {"ReportMeasAvgStatusLab1", CaptionOf(&F::ReportMeasAvgStatusLab1), "AVG-64"},
        // Scaling.
        {"RatioVTCheck", CheckedOf(&F::RatioVTCheck), "checked"},
        {"TestReportRatioVTCheck", CheckedOf(&F::TestReportRatioVTCheck), "checked"},
        {"RatioVTEdit", TextOf(&F::RatioVTEdit), "1.500"},
        {"TestReportRatioVTEdit", TextOf(&F::TestReportRatioVTEdit), "1.500"},
        {"RatioVTEdit state", EnabledOf(&F::RatioVTEdit), "enabled"},
        {"RatioVTEdit colour", ColorOf(&F::RatioVTEdit), kLime},
        {"MeasVTStatusLab colour", ColorOf(&F::MeasVTStatusLab), kLime},
        {"ReportMeasVTStatusLab colour", ColorOf(&F::ReportMeasVTStatusLab), kLime},
        {"RatioCTCheck", CheckedOf(&F::RatioCTCheck), "clear"},
        {"RatioCTEdit", TextOf(&F::RatioCTEdit), "2.250"},
        {"TestReportRatioCTEdit state", EnabledOf(&F::TestReportRatioCTEdit), "disabled"},
        {"RatioCTEdit colour", ColorOf(&F::RatioCTEdit), kGray},
        {"MeasCTStatusLab1 colour", ColorOf(&F::MeasCTStatusLab1), kGray},
        {"ReportMeasCTStatusLab1 colour", ColorOf(&F::ReportMeasCTStatusLab1), kGray},
        {"RatioSFCheck", CheckedOf(&F::RatioSFCheck), "checked"},
        {"TestReportRatioSFEdit", TextOf(&F::TestReportRatioSFEdit), "0.999"},
        {"MeasSFStatusLab colour", ColorOf(&F::MeasSFStatusLab), kLime},
        {"VT state", SlotOf(&F::SentSettings2, Scaling(ScalingEntry::VTState)), "1"},
        {"VT ratio", SlotOf(&F::SentSettings2, Scaling(ScalingEntry::VTRatio)), "1500"},
        {"CT state", SlotOf(&F::SentSettings2, Scaling(ScalingEntry::CTState)), "0"},
        {"CT ratio", SlotOf(&F::SentSettings2, Scaling(ScalingEntry::CTRatio)), "2250"},
        {"SF state", SlotOf(&F::SentSettings2, Scaling(ScalingEntry::SFState)), "1"},
        {"SF ratio", SlotOf(&F::SentSettings2, Scaling(ScalingEntry::SFRatio)), "999"},
        // Sensor ratios.
        {"Ext1Edit", TextOf(&F::Ext1Edit), "3.000"},
        {"TestReportExt1Edit", TextOf(&F::TestReportExt1Edit), "3.000"},
        {"Ext2Edit", TextOf(&F::Ext2Edit), "4.125"},
        {"TestReportExt2Edit", TextOf(&F::TestReportExt2Edit), "4.125"},
        {"Ext1 ratio", SlotOf(&F::SentSettings2, ExtRatio(ExtRatioEntry::Ext1)), "3000"},
        {"Ext2 ratio", SlotOf(&F::SentSettings2, ExtRatio(ExtRatioEntry::Ext2)), "4125"},
        // Analog output, the channels restored by the option query.
        {"DAFormat", ItemOf(&F::DAFormat), "1"},
        {"SentDAFormat", SlotOf(&F::SentSettings2, SentDAPreset), "1"},
        {"DAInteg_H_Edit", TextOf(&F::DAInteg_H_Edit), "300"},
        {"DAInteg_M_Edit", TextOf(&F::DAInteg_M_Edit), "59"},
        {"DAInteg_S_Edit", TextOf(&F::DAInteg_S_Edit), "7"},
        {"SentDAIntegTime", SlotOf(&F::SentSettings2, SentDAIntegTime), "1083547"},
        {"DACH1", Value([](F& f) { return f.DACH[1]->ItemIndex(); }), "0"},
        {"DACH2", Value([](F& f) { return f.DACH[2]->ItemIndex(); }), "5"},
        {"DACH3", Value([](F& f) { return f.DACH[3]->ItemIndex(); }), "10"},
        {"DACH4", Value([](F& f) { return f.DACH[4]->ItemIndex(); }), "17"},
        {"SentDAChannel 4", SlotOf(&F::SentSettings2, DAChannel(4)), "17"},
        {"DAGroupBox", EnabledOf(&F::DAGroupBox), "enabled"},
        {"DAOptionFitted", Value([](F& f) { return f.DAOptionFitted; }), "1"},
        // List rows.
        {"row 1", CellOf(&F::ListMeasGrid, 1, 1), "THDV"},
        {"row 2", CellOf(&F::ListMeasGrid, 1, 2), "V+pk"},
        {"row 3", CellOf(&F::ListMeasGrid, 1, 3), "I+pk"},
        {"row 4", CellOf(&F::ListMeasGrid, 1, 4), "P+pk"},
        {"row 8", CellOf(&F::ListMeasGrid, 1, 8), "THDI"},
        {"row 9", CellOf(&F::ListMeasGrid, 1, 9), "MCR"},
        {"row 10", CellOf(&F::ListMeasGrid, 1, 10), "MATH"},
        {"ListItemCodes 1", SlotOf(&F::ListItemCodes, 1), "27"},
        {"ListItemCodes 10", SlotOf(&F::ListItemCodes, 10), "30"},
        {"SentDisplayItems 1", SlotOf(&F::SentDisplayItems, 1), "27"},
        {"SentDisplayItems 9", SlotOf(&F::SentDisplayItems, 9), "29"},
        // Integrator.
        {"IntegMode", ItemOf(&F::IntegMode), "1"},
        {"IntegSetTimeBox", EnabledOf(&F::IntegSetTimeBox), "enabled"},
        {"IntegFunc", ItemOf(&F::IntegFunc), "1"},
        {"IntegDisplay", CaptionOf(&F::IntegDisplay), "q"},
        {"IntegDisplay1", CaptionOf(&F::IntegDisplay1), "q+"},
        {"IntegDisplay2", CaptionOf(&F::IntegDisplay2), "q-"},
        {"IntegSetTimeHHEdit", TextOf(&F::IntegSetTimeHHEdit), "258"},
        {"IntegSetTimeMMEdit", TextOf(&F::IntegSetTimeMMEdit), "3"},
        {"IntegSetTimeSSEdit", TextOf(&F::IntegSetTimeSSEdit), "4"},
        {"IntegSetSeconds", Value([](F& f) { return f.IntegState.IntegSetSeconds; }), "928984"},
        {"SentIntegMode", SlotOf(&F::SentSettings2, SentIntegMode), "1"},
        {"SentIntegFunction", SlotOf(&F::SentSettings2, SentIntegFunction), "1"},
        {"SentIntegTime", SlotOf(&F::SentSettings2, SentIntegTimer), "928984"},
        // The connection completed without a stale resend count.
        {"WarnRangeTimer", Value([](F& f) { return f.WarnRangeTimer->Enabled() ? 1 : 0; }), "1"},
        {"RetryCount", Value([](F& f) { return f.ExchangeState.RetryCount.load(); }), "0"},
    };
    // The table is compared before the setters run. Afterwards a wrong control could have been
    // altered by its own setter, and the rows would no longer describe the recall alone.
    ExpectAll(*form, rows);
    // Range 5 of either crest factor has the full scale of 300 V.
    EXPECT_DOUBLE_EQ(form->RangeState.AdVoltScale, 300 * 3.0 / 32768);
    // The full scale is twice the range label under this crest factor: the Ext1 range shown as 5 V
    // counts as 10000 mV. Times 3 and divided by 32768 this gives about 0.9155 for one step. The
    // voltage above follows the same rule, 150 V on the label and 300 V in the scale.
    EXPECT_DOUBLE_EQ(form->RangeState.AdCurrentScale, 10000 * 3.0 / 32768);

    // The last rows found this timer running. It is stopped before the log is cleared, so that
    // whatever a tick does cannot be mistaken for the work of a setter.
    form->WarnRangeTimer->SetEnabled(false);
    // The log still holds the commands of the connection itself. They are dropped here so that
    // what follows shows the setters alone.
    Instrument().ClearLog();
    // The controls have not been touched since the recall, so this run asks for the values already
    // in force. It fails if the recall filled a control and its cache slot differently, even where
    // neither has a row in the table.
    RunEverySetter();
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // commands that were sent, which points to the setter concerned.
    EXPECT_EQ(Log(), Lines{});
    // The recorded texts are not cleared between the recall and the setters in this test, so the
    // check is not limited to boxes raised by the setters.
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

namespace {

// Fills the settings of class 1. Averaging and maximum hold are left out, because the connection
// sets them before the recall reads them and a value given here could not reach the window.
void DistinctiveClassOne(sim::SettingsState& s)
{
    s.MeasureMode = 0;
    s.CrestFactor = 1;
    s.VoltAuto = false;
    // Index 3 is the 75 V range. With 15, 75 and 300 V kept, it is item 1 of the shortened list.
    s.VoltRange = 3;
    s.CurrentAuto = false;
    // Index 7 is the 0.5 A range, the first one the table names in A and not in mA. Five ranges
    // are kept and this is the fourth of them, so the group selects item 3.
    s.CurrentRange = 7;
    s.SyncSource = 2;
    // This class has a single filter setting where the others have separate line and frequency
    // filters. True is again expected as item 0.
    s.Filter = true;
    s.AutoZero = false;
    s.ThdMode = 2;
    s.PtOn = true;
    // Kept in thousandths like the scaling ratios: shown as "1.500" and cached as "1500".
    s.PtRatio = 1500;
    s.CtOn = false;
    // A seven-digit ratio, shown as "9999.999", on the entry that is switched off. It checks that
    // the edit and the cache take the full number and that the clear check box does not hold the
    // ratio back.
    s.CtRatio = 9999999;
    // Mode 0 disables the time box, but the three time edits and the total in seconds must still
    // be recalled.
    s.IntegMode = 0;
    s.IntegFunction = 0;
    // The total is 1 * 3600 + 30 * 60 + 15 = 5415 seconds.
    s.IntegTime = {1, 30, 15};
    s.RangeSkip = true;
    // The opposite pattern to a default of keeping the lowest range: the first flag is 0, so
    // positions in the range group are shifted from the very start.
    s.VoltKept = {false, true, false, true, false, true};
    // Range 8 is kept and range 9 is not; the table reads this neighbouring pair in the backup
    // slots, so a shift by one place would show.
    s.CurrentKept = {true, true, false, false, false, true, false, true, false, false, false, true};
    // The values 21 and 19 both give a row named "THDV", in rows 2 and 7. The closing 1 appears
    // twice, so the seed also holds a repeated item.
    s.DisplayItems[0] = {0, 21, 5, 3, 4, 6, 19, 22, 1, 1};
}

} // namespace

// Covers the class with caches and flag offsets of its own, SentSettings1 and RangeSkip1. It has
// no external sensor input here, so the current range rows read the shunt ranges directly.
TEST_F(RecallPages, ClassOne)
{
    Connect("QEL-4102", DistinctiveClassOne);
    ASSERT_TRUE(Completed());
    using namespace Settings1;
    // Here the twins are sampled and not listed in full: some rows check the page control, some
    // its test report copy. Anything without a row is still covered where its setter runs further
    // down, as far as a mismatch would make that setter send.
    const std::vector<Expected> rows = {
        {"VAConfigCheckBox", CheckedOf(&F::VAConfigCheckBox), "checked"},
        {"TestReportVAConfigCheckBox", CheckedOf(&F::TestReportVAConfigCheckBox), "checked"},
        {"MeasVoltRangeGroupBox", CaptionOf(&F::MeasVoltRangeGroupBox), "V-Range-Config"},
        {"ReportMeasCurrentRangeGroupBox", CaptionOf(&F::ReportMeasCurrentRangeGroupBox), "I-Range-Config"},
        {"skipping on", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::On), "1"},
        {"voltage range 1 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::VoltKeep), "0"},
        {"voltage range 2 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::VoltKeep + 1), "1"},
        {"its backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::LastSentVoltKeep + 1), "1"},
        {"current range 8 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::CurrentKeep + 7), "1"},
        {"its backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::LastSentCurrentKeep + 7), "1"},
        {"current range 9 backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::LastSentCurrentKeep + 8),
         "0"},
        {"CFSetup", ItemOf(&F::CFSetup), "1"},
        {"CrestFactorSetting", SlotOf(&F::SentSettings1, CrestFactorSetting), "1"},
        {"MeasCFStatusLab", CaptionOf(&F::MeasCFStatusLab), "CF6"},
        {"ReportMeasCFStatusLab", CaptionOf(&F::ReportMeasCFStatusLab), "CF6"},
        {"VoltRangeConfig", KeptOf(&F::VoltRangeConfig), "7.5V [15V] 30V [75V] 150V [300V]"},
        {"CurrentRangeConfig", KeptOf(&F::CurrentRangeConfig),
         "[2.5mA] [5mA] 10mA 25mA 50mA [100mA] 250mA [0.5A] 1A 2.5A 5A [10A]"},
        {"MeasMode", ItemOf(&F::MeasMode), "0"},
        {"SentMeasureMode", SlotOf(&F::SentSettings1, SentMeasureMode), "0"},
        {"MeasMeasModeStatusLab", CaptionOf(&F::MeasMeasModeStatusLab), "DC"},
        {"ReportMeasMeasModeStatusLab", CaptionOf(&F::ReportMeasMeasModeStatusLab), "DC"},
        {"VoltAutoCheckBox", CheckedOf(&F::VoltAutoCheckBox), "clear"},
        {"TestReportVoltAutoCheckBox", CheckedOf(&F::TestReportVoltAutoCheckBox), "clear"},
        {"VoltRange", EnabledOf(&F::VoltRange), "enabled"},
        {"TestReportVoltRange", EnabledOf(&F::TestReportVoltRange), "enabled"},
        {"MeasVoltRangeAutoLab", ShownOf(&F::MeasVoltRangeAutoLab), "hidden"},
        {"MeasVoltRangeLab", CaptionOf(&F::MeasVoltRangeLab), "75"},
        {"ReportMeasVoltRangeLab", CaptionOf(&F::ReportMeasVoltRangeLab), "75"},
        {"SentVoltAuto", SlotOf(&F::SentSettings1, SentVoltAuto), "0"},
        {"SentVoltRange", SlotOf(&F::SentSettings1, SentVoltRange), "3"},
        {"RangeIndex voltage", SlotOf(&TRangeState::RangeIndex, 0), "3"},
        {"CurrentAutoCheckBox", CheckedOf(&F::CurrentAutoCheckBox), "clear"},
        {"TestReportCurrentAutoCheckBox", CheckedOf(&F::TestReportCurrentAutoCheckBox), "clear"},
        {"CurrentRange", EnabledOf(&F::CurrentRange), "enabled"},
        {"ReportMeasCurrentRangeAutoLab", ShownOf(&F::ReportMeasCurrentRangeAutoLab), "hidden"},
        {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "0.5"},
        {"ReportMeasCurrentRangeLab", CaptionOf(&F::ReportMeasCurrentRangeLab), "0.5"},
        {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "A"},
        {"ReportMeasCurrentRangeUnitLab", CaptionOf(&F::ReportMeasCurrentRangeUnitLab), "A"},
        {"SentCurrentAuto", SlotOf(&F::SentSettings1, SentCurrentAuto), "0"},
        {"SentCurrentRange", SlotOf(&F::SentSettings1, SentCurrentRange), "7"},
        {"RangeIndex current", SlotOf(&TRangeState::RangeIndex, 1), "7"},
        {"VoltRange items", ItemsOf(&F::VoltRange), "15V 75V 300V"},
        {"VoltRange", ItemOf(&F::VoltRange), "1"},
        {"TestReportVoltRange", ItemOf(&F::TestReportVoltRange), "1"},
        {"CurrentRange items", ItemsOf(&F::CurrentRange), "2.5mA 5mA 100mA 0.5A 10A"},
        {"CurrentRange", ItemOf(&F::CurrentRange), "3"},
        {"SyncSourceSetup", ItemOf(&F::SyncSourceSetup), "2"},
        {"SentSyncSource", SlotOf(&F::SentSettings1, SentSyncSource), "2"},
        {"FilterSetup", ItemOf(&F::FilterSetup), "0"},
        {"SentFilter", SlotOf(&F::SentSettings1, SentFilter), "0"},
        {"MeasFilterStatusLab colour", ColorOf(&F::MeasFilterStatusLab), kLime},
        {"ReportMeasFilterStatusLab colour", ColorOf(&F::ReportMeasFilterStatusLab), kLime},
        {"AutoZeroSetup", ItemOf(&F::AutoZeroSetup), "1"},
        {"SentAutoZero", SlotOf(&F::SentSettings1, SentAutoZero), "1"},
        {"THDSetup", ItemOf(&F::THDSetup), "2"},
        {"SentThdMode", SlotOf(&F::SentSettings1, SentThdMode), "2"},
        // The first command of the connection set the averaging count to 2.
        {"AVGSetup", ItemOf(&F::AVGSetup), "1"},
        {"SentAvgCount", SlotOf(&F::SentSettings1, SentAveraging), "1"},
        {"MeasAvgStatusLab", CaptionOf(&F::MeasAvgStatusLab), "AVG-2"},
        {"ReportMeasAvgStatusLab", CaptionOf(&F::ReportMeasAvgStatusLab), "AVG-2"},
        {"PTCheck", CheckedOf(&F::PTCheck), "checked"},
        {"PT state", SlotOf(&F::SentSettings1, PtCtState(PtCtEntry::PT)), "1"},
        {"MeasPTStatusLab colour", ColorOf(&F::MeasPTStatusLab), kLime},
        {"ReportMeasPTStatusLab colour", ColorOf(&F::ReportMeasPTStatusLab), kLime},
        {"PTEdit", TextOf(&F::PTEdit), "1.500"},
        {"PT ratio", SlotOf(&F::SentSettings1, PtCtRatio(PtCtEntry::PT)), "1500"},
        {"CTCheck", CheckedOf(&F::CTCheck), "clear"},
        {"CT state", SlotOf(&F::SentSettings1, PtCtState(PtCtEntry::CT)), "0"},
        {"MeasCTStatusLab colour", ColorOf(&F::MeasCTStatusLab), kGray},
        {"ReportMeasCTStatusLab colour", ColorOf(&F::ReportMeasCTStatusLab), kGray},
        {"CTEdit", TextOf(&F::CTEdit), "9999.999"},
        {"CT ratio", SlotOf(&F::SentSettings1, PtCtRatio(PtCtEntry::CT)), "9999999"},
        // The names of items 0 and 3 follow the recalled DC mode.
        {"row 1", CellOf(&F::ListMeasGrid, 1, 1), "Vdc"},
        {"row 2", CellOf(&F::ListMeasGrid, 1, 2), "THDV"},
        {"row 3", CellOf(&F::ListMeasGrid, 1, 3), "I-pk"},
        {"row 4", CellOf(&F::ListMeasGrid, 1, 4), "V-pk"},
        {"row 5", CellOf(&F::ListMeasGrid, 1, 5), "Idc"},
        {"row 6", CellOf(&F::ListMeasGrid, 1, 6), "I+pk"},
        {"row 7", CellOf(&F::ListMeasGrid, 1, 7), "THDV"},
        {"row 8", CellOf(&F::ListMeasGrid, 1, 8), "THDI"},
        {"ListItemCodes 2", SlotOf(&F::ListItemCodes, 2), "17"},
        {"SentDisplayItems 8", SlotOf(&F::SentDisplayItems, 8), "18"},
        {"IntegMode", ItemOf(&F::IntegMode), "0"},
        {"IntegSetTimeBox", EnabledOf(&F::IntegSetTimeBox), "disabled"},
        {"IntegFunc", ItemOf(&F::IntegFunc), "0"},
        {"IntegDisplay", CaptionOf(&F::IntegDisplay), "WP"},
        {"IntegDisplay1", CaptionOf(&F::IntegDisplay1), "WP+"},
        {"IntegDisplay2", CaptionOf(&F::IntegDisplay2), "WP-"},
        {"IntegSetTimeHHEdit", TextOf(&F::IntegSetTimeHHEdit), "1"},
        {"IntegSetTimeMMEdit", TextOf(&F::IntegSetTimeMMEdit), "30"},
        {"IntegSetTimeSSEdit", TextOf(&F::IntegSetTimeSSEdit), "15"},
        {"IntegSetSeconds", Value([](F& f) { return f.IntegState.IntegSetSeconds; }), "5415"},
        {"SentIntegTime", SlotOf(&F::SentSettings1, SentIntegTimer), "5415"},
        {"SentIntegMode", SlotOf(&F::SentSettings1, SentIntegMode), "0"},
        {"SentIntegFunction", SlotOf(&F::SentSettings1, SentIntegFunction), "0"},
        {"MaxHold", ItemOf(&F::MaxHold), "1"},
        {"SentMaxHold", SlotOf(&F::SentSettings1, SentMaxHold), "1"},
        {"MeasMaxHoldStatusLab colour", ColorOf(&F::MeasMaxHoldStatusLab), kGray},
        {"ReportMeasMaxHoldStatusLab colour", ColorOf(&F::ReportMeasMaxHoldStatusLab), kGray},
        {"WarnRangeTimer", Value([](F& f) { return f.WarnRangeTimer->Enabled() ? 1 : 0; }), "1"},
        {"RetryCount", Value([](F& f) { return f.ExchangeState.RetryCount.load(); }), "0"},
    };
    // Expected texts are compared as strings, so "1.500" and "1.5" would count as different: the
    // number of decimals is part of the check.
    ExpectAll(*form, rows);
    // Range 4 and range 8 in the crest factor 3 table: 150 V and 1000 mA, peak values on this class.
    EXPECT_DOUBLE_EQ(form->RangeState.AdVoltScale, 150 * 3.0 / 32768 * 1.414);
    // The label reads 0.5 A and the full scale is double that, 1000 mA. The step is 1000 * 3 /
    // 32768 * 1.414, about 0.1295; the other classes have no factor of 1.414.
    EXPECT_DOUBLE_EQ(form->RangeState.AdCurrentScale, 1000 * 3.0 / 32768 * 1.414);

    // Same order as in the class 2 test: stop the timer, clear the log, then run the setters.
    form->WarnRangeTimer->SetEnabled(false);
    Instrument().ClearLog();
    RunEverySetter();
    EXPECT_EQ(Log(), Lines{});
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// Checks two things about the edition: settings it does not have keep what the window showed
// before the connection, and settings it shares with class 2 are recalled as usual. The first
// needs a snapshot from before the connection, so this test splits the connection into two steps.
TEST_F(RecallPages, TheEEditionLeavesWhatItLacksAsItWas)
{
    // The final false prepares the instrument and the window without connecting them. The test
    // makes the connection itself after it has read the window.
    Connect(
        "QEL-4201E",
        [](sim::SettingsState& s) {
            // Must come first: it sets the current input to 1, and the line below replaces that
            // with 2. The remaining Ext1, Ext2, scaling and analog output values stay in the
            // instrument's memory, so there is something that could be recalled by mistake.
            DistinctiveClassTwo(s);
            // An Ext2 byte the edition takes as the internal shunt.
            s.CurrentInput = 2;
        },
        {}, false);
    // What a fresh window shows where the edition has nothing to recall.
    TQELForm& f = *form;
    // Lists what to read, not what to expect; the expected texts are filled in from the fresh
    // window in the loop below.
    const std::vector<Expected> untouched = {
        {"Ext1RangeConfig", KeptOf(&F::Ext1RangeConfig), ""},
        {"Ext2PeakOver", TextOf(&F::Ext2PeakOver), ""},
        {"RatioVTCheck", CheckedOf(&F::RatioVTCheck), ""},
        {"RatioVTEdit", TextOf(&F::RatioVTEdit), ""},
        {"Ext1Edit", TextOf(&F::Ext1Edit), ""},
        {"Ext1Edit state", EnabledOf(&F::Ext1Edit), ""},
        {"DAFormat", ItemOf(&F::DAFormat), ""},
        {"DACH1", Value([](F& g) { return g.DACH[1]->ItemIndex(); }), ""},
        {"SentExt1Range", SlotOf(&F::SentSettings2, Settings2::SentExt1Range), ""},
        {"VT ratio", SlotOf(&F::SentSettings2, Settings2::Scaling(ScalingEntry::VTRatio)), ""},
        {"Ext1 ratio", SlotOf(&F::SentSettings2, Settings2::ExtRatio(ExtRatioEntry::Ext1)), ""},
        {"SentDAChannel 2", SlotOf(&F::SentSettings2, Settings2::DAChannel(2)), ""},
        {"Ext1 range 2 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::Ext1Keep + 1), ""},
        {"Ext2 peak-over", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::Ext2PeakOver), ""},
        {"RangeIndex Ext1", SlotOf(&TRangeState::RangeIndex, 2), ""},
        {"RangeIndex Ext2", SlotOf(&TRangeState::RangeIndex, 3), ""},
    };
    // The snapshot is a copy of the list, with the same names and readers, so the later comparison
    // reads the same places as the first reading.
    std::vector<Expected> before = untouched;
    // Has to run before the connection. Reading afterwards would compare the recalled window with
    // itself, and the check would pass whatever had been overwritten.
    for (Expected& row : before)
        row.Value = row.Read(f);
    // The actual connection, and with it the recall, happens here, with the snapshot already
    // taken.
    session->Connect(f);
    ASSERT_TRUE(Completed());
    // The instrument holds distinctive values for these settings, such as 1500 for the VT ratio,
    // so an unwanted recall changes a row wherever the fresh window had something else.
    ExpectAll(f, before);

    // The input byte of 2 is expected as choice 0, and the range shown is the shunt's: index 5,
    // "100" and "mA". In the plain class 2 test the same current range is recalled but the label
    // follows Ext1.
    const std::vector<Expected> recalled = {
        {"ExtState", ItemOf(&F::ExtState), "0"},
        {"CurrentInput", SlotOf(&F::SentSettings2, Settings2::CurrentInput), "0"},
        {"MeasExtStatusLab", CaptionOf(&F::MeasExtStatusLab), ""},
        {"ReportMeasExtStatusLab", CaptionOf(&F::ReportMeasExtStatusLab), ""},
        // Skipping on with the shunt in use, whatever the byte said.
        {"MeasCurrentRangeGroupBox", CaptionOf(&F::MeasCurrentRangeGroupBox), "I-Range-Config"},
        {"CurrentRangeConfig1", KeptOf(&F::CurrentRangeConfig1),
         "[2.5mA] 5mA 10mA [25mA] 50mA [100mA] [250mA] 0.5A [1A] 2.5A 5A [10A]"},
        {"CurrentPeakOver", TextOf(&F::CurrentPeakOver), "250mA"},
        // The shunt's byte is the active one: range 6 under CF6 is "100" mA.
        {"CurrentAutoCheckBox1", CheckedOf(&F::CurrentAutoCheckBox1), "clear"},
        {"CurrentRange1", EnabledOf(&F::CurrentRange1), "enabled"},
        {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "100"},
        {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "mA"},
        {"SentCurrentRange", SlotOf(&F::SentSettings2, Settings2::SentCurrentRange), "5"},
        {"RangeIndex current", SlotOf(&TRangeState::RangeIndex, 1), "5"},
        {"MeasVoltRangeLab", CaptionOf(&F::MeasVoltRangeLab), "150"},
        {"THDSetup1", ItemOf(&F::THDSetup1), "1"},
        {"AvgCount", ItemOf(&F::AvgCount), "3"},
        {"row 1", CellOf(&F::ListMeasGrid, 1, 1), "THDV"},
        {"IntegSetSeconds", Value([](F& g) { return g.IntegState.IntegSetSeconds; }), "928984"},
        // Not asked for an option it cannot carry.
        {"DAOptionFitted", Value([](F& g) { return g.DAOptionFitted; }), "0"},
    };
    ExpectAll(f, recalled);
    // One copy is taken so that begin() and end() below belong to the same vector. It must also be
    // taken before the log is cleared for the setters.
    const Lines log = Log();
    // Entries are compared as whole lines, so the query counts if it was sent on its own. With the
    // option not asked for, DAOptionFitted has to stay 0, which the last row above checks.
    EXPECT_EQ(std::count(log.begin(), log.end(), "*OPT?"), 0);

    f.WarnRangeTimer->SetEnabled(false);
    Instrument().ClearLog();
    // For this model the helper skips the scaling, sensor ratio and analog output setters but
    // still passes "Ext1" and "Ext2" to the skip list setter.
    RunEverySetter();
    EXPECT_EQ(Log(), Lines{});
}

namespace {

// Fills the settings shared by classes 3 and 4; the class 4 test calls it too and then changes two
// fields. Settings kept for several elements get values that depend on the element number, so a
// mix-up between elements shows as a wrong digit.
void DistinctiveClassThree(sim::SettingsState& s)
{
    s.MeasureMode = 2;
    s.CrestFactor = 1;
    // No voltage range is given beside it. On auto range the voltage slot and index are expected
    // to stay at 0, and the range group to be disabled.
    s.VoltAuto = true;
    // 2 selects Ext2, the input that the class 2 seed leaves unused. Ext1 and the shunt are now
    // the disabled ones, and their ranges must still reach the cache.
    s.CurrentInput = 2;
    s.CurrentAuto = false;
    s.CurrentRange = 4;
    s.Ext1Range = 1;
    // Index 4 is the 0.5 V range. With skipping off the group lists all six Ext2 ranges, so item
    // index and range index are both 4.
    s.Ext2Range = 4;
    s.SyncSource = 0;
    s.LineFilter = false;
    s.FreqFilter = true;
    s.AutoZero = true;
    // Mode 2 leaves the harmonics label empty and black and disables the order edit and the PLL
    // chooser. The order 25 and the source 3 below are still expected in those disabled controls.
    s.ThdMode = 2;
    s.HarmOrder = 25;
    s.HarmPllSource = 3;
    s.RateTimeout = 3;
    // A second timeout, with its own chooser and cache slot. It differs from the 3 above, so the
    // two cannot be exchanged unnoticed.
    s.RateTimeoutSync = 5;
    // False is item 1. The label still names the count, "AVG-32" for choice 2, but in gray, and
    // the type and count choosers are disabled.
    s.AvgState = false;
    s.AvgType = 0;
    s.AvgCount = 2;
    // Chooses whose scaling the page shows. The cache has to hold the values of the other elements
    // as well, which the table samples separately.
    s.ScalingElement = 2;
    // Four sets of values: index 0 is the all-elements entry and 1 to 3 are the elements
    // themselves.
    for (int e = 0; e < 4; ++e) {
        // VT is on for 0 and 2, CT for 1 and SF for 3, with the element number added to each
        // ratio. For element 2, the one shown, this gives VT on at 1003, CT off at 2252 and SF off
        // at 1001, hence "1.003", "2.252" and "1.001" in the edits.
        s.Scaling[e] = {e % 2 == 0, 1001 + e, e == 1, 2250 + e, e == 3, 999 + e};
        // For element 3 the ratios are 3003 and 4128, shown as "3.003" and "4.128".
        s.ExtRatio[e] = {3000 + e, 4125 + e};
    }
    // A different element from the one chosen for scaling, so the two element choosers have to be
    // recalled independently.
    s.ExtRatioElement = 3;
    s.DAFormat = 0;
    // The cached total is 10 * 60 + 20 = 620 seconds.
    s.DAIntegTime = {0, 10, 20};
    // Index n belongs to channel n + 1, so the last pass fills channel 12.
    for (int n = 0; n < 12; ++n) {
        // Steps of 5 taken modulo 18 give twelve different items, since 5 and 18 have no common
        // factor. Channel 12 has n = 11: 55 % 18 = 1 for the item and 11 % 4 = 3 for the element,
        // as the table expects.
        s.DAChannelItem[n] = (n * 5) % 18;
        s.DAChannelElement[n] = n % 4;
    }
    // Replaces the values the loop gave channel 10, item 9 and element 1, with item 2 and element
    // 3, whose texts "P" and "Sigma" the table checks. It has to follow the loop, which would
    // otherwise overwrite it.
    s.DAChannelItem[9] = 2;
    s.DAChannelElement[9] = 3;
    s.IntegMode = 1;
    s.IntegFunction = 0;
    s.IntegTime = {0, 0, 59};
    // Choice 3 is the sum of the elements; the integrator page is then expected to show the
    // "Sigma" pictures.
    s.IntegElement = 3;
    // The flags and peak-over choices below are still recalled with skipping off. Just the
    // captions and the range groups behave as if nothing were skipped.
    s.RangeSkip = false;
    // Seven flags here, one more than in classes 1 and 2, because the voltage ranges go up to 500
    // V. The seventh is set so that the extra range is checked with a value other than 0.
    s.VoltKept = {true, false, true, false, true, false, true};
    s.CurrentKept = {false, true, true, false, true, true};
    s.Ext1Kept = {true, true, false};
    s.Ext2Kept = {false, true, false, true, false, true};
    // Counted from 1 like the other peak-over choices: 7 is the added 500 V range, and the 6 on
    // the next line is the sixth current range, 10 A.
    s.VoltPeakOver = 7;
    s.CurrentPeakOver = 6;
    // The third Ext1 range, 5 V, is not kept, so this is another peak-over choice whose text must
    // appear although the kept ranges do not include it.
    s.Ext1PeakOver = 3;
    s.Ext2PeakOver = 2;
    // Index 1 is the second display group, the one put in view below. The other groups are not set
    // here; the table samples group 1 through its first item, 0.
    s.DisplayItems[1] = {43, 8, 4, 11, 0, 1, 5, 44, 19, 20};
    // Elements count from 1 here and from 0 in the window's cache, so 4 is cached as 3 and shown
    // as "SIGMA", while 5 is cached as 4 and shown as an empty cell. The cached item joins both:
    // row 2 has element 2 and code 16, giving 1 * 1000 + 16 = 1016.
    s.DisplayElements[1] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
    // Counted from 1, while the tables are indexed from 0: group 2 is read back from
    // DisplayListCodes[1].
    s.DisplayGroup = 2;
}

} // namespace

// Covers the settings kept for several elements, the second display list and the integrator
// pictures. Unlike the tests of classes 1 and 2 it runs with skipping off and with the voltage on
// auto range.
TEST_F(RecallPages, ClassThree)
{
    // Prepares without connecting, because the picture folder has to be set on the form first.
    Connect("QEL-4203", DistinctiveClassThree, {}, false);
    // Must be set before the connection: the recalled integrator element decides which pictures
    // are loaded, and their file names are compared with this folder in front.
    form->PatternViewFolder = TESSIVAR_PATTERN_VIEW_DIR;
    // Connects by hand, now that the folder is known to the form.
    session->Connect(*form);
    ASSERT_TRUE(Completed());
    using namespace Settings34;
    // The picture readers capture this string by reference and run inside ExpectAll, so it has to
    // stay in scope until then. Folder and file name are joined with nothing between them, so the
    // folder text has to bring its own closing separator.
    const std::string pictures = TESSIVAR_PATTERN_VIEW_DIR;
    // Several rows read slots by element, where 0 stands for all elements. They check elements
    // that are not on show, such as the SF ratio 1002 of element 3, since the page itself can
    // prove just the chosen one.
    const std::vector<Expected> rows = {
        {"ExtState", ItemOf(&F::ExtState), "2"},
        {"CurrentInput", SlotOf(&F::SentSettings34, CurrentInput), "2"},
        {"MeasExtStatusLab1", CaptionOf(&F::MeasExtStatusLab1), "Ext2"},
        {"ExtElementRadioGroup state", EnabledOf(&F::ExtElementRadioGroup), "enabled"},
        {"Ext2Edit state", EnabledOf(&F::Ext2Edit), "enabled"},
        {"Ext2Edit colours", EditColorsOf(&F::Ext2Edit), "#00ff00 #00ff00"},
        {"Ext1Edit state", EnabledOf(&F::Ext1Edit), "disabled"},
        {"Ext1Edit colours", EditColorsOf(&F::Ext1Edit), "#808080 #808080"},
        // Skipping off: the captions name no input.
        {"VAExtConfigCheckBox", CheckedOf(&F::VAExtConfigCheckBox), "clear"},
        {"MeasVoltRangeGroupBox", CaptionOf(&F::MeasVoltRangeGroupBox), "V-Range"},
        {"MeasCurrentRangeGroupBox", CaptionOf(&F::MeasCurrentRangeGroupBox), "I-Range"},
        {"skipping on", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::On), "0"},
        {"voltage range 7 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::VoltKeep + 6), "1"},
        {"voltage range 2 backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::LastSentVoltKeep + 1),
         "0"},
        {"voltage peak-over", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::VoltPeakOver), "7"},
        {"current range 1 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::CurrentKeep), "0"},
        {"Ext2 peak-over backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::LastSentExt2PeakOver),
         "2"},
        {"CFSetup1", ItemOf(&F::CFSetup1), "1"},
        {"CrestFactorSetting", SlotOf(&F::SentSettings34, CrestFactorSetting), "1"},
        {"MeasCFStatusLab2", CaptionOf(&F::MeasCFStatusLab2), "CF6"},
        {"VoltRangeConfig2", KeptOf(&F::VoltRangeConfig2), "[7.5V] 15V [30V] 75V [150V] 300V [500V]"},
        {"VoltPeakOver", TextOf(&F::VoltPeakOver), "500V"},
        {"CurrentRangeConfig2", KeptOf(&F::CurrentRangeConfig2), "0.25A [0.5A] [1A] 2.5A [5A] [10A]"},
        {"CurrentPeakOver items", ItemsOf(&F::CurrentPeakOver), "Off 0.5A 1A 5A 10A"},
        {"CurrentPeakOver", TextOf(&F::CurrentPeakOver), "10A"},
        {"Ext1RangeConfig", KeptOf(&F::Ext1RangeConfig), "[1.25V] [2.5V] 5V"},
        {"Ext1PeakOver", TextOf(&F::Ext1PeakOver), "5V"},
        {"Ext2RangeConfig", KeptOf(&F::Ext2RangeConfig), "25mV [50mV] 100mV [250mV] 0.5V [1V]"},
        {"Ext2PeakOver", TextOf(&F::Ext2PeakOver), "50mV"},
        {"MeasMode1", ItemOf(&F::MeasMode1), "2"},
        {"SentMeasureMode", SlotOf(&F::SentSettings34, SentMeasureMode), "2"},
        {"MeasMeasModeStatusLab2", CaptionOf(&F::MeasMeasModeStatusLab2), "AC+DC"},
        // Voltage on auto range: its range slot and index keep what they had.
        {"VoltAutoCheckBox1", CheckedOf(&F::VoltAutoCheckBox1), "checked"},
        {"VoltRange2", EnabledOf(&F::VoltRange2), "disabled"},
        {"MeasVoltRangeAutoLab", ShownOf(&F::MeasVoltRangeAutoLab), "shown"},
        {"SentVoltAuto", SlotOf(&F::SentSettings34, SentVoltAuto), "1"},
        {"SentVoltRange", SlotOf(&F::SentSettings34, SentVoltRange), "0"},
        {"RangeIndex voltage", SlotOf(&TRangeState::RangeIndex, 0), "0"},
        // Ext2 in use on a fixed range: all three indexes written.
        {"CurrentAutoCheckBox1", CheckedOf(&F::CurrentAutoCheckBox1), "clear"},
        {"MeasCurrentRangeAutoLab", ShownOf(&F::MeasCurrentRangeAutoLab), "hidden"},
        {"Ext2Range", EnabledOf(&F::Ext2Range), "enabled"},
        {"CurrentRange2", EnabledOf(&F::CurrentRange2), "disabled"},
        {"Ext1Range", EnabledOf(&F::Ext1Range), "disabled"},
        {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "0.5"},
        {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "V"},
        {"SentCurrentAuto", SlotOf(&F::SentSettings34, SentCurrentAuto), "0"},
        {"SentCurrentRange", SlotOf(&F::SentSettings34, SentCurrentRange), "4"},
        {"SentExt1Range", SlotOf(&F::SentSettings34, SentExt1Range), "1"},
        {"SentExt2Range", SlotOf(&F::SentSettings34, SentExt2Range), "4"},
        {"RangeIndex current", SlotOf(&TRangeState::RangeIndex, 1), "4"},
        {"RangeIndex Ext1", SlotOf(&TRangeState::RangeIndex, 2), "1"},
        {"RangeIndex Ext2", SlotOf(&TRangeState::RangeIndex, 3), "4"},
        {"Ext2Range items", ItemsOf(&F::Ext2Range), "25mV 50mV 100mV 250mV 0.5V 1V"},
        {"Ext2Range", ItemOf(&F::Ext2Range), "4"},
        {"CurrentRange2", ItemOf(&F::CurrentRange2), "4"},
        {"SyncSourceSetup1", ItemOf(&F::SyncSourceSetup1), "0"},
        {"MeasSyncStatusLab1", CaptionOf(&F::MeasSyncStatusLab1), "SYNC.V"},
        {"MeasSyncStatusLab1 colour", ColorOf(&F::MeasSyncStatusLab1), kLime},
        {"FilterLineSetup", ItemOf(&F::FilterLineSetup), "1"},
        {"MeasLFStatusLab1 colour", ColorOf(&F::MeasLFStatusLab1), kGray},
        {"FilterFreqSetup", ItemOf(&F::FilterFreqSetup), "0"},
        {"TestReportFilterFreqSetup", ItemOf(&F::TestReportFilterFreqSetup), "0"},
        {"MeasFFStatusLab1 colour", ColorOf(&F::MeasFFStatusLab1), kLime},
        {"SentLineFilter", SlotOf(&F::SentSettings34, SentLineFilter), "1"},
        {"SentFreqFilter", SlotOf(&F::SentSettings34, SentFreqFilter), "0"},
        {"THDSetup1", ItemOf(&F::THDSetup1), "2"},
        {"SentThdMode", SlotOf(&F::SentSettings34, SentThdMode), "2"},
        {"MeasHrmStatusLab1", CaptionOf(&F::MeasHrmStatusLab1), ""},
        {"MeasHrmStatusLab1 colour", ColorOf(&F::MeasHrmStatusLab1), kBlack},
        {"HarmOrderSetupEdit state", EnabledOf(&F::HarmOrderSetupEdit), "disabled"},
        {"HarmSyncStepComboBox state", EnabledOf(&F::HarmSyncStepComboBox), "disabled"},
        {"HarmOrderSetupEdit", TextOf(&F::HarmOrderSetupEdit), "25"},
        {"SentHarmOrder", SlotOf(&F::SentSettings34, SentHarmonicsOrder), "25"},
        {"HarmSyncStepComboBox", ItemOf(&F::HarmSyncStepComboBox), "3"},
        {"SentHarmPllSource", SlotOf(&F::SentSettings34, SentPllSource), "3"},
        {"AutoZeroSetup1", ItemOf(&F::AutoZeroSetup1), "0"},
        {"SentAutoZero", SlotOf(&F::SentSettings34, SentAutoZero), "0"},
        {"MaxHold1", ItemOf(&F::MaxHold1), "1"},
        {"SentMaxHold", SlotOf(&F::SentSettings34, SentMaxHold), "1"},
        {"MeasMaxHoldStatusLab2 colour", ColorOf(&F::MeasMaxHoldStatusLab2), kGray},
        {"UpdateSetup", ItemOf(&F::UpdateSetup), "1"},
        {"MeasUpdateStatusLab1", CaptionOf(&F::MeasUpdateStatusLab1), "Update 0.25s"},
        {"MeasUpdateStatusLab1 colour", ColorOf(&F::MeasUpdateStatusLab1), kLime},
        {"UpdateTimeOutSetup", ItemOf(&F::UpdateTimeOutSetup), "3"},
        {"UpdateTimeOutSetup state", EnabledOf(&F::UpdateTimeOutSetup), "disabled"},
        {"UpdateTimeOutSyncSetupComboBox", ItemOf(&F::UpdateTimeOutSyncSetupComboBox), "5"},
        {"UpdateTimeOutSyncSetupComboBox state", EnabledOf(&F::UpdateTimeOutSyncSetupComboBox), "disabled"},
        {"SentRateTimeout", SlotOf(&F::SentSettings34, SentRateAutoTimeout), "3"},
        {"SentRateTimeoutSync", SlotOf(&F::SentSettings34, SentRateAutoSync), "5"},
        {"AvgState", ItemOf(&F::AvgState), "1"},
        {"TestReportAvgState", ItemOf(&F::TestReportAvgState), "1"},
        {"AvgType", ItemOf(&F::AvgType), "0"},
        {"TestReportAvgType", ItemOf(&F::TestReportAvgType), "0"},
        {"AvgCount", ItemOf(&F::AvgCount), "2"},
        {"TestReportAvgCount", ItemOf(&F::TestReportAvgCount), "2"},
        {"AvgType state", EnabledOf(&F::AvgType), "disabled"},
        {"AvgCount state", EnabledOf(&F::AvgCount), "disabled"},
        {"MeasAvgStatusLab2", CaptionOf(&F::MeasAvgStatusLab2), "AVG-32"},
        {"MeasAvgStatusLab2 colour", ColorOf(&F::MeasAvgStatusLab2), kGray},
        {"SentAvgState", SlotOf(&F::SentSettings34, SentAveragingState), "1"},
        {"SentAvgCount", SlotOf(&F::SentSettings34, SentAveragingCount), "2"},
        // Scaling of every element; the page shows element 2.
        {"RatioElementRadioGroup", ItemOf(&F::RatioElementRadioGroup), "2"},
        {"ScalingElement", SlotOf(&F::SentSettings34, ScalingElement), "2"},
        {"RatioVTCheck", CheckedOf(&F::RatioVTCheck), "checked"},
        {"RatioVTEdit", TextOf(&F::RatioVTEdit), "1.003"},
        {"RatioVTEdit colour", ColorOf(&F::RatioVTEdit), kLime},
        {"RatioCTCheck", CheckedOf(&F::RatioCTCheck), "clear"},
        {"RatioCTEdit", TextOf(&F::RatioCTEdit), "2.252"},
        {"RatioCTEdit state", EnabledOf(&F::RatioCTEdit), "disabled"},
        {"RatioSFEdit", TextOf(&F::RatioSFEdit), "1.001"},
        {"MeasScalingStatusLab colour", ColorOf(&F::MeasScalingStatusLab), kLime},
        {"all elements VT state", SlotOf(&F::SentSettings34, Scaling(0, ScalingEntry::VTState)), "1"},
        {"element 1 CT state", SlotOf(&F::SentSettings34, Scaling(1, ScalingEntry::CTState)), "1"},
        {"element 3 SF state", SlotOf(&F::SentSettings34, Scaling(3, ScalingEntry::SFState)), "1"},
        {"element 3 SF ratio", SlotOf(&F::SentSettings34, Scaling(3, ScalingEntry::SFRatio)), "1002"},
        {"element 1 CT ratio", SlotOf(&F::SentSettings34, Scaling(1, ScalingEntry::CTRatio)), "2251"},
        // Sensor ratios of every element; the edits show element 3.
        {"ExtElementRadioGroup", ItemOf(&F::ExtElementRadioGroup), "3"},
        {"ExtRatioElement", SlotOf(&F::SentSettings34, ExtRatioElement), "3"},
        {"Ext1Edit", TextOf(&F::Ext1Edit), "3.003"},
        {"Ext2Edit", TextOf(&F::Ext2Edit), "4.128"},
        {"all elements Ext2 ratio", SlotOf(&F::SentSettings34, ExtRatio(0, ExtRatioEntry::Ext2)), "4125"},
        {"element 2 Ext1 ratio", SlotOf(&F::SentSettings34, ExtRatio(2, ExtRatioEntry::Ext1)), "3002"},
        // Analog output; the option query put the channels back.
        {"DAFormat", ItemOf(&F::DAFormat), "0"},
        {"DAInteg_M_Edit", TextOf(&F::DAInteg_M_Edit), "10"},
        {"SentDAIntegTime", SlotOf(&F::SentSettings34, SentDAIntegTime), "620"},
        {"DACH10_1", Value([](F& f) { return f.DACH_1[10]->ItemIndex(); }), "2"},
        {"DACH10_1 text", Value([](F& f) { return f.DACH_1[10]->Text() == "P" ? 1 : 0; }), "1"},
        {"DACH10_Elem", Value([](F& f) { return f.DACH_Elem[10]->ItemIndex(); }), "3"},
        {"DACH10_Elem text", Value([](F& f) { return f.DACH_Elem[10]->Text() == "Sigma" ? 1 : 0; }), "1"},
        {"DACH12_1", Value([](F& f) { return f.DACH_1[12]->ItemIndex(); }), "1"},
        {"DACH12_Elem", Value([](F& f) { return f.DACH_Elem[12]->ItemIndex(); }), "3"},
        {"SentDAChannel 10 item", SlotOf(&F::SentSettings34, DAChannelItem(10)), "2"},
        {"SentDAChannel 10 element", SlotOf(&F::SentSettings34, DAChannelElement(10)), "3"},
        {"DAChannelCombo left on channel 12", Value([](F& f) { return f.DAChannelCombo == f.DACH_1[12]; }),
         "1"},
        {"DAOptionFitted", Value([](F& f) { return f.DAOptionFitted; }), "1"},
        {"DAGroupBox", EnabledOf(&F::DAGroupBox), "enabled"},
        // Integrator and its pictures.
        {"IntegMode", ItemOf(&F::IntegMode), "1"},
        {"IntegSetTimeBox", EnabledOf(&F::IntegSetTimeBox), "enabled"},
        {"IntegDisplay1", CaptionOf(&F::IntegDisplay1), "WP+"},
        {"IntegElemAllMeasGrid row 1", CellOf(&F::IntegElemAllMeasGrid, 0, 1), "WP"},
        {"IntegElemAllMeasGrid row 2", CellOf(&F::IntegElemAllMeasGrid, 0, 2), "WP+"},
        {"IntegElemAllMeasGrid row 3", CellOf(&F::IntegElemAllMeasGrid, 0, 3), "WP-"},
        {"IntegSetSeconds", Value([](F& f) { return f.IntegState.IntegSetSeconds; }), "59"},
        {"SentIntegTime", SlotOf(&F::SentSettings34, SentIntegTimer), "59"},
        {"IntegElementRadioGroup", ItemOf(&F::IntegElementRadioGroup), "3"},
        {"IntegDisplayElem", Value([&](F& f) {
             // Compares the loaded file's full name. The reader returns 1 or 0 because the table
             // holds short texts, so a failure reports "0" and not the name that was found.
             return f.IntegDisplayElem->FileName().toStdString() == pictures + "IntegDisplayElemSigma.bmp";
         }),
         "1"},
        {"IntegDisplay1Elem", Value([&](F& f) {
             return f.IntegDisplay1Elem->FileName().toStdString() == pictures + "IntegDisplay1ElemSigma.bmp";
         }),
         "1"},
        {"IntegDisplay2Elem", Value([&](F& f) {
             return f.IntegDisplay2Elem->FileName().toStdString() == pictures + "IntegDisplay1ElemSigma.bmp";
         }),
         "1"},
        // The display list: the tables of every group, the rows of the group in view.
        {"DisplayListGroup", Value([](F& f) { return f.DisplayListGroup; }), "2"},
        {"DisplayListCodes group 2 row 1", Value([](F& f) { return f.DisplayListCodes[1][0]; }), "43"},
        {"DisplayListElements group 2 row 4", Value([](F& f) { return f.DisplayListElements[1][3]; }), "4"},
        {"DisplayListCodes group 1 row 1", Value([](F& f) { return f.DisplayListCodes[0][0]; }), "0"},
        {"row 1", CellOf(&F::ListMeasGrid1, 1, 1), "EFFi"},
        {"row 1 element", CellOf(&F::ListMeasGrid1, 2, 1), "1"},
        {"row 2", CellOf(&F::ListMeasGrid1, 1, 2), "P"},
        {"row 2 element", CellOf(&F::ListMeasGrid1, 2, 2), "2"},
        {"row 4", CellOf(&F::ListMeasGrid1, 1, 4), "VA"},
        {"row 4 element", CellOf(&F::ListMeasGrid1, 2, 4), "SIGMA"},
        {"row 5", CellOf(&F::ListMeasGrid1, 1, 5), "V"},
        {"row 5 element", CellOf(&F::ListMeasGrid1, 2, 5), ""},
        {"row 6", CellOf(&F::ListMeasGrid1, 1, 6), "V"},
        {"row 8", CellOf(&F::ListMeasGrid1, 1, 8), "V"},
        {"row 9", CellOf(&F::ListMeasGrid1, 1, 9), "THDV"},
        {"row 10", CellOf(&F::ListMeasGrid1, 1, 10), "THDI"},
        {"ListItemElements 4", SlotOf(&F::ListItemElements, 4), "3"},
        {"ListItemElements 5", SlotOf(&F::ListItemElements, 5), "4"},
        {"SentDisplayItems 2", SlotOf(&F::SentDisplayItems, 2), "1016"},
        {"SentDisplayItems 4", SlotOf(&F::SentDisplayItems, 4), "3019"},
        {"SentDisplayItems 7", SlotOf(&F::SentDisplayItems, 7), "1000"},
        {"WarnRangeTimer", Value([](F& f) { return f.WarnRangeTimer->Enabled() ? 1 : 0; }), "1"},
        {"RetryCount", Value([](F& f) { return f.ExchangeState.RetryCount.load(); }), "0"},
    };
    // The form was connected by hand above, but the checks from here on are the same as for the
    // other classes.
    ExpectAll(*form, rows);
    // The Ext2 range 5 of the crest factor 3 table: 1000 mV of sensor output.
    EXPECT_DOUBLE_EQ(form->RangeState.AdCurrentScale, 1000 * 3.0 / 32768);

    // The timer goes first, then the log, so that no tick can add to a log that has just been
    // cleared.
    form->WarnRangeTimer->SetEnabled(false);
    Instrument().ClearLog();
    // This run includes all twelve analog output channels and the VT, CT, SF and sensor ratio
    // setters for the elements chosen in the recalled page.
    RunEverySetter();
    EXPECT_EQ(Log(), Lines{});
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// Class 4 shares the cache layout of class 3, so the seed is reused and two fields of element 2
// are changed. The table then samples both kinds of setting, those of the element and those common
// to the two classes.
TEST_F(RecallPages, ClassFourKeepsTheFieldsOfElementTwo)
{
    // The shared seed has to run before the two changes, since its loop writes the same fields.
    Connect("QEL-4202", [](sim::SettingsState& s) {
        DistinctiveClassThree(s);
        // The loop in the seed gives element 2 a CT that is off. Turning it on makes the check box
        // visible proof, because element 2 is also the one shown on the scaling page.
        s.Scaling[2].CtOn = true;
        // Replaces the 4127 from the seed's loop. The sensor page shows element 3, so this value
        // is looked up in the cache and not in an edit.
        s.ExtRatio[2][1] = 7777;
    });
    ASSERT_TRUE(Completed());
    using namespace Settings34;
    // Only the rows that could differ from class 3 through the changed fields, plus a few common
    // ones; the voltage list, for example, still runs to 500 V.
    const std::vector<Expected> rows = {
        {"element 2 CT state", SlotOf(&F::SentSettings34, Scaling(2, ScalingEntry::CTState)), "1"},
        {"element 2 Ext2 ratio", SlotOf(&F::SentSettings34, ExtRatio(2, ExtRatioEntry::Ext2)), "7777"},
        {"RatioElementRadioGroup", ItemOf(&F::RatioElementRadioGroup), "2"},
        {"RatioCTCheck", CheckedOf(&F::RatioCTCheck), "checked"},
        {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "0.5"},
        {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "V"},
        {"VoltRangeConfig2", KeptOf(&F::VoltRangeConfig2), "[7.5V] 15V [30V] 75V [150V] 300V [500V]"},
        {"row 4 element", CellOf(&F::ListMeasGrid1, 2, 4), "SIGMA"},
        {"DACH10_Elem", Value([](F& f) { return f.DACH_Elem[10]->ItemIndex(); }), "3"},
        {"DAOptionFitted", Value([](F& f) { return f.DAOptionFitted; }), "1"},
    };
    ExpectAll(*form, rows);
    form->WarnRangeTimer->SetEnabled(false);
    Instrument().ClearLog();
    // Repeats the silent run for this class, since its setters may take other paths than those of
    // class 3 with the same settings.
    RunEverySetter();
    EXPECT_EQ(Log(), Lines{});
}

// The high-current edition keeps its sixth current range flag at byte 310, which only the longer
// first part of firmware 1.12 carries; under 1.11 that flag keeps what the window had.
TEST_F(RecallPages, TheHighCurrentEditionAtFirmwareElevenAndTwelve)
{
    // One firmware version with what it should lead to. Range6Flag is expected both in the kept
    // slot and in its backup, which must agree.
    struct Case {
        const char* Firmware;
        const char* CurrentKept;
        const char* Range6Flag;
    };
    // The instrument's sixth flag is 0 in both cases. Under V1.12 it arrives, so 60 A is shown
    // without brackets; under V1.11 it does not, and the window's own 1 leaves 60 A in brackets.
    const Case cases[] = {
        {"V1.12", "[1A] 2A [5A] 10A [20A] 60A", "0"},
        {"V1.11", "[1A] 2A [5A] 10A [20A] [60A]", "1"},
    };
    // The cases share one test body but not their window: the first ends with a sixth flag of 0,
    // and the second expects 1, which it could not find if that window were carried over.
    for (const Case& c : cases) {
        // Adds the firmware version to failure messages, as both passes run the same checks on the
        // same lines.
        SCOPED_TRACE(c.Firmware);
        // Connects at once, unlike the tests that pass false, and names the firmware the simulated
        // instrument should report.
        Connect(
            "QEL-4203-HC",
            [](sim::SettingsState& s) {
                // Under this crest factor the full scale equals the range label: the 60 A range
                // counts as 60000 mA. In the class 3 test, with choice 1, it is double the label.
                s.CrestFactor = 0;
                s.CurrentInput = 0;
                s.CurrentAuto = false;
                // The sixth range is put in use on purpose. Its label "60" must appear under both
                // versions, whether or not the range is recalled as kept.
                s.CurrentRange = 5;
                // Ranges 2, 4 and 6 are not kept. The flag of range 2 is expected as 0 under both
                // versions, which shows that the older firmware affects the sixth flag and not the
                // whole block.
                s.CurrentKept = {true, false, true, false, true, false};
                // Counted from 1, so 6 is the 60 A range, again independent of that range's own
                // flag.
                s.CurrentPeakOver = 6;
                // The all-elements choice has no unchanged test: its setters ask the instrument.
                s.ScalingElement = 1;
                s.ExtRatioElement = 1;
            },
            c.Firmware);
        // A failure here ends the test, so the second firmware is not tried if the first one does
        // not complete.
        ASSERT_TRUE(Completed());
        // The first three rows depend on the firmware and take their text from the case; the rest
        // must be the same for both.
        const std::vector<Expected> rows = {
            {"CurrentRangeConfig2", KeptOf(&F::CurrentRangeConfig2), c.CurrentKept},
            {"current range 6 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::CurrentKeep + 5),
             c.Range6Flag},
            {"its backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::LastSentCurrentKeep + 5),
             c.Range6Flag},
            {"current range 2 kept", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::CurrentKeep + 1), "0"},
            {"CurrentPeakOver", TextOf(&F::CurrentPeakOver), "60A"},
            {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "60"},
            {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "A"},
            {"SentCurrentRange", SlotOf(&F::SentSettings34, Settings34::SentCurrentRange), "5"},
        };
        ExpectAll(*form, rows);
        // The sixth range of the edition is the 60 A range.
        EXPECT_DOUBLE_EQ(form->RangeState.AdCurrentScale, 60000 * 3.0 / 32768);
        const std::vector<std::string> log = Log();
        // The first part of the settings memory must be asked for exactly once under either
        // firmware. A recall that fetched it again to find the missing flag would fail here.
        EXPECT_EQ(std::count(log.begin(), log.end(), ":RECALL:FRAM? 1"), 1);
        form->WarnRangeTimer->SetEnabled(false);
        Instrument().ClearLog();
        // Under V1.11 this also checks that the sixth flag, which was not recalled, agrees with
        // its backup: the skip list setter must find nothing to send.
        RunEverySetter();
        EXPECT_EQ(Log(), Lines{});
    }
}
