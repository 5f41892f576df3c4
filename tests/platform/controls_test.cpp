// The event rules of the controls that the program relies on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/Indicators.h"
#include "platform/MessageBox.h"
#include "platform/Pages.h"
#include "support/LayoutChecks.h"

namespace {

// Drives the controls without a person at the screen. Tests hang counting lambdas on the event
// members, then change the controls either by program calls such as SetItemIndex or by the User
// calls that stand for input; the counters tell which route runs a handler, and getters and
// palettes tell what state is left. Where a control acts from the event loop, a test pumps
// processEvents under a time limit, so a failure ends instead of hanging. Parents are declared
// before the controls on them, so the controls are destroyed first and no parent deletes an object
// that lives on the stack.
TEST(Controls, ProgramChangeOfACheckBoxRunsItsClickHandler)
{
    QWidget parent;
    TCheckBox box(&parent, "Box");
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    // A real change from unchecked to checked, so the handler runs though no user clicked.
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box.SetChecked(true); // unchanged: no click
    EXPECT_EQ(clicks, 1);
    // Click toggles: the box was checked, so this leaves it unchecked and brings the count to 2.
    box.Click(); // as the user
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked());
}

TEST(Controls, ProgramChangesOfRadioGroupComboAndCheckGroupRunNothing)
{
    QWidget parent;
    TRadioGroup radio(&parent, "Radio");
    radio.Items().Assign({"A", "B", "C"});
    TComboBox combo(&parent, "Combo");
    combo.Items().Assign({"1", "2"});
    TCheckGroup checks(&parent, "Checks");
    checks.Items().Assign({"x", "y"});
    // One counter serves all three handlers, so a single check for 0 covers them and the 3 at the
    // end means one event for each user action.
    int events = 0;
    radio.OnClick = [&] { ++events; };
    combo.OnChange = [&] { ++events; };
    checks.OnClick = [&](int) { ++events; };

    // The handlers are in place by now, so an event from any of these three changes would be
    // counted.
    radio.SetItemIndex(2);
    combo.SetItemIndex(1);
    checks.SetChecked(1, true);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(radio.ItemIndex(), 2);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_TRUE(checks.Checked(1));

    radio.UserSelect(0);
    combo.UserSelect(0);
    checks.UserToggle(0);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(radio.ItemIndex(), 0);
    // The buttons must follow the index: going from 2 to 0 checks button 0 and releases button 2.
    EXPECT_TRUE(radio.Button(0)->isChecked());
    EXPECT_FALSE(radio.Button(2)->isChecked());
}

TEST(Controls, CheckGroupAsksWhichItemsCanBeUsedAndDrawsThemInItsColour)
{
    QWidget parent;
    TCheckGroup checks(&parent, "Checks");
    // Only item 1 has its flag lowered; item 0 reading enabled shows that the flag comes in as
    // true.
    checks.OnIsEnabled = [](int index, bool& enabled) {
        if (index == 1)
            enabled = false;
    };
    // Set before the items exist, so the boxes made by Assign have to pick the colour up.
    checks.SetDisabledFontColor(clRed);
    checks.Items().Assign({"x", "y", "z"});
    EXPECT_TRUE(checks.ItemEnabled(0));
    EXPECT_FALSE(checks.ItemEnabled(1));
    int clicks = 0;
    checks.OnClick = [&](int) { ++clicks; };
    // A refused item neither changes nor reports a click.
    checks.UserToggle(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(checks.Checked(1));
    // A range instead of clRed itself, since the drawn shade may be darker than the colour that
    // was set.
    auto isRed = [](const QColor& color) {
        return color.red() > 150 && color.green() == 0 && color.blue() == 0;
    };
    EXPECT_TRUE(isRed(checks.Box(1)->palette().color(QPalette::Disabled, QPalette::WindowText)));
    // New items are asked again.
    checks.Items().Assign({"a", "b"});
    // Item 1 is now "b", and it is off again because the handler goes by index, not by text.
    EXPECT_FALSE(checks.ItemEnabled(1));
    EXPECT_TRUE(isRed(checks.Box(1)->palette().color(QPalette::Disabled, QPalette::WindowText)));
}

TEST(Controls, ADropDownBoxShowsAnyTextTheProgramGivesIt)
{
    QWidget parent;
    TComboBox combo(&parent, "Combo");
    combo.SetAnyText(true);
    int changes = 0;
    int closeUps = 0;
    combo.OnChange = [&] { ++changes; };
    combo.OnCloseUp = [&] { ++closeUps; };
    combo.SetText(QStringLiteral("Off"));
    EXPECT_EQ(combo.Text(), "Off") << "no item holds it";
    combo.Items().Assign({"Off", "15V", "30V"});
    // A text that matches an entry also selects it: "30V" is the third, so the index is 2.
    combo.SetText(QStringLiteral("30V"));
    EXPECT_EQ(combo.ItemIndex(), 2);
    // With no matching entry the index falls back to -1 while the text stays, so the earlier
    // choice does not linger.
    combo.SetText(QStringLiteral("60V"));
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "60V");
    EXPECT_EQ(changes, 0);
    // The first change made as the user, and so the first to run OnChange.
    combo.UserSelect(1);
    EXPECT_EQ(combo.Text(), "15V");
    EXPECT_EQ(changes, 1);
    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(closeUps, 1);
}

