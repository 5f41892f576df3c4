// The range skipping panels: two floating editors of the kept ranges, one for model
// class 1 (voltage and current) and one for classes 2-4 (voltage, current, Ext1 and
// Ext2, each with its peak-over jump range). Edits go into the working block of
// `RangeSkipFlags`; only "Ok" sends them.
#include "app/Qel.h"

#include <algorithm>

#include "platform/Clock.h"
#include "ranges/RangeSettingTables.h"

namespace {

// Compared with `ModelName` as a whole string. It shortens the classes 2-4 panel, where model
// class 2 is required too, and it keeps Ext1 and Ext2 out of what "Ok" sends, where the name alone
// decides.
const char* const kEEdition = "QEL-4201E";

// Wait between the range read-back after "Ok" and the warning poll.
constexpr int kWarningPollWaitMs = 100;
// Poll ticks of the settle after "Ok" with the current, or only the voltage, on auto range.
constexpr int kCurrentSettleTicks = 5;
constexpr int kVoltSettleTicks = 1;

// Panel sizes; the classes 2-4 panel of the E edition is shorter, with its buttons higher up.
constexpr int kPanelWidth = 522;
// Names without a 1 belong to the class 1 panel, names with a 1 to the classes 2-4 panel. The tops
// count from the panel's upper edge: the "Current Config" box ends at 146 + 140 = 286, so the E
// edition's buttons at 300 sit just below it, where the Ext1 box starts on the full panel.
constexpr int kPanelHeight = 280;
constexpr int kPanelHeight1 = 552;
constexpr int kButtonTop1 = 510;
constexpr int kEEditionPanelHeight1 = 350;
constexpr int kEEditionButtonTop1 = 300;
constexpr int kTitleHeight = 24;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;

// The length is passed along because a string_view need not end in a zero character.
QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

// The place of a caption in the list equals its range index. The tick groups depend on that, since
// ticks and clicks are matched to the flags by index alone. Only the model class is set in the
// choice, so the remaining fields keep their defaults.
QStringList CaptionsOf(RangeInput input, int modelClass)
{
    RangeTableChoice choice;
    choice.ModelClass = modelClass;
    QStringList captions;
    for (int range = 0; range < RangeCount(input, modelClass); ++range)
        captions << Latin1(RangeCaption(input, choice, range));
    return captions;
}

TLabel* Title(TPanel* panel, const char* name, const QString& caption)
{
    auto* title = new TLabel(panel, name);
    title->SetBounds(0, 0, kPanelWidth, kTitleHeight);
    title->SetCaption(caption);
    title->setAlignment(Qt::AlignCenter);
    title->SetFontColor(clWhite);
    title->SetColor(clBlue);
    // `font()` gives the present font, not a handle to change it, so a copy is made bold and set
    // back.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    return title;
}

// The accessible name is passed apart from the caption because the groups of the classes 2-4 panel
// have an empty caption: the box around them carries the title.
TCheckGroup* KeptRanges(QWidget* parent, const char* name, const QString& caption,
                        const QString& accessibleName, const QStringList& items, int columns)
{
    auto* group = new TCheckGroup(parent, name);
    group->SetCaption(caption);
    group->setAccessibleName(accessibleName);
    group->SetColumns(columns);
    group->Items().Assign(items);
    // The always-kept ranges cannot be changed and are drawn red.
    group->SetDisabledFontColor(clRed);
    return group;
}

TCheckBox* AllRangeBox(QWidget* parent, const char* name)
{
    auto* box = new TCheckBox(parent, name);
    box->SetBounds(10, 22, 90, 20);
    box->SetCaption(QStringLiteral("All Range"));
    return box;
}

// The list starts empty and is filled only by `FillPeakOverList` after an edit. The text is
// therefore set on its own, here and again each time the panel opens, and it does not depend on a
// matching list item.
TComboBox* PeakOverBox(QWidget* parent, const char* name)
{
    auto* box = new TComboBox(parent, name);
    box->SetBounds(396, 40, 100, 22);
    box->SetAnyText(true);
    box->SetLabelCaption(QStringLiteral("Peak Over "));
    box->SetText(QStringLiteral("Off"));
    return box;
}

TGroupBox* KindBox(QWidget* parent, const char* name, const QString& caption, int top, int height)
{
    auto* box = new TGroupBox(parent, name);
    box->SetBounds(8, top, kPanelWidth - 16, height);
    box->SetCaption(caption);
    return box;
}

// Both buttons keep 20 pixels from the panel's middle. With a width of 522 the middle is 261, so
// "Ok" spans 131 to 241 and "Cancel" 281 to 391.
void PlaceButtons(TButton* ok, TButton* cancel, int top)
{
    ok->SetBounds(kPanelWidth / 2 - 20 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    cancel->SetBounds(kPanelWidth / 2 + 20, top, kButtonWidth, kButtonHeight);
}

TButton* PanelButton(TPanel* panel, const char* name, const QString& caption, TColor color)
{
    auto* button = new TButton(panel, name);
    button->SetCaption(caption);
    button->SetColor(color);
    return button;
}

} // namespace

// Both panels are built hidden whatever the model class is, with the widgets for every class in
// place. The other panel methods use these pointers without testing them, so this has to run
// first.
void TQELForm::BuildRangeSkippingPanels()
{
    // VASkippingEditPanel: class 1
    VASkippingEditPanel = new TPanel(QELFormPanel, "VASkippingEditPanel");
    VASkippingEditPanel->SetBounds(400, 178, kPanelWidth, kPanelHeight);
    VASkippingEditPanel->SetVisible(false);
    VASkippingEditTitleLab = Title(VASkippingEditPanel, "VASkippingEditTitleLab",
                                   QStringLiteral("Voltage / Current Range Skipping Edit"));
    // Six columns give the six voltage ranges one row and the twelve current ranges two, which is
    // why the current group below is taller.
    VoltRangeConfig = KeptRanges(VASkippingEditPanel, "VoltRangeConfig", QStringLiteral("Voltage Config"),
                                 QStringLiteral("Voltage Config"), CaptionsOf(RangeInput::Voltage, 1), 6);
    VoltRangeConfig->SetBounds(8, 32, kPanelWidth - 16, 46);
    CurrentRangeConfig =
        KeptRanges(VASkippingEditPanel, "CurrentRangeConfig", QStringLiteral("Current Config"),
                   QStringLiteral("Current Config"), CaptionsOf(RangeInput::Current, 1), 6);
    CurrentRangeConfig->SetBounds(8, 84, kPanelWidth - 16, 70);
    SkipAllRangeCheckBox = AllRangeBox(VASkippingEditPanel, "SkipAllRangeCheckBox");
    // Overrides the place given by `AllRangeBox`, which is meant for the inside of a kind box.
    // Here a single box serves both kinds and sits on the panel itself, below the current group
    // that ends at 84 + 70 = 154.
    SkipAllRangeCheckBox->SetBounds(14, 164, 90, 20);
    SkippConfigOkBtn = PanelButton(VASkippingEditPanel, "SkippConfigOkBtn", QStringLiteral("Ok"), clGreen);
    SkippConfigCancelBtn =
        PanelButton(VASkippingEditPanel, "SkippConfigCancelBtn", QStringLiteral("Cancel"), clRed);
    PlaceButtons(SkippConfigOkBtn, SkippConfigCancelBtn, kPanelHeight - 40);

    // VASkippingEditPanel1: classes 2-4
    VASkippingEditPanel1 = new TPanel(QELFormPanel, "VASkippingEditPanel1");
    VASkippingEditPanel1->SetBounds(340, 60, kPanelWidth, kPanelHeight1);
    VASkippingEditPanel1->SetVisible(false);
    VASkippingEditTitleLab1 = Title(VASkippingEditPanel1, "VASkippingEditTitleLab1",
                                    QStringLiteral("Voltage / Current / External Range Skipping Edit"));

    // VoltRangeConfigGroupBox: class 2 and classes 3-4 voltage in one place
    VoltRangeConfigGroupBox =
        KindBox(VASkippingEditPanel1, "VoltRangeConfigGroupBox", QStringLiteral("Voltage Config"), 30, 110);
    SkipAllRangeVoltCheckBox = AllRangeBox(VoltRangeConfigGroupBox, "SkipAllRangeVoltCheckBox");
    VoltPeakOver = PeakOverBox(VoltRangeConfigGroupBox, "VoltPeakOver");
    VoltRangeConfig1 = KeptRanges(VoltRangeConfigGroupBox, "VoltRangeConfig1", QString(),
                                  QStringLiteral("Voltage Ranges"), CaptionsOf(RangeInput::Voltage, 2), 6);
    VoltRangeConfig1->SetBounds(6, 66, 494, 36);
    // Takes the same place as `VoltRangeConfig1`, so only one of the two may be visible. It has
    // seven columns for the seventh range of classes 3 and 4. Captions of class 3 serve class 4
    // too, because the tables treat both alike.
    VoltRangeConfig2 = KeptRanges(VoltRangeConfigGroupBox, "VoltRangeConfig2", QString(),
                                  QStringLiteral("Voltage Ranges"), CaptionsOf(RangeInput::Voltage, 3), 7);
    VoltRangeConfig2->SetBounds(6, 66, 494, 36);
    VoltRangeConfig2->SetVisible(false);

    // CurrentRangeConfigGroupBox
    CurrentRangeConfigGroupBox = KindBox(VASkippingEditPanel1, "CurrentRangeConfigGroupBox",
                                         QStringLiteral("Current Config"), 146, 140);
    SkipAllRangeCurrentCheckBox = AllRangeBox(CurrentRangeConfigGroupBox, "SkipAllRangeCurrentCheckBox");
    CurrentPeakOver = PeakOverBox(CurrentRangeConfigGroupBox, "CurrentPeakOver");
    CurrentRangeConfig1 = KeptRanges(CurrentRangeConfigGroupBox, "CurrentRangeConfig1", QString(),
                                     QStringLiteral("Current Ranges"), CaptionsOf(RangeInput::Current, 2), 6);
    CurrentRangeConfig1->SetBounds(6, 66, 494, 66);
    // The same pairing as for the voltage: class 2 has twelve current ranges in two rows, classes
    // 3 and 4 have six in one row. The bounds are shared and sized for the two rows.
    CurrentRangeConfig2 = KeptRanges(CurrentRangeConfigGroupBox, "CurrentRangeConfig2", QString(),
                                     QStringLiteral("Current Ranges"), CaptionsOf(RangeInput::Current, 3), 6);
    CurrentRangeConfig2->SetBounds(6, 66, 494, 66);
    CurrentRangeConfig2->SetVisible(false);

    // Ext1RangeConfigGroupBox
    Ext1RangeConfigGroupBox =
        KindBox(VASkippingEditPanel1, "Ext1RangeConfigGroupBox", QStringLiteral("Ext1 Config"), 292, 100);
    SkipAllRangeExt1CheckBox = AllRangeBox(Ext1RangeConfigGroupBox, "SkipAllRangeExt1CheckBox");
    Ext1PeakOver = PeakOverBox(Ext1RangeConfigGroupBox, "Ext1PeakOver");
    // One group is enough for classes 2 to 4, because the external range counts and captions do
    // not differ between them.
    Ext1RangeConfig = KeptRanges(Ext1RangeConfigGroupBox, "Ext1RangeConfig", QString(),
                                 QStringLiteral("Ext1 Ranges"), CaptionsOf(RangeInput::Ext1, 2), 3);
    Ext1RangeConfig->SetBounds(6, 66, 246, 28);

    // Ext2RangeConfigGroupBox
    Ext2RangeConfigGroupBox =
        KindBox(VASkippingEditPanel1, "Ext2RangeConfigGroupBox", QStringLiteral("Ext2 Config"), 398, 100);
    SkipAllRangeExt2CheckBox = AllRangeBox(Ext2RangeConfigGroupBox, "SkipAllRangeExt2CheckBox");
    Ext2PeakOver = PeakOverBox(Ext2RangeConfigGroupBox, "Ext2PeakOver");
    Ext2RangeConfig = KeptRanges(Ext2RangeConfigGroupBox, "Ext2RangeConfig", QString(),
                                 QStringLiteral("Ext2 Ranges"), CaptionsOf(RangeInput::Ext2, 2), 6);
    Ext2RangeConfig->SetBounds(6, 66, 494, 28);

    SkippConfigOkBtn1 = PanelButton(VASkippingEditPanel1, "SkippConfigOkBtn1", QStringLiteral("Ok"), clGreen);
    SkippConfigCancelBtn1 =
        PanelButton(VASkippingEditPanel1, "SkippConfigCancelBtn1", QStringLiteral("Cancel"), clRed);
    PlaceButtons(SkippConfigOkBtn1, SkippConfigCancelBtn1, kButtonTop1);
}

// Has to run again whenever the model class or model name changes, since both decide the height
// and the place of the buttons.
void TQELForm::LayoutRangeSkippingPanels()
{
    const bool eEdition = ModelClass == 2 && ModelName == kEEdition;
    VASkippingEditPanel1->SetHeight(eEdition ? kEEditionPanelHeight1 : kPanelHeight1);
    PlaceButtons(SkippConfigOkBtn1, SkippConfigCancelBtn1, eEdition ? kEEditionButtonTop1 : kButtonTop1);
    // Comes after `SetHeight` because it centres with the new height. In a form 800 high the full
    // panel gets top (800 - 552) / 2 = 124, the short one (800 - 350) / 2 = 225.
    VASkippingEditPanel1->SetTop((Height() - VASkippingEditPanel1->Height()) / 2);
}

// ---------------------------------------------------------------- opening and closing

void TQELForm::SkipEditBtnClick()
{
    // The page stays disabled while the panel is open, so nothing on it can be operated during the
    // edit. `CloseRangeSkippingPanel` enables it again, so each way out has to pass through there.
    QELPage->SetEnabled(false);
    const RangeSkipPart part = RangeSkipPartOf(kClassGroup1);
    // Index 0 of the part's arrays is the voltage and index 1 the current. A flag of exactly 1
    // shows as ticked, any other value as unticked.
    for (int range = 0; range < part.Ranges[0]; ++range)
        VoltRangeConfig->SetChecked(
            range, RangeState.RangeSkipFlags[part.Keep[0] + static_cast<size_t>(range)] == 1);
    for (int range = 0; range < part.Ranges[1]; ++range)
        CurrentRangeConfig->SetChecked(
            range, RangeState.RangeSkipFlags[part.Keep[1] + static_cast<size_t>(range)] == 1);
    VASkippingEditPanel->SetVisible(true);
    VASkippingEditPanel->raise();
    VASkippingEditPanel->SetFocus();
}

void TQELForm::SkipEditBtn1Click()
{
    QELPage->SetEnabled(false);
    VASkippingEditPanel1->SetVisible(true);
    VASkippingEditPanel1->raise();
    VASkippingEditPanel1->SetFocus();
    // The class group decides where the kind's flags lie and how many there are; the choice
    // decides how a jump range is spelled.
    const int group = ClassGroupOf(ModelClass);
    const RangeSkipPart part = RangeSkipPartOf(group);
    const RangeTableChoice choice = RangeChoiceOfCache();
    for (RangeInput input : {RangeInput::Voltage, RangeInput::Current, RangeInput::Ext1, RangeInput::Ext2}) {
        // The enumerator's value is used as the index into `Ranges`, `Keep` and `PeakOver`. The
        // order of `RangeInput` and of those arrays must therefore stay the same: voltage,
        // current, Ext1, Ext2.
        const size_t kind = static_cast<size_t>(input);
        // The E edition's Ext groups are hidden, but they are ticked as well.
        TCheckGroup* checks = RangeConfigGroupOf(input);
        for (int range = 0; range < part.Ranges[kind]; ++range)
            checks->SetChecked(range,
                               RangeState.RangeSkipFlags[part.Keep[kind] + static_cast<size_t>(range)] == 1);
        // Only the text: the lists hold what the last edit or recall put there.
        const int jump = RangeState.RangeSkipFlags[static_cast<size_t>(part.PeakOver[kind])];
        PeakOverBoxOf(input)->SetText(QString::fromStdString(PeakOverText(input, choice, jump)));
    }
}

// Only hides the panel and frees the page. The working block is left as it is, so a caller that
// wants to drop the edits has to restore it first, as Cancel does.
void TQELForm::CloseRangeSkippingPanel()
{
    (ModelClass == 1 ? VASkippingEditPanel : VASkippingEditPanel1)->SetVisible(false);
    QELPage->SetEnabled(true);
}

void TQELForm::SkippConfigOkBtnClick()
{
    std::vector<std::string> kinds{"Volt", "Current"};
    if (ModelName != kEEdition) {
        kinds.emplace_back("Ext1");
        kinds.emplace_back("Ext2");
    }
    // One kind is finished, keep list first and jump range second, before the next begins.
    // `OffLine` is looked at after each step: once it is set the remaining kinds are dropped, and
    // the panel is still closed so that the page does not stay disabled.
    for (const std::string& kind : kinds) {
        SetRangeSkipList(kind);
        if (OffLine) {
            CloseRangeSkippingPanel();
            return;
        }
        SetPeakOverJumpRange(kind);
        if (OffLine) {
            CloseRangeSkippingPanel();
            return;
        }
    }
    // The radio groups and the ranges in use need a refresh only while range skipping is switched
    // on. With it off, the panel simply closes after the lists are sent.
    if (RangeSkippingOn()) {
        FillRangeRadioGroups();
        TCheckBox* voltAuto = VoltAutoBoxOfPage();
        TCheckBox* currentAuto = CurrentAutoBoxOfPage();
        // The box pointers may be null; a missing box counts as auto range off.
        const bool voltOn = voltAuto != nullptr && voltAuto->Checked();
        const bool currentOn = currentAuto != nullptr && currentAuto->Checked();
        if (voltOn || currentOn) {
            // The current decides when both are on auto range: both on, or the current alone,
            // gives 5 ticks, the voltage alone 1. This path leaves out the direct range queries of
            // the other branch.
            StartRangeSettle(currentOn ? kCurrentSettleTicks : kVoltSettleTicks);
        } else {
            // With both ranges set by hand they are read back at once, voltage first, and the
            // warning is polled after the wait. Every query can end the sequence through
            // `OffLine`.
            QueryInputRange("Volt");
            if (OffLine) {
                CloseRangeSkippingPanel();
                return;
            }
            QueryInputRange("Current");
            if (OffLine) {
                CloseRangeSkippingPanel();
                return;
            }
            Sleep(kWarningPollWaitMs);
            QueryRangeWarning();
            if (OffLine) {
                CloseRangeSkippingPanel();
                return;
            }
        }
    }
    CloseRangeSkippingPanel();
    repaint();
}

void TQELForm::SkippConfigCancelBtnClick()
{
    // The edits are dropped: the working block takes the last-sent state again (the on flag aside).
    const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(ModelClass));
    // `LastSent` is both the length of the working block and the distance to its copy. If `On`
    // were 0 and `LastSent` 20, entries 1 to 19 would take the values of 21 to 39. The loop starts
    // at `On + 1` to leave the on flag alone. The ticks are not redrawn here; the next opening
    // reads them from the block.
    for (size_t entry = part.On + 1; entry < part.On + part.LastSent; ++entry)
        RangeState.RangeSkipFlags[entry] = RangeState.RangeSkipFlags[entry + part.LastSent];
    CloseRangeSkippingPanel();
    // The focus was on the panel just hidden, so it moves to the page's settings panel if there is
    // one.
    if (TPanel* panel = SettingsPanelOfPage())
        panel->SetFocus();
}

