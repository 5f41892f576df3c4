// Scaling: the PT and CT ratios of class 1, the VT, CT and SF ratios of classes 2-4 (per element
// or all elements at once on classes 3 and 4), their status labels, the commands that send them
// with read-back, and the validators of the ratio edits.
#include "app/Qel.h"

#include "settings/RatioText.h"
#include "settings/SettingControls.h"

namespace {

// The same code as '\r', which is what the key press handler in ConnectScalingEvents looks for.
constexpr int kEnterKey = 13;
// Eight characters hold the longest ratio within the bounds, "9999.999".
constexpr int kRatioEditLength = 8;
// Slot 0 stands for all elements together; the slots from 1 up are the single elements.
constexpr int kElementSlots = Settings34::kElementSlots;
const QString kRatioStartText = QStringLiteral("1.000");
// The position of an item is its element number in the cache and in the commands, so the order
// must stay as it is.
const QStringList kElementItems = {"All", "1", "2", "3"};

// A typed ratio is taken as it stands: a plain decimal with three decimals at most, within its
// bounds. Anything else (a sign, an exponent, a fourth decimal) is refused, never read as some
// other value.
bool TypedRatioAccepted(const std::string& text, RatioBounds bounds)
{
    // Every character after the first point counts: "1.2345" has four and is refused.
    // CheckRatioText alone would round it to 1235 thousandths and accept it.
    const size_t point = text.find('.');
    if (point != std::string::npos && text.size() - point - 1 > 3)
        return false;
    // An empty text is not accepted either; RatioEditLeft and RatioEditEntered deal with an
    // emptied edit before they call this.
    return CheckRatioText(text, bounds) == EditCheck::Accepted;
}

// A ratio edit: a real number with three decimals at most, right-aligned.
TEdit* RatioEdit(QWidget* parent, const char* name, const QString& accessibleName, const QString& text)
{
    auto* edit = new TEdit(parent, name);
    edit->setAccessibleName(accessibleName);
    edit->SetMaxLength(kRatioEditLength);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->TakeCommaAsPoint();
    edit->SetText(text);
    return edit;
}

TCheckBox* StateBox(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* box = new TCheckBox(parent, name);
    box->SetBounds(left, top, width, 20);
    box->SetCaption(caption);
    return box;
}

// A status strip label: black behind, the state in its font colour.
TLabel* StatusLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    TColor font)
{
    auto* label = new TLabel(parent, name);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 16);
    label->SetColor(clBlack);
    label->SetFontColor(font);
    return label;
}

// Lamps and ratio edits share this pair of colours, so a change here shows in both.
TColor OnColor(bool on) { return on ? clLime : clGray; }

// The edit of a scaling ratio on or off: usable and lime, or locked and gray.
void ShowRatioEditState(TEdit* edit, bool on)
{
    // A null edit is skipped, so a caller can pass on the result of a lookup without testing it.
    if (edit == nullptr)
        return;
    edit->SetEnabled(on);
    edit->SetFontColor(OnColor(on));
}

// The QEL-4201E has no scaling and no external sensors.
bool WithoutScaling(const TQELForm& form) { return form.ModelClass == 2 && form.ModelName == "QEL-4201E"; }

// One scaling of classes 2-4: its cache fields, its keyword in the element commands, its class 2
// state header and the start of its ratio headers.
struct ScalingKind {
    // The cache holds 1 for on and 0 for off under State, and the thousandths of the ratio under
    // Ratio.
    ScalingEntry::Field State;
    ScalingEntry::Field Ratio;
    // Used by classes 3 and 4, as in ":SCALING:STATE VT,0,1".
    const char* Keyword;
    const char* StateHeader;
    // Ends in a colon; the callers append "ELEMENT" and a number, or "ALL ".
    const char* RatioHeader;
};

// Any text other than "CT" or "SF" is taken as VT, so a misspelt kind would quietly act on the VT
// ratio.
ScalingKind KindOf(const std::string& kind)
{
    if (kind == "CT")
        return {ScalingEntry::CTState, ScalingEntry::CTRatio, "CT", ":SCALING:STATE2", ":INPUT:SCALING:CT:"};
    // The keyword of the state commands is SFAC, while the ratio headers spell it SFACTOR; the two
    // are not interchangeable.
    if (kind == "SF")
        return {ScalingEntry::SFState, ScalingEntry::SFRatio, "SFAC", ":SCALING:STATE3",
                ":INPUT:SCALING:SFACTOR:"};
    return {ScalingEntry::VTState, ScalingEntry::VTRatio, "VT", ":SCALING:STATE1", ":INPUT:SCALING:VT:"};
}

// The state box and ratio edit of a kind on the settings page of classes 2-4, and their status
// lamps on the measuring and test report pages.
struct ScalingControls {
    TCheckBox* Box;
    TEdit* Edit;
    TLabel* Label;
    TLabel* ReportLabel;
};

