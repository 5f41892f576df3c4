// The range readout while measuring: the instrument's URAN and IRAN texts back to
// range indexes, range radio groups and range labels, and the waveform scale factors.
#include "app/Qel.h"

#include <array>
#include <span>
#include <string_view>

#include "measure/ItemCodes.h"
#include "measure/RangeReadout.h"

namespace {

using Captions = std::span<const std::string_view>;

// The position in each caption table is the range index, and a CF3 table and its CF6 twin share
// it: index 3 is 150V or 75V. ItemIndexOfRange compares whole captions, so the spelling must equal
// that of the radio items.
constexpr std::array<std::string_view, 7> kVoltCF3{"15V", "30V", "60V", "150V", "300V", "600V", "1000V"};
constexpr std::array<std::string_view, 7> kVoltCF6{"7.5V", "15V", "30V", "75V", "150V", "300V", "500V"};
constexpr std::array<std::string_view, 12> kCurrentCF3{"5mA",  "10mA", "20mA", "50mA", "100mA", "200mA",
                                                       "0.5A", "1A",   "2A",   "5A",   "10A",   "20A"};
constexpr std::array<std::string_view, 12> kCurrentCF6{"2.5mA", "5mA",  "10mA", "25mA", "50mA", "100mA",
                                                       "250mA", "0.5A", "1A",   "2.5A", "5A",   "10A"};
// Classes 3-4: seven entries, of which the high-current edition uses the last six.
constexpr std::array<std::string_view, 7> kMultiCurrentCF3{"0.5A", "1A", "2A", "5A", "10A", "20A", "60A"};
constexpr std::array<std::string_view, 7> kMultiCurrentCF6{"0.25A", "0.5A", "1A", "2.5A", "5A", "10A", "30A"};
constexpr std::array<std::string_view, 3> kExt1CF3{"2.5V", "5V", "10V"};
constexpr std::array<std::string_view, 3> kExt1CF6{"1.25V", "2.5V", "5V"};
constexpr std::array<std::string_view, 6> kExt2CF3{"50mV", "100mV", "200mV", "500mV", "1V", "2V"};
constexpr std::array<std::string_view, 6> kExt2CF6{"25mV", "50mV", "100mV", "250mV", "0.5V", "1V"};

// Full-scale numbers: V, mA, and mV of sensor output; CF6 ranges use the CF3 number of their index.
constexpr std::array<double, 7> kVoltFullScale{15, 30, 60, 150, 300, 600, 1000};
// In mA. Classes 1 and 2 index it directly; classes 3 and up start at position 6 (500), and the
// last entry, 60000, is reached from there by the high-current edition.
constexpr std::array<double, 13> kCurrentFullScale{5,    10,   20,   50,    100,   200,  500,
                                                   1000, 2000, 5000, 10000, 20000, 60000};
constexpr std::array<double, 3> kExt1FullScale{2500, 5000, 10000};
constexpr std::array<double, 6> kExt2FullScale{50, 100, 200, 500, 1000, 2000};

// Any text other than the three tested here counts as Ext2, so a misspelt kind is not reported.
RangeInput InputOfKind(const std::string& kind)
{
    if (kind == "Volt")
        return RangeInput::Voltage;
    if (kind == "Current")
        return RangeInput::Current;
    if (kind == "Ext1")
        return RangeInput::Ext1;
    return RangeInput::Ext2;
}

// Returns a reference into the settings cache of the class, so an assignment through it changes
// the cache itself. Classes 3 and 4 share the default branch.
int& CacheEntry(TQELForm& f, int slot)
{
    switch (f.ModelClass) {
    case 1:
        return f.SentSettings1[static_cast<size_t>(slot)];
    case 2:
        return f.SentSettings2[static_cast<size_t>(slot)];
    default:
        return f.SentSettings34[static_cast<size_t>(slot)];
    }
}

// `CrestFactorSetting` of the connected class group: 0 CF3, 1 CF6, 2 CF6A.
int CrestFactorSetting(TQELForm& f) { return CacheEntry(f, 0); }

// The range cache of an input in the class group's settings cache; nullptr where the class has
// none (no external inputs on class 1).
int* RangeCache(TQELForm& f, RangeInput input)
{
    switch (input) {
    case RangeInput::Voltage:
        return &CacheEntry(f, 3);
    case RangeInput::Current:
        return &CacheEntry(f, 5);
    case RangeInput::Ext1:
        return f.ModelClass == 1 ? nullptr : &CacheEntry(f, 6);
    case RangeInput::Ext2:
        return f.ModelClass == 1 ? nullptr : &CacheEntry(f, 7);
    }
    return nullptr;
}

// The range radio group of an input on the page in use; nullptr where the page has none here.
TRadioGroup* RangeGroup(TQELForm& f, RangeInput input)
{
    // In test report mode the voltage and current groups are given for class 1 only, so callers
    // must expect nullptr on the other classes.
    if (f.TestReportMode) {
        switch (input) {
        case RangeInput::Voltage:
            return f.ModelClass == 1 ? f.TestReportVoltRange : nullptr;
        case RangeInput::Current:
            return f.ModelClass == 1 ? f.TestReportCurrentRange : nullptr;
        case RangeInput::Ext1:
            return f.TestReportExt1Range;
        case RangeInput::Ext2:
            return f.TestReportExt2Range;
        }
        return nullptr;
    }
    switch (input) {
    case RangeInput::Voltage:
        return f.ModelClass == 1 ? f.VoltRange : (f.ModelClass == 2 ? f.VoltRange1 : f.VoltRange2);
    case RangeInput::Current:
        return f.ModelClass == 1 ? f.CurrentRange : (f.ModelClass == 2 ? f.CurrentRange1 : f.CurrentRange2);
    case RangeInput::Ext1:
        return f.ModelClass == 1 ? nullptr : f.Ext1Range;
    case RangeInput::Ext2:
        return f.ModelClass == 1 ? nullptr : f.Ext2Range;
    }
    return nullptr;
}

// The crest factor group of the page in use; the test report twins come with the standby power test.
CrestFactor CrestFactorOfPage(TQELForm& f)
{
    // With None the query of ShowAutoRange carries no crest factor from the page. ItemIndexOfRange
    // does not use this function; it reads the cached setting instead.
    if (f.TestReportMode)
        return CrestFactor::None;
    TRadioGroup* group = f.ModelClass == 1 ? f.CFSetup : f.CFSetup1;
    return CrestFactorFromItem(group->ItemIndex());
}

// Skipping switch of the class group: entry 0, 38 or 102 of `RangeSkipFlags`.
bool RangeSkippingOn(const TQELForm& f)
{
    // Only the value 1 counts as on.
    int entry = f.ModelClass == 1 ? 0 : (f.ModelClass == 2 ? 38 : 102);
    return f.RangeSkipFlags[static_cast<size_t>(entry)] == 1;
}

} // namespace

