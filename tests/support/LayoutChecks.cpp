// Layout and accessibility checks over a widget tree.
#include "support/LayoutChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Pages.h"

namespace {

// Space a push button keeps between its frame and its text, on each side.
constexpr int kButtonTextMargin = 3;
// Space an edit keeps between its frame and its text, on each side.
constexpr int kEditTextMargin = 2;
// A pop-up panel's title label starts within this many pixels of its top.
constexpr int kPanelTitleBand = 10;
// Space a grid cell keeps around its text, left and right together.
constexpr int kCellTextMargin = 4;

std::string Text(const QString& text) { return text.toStdString(); }

std::string Rect(const QRect& rect)
{
    return "[" + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "]";
}

// A control by its object name, or by its kind and the named control it is part of.
std::string Name(const QWidget* widget)
{
    // Names starting with "qt_" are the ones Qt gives to its own inner widgets, so they count as
    // no name here.
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
        return Text(widget->objectName());
    std::string name = widget->metaObject()->className();
    // Climbs to the nearest ancestor with a name of the program's, so that a nameless part can
    // still be located, as "QLineEdit in" its combo box. With no such ancestor the class name has
    // to do.
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr; parent = parent->parentWidget())
        if (!parent->objectName().isEmpty() && !parent->objectName().startsWith(QLatin1String("qt_")))
            return name + " in " + Text(parent->objectName());
    return name;
}

// The program's components: named by the program (Qt's own inner widgets are not).
bool IsComponent(const QWidget* widget)
{
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_"));
}

// Controls whose inner widgets are the toolkit's business.
bool IsLeaf(const QWidget* widget)
{
    // The walks check a leaf's own text but don't go into it. The scroll area test also covers the
    // grids, whose viewport and headers are child widgets.
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QTabBar*>(widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QLabel*>(widget) != nullptr ||
           qobject_cast<const QLCDNumber*>(widget) != nullptr;
}

// Part of another control: a grid's cell editor, a combo box's edit, a spin box's edit.
bool IsInnerPart(const QWidget* widget)
{
    // The search starts at the parent, so a combo box or a grid is not an inner part of itself,
    // but a combo box placed in a grid is one.
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr; parent = parent->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(parent) != nullptr ||
            qobject_cast<const QComboBox*>(parent) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(parent) != nullptr)
            return true;
    return false;
}

std::vector<QWidget*> ChildWidgets(const QWidget* widget)
{
    std::vector<QWidget*> children;
    // Dialogs and menus can be children by ownership and yet be windows of their own. They have no
    // place in the parent's layout, so they are left out.
    for (QObject* object : widget->children())
        if (auto* child = qobject_cast<QWidget*>(object); child != nullptr && !child->isWindow())
            children.push_back(child);
    return children;
}

// What a person reads: the text without its mnemonic marks.
QString Shown(const QString& text)
{
    // "&Save" gives "Save" and "A && B" gives "A & B". A lone mark at the very end has nothing to
    // underline and is kept.
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            // Steps over the mark. If a second mark follows, control falls through to the append
            // below, which adds that one exactly once.
            ++i;
            if (text[i] != QLatin1Char('&')) {
                shown += text[i];
                continue;
            }
        }
        shown += text[i];
    }
    return shown;
}

void CheckFit(Faults& faults, const QWidget* widget, const QString& text, int needed, int width)
{
    // A text exactly as wide as its room still fits; one more pixel is a fault.
    if (needed > width)
        faults.push_back("cut text: " + Name(widget) + " " + Rect(widget->geometry()) + " \"" + Text(text) +
                         "\" needs " + std::to_string(needed) + " px, has " + std::to_string(width));
}

void CheckHeight(Faults& faults, const QWidget* widget, int needed, int height)
{
    if (needed > height)
        faults.push_back("cut text: " + Name(widget) + " " + Rect(widget->geometry()) + " text needs " +
                         std::to_string(needed) + " px in height, has " + std::to_string(height));
}

