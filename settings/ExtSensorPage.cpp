// External current sensors of classes 2-4: the choice of the current input, which rearranges
// the current range controls and sends the new input's range, the Ext1 and Ext2 sensor ratios
// (per element or all elements at once on classes 3 and 4) and the validators of their edits.
#include "app/Qel.h"

#include <functional>

#include "settings/RatioText.h"
#include "settings/SettingControls.h"

namespace {

constexpr int kEnterKey = 13;
constexpr int kRatioEditLength = 8;
constexpr int kElementSlots = Settings34::kElementSlots;
// The instrument's display page that shows the external sensors (classes 3 and 4).
constexpr int kExternalDisplayPage = 11;
constexpr int kShunt = 0;
constexpr int kExt1 = 1;
constexpr int kExt2 = 2;

TEdit* SensorEdit(QWidget* parent, const char* name, const QString& label, const QString& text, int left,
                  int top)
{
    auto* edit = new TEdit(parent, name);
    edit->SetBounds(left, top, 71, 24);
    edit->SetMaxLength(kRatioEditLength);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->TakeCommaAsPoint();
    edit->SetText(text);
    edit->SetLabelLeft(true);
    edit->SetLabelCaption(label);
    return edit;
}

TLabel* InputLabel(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* label = new TLabel(parent, name);
    label->SetCaption(QStringLiteral("EXT1"));
    label->SetBounds(left, top, width, 16);
    label->SetColor(clBlack);
    label->SetFontColor(clLime);
    return label;
}

TColor OnColor(bool on) { return on ? clLime : clGray; }

// A sensor ratio edit of the input in use, or of another input.
void ShowSensorEdit(TEdit* edit, bool inUse)
{
    edit->SetEnabled(inUse);
    edit->SetFontColor(OnColor(inUse));
    edit->SetLabelFontColor(OnColor(inUse));
}

bool WithoutSensors(const TQELForm& form) { return form.ModelClass == 2 && form.ModelName == "QEL-4201E"; }

// The controls of the current input in use, on the settings page and on the test report page.
void ShowCurrentInput(TQELForm& f, int input)
{
    const bool shunt = input == kShunt;
    const bool ext1 = input == kExt1;
    const bool ext2 = input == kExt2;
    const QString text = shunt ? QString() : (ext1 ? QStringLiteral("Ext1") : QStringLiteral("Ext2"));
    if (f.ModelClass == 2) {
        f.MeasExtStatusLab->SetCaption(text);
        f.ReportMeasExtStatusLab->SetCaption(text);
    } else {
        f.MeasExtStatusLab1->SetCaption(text);
    }
    (f.ModelClass == 2 ? f.CurrentRange1 : f.CurrentRange2)->SetEnabled(shunt);
    if (f.ModelClass >= 3)
        f.ExtElementRadioGroup->SetEnabled(!shunt);
    f.Ext1Range->SetEnabled(ext1);
    f.Ext2Range->SetEnabled(ext2);
    ShowSensorEdit(f.Ext1Edit, ext1);
    ShowSensorEdit(f.Ext2Edit, ext2);
    f.TestReportCurrentRange1->SetEnabled(shunt);
    f.TestReportExt1Range->SetEnabled(ext1);
    f.TestReportExt1Range->SetFontColor(OnColor(ext1));
    f.TestReportExt2Range->SetEnabled(ext2);
    f.TestReportExt2Range->SetFontColor(OnColor(ext2));
    ShowSensorEdit(f.TestReportExt1Edit, ext1);
    ShowSensorEdit(f.TestReportExt2Edit, ext2);
}

const QString kExt1LeftMessage = QStringLiteral(" ''Ext1'' over  range!  0.001 <= Ext1 < 10000 !");
const QString kExt1EnterMessage = QStringLiteral(" ''Ext1'' over  range!  0.001 <= Ext1  < 10000 !");
const QString kExt2LeftMessage = QStringLiteral(" ''Ext2'' over  range!  0.001 <= Ext2 < 10000 !");
const QString kExt2EnterMessage = QStringLiteral(" ''Ext2'' over  range!  0.001 <= Ext2  < 10000 !");

} // namespace