// Copies the form's pointers as they are at the call, so it must run after BuildScalingControls.
// It names the controls of the settings page; BoxInUse and EditInUse choose between them and their
// twins. The fallback to VT matches KindOf.
ScalingControls ControlsOf(TQELForm& f, const std::string& kind)
{
    if (kind == "CT")
        return {f.RatioCTCheck, f.RatioCTEdit, f.MeasCTStatusLab1, f.ReportMeasCTStatusLab1};
    if (kind == "SF")
        return {f.RatioSFCheck, f.RatioSFEdit, f.MeasSFStatusLab, f.ReportMeasSFStatusLab};
    return {f.RatioVTCheck, f.RatioVTEdit, f.MeasVTStatusLab, f.ReportMeasVTStatusLab};
}

// The controls read on the page in use: the test report twins on class 2 while the test report is
// shown; classes 3 and 4 have none.
TCheckBox* BoxInUse(const TQELForm& f, const ScalingControls& c)
{
    return f.ModelClass == 2 ? f.Live(c.Box) : c.Box;
}
TEdit* EditInUse(const TQELForm& f, const ScalingControls& c)
{
    return f.ModelClass == 2 ? f.Live(c.Edit) : c.Edit;
}

// The lamp of classes 3 and 4: lime while any scaling of elements 1 to 3 is on.
void ShowScalingLamp(TQELForm& f)
{
    // Starts at element 1 because slot 0 keeps the last setting made for all elements and may no
    // longer match the single ones. The lamp is worked out from the cache, so the cache must be
    // updated before this is called.
    bool any = false;
    for (int element = 1; element < kElementSlots; ++element)
        for (ScalingEntry::Field state :
             {ScalingEntry::VTState, ScalingEntry::CTState, ScalingEntry::SFState})
            any = any || f.SentSettings34[Settings34::Scaling(element, state)] == 1;
    f.MeasScalingStatusLab->SetFontColor(OnColor(any));
}

// The limits in these texts repeat kPtCtRatioBounds and kRatioBounds by hand; a change of the
// bounds needs a change here too.
const QString kPTMessage = QStringLiteral(" ''PT'' over  range!  1 <= PT  < 10000 !");
// For class 1, where CT starts at 1; kCTMessage below is for classes 2-4, where it starts at
// 0.001.
const QString kCTMessage1 = QStringLiteral(" ''CT'' over  range!  1 <= CT  < 10000 !");
const QString kVTMessage = QStringLiteral(" ''VT'' over  range!  0.001 <= VT  < 10000 !");
const QString kCTMessage = QStringLiteral(" ''CT'' over  range!  0.001 <= CT  < 10000 !");
const QString kSFMessage = QStringLiteral(" ''SF'' over  range!  0.001 <= SF  < 10000 !");

} // namespace

