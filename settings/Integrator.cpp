// The integrator's settings: mode, function and set time with read-back, the set-time
// edits, the function and element choices of the display, the buttons and the status.
#include "app/Qel.h"

#include "settings/RatioText.h"

namespace {

// Turns the integrator's controls into instrument settings and keeps the form in step with them. A
// click or an edit event first checks its input, then calls a sender that fills a SettingExchange
// and hands it to SetAndVerify; the form and the run state take the new value only when the
// exchange ends as Confirmed. Handlers that talk to the instrument set RangePollPaused around the
// exchange and test OffLine after it before going on. The captions, units and button states also
// depend on the run flags in IntegState, which the Start, Stop and Reset handlers change.
constexpr int kEnterKey = 13;
constexpr int kMeasurePageIndex = 0;
// The mode and function constants are zero-based ItemIndex values, so they hold only while the
// radio groups keep their item order. The mode values also index kModeTokens.
constexpr int kModeManual = 0;
constexpr int kModeStandard = 1;
constexpr int kFuncAmpere = 1;
// The element group's items 1 to 3, Sigma and All, counted from 1.
constexpr int kIntegElementSigma = 4;
constexpr int kIntegElementAll = 5;

constexpr const char* kModeTokens[] = {"MANU", "STAN", "CONT"};

// Maximum is the largest value accepted, not the first refused: 59 goes with the message that says
// MM < 60. Message is the warning shown when the text is refused.
struct SetTimeLimit {
    int Maximum;
    const char* Message;
};

constexpr SetTimeLimit kHoursLimit{9999, " ''HH'' over  range!  0 <= HH  < 10000 !"};
constexpr SetTimeLimit kMinutesLimit{59, " ''MM'' over  range!  0 <= MM  < 60 !"};
constexpr SetTimeLimit kSecondsLimit{59, " ''SS'' over  range!  0 <= SS  < 60 !"};

// The edits take what the set time command may carry: plain digits within the bound.
EditCheck CheckSetTimeText(const QString& text, const SetTimeLimit& limit)
{
    return CheckCountText(text.toStdString(), limit.Maximum);
}

} // namespace

void TQELForm::ConnectIntegratorEvents()
{
    IntegMode->OnClick = [this] { IntegModeClick(); };
    IntegFunc->OnClick = [this] { IntegFuncClick(); };
    IntegElementRadioGroup->OnClick = [this] { IntegElementRadioGroupClick(); };
    const std::pair<TEdit*, void (TQELForm::*)(int&)> enterHandlers[] = {
        {IntegSetTimeHHEdit, &TQELForm::IntegSetTimeHHEditKeyDown},
        {IntegSetTimeMMEdit, &TQELForm::IntegSetTimeMMEditKeyDown},
        {IntegSetTimeSSEdit, &TQELForm::IntegSetTimeSSEditKeyDown},
    };
    // Enter arrives as a key like any other; only its key-down step acts.
    for (const auto& [edit, handler] : enterHandlers) {
        // The init-capture copies the member pointer into the lambda, which outlives both the loop
        // variable and the local array.
        edit->OnKeyPress = [this, handler = handler](char& key) {
            if (key != '\r')
                return;
            // The key-down handlers take the key by reference, so the code needs a variable of its
            // own.
            int code = kEnterKey;
            (this->*handler)(code);
        };
    }
    IntegSetTimeHHEdit->OnExit = [this] { IntegSetTimeHHEditExit(); };
    IntegSetTimeMMEdit->OnExit = [this] { IntegSetTimeMMEditExit(); };
    IntegSetTimeSSEdit->OnExit = [this] { IntegSetTimeSSEditExit(); };
    IntegStartBtn->OnClick = [this] { IntegStartBtnClick(); };
    IntegStopBtn->OnClick = [this] { IntegStopBtnClick(); };
    IntegResetBtn->OnClick = [this] { IntegResetBtnClick(); };
}

