// Setting and reading back the range of the voltage input and of the current input
// in use, and the range radio group handlers of the settings pages.
#include "app/Qel.h"

#include "platform/Clock.h"
#include "ranges/RangeReplies.h"
#include "settings/SettingControls.h"

namespace {

// Wait between the range query and its first read.
constexpr int kRangeQueryWaitMs = 50;
// Wait between a range change and the warning poll.
constexpr int kWarningPollWaitMs = 100;

std::string HeaderOf(RangeInput input)
{
    return input == RangeInput::Voltage ? ":VOLTAGE:RANGE" : ":CURRENT:RANGE";
}

} // namespace

void TQELForm::SetInputRange(const std::string& kind, int rangeIndex)
{
    const bool voltage = kind == "Volt";
    const RangeInput input = RangeInputOf(ModelClass, !voltage, ModelClass == 1 ? 0 : CurrentInput());
    int* cache = RangeCacheOf(input);
    if (cache == nullptr)
        return;

    SettingExchange range;
    range.Header = HeaderOf(input);
    range.Compare = CompareForm::RangeEcho;
    range.Variant = CacheVariant::CacheFirst;
    range.ReplyUnit = input;
    range.Entry = cache;
    range.Value = rangeIndex;
    // While a configuration is applied the instrument is taken to be in the range it had before
    // the file was read; right after an input switch the current range always goes out.
    if (LoadingConfig)
        range.Unchanged = voltage ? &RangeState.PreLoadVoltRange : &RangeState.PreLoadCurrentRange;
    range.NoUnchangedTest = !voltage && ModelClass >= 2 && ExtInputSwitched;
    const bool answerOnly = LoadingConfig && ExtInputSwitched;

    // The echo and the labels follow the crest factor group on screen. Without a crest factor or
    // with an index the input does not have there is no parameter: the setting is left as it is
    // (a command without a parameter would only end in a give-up).
    const CrestFactor crestFactor = CrestFactorOfPage();
    const RangeTableChoice choice = RangeChoiceOfPage();
    std::string_view echo =
        crestFactor == CrestFactor::None ? std::string_view{} : RangeEcho(input, choice, rangeIndex);
    if (echo.empty()) {
        ExchangeState.RetryCount = 0;
        return;
    }
    range.Expected = std::string(echo);
    if (input == RangeInput::Ext1)
        range.Token = "EXTERNAL1," + range.Expected;
    else if (input == RangeInput::Ext2)
        range.Token = "EXTERNAL2," + range.Expected;
    else
        range.Token = range.Expected;
    // An input switch during a load takes the first reply as the end of the exchange.
    if (answerOnly)
        range.Compare = CompareForm::Answered;

    ExchangeResult result = SetAndVerify(range);
    if (result.End != ExchangeEnd::Confirmed || answerOnly)
        return;
    ShowConfirmedRange(input, rangeIndex, ParseRangeReply(result.Reply, input));
}

void TQELForm::QueryInputRange(const std::string& kind)
{
    const bool voltage = kind == "Volt";
    const RangeInput input = RangeInputOf(ModelClass, !voltage, ModelClass == 1 ? 0 : CurrentInput());
    int* cache = RangeCacheOf(input);
    if (cache == nullptr)
        return;
    const RangeTableChoice choice = RangeChoiceOfPage();
    auto rangeOf = [&](const std::string& reply) {
        return reply.empty() ? -1 : RangeOfEcho(input, choice, ParseRangeReply(reply, input).Text);
    };
    std::optional<std::string> reply =
        QueryAndAccept(HeaderOf(input) + "?", kRangeQueryWaitMs,
                       [&](const std::string& text) { return rangeOf(text) >= 0; });
    if (!reply)
        return;
    int index = rangeOf(*reply);
    *cache = index;
    if (LoadingConfig)
        (voltage ? RangeState.PreLoadVoltRange : RangeState.PreLoadCurrentRange) = index;
    ShowConfirmedRange(input, index, ParseRangeReply(*reply, input));
}

void TQELForm::ShowConfirmedRange(RangeInput input, int rangeIndex, const RangeReplyText& reply)
{
    RangeState.RangeIndex[static_cast<size_t>(input)] = rangeIndex;
    const std::string kind(RangeKindText(input));
    if (TRadioGroup* group = RangeGroupOf(input))
        group->SetItemIndex(RangeSkippingOn() ? ItemIndexOfRange(kind, rangeIndex) : rangeIndex);

    ConfirmedRangeLabels labels = LabelsOfConfirmedRange(input, RangeChoiceOfPage(), rangeIndex, reply);
    const QString number = QString::fromStdString(labels.Number);
    if (input == RangeInput::Voltage) {
        MeasVoltRangeLab->SetCaption(number);
        if (labels.ReportToo)
            ReportMeasVoltRangeLab->SetCaption(number);
    } else {
        MeasCurrentRangeLab->SetCaption(number);
        if (labels.ReportToo)
            ReportMeasCurrentRangeLab->SetCaption(number);
        if (labels.Unit) {
            const QString unit = QString::fromStdString(*labels.Unit);
            MeasCurrentRangeUnitLab->SetCaption(unit);
            if (labels.ReportToo)
                ReportMeasCurrentRangeUnitLab->SetCaption(unit);
        }
    }
    UpdateWaveScaleFactors(kind);
}

TPanel* TQELForm::SettingsPanelOfPage() { return LiveOfClass(SysConfigPanel, SysConfigPanel1); }

void TQELForm::RangeGroupClicked(TRadioGroup* group, const std::string& mappingKind, bool send)
{
    if (send && group != nullptr) {
        int item = group->ItemIndex();
        // While skipping is on the group lists only the kept ranges: the caption tells the range.
        int index = RangeSkippingOn() ? RangeIndexOfItem(mappingKind, item) : item;
        SetInputRange(mappingKind == "Volt" ? "Volt" : "Current", index);
    }
    if (OffLine)
        return;
    if (TPanel* panel = SettingsPanelOfPage())
        panel->SetFocus();
    // The instrument's warning flags follow the new range after a moment.
    Sleep(kWarningPollWaitMs);
    QueryRangeWarning();
}

void TQELForm::VoltRangeClick() { RangeGroupClicked(RangeGroupOf(RangeInput::Voltage), "Volt", true); }

void TQELForm::CurrentRangeClick()
{
    // On the class 2 settings page the current group sends only while the shunt is the input.
    bool send = TestReportMode || ModelClass != 2 || CurrentInput() == 0;
    RangeGroupClicked(RangeGroupOf(RangeInput::Current), "Current", send);
}

void TQELForm::VoltRange2Click() { RangeGroupClicked(RangeGroupOf(RangeInput::Voltage), "Volt", true); }

void TQELForm::CurrentRange2Click()
{
    RangeGroupClicked(RangeGroupOf(RangeInput::Current), "Current", CurrentInput() == 0);
}

void TQELForm::Ext1RangeClick() { RangeGroupClicked(RangeGroupOf(RangeInput::Ext1), "Ext1", true); }

void TQELForm::Ext2RangeClick() { RangeGroupClicked(RangeGroupOf(RangeInput::Ext2), "Ext2", true); }
