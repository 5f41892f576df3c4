// The window's controls.
#include "platform/Controls.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QValidator>

// Wraps Qt widgets as the window's controls and turns Qt signals and events into handler members
// such as OnClick, OnChange and OnExit, which are tested before they are called. Where a change
// made by code must not pass for a person's, the m_programChange flag or a briefly emptied handler
// holds the call back. The item groups treat their texts as the master list: an edit of the list
// rebuilds the buttons, restores their place in the focus chain and lays them out. Free functions
// beside the classes adjust palettes for contrast, name containers for screen readers and derive
// the Tab order from the widgets' positions.
void NameComponent(QWidget* widget, const char* name) { widget->setObjectName(QString::fromLatin1(name)); }

namespace {

// Panels and group boxes as a screen reader reads them.
class ContainerAccessible : public QAccessibleWidget
{
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Only the name is replaced; the other kinds of text come from Qt. An explicit accessible name
    // wins, then a group box's title without its mnemonic mark, then a panel's title. A container
    // with none of these reports an empty name.
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (auto* group = qobject_cast<const QGroupBox*>(widget())) {
            QString title = group->title().trimmed();
            title.remove(QLatin1Char('&'));
            return title;
        }
        if (auto* panel = dynamic_cast<const TPanel*>(widget()))
            return panel->Title();
        return QString();
    }
};

// Returning nullptr passes the object on to the next factory, so widgets other than containers
// keep Qt's own interface. The item groups are QGroupBoxes too and take the first branch.
QAccessibleInterface* ContainerAccessibleOf(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    if (qobject_cast<QGroupBox*>(widget) != nullptr)
        return new ContainerAccessible(widget, QAccessible::Grouping);
    if (dynamic_cast<TPanel*>(widget) != nullptr)
        return new ContainerAccessible(widget, QAccessible::Pane);
    return nullptr;
}

} // namespace

void UseOwnCaptionsForContainers()
{
    // The container constructors here call this, but the initializer of a function-local static
    // runs once, so Qt gets the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(ContainerAccessibleOf);
        return true;
    }();
    (void)installed;
}

// Backgrounds are set before texts, because the text colours are measured against whatever the
// palette holds by then. A null pointer means that the caller sets no colour of that kind.
void ApplyReadableColors(QPalette& palette, const TColor* background, const TColor* font)
{
    // Active and inactive get the same colours, so a control looks the same when its window loses
    // the focus.
    constexpr QPalette::ColorGroup kShown[] = {QPalette::Active, QPalette::Inactive};
    if (background != nullptr) {
        const QColor color = ToQColor(*background);
        const QColor faded =
            DisabledBackground(color, QApplication::palette().color(QPalette::Active, QPalette::Window));
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            for (auto group : kShown)
                palette.setColor(group, role, color);
            palette.setColor(QPalette::Disabled, role, faded);
        }
    }
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> roles[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button}};
    for (auto [text, behind] : roles) {
        // A group box draws its caption in the text colour on the window's colour, an edit its
        // text on the base: the text colour reads on both.
        auto readable = [&palette, text = text, behind = behind](QColor color, QPalette::ColorGroup group) {
            // A text in the very colour of its background is one the program hides.
            if (color == palette.color(group, behind))
                return color;
            color = ReadableOn(color, palette.color(group, behind));
            // With a background given, Base and Window hold the same colour and this second pass
            // changes nothing. It matters when only the font is set and the two differ.
            if (text == QPalette::Text)
                color = ReadableOn(color, palette.color(group, QPalette::Window));
            return color;
        };
        for (auto group : kShown) {
            // Without a font colour the palette's own text still goes through the check, since the
            // background just set may have made it hard to read.
            const QColor wanted = font != nullptr ? ToQColor(*font) : palette.color(group, text);
            palette.setColor(group, text, readable(wanted, group));
        }
        // A locked control keeps its red; any other disabled text reads as gray.
        QColor off = palette.color(QPalette::Disabled, text);
        if (font != nullptr)
            off = ToQColor(*font == clRed ? clRed : clGray);
        palette.setColor(QPalette::Disabled, text, readable(off, QPalette::Disabled));
    }
}

// A widget without this property gives an invalid QVariant, which reads as false, so any widget
// may be asked, not only panels.
bool IsFloatingPanel(const QWidget* widget) { return widget->property(kFloatingProperty).toBool(); }

