// Steps every class's settings recall shares: kept ranges and peak-over choosers, range bytes,
// status labels, ratio edits, list rows, the integrator and the start of the range-warning poll.
#include "app/Qel.h"

#include "ranges/RangeSettingTables.h"
#include "recall/SettingsDump.h"
#include "settings/RatioText.h"

namespace {

// Moves recalled values into the page controls and records them in the form's Sent entries, range
// state and list codes, so that what the page shows and what the form remembers are updated
// together. The range steps take the cached table choice with the caller's crest factor laid over
// it, and look captions up by input and range index. Item choices go through one clamping helper,
// and several later decisions read the control back instead of the raw value. The poll start is
// separate and only looks at the page in front.
QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

} // namespace

// Takes the kept state from RangeState.RangeSkipFlags, not from a parameter, so the recalled flags
// must be stored there before the call. part.Keep is the position of this input's first flag and
// part.Ranges its number of ranges. A null peakOver fills the check group only.
void TQELForm::RecallKeptRanges(RangeInput input, bool cf6, TCheckGroup* checks, TComboBox* peakOver,
                                int peakOverByte)
{
    const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(ModelClass));
    const size_t kind = static_cast<size_t>(input);
    RangeTableChoice choice = RangeChoiceOfCache();
    choice.CF6 = cf6;
    QStringList captions;
    for (int range = 0; range < part.Ranges[kind]; ++range)
        captions << Latin1(RangeCaption(input, choice, range));
    checks->Items().Assign(captions);
    if (peakOver != nullptr) {
        peakOver->Items().Clear();
        peakOver->Items().Add(QStringLiteral("Off"));
    }
    // The check group lists every range, while the chooser lists "Off" and then the kept ones, so
    // a chooser position is not a range index: with only ranges 1 and 3 kept, range 3 sits at
    // position 2.
    for (int range = 0; range < part.Ranges[kind]; ++range) {
        const bool kept = RangeState.RangeSkipFlags[part.Keep[kind] + static_cast<size_t>(range)] == 1;
        checks->SetChecked(range, kept);
        if (kept && peakOver != nullptr)
            peakOver->Items().Add(captions[range]);
    }
    // The chooser may name a range that is not kept; a byte beyond the table names none.
    if (peakOver != nullptr)
        peakOver->SetText(QString::fromStdString(PeakOverText(input, choice, peakOverByte)));
}

// The automatic flag wins and index is then ignored. Groups can be used only with a fixed range;
// OtherGroups are disabled either way.
void TQELForm::RecallRangeByte(RangeInput input, bool automatic, int index, bool cf6,
                               const TRecalledRangeControls& controls)
{
    int& autoSlot =
        *SettingEntry(input == RangeInput::Voltage ? Setting::SentVoltAuto : Setting::SentCurrentAuto);
    for (TCheckBox* box : controls.AutoBoxes)
        RecallCheckBox(box, automatic);
    for (TLabel* label : controls.AutoLabels)
        label->SetVisible(automatic);
    if (automatic) {
        autoSlot = 1;
        for (TRadioGroup* group : controls.Groups)
            group->SetEnabled(false);
        for (TRadioGroup* group : controls.OtherGroups)
            group->SetEnabled(false);
        return;
    }
    autoSlot = 0;
    for (TRadioGroup* group : controls.Groups)
        group->SetEnabled(true);
    for (TRadioGroup* group : controls.OtherGroups)
        group->SetEnabled(false);

    RangeTableChoice choice = RangeChoiceOfCache();
    choice.CF6 = cf6;
    const std::string_view caption = RangeCaption(input, choice, index);
    // An index without a caption ends the step here: auto range is already recorded as off, but
    // the stored index, the cache and the labels keep their earlier values.
    if (caption.empty())
        return;
    RangeState.RangeIndex[static_cast<size_t>(input)] = index;
    UpdateWaveScaleFactors(std::string(RangeKindText(input)));
    *RangeCacheOf(input) = index;
    const CaptionParts parts = SplitRangeCaption(caption);
    for (TLabel* label : controls.NumberLabels)
        label->SetCaption(QString::fromStdString(parts.Number));
    for (TLabel* label : controls.UnitLabels)
        label->SetCaption(QString::fromStdString(parts.Unit));
}