// Creates the controls of every class, whichever instrument is connected. The panels and light
// group boxes used as parents must exist already, and so must TestReportRatioGroupBox, which is
// not created here. ConnectScalingEvents, ControlsOf and HeldRatioOf work with the pointers set
// here, so this has to run first.
void TQELForm::BuildScalingControls()
{
    // PTCTGroupBox: class 1
    PTCTGroupBox = new TGroupBox(SysConfigPanel, "PTCTGroupBox");
    PTCTGroupBox->SetBounds(74, 420, 300, 64);
    PTCTGroupBox->SetCaption(QStringLiteral("PT / CT Ratio"));
    PTCheck = StateBox(PTCTGroupBox, "PTCheck", QStringLiteral("PT "), 12, 28, 44);
    PTEdit = RatioEdit(PTCTGroupBox, "PTEdit", QStringLiteral("PT"), kRatioStartText);
    PTEdit->SetBounds(60, 26, 71, 24);
    CTCheck = StateBox(PTCTGroupBox, "CTCheck", QStringLiteral("CT"), 162, 28, 44);
    CTEdit = RatioEdit(PTCTGroupBox, "CTEdit", QStringLiteral("CT"), kRatioStartText);
    CTEdit->SetBounds(210, 26, 71, 24);

    // TestReportPTCTGroupBox: class 1 test report
    TestReportPTCTGroupBox = new TGroupBox(TestReportConfigSysPanel, "TestReportPTCTGroupBox");
    TestReportPTCTGroupBox->SetBounds(74, 396, 300, 64);
    TestReportPTCTGroupBox->SetCaption(QStringLiteral("PT / CT Ratio"));
    TestReportPTCheck =
        StateBox(TestReportPTCTGroupBox, "TestReportPTCheck", QStringLiteral("PT "), 12, 28, 44);
    TestReportPTEdit =
        RatioEdit(TestReportPTCTGroupBox, "TestReportPTEdit", QStringLiteral("PT"), kRatioStartText);
    TestReportPTEdit->SetBounds(60, 26, 71, 24);
    TestReportCTCheck =
        StateBox(TestReportPTCTGroupBox, "TestReportCTCheck", QStringLiteral("CT"), 162, 28, 44);
    TestReportCTEdit =
        RatioEdit(TestReportPTCTGroupBox, "TestReportCTEdit", QStringLiteral("CT"), kRatioStartText);
    TestReportCTEdit->SetBounds(210, 26, 71, 24);

    // RatioGroupBox: classes 2-4 (the layout of the class moves the boxes and edits)
    RatioGroupBox = new TGroupBox(SysConfigPanel1, "RatioGroupBox");
    RatioGroupBox->SetBounds(600, 10, 582, 70);
    RatioGroupBox->SetCaption(QStringLiteral("Ratio"));
    RatioElementRadioGroup = new TRadioGroup(RatioGroupBox, "RatioElementRadioGroup");
    RatioElementRadioGroup->SetBounds(10, 16, 166, 46);
    RatioElementRadioGroup->SetCaption(QStringLiteral("Element"));
    RatioElementRadioGroup->setAccessibleName(QStringLiteral("Ratio Element"));
    RatioElementRadioGroup->SetColumns(4);
    RatioElementRadioGroup->Items().Assign(kElementItems);
    // The click handler is attached later, in ConnectScalingEvents, so this first choice does not
    // reach RatioElementRadioGroupClick.
    RatioElementRadioGroup->SetItemIndex(0);
    // Hidden at the start, since the choice matters to classes 3 and 4 alone; class 2 sends its
    // ratios to ELEMENT1.
    RatioElementRadioGroup->SetVisible(false);
    RatioVTCheck = StateBox(RatioGroupBox, "RatioVTCheck", QStringLiteral("VT "), 30, 32, 60);
    RatioVTEdit = RatioEdit(RatioGroupBox, "RatioVTEdit", QStringLiteral("VT"), kRatioStartText);
    RatioVTEdit->SetBounds(96, 32, 71, 24);
    RatioCTCheck = StateBox(RatioGroupBox, "RatioCTCheck", QStringLiteral("CT"), 222, 32, 60);
    RatioCTEdit = RatioEdit(RatioGroupBox, "RatioCTEdit", QStringLiteral("CT"), kRatioStartText);
    RatioCTEdit->SetBounds(290, 32, 71, 24);
    RatioSFCheck = StateBox(RatioGroupBox, "RatioSFCheck", QStringLiteral("SF"), 414, 32, 60);
    RatioSFEdit = RatioEdit(RatioGroupBox, "RatioSFEdit", QStringLiteral("SF"), kRatioStartText);
    RatioSFEdit->SetBounds(480, 32, 71, 24);

    // TestReportRatioGroupBox: class 2 test report
    TestReportRatioVTCheck =
        StateBox(TestReportRatioGroupBox, "TestReportRatioVTCheck", QStringLiteral("VT "), 30, 32, 60);
    TestReportRatioVTEdit =
        RatioEdit(TestReportRatioGroupBox, "TestReportRatioVTEdit", QStringLiteral("VT"), kRatioStartText);
    TestReportRatioVTEdit->SetBounds(96, 32, 71, 24);
    TestReportRatioCTCheck =
        StateBox(TestReportRatioGroupBox, "TestReportRatioCTCheck", QStringLiteral("CT"), 206, 32, 60);
    TestReportRatioCTEdit =
        RatioEdit(TestReportRatioGroupBox, "TestReportRatioCTEdit", QStringLiteral("CT"), kRatioStartText);
    TestReportRatioCTEdit->SetBounds(272, 32, 71, 24);
    TestReportRatioSFCheck =
        StateBox(TestReportRatioGroupBox, "TestReportRatioSFCheck", QStringLiteral("SF"), 382, 32, 60);
    TestReportRatioSFEdit =
        RatioEdit(TestReportRatioGroupBox, "TestReportRatioSFEdit", QStringLiteral("SF"), kRatioStartText);
    TestReportRatioSFEdit->SetBounds(448, 32, 71, 24);

    // MeasStatusLightGroupBox, MeasStatusLightGroupBox1, MeasStatusLightGroupBox2: scaling lamps
    MeasPTStatusLab =
        StatusLabel(MeasStatusLightGroupBox, "MeasPTStatusLab", QStringLiteral("PT"), 40, 20, 52, clGray);
    // The lamps start gray, which reads as off, and change once a state has been confirmed.
    MeasCTStatusLab =
        StatusLabel(MeasStatusLightGroupBox, "MeasCTStatusLab", QStringLiteral("CT"), 100, 20, 52, clGray);
    MeasVTStatusLab =
        StatusLabel(MeasStatusLightGroupBox1, "MeasVTStatusLab", QStringLiteral("VT"), 40, 20, 52, clGray);
    MeasCTStatusLab1 =
        StatusLabel(MeasStatusLightGroupBox1, "MeasCTStatusLab1", QStringLiteral("CT"), 100, 20, 52, clGray);
    MeasSFStatusLab =
        StatusLabel(MeasStatusLightGroupBox1, "MeasSFStatusLab", QStringLiteral("SF"), 160, 20, 52, clGray);
    // A single lamp sums up the three kinds over all elements; ShowScalingLamp sets its colour.
    MeasScalingStatusLab = StatusLabel(MeasStatusLightGroupBox2, "MeasScalingStatusLab",
                                       QStringLiteral("Scaling"), 126, 70, 52, clGray);

    // ReportMeasStatusLightGroupBox, ReportMeasStatusLightGroupBox1: scaling lamps of the test report
    ReportMeasPTStatusLab = StatusLabel(ReportMeasStatusLightGroupBox, "ReportMeasPTStatusLab",
                                        QStringLiteral("PT"), 10, 20, 40, clGray);
    ReportMeasCTStatusLab = StatusLabel(ReportMeasStatusLightGroupBox, "ReportMeasCTStatusLab",
                                        QStringLiteral("CT"), 60, 20, 40, clGray);
    ReportMeasVTStatusLab = StatusLabel(ReportMeasStatusLightGroupBox1, "ReportMeasVTStatusLab",
                                        QStringLiteral("VT"), 10, 20, 40, clGray);
    ReportMeasCTStatusLab1 = StatusLabel(ReportMeasStatusLightGroupBox1, "ReportMeasCTStatusLab1",
                                         QStringLiteral("CT"), 60, 20, 40, clGray);
    ReportMeasSFStatusLab = StatusLabel(ReportMeasStatusLightGroupBox1, "ReportMeasSFStatusLab",
                                        QStringLiteral("SF"), 110, 20, 40, clGray);
}

