// The analog output option of classes 2-4: the preconfigured format with its channel
// assignment, each channel's item (and element on classes 3 and 4), the rated integration
// time, the channel lists refilled from the caches, and the validators of the time edits.
#include "app/Qel.h"

#include "settings/AnalogOutputItems.h"
#include "settings/RatioText.h"
#include "settings/SettingControls.h"

namespace {

constexpr int kEnterKey = 13;
constexpr int kMaxHours = 9999;
constexpr int kMaxMinutes = 59;
constexpr int kMaxSeconds = 59;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

// Turns an array of string views into a list the combos accept. The size is passed along because a
// string view need not end in a null character.
QStringList Captions(const auto& texts)
{
    QStringList list;
    for (std::string_view text : texts)
        list << QString::fromLatin1(text.data(), static_cast<int>(text.size()));
    return list;
}

TEdit* TimeEdit(QWidget* parent, const char* name, const QString& label, const QString& text, int left,
                int maxLength)
{
    auto* edit = new TEdit(parent, name);
    edit->SetBounds(left, 24, 44, 22);
    // All three edits get the hour limit here; the tighter limit of 59 for minutes and seconds is
    // applied by TimePart and CheckTimeEdit.
    edit->SetNumeric(kMaxHours);
    edit->SetMaxLength(maxLength);
    edit->SetText(text);
    edit->SetLabelLeft(true);
    edit->SetLabelCaption(label);
    return edit;
}

// Refills a combo from the program: no change handler runs.
void Refill(TComboBox* combo, const QStringList& items, int selected)
{
    if (combo == nullptr)
        return;
    // The list goes in before the index, since the index refers to the new entries.
    combo->Items().Assign(items);
    combo->SetItemIndex(selected);
}

// Nothing goes out without the option: its commands could never be confirmed, and the retry
// counter left at 3 would later be taken for a lost link.
bool WithoutOutput(const TQELForm& form)
{
    // Class 2 has one model without the output, so the class alone does not decide; on every other
    // model of classes 2 and up the fitted flag does.
    return form.ModelClass < 2 || (form.ModelClass == 2 && form.ModelName == "QEL-4201E") ||
           !form.DAOptionFitted;
}

// A time edit's hours, minutes or seconds: an empty edit counts 0; anything but plain digits
// within the bound is no time.
std::optional<int> TimePart(const TEdit* edit, int max)
{
    return SetTimePart(edit->Text().toStdString(), max);
}

const QString kHoursMessage = QStringLiteral(" ''HH'' over  range!  0 <= HH  < 10000 !");
const QString kMinutesMessage = QStringLiteral(" ''MM'' over  range!  0 <= MM  < 60 !");
const QString kSecondsMessage = QStringLiteral(" ''SS'' over  range!  0 <= SS  < 60 !");

} // namespace