void TQELForm::BuildExtSensorControls()
{
    // ExternalGroupBox: classes 2-4 (the current input choice ExtState comes with the range controls)
    ExternalGroupBox = new TGroupBox(SysConfigPanel1, "ExternalGroupBox");
    ExternalGroupBox->SetBounds(600, 84, 582, 86);
    ExternalGroupBox->SetCaption(QStringLiteral("External"));
    ExtElementRadioGroup = new TRadioGroup(ExternalGroupBox, "ExtElementRadioGroup");
    ExtElementRadioGroup->SetBounds(202, 18, 166, 60);
    ExtElementRadioGroup->SetCaption(QStringLiteral("Element"));
    ExtElementRadioGroup->setAccessibleName(QStringLiteral("External Element"));
    ExtElementRadioGroup->SetColumns(4);
    ExtElementRadioGroup->Items().Assign({"All", "1", "2", "3"});
    ExtElementRadioGroup->SetItemIndex(0);
    ExtElementRadioGroup->SetVisible(false);
    Ext1Edit = SensorEdit(ExternalGroupBox, "Ext1Edit", QStringLiteral("Ext1 Ratio(V/A) "),
                          QStringLiteral("1.000"), 390, 20);
    Ext2Edit = SensorEdit(ExternalGroupBox, "Ext2Edit", QStringLiteral("Ext2 Ratio(mV/A) "),
                          QStringLiteral("10.000"), 390, 54);

    // TestReportExtSetupGroupBox: class 2 test report
    TestReportExt1Edit = SensorEdit(TestReportExtSetupGroupBox, "TestReportExt1Edit",
                                    QStringLiteral("Ext1 Ratio(V/A)"), QStringLiteral("1.000"), 390, 20);
    TestReportExt2Edit = SensorEdit(TestReportExtSetupGroupBox, "TestReportExt2Edit",
                                    QStringLiteral("Ext2 Ratio(mV/A)"), QStringLiteral("10.000"), 390, 54);

    // MeasStatusLightGroupBox1, MeasStatusLightGroupBox2, ReportMeasStatusLightGroupBox1: the input in use
    MeasExtStatusLab = InputLabel(MeasStatusLightGroupBox1, "MeasExtStatusLab", 160, 45, 52);
    MeasExtStatusLab1 = InputLabel(MeasStatusLightGroupBox2, "MeasExtStatusLab1", 182, 70, 40);
    ReportMeasExtStatusLab =
        InputLabel(ReportMeasStatusLightGroupBox1, "ReportMeasExtStatusLab", 160, 20, 40);
}

void TQELForm::ConnectExtSensorEvents()
{
    for (TRadioGroup* group : {ExtState, TestReportExtState})
        group->OnClick = [this] { ExtStateClick(); };
    auto bind = [](TEdit* edit, std::function<void()> exit, std::function<void(int&)> keyDown) {
        edit->OnExit = std::move(exit);
        edit->OnKeyPress = [keyDown = std::move(keyDown)](char& key) {
            if (key == '\r') {
                int code = kEnterKey;
                keyDown(code);
            }
        };
    };
    for (TEdit* edit : {Ext1Edit, TestReportExt1Edit})
        bind(
            edit, [this] { Ext1EditExit(); }, [this](int& key) { Ext1EditKeyDown(key); });
    for (TEdit* edit : {Ext2Edit, TestReportExt2Edit})
        bind(
            edit, [this] { Ext2EditExit(); }, [this](int& key) { Ext2EditKeyDown(key); });
    ExtElementRadioGroup->OnClick = [this] { ExtElementRadioGroupClick(); };
    ExtElementRadioGroup->OnIsEnabled = [this](int index, bool& enabled) {
        ExtElementRadioGroupIsEnabled(index, enabled);
    };
}

// ---------------------------------------------------------------- current input