namespace {

// Controls whose inner widgets order their own focus.
bool IsLeafControl(const QWidget* widget)
{
    // An editable combo box contains a line edit, and an item view its viewport and scroll bars.
    // The walks below stop at these controls so that such parts are not listed as places of their
    // own.
    return qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr;
}

// Every widget under `container` in reading order, each container before its controls; the
// insides of leaf controls are theirs.
void CollectAllInReadingOrder(QWidget* container, std::vector<QWidget*>& order);

// Looks at direct children only and leaves out those that are windows themselves, such as dialogs.
// The children are sorted by top edge, cut into rows, and each row is then sorted by left edge;
// the stable sorts keep the child order on ties.
std::vector<QWidget*> ChildrenInReadingOrder(QWidget* container)
{
    std::vector<QWidget*> children;
    for (QObject* object : container->children())
        if (auto* child = qobject_cast<QWidget*>(object); child != nullptr && !child->isWindow())
            children.push_back(child);
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // A row holds the controls that start above the middle of its first control.
    for (size_t first = 0; first < children.size();) {
        // The topmost control of a row sets its limit, so it must be read before the row is sorted
        // by x. With a head at y 100 and 20 high the limit is 110: a control at 108 joins the row,
        // one at 110 starts the next.
        const QRect head = children[first]->geometry();
        size_t end = first + 1;
        while (end < children.size() && children[end]->y() < head.top() + head.height() / 2)
            ++end;
        std::stable_sort(children.begin() + static_cast<std::ptrdiff_t>(first),
                         children.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        first = end;
    }
    return children;
}

// Keeps only widgets that Tab may reach. Hidden and disabled ones stay in, so the order still
// holds when they are shown or enabled later.
void CollectInReadingOrder(QWidget* container, std::vector<QWidget*>& order)
{
    for (QWidget* child : ChildrenInReadingOrder(container)) {
        if (child->focusPolicy() & Qt::TabFocus)
            order.push_back(child);
        if (!IsLeafControl(child))
            CollectInReadingOrder(child, order);
    }
}

void CollectAllInReadingOrder(QWidget* container, std::vector<QWidget*>& order)
{
    for (QWidget* child : ChildrenInReadingOrder(container)) {
        // Widgets without Tab focus are listed too, so that NextInReadingOrder can find its place
        // from a focus that lies in any of them.
        order.push_back(child);
        if (!IsLeafControl(child))
            CollectAllInReadingOrder(child, order);
    }
}

// A radio item that is not its group's stop: another item of the group is chosen, or none is
// and an earlier usable item takes the stop.
bool RadioNotAStop(const QRadioButton* radio)
{
    // A checked item is a stop itself, and an item outside an exclusive group has no others to
    // give way to.
    if (radio->isChecked() || !radio->autoExclusive() || radio->parentWidget() == nullptr)
        return false;
    const QRadioButton* first = nullptr;
    for (QObject* object : radio->parentWidget()->children()) {
        auto* item = qobject_cast<QRadioButton*>(object);
        // Hidden and disabled items do not count, even when checked; otherwise a group whose
        // chosen item is disabled could not be reached by Tab at all.
        if (item == nullptr || !item->isVisible() || !item->isEnabled())
            continue;
        if (item->isChecked())
            return true;
        if (first == nullptr)
            first = item;
    }
    // With nothing chosen, the first usable item is the stop: if item 0 of three is disabled, item
    // 1 is the stop and item 2 is not.
    return first != radio;
}

bool IsTabStop(const QWidget* widget)
{
    // isVisible() is also false while a parent is hidden, so controls on a hidden panel are passed
    // over. A widget with a focus proxy hands the focus on and is no stop itself.
    if (!widget->isVisible() || !widget->isEnabled() || (widget->focusPolicy() & Qt::TabFocus) == 0 ||
        widget->focusProxy() != nullptr)
        return false;
    auto* radio = qobject_cast<const QRadioButton*>(widget);
    return radio == nullptr || !RadioNotAStop(radio);
}

} // namespace

// Searches in a circle from the focus, forward or backward, and returns nullptr when there is no
// other usable stop. The order is built anew at each call, so it follows controls that have moved
// or been hidden.
QWidget* NextInReadingOrder(QWidget* window, QWidget* from, bool forward)
{
    std::vector<QWidget*> order;
    CollectAllInReadingOrder(window, order);
    // A pop-up panel shown with controls of its own keeps the focus among them.
    QWidget* scope = nullptr;
    // A later match overwrites an earlier one, so the last such panel in reading order keeps the
    // focus. A panel without a usable stop is ignored, since it would leave the focus nowhere to
    // go.
    for (QWidget* widget : order)
        if (IsFloatingPanel(widget) && widget->isVisible())
            for (QWidget* inner : widget->findChildren<QWidget*>())
                if (IsTabStop(inner))
                    scope = widget;
    // The place of the focus: the widget itself, or the control or container it lies in.
    auto place = order.end();
    // Climbs from the focused widget until a listed one is found: the line edit inside an editable
    // combo box, for example, leads to the combo box.
    for (QWidget* at = from; at != nullptr && place == order.end(); at = at->parentWidget())
        place = std::find(order.begin(), order.end(), at);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    // With no place found, the search starts just outside the list, so the first step lands on the
    // first widget going forward and on the last going backward.
    std::ptrdiff_t index = place == order.end() ? (forward ? -1 : count) : place - order.begin();
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count. With 5
        // widgets, index 1 and 3 steps back: -2 % 5 is -2, plus 5 is 3. An empty list never gets
        // here, so there is no division by zero.
        const std::ptrdiff_t at = ((index + (forward ? step : -step)) % count + count) % count;
        QWidget* candidate = order[static_cast<size_t>(at)];
        if (candidate != from && IsTabStop(candidate) && (scope == nullptr || scope->isAncestorOf(candidate)))
            return candidate;
    }
    return nullptr;
}