// Creates the controls that the rest of the page reaches through its members. It has to run before
// ConnectAnalogOutputEvents, which dereferences these pointers.
void TQELForm::BuildAnalogOutputControls()
{
    const QStringList items = Captions(DAItemCaptions());

    // DAGroupBox: classes 2-4, enabled by the option query
    DAGroupBox = new TGroupBox(SysConfigPanel1, "DAGroupBox");
    DAGroupBox->SetBounds(600, 240, 590, 240);
    DAGroupBox->SetCaption(QStringLiteral("D/A"));
    DAFormat = new TRadioGroup(DAGroupBox, "DAFormat");
    DAFormat->SetBounds(8, 18, 220, 52);
    DAFormat->SetCaption(QStringLiteral("Preconfigured format"));
    DAFormat->setAccessibleName(QStringLiteral("Preconfigured format"));
    DAFormat->SetColumns(2);
    DAFormat->Items().Assign({"Normal", "Integrator"});
    // The handlers are attached later, in ConnectAnalogOutputEvents, so this first selection does
    // not reach DAFormatClick.
    DAFormat->SetItemIndex(0);
    DAInteTime = new TGroupBox(DAGroupBox, "DAInteTime");
    DAInteTime->SetBounds(240, 18, 300, 52);
    DAInteTime->SetCaption(QStringLiteral("Rated Integrator (HH/MM/SS)"));
    // The starting texts 1, 0 and 0 stand for one hour, which SetIntegrationOutputTime would send
    // as "1,0,0".
    DAInteg_H_Edit = TimeEdit(DAInteTime, "DAInteg_H_Edit", QStringLiteral("HH"), QStringLiteral("1"), 36, 4);
    DAInteg_M_Edit =
        TimeEdit(DAInteTime, "DAInteg_M_Edit", QStringLiteral("MM"), QStringLiteral("0"), 132, 4);
    DAInteg_S_Edit =
        TimeEdit(DAInteTime, "DAInteg_S_Edit", QStringLiteral("SS"), QStringLiteral("0"), 226, 2);

    // DACHGroupBox: the four channels of class 2
    DACHGroupBox = new TGroupBox(DAGroupBox, "DACHGroupBox");
    DACHGroupBox->SetBounds(0, 79, 582, 152);
    DACHGroupBox->SetCaption(QStringLiteral("D/A Output"));
    for (int channel = 1; channel <= kDAChannels2; ++channel) {
        auto* combo = new TComboBox(DACHGroupBox, QString("DACH%1").arg(channel).toLatin1().constData());
        combo->SetBounds(20 + (channel - 1) * 140, 50, 120, 22);
        combo->Items().Assign(items);
        combo->SetLabelCaption(QString("CH%1").arg(channel));
        // The array is indexed by the channel number itself, so the slots filled are 1 to 4 and
        // slot 0 is not used here.
        DACH[channel] = combo;
    }

    // DACHGroupBox1: the twelve channels of classes 3-4, four to a row, each an item and an
    // element chooser wide enough for "Sigma"
    DACHGroupBox1 = new TGroupBox(DAGroupBox, "DACHGroupBox1");
    DACHGroupBox1->SetBounds(0, 79, 582, 152);
    DACHGroupBox1->SetCaption(QStringLiteral("D/A Output"));
    // Both channel boxes occupy the same rectangle, so only one may be visible at a time; the
    // class 2 box is the one left showing at the start.
    DACHGroupBox1->SetVisible(false);
    for (int channel = 1; channel <= kDAChannels34; ++channel) {
        // Channel 7 gives column 2 and row 1, which puts its item combo at left 8 + 2 * 142 = 292,
        // top 74, and its element combo at left 354 in the same row.
        const int column = (channel - 1) % 4;
        const int row = (channel - 1) / 4;
        auto* item = new TComboBox(DACHGroupBox1, QString("DACH%1_1").arg(channel).toLatin1().constData());
        item->SetBounds(8 + column * 142, 34 + row * 40, 60, 22);
        item->Items().Assign(items);
        item->SetLabelCaption(QString("CH%1").arg(channel));
        auto* element =
            new TComboBox(DACHGroupBox1, QString("DACH%1_Elem").arg(channel).toLatin1().constData());
        element->SetBounds(70 + column * 142, 34 + row * 40, 62, 22);
        element->Items().Assign(Captions(DAElementCaptions()));
        element->setAccessibleName(QString("CH%1 Element").arg(channel));
        DACH_1[channel] = item;
        DACH_Elem[channel] = element;
    }
}