void TQELForm::ApplyExtSensorState()
{
    if (ModelClass < 2 || WithoutSensors(*this))
        return;
    const bool userSwitch = ExtInputSwitched != 0;
    const int input = Live(ExtState)->ItemIndex();
    if (input < kShunt || input > kExt2 || input == CurrentInput())
        return;
    // Both current auto boxes are unticked, the one of the page in use first: the click handler runs
    // for each untick while the old input is still in use, and reads the box of the page in use, so
    // the first untick is the one that switches the instrument's auto range off.
    TCheckBox* autoInUse = Live(CurrentAutoCheckBox1);
    TCheckBox* autoOther = TestReportMode ? CurrentAutoCheckBox1 : Twin(CurrentAutoCheckBox1);
    if (!LoadingConfig && (autoInUse->Checked() || autoOther->Checked())) {
        for (TCheckBox* box : {autoInUse, autoOther})
            if (box->Checked())
                box->SetChecked(false);
        MeasCurrentRangeAutoLab->SetVisible(false);
        ReportMeasCurrentRangeAutoLab->SetVisible(false);
        *SettingEntry(Setting::SentCurrentAuto) = 0;
        if (OffLine)
            return;
    }
    ShowCurrentInput(*this, input);
    CurrentInput() = input;

    // The instrument learns the input from the range command: the range chosen on the page after a
    // switch by the user, the range last sent for the input otherwise.
    const RangeInput range =
        input == kShunt ? RangeInput::Current : (input == kExt1 ? RangeInput::Ext1 : RangeInput::Ext2);
    int index = 0;
    if (userSwitch) {
        TRadioGroup* group = RangeGroupOf(range);
        const int item = group != nullptr ? group->ItemIndex() : 0;
        index = RangeSkippingOn() ? RangeIndexOfItem(std::string(RangeKindText(range)), item) : item;
    } else if (int* cache = RangeCacheOf(range)) {
        index = *cache;
    }
    ExtInputSwitched = 1;
    SetInputRange("Current", index);
    ExtInputSwitched = 0;
}

// ---------------------------------------------------------------- sensor ratios

void TQELForm::SetExtSensorRatio(const std::string& kind)
{
    if (ModelClass >= 3) {
        SetElementExtRatio(SentSettings34[Settings34::ExtRatioElement], kind);
        return;
    }
    ExchangeState.RetryCount = 0;
    if (ModelClass != 2 || WithoutSensors(*this))
        return;
    const bool ext1 = kind == "Ext1";
    TEdit* edit = Live(ext1 ? Ext1Edit : Ext2Edit);
    std::optional<int> target = BoundedRatio(NormalizeDecimalText(edit->Text().toStdString()), kRatioBounds);
    if (!target)
        return;
    SettingExchange ratio;
    ratio.Header = ext1 ? ":INPUT:CURRENT:SRATIO1" : ":INPUT:CURRENT:SRATIO2";
    ratio.Token = ThousandthsText(*target);
    ratio.Compare = CompareForm::Scaled;
    ratio.Variant = CacheVariant::CacheOnMatch;
    ratio.Entry = &SentSettings2[Settings2::ExtRatio(ext1 ? ExtRatioEntry::Ext1 : ExtRatioEntry::Ext2)];
    ratio.Value = *target;
    SetAndVerify(ratio);
}

void TQELForm::SetElementExtRatio(int element, const std::string& kind)
{
    ExchangeState.RetryCount = 0;
    if (element < 0 || element >= kElementSlots)
        return;
    const bool ext1 = kind == "Ext1";
    const ExtRatioEntry::Field field = ext1 ? ExtRatioEntry::Ext1 : ExtRatioEntry::Ext2;
    const std::string keyword = ext1 ? "EXT1" : "EXT2";
    std::optional<int> target =
        BoundedRatio(NormalizeDecimalText((ext1 ? Ext1Edit : Ext2Edit)->Text().toStdString()), kRatioBounds);
    if (!target)
        return;
    const std::string token = ThousandthsText(*target);
    auto query = [&](int each) {
        return ":INPUT:CURRENT:SRATIO:ELEMENT" + std::to_string(each) + "? " + keyword;
    };
    if (element > 0) {
        SettingExchange ratio;
        ratio.Header = ":INPUT:CURRENT:SRATIO:ELEMENT" + std::to_string(element);
        ratio.Token = token + "," + keyword;
        ratio.Query = query(element);
        ratio.Compare = CompareForm::Scaled;
        ratio.Variant = CacheVariant::CacheOnMatch;
        ratio.Entry = &SentSettings34[Settings34::ExtRatio(element, field)];
        ratio.Value = *target;
        // While the instrument shows its External page the Ext1 ratio goes out even unchanged.
        ratio.NoUnchangedTest = ext1 && SentDisplayPage() == kExternalDisplayPage;
        SetAndVerify(ratio);
        return;
    }
    // One command for all elements, then passes over elements 1 to 3 until one pass confirms all
    // three; the command is not sent again.
    SendCommand((ext1 ? ":INPUT:CURRENT:SRATIO:ALL1 " : ":INPUT:CURRENT:SRATIO:ALL2 ") + token);
    if (OffLine)
        return;
    for (;;) {
        bool confirmed = true;
        for (int each = 1; each < kElementSlots && confirmed; ++each) {
            SendCommand(query(each));
            if (OffLine)
                return;
            const std::string reply = ReadReply();
            if (OffLine)
                return;
            confirmed = ReplyThousandths(reply) == *target;
        }
        if (confirmed)
            break;
        ++ExchangeState.RetryCount;
        if (ExchangeState.RetryCount >= 3)
            return;
    }
    for (int slot = 0; slot < kElementSlots; ++slot)
        SentSettings34[Settings34::ExtRatio(slot, field)] = *target;
}