void SetReadingFocusOrder(QWidget* root)
{
    std::vector<QWidget*> order;
    CollectInReadingOrder(root, order);
    // setTabOrder places its second widget right after the first, so the pairs are linked from the
    // front, each one building on the last.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

namespace {

// The accessible name follows what a person reads: the label or the caption.
void NameByText(QWidget* widget, const QString& text)
{
    // Drops the mnemonic marks, which a reader would otherwise speak. A blank text leaves the
    // earlier accessible name as it was.
    QString trimmed = text.trimmed();
    trimmed.remove(QLatin1Char('&'));
    if (!trimmed.isEmpty())
        widget->setAccessibleName(trimmed);
}

void PlaceLabelAbove(QWidget* control, QLabel* label)
{
    if (label == nullptr)
        return;
    // The label must have its final size before the move, which counts back from its height: for a
    // control at y 40 and a label 13 high, the label goes to y 26 and leaves one pixel free.
    label->adjustSize();
    label->move(control->x(), control->y() - label->height() - 1);
    // isHidden() asks about the control itself; isVisible() would also be false merely because the
    // window is not shown yet.
    label->setVisible(!control->isHidden());
    label->setEnabled(control->isEnabled());
}

// A label before the control's left edge, its text level with the control's.
void PlaceLabelLeft(QWidget* control, QLabel* label)
{
    if (label == nullptr)
        return;
    constexpr int kLabelGap = 4;
    label->adjustSize();
    // For a control at x 100, 21 high, and a label 30 wide and 13 high, the label goes to x 66 and
    // 4 pixels below the control's top.
    label->move(control->x() - label->width() - kLabelGap,
                control->y() + (control->height() - label->height()) / 2);
    label->setVisible(!control->isHidden());
    label->setEnabled(control->isEnabled());
}

} // namespace

// The label is made at the first caption and reused after that. It is a child of the control's
// parent, because it lies outside the control, and its name is built from the control's, so the
// control must be named before. As its buddy, the control takes the focus from the label's
// mnemonic.
template <class Base>
void TLabeledControl<Base>::SetLabelCaption(const QString& caption)
{
    if (m_label == nullptr) {
        m_label = new TLabel(this->parentWidget(), (this->objectName() + "Label").toLatin1().constData());
        m_label->setBuddy(this);
    }
    m_label->SetCaption(caption);
    NameByText(this, caption);
    PlaceLabel();
}

template <class Base>
void TLabeledControl<Base>::PlaceLabel()
{
    if (m_labelLeft)
        PlaceLabelLeft(this, m_label);
    else
        PlaceLabelAbove(this, m_label);
}

// The member templates are defined in this source file, so each base in use needs its
// instantiation here; a new one would otherwise fail to link.
template class TLabeledControl<QLineEdit>;
template class TLabeledControl<QComboBox>;

// Compares exactly, case included; with duplicates the first one is found.
int TStrings::IndexOf(const QString& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (Strings(i) == text)
            return i;
    return -1;
}

// Goes through Clear and Add, so a radio or check group reacts to each step: three texts make four
// changes of its list. A radio group loses its choice at the Clear.
void TStrings::Assign(const QStringList& texts)
{
    Clear();
    for (const QString& text : texts)
        Add(text);
}

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(QWidget* parent, const char* name) : TClickable<QFrame>(parent)
{
    UseOwnCaptionsForContainers();
    NameComponent(this, name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    NameByText(this, caption);
    // QFrame knows nothing of m_caption, so the repaint has to be asked for.
    update();
}

QString TPanel::Title() const
{
    // A pop-up panel's title label starts within this many pixels of its top.
    constexpr int kTitleBand = 10;
    if (!m_caption.trimmed().isEmpty())
        return m_caption.trimmed();
    if (!Floating())
        return QString();
    const QLabel* title = nullptr;
    // Takes the highest direct child label within the band: of labels at y 4, 8 and 12 the one at
    // 4 wins, and the one at 12 would not count even alone. At equal height the earlier child is
    // kept.
    for (QObject* object : children())
        if (auto* label = qobject_cast<const QLabel*>(object);
            label != nullptr && label->y() <= kTitleBand && (title == nullptr || label->y() < title->y()))
            title = label;
    return title != nullptr ? title->text().trimmed() : QString();
}

void TPanel::SetFloating(bool floating)
{
    // This property is what IsFloatingPanel reads, and through it NextInReadingOrder, so setting
    // it also decides whether the panel can hold the focus.
    setProperty(kFloatingProperty, floating);
    setFrameShape(floating ? QFrame::Panel : QFrame::StyledPanel);
    setLineWidth(floating ? 2 : 1);
    if (floating)
        raise();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first so that the caption lies on top of it.
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

void TPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Siblings created or raised while the panel was hidden may lie above it, so it is raised
    // again at each show.
    if (Floating())
        raise();
}

// ---------------------------------------------------------------- TGroupBox, TLabel, TButton

TGroupBox::TGroupBox(QWidget* parent, const char* name) : TClickable<QGroupBox>(parent)
{
    UseOwnCaptionsForContainers();
    NameComponent(this, name);
}

TLabel::TLabel(QWidget* parent, const char* name) : TClickable<QLabel>(parent) { NameComponent(this, name); }

TImage::TImage(QWidget* parent, const char* name) : TWinControl<QLabel>(parent)
{
    NameComponent(this, name);
    setScaledContents(true);
}

// A failed load empties the image rather than leaving the former picture, so the picture and the
// stored file name stay in step.
bool TImage::LoadFromFile(const QString& path)
{
    QPixmap picture;
    if (!picture.load(path)) {
        Clear();
        return false;
    }
    setPixmap(picture);
    m_fileName = path;
    return true;
}

void TImage::Clear()
{
    setPixmap(QPixmap());
    m_fileName.clear();
}

bool TImage::Empty() const { return pixmap().isNull(); }

TButton::TButton(QWidget* parent, const char* name) : TWinControl<QPushButton>(parent)
{
    NameComponent(this, name);
    // The handler is looked up at the click, not at the connection, so it may be assigned or
    // replaced at any time after construction.
    QObject::connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}

void TButton::SetCaption(const QString& caption) { setText(caption); }

void TButton::Click()
{
    if (isEnabled())
        click();
}

// Enter presses the button as the space bar does in Qt. The keypad's Enter carries KeypadModifier,
// which is therefore masked out; with any other modifier the key goes to Qt.
void TButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        // Repeats of a held key are swallowed, so one press gives one click. animateClick()
        // releases the button a moment later, so OnClick runs after this method has returned.
        if (!event->isAutoRepeat())
            animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(QWidget* parent, const char* name) : TLabeledControl<QLineEdit>(parent)
{
    NameComponent(this, name);
    // textChanged also fires when code calls setText() with a different text, so OnChange runs for
    // SetText too; SetTextNoChange is the way round it.
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
}

void TEdit::SetText(const QString& text) { setText(text); }

void TEdit::SetTextNoChange(const QString& text)
{
    // The handler is set aside while the text changes, so the textChanged connection finds nothing
    // to call. A moved-from handler need not be empty, hence the explicit reset.
    TNotifyEvent handler = std::move(OnChange);
    OnChange = nullptr;
    setText(text);
    OnChange = std::move(handler);
}

// Holds typing to whole numbers from 0 to the maximum. An empty field is still possible, since
// QIntValidator takes it as an unfinished entry.
void TEdit::SetNumeric(int maximum) { setValidator(new QIntValidator(0, maximum, this)); }

namespace {

// A validator that refuses nothing and is used for its right to change the input: typing 1,5
// leaves 1.5 in the field. One character replaces one, so the cursor position stays valid.
class CommaAsPoint : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        return Acceptable;
    }
};

} // namespace

