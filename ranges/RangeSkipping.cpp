// The range radio groups filled from the range tables and the kept ranges, and the
// range skipping commands: skipping on or off, kept-range lists, peak-over jump ranges.
#include "app/Qel.h"

#include "ranges/RangeReplies.h"
#include "settings/SettingControls.h"

namespace {

// Shows the range lists on the form and sends the range skipping settings to the instrument.
// RangeState.RangeSkipFlags is the shared store: RangeSkipPartOf gives, for a class group, where
// the on flag, the keep flags and the peak-over choices lie, and LastSent is the distance from a
// flag to its last sent copy. FillRangeRadioGroups reads the flags to decide which ranges to list.
// The three setters build a SettingExchange and pass it to SetAndVerify; SetPeakOverJumpRange
// expects its choice to be in the store already.
const char* const kEEdition = "QEL-4201E";

// The position here is the kind number used for the group, flag and header arrays, so this order,
// the RangeInput values and those arrays must stay in step.
constexpr std::array<RangeInput, kRangeKinds> kKindInputs{RangeInput::Voltage, RangeInput::Current,
                                                          RangeInput::Ext1, RangeInput::Ext2};

int KindOf(RangeInput input) { return static_cast<int>(input); }

// A string_view need not end in a zero byte, so the length is passed along.
QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

} // namespace

void TQELForm::FillRangeRadioGroups()
{
    const int group = ClassGroupOf(ModelClass);
    const bool eEdition = ModelName == kEEdition;
    // Class 1 only knows 0 and 1; classes 2-4 take CF6A as CF6.
    const int crestFactor = *SettingEntry(Setting::CrestFactorSetting);
    RangeTableChoice choice = RangeChoiceOfCache();
    choice.CF6 = ModelClass == 1 ? crestFactor == 1 : crestFactor != 0;
    const RangeSkipPart part = RangeSkipPartOf(group);
    // While skipping is off the keep flags are ignored and the full range list is shown.
    const bool skipping = RangeState.RangeSkipFlags[part.On] == 1;

    // A null pointer means that the class group or edition has no such radio group; the loops
    // below skip it.
    struct Groups {
        TRadioGroup* Main;
        TRadioGroup* Twin;
    };
    std::array<Groups, kRangeKinds> groups{};
    switch (group) {
    case kClassGroup1:
        groups = {{{VoltRange, TestReportVoltRange}, {CurrentRange, TestReportCurrentRange}, {}, {}}};
        break;
    case kClassGroup2:
        groups = {{{VoltRange1, TestReportVoltRange1},
                   {CurrentRange1, TestReportCurrentRange1},
                   {eEdition ? nullptr : Ext1Range, eEdition ? nullptr : TestReportExt1Range},
                   {eEdition ? nullptr : Ext2Range, eEdition ? nullptr : TestReportExt2Range}}};
        break;
    default:
        groups = {
            {{VoltRange2, nullptr}, {CurrentRange2, nullptr}, {Ext1Range, nullptr}, {Ext2Range, nullptr}}};
        break;
    }

    for (int kind = 0; kind < kRangeKinds; ++kind) {
        const RangeInput input = kKindInputs[static_cast<size_t>(kind)];
        for (TRadioGroup* radio : {groups[kind].Main, groups[kind].Twin}) {
            if (radio == nullptr)
                continue;
            // Without clearing, each refill would append the ranges to the old items again.
            radio->Items().Clear();
            for (int range = 0; range < part.Ranges[static_cast<size_t>(kind)]; ++range) {
                bool kept = RangeState.RangeSkipFlags[part.Keep[static_cast<size_t>(kind)] +
                                                      static_cast<size_t>(range)] == 1;
                if (!skipping || kept)
                    radio->Items().Add(Latin1(RangeCaption(input, choice, range)));
            }
        }
    }
    // Selection: the present range, or the first (lowest kept) item when it is not listed.
    for (int kind = 0; kind < kRangeKinds; ++kind) {
        if (groups[kind].Main == nullptr)
            continue;
        const RangeInput input = kKindInputs[static_cast<size_t>(kind)];
        int cache = *RangeCacheOf(input);
        // With skipping on, the list may be shorter than the table, so a range index is not an
        // item position: with only ranges 0 and 2 kept, range 2 is item 1. With skipping off the
        // two are equal.
        int item = skipping ? ItemIndexOfRange(std::string(RangeKindText(input)), cache) : cache;
        groups[kind].Main->SetItemIndex(item);
        if (groups[kind].Twin != nullptr)
            groups[kind].Twin->SetItemIndex(item);
    }
}

// Takes the on or off state from the class's check box, with a missing box counting as off. It
// updates the captions first and then sends the state, so the captions change whatever the
// instrument answers.
void TQELForm::SetRangeConfigState()
{
    const bool class1 = ModelClass == 1;
    TCheckBox* box = LiveOfClass(VAConfigCheckBox, VAExtConfigCheckBox);
    const int on = box != nullptr && box->Checked() ? 1 : 0;
    const QString config = on ? QStringLiteral("-Range-Config") : QStringLiteral("-Range");

    QString current = QStringLiteral("I");
    // Class 1 and the E edition keep "I"; so do the other models when the group is missing or its
    // item is neither 1 nor 2.
    if (!class1 && ModelName != kEEdition) {
        TRadioGroup* extState = Live(ExtState);
        int item = extState != nullptr ? extState->ItemIndex() : 0;
        if (item == 1)
            current = QStringLiteral("Ext1");
        else if (item == 2)
            current = QStringLiteral("Ext2");
    }
    // Both pairs of readout boxes read alike.
    for (TGroupBox* volt : {MeasVoltRangeGroupBox, ReportMeasVoltRangeGroupBox})
        volt->SetCaption("V" + config);
    for (TGroupBox* currentBox : {MeasCurrentRangeGroupBox, ReportMeasCurrentRangeGroupBox})
        currentBox->SetCaption(current + config);

    const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(ModelClass));
    SettingExchange state;
    state.Header = ":RCONFIG";
    state.Token = on ? "1" : "0";
    state.Compare = CompareForm::Token;
    state.Variant = CacheVariant::CacheFirst;
    // Entry is the flag in use and Mirror its last sent copy, LastSent places further on.
    state.Entry = &RangeState.RangeSkipFlags[part.On];
    state.Mirror = &RangeState.RangeSkipFlags[part.On + part.LastSent];
    state.Value = on;
    SetAndVerify(state);
}

