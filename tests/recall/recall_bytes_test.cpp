// The byte rules of the settings recall as tables: a dump as the simulated instrument writes it,
// single bytes patched, decoded and applied to a window laid out for the model, then what the
// controls, labels, range lists and caches show.
#include <string>
#include <utility>
#include <vector>

#include <QTemporaryDir>

#include "core/Models.h"
#include "recall/RecallFixture.h"
#include "recall/SettingsDump.h"
#include "support/FormFixture.h"

namespace {

using F = TQELForm;

// One row of a table: which window and instrument to set up, which bytes to change and what must
// show afterwards. Run uses the members in the order model and firmware, State, Before, Bytes,
// Rows, whatever their order here. The trailing members may be left out of an initialiser and then
// change nothing.
struct ByteCase {
    const char* Name;
    const char* Model;
    std::vector<std::pair<int, int>> Bytes; // byte n of the first part takes the value
    std::vector<Expected> Rows;
    // The window before the recall (values the recall must keep), and the instrument's memory.
    std::function<void(TQELForm&)> Before = {};
    // Changes the instrument's settings before its dump is written, so the values reach the window
    // through the dump text. Before, by contrast, acts on the window directly.
    std::function<void(sim::SettingsState&)> State = {};
    const char* Firmware = nullptr;
};

// Sets up a window and a simulated instrument of the same model and passes a settings dump from
// one to the other. UseModel has to run before Recall, because form, model and state belong
// together: a dump of one class must not reach the applier of another.
class RecallBytes : public FormTest
{
protected:
    // A fresh window laid out for the model, as identification leaves it.
    void UseModel(const std::string& name, const char* firmware)
    {
        // A new window for each case, so nothing recalled earlier can make a later case pass.
        // Anything a test sets on the form has to come after this call.
        form = std::make_unique<TQELForm>();
        model = SimModel(name);
        if (firmware != nullptr)
            model.Firmware = firmware;
        // The layout call takes no arguments and works from the form's own fields, so class, name,
        // firmware and high-current flag must be set first.
        form->ModelClass = model.ModelClass;
        form->ModelName = name;
        form->FirmwareVersion = sim::FirmwareNumber(model.Firmware);
        form->HighCurrentModel = model.HighCurrent ? 1 : 0;
        form->ApplyModelLayout();
        state = sim::DefaultSettingsState(model);
    }

    // The first part with the bytes patched, applied by the applier of the class.
    [[nodiscard]] ::testing::AssertionResult Recall(const std::vector<std::pair<int, int>>& bytes)
    {
        // Written from the current state, so changes to state must be made before. The patches are
        // then applied in the order given.
        std::string dump = sim::DumpText(state, model, 1);
        for (const auto& [n, value] : bytes)
            sim::PatchDumpByte(dump, n, value);
        // The class chooses both decoder and applier. The class 2 decoder also takes the model
        // name, and the one for classes 3 and 4 the firmware number and the high-current flag, so
        // the form must have been set up for this model.
        switch (model.ModelClass) {
        case 1: {
            std::optional<SettingsDump1> d = DecodeSettingsDump1(dump);
            // A refused dump comes back as a failed result instead of stopping the test here, so
            // the caller decides whether to go on: Run continues with the next case, other tests
            // wrap the call in ASSERT_TRUE.
            if (!d)
                return ::testing::AssertionFailure() << "the patched dump was refused";
            form->ApplyRecalledSettings1(*d);
            break;
        }
        case 2: {
            std::optional<SettingsDump2> d = DecodeSettingsDump2(dump, model.Model);
            if (!d)
                return ::testing::AssertionFailure() << "the patched dump was refused";
            form->ApplyRecalledSettings2(*d);
            break;
        }
        // Classes 3 and 4 share one dump format and one applier.
        default: {
            std::optional<SettingsDump34> d =
                DecodeSettingsDump34(dump, form->FirmwareVersion, form->HighCurrentModel != 0);
            if (!d)
                return ::testing::AssertionFailure() << "the patched dump was refused";
            form->ApplyRecalledSettings34(*d);
            break;
        }
        }
        return ::testing::AssertionSuccess();
    }

    void Run(const std::vector<ByteCase>& cases)
    {
        for (const ByteCase& c : cases) {
            SCOPED_TRACE(std::string(c.Model) + ": " + c.Name);
            UseModel(c.Model, c.Firmware);
            // State has to act before Recall, which writes the dump from it, and Before has to act
            // after UseModel, which replaces the form.
            if (c.State)
                c.State(state);
            if (c.Before)
                c.Before(*form);
            // A refused dump fails its case; the other cases still run.
            const ::testing::AssertionResult recalled = Recall(c.Bytes);
            EXPECT_TRUE(recalled);
            // After a refused dump nothing has been applied, so checking the rows would add
            // failures that say nothing new.
            if (recalled)
                ExpectAll(*form, c.Rows);
        }
    }

    sim::ModelInfo model;
    sim::SettingsState state;
};

// Builds a reader of one cache entry that looks up the window's class when it is called, so one
// row can serve cases of several classes. Each argument is an index into that class's own array; a
// table without cases of a class may pass 0 for it, and that 0 is not read. The indexes are
// captured by value, because the reader is called after this function has returned.
std::function<std::string(TQELForm&)> Cache(int Settings1Entry, int Settings2Entry, int Settings34Entry)
{
    return [=](TQELForm& f) {
        switch (f.ModelClass) {
        case 1:
            return std::to_string(f.SentSettings1[static_cast<size_t>(Settings1Entry)]);
        case 2:
            return std::to_string(f.SentSettings2[static_cast<size_t>(Settings2Entry)]);
        default:
            return std::to_string(f.SentSettings34[static_cast<size_t>(Settings34Entry)]);
        }
    };
}

const auto kMaxHoldSlot = Cache(Settings1::SentMaxHold, Settings2::SentMaxHold, Settings34::SentMaxHold);

} // namespace