TEST(Controls, AComboBoxClosesUpOnlyWhenItsListWasOpen)
{
    QWidget parent;
    TComboBox combo(&parent, "Combo");
    combo.Items().Assign({"1", "2"});
    int closeUps = 0;
    int changes = 0;
    combo.OnCloseUp = [&] { ++closeUps; };
    combo.OnChange = [&] { ++changes; };
    parent.show();
    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(closeUps, 1) << "closed without a choice";
    // The list is already closed here. QComboBox also calls hidePopup when it is hidden itself,
    // which is why SetVisible(false) is tried too; neither may raise the count above 1.
    combo.hidePopup();
    combo.SetVisible(false);
    EXPECT_EQ(closeUps, 1) << "a list that was not open does not close up";
    EXPECT_EQ(changes, 0);
}

TEST(Controls, DisabledGroupBoxDisablesWhatItHoldsButKeepsTheirOwnFlag)
{
    QWidget parent;
    TGroupBox group(&parent, "Group");
    TButton button(&group, "Button");
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    group.SetEnabled(false);
    // Enabled is the button's own flag, while isEnabled is Qt's effective state, which is false as
    // soon as a parent is disabled. Here the two must differ.
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(button.isEnabled());
    // Click goes by the effective state, so nothing is counted though the button's own flag is
    // true.
    button.Click();
    EXPECT_EQ(clicks, 0);
    group.SetEnabled(true);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, EnterOnAFocusedButtonPressesItAsSpaceDoes)
{
    QWidget parent;
    TButton button(&parent, "Button");
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    // Return is on the main keys and Enter on the number pad, which Qt reports with
    // KeypadModifier.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
        // The press shows before it clicks.
        QElapsedTimer waited;
        waited.start();
        // Leaves as soon as a click is counted, or after 2000 ms without one.
        while (clicks == 0 && waited.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(clicks, 1) << key;
        // Back to 0, so that the second key is counted by itself.
        clicks = 0;
    }
    button.SetEnabled(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
}

TEST(Controls, ColoursAreNumbersWithRedInTheLowByte)
{
    QWidget parent;
    TLabel label(&parent, "Label");
    label.SetFontColor(clLime);
    // Red is the low byte and green the next, so full green is 255 * 256 = 65280.
    EXPECT_EQ(label.FontColor(), 65280);
    label.SetFontColor(clGray);
    // Gray has 128 in each byte: 128 + 128 * 256 + 128 * 65536 = 8421504.
    EXPECT_EQ(label.FontColor(), 8421504);
    EXPECT_EQ(clRed, 255);
    // QRgb keeps red in the high byte instead, so a number must go through ToQColor or red would
    // come out as blue.
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
}

TEST(Controls, StateColoursAreDrawnInShadesThatReadOnWhatIsBehindThem)
{
    QWidget parent;
    TGroupBox strip(&parent, "Strip");
    TLabel label(&strip, "Label");
    label.SetCaption("V");
    // Read while the page is still light; the strip turns black further down.
    const QColor window = label.palette().color(QPalette::Active, QPalette::Window);
    // Reads the palette anew at each call, so it sees every later colour change.
    auto drawn = [&label](QPalette::ColorGroup group) {
        return label.palette().color(group, QPalette::WindowText);
    };
    // Lime on the light page: a green dark enough to read.
    label.SetFontColor(clLime);
    EXPECT_EQ(drawn(QPalette::Active).red(), 0);
    // The lower limit on green keeps the darkened shade from passing as black.
    EXPECT_GT(drawn(QPalette::Active).green(), 60);
    EXPECT_GE(ContrastOf(drawn(QPalette::Active), window), 4.5);
    // Disabled, it does not read as changeable: a gray, still readable.
    const QColor off = drawn(QPalette::Disabled);
    EXPECT_TRUE(off.red() == off.green() && off.green() == off.blue()) << off.name().toStdString();
    EXPECT_GE(ContrastOf(off, label.palette().color(QPalette::Disabled, QPalette::Window)), 4.5);
    // Locked, it stays a red when disabled.
    label.SetFontColor(clRed);
    // Unlike lime, red keeps its hue when disabled: still above 150, with no green mixed in.
    EXPECT_GT(drawn(QPalette::Disabled).red(), 150);
    EXPECT_EQ(drawn(QPalette::Disabled).green(), 0);
    // Behind it turns black: the colours are drawn as they are.
    strip.SetColor(clBlack);
    // On black, lime needs no darkening, so the exact 0, 255, 0 is expected.
    label.SetFontColor(clLime);
    EXPECT_EQ(drawn(QPalette::Active), QColor(0, 255, 0));
    // A text in the colour of its background stays hidden.
    label.SetFontColor(clBlack);
    EXPECT_EQ(drawn(QPalette::Active), QColor(0, 0, 0));
    // A button on a strong colour gets a text that reads on it.
    TButton ok(&parent, "Ok");
    ok.SetCaption("Ok");
    ok.SetColor(clGreen);
    // The test sets no text colour, so only the ratio is checked and the button is free in how it
    // reaches it.
    EXPECT_GE(ContrastOf(ok.palette().color(QPalette::Active, QPalette::ButtonText),
                         ok.palette().color(QPalette::Active, QPalette::Button)),
              4.5);
}

TEST(Controls, EditsAndCombosAreNamedByTheirLabel)
{
    QWidget parent;
    TEdit edit(&parent, "LANIPAddressEdit");
    edit.SetLabelCaption("IP Address");
    // The object name stays as constructed, so finding the field by name still works; the
    // accessible name takes the caption.
    EXPECT_EQ(edit.objectName(), "LANIPAddressEdit");
    EXPECT_EQ(edit.accessibleName(), "IP Address");
    TComboBox combo(&parent, "BaudRate");
    combo.SetLabelCaption("Baud Rate");
    EXPECT_EQ(combo.accessibleName(), "Baud Rate");
}

TEST(Controls, PageControlProgramChangeRunsNoHandlerButAUserChangeDoes)
{
    QWidget parent;
    TPageControl pages(&parent, "Pages");
    TTabSheet a(&pages, "A", "A");
    TTabSheet b(&pages, "B", "B");
    TTabSheet c(&pages, "C", "C");
    int changes = 0;
    pages.OnChange = [&] { ++changes; };
    pages.SetActivePage(&b);
    EXPECT_EQ(changes, 0);
    // The order becomes C, A, B. The active page is tracked as a page, not as an index, so it is
    // still B.
    c.SetPageIndex(0);
    EXPECT_EQ(c.PageIndex(), 0);
    EXPECT_EQ(pages.ActivePage(), &b);
    b.SetTabVisible(false);
    EXPECT_FALSE(b.TabVisible());
    EXPECT_EQ(changes, 0);
    // A page whose tab is hidden cannot be chosen by the user.
    EXPECT_FALSE(pages.UserSelectPage(&b));
    // Leaves B first, so that choosing A is a real change.
    pages.SetActivePage(&c);
    EXPECT_TRUE(pages.UserSelectPage(&a));
    EXPECT_EQ(changes, 1);

    bool allow = false;
    // The flag is passed by reference; set to false, it refuses the change and A stays active.
    pages.OnChanging = [&](bool& allowChange) { allowChange = allow; };
    EXPECT_FALSE(pages.UserSelectPage(&c));
    EXPECT_EQ(pages.ActivePage(), &a);
}

TEST(Controls, TimerTicksOnlyWhileEnabled)
{
    double saved = TimeScale();
    // At this scale the 1000 ms interval lasts 20 ms of real time.
    SetTimeScale(0.02);
    TTimer timer(nullptr, "Timer", 1000);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    // Not enabled yet, so even a direct Fire must not reach the handler.
    timer.Fire();
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (ticks < 2 && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    timer.SetEnabled(false);
    // Taken after the timer is off, so ticks from the last pass are already included.
    int seen = ticks;
    EXPECT_GE(seen, 2);
    clock.restart();
    // At 20 ms each, about five ticks would fit into this wait if the timer still ran.
    while (clock.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, seen);
    // The scale outlives this test, so it is put back for the next ones.
    SetTimeScale(saved);
}

TEST(Controls, GridAsksItsHandlersForEditingAndColours)
{
    QWidget parent;
    TStringGrid grid(&parent, "Grid");
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetEditing(true);
    // The handler gets the row first, while UserEditCell and Cells take the column first.
    grid.OnCanEditCell = [](int row, int, bool& canEdit) { canEdit = row != 2; };
    // Row 1 passes the handler, so this refusal comes from column 0 being fixed.
    EXPECT_FALSE(grid.UserEditCell(0, 1, "fixed column"));
    EXPECT_FALSE(grid.UserEditCell(1, 2, "refused row"));
    EXPECT_TRUE(grid.UserEditCell(1, 1, "typed"));
    EXPECT_EQ(grid.Cells(1, 1), "typed");
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Cells(1, 1), "typed");
    // Row 3 is now outside the grid, and reading it gives an empty text.
    EXPECT_EQ(grid.Cells(1, 3), "");
}

} // namespace