// ---------------------------------------------------------------- the kinds of the classes 2-4 panel

TCheckGroup* TQELForm::RangeConfigGroupOf(RangeInput input)
{
    // Every class other than 2 gets the second group, so this is meant for classes 2 to 4 only.
    // The class 1 groups are never returned.
    const bool class2 = ModelClass == 2;
    switch (input) {
    case RangeInput::Voltage:
        return class2 ? VoltRangeConfig1 : VoltRangeConfig2;
    case RangeInput::Current:
        return class2 ? CurrentRangeConfig1 : CurrentRangeConfig2;
    case RangeInput::Ext1:
        return Ext1RangeConfig;
    case RangeInput::Ext2:
        return Ext2RangeConfig;
    }
    // Reached only with a value outside the enumeration, as each enumerator returns above.
    return nullptr;
}

TComboBox* TQELForm::PeakOverBoxOf(RangeInput input)
{
    switch (input) {
    case RangeInput::Voltage:
        return VoltPeakOver;
    case RangeInput::Current:
        return CurrentPeakOver;
    case RangeInput::Ext1:
        return Ext1PeakOver;
    case RangeInput::Ext2:
        return Ext2PeakOver;
    }
    return nullptr;
}

namespace {

// The keep flags of a kind in a class group's working block.
std::vector<int> KeepFlagsOf(const TQELForm& form, const RangeSkipPart& part, size_t kind)
{
    // The result is a copy, one entry per range in index order. It does not follow later changes,
    // so callers take it after they have written the flags.
    std::vector<int> flags;
    for (int range = 0; range < part.Ranges[kind]; ++range)
        flags.push_back(form.RangeState.RangeSkipFlags[part.Keep[kind] + static_cast<size_t>(range)]);
    return flags;
}

// Replaces the list only. The callers set the box text afterwards, because the chosen jump range
// is kept in the flags and not in the list.
void FillPeakOverList(TComboBox* box, const std::vector<std::string>& list)
{
    box->Items().Clear();
    for (const std::string& text : list)
        box->Items().Add(QString::fromStdString(text));
}

bool AlwaysKeptRange(int classGroup, RangeInput input, int range)
{
    return AlwaysKept(classGroup, static_cast<int>(input), range);
}

// A tick of a class group's panel that a click changes: a range of the kind that is not always kept.
// The external ranges are alike on classes 2 to 4.
bool KeptTickChangeable(int classGroup, RangeInput input, int index)
{
    // The index check matters as much as the always-kept check: the index is added to the kind's
    // first flag position, so one beyond the count would reach the flags of something else.
    const int ranges = RangeSkipPartOf(classGroup).Ranges[static_cast<size_t>(input)];
    return index >= 0 && index < ranges && !AlwaysKeptRange(classGroup, input, index);
}

// Can only turn `enabled` off; a value already false stays false. The external groups have no such
// handler, because which of their ranges must stay depends on the present ticks and is settled in
// `KeptRangeClicked`.
void DisableAlwaysKept(int classGroup, RangeInput input, int index, bool& enabled)
{
    if (AlwaysKeptRange(classGroup, input, index))
        enabled = false;
}

} // namespace