QRect GroupBoxCaptionRect(const QGroupBox* box)
{
    // The group box's own way of filling this option is protected, so the fields are set by hand
    // from its public properties. They have to match what the box paints with, or the style
    // returns a rectangle other than the one on screen.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

// Picks one branch by the kind of widget, compares the width and, for most kinds, the height its
// text needs with what the style leaves for it, and adds a fault for each shortfall. Kinds that
// match no branch add nothing.
void CheckTexts(Faults& faults, const QWidget* widget)
{
    // Measures with the widget's own font, since a control may differ from its window; grid cells
    // choose theirs again below.
    const QFontMetrics metrics(widget->font());
    if (auto* panel = dynamic_cast<const TPanel*>(widget); panel != nullptr && !panel->Caption().isEmpty()) {
        CheckFit(faults, widget, panel->Caption(), metrics.horizontalAdvance(panel->Caption()),
                 panel->contentsRect().width());
    } else if (auto* label = qobject_cast<const QLabel*>(widget)) {
        // A wrapped or rich text has no single line whose width could be compared, so such labels
        // are left out.
        if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
            return;
        // Only a label set to plain text is measured with its ampersands; in the others they are
        // taken as mnemonic marks and dropped.
        const QString text = label->textFormat() == Qt::PlainText ? label->text() : Shown(label->text());
        const QRect contents = label->contentsRect();
        CheckFit(faults, widget, text, metrics.horizontalAdvance(text), contents.width());
        CheckHeight(faults, widget, metrics.height(), contents.height());
    } else if (auto* box = qobject_cast<const QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The style tells how much room is left beside the check mark; the full width of the box
        // would hide a cut text.
        const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        CheckFit(faults, widget, box->text(), metrics.horizontalAdvance(Shown(box->text())),
                 contents.width());
        // The height is compared with the whole box, as the text isn't limited to the height of
        // the mark.
        CheckHeight(faults, widget, metrics.height(), box->height());
    } else if (auto* radio = qobject_cast<const QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        // As for the check box, this is the room that remains beside the round mark.
        const QRect contents = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        CheckFit(faults, widget, radio->text(), metrics.horizontalAdvance(Shown(radio->text())),
                 contents.width());
        CheckHeight(faults, widget, metrics.height(), radio->height());
    } else if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        if (button->text().isEmpty())
            return;
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        // The text needs the frame and the margin on both sides: with a frame of 2, a text of 40
        // px needs 40 + 2 * (2 + 3) = 50.
        CheckFit(faults, widget, button->text(),
                 metrics.horizontalAdvance(Shown(button->text())) + 2 * (frame + kButtonTextMargin),
                 button->width());
        CheckHeight(faults, widget, metrics.height() + 2 * frame, button->height());
    } else if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
        if (group->title().isEmpty())
            return;
        // The right edge of a QRect is its last pixel, so one is added to get a width. A caption
        // at x 8 that is 50 wide ends at pixel 57 and needs a box of 58.
        const QRect caption = GroupBoxCaptionRect(group);
        CheckFit(faults, widget, group->title(), caption.right() + 1, group->width());
    } else if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        // The field leaves out the drop-down arrow, which takes part of the combo box's width.
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // All items are measured, not just the current one, because a choice made later must fit
        // too.
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i).trimmed();
            CheckFit(faults, widget, item, metrics.horizontalAdvance(item), field.width());
        }
        CheckHeight(faults, widget, metrics.height(), field.height());
    } else if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // An edit inside a combo box, spin box or grid takes its size from that control, so it is
        // not judged on its own.
        if (IsInnerPart(edit))
            return;
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        // With a frame of 2, an edit 60 px wide has 60 - 2 * (2 + 2) = 52 px for its text; without
        // a frame it has 56.
        const int room = edit->width() - 2 * (frame + kEditTextMargin);
        CheckFit(faults, widget, edit->text(), metrics.horizontalAdvance(edit->text()), room);
        CheckHeight(faults, widget, metrics.height(), edit->height() - 2 * frame);
    } else if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            // A hidden tab takes no place in the strip, so its rectangle must not count as a cut
            // text or an overlap.
            if (!tabs->isTabVisible(i))
                continue;
            const QRect tab = tabs->tabRect(i);
            const QString text = tabs->tabText(i).trimmed();
            CheckFit(faults, widget, text, metrics.horizontalAdvance(Shown(text)), tab.width());
            // With scroll buttons a tab beyond the edge can still be brought into view, so it is a
            // fault only without them.
            if (!tabs->rect().contains(tab) && !tabs->usesScrollButtons())
                faults.push_back("outside: tab \"" + Text(text) + "\" " + Rect(tab) + " of " + Name(widget) +
                                 " " + Rect(tabs->rect()));
            // Looks at later tabs only, so that an overlapping pair is told once.
            for (int j = i + 1; j < tabs->count(); ++j)
                if (tabs->isTabVisible(j) && tab.intersects(tabs->tabRect(j)))
                    faults.push_back("overlap: " + Name(widget) + ": tab \"" + Text(text) + "\" " +
                                     Rect(tab) + " and tab \"" + Text(tabs->tabText(j).trimmed()) + "\" " +
                                     Rect(tabs->tabRect(j)));
        }
    } else if (auto* table = qobject_cast<const QTableView*>(widget)) {
        const QAbstractItemModel* model = table->model();
        // A view without a model has no cells to measure.
        if (model == nullptr)
            return;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                // Hidden rows and columns have a size of zero, and every text in them would seem
                // cut.
                if (table->isColumnHidden(column) || table->isRowHidden(row))
                    continue;
                const QModelIndex index = model->index(row, column);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                // A cell may carry a font of its own, for example a bold one that runs wider;
                // without one the table's font applies.
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics cell(font.isValid() ? font.value<QFont>() : table->font());
                const std::string where =
                    Name(widget) + " cell (" + std::to_string(column) + "," + std::to_string(row) + ")";
                // The margin covers both sides together, so it is added once.
                const int needed = cell.horizontalAdvance(text) + kCellTextMargin;
                if (needed > table->columnWidth(column))
                    faults.push_back("cut text: " + where + " \"" + Text(text) + "\" needs " +
                                     std::to_string(needed) + " px, has " +
                                     std::to_string(table->columnWidth(column)));
                if (cell.height() > table->rowHeight(row))
                    faults.push_back("cut text: " + where + " needs " + std::to_string(cell.height()) +
                                     " px in height, has " + std::to_string(table->rowHeight(row)));
            }
        }
    }
}