void TEdit::TakeCommaAsPoint() { setValidator(new CommaAsPoint(this)); }

void TEdit::UserType(const QString& text)
{
    if (!isEnabled())
        return;
    setText(text);
}

// Hands the handler a carriage return, as keyPressEvent does for Enter, but sends no Qt event. The
// key is a local variable because the handler may change it; the result is not used here.
void TEdit::UserPressEnter()
{
    if (!isEnabled())
        return;
    char key = '\r';
    if (OnKeyPress)
        OnKeyPress(key);
}

void TEdit::UserExit()
{
    if (OnExit)
        OnExit();
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from another window or from a popup such as the context menu does not count as
    // entering the field, just as focusOutEvent does not count it as leaving.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && OnEnter)
        OnEnter();
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && OnExit)
        OnExit();
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyPress) {
        // Zero stands for a key with no character to offer. Arrow keys and characters beyond ASCII
        // thus go straight to QLineEdit without the handler seeing them.
        char key = 0;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            key = '\r';
        else if (event->text().size() == 1 && event->text()[0].unicode() < 128)
            key = static_cast<char>(event->text()[0].unicode());
        if (key != 0) {
            // The handler may change the key: set to zero, the key is swallowed. A carriage return
            // also ends here, so QLineEdit does not act on Enter while a handler is set. Any other
            // value only lets the original event through; a replaced character is not inserted.
            OnKeyPress(key);
            if (key == 0)
                return;
            if (key == '\r')
                return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- TComboBox

namespace {
// A view of the combo box's own list that keeps no copy. The combo box owns this object, so the
// pointer stays valid as long as it is used.
class ComboItems : public TStrings
{
public:
    explicit ComboItems(QComboBox* combo) : m_combo(combo) {}
    int Count() const override { return m_combo->count(); }
    QString Strings(int index) const override { return m_combo->itemText(index); }
    void Add(const QString& text) override { m_combo->addItem(text); }
    void Insert(int index, const QString& text) override { m_combo->insertItem(index, text); }
    void Delete(int index) override { m_combo->removeItem(index); }
    void Clear() override { m_combo->clear(); }

private:
    QComboBox* m_combo;
};
} // namespace

TComboBox::TComboBox(QWidget* parent, const char* name)
    : TLabeledControl<QComboBox>(parent), m_items(std::make_unique<ComboItems>(this))
{
    NameComponent(this, name);
    // Qt emits activated only for a person's choice, even of the item already current, so an index
    // set by code does not run OnChange.
    QObject::connect(this, &QComboBox::activated, this, [this] {
        if (OnChange)
            OnChange();
    });
}

// An index past the end clears the choice instead of being ignored.
void TComboBox::SetItemIndex(int index) { setCurrentIndex(index < count() ? index : -1); }

void TComboBox::UserSelect(int index)
{
    if (!isEnabled() || index < 0 || index >= count())
        return;
    // setCurrentIndex does not emit activated, so the handler is called by hand below, and also
    // when the index was already current.
    setCurrentIndex(index);
    if (OnChange)
        OnChange();
}

void TComboBox::SetAnyText(bool anyText)
{
    // The line edit exists only once the box is editable, so this comes first. It is then made
    // read-only: a text outside the list can be shown by SetText but not typed.
    setEditable(anyText);
    if (anyText) {
        setInsertPolicy(QComboBox::NoInsert);
        lineEdit()->setReadOnly(true);
    }
}

void TComboBox::SetText(const QString& text)
{
    int index = findText(text);
    // A text not in the list gives -1, which clears the box. This must come before setEditText, or
    // it would wipe the text just shown.
    setCurrentIndex(index);
    if (index < 0 && isEditable())
        setEditText(text);
}

void TComboBox::UserCloseUp()
{
    if (isEnabled() && OnCloseUp)
        OnCloseUp();
}

void TComboBox::showPopup()
{
    // Set before Qt opens the list, so that a close arriving from within showPopup() is already
    // recognised.
    m_popupShown = true;
    QComboBox::showPopup();
}

// Qt also hides a list that is not open (when the combo box is hidden, for one): only a list
// that was open closes up.
void TComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (!m_popupShown)
        return;
    // Cleared before the handler runs, so a handler that hides the list again does not start a
    // second close-up.
    m_popupShown = false;
    if (OnCloseUp)
        OnCloseUp();
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(QWidget* parent, const char* name) : TWinControl<QCheckBox>(parent)
{
    NameComponent(this, name);
    // Every change of state by a person (click, space bar, accessibility toggle) toggles the box.
    QObject::connect(this, &QCheckBox::toggled, this, [this] {
        if (!m_programChange && OnClick)
            OnClick();
    });
}

void TCheckBox::SetCaption(const QString& caption) { setText(caption); }

// A change by code runs OnClick once: the flag holds back the call from toggled, and the direct
// call follows when the flag is down again. Setting the state it already has runs nothing.
void TCheckBox::SetChecked(bool checked)
{
    if (checked == isChecked())
        return;
    m_programChange = true;
    setChecked(checked);
    m_programChange = false;
    if (OnClick)
        OnClick();
}

void TCheckBox::SetCheckedNoClick(bool checked)
{
    m_programChange = true;
    setChecked(checked);
    m_programChange = false;
}

void TCheckBox::Click()
{
    if (isEnabled())
        click();
}

// ---------------------------------------------------------------- TRadioGroup

// The items of a radio or check group: a list of texts; every change rebuilds the
// group's buttons.
template <class Group>
class GroupItems : public TStrings
{
public:
    explicit GroupItems(Group* group) : m_group(group) {}
    int Count() const override { return m_group->m_texts.size(); }
    // value() gives an empty string for an index outside the list.
    QString Strings(int index) const override { return m_group->m_texts.value(index); }
    void Add(const QString& text) override
    {
        Change([&] { m_group->m_texts.append(text); });
    }
    void Insert(int index, const QString& text) override
    {
        Change([&] { m_group->m_texts.insert(index, text); });
    }
    void Delete(int index) override
    {
        Change([&] { m_group->m_texts.removeAt(index); });
    }
    void Clear() override
    {
        Change([&] { m_group->m_texts.clear(); });
    }

private:
    template <class Edit>
    void Change(Edit edit)
    {
        // The texts change first, because the group rebuilds its buttons from them.
        edit();
        m_group->ItemsChanged();
    }
    Group* m_group;
};

// ---------------------------------------------------------------- TItemGroup

namespace {
// Room around the items of a group, and the height of one item.
constexpr int kItemMargin = 4;
constexpr int kItemHeight = 17;
} // namespace

template <class Item>
TItemGroup<Item>::TItemGroup(QWidget* parent, const char* name)
    : TWinControl<QGroupBox>(parent), m_items(std::make_unique<GroupItems<TItemGroup<Item>>>(this))
{
    UseOwnCaptionsForContainers();
    NameComponent(this, name);
}

template <class Item>
TItemGroup<Item>::~TItemGroup() = default;

template <class Item>
void TItemGroup<Item>::SetColumns(int columns)
{
    // At least one column, since Arrange divides by this number.
    m_columns = columns < 1 ? 1 : columns;
    Arrange();
}

template <class Item>
Item* TItemGroup<Item>::ItemAt(int index) const
{
    return (index >= 0 && index < static_cast<int>(m_itemWidgets.size())) ? m_itemWidgets[index] : nullptr;
}

template <class Item>
void TItemGroup<Item>::SetItemEnabled(int index, bool enabled)
{
    if (Item* item = ItemAt(index))
        item->setEnabled(enabled);
}

template <class Item>
bool TItemGroup<Item>::ItemEnabled(int index) const
{
    Item* item = ItemAt(index);
    // WA_ForceDisabled is set when the item itself was disabled. isEnabled() would also be false
    // for all items of a disabled group and so would hide their own states.
    return item != nullptr && !item->testAttribute(Qt::WA_ForceDisabled);
}

template <class Item>
void TItemGroup<Item>::ClickItem(int index)
{
    Item* item = ItemAt(index);
    if (item == nullptr || !isEnabled() || !item->isEnabled())
        return;
    item->click();
}

// Finds the widget before the group in the focus chain, skipping the group's own items, which a
// rebuild deletes, and widgets that take no focus. The chain is a circle, so arriving back at the
// first item means there is no such widget. Call it while the old items still exist.
template <class Item>
QWidget* TItemGroup<Item>::FocusAnchor() const
{
    if (m_itemWidgets.empty())
        return nullptr;
    QWidget* anchor = m_itemWidgets.front()->previousInFocusChain();
    auto isItem = [this](QWidget* widget) {
        return std::find(m_itemWidgets.begin(), m_itemWidgets.end(), widget) != m_itemWidgets.end();
    };
    while (anchor != nullptr && anchor != m_itemWidgets.front() &&
           (isItem(anchor) || anchor->focusPolicy() == Qt::NoFocus))
        anchor = anchor->previousInFocusChain();
    return anchor == m_itemWidgets.front() ? nullptr : anchor;
}

// Links the new items one after another behind the anchor; without one they are linked only to
// each other. Otherwise rebuilt items would stand at the end of the Tab order.
template <class Item>
void TItemGroup<Item>::KeepFocusPlace(QWidget* anchor)
{
    QWidget* previous = anchor;
    for (Item* item : m_itemWidgets) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, item);
        previous = item;
    }
}

