// Update rate, averaging and maximum hold: their setters over the set-and-verify
// exchange, what each shows and enables once the instrument has confirmed it, and
// their page handlers.
#include "app/Qel.h"

#include "settings/SettingControls.h"
#include "settings/SetupTables.h"

namespace {

// Sends the update rate, averaging and maximum hold settings and changes lamps and dependent
// controls only once the instrument has confirmed. Each page handler calls its setter first and
// deals with the focus afterwards. A setter reads the chosen index, turns it into a token, and
// uses SetChoice, or SetAndVerify directly where the expected answer is set separately. Settings
// that do not apply to the model class return before anything is sent. ItemOf gives -1 for a
// missing group.
int ItemOf(const TRadioGroup* group) { return group != nullptr ? group->ItemIndex() : -1; }

// The length is passed along because a view need not end in a null character. A count of "64"
// becomes "AVG-64".
QString AverageText(std::string_view count)
{
    return QStringLiteral("AVG-") + QString::fromLatin1(count.data(), static_cast<int>(count.size()));
}

} // namespace

void TQELForm::SetUpdateRate()
{
    ExchangeState.RetryCount = 0;
    if (ModelClass == 1)
        return;
    // The fastest rate is not used while the test report measures.
    if (TestReportMode && TestReportUpdateSetup->ItemIndex() == 0)
        TestReportUpdateSetup->SetItemIndex(1);
    // Read after the test report correction above, so the rate sent is the one the control shows.
    const int item = Live(UpdateSetup)->ItemIndex();
    SettingExchange rate = ChoiceExchange(Setting::SentUpdateRate, ":RATE", UpdateRateParameter(item), item);
    rate.Compare = CompareForm::Echo;
    // The expected echo has its own lookup, separate from the parameter sent.
    rate.Expected = std::string(UpdateRateEcho(item));
    if (SetAndVerify(rate).End != ExchangeEnd::Confirmed)
        return;

    const bool automatic = item == kUpdateRateAuto;
    const std::string_view token = UpdateRateToken(item);
    const QString text = automatic ? QStringLiteral("Update Auto")
                                   : QStringLiteral("Update ") +
                                         QString::fromLatin1(token.data(), static_cast<int>(token.size()));
    for (TLabel* lamp : StatusLamps(nullptr, nullptr, MeasUpdateStatusLab, ReportMeasUpdateStatusLab,
                                    MeasUpdateStatusLab1)) {
        lamp->SetCaption(text);
        lamp->SetFontColor(automatic ? clRed : clLime);
    }
    // A time-out matters only for the automatic rate. Besides this group, class 2 switches its
    // test report twin and classes 3 and 4 switch the source combo.
    UpdateTimeOutSetup->SetEnabled(automatic);
    (ModelClass == 2 ? static_cast<QWidget*>(TestReportUpdateTimeOutSetup)
                     : static_cast<QWidget*>(UpdateTimeOutSyncSetupComboBox))
        ->setEnabled(automatic);
}

void TQELForm::SetRateAutoTimeout()
{
    ExchangeState.RetryCount = 0;
    if (ModelClass == 1)
        return;
    // With no group the index is -1. An empty token is sent without the unit; a token "5" goes out
    // as "5s" and is expected back as "5".
    const int item = ItemOf(Live(UpdateTimeOutSetup));
    const std::string token(RateTimeoutToken(item));
    // Sent with its unit, answered without it.
    SettingExchange timeout = ChoiceExchange(Setting::SentRateAutoTimeout, ":RATE:AUTO:TIMEOUT",
                                             token.empty() ? token : token + "s", item);
    timeout.Compare = CompareForm::Echo;
    timeout.Expected = token;
    SetAndVerify(timeout);
}

void TQELForm::SetRateAutoSync()
{
    ExchangeState.RetryCount = 0;
    if (ModelClass < 3)
        return;
    // Read directly, as this combo has no test report twin. The source names depend on the class,
    // so ModelClass goes into the lookup.
    const int item = UpdateTimeOutSyncSetupComboBox->ItemIndex();
    SetChoice(Setting::SentRateAutoSync, ":RATE:AUTO:SYNCHRONIZE", ElementSourceToken(ModelClass, item), item,
              CacheVariant::CacheOnMatch);
}

void TQELForm::SetAveragingState()
{
    ExchangeState.RetryCount = 0;
    if (ModelClass == 1)
        return;
    const int item = ItemOf(Live(AvgState));
    if (!SetChoice(Setting::SentAveragingState, ":MEASURE:AVERAGING:STATE", OnOffToken(item), item))
        return;
    const bool on = item == 0;
    // The lamp shows state and count together, so the count is refreshed here too; an empty token
    // leaves the old caption.
    const std::string_view count = AveragingCountToken(Live(AvgCount)->ItemIndex());
    for (TLabel* lamp :
         StatusLamps(nullptr, nullptr, MeasAvgStatusLab1, ReportMeasAvgStatusLab1, MeasAvgStatusLab2)) {
        lamp->SetFontColor(on ? clLime : clGray);
        if (!count.empty())
            lamp->SetCaption(AverageText(count));
    }
    // Both pages' groups are switched together, so they agree whichever page is shown next.
    for (TRadioGroup* dependent : {AvgType, AvgCount, TestReportAvgType, TestReportAvgCount})
        dependent->SetEnabled(on);
}