// Takes over one click: stores the tick, holds the last external range, then brings the kind's
// peak-over list, stored jump and shown text into line. The order matters, as the list is made
// from the flags just written. For an index that may not change, nothing is touched.
void TQELForm::KeptRangeClicked(RangeInput input, TCheckGroup* group, int index, bool changeable)
{
    if (!changeable)
        return;
    const int classGroup = ClassGroupOf(ModelClass);
    const RangeSkipPart part = RangeSkipPartOf(classGroup);
    const size_t kind = static_cast<size_t>(input);
    const size_t keep = part.Keep[kind] + static_cast<size_t>(index);
    // The group already shows the new state when this runs, so the tick is read and not toggled.
    const bool unticked = !group->Checked(index);
    RangeState.RangeSkipFlags[keep] = unticked ? 0 : 1;
    // At least one external range stays kept: the last one cannot be unticked.
    if (unticked && (input == RangeInput::Ext1 || input == RangeInput::Ext2)) {
        // The cleared flag is already in the block, so the search sees the state after the click.
        // For Ext1 flags 0, 1, 0, unticking index 1 leaves no 1, and both flag and tick are put
        // back.
        std::vector<int> flags = KeepFlagsOf(*this, part, kind);
        if (std::find(flags.begin(), flags.end(), 1) == flags.end()) {
            RangeState.RangeSkipFlags[keep] = 1;
            group->SetChecked(index, true);
        }
    }
    // Class 1 has no peak-over jump ranges, so everything below applies to classes 2 to 4 only.
    if (classGroup == kClassGroup1)
        return;

    const RangeTableChoice choice = RangeChoiceOfCache();
    TComboBox* box = PeakOverBoxOf(input);
    FillPeakOverList(box, PeakOverList(input, choice, KeepFlagsOf(*this, part, kind)));
    // A jump of 0 means "Off" and a jump of n means range index n - 1. With jump 3 stored,
    // unticking index 2 clears its flag and the jump falls back to 0, while unticking index 4
    // leaves it at 3. An external range put back above has its flag at 1 again, so its jump
    // survives.
    int& jump = RangeState.RangeSkipFlags[static_cast<size_t>(part.PeakOver[kind])];
    // A jump range that is no longer kept is given up: the box and the stored choice say "Off" alike.
    if (unticked && jump > 0 && jump <= part.Ranges[kind] &&
        RangeState.RangeSkipFlags[part.Keep[kind] + static_cast<size_t>(jump - 1)] != 1)
        jump = 0;
    box->SetText(QString::fromStdString(PeakOverText(input, choice, jump)));
}