// Each control and its test report twin share one handler. The handler does not learn which of the
// two fired; it finds the one in use itself through Live, BoxInUse or EditInUse.
void TQELForm::ConnectScalingEvents()
{
    for (TCheckBox* box : {PTCheck, TestReportPTCheck})
        box->OnClick = [this] { PTCheckClick(); };
    for (TCheckBox* box : {CTCheck, TestReportCTCheck})
        box->OnClick = [this] { CTCheckClick(); };
    for (TCheckBox* box : {RatioVTCheck, TestReportRatioVTCheck})
        box->OnClick = [this] { RatioVTCheckClick(); };
    for (TCheckBox* box : {RatioCTCheck, TestReportRatioCTCheck})
        box->OnClick = [this] { RatioCTCheckClick(); };
    for (TCheckBox* box : {RatioSFCheck, TestReportRatioSFCheck})
        box->OnClick = [this] { RatioSFCheckClick(); };

    // Enter arrives as a key like any other.
    auto bind = [](TEdit* edit, std::function<void()> exit, std::function<void(int&)> keyDown) {
        // Both functions are taken by value and moved in, so each edit keeps its own copy after
        // the loop has ended.
        edit->OnExit = std::move(exit);
        edit->OnKeyPress = [keyDown = std::move(keyDown)](char& key) {
            // Other keys pass through untouched, and `key` itself is not changed for Enter either.
            if (key == '\r') {
                // The key-down handlers take an int by reference, so they get a local variable to
                // refer to.
                int code = kEnterKey;
                keyDown(code);
            }
        };
    };
    for (TEdit* edit : {PTEdit, TestReportPTEdit})
        bind(
            edit, [this] { PTEditExit(); }, [this](int& key) { PTEditKeyDown(key); });
    for (TEdit* edit : {CTEdit, TestReportCTEdit})
        bind(
            edit, [this] { CTEditExit(); }, [this](int& key) { CTEditKeyDown(key); });
    for (TEdit* edit : {RatioVTEdit, TestReportRatioVTEdit})
        bind(
            edit, [this] { RatioVTEditExit(); }, [this](int& key) { RatioVTEditKeyDown(key); });
    for (TEdit* edit : {RatioCTEdit, TestReportRatioCTEdit})
        bind(
            edit, [this] { RatioCTEditExit(); }, [this](int& key) { RatioCTEditKeyDown(key); });
    for (TEdit* edit : {RatioSFEdit, TestReportRatioSFEdit})
        bind(
            edit, [this] { RatioSFEditExit(); }, [this](int& key) { RatioSFEditKeyDown(key); });

    RatioElementRadioGroup->OnClick = [this] { RatioElementRadioGroupClick(); };
    // Asked per item; the handler may clear `enabled` for an element the instrument does not have.
    RatioElementRadioGroup->OnIsEnabled = [this](int index, bool& enabled) {
        RatioElementRadioGroupIsEnabled(index, enabled);
    };
}

// ---------------------------------------------------------------- states

void TQELForm::SetPtCtState(const std::string& kind)
{
    // Anything but "PT" is treated as CT, here and in SetPtCtRatio.
    const bool pt = kind == "PT";
    TCheckBox* box = Live(pt ? PTCheck : CTCheck);
    const bool on = box->Checked();
    SettingExchange state;
    state.Header = pt ? ":SCALING:PT:STATE" : ":SCALING:CT:STATE";
    state.Token = on ? "1" : "0";
    state.Variant = CacheVariant::CacheFirst;
    // Points into the form's own cache, so the exchange works on the entry that belongs to this
    // state.
    state.Entry = &SentSettings1[Settings1::PtCtState(pt ? PtCtEntry::PT : PtCtEntry::CT)];
    state.Value = on ? 1 : 0;
    // Without a confirmation the lamps keep their colours, so they do not show a state the
    // instrument has not taken.
    if (SetAndVerify(state).End != ExchangeEnd::Confirmed)
        return;
    const TColor color = OnColor(box->Checked());
    (pt ? MeasPTStatusLab : MeasCTStatusLab)->SetFontColor(color);
    (pt ? ReportMeasPTStatusLab : ReportMeasCTStatusLab)->SetFontColor(color);
}