void CheckChildren(Faults& faults, const QWidget* parent)
{
    // Only the direct children that are shown and named by the program are compared; Qt's helper
    // widgets may overlap as they like.
    std::vector<const QWidget*> shown;
    // isHidden tells whether a widget was hidden itself, not whether it is on screen, so the check
    // also works inside a parent that isn't shown.
    for (QWidget* child : ChildWidgets(parent))
        if (!child->isHidden() && IsComponent(child))
            shown.push_back(child);

    const auto* group = qobject_cast<const QGroupBox*>(parent);
    // Without a title the rectangle stays empty and invalid, which switches off the caption check
    // below.
    const QRect caption =
        group != nullptr && !group->title().isEmpty() ? GroupBoxCaptionRect(group) : QRect();
    for (size_t i = 0; i < shown.size(); ++i) {
        const QWidget* child = shown[i];
        // A child's geometry is in its parent's coordinates, so it is compared with rect(), which
        // starts at 0,0, and not with the parent's geometry.
        if (!parent->rect().contains(child->geometry()))
            faults.push_back("outside: " + Name(child) + " " + Rect(child->geometry()) + " sticks out of " +
                             Name(parent) + " " + Rect(parent->rect()));
        if (caption.isValid() && caption.intersects(child->geometry()))
            faults.push_back("overlap: " + Name(child) + " " + Rect(child->geometry()) +
                             " covers the caption of " + Name(parent) + " " + Rect(caption));
        // Starts after the current child, so a pair is compared once and no child with itself.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget* other = shown[j];
            // A pop-up panel lies over the page on purpose.
            if (IsFloatingPanel(child) != IsFloatingPanel(other))
                continue;
            if (child->geometry().intersects(other->geometry()))
                faults.push_back("overlap: in " + Name(parent) + ": " + Name(child) + " " +
                                 Rect(child->geometry()) + " and " + Name(other) + " " +
                                 Rect(other->geometry()));
        }
    }
}

// Texts come before the leaf test because most widgets that show text are leaves. Children that
// are hidden are skipped together with all that lies in them.
void WalkLayout(Faults& faults, const QWidget* widget)
{
    CheckTexts(faults, widget);
    if (IsLeaf(widget))
        return;
    CheckChildren(faults, widget);
    for (QWidget* child : ChildWidgets(widget))
        if (!child->isHidden())
            WalkLayout(faults, child);
}

// Lists the root first and then its descendants, parents before children. Hidden widgets are
// included, so callers that need visible ones must test for that.
void AllWidgets(QWidget* root, std::vector<QWidget*>& widgets)
{
    widgets.push_back(root);
    for (QWidget* child : ChildWidgets(root))
        AllWidgets(child, widgets);
}

// The title of a pop-up panel: its caption, or the label along its top edge.
QString PanelTitle(const QWidget* panel)
{
    if (auto* own = dynamic_cast<const TPanel*>(panel); own != nullptr && !own->Caption().trimmed().isEmpty())
        return own->Caption().trimmed();
    const QLabel* title = nullptr;
    // Takes the highest label that starts within the top band. Of two at the same height the first
    // child stays, because the comparison is strict.
    for (QObject* object : panel->children())
        if (auto* label = qobject_cast<QLabel*>(object); label != nullptr && label->y() <= kPanelTitleBand &&
                                                         (title == nullptr || label->y() < title->y()))
            title = label;
    return title != nullptr ? Shown(title->text()).trimmed() : QString();
}