// The byte sits at 81, 152 or 238 depending on the class. On classes 2 to 4 byte 0 gives 0 + 1 = 1
// and byte 2 gives 3; the group has no item 3 and shows item 1, so item and cache differ there.
// Class 1 stores 1 for byte 2 as well. The status label is red while the hold is on and gray
// otherwise.
TEST_F(RecallBytes, MaximumHoldPerClass)
{
    // Class 1: byte 1 is On, any other byte Off. Classes 2-4: byte 1 On, any other byte the item
    // byte + 1, which the group shows as its last item while the cache keeps the number.
    Run({
        {"0",
         "QEL-4102",
         {{81, 0}},
         {{"MaxHold", ItemOf(&F::MaxHold), "1"},
          {"slot", kMaxHoldSlot, "1"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab), kGray},
          {"report label", ColorOf(&F::ReportMeasMaxHoldStatusLab), kGray}}},
        {"1",
         "QEL-4102",
         {{81, 1}},
         {{"MaxHold", ItemOf(&F::MaxHold), "0"},
          {"slot", kMaxHoldSlot, "0"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab), kRed},
          {"report label", ColorOf(&F::ReportMeasMaxHoldStatusLab), kRed}}},
        {"2",
         "QEL-4102",
         {{81, 2}},
         {{"MaxHold", ItemOf(&F::MaxHold), "1"},
          {"slot", kMaxHoldSlot, "1"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab), kGray}}},
        {"0",
         "QEL-4201",
         {{152, 0}},
         {{"MaxHold1", ItemOf(&F::MaxHold1), "1"},
          {"twin", ItemOf(&F::TestReportMaxHold1), "1"},
          {"slot", kMaxHoldSlot, "1"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab1), kGray},
          {"report label", ColorOf(&F::ReportMeasMaxHoldStatusLab1), kGray}}},
        {"1",
         "QEL-4201",
         {{152, 1}},
         {{"MaxHold1", ItemOf(&F::MaxHold1), "0"},
          {"slot", kMaxHoldSlot, "0"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab1), kRed},
          {"report label", ColorOf(&F::ReportMeasMaxHoldStatusLab1), kRed}}},
        {"2",
         "QEL-4201",
         {{152, 2}},
         {{"MaxHold1", ItemOf(&F::MaxHold1), "1"},
          {"slot", kMaxHoldSlot, "3"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab1), kGray}}},
        {"0",
         "QEL-4203",
         {{238, 0}},
         {{"MaxHold1", ItemOf(&F::MaxHold1), "1"},
          {"slot", kMaxHoldSlot, "1"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab2), kGray}}},
        {"1",
         "QEL-4203",
         {{238, 1}},
         {{"MaxHold1", ItemOf(&F::MaxHold1), "0"},
          {"slot", kMaxHoldSlot, "0"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab2), kRed}}},
        {"2",
         "QEL-4202",
         {{238, 2}},
         {{"MaxHold1", ItemOf(&F::MaxHold1), "1"},
          {"slot", kMaxHoldSlot, "3"},
          {"label", ColorOf(&F::MeasMaxHoldStatusLab2), kGray}}},
    });
}

// Range bytes count from 1, which leaves 0 free to mean Auto. With Auto the byte names no range,
// so the window's own last range stays.
TEST_F(RecallBytes, AVoltageRangeByteOfNoughtIsAutoAndKeepsTheRange)
{
    // The window had range 2 with its scale factor; Auto leaves both and the group still selects it.
    auto before = [](TQELForm& f) {
        // The range goes into both RangeState and the cache entry, since the rows below check
        // both. SettingEntry finds the entry for the window's class, so one setup serves all three
        // cases.
        f.RangeState.RangeIndex[0] = 2;
        *f.SettingEntry(Setting::SentVoltRange) = 2;
        f.RangeState.AdVoltScale = 0.125;
    };
    const std::vector<Expected> kept = {
        {"SentVoltAuto", Cache(Settings1::SentVoltAuto, Settings2::SentVoltAuto, Settings34::SentVoltAuto),
         "1"},
        {"SentVoltRange",
         Cache(Settings1::SentVoltRange, Settings2::SentVoltRange, Settings34::SentVoltRange), "2"},
        {"RangeIndex", SlotOf(&TRangeState::RangeIndex, 0), "2"},
        {"scale factor", Value([](F& f) { return f.RangeState.AdVoltScale == 0.125 ? 1 : 0; }), "1"},
        {"auto label", ShownOf(&F::MeasVoltRangeAutoLab), "shown"},
    };
    auto with = [&](std::vector<Expected> rows) {
        rows.insert(rows.begin(), kept.begin(), kept.end());
        return rows;
    };
    // The first byte of each case is the voltage range, 0 for Auto. The second, 180, 61 or 63, is
    // the range-skip switch, which is on at 1; at 0 no case runs with skipping on. The range
    // groups are disabled under Auto but still mark item 2.
    Run({
        {"class 1",
         "QEL-4102",
         {{70, 0}, {180, 0}},
         with({{"VoltAutoCheckBox", CheckedOf(&F::VoltAutoCheckBox), "checked"},
               {"TestReportVoltAutoCheckBox", CheckedOf(&F::TestReportVoltAutoCheckBox), "checked"},
               {"VoltRange", EnabledOf(&F::VoltRange), "disabled"},
               {"TestReportVoltRange", EnabledOf(&F::TestReportVoltRange), "disabled"},
               {"report auto label", ShownOf(&F::ReportMeasVoltRangeAutoLab), "shown"},
               {"VoltRange selects the range kept", ItemOf(&F::VoltRange), "2"}}),
         before},
        {"class 2",
         "QEL-4201",
         {{53, 0}, {61, 0}},
         with({{"VoltAutoCheckBox1", CheckedOf(&F::VoltAutoCheckBox1), "checked"},
               {"TestReportVoltAutoCheckBox1", CheckedOf(&F::TestReportVoltAutoCheckBox1), "checked"},
               {"VoltRange1", EnabledOf(&F::VoltRange1), "disabled"},
               {"TestReportVoltRange1", EnabledOf(&F::TestReportVoltRange1), "disabled"},
               {"VoltRange1 selects the range kept", ItemOf(&F::VoltRange1), "2"}}),
         before},
        {"class 3",
         "QEL-4203",
         {{54, 0}, {63, 0}},
         with({{"VoltAutoCheckBox1", CheckedOf(&F::VoltAutoCheckBox1), "checked"},
               {"VoltRange2", EnabledOf(&F::VoltRange2), "disabled"},
               {"VoltRange2 selects the range kept", ItemOf(&F::VoltRange2), "2"}}),
         before},
    });
}