// The "All Range" click of one kind on the classes 2-4 panel. It rewrites every flag and tick of
// that kind, the always-kept ones included, and then the peak-over list and text.
void TQELForm::AllRangesClicked(RangeInput input, TCheckGroup* group, TCheckBox* allBox)
{
    const int classGroup = ClassGroupOf(ModelClass);
    const RangeSkipPart part = RangeSkipPartOf(classGroup);
    const size_t kind = static_cast<size_t>(input);
    const int ranges = part.Ranges[kind];
    const bool all = allBox->Checked();
    // With "All Range" cleared the kind keeps its top range (and the current of classes 1 and 2
    // its range 5 as well).
    auto stays = [&](int range) {
        // The external kinds need their own rule. Clearing Ext1 with its three ranges leaves flags
        // 0, 0, 1, so the rule that one range stays kept holds here too.
        if (input == RangeInput::Ext1 || input == RangeInput::Ext2)
            return range == ranges - 1;
        return AlwaysKept(classGroup, static_cast<int>(kind), range);
    };
    for (int range = 0; range < ranges; ++range) {
        // The condition reads as (all or stays) ? 1 : 0, because `||` binds tighter than the
        // conditional operator.
        const int flag = all || stays(range) ? 1 : 0;
        RangeState.RangeSkipFlags[part.Keep[kind] + static_cast<size_t>(range)] = flag;
        group->SetChecked(range, flag == 1);
    }
    const RangeTableChoice choice = RangeChoiceOfCache();
    TComboBox* box = PeakOverBoxOf(input);
    FillPeakOverList(box, PeakOverList(input, choice, KeepFlagsOf(*this, part, kind)));
    int& jump = RangeState.RangeSkipFlags[static_cast<size_t>(part.PeakOver[kind])];
    // With everything ticked, any stored jump range is still kept and may stay. After clearing it
    // may be gone, so the choice always goes back to "Off", even if its range is the one that
    // stays.
    if (!all)
        jump = 0;
    box->SetText(QString::fromStdString(PeakOverText(input, choice, jump)));
}