void CheckAccessible(Faults& faults, QWidget* widget)
{
    // A widget without an interface can't be judged, so it adds no fault.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible == nullptr)
        return;
    const QString name = accessible->text(QAccessible::Name);
    // An object name is meant for the code; when it comes back as the accessible name, nothing
    // better was set and a screen reader would read it aloud.
    if (IsComponent(widget) && name == widget->objectName())
        faults.push_back("reads its object name: " + Name(widget));

    // A group is announced by its own caption; a pop-up panel by its title; a container with
    // no caption of its own does not take the caption of the group it lies in.
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        // A name of its own may say more, as "Ratio Element" for the ratio's "Element".
        const QString caption = Shown(group->title()).trimmed();
        if (!caption.isEmpty() && !name.contains(caption))
            faults.push_back("group reads \"" + Text(name) + "\", its caption is \"" + Text(caption) +
                             "\": " + Name(widget));
    }
    if (IsFloatingPanel(widget)) {
        const QString title = PanelTitle(widget);
        // A panel has to read exactly as its title, and a panel with no title at all is a fault as
        // well.
        if (title.isEmpty() || name != title)
            faults.push_back("pop-up panel reads \"" + Text(name) + "\", its title is \"" + Text(title) +
                             "\": " + Name(widget));
    } else if ((qobject_cast<QGroupBox*>(widget) != nullptr &&
                qobject_cast<QGroupBox*>(widget)->title().isEmpty()) ||
               (qobject_cast<QFrame*>(widget) != nullptr && qobject_cast<QLabel*>(widget) == nullptr &&
                !IsLeaf(widget))) {
        // Only the direct parent is looked at. A container that was given an accessible name on
        // purpose may repeat the caption without a fault.
        if (auto* outer = qobject_cast<QGroupBox*>(widget->parentWidget());
            outer != nullptr && !outer->title().isEmpty() && name == Shown(outer->title()).trimmed() &&
            widget->accessibleName().isEmpty())
            faults.push_back("reads the caption of the group it lies in, \"" + Text(name) +
                             "\": " + Name(widget));
    }

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // The mnemonic marks are removed before the comparison, since they are not read out.
        if (!label->text().isEmpty() && !Qt::mightBeRichText(label->text()) && name != Shown(label->text()))
            faults.push_back("label reads \"" + Text(name) + "\", shows \"" + Text(label->text()) +
                             "\": " + Name(widget));
    } else if (qobject_cast<QRadioButton*>(widget) != nullptr) {
        if (accessible->role() != QAccessible::RadioButton)
            faults.push_back("radio item is no radio button to a screen reader: " + Name(widget));
    } else if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QComboBox*>(widget) != nullptr ||
               qobject_cast<QAbstractSpinBox*>(widget) != nullptr) {
        // An edit, combo box or spin box shows a value but not what it means, so some label has to
        // be tied to it. Inner parts are spared because the control around them carries the
        // relation.
        if (!IsInnerPart(widget) && accessible->relations(QAccessible::Label).isEmpty())
            faults.push_back("no label tells what it is: " + Name(widget) + " " + Rect(widget->geometry()));
    } else if (auto* status = dynamic_cast<TStatusBar*>(widget)) {
        if (name != status->SimpleText())
            faults.push_back("status bar reads \"" + Text(name) + "\", shows \"" +
                             Text(status->SimpleText()) + "\"");
    }
}

