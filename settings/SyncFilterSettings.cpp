// Synchronisation source, filters, auto zero and harmonics: their setters over the
// set-and-verify exchange, what each shows once the instrument has confirmed it, and
// their page handlers with the harmonic order check.
#include "app/Qel.h"

#include "settings/SettingControls.h"
#include "settings/SetupTables.h"

namespace {

// Turns the choices on the settings controls into instrument commands and repaints lamps and
// dependent edits to match. The click handlers run a setter and then hand the focus to the
// settings panel. Setters for a choice read the item of the live control, map it to a token and
// pass both to SetChoice; those with something to repaint do so after it returns true and
// otherwise leave the screen as it stood. The harmonic order takes another path: the edit's
// handlers judge the text with CheckOrder, and SetHarmonicsOrder parses it again and builds its
// own exchange.
constexpr int kEnterKeyCode = 13;
// The bounds are written out in this text, so a change to kHarmonicOrderMin or kHarmonicOrderMax
// has to be made here too.
const QString kOrderMessage = QStringLiteral(" ''Order'' over  range!  1 <= Order  <= 50 !");

// A missing group gives -1, which the token functions treat like an item beyond their named ones:
// "OFF" for the sync source, "0" for an on/off setting.
int ItemOf(const TRadioGroup* group) { return group != nullptr ? group->ItemIndex() : -1; }

// Empty is kept apart from Refused so that a blank edit can be left without a warning.
enum class OrderCheck { Empty, Accepted, Refused };

OrderCheck CheckOrder(const QString& text)
{
    if (text.isEmpty())
        return OrderCheck::Empty;
    std::optional<int> order = PlainInteger(text.toStdString());
    // The order is tested for presence before it is dereferenced. "50" is accepted; "0" and "51"
    // parse but lie out of range, and "+5" does not parse, so these are all refused.
    return order && HarmonicOrderInRange(*order) ? OrderCheck::Accepted : OrderCheck::Refused;
}

void PaintEdit(TEdit* edit, TColor color)
{
    edit->SetFontColor(color);
    edit->SetLabelFontColor(color);
}

} // namespace

void TQELForm::SetSyncSource()
{
    const int item = ItemOf(LiveOfClass(SyncSourceSetup, SyncSourceSetup1));
    const std::string_view token = SyncSourceToken(item);
    if (!SetChoice(Setting::SentSyncSource, ":SYNCHRONIZE", token, item))
        return;
    // Off blanks the caption and blackens the lamp; otherwise the token is "VOLT" or "CURR", shown
    // as SYNC.V or SYNC.I in lime.
    const bool off = token == "OFF";
    const QString text =
        off ? QString() : (token == "VOLT" ? QStringLiteral("SYNC.V") : QStringLiteral("SYNC.I"));
    for (TLabel* lamp :
         StatusLamps(nullptr, nullptr, MeasSyncStatusLab, ReportMeasSyncStatusLab, MeasSyncStatusLab1)) {
        lamp->SetCaption(text);
        lamp->SetFontColor(off ? clBlack : clLime);
    }
}

void TQELForm::SetFilter()
{
    // Class 1 has one filter setting; the other classes have a line and a frequency filter, which
    // are set one after the other.
    if (ModelClass != 1) {
        SetLineFreqFilter(1);
        // The first exchange can end with the form off line, and then the second must not be
        // started.
        if (OffLine)
            return;
        SetLineFreqFilter(2);
        return;
    }
    const int item = ItemOf(Live(FilterSetup));
    if (!SetChoice(Setting::SentFilter, ":FILTER", OnOffToken(item), item))
        return;
    for (TLabel* lamp : {MeasFilterStatusLab, ReportMeasFilterStatusLab})
        lamp->SetFontColor(item == 0 ? clLime : clGray);
}

void TQELForm::SetLineFreqFilter(int which)
{
    // SetFilter does not come here on class 1, but the click handlers call this directly, so the
    // class is tested again.
    if (ModelClass == 1)
        return;
    // 1 means the line filter and any other number the frequency filter; the callers pass 1 or 2.
    const bool line = which == 1;
    TRadioGroup* control = Live(line ? FilterLineSetup : FilterFreqSetup);
    const int item = ItemOf(control);
    if (!SetChoice(line ? Setting::SentLineFilter : Setting::SentFreqFilter,
                   line ? ":FILTER:LINE" : ":FILTER:FREQUENCY", OnOffToken(item), item))
        return;
    std::vector<TLabel*> lamps =
        line ? StatusLamps(nullptr, nullptr, MeasLFStatusLab, ReportMeasLFStatusLab, MeasLFStatusLab1)
             : StatusLamps(nullptr, nullptr, MeasFFStatusLab, ReportMeasFFStatusLab, MeasFFStatusLab1);
    for (TLabel* lamp : lamps)
        lamp->SetFontColor(item == 0 ? clLime : clGray);
}

void TQELForm::SetAutoZero()
{
    const int item = ItemOf(LiveOfClass(AutoZeroSetup, AutoZeroSetup1));
    // The result is dropped because nothing on the screen depends on this setting.
    SetChoice(Setting::SentAutoZero, ":ZERO", OnOffToken(item), item);
}