void TQELForm::ShowElementExtRatio(int element, const std::string& kind)
{
    if (element < 0 || element >= kElementSlots)
        return;
    const bool ext1 = kind == "Ext1";
    const int thousandths =
        SentSettings34[Settings34::ExtRatio(element, ext1 ? ExtRatioEntry::Ext1 : ExtRatioEntry::Ext2)];
    (ext1 ? Ext1Edit : Ext2Edit)->SetText(QString::fromStdString(ThousandthsText(thousandths)));
}

void TQELForm::CheckExtRatioEditForSave(const std::string& kind)
{
    const bool ext1 = kind == "Ext1";
    TEdit* edit = Live(ext1 ? Ext1Edit : Ext2Edit);
    std::function<void()> send = [this, kind] { SetExtSensorRatio(kind); };
    // With every element chosen, leaving the edit sends its value to all elements even unchanged;
    // on a Save that would overwrite each element's own ratio with one nobody typed.
    if (ModelClass >= 3 && SentSettings34[Settings34::ExtRatioElement] == 0) {
        const std::optional<int> value =
            BoundedRatio(NormalizeDecimalText(edit->Text().toStdString()), kRatioBounds);
        const ExtRatioEntry::Field field = ext1 ? ExtRatioEntry::Ext1 : ExtRatioEntry::Ext2;
        if (value && *value == SentSettings34[Settings34::ExtRatio(0, field)])
            send = [] {};
    }
    RatioEditLeft(edit, kRatioBounds, ext1 ? kExt1LeftMessage : kExt2LeftMessage, send);
}

// ---------------------------------------------------------------- handlers

void TQELForm::ExtStateClick()
{
    ExtInputSwitched = 1;
    ApplyExtSensorState();
    ExtInputSwitched = 0;
    if (!OffLine)
        Live(SysConfigPanel1)->SetFocus();
}

void TQELForm::Ext1EditExit()
{
    RatioEditLeft(Live(Ext1Edit), kRatioBounds, kExt1LeftMessage, [this] { SetExtSensorRatio("Ext1"); });
}

void TQELForm::Ext1EditKeyDown(int& Key)
{
    RatioEditEntered(Key, Live(Ext1Edit), kRatioBounds, kExt1EnterMessage,
                     [this] { SetExtSensorRatio("Ext1"); });
}

void TQELForm::Ext2EditExit()
{
    RatioEditLeft(Live(Ext2Edit), kRatioBounds, kExt2LeftMessage, [this] { SetExtSensorRatio("Ext2"); });
}

void TQELForm::Ext2EditKeyDown(int& Key)
{
    RatioEditEntered(Key, Live(Ext2Edit), kRatioBounds, kExt2EnterMessage,
                     [this] { SetExtSensorRatio("Ext2"); });
}

void TQELForm::ExtElementRadioGroupClick()
{
    const int element = ExtElementRadioGroup->ItemIndex();
    if (element < 0 || element >= kElementSlots)
        return;
    SentSettings34[Settings34::ExtRatioElement] = element;
    const int input = SentSettings34[Settings34::CurrentInput];
    if (input == kExt1 || input == kExt2) {
        const char* kind = input == kExt1 ? "Ext1" : "Ext2";
        ShowElementExtRatio(element, kind);
        SetExtSensorRatio(kind);
        if (OffLine)
            return;
    }
    if (!TestReportMode)
        SysConfigPanel1->SetFocus();
}

void TQELForm::ExtElementRadioGroupIsEnabled(int Index, bool& Enabled)
{
    // The two-element family has elements 1 and 3.
    if (ModelClass == 4 && Index == 2)
        Enabled = false;
}