void TQELForm::SetScalingState(const std::string& kind)
{
    // The element comes from the cache, not from the radio group, so RatioElementRadioGroupClick
    // has to store it before it calls this.
    if (ModelClass >= 3) {
        SetElementScalingState(SentSettings34[Settings34::ScalingElement], kind);
        return;
    }
    // Class 1 ends here as well; its states go through SetPtCtState.
    if (ModelClass != 2 || WithoutScaling(*this))
        return;
    const ScalingKind k = KindOf(kind);
    const ScalingControls c = ControlsOf(*this, kind);
    // The tick is read once, so the token, the cache value, the edits and the lamps below all
    // follow the same state.
    const bool on = BoxInUse(*this, c)->Checked();
    SettingExchange state;
    state.Header = k.StateHeader;
    state.Token = on ? "1" : "0";
    state.Variant = CacheVariant::CacheFirst;
    state.Entry = &SentSettings2[Settings2::Scaling(k.State)];
    state.Value = on ? 1 : 0;
    if (SetAndVerify(state).End != ExchangeEnd::Confirmed)
        return;
    ShowRatioEditState(c.Edit, on);
    // The twin on the other page is switched as well, so both pages show the same state when the
    // user moves between them.
    ShowRatioEditState(Twin(c.Edit), on);
    c.Label->SetFontColor(OnColor(on));
    c.ReportLabel->SetFontColor(OnColor(on));
}

void TQELForm::SetElementScalingState(int element, const std::string& kind)
{
    // The counter is shared by the exchanges, so it must start at 0 for the limit in the loop
    // below to hold.
    ExchangeState.RetryCount = 0;
    // `element` indexes the cache further down, so a number outside the slots must not get past
    // this point.
    if (element < 0 || element >= kElementSlots)
        return;
    const ScalingKind k = KindOf(kind);
    const ScalingControls c = ControlsOf(*this, kind);
    const bool on = c.Box->Checked();
    const std::string token = on ? "1" : "0";
    const std::string number = std::to_string(element);
    // For VT on element 2 this is "VT,2", and the query becomes ":SCALING:STATE? VT,2".
    const std::string arguments = std::string(k.Keyword) + "," + number;
    const std::string query = ":SCALING:STATE? " + arguments;
    if (element > 0) {
        SettingExchange state;
        state.Header = ":SCALING:STATE";
        // The arguments go ahead of the state: "VT,2,1" switches VT of element 2 on.
        state.Token = arguments + "," + token;
        state.Query = query;
        state.Compare = CompareForm::Echo;
        state.Variant = CacheVariant::CacheOnMatch;
        state.Entry = &SentSettings34[Settings34::Scaling(element, k.State)];
        state.Value = on ? 1 : 0;
        if (SetAndVerify(state).End != ExchangeEnd::Confirmed)
            return;
    } else {
        // All elements answer with one state each; the command goes out only when one differs.
        const std::string command = ":SCALING:STATE " + arguments + "," + token;
        // Switching VT on for all elements expects "VT,0,1,1,1": the arguments repeated, then one
        // state for each of three elements. The comparison is by exact text, so a reply in another
        // form counts as a difference.
        const std::string expected = arguments + "," + token + "," + token + "," + token;
        SendCommand(query);
        // Checked after each send and each read: once the link is gone, the method leaves with the
        // cache, the edit and the lamp as they were.
        if (OffLine)
            return;
        std::string reply = ReadReply();
        if (OffLine)
            return;
        while (reply != expected) {
            // The count goes up after each command and its read-back, so the command goes out
            // three times at most before the method gives up.
            if (ExchangeState.RetryCount >= 3)
                return;
            SendCommand(command);
            if (OffLine)
                return;
            SendCommand(query);
            if (OffLine)
                return;
            reply = ReadReply();
            if (OffLine)
                return;
            ++ExchangeState.RetryCount;
        }
        // Slot 0 and each element take the state together, so choosing a single element afterwards
        // shows what was set for all.
        for (int slot = 0; slot < kElementSlots; ++slot)
            SentSettings34[Settings34::Scaling(slot, k.State)] = on ? 1 : 0;
    }
    ShowRatioEditState(c.Edit, on);
    // Comes last because the lamp is worked out from the cache entries written above.
    ShowScalingLamp(*this);
}

void TQELForm::ShowScalingState(int element, const std::string& kind)
{
    if (element < 0 || element >= kElementSlots)
        return;
    const ScalingControls c = ControlsOf(*this, kind);
    // Any held value other than 1 shows as off.
    const bool on = SentSettings34[Settings34::Scaling(element, KindOf(kind).State)] == 1;
    // A changed tick runs the box's click handler, which sends the state where it differs.
    c.Box->SetChecked(on);
    // Needed even when the tick stays as it was, because then no click handler runs to bring the
    // edit in line.
    ShowRatioEditState(c.Edit, on);
}