// Toggles an item as a screen reader does.
bool AccessibleToggle(QWidget* item)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    QAccessibleActionInterface* actions = accessible != nullptr ? accessible->actionInterface() : nullptr;
    // Without a toggle action nothing is changed and false is returned, so the callers can tell a
    // missing action from one that had no effect.
    if (actions == nullptr || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

// Two things must hold: a toggle through the accessible interface runs the handler once and moves
// the choice, and a change made by the program runs no handler. The group ends with its first
// choice and its own handler.
void CheckRadioToggles(Faults& faults, TRadioGroup* group)
{
    const int before = group->ItemIndex();
    int target = -1;
    // Stops at the first enabled item that isn't the current one; choosing the current item again
    // would change nothing.
    for (int i = 0; i < group->Items().Count() && target < 0; ++i)
        if (i != before && group->Button(i) != nullptr && group->Button(i)->isEnabled())
            target = i;
    if (target < 0)
        return;
    int clicks = 0;
    // A counter replaces the page's handler, so the check doesn't set off what the page does on a
    // click.
    TNotifyEvent handler = group->OnClick;
    group->OnClick = [&clicks] { ++clicks; };
    if (!AccessibleToggle(group->Button(target)))
        faults.push_back("radio item offers no toggle to a screen reader: " + Name(group->Button(target)));
    else if (clicks != 1 || group->ItemIndex() != target)
        faults.push_back("toggle of " + Name(group->Button(target)) + " ran " + std::to_string(clicks) +
                         " handlers, item index " + std::to_string(group->ItemIndex()));
    // The count starts again for the second half, in which SetItemIndex both puts the choice back
    // and has to stay silent.
    clicks = 0;
    group->SetItemIndex(before);
    if (clicks != 0)
        faults.push_back("program change of " + Name(group) + " ran its handler");
    group->OnClick = handler;
}

void CheckBoxToggles(Faults& faults, TCheckBox* box)
{
    int clicks = 0;
    TNotifyEvent handler = box->OnClick;
    // As with the radio group, a counter stands in for the page's handler while the box is
    // toggled.
    box->OnClick = [&clicks] { ++clicks; };
    const bool before = box->Checked();
    if (!AccessibleToggle(box))
        faults.push_back("check box offers no toggle to a screen reader: " + Name(box));
    else if (clicks != 1 || box->Checked() == before)
        faults.push_back("toggle of " + Name(box) + " ran " + std::to_string(clicks) + " handlers");
    // Toggles back only if the state really changed, and while the counter is still in place, so
    // the page's own handler sees neither toggle.
    if (box->Checked() != before)
        AccessibleToggle(box);
    box->OnClick = handler;
}

// Tests only the first enabled item: the loop passes over missing and disabled ones and returns
// after one full check.
void CheckGroupToggles(Faults& faults, TCheckGroup* group)
{
    for (int i = 0; i < group->Items().Count(); ++i) {
        QCheckBox* item = group->Box(i);
        if (item == nullptr || !item->isEnabled())
            continue;
        int clicks = 0;
        auto handler = group->OnClick;
        // This kind of group passes the item's index to its handler; the count doesn't need it.
        group->OnClick = [&clicks](int) { ++clicks; };
        const bool before = group->Checked(i);
        if (!AccessibleToggle(item) || clicks != 1 || group->Checked(i) == before)
            faults.push_back("toggle of " + Name(item) + " ran " + std::to_string(clicks) + " handlers");
        clicks = 0;
        // Puts the item back and proves at the same time that a change by the program doesn't run
        // the handler.
        group->SetChecked(i, before);
        if (clicks != 0)
            faults.push_back("program change of " + Name(item) + " ran its handler");
        // The handler has to be restored before the return, or the group would keep a reference to
        // a local counter.
        group->OnClick = handler;
        return;
    }
}

// The relative luminance of a colour, 0 for black to 1 for white.
double Luminance(const QColor& color)
{
    // Undoes the sRGB coding of a channel: 0 to 255 becomes 0 to 1, with a straight line for the
    // darkest values and a power curve above them.
    auto linear = [](double channel) {
        channel /= 255.0;
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives exactly the top of the scale; green counts most
    // because the eye is most sensitive to it.
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour always goes on top, so the order of the arguments doesn't matter. Black
    // and white give 1.05 / 0.05 = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette::ColorGroup GroupOf(const QWidget* widget)
{
    // Enabled widgets are judged by their active colours even if their window isn't active, so the
    // result doesn't depend on which window is in front.
    return widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

// What lies behind a widget that does not fill its own background: the nearest widget that does.
QColor BackgroundBehind(const QWidget* widget)
{
    // Climbs from the widget itself. A top-level window ends the search, since nothing of the
    // program lies behind it. The colour group is taken from the widget found, not from the one
    // that was asked about.
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget())
        if (at->autoFillBackground() || at->isWindow())
            return at->palette().color(GroupOf(at), at->backgroundRole());
    return widget->palette().color(GroupOf(widget), QPalette::Window);
}

void CheckContrast(Faults& faults, const QWidget* widget, const std::string& what, const QColor& text,
                   const QColor& background)
{
    // The lowest contrast that WCAG accepts for text of normal size at level AA.
    constexpr double kReadable = 4.5;
    // A text in the very colour of its background is one the program hides (a lamp that is out).
    if (text == background)
        return;
    const double ratio = Contrast(text, background);
    // The tiny allowance keeps a pair that lies right on the limit from failing through rounding.
    if (ratio + 1e-9 < kReadable) {
        // The ratio can't exceed 21, so the longest figure is five characters and fits easily.
        char figure[16];
        // The figure is rounded for reading only: a ratio of 4.496 is still a fault, though it
        // prints as 4.50.
        std::snprintf(figure, sizeof figure, "%.2f", ratio);
        faults.push_back("unreadable: " + Name(widget) + (what.empty() ? "" : " " + what) + " " +
                         Text(text.name()) + " on " + Text(background.name()) + " is " + figure + ":1" +
                         (widget->isEnabled() ? "" : " (disabled)"));
    }
}

// Picks the pair of palette roles that fits the kind of widget. Kinds that paint their own
// background are compared with it; labels, check boxes, radio buttons and group captions with
// whatever lies behind them.
void CheckTextContrast(Faults& faults, const QWidget* widget)
{
    const QPalette& palette = widget->palette();
    const QPalette::ColorGroup group = GroupOf(widget);
    if (auto* panel = dynamic_cast<const TPanel*>(widget)) {
        if (!panel->Caption().isEmpty())
            CheckContrast(faults, widget, "caption", palette.color(group, QPalette::WindowText),
                          palette.color(group, QPalette::Window));
    } else if (auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->text().isEmpty())
            CheckContrast(faults, widget, "", palette.color(group, QPalette::WindowText),
                          BackgroundBehind(widget));
    } else if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        // This branch must come before the one for QAbstractButton, which a push button is too;
        // there it would be compared with the wrong background.
        if (!button->text().isEmpty())
            CheckContrast(faults, widget, "", palette.color(group, QPalette::ButtonText),
                          palette.color(group, QPalette::Button));
    } else if (auto* box = qobject_cast<const QAbstractButton*>(widget)) {
        if (!box->text().isEmpty())
            CheckContrast(faults, widget, "", palette.color(group, QPalette::WindowText),
                          BackgroundBehind(widget));
    } else if (auto* groupBox = qobject_cast<const QGroupBox*>(widget)) {
        // The style draws a group's caption in its text colour.
        if (!groupBox->title().isEmpty())
            CheckContrast(faults, widget, "caption", palette.color(group, QPalette::Text),
                          BackgroundBehind(widget));
    } else if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        if (!combo->currentText().isEmpty()) {
            // An editable combo box looks like an edit, text on the base colour, while a fixed one
            // looks like a button.
            const bool editable = combo->isEditable();
            CheckContrast(faults, widget, "",
                          palette.color(group, editable ? QPalette::Text : QPalette::ButtonText),
                          palette.color(group, editable ? QPalette::Base : QPalette::Button));
        }
    } else if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // An inner edit is left to the control around it, as in the layout check.
        if (!edit->text().isEmpty() && !IsInnerPart(edit))
            CheckContrast(faults, widget, "", palette.color(group, QPalette::Text),
                          palette.color(group, QPalette::Base));
    } else if (auto* table = qobject_cast<const QTableView*>(widget)) {
        const QAbstractItemModel* model = table->model();
        if (model == nullptr)
            return;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (table->isColumnHidden(column) || table->isRowHidden(row) ||
                    index.data(Qt::DisplayRole).toString().isEmpty())
                    continue;
                // Colours that the model sets for a cell win over the palette, so a cell marked by
                // the program is judged as it is painted.
                const QVariant font = index.data(Qt::ForegroundRole);
                const QVariant back = index.data(Qt::BackgroundRole);
                CheckContrast(faults, widget,
                              "cell (" + std::to_string(column) + "," + std::to_string(row) + ")",
                              font.isValid() ? font.value<QColor>() : palette.color(group, QPalette::Text),
                              back.isValid() ? back.value<QColor>() : palette.color(group, QPalette::Base));
            }
    }
}