void TQELForm::SetIntegMode()
{
    const int item = IntegMode->ItemIndex();
    // ItemIndex is below zero when nothing is selected, and either bound would otherwise read
    // outside kModeTokens. Nothing is sent here, so the retry count is cleared; the Start button
    // takes a count of 3 or more as a lost connection.
    if (item < 0 || item >= static_cast<int>(std::size(kModeTokens))) {
        ExchangeState.RetryCount = 0;
        return;
    }
    SettingExchange mode;
    mode.Header = ":INTEGRATE:MODE";
    mode.Token = kModeTokens[item];
    // The families of classes 2 to 4 call the standard mode "NORM".
    if (item == kModeStandard && ModelClass >= 2) {
        // Only the expected reply changes. With item 1 on a class 3 model the command still
        // carries "STAN", while the read-back is compared with "NORM".
        mode.Expected = "NORM";
        mode.Compare = CompareForm::Echo;
    }
    mode.Entry = SettingEntry(Setting::SentIntegMode);
    mode.Value = item;
    if (SetAndVerify(mode).End != ExchangeEnd::Confirmed)
        return;
    // Reached only after confirmation, so the set time opens or closes with the mode the
    // instrument has taken: item 0 disables the box, item 1 enables it.
    IntegSetTimeBox->SetEnabled(item != kModeManual);
    IntegSetTimeBox->Repaint();
}

void TQELForm::SetIntegFunction()
{
    const int item = IntegFunc->ItemIndex();
    SettingExchange function;
    function.Header = ":INTEGRATE:FUNCTION";
    // Item 0 is Watt; the other item sends the ampere function.
    function.Token = item == 0 ? "WATT" : "AMPE";
    function.Entry = SettingEntry(Setting::SentIntegFunction);
    function.Value = item;
    if (SetAndVerify(function).End != ExchangeEnd::Confirmed)
        return;
    // The captions follow the confirmed function. IntegFuncClick writes the same texts without
    // sending anything, so the two sets must be kept alike.
    const bool ampere = item != 0;
    IntegDisplay->SetCaption(ampere ? QStringLiteral("q") : QStringLiteral("WP"));
    IntegDisplay1->SetCaption(ampere ? QStringLiteral("q+") : QStringLiteral("WP+"));
    IntegDisplay2->SetCaption(ampere ? QStringLiteral("q-") : QStringLiteral("WP-"));
}

void TQELForm::SetIntegTimer()
{
    // Only plain digits within their bounds make the time the command carries, whether typed or
    // read from a configuration file; anything else sends nothing.
    const std::optional<int> hours =
        SetTimePart(IntegSetTimeHHEdit->Text().toStdString(), kHoursLimit.Maximum);
    const std::optional<int> minutes =
        SetTimePart(IntegSetTimeMMEdit->Text().toStdString(), kMinutesLimit.Maximum);
    const std::optional<int> seconds =
        SetTimePart(IntegSetTimeSSEdit->Text().toStdString(), kSecondsLimit.Maximum);
    // One missing part drops the whole time, because the command carries all three together. As in
    // SetIntegMode, the retry count is cleared when nothing goes out.
    if (!hours || !minutes || !seconds) {
        ExchangeState.RetryCount = 0;
        return;
    }
    // One number stands for the set time: 1, 30 and 0 give 3600 + 1800 + 0 = 5400. The largest
    // accepted time, 9999, 59 and 59, gives 35999999, which fits a 32-bit int.
    const int total = *hours * 3600 + *minutes * 60 + *seconds;
    SettingExchange timer;
    timer.Header = ":INTEGRATE:TIMER";
    // The parts are written from the parsed numbers, so leading zeros typed in an edit are not
    // sent: "01", "30", "00" become "1,30,0".
    timer.Token = std::to_string(*hours) + "," + std::to_string(*minutes) + "," + std::to_string(*seconds);
    timer.Entry = SettingEntry(Setting::SentIntegTimer);
    timer.Value = total;
    if (SetAndVerify(timer).End != ExchangeEnd::Confirmed)
        return;
    // CheckIntegTimeout compares the elapsed seconds with this value, so it must change only once
    // the instrument has confirmed the time.
    IntegState.IntegSetSeconds = total;
}