// ---------------------------------------------------------------- ratios

void TQELForm::SetPtCtRatio(const std::string& kind)
{
    ExchangeState.RetryCount = 0;
    const bool pt = kind == "PT";
    TEdit* edit = Live(pt ? PTEdit : CTEdit);
    // An empty ratio (a file that holds none) shows the ratio the instrument keeps.
    if (edit->Text().trimmed().isEmpty()) {
        // Nothing is sent on this path; the edit is filled from the cache.
        TakeBackRatio(edit);
        return;
    }
    // Only a plain decimal within the bounds goes out, and as the thousandths it is held in.
    std::optional<int> target =
        BoundedRatio(NormalizeDecimalText(edit->Text().toStdString()), kPtCtRatioBounds);
    // Leaves without a warning, because the user is warned in RatioEditLeft and RatioEditEntered.
    // Texts that reach this method by another way are rounded to the thousandth, not refused for a
    // fourth decimal.
    if (!target)
        return;
    SettingExchange ratio;
    ratio.Header = pt ? ":SCALING:PT:RATIO" : ":SCALING:CT:RATIO";
    // Built from the rounded value and not from the edit, so "2.5" goes out as "2.500".
    ratio.Token = ThousandthsText(*target);
    ratio.Compare = CompareForm::Scaled;
    ratio.Variant = CacheVariant::CacheOnMatch;
    ratio.Entry = &SentSettings1[Settings1::PtCtRatio(pt ? PtCtEntry::PT : PtCtEntry::CT)];
    // Kept in thousandths, the unit in which HeldRatioOf hands it back.
    ratio.Value = *target;
    SetAndVerify(ratio);
}

void TQELForm::SetScalingRatio(const std::string& kind)
{
    // As with the states, the element chosen last decides which ratio is meant.
    if (ModelClass >= 3) {
        SetElementScalingRatio(SentSettings34[Settings34::ScalingElement], kind);
        return;
    }
    ExchangeState.RetryCount = 0;
    if (ModelClass != 2 || WithoutScaling(*this))
        return;
    const ScalingKind k = KindOf(kind);
    // On class 2 this may be the test report twin, so the text sent is the one the user sees.
    TEdit* edit = EditInUse(*this, ControlsOf(*this, kind));
    std::optional<int> target = BoundedRatio(NormalizeDecimalText(edit->Text().toStdString()), kRatioBounds);
    if (!target)
        return;
    SettingExchange ratio;
    // Class 2 keeps its single set of ratios under element 1, as in ":INPUT:SCALING:VT:ELEMENT1".
    ratio.Header = std::string(k.RatioHeader) + "ELEMENT1";
    ratio.Token = ThousandthsText(*target);
    ratio.Compare = CompareForm::Scaled;
    ratio.Variant = CacheVariant::CacheOnMatch;
    ratio.Entry = &SentSettings2[Settings2::Scaling(k.Ratio)];
    ratio.Value = *target;
    SetAndVerify(ratio);
}

void TQELForm::SetElementScalingRatio(int element, const std::string& kind)
{
    ExchangeState.RetryCount = 0;
    if (element < 0 || element >= kElementSlots)
        return;
    const ScalingKind k = KindOf(kind);
    TEdit* edit = ControlsOf(*this, kind).Edit;
    std::optional<int> target = BoundedRatio(NormalizeDecimalText(edit->Text().toStdString()), kRatioBounds);
    if (!target)
        return;
    // A reference, so the comparison below and the exchange for a single element work on the same
    // cache entry.
    int& entry = SentSettings34[Settings34::Scaling(element, k.Ratio)];
    // A ratio already held is not sent again. RatioElementRadioGroupClick relies on this: it fills
    // the edit from the cache and then calls the send, which ends here for an unchanged value.
    if (entry == *target)
        return;
    const std::string token = ThousandthsText(*target);
    if (element > 0) {
        SettingExchange ratio;
        ratio.Header = std::string(k.RatioHeader) + "ELEMENT" + std::to_string(element);
        ratio.Token = token;
        ratio.Compare = CompareForm::Scaled;
        ratio.Variant = CacheVariant::CacheOnMatch;
        ratio.Entry = &entry;
        ratio.Value = *target;
        SetAndVerify(ratio);
        return;
    }
    // One command for all elements, then each element asked until it confirms; the command is not
    // sent again.
    SendCommand(std::string(k.RatioHeader) + "ALL " + token);
    if (OffLine)
        return;
    // Starts at 1 because slot 0 has no ratio of its own to ask for. The first element that does
    // not confirm ends the method with the cache untouched.
    for (int each = 1; each < kElementSlots; ++each) {
        const std::string query = std::string(k.RatioHeader) + "ELEMENT" + std::to_string(each) + "?";
        // Compares thousandths and not text, so the reply need not be written the way the command
        // was.
        if (!QueryAndAccept(query, 0,
                            [&](const std::string& reply) { return ReplyThousandths(reply) == *target; }))
            return;
    }
    // Written only after every element has confirmed. After a failure the old entry still differs
    // from the target, so the next call sends the command again.
    for (int slot = 0; slot < kElementSlots; ++slot)
        SentSettings34[Settings34::Scaling(slot, k.Ratio)] = *target;
}