// The text is what counts, not the list position, since the list holds only part of the ranges.
// Text that names no choice gives an empty optional, and the stored jump stays as it was.
void TQELForm::StorePeakOverChoice(RangeInput input, TComboBox* box)
{
    const RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(ModelClass));
    std::optional<int> jump = PeakOverChoiceOfText(input, RangeChoiceOfCache(), box->Text().toStdString());
    if (jump)
        RangeState.RangeSkipFlags[static_cast<size_t>(part.PeakOver[static_cast<size_t>(input)])] = *jump;
}

// ---------------------------------------------------------------- handlers

void TQELForm::VoltRangeConfigCheckBoxClick(int index)
{
    // The class group is fixed by the tick group the handler belongs to and serves only the test
    // for a changeable tick. `KeptRangeClicked` finds the flag position from `ModelClass`.
    KeptRangeClicked(RangeInput::Voltage, VoltRangeConfig, index,
                     KeptTickChangeable(kClassGroup1, RangeInput::Voltage, index));
}

void TQELForm::CurrentRangeConfigCheckBoxClick(int index)
{
    KeptRangeClicked(RangeInput::Current, CurrentRangeConfig, index,
                     KeptTickChangeable(kClassGroup1, RangeInput::Current, index));
}

void TQELForm::VoltRangeConfig1CheckBoxClick(int index)
{
    KeptRangeClicked(RangeInput::Voltage, VoltRangeConfig1, index,
                     KeptTickChangeable(kClassGroup2, RangeInput::Voltage, index));
}