// Sets all three buttons for a state, so that none keeps its setting from the state before.
// SendIntegControl passes the word it has just sent, and CheckIntegTimeout passes "Timeout". A
// word that matches none of the three tests is treated as Reset, where only Start can be pressed.
void TQELForm::SetIntegButtons(const std::string& state)
{
    if (state == "Start") {
        IntegStartBtn->SetEnabled(false);
        IntegStopBtn->SetEnabled(true);
        IntegResetBtn->SetEnabled(false);
    } else if (state == "Stop") {
        IntegStartBtn->SetEnabled(true);
        IntegStopBtn->SetEnabled(false);
        IntegResetBtn->SetEnabled(true);
    } else if (state == "Timeout") {
        // After a time-out the run has to be reset before it can be started again, unlike after
        // Stop, which leaves Start enabled.
        IntegStartBtn->SetEnabled(false);
        IntegStopBtn->SetEnabled(false);
        IntegResetBtn->SetEnabled(true);
    } else {
        IntegStartBtn->SetEnabled(true);
        IntegStopBtn->SetEnabled(false);
        IntegResetBtn->SetEnabled(false);
    }
}

void TQELForm::ColorIntegStatus()
{
    // Each model class has its own status label: class 1 the first, class 2 the second, all others
    // the third.
    TLabel* label =
        ModelClass == 1 ? MeasIntegStatusLab : (ModelClass == 2 ? MeasIntegStatusLab1 : MeasIntegStatusLab2);
    label->SetFontColor((IntegState.Integrating || IntegState.IntegStopping) ? clRed : clGray);
}

// Sends the mode first and then, unless it is Manual, the set time that belongs to it. The range
// poll stays paused across both exchanges and resumes after the last one.
void TQELForm::IntegModeClick()
{
    RangePollPaused = 1;
    SetIntegMode();
    if (OffLine)
        return;
    if (IntegMode->ItemIndex() != kModeManual) {
        SetIntegTimer();
        if (OffLine)
            return;
    }
    MeasureIntegratorPanel->SetFocus();
    RangePollPaused = 0;
}

// Changes only what is displayed; no command is sent from here.
void TQELForm::IntegFuncClick()
{
    const bool ampere = IntegFunc->ItemIndex() == kFuncAmpere;
    const QString names[] = {ampere ? QStringLiteral("q") : QStringLiteral("WP"),
                             ampere ? QStringLiteral("q+") : QStringLiteral("WP+"),
                             ampere ? QStringLiteral("q-") : QStringLiteral("WP-")};
    TLabel* nameLabels[] = {IntegDisplay, IntegDisplay1, IntegDisplay2};
    for (int i = 0; i < 3; ++i)
        nameLabels[i]->SetCaption(names[i]);
    // During a run and its closing polls the units stay as they are, so figures already shown keep
    // their unit. IntegResetBtnClick sets the units again from the selected function.
    if (!IntegState.Integrating && !IntegState.IntegStopping) {
        for (TLabel* unit : {IntegMeasUnit, IntegMeasUnit1, IntegMeasUnit2})
            unit->SetCaption(ampere ? QStringLiteral("mAh") : QStringLiteral("mWh"));
    }
    // The grid's first column repeats the three names, and row 0 holds the element headers, hence
    // rows 1 to 3 take names 0 to 2.
    if (ModelClass >= 3 && IntegElementRadioGroup->ItemIndex() + 1 == kIntegElementAll) {
        for (int row = 1; row <= 3; ++row)
            IntegElemAllMeasGrid->SetCells(0, row, names[row - 1]);
    }
    if (IntegState.IntegStopping)
        ShowIntegValues();
}

// Shared by the three edits when they lose the focus. Refused text sets InputInvalid, which the
// next accepted exit clears; an empty edit returns without a warning and leaves the flag as it
// was. Accepted text sends the whole set time, not just the part that was edited.
void TQELForm::IntegSetTimeEditExit(TEdit* edit)
{
    const SetTimeLimit& limit = edit == IntegSetTimeHHEdit   ? kHoursLimit
                                : edit == IntegSetTimeMMEdit ? kMinutesLimit
                                                             : kSecondsLimit;
    switch (CheckSetTimeText(edit->Text(), limit)) {
    case EditCheck::Empty:
        return;
    case EditCheck::Refused:
        ShowWarning(QString::fromLatin1(limit.Message));
        edit->SetFocus();
        InputInvalid = 1;
        return;
    case EditCheck::Accepted:
        break;
    }
    InputInvalid = 0;
    // The poll pause is raised and lowered only when the Measure page is showing; on another page
    // the flag is left alone.
    const bool measurePage = QELPage->ActivePageIndex() == kMeasurePageIndex;
    if (measurePage)
        RangePollPaused = 1;
    SetIntegTimer();
    if (OffLine)
        return;
    if (measurePage)
        RangePollPaused = 0;
}