template <class Item>
void TItemGroup<Item>::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    Arrange();
}

template <class Item>
void TItemGroup<Item>::changeEvent(QEvent* event)
{
    TWinControl<QGroupBox>::changeEvent(event);
    // The caption's height and the row pitch come from the font, so the items must be placed
    // again.
    if (event->type() == QEvent::FontChange)
        Arrange();
}

template <class Item>
void TItemGroup<Item>::Arrange()
{
    int count = static_cast<int>(m_itemWidgets.size());
    // Without items there would be no rows, and the division below would be by zero.
    if (count == 0)
        return;
    // Rounded up: 5 items in 2 columns make (5 + 1) / 2 = 3 rows.
    int rows = (count + m_columns - 1) / m_columns;
    // The items start below the caption and share the height left.
    int top = title().isEmpty() ? kItemMargin : fontMetrics().height() + kItemMargin;
    int width = (this->width() - 2 * kItemMargin) / m_columns;
    // Rows share the height left, each item centred in its row.
    int pitch = std::max((this->height() - top - kItemMargin / 2) / rows, fontMetrics().height() + 2);
    // The pitch does not fall below the text height plus 2, so in a group too low for its items
    // the rows keep their distance rather than overlap.
    int height = std::min(pitch, kItemHeight);
    // Items fill a column downward before the next one. In an untitled group of 200 by 80 with 5
    // items, 2 columns and a font 14 high, the column width is 96 and the pitch 24, so item 4
    // (column 1, row 1) stands at x 100, y 4 + 24 + 3 = 31.
    for (int i = 0; i < count; ++i)
        m_itemWidgets[i]->setGeometry(kItemMargin + (i / rows) * width,
                                      top + (i % rows) * pitch + (pitch - height) / 2, width - 2, height);
}