// Goes down the tree as the layout walk does: leaves are checked but not entered, and hidden
// children are left out with their contents.
void WalkContrast(Faults& faults, const QWidget* widget)
{
    CheckTextContrast(faults, widget);
    if (IsLeaf(widget))
        return;
    for (QWidget* child : ChildWidgets(widget))
        if (!child->isHidden())
            WalkContrast(faults, child);
}

// A press and release of the left button at `point` of `widget`, as a pointer click.
void ClickAt(QWidget* widget, const QPoint& point)
{
    const QPointF local(point);
    const QPointF global(widget->mapToGlobal(point));
    // The events go straight to the widget and are handled before sendEvent returns, so callers
    // can look at the result at once.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // On release the left button is the one that caused the event but is no longer held, hence
    // NoButton for the buttons still down.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void CheckTabStrip(Faults& faults, TPageControl* pages)
{
    QTabBar* bar = pages->tabBar();
    const std::string name = Name(pages);
    // Keeps the real tab indexes of the visible tabs, so neighbours on screen can be compared even
    // with hidden tabs between them.
    std::vector<int> shown;
    for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabVisible(i))
            shown.push_back(i);
    for (size_t k = 1; k < shown.size(); ++k) {
        const QRect before = bar->tabRect(shown[k - 1]);
        const QRect tab = bar->tabRect(shown[k]);
        // right() is the last pixel a tab covers: after a tab on pixels 0 to 49 the next must
        // start at 50 or later.
        if (tab.left() <= before.right())
            faults.push_back("tab strip: " + name + ": tab \"" + Text(bar->tabText(shown[k]).trimmed()) +
                             "\" " + Rect(tab) + " does not stand after tab \"" +
                             Text(bar->tabText(shown[k - 1]).trimmed()) + "\" " + Rect(before));
    }
    // A disabled page control takes no clicks, so only the order of its tabs is checked.
    if (!pages->isEnabled())
        return;
    const int active = pages->ActivePageIndex();
    // The handlers are taken off while the tabs are clicked, so that neither a veto nor the page's
    // own work interferes with what a click shows.
    auto changing = std::move(pages->OnChanging);
    auto change = std::move(pages->OnChange);
    // A moved-from handler isn't sure to be empty, so both are cleared explicitly.
    pages->OnChanging = nullptr;
    pages->OnChange = nullptr;
    for (int i : shown) {
        if (!bar->isTabEnabled(i))
            continue;
        // Clicks the centre of the tab as drawn, so a strip whose drawn and sensitive places
        // differ is found.
        ClickAt(bar, bar->tabRect(i).center());
        if (pages->ActivePageIndex() != i)
            faults.push_back("tab strip: " + name + ": a click on tab \"" + Text(bar->tabText(i).trimmed()) +
                             "\" " + Rect(bar->tabRect(i)) + " shows \"" +
                             Text(bar->tabText(pages->ActivePageIndex()).trimmed()) + "\"");
    }
    // Goes back to the first page before the handlers return, so the program doesn't notice the
    // tour.
    pages->SetActivePageIndex(active);
    pages->OnChanging = std::move(changing);
    pages->OnChange = std::move(change);
}