// Either label may be null. Text and colour are independent, and one without a value leaves that
// property as it is; a present but empty text blanks the caption.
void TQELForm::RecallStatusPair(TLabel* label, TLabel* twin, const std::optional<QString>& text,
                                std::optional<TColor> color)
{
    for (TLabel* one : {label, twin}) {
        if (one == nullptr)
            continue;
        if (text)
            one->SetCaption(*text);
        if (color)
            one->SetFontColor(*color);
    }
}

void TQELForm::RecallRatioEdit(TEdit* edit, const DumpRatio& ratio)
{
    edit->SetText(QString::fromStdString(ThousandthsText(ratio.Milli())));
}

void TQELForm::RecallEditState(TEdit* edit, bool enabled, bool caption)
{
    edit->SetEnabled(enabled);
    edit->SetFontColor(enabled ? clLime : clGray);
    if (caption)
        edit->SetLabelFontColor(enabled ? clLime : clGray);
}

void TQELForm::RecallCheckBox(TCheckBox* box, bool checked)
{
    // Setting a box's state runs its click handler, which would send the setting back.
    TNotifyEvent click = std::move(box->OnClick);
    // Moving the handler out need not leave OnClick empty, so it is cleared explicitly before the
    // state changes.
    box->OnClick = nullptr;
    box->SetChecked(checked);
    box->OnClick = std::move(click);
}

// The group must already hold its items, because the clamp uses their count.
void TQELForm::RecallRadioItem(TRadioGroup* group, int item)
{
    group->SetItemIndex(RadioItemIndex(item, group->Items().Count()));
}

void TQELForm::RecallListRow(TStringGrid* grid, int row, const DumpListRow& recalled, bool multi)
{
    if (multi) {
        // The element first: the item code carries its part.
        grid->SetCells(2, row, QString::fromStdString(recalled.ElementText));
        ListItemElements[static_cast<size_t>(row)] = recalled.ListItemElement;
    }
    grid->SetCells(1, row, QString::fromStdString(recalled.Name));
    // With several elements the stored code includes the element part, for example 2016 for code
    // 16 on the third element.
    const int code = multi ? recalled.ListItemCode : recalled.ItemCode;
    ListItemCodes[static_cast<size_t>(row)] = code;
    // Rows beyond kDisplayRows get their text and list code but no sent entry.
    if (row <= kDisplayRows)
        SentDisplayItems[static_cast<size_t>(row)] = code;
}

void TQELForm::RecallIntegrator(int mode, int function, const DumpTime& time)
{
    RecallRadioItem(IntegMode, mode);
    *SettingEntry(Setting::SentIntegMode) = mode;
    // Reads the item back after clamping, so the edit box follows what the group shows, while the
    // sent entry above keeps the mode as passed in.
    IntegSetTimeBox->SetEnabled(IntegMode->ItemIndex() != 0);
    IntegSetTimeBox->Repaint();

    RecallRadioItem(IntegFunc, function);
    *SettingEntry(Setting::SentIntegFunction) = function;
    // Any item other than 0, no selection included, gets the "q" captions.
    const bool watt = IntegFunc->ItemIndex() == 0;
    IntegDisplay->SetCaption(watt ? QStringLiteral("WP") : QStringLiteral("q"));
    IntegDisplay1->SetCaption(watt ? QStringLiteral("WP+") : QStringLiteral("q+"));
    IntegDisplay2->SetCaption(watt ? QStringLiteral("WP-") : QStringLiteral("q-"));

    IntegSetTimeHHEdit->SetText(QString::number(time.Hours));
    IntegSetTimeMMEdit->SetText(QString::number(time.Minutes));
    IntegSetTimeSSEdit->SetText(QString::number(time.Seconds));
    IntegState.IntegSetSeconds = time.TotalSeconds();
    *SettingEntry(Setting::SentIntegTimer) = time.TotalSeconds();
}

// On another page the timer is left as it is, not stopped.
void TQELForm::StartRangePollOnFirstPage(bool testReportPage)
{
    TPageControl* pages = testReportPage ? TestReportPage : QELPage;
    if (pages->ActivePageIndex() == 0)
        WarnRangeTimer->SetEnabled(true);
}