template class TItemGroup<QRadioButton>;
template class TItemGroup<QCheckBox>;

// ---------------------------------------------------------------- TRadioGroup

TRadioGroup::TRadioGroup(QWidget* parent, const char* name) : TItemGroup<QRadioButton>(parent, name) {}

void TRadioGroup::ItemsChanged()
{
    // The choice is kept by position. With item 2 of three chosen, removing one text leaves size
    // 2, so the choice becomes -1. This comes before Rebuild, which checks the button at m_index.
    if (m_index >= m_texts.size())
        m_index = -1;
    Rebuild();
}

void TRadioGroup::SetItemIndex(int index)
{
    // Tested against the buttons already built, so the items must be added before one is chosen.
    // Anything outside them means no choice.
    m_index = (index >= 0 && index < static_cast<int>(m_itemWidgets.size())) ? index : -1;
    // The changes below emit toggled; the flag keeps ItemToggled from taking them for a person's
    // choice, so OnClick does not run.
    m_programChange = true;
    for (int i = 0; i < static_cast<int>(m_itemWidgets.size()); ++i) {
        QRadioButton* button = m_itemWidgets[i];
        if (i == m_index) {
            button->setChecked(true);
        } else if (button->isChecked()) {
            // An exclusive item cannot be unchecked by itself: index -1 unsets them all.
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    }
    m_programChange = false;
}

void TRadioGroup::ItemToggled(int index, bool checked)
{
    if (!checked || m_programChange)
        return;
    m_index = index;
    // Marks the item as already reported, for the clicked signal that follows the toggle. The new
    // index is stored before the handler runs, so the handler can read it.
    m_pressChecked = index;
    if (OnClick)
        OnClick();
}

void TRadioGroup::ItemClicked(int index)
{
    // Choosing item 2 while 0 is chosen gives pressed (mark -1), toggled (mark 2, OnClick) and
    // clicked, which matches the mark and stops: one run of the handler. A click on the chosen
    // item gives no toggle, so the mark is still -1 and the code below runs.
    if (m_pressChecked == index) {
        m_pressChecked = -1;
        return;
    }
    // A click on the item already chosen still runs the handler.
    SetItemIndex(index);
    if (OnClick)
        OnClick();
}

void TRadioGroup::Rebuild()
{
    // The anchor is found before the old buttons go, as the search starts from the first of them.
    QWidget* anchor = FocusAnchor();
    for (QRadioButton* button : m_itemWidgets)
        delete button;
    m_itemWidgets.clear();
    for (int i = 0; i < m_texts.size(); ++i) {
        auto* button = new QRadioButton(m_texts[i], this);
        button->setObjectName(objectName() + QString::number(i));
        // Set before the signals are connected, so restoring the choice does not look like a
        // click.
        button->setChecked(i == m_index);
        // Each press starts without a mark. One left by a toggle that no click followed would make
        // the next click on that item go unreported.
        QObject::connect(button, &QRadioButton::pressed, this, [this] { m_pressChecked = -1; });
        QObject::connect(button, &QRadioButton::toggled, this,
                         [this, i](bool checked) { ItemToggled(i, checked); });
        QObject::connect(button, &QRadioButton::clicked, this, [this, i] { ItemClicked(i); });
        // A child added to a parent already on screen stays hidden until it is shown.
        button->show();
        m_itemWidgets.push_back(button);
    }
    KeepFocusPlace(anchor);
    Arrange();
    // New buttons start enabled, so OnIsEnabled is asked again. States set through SetItemEnabled
    // are not carried over.
    RefreshItemStates();
}

void TRadioGroup::RefreshItemStates()
{
    if (!OnIsEnabled)
        return;
    for (int i = 0; i < static_cast<int>(m_itemWidgets.size()); ++i) {
        // Enabled unless the handler says otherwise through its second argument.
        bool enabled = true;
        OnIsEnabled(i, enabled);
        m_itemWidgets[i]->setEnabled(enabled);
    }
}

void TRadioGroup::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    RefreshItemStates();
}