// Differs from the exit step in three ways: it leaves InputInvalid alone, pauses the range poll
// whatever page is showing, and moves the focus to the panel once the time has been sent.
void TQELForm::IntegSetTimeEditKeyDown(TEdit* edit, int& Key)
{
    if (Key != kEnterKey)
        return;
    const SetTimeLimit& limit = edit == IntegSetTimeHHEdit   ? kHoursLimit
                                : edit == IntegSetTimeMMEdit ? kMinutesLimit
                                                             : kSecondsLimit;
    switch (CheckSetTimeText(edit->Text(), limit)) {
    case EditCheck::Empty:
        return;
    case EditCheck::Refused:
        ShowWarning(QString::fromLatin1(limit.Message));
        edit->SetFocus();
        return;
    case EditCheck::Accepted:
        break;
    }
    RangePollPaused = 1;
    SetIntegTimer();
    if (OffLine)
        return;
    RangePollPaused = 0;
    MeasureIntegratorPanel->SetFocus();
}

// These wrappers give each event its own edit, and that edit then selects the limit and the
// warning.
void TQELForm::IntegSetTimeHHEditExit() { IntegSetTimeEditExit(IntegSetTimeHHEdit); }
void TQELForm::IntegSetTimeHHEditKeyDown(int& Key) { IntegSetTimeEditKeyDown(IntegSetTimeHHEdit, Key); }
void TQELForm::IntegSetTimeMMEditExit() { IntegSetTimeEditExit(IntegSetTimeMMEdit); }
void TQELForm::IntegSetTimeMMEditKeyDown(int& Key) { IntegSetTimeEditKeyDown(IntegSetTimeMMEdit, Key); }
void TQELForm::IntegSetTimeSSEditExit() { IntegSetTimeEditExit(IntegSetTimeSSEdit); }
void TQELForm::IntegSetTimeSSEditKeyDown(int& Key) { IntegSetTimeEditKeyDown(IntegSetTimeSSEdit, Key); }

void TQELForm::LoadIntegElementPictures(int element)
{
    static const char* const kSuffixes[] = {"1", "2", "3", "Sigma"};
    // The suffix table has four entries for elements 1 to 4. All, which is 5, uses the grid and
    // has no pictures, so it must not reach the table.
    if (element < 1 || element > kIntegElementSigma)
        return;
    const std::string suffix = kSuffixes[element - 1];
    // Folder and file name are joined as they stand, so any separator has to be part of
    // PatternViewFolder. Element 4 gives "IntegDisplayElemSigma.bmp" for the first picture.
    auto load = [this](TImage* picture, const std::string& file) {
        // A picture that is missing or cannot be read leaves an empty frame in its place.
        const bool loaded = picture->LoadFromFile(QString::fromStdString(PatternViewFolder + file));
        picture->setFrameShape(loaded ? QFrame::NoFrame : QFrame::Box);
    };
    load(IntegDisplayElem, "IntegDisplayElem" + suffix + ".bmp");
    load(IntegDisplay1Elem, "IntegDisplay1Elem" + suffix + ".bmp");
    load(IntegDisplay2Elem, "IntegDisplay1Elem" + suffix + ".bmp");
}

void TQELForm::IntegElementRadioGroupClick()
{
    // Adding 1 turns the item index into the element number, so no selection (-1) becomes 0 and is
    // turned away below.
    const int element = IntegElementRadioGroup->ItemIndex() + 1;
    if (element < 1)
        return;
    // Both panels occupy the same area, so the two conditions are exact opposites and one panel
    // shows at a time.
    IntegMeasViewPanel->SetVisible(element != kIntegElementAll);
    IntegMeasViewPanel1->SetVisible(element == kIntegElementAll);
    if (element != kIntegElementAll)
        LoadIntegElementPictures(element);
    if (IntegState.IntegStopping)
        ShowIntegValues();
}