// The input byte, 151 on class 3 and 108 on class 2, is 1 for the shunt, 2 for Ext1 and 3 for
// Ext2. If the range byte of that input is 0, the three indexes stay; otherwise all three are
// written, and a 0 for an input not in use becomes index 0. The E edition differs: it uses the
// shunt whatever byte 108 says, and Ext2 keeps index 5 although its byte 3 would give 2.
TEST_F(RecallBytes, TheByteOfTheInputInUseDecidesAutoAndAFixedRangeWritesAllThreeIndexes)
{
    // The start indexes 5, 2 and 5 differ from, for example, the 2, 0 and 1 of the first case, so
    // an index left unwritten shows. Cache entries and RangeIndex are set alike, because the
    // recall has to keep or change both together.
    auto before = [](TQELForm& f) {
        *f.SettingEntry(Setting::SentCurrentRange) = 5;
        *f.SettingEntry(Setting::SentExt1Range) = 2;
        *f.SettingEntry(Setting::SentExt2Range) = 5;
        // Slot 0 is the voltage range, 1 the current range of the shunt, 2 Ext1 and 3 Ext2.
        f.RangeState.RangeIndex = {0, 5, 2, 5};
    };
    const auto currentAuto =
        Cache(Settings1::SentCurrentAuto, Settings2::SentCurrentAuto, Settings34::SentCurrentAuto);
    const auto current =
        Cache(Settings1::SentCurrentRange, Settings2::SentCurrentRange, Settings34::SentCurrentRange);
    const auto ext1 = Cache(0, Settings2::SentExt1Range, Settings34::SentExt1Range);
    const auto ext2 = Cache(0, Settings2::SentExt2Range, Settings34::SentExt2Range);
    auto indexes = [](F& f) {
        return std::to_string(f.RangeState.RangeIndex[1]) + " " + std::to_string(f.RangeState.RangeIndex[2]) +
               " " + std::to_string(f.RangeState.RangeIndex[3]);
    };
    // In the first case bytes 3, 0 and 2 give indexes 2, 0 and 1. The scale factor is the range in
    // thousandths times the crest factor, divided by 32768: the 2 A range gives 2000 * 3 / 32768 =
    // 0.18310546875, the 5 V range 5000 * 3 / 32768 = 0.457763671875. Both are exact in binary
    // because the divisor is a power of two, so they can be compared with ==.
    Run({
        // Crest factor 3 throughout (byte 44 or 43 = 1).
        {"shunt fixed, the others' zero bytes give 0",
         "QEL-4203",
         {{44, 1}, {151, 1}, {55, 3}, {56, 0}, {57, 2}},
         {{"SentCurrentAuto", currentAuto, "0"},
          {"SentCurrentRange", current, "2"},
          {"SentExt1Range", ext1, "0"},
          {"SentExt2Range", ext2, "1"},
          {"RangeIndex", indexes, "2 0 1"},
          {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "2"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "A"},
          {"CurrentRange2", EnabledOf(&F::CurrentRange2), "enabled"},
          {"Ext1Range", EnabledOf(&F::Ext1Range), "disabled"},
          {"scale factor of the 2 A range",
           Value([](F& f) { return f.RangeState.AdCurrentScale == 2000 * 3.0 / 32768; }), "1"}},
         before},
        {"Ext1 in use on Auto: no index changes",
         "QEL-4203",
         {{44, 1}, {151, 2}, {55, 3}, {56, 0}, {57, 2}},
         {{"SentCurrentAuto", currentAuto, "1"},
          {"SentCurrentRange", current, "5"},
          {"SentExt1Range", ext1, "2"},
          {"SentExt2Range", ext2, "5"},
          {"RangeIndex", indexes, "5 2 5"},
          {"CurrentAutoCheckBox1", CheckedOf(&F::CurrentAutoCheckBox1), "checked"},
          {"MeasCurrentRangeAutoLab", ShownOf(&F::MeasCurrentRangeAutoLab), "shown"},
          {"CurrentRange2", EnabledOf(&F::CurrentRange2), "disabled"},
          {"Ext1Range", EnabledOf(&F::Ext1Range), "disabled"},
          {"Ext2Range", EnabledOf(&F::Ext2Range), "disabled"}},
         before},
        {"Ext2 range index 4",
         "QEL-4203",
         {{44, 1}, {151, 3}, {55, 0}, {56, 0}, {57, 5}},
         {{"RangeIndex", indexes, "0 0 4"},
          {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "1"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "V"}},
         before},
        {"class 2 Ext1 fixed",
         "QEL-4201",
         {{43, 1}, {108, 2}, {54, 0}, {55, 2}, {56, 0}},
         {{"RangeIndex", indexes, "0 1 0"},
          {"SentExt1Range", ext1, "1"},
          {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "5"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "V"},
          {"ReportMeasCurrentRangeUnitLab", CaptionOf(&F::ReportMeasCurrentRangeUnitLab), "V"},
          {"Ext1Range", EnabledOf(&F::Ext1Range), "enabled"},
          {"TestReportExt1Range", EnabledOf(&F::TestReportExt1Range), "enabled"},
          {"TestReportCurrentRange1", EnabledOf(&F::TestReportCurrentRange1), "disabled"},
          {"scale factor of the 5 V range",
           Value([](F& f) { return f.RangeState.AdCurrentScale == 5000 * 3.0 / 32768; }), "1"}},
         before},
        {"class 2 Ext2 index 3",
         "QEL-4201",
         {{43, 1}, {108, 3}, {56, 4}},
         {{"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "500"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "mV"}}},
        {"class 2 Ext2 index 4",
         "QEL-4201",
         {{43, 1}, {108, 3}, {56, 5}},
         {{"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "1"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "V"}}},
        {"class 2 shunt CF6 index 6",
         "QEL-4201",
         {{43, 2}, {108, 1}, {54, 7}},
         {{"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "250"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "mA"}}},
        {"class 2 shunt CF6 index 7",
         "QEL-4201",
         {{43, 2}, {108, 1}, {54, 8}},
         {{"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "0.5"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "A"}}},
        // The edition measures through the shunt whatever byte 108 says.
        {"E edition with byte 108 = 3",
         "QEL-4201E",
         {{43, 1}, {108, 3}, {54, 3}, {55, 3}, {56, 3}},
         {{"ExtState", ItemOf(&F::ExtState), "0"},
          {"RangeIndex", indexes, "2 2 5"},
          {"SentExt1Range", ext1, "2"},
          {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "20"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "mA"}},
         before},
    });
}

// A range byte beyond its input's table names no range: nothing of that input's range changes and
// no label table is read past its end. A peak-over byte beyond the table leaves its chooser naming none.
TEST_F(RecallBytes, RangeAndPeakOverBytesBeyondTheTableNameNoRange)
{
    // Puts recognisable values where the recall could write. The captions are texts no range has,
    // and 0.25 and 0.5 are exact in binary, so an unwanted write shows in the rows of unchanged.
    auto before = [](TQELForm& f) {
        *f.SettingEntry(Setting::SentVoltRange) = 1;
        *f.SettingEntry(Setting::SentCurrentRange) = 1;
        f.RangeState.RangeIndex = {1, 1, 1, 1};
        f.RangeState.AdVoltScale = 0.25;
        f.RangeState.AdCurrentScale = 0.5;
        f.MeasVoltRangeLab->SetCaption("before");
        f.MeasCurrentRangeLab->SetCaption("before");
        f.MeasCurrentRangeUnitLab->SetCaption("unit");
    };
    // Expected after the cases whose range bytes lie past the table. SentVoltAuto is 0 because a
    // byte other than 0 does not mean Auto, even if it names no range. RangeIndex packs two
    // indexes as tens and units, so 1 and 1 read 11.
    const std::vector<Expected> unchanged = {
        {"SentVoltRange",
         Cache(Settings1::SentVoltRange, Settings2::SentVoltRange, Settings34::SentVoltRange), "1"},
        {"SentCurrentRange",
         Cache(Settings1::SentCurrentRange, Settings2::SentCurrentRange, Settings34::SentCurrentRange), "1"},
        {"RangeIndex",
         Value([](F& f) { return f.RangeState.RangeIndex[0] * 10 + f.RangeState.RangeIndex[1]; }), "11"},
        {"scale factors",
         Value([](F& f) { return f.RangeState.AdVoltScale == 0.25 && f.RangeState.AdCurrentScale == 0.5; }),
         "1"},
        {"MeasVoltRangeLab", CaptionOf(&F::MeasVoltRangeLab), "before"},
        {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "before"},
        {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "unit"},
        {"SentVoltAuto", Cache(Settings1::SentVoltAuto, Settings2::SentVoltAuto, Settings34::SentVoltAuto),
         "0"},
    };
    // Class 1 has 6 voltage and 12 current ranges, so bytes 7 and 13 are the first past its
    // tables; on class 3, with 7 and 6 ranges, they are 8 and 7. 255 tries the largest byte. A
    // peak-over byte is treated differently: its chooser shows no text, yet the raw number is kept
    // in RangeSkipFlags, as the rows with 7 and 255 show.
    Run({
        {"class 1", "QEL-4102", {{70, 7}, {71, 13}}, unchanged, before},
        {"class 2",
         "QEL-4201",
         {{53, 7}, {108, 1}, {54, 13}, {68, 7}, {81, 13}, {85, 4}, {92, 255}},
         {unchanged.begin(), unchanged.end()},
         before},
        {"class 3",
         "QEL-4203",
         {{54, 8}, {151, 1}, {55, 7}, {71, 8}, {78, 7}},
         {unchanged.begin(), unchanged.end()},
         before},
        {"class 2 peak-over choosers",
         "QEL-4201",
         {{68, 7}, {81, 13}, {85, 4}, {92, 255}},
         {{"VoltPeakOver", TextOf(&F::VoltPeakOver), ""},
          {"CurrentPeakOver", TextOf(&F::CurrentPeakOver), ""},
          {"Ext1PeakOver", TextOf(&F::Ext1PeakOver), ""},
          {"Ext2PeakOver", TextOf(&F::Ext2PeakOver), ""},
          {"the slot takes the byte", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::VoltPeakOver), "7"},
          {"and its backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip2::LastSentExt2PeakOver), "255"}}},
        {"class 3 peak-over choosers",
         "QEL-4203-HC",
         {{71, 8}, {78, 7}},
         {{"VoltPeakOver", TextOf(&F::VoltPeakOver), ""},
          {"CurrentPeakOver", TextOf(&F::CurrentPeakOver), ""}}},
        // The other inputs' bytes beyond their tables change nothing either.
        {"class 2 inactive inputs",
         "QEL-4201",
         {{108, 1}, {54, 3}, {55, 4}, {56, 7}},
         {{"RangeIndex", Value([](F& f) {
               // Packs current, Ext1 and Ext2 into one number. Byte 3 gives current index 2, while
               // Ext1 and Ext2 keep the 1 set before, hence 211. The cache row below expects 0 and
               // not 1, because before sets no cache entry for Ext1.
               return f.RangeState.RangeIndex[1] * 100 + f.RangeState.RangeIndex[2] * 10 +
                      f.RangeState.RangeIndex[3];
           }),
           "211"},
          {"SentExt1Range", Cache(0, Settings2::SentExt1Range, 0), "0"}},
         before},
    });
}

// The crest factor byte is 42, 43 or 44 by class; 1 means CF3, 2 CF6 and 3 CF6A, and the cache
// holds the byte less one. It decides the captions of the range lists as well as the readout, so
// what a range byte shows depends on both bytes.
TEST_F(RecallBytes, CrestFactorCaptionsAndReadouts)
{
    // Skipping on with every range kept.
    std::vector<std::pair<int, int>> allKept1 = {{180, 1}};
    // The 18 flags from 181 to 198 match the 6 voltage and 12 current ranges of class 1.
    for (int n = 181; n <= 198; ++n)
        allKept1.emplace_back(n, 1);
    auto with = [](std::vector<std::pair<int, int>> bytes, std::initializer_list<std::pair<int, int>> more) {
        bytes.insert(bytes.end(), more);
        return bytes;
    };
    // CF6 halves the ranges of CF3, such as 5mA to 2.5mA or 60A to 30A. The unit therefore changes
    // at another place: current byte 7 is index 6, which is 0.5 A under CF3 but 250 mA under CF6,
    // where 0.5 A comes one byte later. CF6A shows halved ranges too. KeptOf writes a kept range
    // in brackets; ItemsOf lists the captions alone.
    Run({
        {"class 1 CF6",
         "QEL-4102",
         with(allKept1, {{42, 2}}),
         {{"CurrentRangeConfig", KeptOf(&F::CurrentRangeConfig),
           "[2.5mA] [5mA] [10mA] [25mA] [50mA] [100mA] [250mA] [0.5A] [1A] [2.5A] [5A] [10A]"},
          {"CrestFactorSetting", Cache(Settings1::CrestFactorSetting, 0, 0), "1"},
          {"MeasCFStatusLab", CaptionOf(&F::MeasCFStatusLab), "CF6"}}},
        {"class 1 CF3",
         "QEL-4102",
         with(allKept1, {{42, 1}, {71, 7}}),
         {{"CurrentRangeConfig", KeptOf(&F::CurrentRangeConfig),
           "[5mA] [10mA] [20mA] [50mA] [100mA] [200mA] [0.5A] [1A] [2A] [5A] [10A] [20A]"},
          {"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "0.5"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "A"},
          {"ReportMeasCurrentRangeUnitLab", CaptionOf(&F::ReportMeasCurrentRangeUnitLab), "A"},
          {"ReportMeasCFStatusLab", CaptionOf(&F::ReportMeasCFStatusLab), "CF3"}}},
        {"class 1 CF6 current byte 7",
         "QEL-4102",
         {{42, 2}, {71, 7}},
         {{"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "250"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "mA"}}},
        {"class 1 CF6 current byte 8",
         "QEL-4102",
         {{42, 2}, {71, 8}},
         {{"MeasCurrentRangeLab", CaptionOf(&F::MeasCurrentRangeLab), "0.5"},
          {"MeasCurrentRangeUnitLab", CaptionOf(&F::MeasCurrentRangeUnitLab), "A"}}},
        {"class 2 CF6A",
         "QEL-4201",
         {{43, 3}, {53, 2}},
         {{"MeasCFStatusLab1", CaptionOf(&F::MeasCFStatusLab1), "CF6A"},
          {"CrestFactorSetting", Cache(0, Settings2::CrestFactorSetting, 0), "2"},
          {"MeasVoltRangeLab", CaptionOf(&F::MeasVoltRangeLab), "15"},
          {"VoltRangeConfig1 items", ItemsOf(&F::VoltRangeConfig1), "7.5V 15V 30V 75V 150V 300V"},
          {"Ext1RangeConfig items", ItemsOf(&F::Ext1RangeConfig), "1.25V 2.5V 5V"}}},
        {"class 3 voltage byte 7 under CF6",
         "QEL-4203",
         {{44, 2}, {54, 7}},
         {{"MeasVoltRangeLab", CaptionOf(&F::MeasVoltRangeLab), "500"},
          {"SentVoltRange", Cache(0, 0, Settings34::SentVoltRange), "6"},
          {"MeasCFStatusLab2", CaptionOf(&F::MeasCFStatusLab2), "CF6"}}},
        {"high-current CF6 peak-over 6",
         "QEL-4203-HC",
         {{44, 2}, {78, 6}},
         {{"CurrentRangeConfig2 items", ItemsOf(&F::CurrentRangeConfig2), "0.5A 1A 2.5A 5A 10A 30A"},
          {"CurrentPeakOver", TextOf(&F::CurrentPeakOver), "30A"}}},
        {"high-current CF3 peak-over 6",
         "QEL-4202-HC",
         {{44, 1}, {78, 6}},
         {{"CurrentRangeConfig2 items", ItemsOf(&F::CurrentRangeConfig2), "1A 2A 5A 10A 20A 60A"},
          {"CurrentPeakOver", TextOf(&F::CurrentPeakOver), "60A"}}},
    });
}

// A skip flag counts as set at 1 alone; a 2 is stored as 0, both in the flag and in its backup. If
// the raw byte reached the slots, a test for non-zero would take the range as kept.
TEST_F(RecallBytes, SkipFlagsOfTwoAreNotKept)
{
    // On class 1 State clears the kept voltage ranges first, so 30V is in brackets because of byte
    // 182 alone. On class 2 bytes 62 to 64 belong to 15V, 30V and 60V. Dropping 60V takes it out
    // of the peak-over list, yet byte 68 = 3 still makes the chooser show 60V as its text. On
    // class 3 the switch is on and the input is Ext2, which gives the caption Ext2-Range-Config.
    Run({
        {"class 1",
         "QEL-4102",
         {{180, 2}, {181, 2}, {182, 1}},
         {{"VoltRangeConfig", KeptOf(&F::VoltRangeConfig), "15V [30V] 60V 150V 300V 600V"},
          {"skipping off", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::On), "0"},
          {"VAConfigCheckBox", CheckedOf(&F::VAConfigCheckBox), "clear"},
          {"MeasVoltRangeGroupBox", CaptionOf(&F::MeasVoltRangeGroupBox), "V-Range"},
          {"range 1 flag", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::VoltKeep), "0"},
          {"its backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip1::LastSentVoltKeep), "0"}},
         {},
         [](sim::SettingsState& s) { s.VoltKept.fill(false); }},
        // The chooser names range 3 though it is not kept; the caption ignores the input while off.
        {"class 2",
         "QEL-4201",
         {{61, 2}, {108, 2}, {43, 1}, {62, 2}, {63, 1}, {64, 2}, {68, 3}},
         {{"VoltRangeConfig1", KeptOf(&F::VoltRangeConfig1), "15V [30V] 60V [150V] [300V] [600V]"},
          {"VoltPeakOver items", ItemsOf(&F::VoltPeakOver), "Off 30V 150V 300V 600V"},
          {"VoltPeakOver", TextOf(&F::VoltPeakOver), "60V"},
          {"MeasCurrentRangeGroupBox", CaptionOf(&F::MeasCurrentRangeGroupBox), "I-Range"},
          {"ReportMeasCurrentRangeGroupBox", CaptionOf(&F::ReportMeasCurrentRangeGroupBox), "I-Range"}}},
        {"class 3",
         "QEL-4203",
         {{63, 1}, {151, 3}, {44, 1}, {79, 2}, {80, 1}, {81, 0}},
         {{"Ext1RangeConfig", KeptOf(&F::Ext1RangeConfig), "2.5V [5V] 10V"},
          {"Ext1 range 1 backup", SlotOf(&TRangeState::RangeSkipFlags, RangeSkip34::LastSentExt1Keep), "0"},
          {"MeasCurrentRangeGroupBox", CaptionOf(&F::MeasCurrentRangeGroupBox), "Ext2-Range-Config"}}},
    });
}

// Several bytes here count from 1 and reach the cache less one: update rate byte 1 and averaging
// byte 1 are both stored as 0. Update rate byte 0 gives -1 and changes no text, so that case
// expects the caption the window starts with, letter for letter. Values also decide which controls
// are enabled: the update time-out opens with Auto, and the harmonic order closes when harmonics
// are off.
TEST_F(RecallBytes, MeasuringSettings)
{
    // Pairs of bytes are high byte first. Set time 1, 2, 3, 4 is 1 * 256 + 2 = 258 hours, 3
    // minutes and 4 seconds: 258 * 3600 + 3 * 60 + 4 = 928984. A ratio has two pairs, whole part
    // and thousandths: 0, 1, 1, 244 is 1 * 1000 + 256 + 244 = 1500, shown as 1.500. Read as one
    // 32-bit number it would be 66036. Class 1 time bytes 0, 1, 30, 15 give 3600 + 1800 + 15 =
    // 5415.
    Run({
        {"class 2 update rate Auto",
         "QEL-4201",
         {{47, 9}},
         {{"MeasUpdateStatusLab", CaptionOf(&F::MeasUpdateStatusLab), "Update Auto"},
          {"colour", ColorOf(&F::MeasUpdateStatusLab), kRed},
          {"ReportMeasUpdateStatusLab", CaptionOf(&F::ReportMeasUpdateStatusLab), "Update Auto"},
          {"UpdateTimeOutSetup", EnabledOf(&F::UpdateTimeOutSetup), "enabled"},
          {"TestReportUpdateTimeOutSetup", EnabledOf(&F::TestReportUpdateTimeOutSetup), "enabled"}}},
        {"class 2 update rate 0.1 s",
         "QEL-4201",
         {{47, 1}},
         {{"MeasUpdateStatusLab", CaptionOf(&F::MeasUpdateStatusLab), "Update 0.1s"},
          {"colour", ColorOf(&F::MeasUpdateStatusLab), kLime},
          {"SentUpdateRate", Cache(0, Settings2::SentUpdateRate, 0), "0"},
          {"UpdateTimeOutSetup", EnabledOf(&F::UpdateTimeOutSetup), "disabled"}}},
        {"class 2 update rate byte 0 leaves the text",
         "QEL-4201",
         {{47, 0}},
         {{"MeasUpdateStatusLab", CaptionOf(&F::MeasUpdateStatusLab), "Updata 0.25"},
          {"SentUpdateRate", Cache(0, Settings2::SentUpdateRate, 0), "-1"}}},
        {"class 3 update rate Auto",
         "QEL-4203",
         {{48, 9}},
         {{"MeasUpdateStatusLab1", CaptionOf(&F::MeasUpdateStatusLab1), "Update Auto"},
          {"colour", ColorOf(&F::MeasUpdateStatusLab1), kRed},
          {"UpdateTimeOutSyncSetupComboBox", EnabledOf(&F::UpdateTimeOutSyncSetupComboBox), "enabled"}}},
        {"class 2 harmonics OFF",
         "QEL-4201",
         {{45, 3}},
         {{"MeasHrmStatusLab", CaptionOf(&F::MeasHrmStatusLab), ""},
          {"colour", ColorOf(&F::MeasHrmStatusLab), kBlack},
          {"ReportMeasHrmStatusLab colour", ColorOf(&F::ReportMeasHrmStatusLab), kBlack},
          {"HarmOrderSetupEdit", EnabledOf(&F::HarmOrderSetupEdit), "disabled"},
          {"HarmOrderSetupEdit colours", EditColorsOf(&F::HarmOrderSetupEdit), "#808080 #808080"},
          {"TestReportHarmOrderSetupEdit", EnabledOf(&F::TestReportHarmOrderSetupEdit), "disabled"}}},
        {"class 2 synchronisation off",
         "QEL-4201",
         {{40, 3}},
         {{"MeasSyncStatusLab", CaptionOf(&F::MeasSyncStatusLab), ""},
          {"colour", ColorOf(&F::MeasSyncStatusLab), kBlack}}},
        {"class 3 harmonics IEC",
         "QEL-4203",
         {{46, 1}},
         {{"MeasHrmStatusLab1", CaptionOf(&F::MeasHrmStatusLab1), "HRM.I"},
          {"HarmSyncStepComboBox", EnabledOf(&F::HarmSyncStepComboBox), "enabled"}}},
        {"class 1 averaging 1",
         "QEL-4102",
         {{44, 1}},
         {{"MeasAvgStatusLab", CaptionOf(&F::MeasAvgStatusLab), "AVG-1"},
          {"ReportMeasAvgStatusLab", CaptionOf(&F::ReportMeasAvgStatusLab), "AVG-1"},
          {"SentAvgCount", Cache(Settings1::SentAveraging, 0, 0), "0"}}},
        {"class 3 averaging type 2",
         "QEL-4203",
         {{60, 2}, {59, 2}},
         {{"AvgType", ItemOf(&F::AvgType), "1"},
          {"TestReportAvgType", ItemOf(&F::TestReportAvgType), "1"},
          {"SentAvgType", Cache(0, 0, Settings34::SentAveragingType), "1"},
          {"MeasAvgStatusLab2 colour", ColorOf(&F::MeasAvgStatusLab2), kGray},
          {"AvgCount", EnabledOf(&F::AvgCount), "disabled"}}},
        {"class 2 averaging off",
         "QEL-4201",
         {{57, 2}, {59, 4}},
         {{"MeasAvgStatusLab1", CaptionOf(&F::MeasAvgStatusLab1), "AVG-64"},
          {"colour", ColorOf(&F::MeasAvgStatusLab1), kGray},
          {"TestReportAvgType", EnabledOf(&F::TestReportAvgType), "disabled"}}},
        {"class 1 integrator Manual",
         "QEL-4102",
         {{60, 1}},
         {{"IntegSetTimeBox", EnabledOf(&F::IntegSetTimeBox), "disabled"}}},
        {"class 1 integrator Standard",
         "QEL-4102",
         {{60, 2}},
         {{"IntegSetTimeBox", EnabledOf(&F::IntegSetTimeBox), "enabled"}}},
        {"class 2 set time bytes 1, 2, 3, 4",
         "QEL-4201",
         {{143, 1}, {144, 2}, {145, 3}, {146, 4}},
         {{"IntegSetTimeHHEdit", TextOf(&F::IntegSetTimeHHEdit), "258"},
          {"IntegSetTimeMMEdit", TextOf(&F::IntegSetTimeMMEdit), "3"},
          {"IntegSetTimeSSEdit", TextOf(&F::IntegSetTimeSSEdit), "4"},
          {"IntegSetSeconds", Value([](F& f) { return f.IntegState.IntegSetSeconds; }), "928984"}}},
        {"class 1 ratio bytes 0, 1, 1, 244 and 0, 0, 0, 1",
         "QEL-4102",
         {{47, 0}, {48, 1}, {49, 1}, {50, 244}, {52, 0}, {53, 0}, {54, 0}, {55, 1}},
         {{"PTEdit", TextOf(&F::PTEdit), "1.500"},
          {"PT ratio", Cache(Settings1::PtCtRatio(PtCtEntry::PT), 0, 0), "1500"},
          {"CTEdit", TextOf(&F::CTEdit), "0.001"},
          {"CT ratio", Cache(Settings1::PtCtRatio(PtCtEntry::CT), 0, 0), "1"}}},
        {"class 1 time bytes 0, 1, 30, 15",
         "QEL-4102",
         {{62, 0}, {63, 1}, {64, 30}, {65, 15}},
         {{"IntegSetTimeHHEdit", TextOf(&F::IntegSetTimeHHEdit), "1"},
          {"IntegSetSeconds", Value([](F& f) { return f.IntegState.IntegSetSeconds; }), "5415"}}},
    });
}

// Byte 90 chooses the element shown, 1 for All, which is item 0 and scaling index 0. The status
// label follows elements 1 to 3 and not All, so states that are on for All alone leave it gray.
TEST_F(RecallBytes, ScalingElementsAndAnalogOutputChannels)
{
    // Element A's states on, elements 1-3 off; the SF ratio of the element shown is 2.25.
    auto elementA = [](sim::SettingsState& s) {
        // Clears every element first, so no state left on by the default settings can light the
        // label.
        for (sim::ScalingState& element : s.Scaling)
            element = {};
        // Three pairs of on state and ratio in thousandths. The second pair is CT, whose 3000
        // shows as 3.000.
        s.Scaling[0] = {true, 1000, true, 3000, true, 1000};
    };
    // The SF ratio is coded in two byte pairs like PT and CT: 0, 2, 0, 250 is 2 * 1000 + 250 =
    // 2250, and it replaces the 1000 of the state. For the output channels the channel number is
    // the array index, and item and element bytes are stored less one: 3 becomes 2 (P) and 4
    // becomes 3 (Sigma).
    Run({
        {"All does not light the label",
         "QEL-4203",
         {{90, 1}, {102, 0}, {103, 2}, {104, 0}, {105, 250}},
         {{"RatioElementRadioGroup", ItemOf(&F::RatioElementRadioGroup), "0"},
          {"RatioSFEdit", TextOf(&F::RatioSFEdit), "2.250"},
          {"RatioCTEdit", TextOf(&F::RatioCTEdit), "3.000"},
          {"RatioCTCheck", CheckedOf(&F::RatioCTCheck), "checked"},
          {"SF ratio of All", Cache(0, 0, Settings34::Scaling(0, ScalingEntry::SFRatio)), "2250"},
          {"MeasScalingStatusLab", ColorOf(&F::MeasScalingStatusLab), kGray}},
         {},
         elementA},
        {"an element on lights it",
         "QEL-4203",
         {{90, 1}, {136, 1}},
         {{"MeasScalingStatusLab", ColorOf(&F::MeasScalingStatusLab), kLime}},
         {},
         elementA},
        {"channel 10 on P and Sigma",
         "QEL-4203",
         {{201, 3}, {213, 4}},
         {{"DACH10_1", Value([](F& f) { return f.DACH_1[10]->Text() == "P" ? 1 : 0; }), "1"},
          {"DACH10_Elem", Value([](F& f) { return f.DACH_Elem[10]->Text() == "Sigma" ? 1 : 0; }), "1"},
          {"item slot", Cache(0, 0, Settings34::DAChannelItem(10)), "2"},
          {"element slot", Cache(0, 0, Settings34::DAChannelElement(10)), "3"}}},
        {"class 2 channel 3",
         "QEL-4201",
         {{127, 14}},
         {{"DACH3", Value([](F& f) { return f.DACH[3]->Text() == "WP-" ? 1 : 0; }), "1"},
          {"slot", Cache(0, Settings2::DAChannel(3), 0), "13"}}},
    });
}

TEST_F(RecallBytes, IntegrationPicturesByElement)
{
    // The picture names are appended directly, so the folder must end with a slash; the temporary
    // folder further down gets its slash added by hand.
    const std::string folder = TESSIVAR_PATTERN_VIEW_DIR;
    struct Case {
        int Byte;
        const char* First;
        const char* Second;
    };
    const Case cases[] = {
        {1, "IntegDisplayElem1.bmp", "IntegDisplay1Elem1.bmp"},
        {2, "IntegDisplayElem2.bmp", "IntegDisplay1Elem2.bmp"},
        {3, "IntegDisplayElem3.bmp", "IntegDisplay1Elem3.bmp"},
        {4, "IntegDisplayElemSigma.bmp", "IntegDisplay1ElemSigma.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Byte);
        UseModel("QEL-4203", nullptr);
        // Set after UseModel, which replaces the form, and before Recall, which loads the
        // pictures.
        form->PatternViewFolder = folder;
        ASSERT_TRUE(Recall({{235, c.Byte}}));
        EXPECT_EQ(form->IntegElementRadioGroup->ItemIndex(), c.Byte - 1);
        EXPECT_EQ(form->IntegDisplayElem->FileName().toStdString(), folder + c.First);
        EXPECT_EQ(form->IntegDisplay1Elem->FileName().toStdString(), folder + c.Second);
        EXPECT_EQ(form->IntegDisplay2Elem->FileName().toStdString(), folder + c.Second);
        // The name alone would not prove that the file was read; a failed load leaves the picture
        // empty, as the last part shows.
        EXPECT_FALSE(form->IntegDisplayElem->Empty());
    }
    // "All" and a byte without element have no pictures: those of before stay.
    for (int byte : {5, 0, 9}) {
        SCOPED_TRACE(byte);
        UseModel("QEL-4203", nullptr);
        form->PatternViewFolder = folder;
        // Element 2 is recalled first on the same window, so there is a picture the second recall
        // could wrongly replace or clear.
        ASSERT_TRUE(Recall({{235, 2}}));
        ASSERT_TRUE(Recall({{235, byte}}));
        EXPECT_EQ(form->IntegDisplayElem->FileName().toStdString(), folder + "IntegDisplayElem2.bmp");
    }
    // Looks at the window of the loop's last pass, so 9 has to stay the last byte in the list.
    EXPECT_EQ(form->IntegElementRadioGroup->ItemIndex(), 4) << "byte 9 shows the last item";
    // Pictures that cannot be read leave empty frames, and the recall goes on to its last step.
    QTemporaryDir empty;
    UseModel("QEL-4203", nullptr);
    form->PatternViewFolder = empty.path().toStdString() + "/";
    ASSERT_TRUE(Recall({{235, 4}}));
    for (TImage* picture : {form->IntegDisplayElem, form->IntegDisplay1Elem, form->IntegDisplay2Elem})
        EXPECT_TRUE(picture->Empty());
    // A picture that cannot be loaded must not interrupt the recall with a message box.
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

// On class 1 byte 72 chooses between DC and AC, so the same item byte 0 in row 1 reads Vdc with 72
// = 1 and Vrms with 72 = 2.
TEST_F(RecallBytes, ListRowsOfClassesOneAndTwo)
{
    // Class 1 translates the item byte: 21 is THDV and is stored as 17. Class 2 stores the byte as
    // it came, such as 43 for row 4. Bytes 43 and 5 have no name on class 2; their cells must be
    // empty, but the codes are still stored.
    Run({
        {"class 1 DC",
         "QEL-4102",
         {{72, 1}, {73, 0}, {74, 21}, {75, 5}, {76, 4}},
         {{"row 1", CellOf(&F::ListMeasGrid, 1, 1), "Vdc"},
          {"row 2", CellOf(&F::ListMeasGrid, 1, 2), "THDV"},
          {"row 3", CellOf(&F::ListMeasGrid, 1, 3), "I-pk"},
          {"row 4", CellOf(&F::ListMeasGrid, 1, 4), "Idc"},
          {"ListItemCodes 2", SlotOf(&F::ListItemCodes, 2), "17"}}},
        {"class 1 AC", "QEL-4102", {{72, 2}, {73, 0}}, {{"row 1", CellOf(&F::ListMeasGrid, 1, 1), "Vrms"}}},
        // A code without a name leaves its name cell empty, not the row above's.
        {"class 2",
         "QEL-4201",
         {{155, 4}, {156, 21}, {157, 41}, {158, 43}, {159, 6}, {160, 5}},
         {{"row 1", CellOf(&F::ListMeasGrid, 1, 1), "I"},
          {"row 2", CellOf(&F::ListMeasGrid, 1, 2), "THDV"},
          {"row 3", CellOf(&F::ListMeasGrid, 1, 3), "MCR"},
          {"row 4", CellOf(&F::ListMeasGrid, 1, 4), ""},
          {"ListItemCodes 4", SlotOf(&F::ListItemCodes, 4), "43"},
          {"row 5", CellOf(&F::ListMeasGrid, 1, 5), "I+pk"},
          {"row 6", CellOf(&F::ListMeasGrid, 1, 6), ""},
          {"SentDisplayItems 6", SlotOf(&F::SentDisplayItems, 6), "5"}}},
    });
}

// The second part of classes 3 and 4: the tables of every group and the rows of the group in view.
TEST_F(RecallBytes, DisplayListRows)
{
    struct Case {
        const char* Name;
        // The firmware version changes how some item bytes are taken, so each case fixes it.
        const char* Firmware;
        std::vector<std::pair<int, int>> Bytes;
        std::vector<Expected> Rows;
    };
    // Five checks for one row: name and element in the grid, the code in both ListItemCodes and
    // SentDisplayItems, which must agree, and the element slot.
    auto rowsOf = [](int row, const char* name, const char* element, const char* code,
                     const char* elementSlot) {
        const std::string r = std::to_string(row);
        return std::vector<Expected>{
            {"row " + r, CellOf(&F::ListMeasGrid1, 1, row), name},
            {"row " + r + " element", CellOf(&F::ListMeasGrid1, 2, row), element},
            {"ListItemCodes " + r, SlotOf(&F::ListItemCodes, static_cast<size_t>(row)), code},
            {"SentDisplayItems " + r, SlotOf(&F::SentDisplayItems, static_cast<size_t>(row)), code},
            {"ListItemElements " + r, SlotOf(&F::ListItemElements, static_cast<size_t>(row)), elementSlot}};
    };
    auto join = [](std::initializer_list<std::vector<Expected>> parts) {
        std::vector<Expected> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Item bytes start at 0 and element bytes at 40, ten to a group, so group 2 begins at 10 and
    // 50. The row's code is the item's number plus 1000 for each element past the first: P on
    // Sigma is 16 + 3 * 1000 = 3016, V on element 2 is 0 + 1000. EFFi belongs to no element, so
    // nothing is added and its element cell is empty. In group 2 the tables keep the raw bytes,
    // such as 43 and 4, while the row slots hold the converted numbers.
    const Case cases[] = {
        {"group 2 in view",
         "V1.12",
         {{208, 2}, {10, 8}, {50, 4}, {11, 43}, {51, 5}, {12, 0}, {52, 2}},
         join({rowsOf(1, "P", "SIGMA", "3016", "3"),
               rowsOf(2, "EFFi", "", "41", "4"),
               rowsOf(3, "V", "2", "1000", "1"),
               {{"DisplayListGroup", Value([](F& f) { return f.DisplayListGroup; }), "2"},
                {"DisplayListCodes", Value([](F& f) { return f.DisplayListCodes[1][1]; }), "43"},
                {"DisplayListElements", Value([](F& f) { return f.DisplayListElements[1][0]; }), "4"}}})},
        {"firmware 1.12 patches rows 2 and 3 of group 1",
         "V1.12",
         {{208, 1}, {1, 50}, {41, 1}, {2, 44}, {42, 1}, {0, 50}, {40, 1}},
         join({rowsOf(1, "V", "1", "0", "0"),
               rowsOf(2, "I", "1", "8", "0"),
               rowsOf(3, "P", "1", "16", "0"),
               {{"stored as 4", Value([](F& f) { return f.DisplayListCodes[0][1]; }), "4"},
                {"stored as 8", Value([](F& f) { return f.DisplayListCodes[0][2]; }), "8"},
                {"row 1 stays 50", Value([](F& f) { return f.DisplayListCodes[0][0]; }), "50"}}})},
        {"group 2 row 2 is not patched",
         "V1.12",
         {{208, 2}, {11, 50}, {51, 1}},
         join({rowsOf(2, "V", "1", "0", "0"),
               {{"stored as 50", Value([](F& f) { return f.DisplayListCodes[1][1]; }), "50"}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UseModel("QEL-4203", c.Firmware);
        // Part 2 of the dump holds the lists, so Recall, which works on part 1, cannot be used
        // here.
        std::string lists = sim::DumpText(state, model, 2);
        for (const auto& [n, value] : c.Bytes)
            sim::PatchDumpByte(lists, n, value);
        // The firmware number matters for group 1: with 1.12 a 50 in row 2 ends up as 4 and a 44
        // in row 3 as 8. Row 1 and group 2 keep their 50, which shows as V with code 0.
        std::optional<DisplayListDump> d = DecodeDisplayListDump(lists, form->FirmwareVersion);
        // Without a decoded dump there is nothing to apply. Unlike Run, this ends the whole test
        // and leaves out the cases after it.
        ASSERT_TRUE(d);
        form->ApplyDisplayListTables(*d);
        ExpectAll(*form, c.Rows);
    }

    // A group byte outside 1 to 4 names no group: the tables are kept, the rows stay as they were.
    for (int group : {0, 5}) {
        SCOPED_TRACE(group);
        UseModel("QEL-4202", nullptr);
        form->ListMeasGrid1->SetCells(1, 1, "before");
        form->ListItemCodes[1] = 77;
        std::string lists = sim::DumpText(state, model, 2);
        sim::PatchDumpByte(lists, 208, group);
        // The item byte of group 1, row 1: it must reach DisplayListCodes even though no group is
        // in view.
        sim::PatchDumpByte(lists, 0, 8);
        std::optional<DisplayListDump> d = DecodeDisplayListDump(lists, form->FirmwareVersion);
        ASSERT_TRUE(d);
        form->ApplyDisplayListTables(*d);
        EXPECT_EQ(form->ListMeasGrid1->Cells(1, 1), "before");
        EXPECT_EQ(form->ListItemCodes[1], 77);
        // The group byte is kept as it came, so this member can hold 0 or 5 and then names none of
        // the four tables.
        EXPECT_EQ(form->DisplayListGroup, group);
        EXPECT_EQ(form->DisplayListCodes[0][0], 8);
    }
}