void TQELForm::SetThdMode()
{
    TRadioGroup* formula = LiveOfClass(THDSetup, THDSetup1);
    const int item = ItemOf(formula);
    const std::string_view token = ThdModeToken(item);
    if (!SetChoice(Setting::SentThdMode, ":HARMONICS:THD", token, item))
        return;

    if (ModelClass == 1) {
        // Averaging count 1 and a harmonics formula exclude each other; the control only moves.
        TRadioGroup* averaging = Live(AVGSetup);
        // Items 0 and 1 are the formulas and item 2 is off. Averaging item 0 stands for count 1,
        // so it moves on to item 1.
        if (item != 2 && averaging->ItemIndex() == 0)
            averaging->SetItemIndex(1);
        return;
    }
    const bool multi = ModelClass >= 3;
    std::vector<TLabel*> lamps =
        StatusLamps(nullptr, nullptr, MeasHrmStatusLab, ReportMeasHrmStatusLab, MeasHrmStatusLab1);
    if (token != "OFF") {
        for (TLabel* lamp : lamps) {
            lamp->SetCaption(token == "FUND" ? QStringLiteral("HRM.I") : QStringLiteral("HRM.C"));
            lamp->SetFontColor(clLime);
        }
        TEdit* order = Live(HarmOrderSetupEdit);
        order->SetEnabled(true);
        PaintEdit(order, clLime);
        if (multi && !TestReportMode) {
            HarmSyncStepComboBox->SetEnabled(true);
            HarmSyncStepComboBox->SetFontColor(clLime);
            HarmSyncStepComboBox->SetLabelFontColor(clLime);
            HarmSyncStepComboBox->SetColor(clBlack);
        }
        return;
    }
    for (TLabel* lamp : lamps) {
        lamp->SetCaption(QString());
        lamp->SetFontColor(clBlack);
    }
    // Class 1 has returned above, so this branch is class 2, which greys the live order edit.
    // Classes 3 and 4 disable the order edit and the PLL source list together, and leave both
    // alone in test report mode.
    if (!multi) {
        TEdit* order = Live(HarmOrderSetupEdit);
        order->SetEnabled(false);
        PaintEdit(order, clGray);
    } else if (!TestReportMode) {
        HarmOrderSetupEdit->SetEnabled(false);
        HarmSyncStepComboBox->SetEnabled(false);
    }
}

void TQELForm::SetHarmonicsOrder()
{
    // The shared retry count starts afresh even when the checks below then send nothing.
    ExchangeState.RetryCount = 0;
    if (ModelClass == 1)
        return;
    TEdit* edit = Live(HarmOrderSetupEdit);
    // Only a plain order within its bounds reaches the instrument, whoever filled the edit.
    std::optional<int> order = PlainInteger(edit->Text().toStdString());
    if (!order || !HarmonicOrderInRange(*order))
        return;
    const std::string digits = std::to_string(*order);
    SettingExchange harmonics = ChoiceExchange(Setting::SentHarmonicsOrder, ":HARMONICS:ORDER", "1," + digits,
                                               *order, CacheVariant::CacheOnMatch);
    // The command carries "1," before the order while the reply holds the order alone: for 25 the
    // parameter is "1,25" and the expected reply "25". Hence the expectation is replaced after
    // ChoiceExchange has built the exchange.
    harmonics.Compare = CompareForm::Echo;
    harmonics.Expected = digits;
    SetAndVerify(harmonics);
}

void TQELForm::SetHarmonicsPllSource()
{
    ExchangeState.RetryCount = 0;
    if (ModelClass < 3)
        return;
    const int item = HarmSyncStepComboBox->ItemIndex();
    // The class decides what an item means: item 1 is "U2" on class 3 but "U3" on class 4.
    SetChoice(Setting::SentPllSource, ":HARMONICS:PLLSOURCE", ElementSourceToken(ModelClass, item), item,
              CacheVariant::CacheOnMatch);
}

void TQELForm::SyncSourceSetupClick()
{
    SetSyncSource();
    FocusSettingsPanel();
}

void TQELForm::AutoZeroSetupClick()
{
    SetAutoZero();
    FocusSettingsPanel();
}

void TQELForm::THDSetupClick()
{
    SetThdMode();
    FocusSettingsPanel();
}

void TQELForm::FilterSetupClick()
{
    SetFilter();
    FocusSettingsPanel();
}

void TQELForm::FilterLineSetupClick()
{
    SetLineFreqFilter(1);
    FocusSettingsPanel();
}

void TQELForm::FilterFreqSetupClick()
{
    SetLineFreqFilter(2);
    FocusSettingsPanel();
}

void TQELForm::HarmOrderSetupEditExit()
{
    TEdit* edit = Live(HarmOrderSetupEdit);
    switch (CheckOrder(edit->Text())) {
    case OrderCheck::Empty:
        return;
    case OrderCheck::Refused:
        ShowWarning(kOrderMessage);
        edit->SetFocus();
        // This handler clears the flag again only when it accepts an order; an empty edit leaves
        // it as it was.
        InputInvalid = 1;
        return;
    case OrderCheck::Accepted:
        InputInvalid = 0;
        SetHarmonicsOrder();
        return;
    }
}

void TQELForm::HarmOrderSetupEditKeyDown(int& Key)
{
    // Enter applies the order while the edit still has the focus. Unlike the exit handler, this
    // one leaves InputInvalid alone.
    if (Key != kEnterKeyCode)
        return;
    TEdit* edit = Live(HarmOrderSetupEdit);
    switch (CheckOrder(edit->Text())) {
    case OrderCheck::Empty:
        return;
    case OrderCheck::Refused:
        ShowWarning(kOrderMessage);
        edit->SetFocus();
        return;
    case OrderCheck::Accepted:
        SetHarmonicsOrder();
        if (!OffLine)
            Live(SysConfigPanel1)->SetFocus();
        return;
    }
}

void TQELForm::HarmSyncStepComboBoxChange()
{
    SetHarmonicsPllSource();
    // OffLine is read after the exchange above, which may have changed it.
    if (!OffLine && !TestReportMode)
        SysConfigPanel1->SetFocus();
}

void TQELForm::HarmSyncStepComboBoxCloseUp()
{
    if (!TestReportMode)
        SysConfigPanel1->SetFocus();
}