void TQELForm::SetRangeSkipList(const std::string& kindText)
{
    ExchangeState.RetryCount = 0;
    const RangeInput input = RangeInputOfKind(kindText);
    const int kind = KindOf(input);
    const int group = ClassGroupOf(ModelClass);
    // Class 1 has no external inputs, so nothing is sent for them.
    if (ModelClass == 1 && (input == RangeInput::Ext1 || input == RangeInput::Ext2))
        return;
    TCheckGroup* checks = nullptr;
    switch (input) {
    case RangeInput::Voltage:
        checks = group == kClassGroup1 ? VoltRangeConfig
                                       : (group == kClassGroup2 ? VoltRangeConfig1 : VoltRangeConfig2);
        break;
    case RangeInput::Current:
        checks = group == kClassGroup1 ? CurrentRangeConfig
                                       : (group == kClassGroup2 ? CurrentRangeConfig1 : CurrentRangeConfig2);
        break;
    case RangeInput::Ext1:
        checks = Ext1RangeConfig;
        break;
    case RangeInput::Ext2:
        checks = Ext2RangeConfig;
        break;
    }
    if (checks == nullptr)
        return;

    const RangeSkipPart part = RangeSkipPartOf(group);
    const int n = part.Ranges[static_cast<size_t>(kind)];
    const size_t keep = part.Keep[static_cast<size_t>(kind)];
    // Holds the check boxes as 0 or 1, while k counts the ticked ones.
    std::vector<int> state(static_cast<size_t>(n));
    int k = 0;
    bool unchanged = true;
    for (int range = 0; range < n; ++range) {
        state[static_cast<size_t>(range)] = checks->Checked(range) ? 1 : 0;
        k += state[static_cast<size_t>(range)];
        // The boxes are compared with the last sent copies, not with the flags in use, so a call
        // that changes nothing sends nothing. A kind without ranges also counts as unchanged.
        unchanged = unchanged && state[static_cast<size_t>(range)] ==
                                     RangeState.RangeSkipFlags[keep + part.LastSent + range];
    }
    if (unchanged)
        return;
    for (int range = 0; range < n; ++range) {
        // The stored flags of a range that is always kept are left alone, whatever its box shows.
        // For the others, both the flag and its last sent copy are written before the command goes
        // out.
        if (AlwaysKept(group, kind, range))
            continue;
        RangeState.RangeSkipFlags[keep + range] = state[static_cast<size_t>(range)];
        RangeState.RangeSkipFlags[keep + part.LastSent + range] = state[static_cast<size_t>(range)];
    }

    const RangeTableChoice choice = RangeChoiceOfPage();
    std::vector<std::string> labels;
    for (int range = 0; range < n; ++range)
        if (RangeState.RangeSkipFlags[keep + range] == 1)
            labels.emplace_back(RangeEcho(input, choice, range));

    static const char* const headers[kRangeKinds] = {":VOLT:CONF", ":CURR:CONF", ":CURR:EXTS:CONF1",
                                                     ":CURR:EXTS:CONF2"};
    SettingExchange list;
    list.Header = headers[kind];
    // With 6 ranges and 6 ticks the token is "ALL"; with 5 ticks it is the joined list of labels.
    list.Token = KeptListValue(labels, k == n);
    list.Compare = CompareForm::RangeList;
    list.Retry = RetryRule::TwoPhase;
    // The change test was made above, and the copies it used have been overwritten since. No Entry
    // or Mirror is set either, because the flags are already stored.
    list.NoUnchangedTest = true;
    list.ReplyUnit = input;
    SetAndVerify(list);
}

void TQELForm::SetPeakOverJumpRange(const std::string& kindText)
{
    if (ModelClass == 1)
        return;
    ExchangeState.RetryCount = 0;
    const RangeInput input = RangeInputOfKind(kindText);
    const int kind = KindOf(input);
    const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(ModelClass));
    const int choiceEntry = part.PeakOver[static_cast<size_t>(kind)];
    // A negative entry means that this kind has no peak-over choice. It must be caught before the
    // cast to size_t, which would turn it into a huge index.
    if (choiceEntry < 0)
        return;
    const int choice = RangeState.RangeSkipFlags[static_cast<size_t>(choiceEntry)];
    // A choice outside the kind's ranges (only a settings dump could carry one) is not sent.
    if (choice < 0 || choice > part.Ranges[static_cast<size_t>(kind)])
        return;

    static const char* const headers[kRangeKinds] = {":VOLT:POJ", ":CURR:POJ", ":CURR:EXTS:POJ1",
                                                     ":CURR:EXTS:POJ2"};
    SettingExchange jump;
    jump.Header = headers[kind];
    jump.Token =
        choice == 0 ? std::string("OFF") : std::string(RangeEcho(input, RangeChoiceOfPage(), choice - 1));
    jump.Compare = CompareForm::RangeValue;
    jump.Retry = RetryRule::TwoPhase;
    jump.NoUnchangedTest = true;
    jump.ReplyUnit = input;
    SetAndVerify(jump);
}