// Attaches the handlers to controls that already exist. The loops capture the channel by value, so
// each combo keeps its own number after the loop variable has moved on.
void TQELForm::ConnectAnalogOutputEvents()
{
    DAFormat->OnClick = [this] { DAFormatClick(); };
    for (int channel = 1; channel <= kDAChannels2; ++channel)
        DACH[channel]->OnChange = [this, channel] { DACHChange(channel); };
    for (int channel = 1; channel <= kDAChannels34; ++channel) {
        // Item and element share one handler because a single command carries both; changing
        // either one sends the pair.
        DACH_1[channel]->OnChange = [this, channel] { DACH_1Change(channel); };
        DACH_Elem[channel]->OnChange = [this, channel] { DACH_1Change(channel); };
    }
    // Adapts an edit's char key press to the KeyDown handlers, which take an int key code. Only
    // Enter is passed on, and as a local copy, so a handler that changes its key does not alter
    // the key press.
    auto bind = [](TEdit* edit, std::function<void()> exit, std::function<void(int&)> keyDown) {
        edit->OnExit = std::move(exit);
        edit->OnKeyPress = [keyDown = std::move(keyDown)](char& key) {
            if (key == '\r') {
                int code = kEnterKey;
                keyDown(code);
            }
        };
    };
    bind(
        DAInteg_H_Edit, [this] { DAInteg_H_EditExit(); }, [this](int& key) { DAInteg_H_EditKeyDown(key); });
    bind(
        DAInteg_M_Edit, [this] { DAInteg_M_EditExit(); }, [this](int& key) { DAInteg_M_EditKeyDown(key); });
    bind(
        DAInteg_S_Edit, [this] { DAInteg_S_EditExit(); }, [this](int& key) { DAInteg_S_EditKeyDown(key); });
}

// ---------------------------------------------------------------- format

void TQELForm::SetAnalogOutputPreset()
{
    // The multi-element classes keep their settings in another cache, SentSettings34, and send an
    // element with each item, so they take their own path.
    if (ModelClass >= 3) {
        SetAnalogOutputPresetMulti();
        return;
    }
    // Cleared ahead of the option test, so that the early returns below also leave the counter at
    // 0.
    ExchangeState.RetryCount = 0;
    if (WithoutOutput(*this))
        return;
    const int format = DAFormat->ItemIndex();
    // A negative index means no format is selected, so there is nothing to send.
    if (format < 0)
        return;
    // A reference into the cache: the assignment further down updates the stored preset itself.
    int& sent = SentSettings2[Settings2::SentDAPreset];
    if (sent == format) {
        // The instrument has the format: channels moved off it since are set back one by one.
        for (int channel = 1; channel <= kDAChannels2; ++channel) {
            const int item = DAPresetItem(format, ModelClass, channel);
            // The comparison is with the cached item, not with what the combo shows, so only
            // channels last recorded with another item are sent. After Normal with channel 2 moved
            // to P, choosing Normal again sends channel 2 alone.
            if (SentSettings2[Settings2::DAChannel(channel)] == item)
                continue;
            // The combo must be set first, because SetAnalogOutputChannel reads the item from it.
            DACH[channel]->SetItemIndex(item);
            SetAnalogOutputChannel(channel);
            // Once the link is down the remaining channels are not tried.
            if (OffLine)
                return;
        }
        return;
    }
    // Recorded before the command goes out, so the next call with the same format takes the
    // channel-by-channel branch above and does not send the preset again.
    sent = format;
    SendCommand(":AOUTPUT:PRESET " + std::string(DAPresetToken(format)));
    if (OffLine)
        return;
    // All combos are set before the first channel is sent, so the page shows the whole format even
    // if the link drops partway through the next loop.
    for (int channel = 1; channel <= kDAChannels2; ++channel)
        DACH[channel]->SetItemIndex(DAPresetItem(format, ModelClass, channel));
    for (int channel = 1; channel <= kDAChannels2; ++channel) {
        SetAnalogOutputChannel(channel);
        if (OffLine)
            return;
    }
}

