// The crest factor: its setter, which brings everything that depends on the range set
// into step once the instrument has confirmed it, and the crest factor groups' handler.
#include "app/Qel.h"

#include "ranges/RangeSettingTables.h"
#include "settings/SettingControls.h"

namespace {

const char* const kEEdition = "QEL-4201E";

constexpr std::array<RangeInput, kRangeKinds> kKindInputs{RangeInput::Voltage, RangeInput::Current,
                                                          RangeInput::Ext1, RangeInput::Ext2};

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

} // namespace

void TQELForm::SetCrestFactor()
{
    ExchangeState.RetryCount = 0;
    TRadioGroup* group = LiveOfClass(CFSetup, CFSetup1);
    if (group == nullptr)
        return;
    std::optional<CrestFactorChoice> crestFactor = CrestFactorOfItem(ModelClass, group->ItemIndex());
    if (!crestFactor)
        return;
    SettingExchange exchange;
    exchange.Header = ":CFACTOR";
    exchange.Token = crestFactor->Token;
    exchange.Compare = CompareForm::Token;
    exchange.Variant = CacheVariant::CacheFirst;
    exchange.Entry = SettingEntry(Setting::CrestFactorSetting);
    exchange.Value = crestFactor->Value;
    if (SetAndVerify(exchange).End != ExchangeEnd::Confirmed)
        return;

    const int classGroup = ClassGroupOf(ModelClass);
    const bool eEdition = ModelName == kEEdition;
    const QString status = QString::fromStdString(crestFactor->StatusText);
    switch (classGroup) {
    case kClassGroup1:
        MeasCFStatusLab->SetCaption(status);
        ReportMeasCFStatusLab->SetCaption(status);
        break;
    case kClassGroup2:
        MeasCFStatusLab1->SetCaption(status);
        ReportMeasCFStatusLab1->SetCaption(status);
        break;
    default:
        MeasCFStatusLab2->SetCaption(status);
        break;
    }

    // The skipping check groups take the captions of the new range set and the kept ranges' ticks.
    RangeTableChoice choice = RangeChoiceOfCache();
    choice.CF6 = crestFactor->Value != 0;
    const RangeSkipPart part = RangeSkipPartOf(classGroup);
    std::array<TCheckGroup*, kRangeKinds> checks{};
    switch (classGroup) {
    case kClassGroup1:
        checks = {VoltRangeConfig, CurrentRangeConfig, nullptr, nullptr};
        break;
    case kClassGroup2:
        checks = {VoltRangeConfig1, CurrentRangeConfig1, eEdition ? nullptr : Ext1RangeConfig,
                  eEdition ? nullptr : Ext2RangeConfig};
        break;
    default:
        checks = {VoltRangeConfig2, CurrentRangeConfig2, Ext1RangeConfig, Ext2RangeConfig};
        break;
    }
    // The highest kept range of each kind, -1 where none is kept.
    std::array<int, kRangeKinds> highestKept{-1, -1, -1, -1};
    for (size_t kind = 0; kind < kRangeKinds; ++kind) {
        const int ranges = part.Ranges[kind];
        for (int range = 0; range < ranges; ++range)
            if (RangeState.RangeSkipFlags[part.Keep[kind] + static_cast<size_t>(range)] == 1)
                highestKept[kind] = range;
        TCheckGroup* checkGroup = checks[kind];
        if (checkGroup == nullptr)
            continue;
        QStringList captions;
        for (int range = 0; range < ranges; ++range)
            captions << Latin1(RangeCaption(kKindInputs[kind], choice, range));
        checkGroup->Items().Assign(captions);
        for (int range = 0; range < ranges; ++range)
            checkGroup->SetChecked(
                range, RangeState.RangeSkipFlags[part.Keep[kind] + static_cast<size_t>(range)] == 1);
    }

    FillRangeRadioGroups();

    // A new range set leaves the instrument's manual ranges on the highest kept range; no range
    // command goes out for it.
    if (classGroup == kClassGroup1) {
        for (TRadioGroup* radio : {VoltRange, CurrentRange, TestReportVoltRange, TestReportCurrentRange})
            radio->Repaint();
    } else {
        const bool skipping = RangeSkippingOn();
        auto selectTop = [&](RangeInput input, std::initializer_list<TRadioGroup*> radios) {
            const size_t kind = static_cast<size_t>(input);
            const int top = part.Ranges[kind] - 1;
            // With no range kept (only a settings dump leaves a kind so) the cache takes the top range.
            const int index = skipping && highestKept[kind] >= 0 ? highestKept[kind] : top;
            *RangeCacheOf(input) = index;
            // The instrument now measures in that range, and its waveform samples are scaled for it.
            RangeState.RangeIndex[kind] = index;
            UpdateWaveScaleFactors(std::string(RangeKindText(input)));
            for (TRadioGroup* radio : radios)
                if (radio != nullptr)
                    radio->SetItemIndex(skipping ? radio->Items().Count() - 1 : top);
        };
        TCheckBox* voltAuto = VoltAutoBoxOfPage();
        if (voltAuto == nullptr || !voltAuto->Checked()) {
            if (classGroup == kClassGroup2)
                selectTop(RangeInput::Voltage, {VoltRange1, TestReportVoltRange1});
            else
                selectTop(RangeInput::Voltage, {VoltRange2});
        }
        TCheckBox* currentAuto = CurrentAutoBoxOfPage();
        if (currentAuto == nullptr || !currentAuto->Checked()) {
            const int input = eEdition ? 0 : CurrentInput();
            const bool class2 = classGroup == kClassGroup2;
            if (input == 1)
                selectTop(RangeInput::Ext1, {Ext1Range, class2 ? TestReportExt1Range : nullptr});
            else if (input == 2)
                selectTop(RangeInput::Ext2, {Ext2Range, class2 ? TestReportExt2Range : nullptr});
            else if (class2)
                selectTop(RangeInput::Current, {CurrentRange1, TestReportCurrentRange1});
            else
                selectTop(RangeInput::Current, {CurrentRange2});
        }
        std::vector<TRadioGroup*> repaint;
        if (classGroup == kClassGroup2)
            repaint = {VoltRange1, CurrentRange1};
        else
            repaint = {VoltRange2, CurrentRange2};
        if (!eEdition)
            repaint.insert(repaint.end(), {Ext1Range, Ext2Range, TestReportExt1Range, TestReportExt2Range});
        repaint.insert(repaint.end(), {TestReportVoltRange1, TestReportCurrentRange1});
        for (TRadioGroup* radio : repaint)
            radio->Repaint();
    }

    // The readouts show the ranges in the new set: the caption's number and, for the current, its unit.
    RangeTableChoice shown = RangeChoiceOfCache();
    shown.CF6 = crestFactor->Value != 0;
    const RangeInput currentInput = classGroup == kClassGroup1 || eEdition
                                        ? RangeInput::Current
                                        : RangeInputOf(ModelClass, true, CurrentInput());
    const int voltIndex = classGroup == kClassGroup1
                              ? RangeState.RangeIndex[static_cast<size_t>(RangeInput::Voltage)]
                              : *RangeCacheOf(RangeInput::Voltage);
    const int currentIndex = classGroup == kClassGroup1
                                 ? RangeState.RangeIndex[static_cast<size_t>(RangeInput::Current)]
                                 : *RangeCacheOf(currentInput);
    // An index outside the table has no caption: its readout is left as it is.
    std::string_view voltCaption = RangeCaption(RangeInput::Voltage, shown, voltIndex);
    if (!voltCaption.empty()) {
        const QString number = QString::fromStdString(SplitRangeCaption(voltCaption).Number);
        MeasVoltRangeLab->SetCaption(number);
        ReportMeasVoltRangeLab->SetCaption(number);
    }
    std::string_view currentCaption = RangeCaption(currentInput, shown, currentIndex);
    if (!currentCaption.empty()) {
        const CaptionParts parts = SplitRangeCaption(currentCaption);
        MeasCurrentRangeLab->SetCaption(QString::fromStdString(parts.Number));
        // The internal current of classes 3 and 4 has no test report readout.
        if (!(currentInput == RangeInput::Current && classGroup == kClassGroup34))
            ReportMeasCurrentRangeLab->SetCaption(QString::fromStdString(parts.Number));
        MeasCurrentRangeUnitLab->SetCaption(QString::fromStdString(parts.Unit));
        ReportMeasCurrentRangeUnitLab->SetCaption(QString::fromStdString(parts.Unit));
    }

    // Auto range by class and firmware: the early class 2 firmware drops auto range with a new crest
    // factor and is given it again; later firmware and classes 3 and 4 are switched to auto range.
    if (classGroup == kClassGroup1)
        return;
    const bool early = classGroup == kClassGroup2 && FirmwareVersion <= 1.07;
    std::array<bool, 2> confirmed{};
    const std::array<Setting, 2> caches{Setting::SentVoltAuto, Setting::SentCurrentAuto};
    const std::array<const char*, 2> kinds{"Volt", "Current"};
    for (size_t kind = 0; kind < 2; ++kind) {
        int& cache = *SettingEntry(caches[kind]);
        const int before = cache;
        if (early) {
            if (cache != 1)
                continue;
            cache = 0;
        } else if (cache != 0) {
            continue;
        }
        confirmed[kind] = SetAutoRange(kinds[kind], "1");
        if (OffLine)
            return;
        // The exchange stores the value before it is sent; an auto range the instrument did not take
        // leaves the cache as the box still shows it, so the user's next tick of the box is sent.
        if (!confirmed[kind])
            cache = before;
    }
    // Auto range is shown as on only where the instrument confirmed it. Ticking a box runs its handler,
    // which finds the cache on and sends nothing more.
    const bool report = TestReportMode && classGroup == kClassGroup2;
    if (confirmed[0]) {
        if (report) {
            TestReportVoltAutoCheckBox1->SetChecked(true);
            TestReportVoltRange1->SetEnabled(false);
        } else {
            VoltAutoCheckBox1->SetChecked(true);
            (classGroup == kClassGroup2 ? VoltRange1 : VoltRange2)->SetEnabled(false);
        }
        MeasVoltRangeAutoLab->SetVisible(true);
        if (classGroup == kClassGroup2)
            ReportMeasVoltRangeAutoLab->SetVisible(true);
    }
    if (confirmed[1]) {
        if (report) {
            TestReportCurrentAutoCheckBox1->SetChecked(true);
            TestReportCurrentRange1->SetEnabled(false);
        } else {
            CurrentAutoCheckBox1->SetChecked(true);
            (classGroup == kClassGroup2 ? CurrentRange1 : CurrentRange2)->SetEnabled(false);
        }
        MeasCurrentRangeAutoLab->SetVisible(true);
        if (classGroup == kClassGroup2)
            ReportMeasCurrentRangeAutoLab->SetVisible(true);
    }
}

void TQELForm::CFSetupClick()
{
    SetCrestFactor();
    if (OffLine)
        return;
    if (TPanel* panel = SettingsPanelOfPage())
        panel->SetFocus();
}