void TQELForm::ShowElementScalingRatio(int element, const std::string& kind)
{
    if (element < 0 || element >= kElementSlots)
        return;
    // Read from the cache alone; the instrument is not asked.
    const int thousandths = SentSettings34[Settings34::Scaling(element, KindOf(kind).Ratio)];
    ControlsOf(*this, kind).Edit->SetText(QString::fromStdString(ThousandthsText(thousandths)));
}

// ---------------------------------------------------------------- handlers

void TQELForm::FocusRatioPanel() { Live(ModelClass == 1 ? SysConfigPanel : SysConfigPanel1)->SetFocus(); }

// Runs for a click on either PT box; SetPtCtState finds out which one counts.
void TQELForm::PTCheckClick()
{
    SetPtCtState("PT");
    // With the link lost the focus stays where it is.
    if (!OffLine)
        FocusRatioPanel();
}

void TQELForm::CTCheckClick()
{
    SetPtCtState("CT");
    if (!OffLine)
        FocusRatioPanel();
}

// Also reached when ShowScalingState changes the tick from the cache, not just when the user
// clicks.
void TQELForm::RatioVTCheckClick()
{
    SetScalingState("VT");
    if (!OffLine)
        FocusRatioPanel();
}

void TQELForm::RatioCTCheckClick()
{
    SetScalingState("CT");
    if (!OffLine)
        FocusRatioPanel();
}

void TQELForm::RatioSFCheckClick()
{
    SetScalingState("SF");
    if (!OffLine)
        FocusRatioPanel();
}

void TQELForm::RatioEditLeft(TEdit* edit, RatioBounds bounds, const QString& message,
                             const std::function<void()>& send)
{
    const QString text = edit->Text();
    // An emptied edit takes back the ratio the instrument holds; nothing is sent.
    if (text.trimmed().isEmpty()) {
        TakeBackRatio(edit);
        // The edit holds no wrong input any more, so a mark left by an earlier refusal is cleared.
        InputInvalid = 0;
        return;
    }
    // Has to come before `send`, which would round a fourth decimal and drop a text out of bounds
    // without a word.
    if (!TypedRatioAccepted(NormalizeDecimalText(text.toStdString()), bounds)) {
        ShowWarning(message);
        // Brings the user back to the refused text, which stays in the edit to be corrected.
        edit->SetFocus();
        InputInvalid = 1;
        return;
    }
    // Cleared before sending, so the mark speaks of the typed text alone and not of how the
    // exchange ends.
    InputInvalid = 0;
    send();
}

void TQELForm::RatioEditEntered(int Key, TEdit* edit, RatioBounds bounds, const QString& message,
                                const std::function<void()>& send)
{
    // Same checks as RatioEditLeft, but InputInvalid is not touched here; that mark belongs to
    // leaving the edit.
    if (Key != kEnterKey)
        return;
    const QString text = edit->Text();
    if (text.trimmed().isEmpty()) {
        // The focus stays in the edit, so the ratio taken back can be changed at once.
        TakeBackRatio(edit);
        return;
    }
    if (!TypedRatioAccepted(NormalizeDecimalText(text.toStdString()), bounds)) {
        ShowWarning(message);
        edit->SetFocus();
        return;
    }
    send();
    // The focus moves on only while the link is up.
    if (OffLine)
        return;
    FocusRatioPanel();
}

// Finds the cache entry by comparing the edit's address with the form's edits. A page edit and its
// test report twin lead to the same entry, in thousandths.
int TQELForm::HeldRatioOf(const TEdit* edit) const
{
    if (edit == PTEdit || edit == TestReportPTEdit || edit == CTEdit || edit == TestReportCTEdit) {
        const bool pt = edit == PTEdit || edit == TestReportPTEdit;
        return SentSettings1[Settings1::PtCtRatio(pt ? PtCtEntry::PT : PtCtEntry::CT)];
    }
    const bool ext1 = edit == Ext1Edit || edit == TestReportExt1Edit;
    const bool ext2 = edit == Ext2Edit || edit == TestReportExt2Edit;
    if (ext1 || ext2) {
        const ExtRatioEntry::Field field = ext1 ? ExtRatioEntry::Ext1 : ExtRatioEntry::Ext2;
        // The external sensor ratios have an element choice of their own, apart from
        // ScalingElement used below.
        if (ModelClass >= 3)
            return SentSettings34[Settings34::ExtRatio(SentSettings34[Settings34::ExtRatioElement], field)];
        return SentSettings2[Settings2::ExtRatio(field)];
    }
    // VT is the fallback, so a new ratio edit needs a branch of its own here or it would be given
    // the VT ratio.
    ScalingEntry::Field field = ScalingEntry::VTRatio;
    if (edit == RatioCTEdit || edit == TestReportRatioCTEdit)
        field = ScalingEntry::CTRatio;
    else if (edit == RatioSFEdit || edit == TestReportRatioSFEdit)
        field = ScalingEntry::SFRatio;
    if (ModelClass >= 3)
        return SentSettings34[Settings34::Scaling(SentSettings34[Settings34::ScalingElement], field)];
    return SentSettings2[Settings2::Scaling(field)];
}