// The counterpart of SetAnalogOutputPreset for classes 3 and 4: the same two cases, but over
// twelve channels and with two cache entries for each, one for the item and one for the element.
void TQELForm::SetAnalogOutputPresetMulti()
{
    ExchangeState.RetryCount = 0;
    if (WithoutOutput(*this))
        return;
    const int format = DAFormat->ItemIndex();
    if (format < 0)
        return;
    int& sent = SentSettings34[Settings34::SentDAPreset];
    if (sent == format) {
        for (int channel = 1; channel <= kDAChannels34; ++channel) {
            // In Normal, channel 10 should hold P, from (9 / 4) % 3 = 2, with element index 9 % 4
            // = 1, the caption "2".
            const int item = DAPresetItem(format, ModelClass, channel);
            const int element = DAPresetElement(channel);
            // These members point at the channel in hand; SetAnalogOutputChannelMulti sets them
            // again for the channel it is given.
            DAChannelCombo = DACH_1[channel];
            DAElementCombo = DACH_Elem[channel];
            bool differs = false;
            // Item and element are tested separately, so only the combo whose cached value is off
            // the format is changed; one difference is enough to send the channel.
            if (SentSettings34[Settings34::DAChannelElement(channel)] != element) {
                DAElementCombo->SetItemIndex(element);
                differs = true;
            }
            if (SentSettings34[Settings34::DAChannelItem(channel)] != item) {
                DAChannelCombo->SetItemIndex(item);
                differs = true;
            }
            if (!differs)
                continue;
            SetAnalogOutputChannel(channel);
            if (OffLine)
                return;
        }
        return;
    }
    sent = format;
    SendCommand(":AOUTPUT:PRESET " + std::string(DAPresetToken(format)));
    if (OffLine)
        return;
    for (int channel = 1; channel <= kDAChannels34; ++channel) {
        DACH_1[channel]->SetItemIndex(DAPresetItem(format, ModelClass, channel));
        DACH_Elem[channel]->SetItemIndex(DAPresetElement(channel));
    }
    // A channel whose cached item and element already equal the format's is skipped inside
    // SetAnalogOutputChannelMulti, so this loop sends only the others.
    for (int channel = 1; channel <= kDAChannels34; ++channel) {
        SetAnalogOutputChannel(channel);
        if (OffLine)
            return;
    }
}

// ---------------------------------------------------------------- channels and time

void TQELForm::SetAnalogOutputChannel(int channel)
{
    if (ModelClass >= 3) {
        SetAnalogOutputChannelMulti(channel);
        return;
    }
    ExchangeState.RetryCount = 0;
    if (WithoutOutput(*this) || channel < 1 || channel > kDAChannels2)
        return;
    // On class 2 the item is the only choice; the element is not part of the command.
    const int item = DACH[channel]->ItemIndex();
    SettingExchange output;
    output.Header = ":AOUTPUT:NORMAL:CHANNEL" + std::to_string(channel);
    // Item 1 on channel 2 makes the header ":AOUTPUT:NORMAL:CHANNEL2" with the token "I", and the
    // reply expected is "I,1".
    output.Token = std::string(DAItemToken(item));
    // The single-element family names its element in the reply.
    output.Expected = output.Token + ",1";
    output.Compare = CompareForm::Echo;
    output.Variant = CacheVariant::CacheFirst;
    // This is the same entry that SetAnalogOutputPreset compares with the format, so the two must
    // keep using the same index.
    output.Entry = &SentSettings2[Settings2::DAChannel(channel)];
    output.Value = item;
    SetAndVerify(output);
}

void TQELForm::SetAnalogOutputChannelMulti(int channel)
{
    ExchangeState.RetryCount = 0;
    // The channel is checked before it indexes the combo arrays, whose filled slots run from 1 to
    // 12.
    if (WithoutOutput(*this) || channel < 1 || channel > kDAChannels34)
        return;
    DAChannelCombo = DACH_1[channel];
    DAElementCombo = DACH_Elem[channel];
    const int item = DAChannelCombo->ItemIndex();
    const int element = DAElementCombo->ItemIndex();
    int& sentItem = SentSettings34[Settings34::DAChannelItem(channel)];
    int& sentElement = SentSettings34[Settings34::DAChannelElement(channel)];
    // Both halves must be unchanged to skip the command, since a new element with the old item
    // still needs the full pair sent.
    if (item == sentItem && element == sentElement)
        return;
    const std::string_view itemToken = DAItemToken(item);
    const std::string_view elementToken = DAElementToken(element);
    // A combo without a selection gives index -1 and so an empty token. Returning before the cache
    // is written leaves both entries at their previous values.
    if (itemToken.empty() || elementToken.empty())
        return;
    sentItem = item;
    sentElement = element;
    SettingExchange output;
    output.Header = ":AOUTPUT:NORMAL:CHANNEL" + std::to_string(channel);
    // Item 11 with element 3 becomes "WH,SIGM".
    output.Token = std::string(itemToken) + "," + std::string(elementToken);
    output.Variant = CacheVariant::CacheFirst;
    // The two entries are written above; the exchange itself has none.
    output.NoUnchangedTest = true;
    SetAndVerify(output);
}