void TQELForm::CurrentRangeConfig1CheckBoxClick(int index)
{
    KeptRangeClicked(RangeInput::Current, CurrentRangeConfig1, index,
                     KeptTickChangeable(kClassGroup2, RangeInput::Current, index));
}

void TQELForm::VoltRangeConfig2CheckBoxClick(int index)
{
    KeptRangeClicked(RangeInput::Voltage, VoltRangeConfig2, index,
                     KeptTickChangeable(kClassGroup34, RangeInput::Voltage, index));
}

void TQELForm::CurrentRangeConfig2CheckBoxClick(int index)
{
    KeptRangeClicked(RangeInput::Current, CurrentRangeConfig2, index,
                     KeptTickChangeable(kClassGroup34, RangeInput::Current, index));
}

void TQELForm::Ext1RangeConfigCheckBoxClick(int index)
{
    // Class group 2 stands in for classes 3 and 4 in this test as well; the flag itself is still
    // found through the real class group.
    KeptRangeClicked(RangeInput::Ext1, Ext1RangeConfig, index,
                     KeptTickChangeable(kClassGroup2, RangeInput::Ext1, index));
}

void TQELForm::Ext2RangeConfigCheckBoxClick(int index)
{
    KeptRangeClicked(RangeInput::Ext2, Ext2RangeConfig, index,
                     KeptTickChangeable(kClassGroup2, RangeInput::Ext2, index));
}