void TQELForm::TakeBackRatio(TEdit* edit)
{
    const int held = HeldRatioOf(edit);
    // Nothing is held before the instrument's settings are read.
    if (held <= 0)
        return;
    // A held 2500 appears as "2.500".
    edit->SetTextNoChange(QString::fromStdString(ThousandthsText(held)));
}

void TQELForm::PTEditExit()
{
    // The edit is looked up when the event arrives, not when the handler was connected, because
    // the page in use can change in between.
    RatioEditLeft(Live(PTEdit), kPtCtRatioBounds, kPTMessage, [this] { SetPtCtRatio("PT"); });
}

void TQELForm::PTEditKeyDown(int& Key)
{
    RatioEditEntered(Key, Live(PTEdit), kPtCtRatioBounds, kPTMessage, [this] { SetPtCtRatio("PT"); });
}

void TQELForm::CTEditExit()
{
    // Takes the class 1 message, whose lower limit of 1 matches kPtCtRatioBounds.
    RatioEditLeft(Live(CTEdit), kPtCtRatioBounds, kCTMessage1, [this] { SetPtCtRatio("CT"); });
}

void TQELForm::CTEditKeyDown(int& Key)
{
    RatioEditEntered(Key, Live(CTEdit), kPtCtRatioBounds, kCTMessage1, [this] { SetPtCtRatio("CT"); });
}

void TQELForm::RatioVTEditExit()
{
    // The edit checked here and the one SetScalingRatio reads on class 2 both come from EditInUse,
    // so the text that was checked is the text that is sent.
    RatioEditLeft(EditInUse(*this, ControlsOf(*this, "VT")), kRatioBounds, kVTMessage,
                  [this] { SetScalingRatio("VT"); });
}

void TQELForm::RatioVTEditKeyDown(int& Key)
{
    RatioEditEntered(Key, EditInUse(*this, ControlsOf(*this, "VT")), kRatioBounds, kVTMessage,
                     [this] { SetScalingRatio("VT"); });
}

void TQELForm::RatioCTEditExit()
{
    RatioEditLeft(EditInUse(*this, ControlsOf(*this, "CT")), kRatioBounds, kCTMessage,
                  [this] { SetScalingRatio("CT"); });
}

void TQELForm::RatioCTEditKeyDown(int& Key)
{
    RatioEditEntered(Key, EditInUse(*this, ControlsOf(*this, "CT")), kRatioBounds, kCTMessage,
                     [this] { SetScalingRatio("CT"); });
}

void TQELForm::RatioSFEditExit()
{
    RatioEditLeft(EditInUse(*this, ControlsOf(*this, "SF")), kRatioBounds, kSFMessage,
                  [this] { SetScalingRatio("SF"); });
}

void TQELForm::RatioSFEditKeyDown(int& Key)
{
    RatioEditEntered(Key, EditInUse(*this, ControlsOf(*this, "SF")), kRatioBounds, kSFMessage,
                     [this] { SetScalingRatio("SF"); });
}

void TQELForm::RatioElementRadioGroupClick()
{
    const int element = RatioElementRadioGroup->ItemIndex();
    // An index below 0 would mean that no item is chosen; the element stored before then stays in
    // force.
    if (element < 0 || element >= kElementSlots)
        return;
    // Must come before the loops: SetScalingState and SetScalingRatio take their element from this
    // entry, and with the old one they would write to the element just left.
    SentSettings34[Settings34::ScalingElement] = element;
    // First the controls take over what the cache holds for the new element. Otherwise the sends
    // below would carry the ticks and texts of the former element.
    for (const char* kind : {"VT", "CT", "SF"}) {
        ShowScalingState(element, kind);
        // Showing a state can already talk to the instrument through the click handler of the box,
        // so the link may be lost here.
        if (OffLine)
            return;
        ShowElementScalingRatio(element, kind);
    }
    // Then the shown values are put through the normal send path. For "All" the state query can
    // find an element that was set differently on its own and bring it to the state shown.
    for (const char* kind : {"VT", "CT", "SF"}) {
        SetScalingState(kind);
        // A lost link ends the whole round; the remaining kinds are not tried.
        if (OffLine)
            return;
        SetScalingRatio(kind);
        if (OffLine)
            return;
    }
    // The settings panel takes the focus only outside the test report.
    if (!TestReportMode)
        SysConfigPanel1->SetFocus();
}

// Index 0 is "All", so an index equals its element number. Enabled is cleared or left as it came,
// never set to true.
void TQELForm::RatioElementRadioGroupIsEnabled(int Index, bool& Enabled)
{
    // The two-element family has elements 1 and 3.
    if (ModelClass == 4 && Index == 2)
        Enabled = false;
}