// Sends the three edits as one time. Each call reads all of them again, so a change to the minutes
// also carries the current hours and seconds.
void TQELForm::SetIntegrationOutputTime()
{
    ExchangeState.RetryCount = 0;
    if (WithoutOutput(*this))
        return;
    // Only plain digits within their bounds make the time the command carries.
    std::optional<int> hours = TimePart(DAInteg_H_Edit, kMaxHours);
    std::optional<int> minutes = TimePart(DAInteg_M_Edit, kMaxMinutes);
    std::optional<int> seconds = TimePart(DAInteg_S_Edit, kMaxSeconds);
    // One refused part stops the whole command. An empty edit is not refused: with only 30 in the
    // minutes, the token is "0,30,0".
    if (!hours || !minutes || !seconds)
        return;
    SettingExchange time;
    time.Header = ":AOUTPUT:IRTIME";
    time.Token = DAIntegTimeToken(*hours, *minutes, *seconds);
    time.Variant = CacheVariant::CacheFirst;
    time.Entry = SettingEntry(Setting::SentDAIntegTime);
    // The cache holds the time as one number of seconds: 2, 30 and 15 give 7200 + 1800 + 15 =
    // 9015. Minutes and seconds stay below 60, so two different times never share a value, and the
    // largest, 35999999, fits an int.
    time.Value = *hours * kSecondsPerHour + *minutes * kSecondsPerMinute + *seconds;
    SetAndVerify(time);
}

// Refills the combos of one channel from the cached settings, without sending anything. A caller
// that wants the whole page refreshed has to go through the channels up to the last one of the
// class.
void TQELForm::FillAnalogOutputItemLists(int channel)
{
    const QStringList items = Captions(DAItemCaptions());
    if (ModelClass == 2) {
        // A channel outside 1 to 4 is ignored on class 2, as one outside 1 to 12 is below.
        if (channel >= 1 && channel <= kDAChannels2)
            Refill(DACH[channel], items, SentSettings2[Settings2::DAChannel(channel)]);
        return;
    }
    if (ModelClass < 3 || channel < 1 || channel > kDAChannels34)
        return;
    Refill(DACH_1[channel], items, SentSettings34[Settings34::DAChannelItem(channel)]);
    Refill(DACH_Elem[channel], Captions(DAElementCaptions()),
           SentSettings34[Settings34::DAChannelElement(channel)]);
    // The two source lists belong to no channel, so they are tied to the last one and are filled
    // once in a pass over all twelve.
    if (channel != kDAChannels34)
        return;
    // The synchronisation sources of the harmonics and of the automatic update rate.
    const QStringList sources = ModelClass == 4 ? QStringList{"V1", "V3", "I1", "I3"}
                                                : QStringList{"V1", "V2", "V3", "I1", "I2", "I3"};
    // The cached index counts within the list of the current class: index 2 is I1 on class 4 but
    // V3 on class 3. The list and the index must therefore come from the same model.
    Refill(HarmSyncStepComboBox, sources, SentSettings34[Settings34::SentPllSource]);
    Refill(UpdateTimeOutSyncSetupComboBox, sources, SentSettings34[Settings34::SentRateAutoSync]);
}

// ---------------------------------------------------------------- handlers