void TQELForm::VoltRangeConfigIsEnabled(int Index, bool& Enabled)
{
    DisableAlwaysKept(kClassGroup1, RangeInput::Voltage, Index, Enabled);
}

void TQELForm::CurrentRangeConfigIsEnabled(int Index, bool& Enabled)
{
    DisableAlwaysKept(kClassGroup1, RangeInput::Current, Index, Enabled);
}

void TQELForm::VoltRangeConfig1IsEnabled(int Index, bool& Enabled)
{
    DisableAlwaysKept(kClassGroup2, RangeInput::Voltage, Index, Enabled);
}

void TQELForm::CurrentRangeConfig1IsEnabled(int Index, bool& Enabled)
{
    DisableAlwaysKept(kClassGroup2, RangeInput::Current, Index, Enabled);
}

void TQELForm::VoltRangeConfig2IsEnabled(int Index, bool& Enabled)
{
    DisableAlwaysKept(kClassGroup34, RangeInput::Voltage, Index, Enabled);
}

void TQELForm::CurrentRangeConfig2IsEnabled(int Index, bool& Enabled)
{
    DisableAlwaysKept(kClassGroup34, RangeInput::Current, Index, Enabled);
}

// Sets both kinds of class 1 at once. Always-kept ranges are passed over, so neither their flag
// nor their tick changes. Unlike `AllRangesClicked` there is no peak-over choice to bring into
// line.
void TQELForm::SkipAllRangeCheckBoxClick()
{
    const bool all = SkipAllRangeCheckBox->Checked();
    const RangeSkipPart part = RangeSkipPartOf(kClassGroup1);
    for (size_t kind : {size_t{0}, size_t{1}}) {
        TCheckGroup* group = kind == 0 ? VoltRangeConfig : CurrentRangeConfig;
        for (int range = 0; range < part.Ranges[kind]; ++range) {
            if (AlwaysKept(kClassGroup1, static_cast<int>(kind), range))
                continue;
            RangeState.RangeSkipFlags[part.Keep[kind] + static_cast<size_t>(range)] = all ? 1 : 0;
            group->SetChecked(range, all);
        }
    }
}

