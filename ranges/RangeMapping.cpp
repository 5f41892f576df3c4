// Range radio group items to range indexes and back, the controls and caches of each
// range kind, and the A/D scale factors of the present ranges.
#include "app/Qel.h"

#include "settings/SettingControls.h"

// Resolves a range input to its radio group, cache entry and caption table for the model class and
// page in use. A range index counts in the full table, an item index in the group as listed; the
// two differ once skipping shortens the list, so the conversions between them go by caption. They
// take the crest factor from the cached setting, while RangeChoiceOfPage takes it from the group
// on screen.
TRadioGroup* TQELForm::RangeGroupOf(RangeInput input)
{
    const bool class1 = ModelClass == 1;
    if (TestReportMode) {
        switch (input) {
        case RangeInput::Voltage:
            return class1 ? TestReportVoltRange : TestReportVoltRange1;
        case RangeInput::Current:
            return class1 ? TestReportCurrentRange : TestReportCurrentRange1;
        case RangeInput::Ext1:
            return class1 ? nullptr : TestReportExt1Range;
        case RangeInput::Ext2:
            return class1 ? nullptr : TestReportExt2Range;
        }
        return nullptr;
    }
    switch (input) {
    case RangeInput::Voltage:
        return class1 ? VoltRange : (ModelClass == 2 ? VoltRange1 : VoltRange2);
    case RangeInput::Current:
        return class1 ? CurrentRange : (ModelClass == 2 ? CurrentRange1 : CurrentRange2);
    case RangeInput::Ext1:
        return class1 ? nullptr : Ext1Range;
    case RangeInput::Ext2:
        return class1 ? nullptr : Ext2Range;
    }
    return nullptr;
}

// The pointer leads to the stored entry itself: QueryInputRange writes the range it read back
// through it.
int* TQELForm::RangeCacheOf(RangeInput input)
{
    switch (input) {
    case RangeInput::Voltage:
        return SettingEntry(Setting::SentVoltRange);
    case RangeInput::Current:
        return SettingEntry(Setting::SentCurrentRange);
    case RangeInput::Ext1:
        return SettingEntry(Setting::SentExt1Range);
    case RangeInput::Ext2:
        return SettingEntry(Setting::SentExt2Range);
    }
    return nullptr;
}

RangeTableChoice TQELForm::RangeChoiceOfCache()
{
    RangeTableChoice choice;
    choice.ModelClass = ModelClass;
    choice.CF6 = *SettingEntry(Setting::CrestFactorSetting) != 0;
    choice.HighCurrent = HighCurrentModel != 0;
    choice.OldExt2Form = UsesOldExt2Form(ModelClass, FirmwareVersion);
    return choice;
}

// Without a crest factor group the result is None, and SetInputRange then sends nothing.
CrestFactor TQELForm::CrestFactorOfPage()
{
    TRadioGroup* group = LiveOfClass(CFSetup, CFSetup1);
    return group == nullptr ? CrestFactor::None : CrestFactorFromItem(group->ItemIndex());
}

RangeTableChoice TQELForm::RangeChoiceOfPage()
{
    RangeTableChoice choice = RangeChoiceOfCache();
    choice.CF6 = CrestFactorOfPage() == CrestFactor::CF6;
    return choice;
}

// The flag's position depends on the class group, and only the value 1 counts as on.
bool TQELForm::RangeSkippingOn() const
{
    return RangeState.RangeSkipFlags[RangeSkipPartOf(ClassGroupOf(ModelClass)).On] == 1;
}

// Looks the item's caption up in the table. If only ranges 0 and 2 are listed, item 1 carries the
// caption of range 2 and gives 2. A missing group, an item out of bounds or an unknown caption
// gives 0, which a caller cannot tell from the real range 0.
int TQELForm::RangeIndexOfItem(const std::string& kind, int itemIndex)
{
    RangeInput input = RangeInputOfKind(kind);
    TRadioGroup* group = RangeGroupOf(input);
    if (group == nullptr || itemIndex < 0 || itemIndex >= group->Items().Count())
        return 0;
    int index = RangeOfCaption(input, RangeChoiceOfCache(), group->Items()[itemIndex].toStdString());
    return index < 0 ? 0 : index;
}

// A range that is not in the list, such as a skipped one, selects item 0.
int TQELForm::ItemIndexOfRange(const std::string& kind, int rangeIndex)
{
    RangeInput input = RangeInputOfKind(kind);
    TRadioGroup* group = RangeGroupOf(input);
    std::string_view caption = RangeCaption(input, RangeChoiceOfCache(), rangeIndex);
    if (group == nullptr || caption.empty())
        return 0;
    const QString wanted = QString::fromLatin1(caption.data(), static_cast<int>(caption.size()));
    for (int item = 0; item < group->Items().Count(); ++item)
        if (group->Items()[item] == wanted)
            return item;
    return 0;
}

// Reads the index from RangeState.RangeIndex, so the caller must store the new range first, as
// ShowConfirmedRange does. The inputs other than voltage share AdCurrentScale.
void TQELForm::UpdateWaveScaleFactors(const std::string& kind)
{
    RangeInput input = RangeInputOfKind(kind);
    double factor = WaveScaleFactor(input, ModelClass, HighCurrentModel != 0,
                                    RangeState.RangeIndex[static_cast<size_t>(input)]);
    // A range index outside the table leaves the factor as it was.
    if (factor == 0)
        return;
    (input == RangeInput::Voltage ? RangeState.AdVoltScale : RangeState.AdCurrentScale) = factor;
}