// Large digits keep every digit whole: a text wider or a face taller than the label is drawn smaller,
// and a label that grows draws them at their size again.
TEST(Controls, LargeDigitsAreSizedToStayWholeInTheirLabel)
{
    QWidget parent;
    TVrLabel digits(&parent, "Digits", 72, clYellow);
    parent.resize(600, 200);
    parent.show();
    // Compares the font the label has now with the room inside it: the caption's advance for the
    // width, the font height for the height.
    auto whole = [&digits] {
        const QFontMetrics metrics(digits.font());
        return metrics.horizontalAdvance(digits.Caption()) <= digits.contentsRect().width() &&
               metrics.height() <= digits.contentsRect().height();
    };
    struct Case {
        const char* What;
        QSize Size;
        const char* Text;
        bool Smaller;
    };
    // The cases run in order on one label. The last repeats the first, to show that a shrunken
    // font grows back.
    for (const Case& c :
         {Case{"room enough", {500, 140}, "1.2345", false},
          Case{"a long number", {214, 140}, "-123456.78", true},
          Case{"a low label", {500, 50}, "1.2345", true}, Case{"room again", {500, 140}, "1.2345", false}}) {
        digits.setGeometry(QRect(QPoint(0, 0), c.Size));
        digits.SetCaption(QString::fromLatin1(c.Text));
        // Lets pending resize and layout events run before the font is measured.
        QApplication::processEvents();
        EXPECT_TRUE(whole()) << c.What;
        EXPECT_EQ(digits.font().pixelSize() < 72, c.Smaller) << c.What << " " << digits.font().pixelSize();
    }
}