// ---------------------------------------------------------------- TCheckGroup

TCheckGroup::TCheckGroup(QWidget* parent, const char* name) : TItemGroup<QCheckBox>(parent, name) {}

bool TCheckGroup::Checked(int index) const
{
    QCheckBox* box = Box(index);
    return box != nullptr && box->isChecked();
}

void TCheckGroup::SetChecked(int index, bool checked)
{
    QCheckBox* box = Box(index);
    if (box == nullptr)
        return;
    // The toggled connection tests this flag, so marks set by code do not run OnClick.
    m_programChange = true;
    box->setChecked(checked);
    m_programChange = false;
}

void TCheckGroup::Rebuild()
{
    QWidget* anchor = FocusAnchor();
    // The marks are saved before the boxes are deleted and go back by position, not by text. Added
    // items start unchecked, and emptying the list drops all marks.
    std::vector<bool> checked;
    for (QCheckBox* box : m_itemWidgets) {
        checked.push_back(box->isChecked());
        delete box;
    }
    m_itemWidgets.clear();
    for (int i = 0; i < m_texts.size(); ++i) {
        auto* box = new QCheckBox(m_texts[i], this);
        box->setObjectName(objectName() + QString::number(i));
        box->setChecked(i < static_cast<int>(checked.size()) && checked[i]);
        // OnClick receives the item's index, both when it is checked and when it is unchecked.
        QObject::connect(box, &QCheckBox::toggled, this, [this, i] {
            if (!m_programChange && OnClick)
                OnClick(i);
        });
        box->show();
        m_itemWidgets.push_back(box);
    }
    KeepFocusPlace(anchor);
    Arrange();
    RefreshItemStates();
    // The palette belonged to the deleted boxes, so the stored colour is applied to the new ones.
    PaintDisabledItems();
}

void TCheckGroup::RefreshItemStates()
{
    if (!OnIsEnabled)
        return;
    for (int i = 0; i < static_cast<int>(m_itemWidgets.size()); ++i) {
        bool enabled = true;
        OnIsEnabled(i, enabled);
        m_itemWidgets[i]->setEnabled(enabled);
    }
}

void TCheckGroup::SetDisabledFontColor(TColor color)
{
    // Kept so that Rebuild can paint boxes created later.
    m_disabledFontColor = color;
    PaintDisabledItems();
}

void TCheckGroup::PaintDisabledItems()
{
    if (!m_disabledFontColor)
        return;
    // Only the disabled colours are the item's own; the others still follow the group.
    QPalette palette;
    // The text is measured against the group's disabled background, as the boxes are seen on it.
    const QColor behind = this->palette().color(QPalette::Disabled, QPalette::Window);
    // Three roles are set because which of them draws an item's text depends on the style.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ReadableOn(ToQColor(*m_disabledFontColor), behind));
    for (QCheckBox* box : m_itemWidgets)
        box->setPalette(palette);
}

void TCheckGroup::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    // Asks OnIsEnabled afresh at each show, so answers that changed while the group was hidden
    // take effect.
    RefreshItemStates();
}