// Finds the radio item whose caption names the range, for groups that do not list every range.
// With CF3, voltage index 3 is "150V"; in a group of 15V, 60V and 150V the result is 2. A missing
// group, an index outside the table and an absent caption all give 0, which cannot be told from a
// match on the first item.
int TQELForm::ItemIndexOfRange(const std::string& kind, int rangeIndex)
{
    RangeInput input = InputOfKind(kind);
    // CF6 and CF6A, settings 1 and 2, share the CF6 captions.
    const bool cf6 = CrestFactorSetting(*this) != 0;
    Captions captions;
    int entry = rangeIndex;
    switch (input) {
    case RangeInput::Voltage:
        captions = cf6 ? Captions(kVoltCF6) : Captions(kVoltCF3);
        break;
    case RangeInput::Current:
        if (ModelClass >= 3) {
            captions = cf6 ? Captions(kMultiCurrentCF6) : Captions(kMultiCurrentCF3);
            // HighCurrentModel is added as a number, 0 or 1. On the high-current edition index 0
            // is therefore "1A" and index 5 "60A" under CF3.
            entry = rangeIndex + HighCurrentModel;
        } else {
            captions = cf6 ? Captions(kCurrentCF6) : Captions(kCurrentCF3);
        }
        break;
    case RangeInput::Ext1:
        captions = cf6 ? Captions(kExt1CF6) : Captions(kExt1CF3);
        break;
    case RangeInput::Ext2:
        captions = cf6 ? Captions(kExt2CF6) : Captions(kExt2CF3);
        break;
    }
    TRadioGroup* group = RangeGroup(*this, input);
    if (group == nullptr || entry < 0 || entry >= static_cast<int>(captions.size()))
        return 0;
    // A string_view need not end in a null character, so the length is passed along.
    const QString caption =
        QString::fromLatin1(captions[entry].data(), static_cast<int>(captions[entry].size()));
    for (int item = 0; item < group->Items().Count(); ++item)
        if (group->Items()[item] == caption)
            return item;
    return 0;
}