void TQELForm::SetAveragingType()
{
    ExchangeState.RetryCount = 0;
    if (ModelClass == 1)
        return;
    const int item = ItemOf(Live(AvgType));
    SetChoice(Setting::SentAveragingType, ":MEASURE:AVERAGING:TYPE", AveragingTypeToken(item), item);
}

void TQELForm::SetAveragingCount()
{
    ExchangeState.RetryCount = 0;
    if (ModelClass == 1)
        return;
    const int item = ItemOf(Live(AvgCount));
    const std::string_view count = AveragingCountToken(item);
    if (!SetChoice(Setting::SentAveragingCount, ":MEASURE:AVERAGING:COUNT", count, item))
        return;
    for (TLabel* lamp :
         StatusLamps(nullptr, nullptr, MeasAvgStatusLab1, ReportMeasAvgStatusLab1, MeasAvgStatusLab2))
        lamp->SetCaption(AverageText(count));
}

void TQELForm::SetAveraging()
{
    // These classes set averaging in three exchanges, state first. Each can end off line, and the
    // remaining ones are then skipped.
    if (ModelClass != 1) {
        SetAveragingState();
        if (OffLine)
            return;
        SetAveragingType();
        if (OffLine)
            return;
        SetAveragingCount();
        return;
    }
    ExchangeState.RetryCount = 0;
    TRadioGroup* formula = Live(THDSetup);
    TRadioGroup* averaging = Live(AVGSetup);
    // Count 1 is refused while a harmonics formula is on, and never used while the test report
    // measures: the control moves to "2", and "2" is what the instrument is then given.
    if (formula->ItemIndex() != 2 && averaging->ItemIndex() == 0)
        averaging->SetItemIndex(1);
    // Covers the case the first test leaves out, harmonics OFF during a test report. If the index
    // has already moved to 1, nothing changes here.
    if (TestReportMode && averaging->ItemIndex() == 0)
        averaging->SetItemIndex(1);
    const int item = averaging->ItemIndex();
    const std::string_view count = AveragingToken(item);
    if (!SetChoice(Setting::SentAveraging, ":MEASURE:AVERAGING:COUNT", count, item))
        return;
    // Only class 1 gets this far, so its two lamps are named directly.
    for (TLabel* lamp : {MeasAvgStatusLab, ReportMeasAvgStatusLab})
        lamp->SetCaption(AverageText(count));
}

void TQELForm::SetMaxHold()
{
    // Applies to all classes, so the group is chosen by class and no class returns early.
    const int item = ItemOf(LiveOfClass(MaxHold, MaxHold1));
    if (!SetChoice(Setting::SentMaxHold, ":MEASURE:MHOLD", OnOffToken(item), item))
        return;
    for (TLabel* lamp : StatusLamps(MeasMaxHoldStatusLab, ReportMeasMaxHoldStatusLab, MeasMaxHoldStatusLab1,
                                    ReportMeasMaxHoldStatusLab1, MeasMaxHoldStatusLab2))
        lamp->SetFontColor(item == 0 ? clRed : clGray);
}

void TQELForm::AVGSetupClick()
{
    SetAveraging();
    FocusSettingsPanel();
}

void TQELForm::MaxHoldClick()
{
    SetMaxHold();
    FocusSettingsPanel();
}

void TQELForm::UpdateSetupClick()
{
    SetUpdateRate();
    FocusSettingsPanel();
}

void TQELForm::UpdateTimeOutSetupClick()
{
    SetRateAutoTimeout();
    FocusSettingsPanel();
}

void TQELForm::UpdateTimeOutSyncSetupComboBoxChange()
{
    SetRateAutoSync();
    // During a test report the settings page panel must not take the focus.
    if (!OffLine && !TestReportMode)
        SysConfigPanel1->SetFocus();
}

// Runs even if the list is closed without a new choice, so the focus leaves the combo then too.
void TQELForm::UpdateTimeOutSyncSetupComboBoxCloseUp()
{
    if (!TestReportMode)
        SysConfigPanel1->SetFocus();
}

void TQELForm::AvgStateClick()
{
    SetAveragingState();
    FocusSettingsPanel();
}

void TQELForm::AvgTypeClick()
{
    SetAveragingType();
    FocusSettingsPanel();
}

void TQELForm::AvgCountClick()
{
    SetAveragingCount();
    FocusSettingsPanel();
}