void TQELForm::SkipAllRangeVoltCheckBoxClick()
{
    // The voltage and current groups differ by class and are looked up; the external handlers
    // below name their single group directly.
    AllRangesClicked(RangeInput::Voltage, RangeConfigGroupOf(RangeInput::Voltage), SkipAllRangeVoltCheckBox);
}

void TQELForm::SkipAllRangeCurrentCheckBoxClick()
{
    AllRangesClicked(RangeInput::Current, RangeConfigGroupOf(RangeInput::Current),
                     SkipAllRangeCurrentCheckBox);
}

void TQELForm::SkipAllRangeExt1CheckBoxClick()
{
    AllRangesClicked(RangeInput::Ext1, Ext1RangeConfig, SkipAllRangeExt1CheckBox);
}

void TQELForm::SkipAllRangeExt2CheckBoxClick()
{
    AllRangesClicked(RangeInput::Ext2, Ext2RangeConfig, SkipAllRangeExt2CheckBox);
}

void TQELForm::VoltPeakOverChange() { StorePeakOverChoice(RangeInput::Voltage, VoltPeakOver); }

void TQELForm::CurrentPeakOverChange() { StorePeakOverChoice(RangeInput::Current, CurrentPeakOver); }

void TQELForm::Ext1PeakOverChange() { StorePeakOverChoice(RangeInput::Ext1, Ext1PeakOver); }

void TQELForm::Ext2PeakOverChange() { StorePeakOverChoice(RangeInput::Ext2, Ext2PeakOver); }

// Moves the focus from the box to the panel once the list closes.
void TQELForm::VoltPeakOverCloseUp() { VASkippingEditPanel1->SetFocus(); }