// The control a focused widget is part of: a combo box for its edit, a grid for its viewport.
QWidget* FocusOwner(QWidget* widget)
{
    // Calls itself on the owner it finds, so an edit in a combo box in a grid ends at the grid. A
    // null widget skips the loop and comes back as null.
    for (QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr; parent != nullptr;
         parent = parent->parentWidget())
        if (qobject_cast<QAbstractItemView*>(parent) != nullptr ||
            qobject_cast<QComboBox*>(parent) != nullptr || qobject_cast<QAbstractSpinBox*>(parent) != nullptr)
            return FocusOwner(parent);
    return widget;
}

// The controls of the page in front that a person can give the focus to.
std::vector<QWidget*> FocusTargets(QWidget* window)
{
    std::vector<QWidget*> all;
    AllWidgets(window, all);
    std::vector<QWidget*> targets;
    // A widget with a focus proxy passes the focus on, so it can't hold it itself. Inner parts are
    // left out because the control around them stands for them.
    for (QWidget* widget : all)
        if (widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus &&
            widget->focusProxy() == nullptr && !IsInnerPart(widget) && widget->window() == window)
            targets.push_back(widget);
    // A pop-up panel shown with controls of its own keeps the focus among them.
    for (QWidget* widget : all) {
        if (!IsFloatingPanel(widget) || !widget->isVisible())
            continue;
        // The first visible panel that holds a target replaces the whole list; a panel with
        // nothing to focus, such as a plain message, leaves the page's controls in play.
        std::vector<QWidget*> inPanel;
        for (QWidget* target : targets)
            if (widget->isAncestorOf(target))
                inPanel.push_back(target);
        if (!inPanel.empty())
            return inPanel;
    }
    return targets;
}

// A radio item is reached when the focus reaches any item of its group: Tab takes the focus
// to the group's chosen item, the arrow keys move among them.
const QWidget* ReachUnit(const QWidget* widget)
{
    // The parent stands for all the radio items in it, so reaching one marks the group as reached.
    if (qobject_cast<const QRadioButton*>(widget) != nullptr && widget->parentWidget() != nullptr)
        return widget->parentWidget();
    return widget;
}

void PressFocusKey(bool forward)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return;
    // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set.
    QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(focus, &press);
}

// Presses the key again and again from the first target and records what gets the focus. It needs
// at least one target. Leaving the window or getting stuck ends the walk at once, because the list
// of unreached controls would then say nothing new.
void CheckFocusWalk(Faults& faults, QWidget* window, const std::vector<QWidget*>& targets, bool forward)
{
    const char* key = forward ? "Tab" : "Shift+Tab";
    std::set<const QWidget*> reached;
    QWidget* start = targets.front();
    start->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // What counts as reached is the group or the owning control, so an inner edit that holds the
    // focus counts for its combo box.
    reached.insert(ReachUnit(FocusOwner(QApplication::focusWidget())));
    QWidget* last = QApplication::focusWidget();
    int stay = 0;
    // The limit ends a walk that runs in a circle: 5 targets get 14 presses, enough for two full
    // rounds and a few spare.
    for (size_t press = 0; press < 2 * targets.size() + 4; ++press) {
        PressFocusKey(forward);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now->window() != window) {
            faults.push_back(std::string(key) + " takes the focus out of the window from " + Name(last));
            return;
        }
        if (FocusOwner(now) == FocusOwner(last)) {
            // One press that stays within the same control is allowed, as it may move between its
            // parts; the second in a row is a fault.
            if (++stay == 2) {
                faults.push_back(std::string(key) + " does not leave " + Name(FocusOwner(now)));
                return;
            }
        } else {
            // Any move to another control clears the count, so only presses in a row add up.
            stay = 0;
        }
        last = now;
        reached.insert(ReachUnit(FocusOwner(now)));
    }
    // Keeps a radio group that was never reached from being reported once for each of its items.
    std::set<const QWidget*> told;
    for (QWidget* target : targets)
        if (reached.count(ReachUnit(target)) == 0 && told.insert(ReachUnit(target)).second)
            faults.push_back(std::string(key) + " never reaches " + Name(target) + " " +
                             Rect(target->geometry()));
}

// A panel or group box that holds the focus, as a handler leaves it there.
void CheckFocusHolder(Faults& faults, QWidget* holder, const std::vector<QWidget*>& targets)
{
    for (bool forward : {true, false}) {
        // setFocus works in spite of the NoFocus policy, which only bars the keyboard and the
        // mouse from giving the focus.
        holder->setFocus(Qt::OtherFocusReason);
        // If the holder can't take the focus, for example because it is disabled, there is nothing
        // to test in either direction.
        if (QApplication::focusWidget() != holder)
            return;
        PressFocusKey(forward);
        QWidget* now = FocusOwner(QApplication::focusWidget());
        // From a panel or group the next key must lead to a control a person can use, not to
        // another container or to nowhere.
        if (std::find(targets.begin(), targets.end(), now) == targets.end())
            faults.push_back(std::string(forward ? "Tab" : "Shift+Tab") + " from " + Name(holder) +
                             " leads to " + (now != nullptr ? Name(now) : std::string("nothing")));
    }
}

} // namespace