void TQELForm::DAFormatClick()
{
    SetAnalogOutputPreset();
    Live(SysConfigPanel1)->SetFocus();
}

void TQELForm::DACHChange(int channel)
{
    SetAnalogOutputChannel(channel);
    // The exchange may have taken the form offline, in which case the focus is left where it is.
    if (!OffLine)
        Live(SysConfigPanel1)->SetFocus();
}

// Runs for the item combo and the element combo alike; SetAnalogOutputChannel passes classes 3 and
// 4 on to the variant that reads both.
void TQELForm::DACH_1Change(int channel)
{
    SetAnalogOutputChannel(channel);
    if (!OffLine)
        SysConfigPanel1->SetFocus();
}

namespace {

// One time edit's check: left (records InputInvalid) or Enter.
enum class TimeEditEvent { Left, Entered };

// Shared by the Exit and KeyDown handlers of the three edits. It judges only the edit it is given,
// then leaves it to SetIntegrationOutputTime to read the other two.
void CheckTimeEdit(TQELForm& form, TEdit* edit, int max, const QString& message, TimeEditEvent event,
                   bool enterRecords)
{
    switch (CheckCountText(edit->Text().toStdString(), max)) {
    // An empty edit is left without a warning, a command or a change to InputInvalid. It still
    // counts as 0 when another edit sends the time.
    case EditCheck::Empty:
        return;
    case EditCheck::Refused:
        form.ShowWarning(message);
        // The focus goes back to the refused edit so the entry can be corrected there.
        edit->SetFocus();
        // Leaving an edit records the refusal whatever enterRecords says; the flag matters only
        // for Enter.
        if (event == TimeEditEvent::Left || enterRecords)
            form.InputInvalid = 1;
        return;
    case EditCheck::Accepted:
        form.InputInvalid = 0;
        // An accepted edit does not ensure a command: if another edit holds a refused text,
        // SetIntegrationOutputTime returns without sending.
        form.SetIntegrationOutputTime();
        // Only Enter moves the focus on. When the edit was left, the focus has already gone
        // elsewhere and must not be pulled back.
        if (event == TimeEditEvent::Entered && !form.OffLine)
            form.Live(form.SysConfigPanel1)->SetFocus();
        return;
    }
}

} // namespace

void TQELForm::DAInteg_H_EditExit()
{
    // With Left, the last argument has no effect, because a refusal on leaving is recorded in any
    // case.
    CheckTimeEdit(*this, DAInteg_H_Edit, kMaxHours, kHoursMessage, TimeEditEvent::Left, false);
}

void TQELForm::DAInteg_H_EditKeyDown(int& Key)
{
    // A refused hour on Enter leaves InputInvalid as it was; minutes and seconds record it.
    if (Key == kEnterKey)
        CheckTimeEdit(*this, DAInteg_H_Edit, kMaxHours, kHoursMessage, TimeEditEvent::Entered, false);
}

void TQELForm::DAInteg_M_EditExit()
{
    CheckTimeEdit(*this, DAInteg_M_Edit, kMaxMinutes, kMinutesMessage, TimeEditEvent::Left, false);
}

void TQELForm::DAInteg_M_EditKeyDown(int& Key)
{
    // Keys other than Enter pass without a check, so a half-typed number brings up no warning.
    if (Key == kEnterKey)
        CheckTimeEdit(*this, DAInteg_M_Edit, kMaxMinutes, kMinutesMessage, TimeEditEvent::Entered, true);
}

void TQELForm::DAInteg_S_EditExit()
{
    CheckTimeEdit(*this, DAInteg_S_Edit, kMaxSeconds, kSecondsMessage, TimeEditEvent::Left, false);
}

void TQELForm::DAInteg_S_EditKeyDown(int& Key)
{
    // The final true makes a refused value on Enter set InputInvalid, just as leaving the edit
    // would.
    if (Key == kEnterKey)
        CheckTimeEdit(*this, DAInteg_S_Edit, kMaxSeconds, kSecondsMessage, TimeEditEvent::Entered, true);
}