// Sets volts, or mA or mV, per step of the waveform data from the stored range index, which must
// be up to date before the call.
void TQELForm::UpdateWaveScaleFactors(const std::string& kind)
{
    // Writes full scale * 3 / 32768 and tells whether it did. Voltage index 3 gives 150 * 3 /
    // 32768, about 0.01373. An index outside the table leaves the old factor in place.
    auto factor = [](std::span<const double> table, int index, double& target) {
        if (index >= 0 && index < static_cast<int>(table.size()))
            target = table[static_cast<size_t>(index)] * 3.0 / 32768.0;
        return index >= 0 && index < static_cast<int>(table.size());
    };
    switch (InputOfKind(kind)) {
    case RangeInput::Voltage:
        // The 1.414 is applied only after a fresh factor was written; otherwise repeated calls
        // with a bad index would multiply the old one again and again.
        if (factor(kVoltFullScale, RangeIndex[0], AdVoltScale) && ModelClass == 1)
            AdVoltScale *= 1.414;
        break;
    case RangeInput::Current: {
        // Shifts the class 3-4 index to its place in the mA table: index 0 lands on 500, or on
        // 1000 for the high-current edition, whose index 5 lands on 60000.
        int position = ModelClass >= 3 ? RangeIndex[1] + 6 + HighCurrentModel : RangeIndex[1];
        if (factor(kCurrentFullScale, position, AdCurrentScale) && ModelClass == 1)
            AdCurrentScale *= 1.414;
        break;
    }
    // The external inputs replace the current input, so they write the same AdCurrentScale, now in
    // mV of sensor output.
    case RangeInput::Ext1:
        factor(kExt1FullScale, RangeIndex[2], AdCurrentScale);
        break;
    case RangeInput::Ext2:
        factor(kExt2FullScale, RangeIndex[3], AdCurrentScale);
        break;
    }
}

// Takes the range text from the item store, lets ReadAutoRange interpret it, then updates index,
// cache, radio group, labels and scale factors in that order. Any kind but "Current" is handled as
// voltage.
void TQELForm::ShowAutoRange(const std::string& kind)
{
    const bool currentKind = kind == "Current";
    RangeReadoutQuery query;
    query.ModelClass = ModelClass;
    query.HighCurrentModel = HighCurrentModel != 0;
    query.TestReportMode = TestReportMode != 0;
    query.CurrentKind = currentKind;
    query.CurrentInput = ModelClass == 1 ? 0 : CurrentInput();
    query.CF = CrestFactorOfPage(*this);
    // The text of an item lies one slot after its code or function number in both stores.
    if (ModelClass == 1)
        query.SourceText = ItemStore.ItemValueText[(currentKind ? kCodeIRan : kCodeURan) + 1];
    else
        query.SourceText = ItemStore2.ItemValueText[(currentKind ? kFuncIRan : kFuncURan) + 1];

    RangeReadout readout = ReadAutoRange(query);
    // Leaves before anything is changed, the scale factors included.
    if (readout.Ended)
        return;
    // A text that matches no range leaves the index, its cache and the radio group as they were.
    if (readout.RangeIndex) {
        int index = *readout.RangeIndex;
        // The input's enum value is the position in RangeIndex, so it must keep to the order
        // voltage, current, Ext1, Ext2 that UpdateWaveScaleFactors reads.
        RangeIndex[static_cast<size_t>(readout.Input)] = index;
        if (int* cache = RangeCache(*this, readout.Input))
            *cache = index;
        if (TRadioGroup* group = RangeGroup(*this, readout.Input)) {
            // With range skipping on, the group's items no longer line up with the range indexes,
            // so the item is looked up by caption; otherwise index and item are the same.
            int item = RangeSkippingOn(*this)
                           ? ItemIndexOfRange(std::string(RangeKindText(readout.Input)), index)
                           : index;
            group->SetItemIndex(item); // by program: the click handler does not run
        }
    }
    const bool voltage = readout.Input == RangeInput::Voltage;
    // The labels of the measuring page and their report twins are set together, whichever page is
    // in use. Ext1 and Ext2 readouts go to the current labels.
    if (readout.NumberLabel) {
        QString number = QString::fromStdString(*readout.NumberLabel);
        (voltage ? MeasVoltRangeLab : MeasCurrentRangeLab)->SetCaption(number);
        (voltage ? ReportMeasVoltRangeLab : ReportMeasCurrentRangeLab)->SetCaption(number);
    }
    // Only the current side has a unit label to set here.
    if (readout.UnitLabel && !voltage) {
        QString unit = QString::fromStdString(*readout.UnitLabel);
        MeasCurrentRangeUnitLab->SetCaption(unit);
        ReportMeasCurrentRangeUnitLab->SetCaption(unit);
    }
    // Must follow the storing of RangeIndex above. It also runs when no range matched, and then
    // works from the index kept from before.
    UpdateWaveScaleFactors(readout.ScaleKind);
}