Faults FocusChainFaults(QWidget* window)
{
    Faults faults;
    // The walk moves the focus about, so the widget that had it is remembered and gets it back at
    // the end.
    QWidget* before = QApplication::focusWidget();
    window->activateWindow();
    // Without an active window the application has no focus widget, and the walks could not follow
    // the focus.
    QApplication::setActiveWindow(window);
    const std::vector<QWidget*> targets = FocusTargets(window);
    if (targets.empty())
        return faults;
    // A lone control keeps the focus: there is nowhere else to go.
    if (targets.size() > 1) {
        CheckFocusWalk(faults, window, targets, true);
        CheckFocusWalk(faults, window, targets, false);
    }
    std::vector<QWidget*> all;
    AllWidgets(window, all);
    // Panels and group boxes that can't be reached by Tab are tried one by one as holders of the
    // focus, since a handler can still put it there.
    for (QWidget* widget : all)
        if (widget->isVisible() && widget->focusPolicy() == Qt::NoFocus &&
            (dynamic_cast<TPanel*>(widget) != nullptr || qobject_cast<QGroupBox*>(widget) != nullptr))
            CheckFocusHolder(faults, widget, targets);
    if (before != nullptr)
        before->setFocus(Qt::OtherFocusReason);
    return faults;
}

Faults ContrastFaults(QWidget* root)
{
    Faults faults;
    WalkContrast(faults, root);
    return faults;
}

Faults TabStripFaults(QWidget* root)
{
    Faults faults;
    std::vector<QWidget*> widgets;
    AllWidgets(root, widgets);
    // Page controls that are out of sight are skipped; CheckEveryPage can bring their pages to the
    // front.
    for (QWidget* widget : widgets)
        if (auto* pages = dynamic_cast<TPageControl*>(widget); pages != nullptr && pages->isVisible())
            CheckTabStrip(faults, pages);
    return faults;
}

Faults LayoutFaults(QWidget* root)
{
    Faults faults;
    WalkLayout(faults, root);
    return faults;
}

Faults AccessibilityFaults(QWidget* root)
{
    Faults faults;
    std::vector<QWidget*> widgets;
    AllWidgets(root, widgets);
    // Runs over the flat list and so also judges hidden widgets, unlike the layout and contrast
    // walks.
    for (QWidget* widget : widgets)
        CheckAccessible(faults, widget);
    return faults;
}

Faults AccessibleToggleFaults(QWidget* root)
{
    Faults faults;
    std::vector<QWidget*> widgets;
    AllWidgets(root, widgets);
    for (QWidget* widget : widgets) {
        // A disabled control isn't expected to react, so a toggle without effect would be no
        // fault.
        if (!widget->isEnabled())
            continue;
        if (auto* group = dynamic_cast<TRadioGroup*>(widget))
            CheckRadioToggles(faults, group);
        else if (auto* box = dynamic_cast<TCheckBox*>(widget))
            CheckBoxToggles(faults, box);
        else if (auto* checks = dynamic_cast<TCheckGroup*>(widget))
            CheckGroupToggles(faults, checks);
    }
    return faults;
}

// Runs the check with each page in front and then with each hidden pop-up panel shown, and puts
// the place in front of the fault's text.
Faults CheckEveryPage(QWidget* window, const std::function<Faults(QWidget*)>& check)
{
    Faults result;
    // Holds the faults without their place, so one on a control that several pages show is
    // reported once, under the place where it was first seen.
    std::set<std::string> seen;
    auto collect = [&](const std::string& where) {
        for (const std::string& fault : check(window))
            if (seen.insert(fault).second)
                result.push_back(where + ": " + fault);
    };
    ForEachPage(window, [&](const QStringList& pages) { collect(Text(pages.join(QLatin1Char('/')))); });

    std::vector<QWidget*> widgets;
    AllWidgets(window, widgets);
    for (QWidget* widget : widgets) {
        // A panel that is already open was covered by the round over the pages.
        if (!IsFloatingPanel(widget) || !widget->isHidden())
            continue;
        widget->show();
        // Showing a panel only posts its layout request; delivering it now gives the check the
        // final sizes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        collect(Name(widget));
        // Hidden again before the next panel is shown, so that two panels can't cover each other.
        widget->hide();
    }
    return result;
}

double ContrastOf(const QColor& a, const QColor& b) { return Contrast(a, b); }

std::string FaultText(const Faults& faults)
{
    // Puts the count first and one indented fault on each line after it, ready for a test's
    // failure message.
    std::string text = std::to_string(faults.size()) + " faults\n";
    for (const std::string& fault : faults)
        text += "  " + fault + "\n";
    return text;
}
