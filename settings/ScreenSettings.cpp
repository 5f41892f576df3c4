// The instrument's own screen: whether its LCD is lit and which display page it shows,
// the display page lists of the settings pages and their handlers.
#include "app/Qel.h"

#include "settings/DisplayPages.h"
#include "settings/SettingControls.h"

namespace {

// The instrument needs a moment before it answers the page it turned to.
constexpr int kDisplayPageReadWaitMs = 100;

} // namespace

void TQELForm::SetLCDScreenState()
{
    TRadioGroup* screen = LiveOfClass(ShowLCDScreen, ShowLCDScreen1);
    const bool on = screen != nullptr && screen->ItemIndex() == 0;
    SetChoice(Setting::SentLCDScreenState, ":SYSTem:LCD", on ? "1" : "0", on ? 0 : 1);
}

void TQELForm::SetDisplayPage()
{
    TComboBox* page = LiveOfClass(DisplayPage, DisplayPage1);
    const int index = page != nullptr ? page->ItemIndex() : -1;
    const bool eEdition = ModelName == "QEL-4201E";
    SettingExchange display = ChoiceExchange(Setting::SentDisplayPage, ":DISPlAY:PAGE",
                                             DisplayPageKeyword(ModelClass, eEdition, index), index);
    display.Compare = CompareForm::Echo;
    display.Expected = std::string(DisplayPageReply(ModelClass, eEdition, index));
    display.FirstReadWaitMs = kDisplayPageReadWaitMs;
    SetAndVerify(display);
}

void TQELForm::FillDisplayPageItems()
{
    TComboBox* combo = Live(ModelClass == 1 ? DisplayPage : DisplayPage1);
    combo->Items().Clear();
    combo->Items().Assign(DisplayPageNames(ModelClass, ModelName == "QEL-4201E"));
    // The caller selects the entry.
    combo->SetItemIndex(-1);
}

void TQELForm::FillAllDisplayPageItems()
{
    QStringList names = DisplayPageNames(ModelClass, ModelName == "QEL-4201E");
    std::vector<TComboBox*> filled;
    if (ModelClass == 1) {
        filled = {DisplayPage, TestReportDisplayPage};
    } else {
        DisplayPage1->Items().Clear();
        TestReportDisplayPage1->Items().Clear();
        // The test report serves classes 1 and 2 only.
        filled = ModelClass == 2 ? std::vector<TComboBox*>{DisplayPage1, TestReportDisplayPage1}
                                 : std::vector<TComboBox*>{DisplayPage1};
    }
    // The caller selects the entries.
    for (TComboBox* combo : filled) {
        combo->Items().Assign(names);
        combo->SetItemIndex(-1);
    }
}

void TQELForm::ShowLCDScreenClick()
{
    SetLCDScreenState();
    FocusSettingsPanel();
}

void TQELForm::DisplayPageChange()
{
    SetDisplayPage();
    FocusSettingsPanel();
}

void TQELForm::DisplayPage1CloseUp() { Live(SysConfigPanel1)->SetFocus(); }
