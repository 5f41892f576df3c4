// What the controls offer a person who uses the keyboard or a screen reader, the
// program's font, pop-up panels, and the layout and accessibility checks that
// guard every page.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>

#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/Pages.h"
#include "support/LayoutChecks.h"

namespace {

// Qt keeps the interface in its own cache, so callers must not delete it.
QAccessibleInterface* Accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// Works the control the way a screen reader does, without key or mouse events. The widget must
// offer an action interface, since the result is used without a null check.
void Toggle(QWidget* widget)
{
    Accessible(widget)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// sendEvent delivers at once, so handlers have run when this returns. The release is needed too,
// because Qt buttons act on the space bar when it is let go.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// A shown, active window to give the keyboard focus in.
struct Window {
    // The order matters: the widget is shown, then made active, then events are processed. Without
    // an active window setFocus would not give a control the real keyboard focus, and hasFocus
    // would stay false.
    Window()
    {
        widget.resize(600, 400);
        widget.show();
        QApplication::setActiveWindow(&widget);
        QApplication::processEvents();
    }
    // Tests declare the Window before its controls, so the controls are destroyed first and detach
    // themselves. The other way round the parent would try to delete objects that live on the
    // stack.
    QWidget widget;
};

// Matches any part of a fault, so one search for "Twin" covers both twin labels.
bool Mentions(const Faults& faults, const std::string& text)
{
    for (const std::string& fault : faults)
        if (fault.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(RadioGroups, AreExclusiveRadioButtonsThatIndexMinusOneUnsets)
{
    QWidget parent;
    TRadioGroup group(&parent, "Group");
    group.Items().Assign({"A", "B", "C"});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Accessible(group.Button(i))->role(), QAccessible::RadioButton) << i;

    group.SetItemIndex(1);
    group.UserSelect(2);
    EXPECT_FALSE(group.Button(1)->isChecked());
    EXPECT_TRUE(group.Button(2)->isChecked());

    // An exclusive Qt button group does not let its checked button be unchecked, so unsetting all
    // of them takes more than clearing one button.
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(group.Button(i)->isChecked()) << i;
    // Exclusive again after all were unset.
    group.UserSelect(0);
    group.UserSelect(1);
    EXPECT_FALSE(group.Button(0)->isChecked());
}

TEST(RadioGroups, EveryWayAPersonChoosesRunsTheClickHandlerOnce)
{
    Window window;
    TRadioGroup group(&window.widget, "Group");
    group.SetBounds(10, 10, 300, 40);
    group.SetColumns(3);
    group.Items().Assign({"A", "B", "C"});
    group.SetItemIndex(0);
    group.show();
    int clicks = 0;
    group.OnClick = [&] { ++clicks; };

    Toggle(group.Button(1)); // accessibility interface
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(group.ItemIndex(), 1);

    group.Button(1)->setFocus();
    // The arrow key both moves the focus and chooses, yet it must count as one click.
    Press(group.Button(1), Qt::Key_Right); // arrow key moves and chooses
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Button(2)->hasFocus());

    group.UserSelect(0); // pointer
    EXPECT_EQ(clicks, 3);
    group.UserSelect(0); // the item already chosen: still a click
    EXPECT_EQ(clicks, 4);

    Toggle(group.Button(0)); // the chosen item cannot be unchosen
    group.SetItemIndex(2);   // program change
    // The count is still 4, from one toggle, one arrow key and two pointer choices. Neither the
    // toggle of the chosen item nor the program's change added to it.
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(group.ItemIndex(), 2);
}

TEST(RadioGroups, ArrowKeysPassOverAnItemTheProgramDisabled)
{
    Window window;
    TRadioGroup group(&window.widget, "Group");
    group.SetBounds(10, 10, 300, 40);
    group.SetColumns(3);
    // Only item 1 is disabled, so the right arrow from item 0 must land on 2.
    group.OnIsEnabled = [](int index, bool& enabled) { enabled = index != 1; };
    group.Items().Assign({"A", "B", "C"});
    group.SetItemIndex(0);
    group.show();
    group.Button(0)->setFocus();
    Press(group.Button(0), Qt::Key_Right);
    EXPECT_EQ(group.ItemIndex(), 2);
}

TEST(CheckBoxes, AccessibilityToggleAndSpaceBarRunTheClickHandlerOnce)
{
    Window window;
    TCheckBox box(&window.widget, "Box");
    box.show();
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    Toggle(&box);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box.Checked());
    box.setFocus();
    // Press sends key down and key up, but the box changes only once: it goes from checked to
    // unchecked and the count from 1 to 2.
    Press(&box, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked());
}

TEST(ComboBoxes, AChoiceByKeyboardRunsTheChangeHandlerAndAProgramChangeNone)
{
    Window window;
    TComboBox combo(&window.widget, "Combo");
    combo.Items().Assign({"1", "2", "3"});
    combo.SetItemIndex(0);
    combo.show();
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    combo.setFocus();
    // On a closed combo box the down key steps straight to the next item, from 0 to 1, without
    // opening the list.
    Press(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    combo.SetItemIndex(2);
    EXPECT_EQ(changes, 1);
}

TEST(CheckGroups, AccessibilityToggleRunsTheHandlerAndAProgramChangeNone)
{
    QWidget parent;
    TCheckGroup group(&parent, "Group");
    group.Items().Assign({"x", "y"});
    // Keeping the indexes shows both which box reported and how often, so a second or a wrong call
    // would change the list.
    std::vector<int> clicked;
    group.OnClick = [&](int index) { clicked.push_back(index); };
    Toggle(group.Box(1));
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_TRUE(group.Checked(1));
    group.SetChecked(1, false);
    group.SetChecked(0, true);
    EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST(ScreenReader, ReadsTheTextsAPersonSees)
{
    QWidget parent;
    TLabel label(&parent, "StateLab");
    label.SetCaption(QStringLiteral("Reset"));
    EXPECT_EQ(Accessible(&label)->text(QAccessible::Name), QStringLiteral("Reset"));
    // The name is read before and after a caption change, because a name stored at the first
    // reading would go stale.
    label.SetCaption(QStringLiteral("Start"));
    EXPECT_EQ(Accessible(&label)->text(QAccessible::Name), QStringLiteral("Start"));

    TEdit edit(&parent, "IPEdit");
    edit.SetLabelCaption(QStringLiteral("IP Address"));
    EXPECT_EQ(Accessible(&edit)->text(QAccessible::Name), QStringLiteral("IP Address"));
    auto relations = Accessible(&edit)->relations(QAccessible::Label);
    // ASSERT stops the test here, since the next line reads the first relation. Its `first` is the
    // interface of the label that names the edit field.
    ASSERT_EQ(relations.size(), 1);
    EXPECT_EQ(relations[0].first->object(), edit.EditLabel());

    TComboBox combo(&parent, "PortCombo");
    combo.SetLabelCaption(QStringLiteral("Com Port"));
    EXPECT_FALSE(Accessible(&combo)->relations(QAccessible::Label).isEmpty());

    TStatusBar status(&parent, "StatusBar");
    status.SetSimpleText(QStringLiteral("PC Software Version:1"));
    EXPECT_EQ(Accessible(&status)->text(QAccessible::Name), QStringLiteral("PC Software Version:1"));

    TButton button(&parent, "OkBtn");
    // The ampersand marks the shortcut letter and must not be read out.
    button.SetCaption(QStringLiteral("&Ok"));
    EXPECT_EQ(Accessible(&button)->text(QAccessible::Name), QStringLiteral("Ok"));
}

TEST(Keyboard, CtrlTabReachesEveryShownPageAndRunsThePageHandlers)
{
    Window window;
    TPageControl pages(&window.widget, "Pages");
    pages.SetBounds(0, 0, 500, 300);
    TTabSheet first(&pages, "First", QStringLiteral("First"));
    TTabSheet hidden(&pages, "Hidden", QStringLiteral("Hidden"));
    TTabSheet last(&pages, "Last", QStringLiteral("Last"));
    // The hidden page lies between the two shown ones, so Ctrl+Tab from the first must pass over
    // it to reach the last.
    hidden.SetTabVisible(false);
    TEdit edit(&first, "Edit");
    pages.show();
    int changes = 0;
    pages.OnChange = [&] { ++changes; };
    edit.setFocus();
    Press(&edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.ActivePage(), &last);
    EXPECT_EQ(changes, 1);
    // The edit field is on a page that is now hidden, so the key goes to whichever widget took the
    // focus. From the last page the step wraps round to the first.
    Press(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.ActivePage(), &first);
    EXPECT_EQ(changes, 2);
}

TEST(Keyboard, FocusFollowsTheReadingOrder)
{
    QWidget window;
    // Made out of reading order on purpose.
    TButton cancel(&window, "Cancel");
    // The expected order goes row by row, then left to right. Port at y 40 and Address at y 44
    // count as one row, so Address at x 10 comes first although it is lower. Ok at y 202 likewise
    // comes before Cancel at y 200.
    cancel.SetBounds(200, 200, 80, 30);
    TEdit port(&window, "Port");
    port.SetBounds(200, 40, 80, 22);
    TGroupBox group(&window, "Group");
    group.SetBounds(10, 80, 300, 100);
    TComboBox inGroup(&group, "InGroup");
    inGroup.SetBounds(10, 30, 100, 22);
    TEdit address(&window, "Address");
    address.SetBounds(10, 44, 150, 22);
    TButton ok(&window, "Ok");
    ok.SetBounds(10, 202, 80, 30);
    // Called after every control has its bounds, since the order is worked out from positions.
    SetReadingFocusOrder(&window);

    std::vector<QWidget*> order;
    QWidget* widget = &address;
    for (int i = 0; i < 5; ++i, widget = widget->nextInFocusChain()) {
        // The focus chain is a ring of all widgets, including the group box and others that Tab
        // does not stop at, so these are skipped before one is recorded.
        while (!(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
        order.push_back(widget);
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{&address, &port, &inGroup, &ok, &cancel}));
}

TEST(ProgramFont, IsTahomaAtTheDesignedPixelSize)
{
    QFont font = ProgramFont();
    // A size in pixels stays the same at any screen resolution, whereas a size in points would
    // not.
    EXPECT_EQ(font.pixelSize(), 11);
    // Where the font file is absent Qt substitutes another family, so the family is only checked
    // when the file exists.
    if (QFile::exists(ProgramFontFiles().front())) {
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    }
}

TEST(FloatingPanels, AreOpaqueOverThePage)
{
    QWidget parent;
    parent.resize(200, 200);
    TPanel page(&parent, "Page");
    page.SetBounds(0, 0, 200, 200);
    page.SetColor(clRed);
    TPanel popUp(&parent, "PopUp");
    popUp.SetBounds(50, 50, 100, 100);
    popUp.SetFloating(true);
    popUp.hide();
    parent.show();
    page.raise(); // a page raised before the panel pops up does not hide it
    popUp.show();
    QImage picture = parent.grab().toImage();
    // The point 100,100 lies within the pop-up, which covers 50 to 149 both ways, so the red page
    // must not show through. The point 10,10 is outside it and must still be red.
    EXPECT_NE(picture.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::red));
}

TEST(LayoutChecks, NameOverlapsControlsOutsideTheirParentAndCutTexts)
{
    QWidget window;
    window.resize(400, 300);
    TPanel panel(&window, "Panel");
    panel.SetBounds(0, 0, 400, 300);
    TButton a(&panel, "ABtn");
    // A covers x 10 to 109 and y 10 to 39, B starts at 60,20, so they share an area of 50 by 20
    // pixels.
    a.SetBounds(10, 10, 100, 30);
    a.SetCaption(QStringLiteral("A"));
    TButton b(&panel, "BBtn");
    b.SetBounds(60, 20, 100, 30);
    b.SetCaption(QStringLiteral("B"));
    TCheckBox cut(&panel, "CutCheck");
    cut.SetBounds(10, 100, 40, 20);
    cut.SetCaption(QStringLiteral("A caption far too long"));
    TGroupBox group(&panel, "Group");
    group.SetBounds(200, 100, 100, 80);
    TEdit outside(&group, "OutsideEdit");
    // 50 + 80 = 130 goes past the group's width of 100, while 40 + 22 = 62 stays within its height
    // of 80. One side is enough for a fault.
    outside.SetBounds(50, 40, 80, 22);
    // Twins on one place, one of them hidden, and a pop-up over the page.
    TLabel twin1(&panel, "Twin1");
    twin1.SetBounds(10, 200, 50, 16);
    TLabel twin2(&panel, "Twin2");
    twin2.SetBounds(10, 200, 50, 16);
    twin2.hide();
    TPanel popUp(&window, "PopUp");
    popUp.SetBounds(100, 100, 100, 100);
    popUp.SetFloating(true);
    window.show();

    Faults faults = LayoutFaults(&window);
    EXPECT_TRUE(Mentions(faults, "overlap: in Panel: ABtn [10,10 100x30] and BBtn [60,20 100x30]"))
        << FaultText(faults);
    EXPECT_TRUE(Mentions(faults, "outside: OutsideEdit [50,40 80x22] sticks out of Group"));
    EXPECT_TRUE(Mentions(faults, "cut text: CutCheck"));
    EXPECT_FALSE(Mentions(faults, "Twin"));
    EXPECT_FALSE(Mentions(faults, "PopUp"));
    // The exact count also catches faults nobody planned, such as one for the hidden twin or the
    // floating pop-up.
    EXPECT_EQ(faults.size(), 3u) << FaultText(faults);
}

TEST(AccessibilityChecks, NameControlsAScreenReaderCannotTellApart)
{
    QWidget window;
    TLabel named(&window, "NamedLab");
    named.SetCaption(QStringLiteral("Text"));
    // Overrides the name the label takes from its caption. This one label then gives two faults:
    // it reads its object name, and it reads something other than it shows.
    named.setAccessibleName(QStringLiteral("NamedLab"));
    TEdit unlabelled(&window, "LonelyEdit");
    TEdit labelled(&window, "LabelledEdit");
    labelled.SetLabelCaption(QStringLiteral("Name"));
    TRadioGroup group(&window, "Group");
    group.Items().Assign({"A", "B"});
    group.SetItemIndex(0);

    Faults faults = AccessibilityFaults(&window);
    EXPECT_TRUE(Mentions(faults, "reads its object name: NamedLab")) << FaultText(faults);
    EXPECT_TRUE(Mentions(faults, "label reads \"NamedLab\", shows \"Text\": NamedLab"));
    EXPECT_TRUE(Mentions(faults, "no label tells what it is: LonelyEdit"));
    // Two faults come from NamedLab and one from LonelyEdit. The labelled edit field and the radio
    // group add none.
    EXPECT_EQ(faults.size(), 3u) << FaultText(faults);

    int clicks = 0;
    group.OnClick = [&] { ++clicks; };
    EXPECT_TRUE(AccessibleToggleFaults(&window).empty());
    EXPECT_EQ(clicks, 0); // the program's handler was set aside
    // The check works the toggles of real controls, so the choice must be back at item 0
    // afterwards.
    EXPECT_EQ(group.ItemIndex(), 0);
}

} // namespace
