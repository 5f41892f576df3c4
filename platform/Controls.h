// The window's controls: panels, group boxes, labels, buttons, edits, combo
// boxes, check boxes, radio and check groups. Each wraps its Qt widget and adds
// the properties and events the program uses, with these event rules: a
// program change of a check box runs its click handler; a program change
// of a radio group, combo box or check group item runs nothing. A change a person
// makes runs the same handler whether it came by pointer, keyboard or the
// accessibility interface.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

#include "platform/Colors.h"

using TNotifyEvent = std::function<void()>;
using TKeyPressEvent = std::function<void(char& Key)>;

// Names a component: its object name, which UI tests find it by. Screen readers
// read what a person sees instead: a label's or button's text, the caption of an
// edit's label.
void NameComponent(QWidget* widget, const char* name);

// Makes a screen reader announce every panel and group box by its own caption (a pop-up
// panel by its title) or, without one, by nothing: never by the caption of the group box it
// lies in, which the toolkit reads for a widget without a name of its own. Once per program;
// the panels and group boxes do it themselves.
void UseOwnCaptionsForContainers();

// Orders the keyboard focus of every control under `root` as a person reads the
// window: containers in rows from top to bottom, left to right within a row, each
// container's controls together.
void SetReadingFocusOrder(QWidget* root);

// Where Tab (forward) or Shift+Tab moves the focus from `from` in `window`: to the next shown,
// enabled control that takes the focus by Tab, in the same reading order, round again at the
// end. Of a radio group only its chosen item is a stop (the arrow keys move among the items).
// While a pop-up panel with such controls is shown, the focus stays among them. Nothing when
// the window has no such control.
QWidget* NextInReadingOrder(QWidget* window, QWidget* from, bool forward);

// Panels that pop up over the page carry this property, so layout checks let them
// lie over other controls.
inline constexpr const char* kFloatingProperty = "floatingPanel";
bool IsFloatingPanel(const QWidget* widget);

// Gives `palette` the background (when given) and text colours (the font colour when given,
// else the palette's own) as drawn: every text readable on its background in each state.
void ApplyReadableColors(QPalette& palette, const TColor* background, const TColor* font);

// Properties every control has. Enabled and Visible are the control's own flags
// (a control inside a disabled group box keeps Enabled true but cannot be used).
template <class Base>
class TWinControl : public Base
{
public:
    template <class... Args>
    explicit TWinControl(Args&&... args) : Base(std::forward<Args>(args)...)
    {}

    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool visible) { this->setVisible(visible); }
    void Show() { this->setVisible(true); }
    void Hide() { this->setVisible(false); }

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int left) { this->move(left, this->y()); }
    void SetTop(int top) { this->move(this->x(), top); }
    void SetWidth(int width) { this->resize(width, this->height()); }
    void SetHeight(int height) { this->resize(this->width(), height); }
    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }

    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    void Repaint() { this->repaint(); }

    // The colours the program gives: a background, and a font colour that means the control's
    // state (lime changeable, red locked, gray switched off). Each text is drawn in a shade of
    // its colour that reads against what lies behind it; a disabled control's texts turn gray,
    // except the red of a locked one, and a light background fades.
    TColor Color() const { return m_color; }
    void SetColor(TColor color)
    {
        m_color = color;
        m_ownColor = true;
        this->setAutoFillBackground(true);
        ApplyOwnColors();
    }
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor color)
    {
        m_fontColor = color;
        m_ownFontColor = true;
        ApplyOwnColors();
    }

protected:
    // What lies behind the control changed (its parent's colours): its texts are drawn anew.
    void changeEvent(QEvent* event) override
    {
        Base::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            ApplyOwnColors();
    }

private:
    void ApplyOwnColors()
    {
        if ((!m_ownColor && !m_ownFontColor) || m_applying)
            return;
        m_applying = true;
        QPalette palette = this->palette();
        ApplyReadableColors(palette, m_ownColor ? &m_color : nullptr,
                            m_ownFontColor ? &m_fontColor : nullptr);
        if (!(palette == this->palette()))
            this->setPalette(palette);
        m_applying = false;
    }

    TColor m_color = clBtnFace;
    TColor m_fontColor = clWindowText;
    bool m_ownColor = false;
    bool m_ownFontColor = false;
    bool m_applying = false;
};

// A control that takes a click anywhere on it (panels, group boxes, labels).
template <class Base>
class TClickable : public TWinControl<Base>
{
public:
    using TWinControl<Base>::TWinControl;
    TNotifyEvent OnClick;
    // As the user would: runs OnClick when the control can be used.
    void Click()
    {
        if (this->isEnabled() && OnClick)
            OnClick();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        Base::mouseReleaseEvent(event);
        if (this->rect().contains(event->position().toPoint()) && OnClick) {
            OnClick();
            // Taken here: the control's parent does not see the click as well.
            event->accept();
        }
    }
};

// A list of texts held by a control (its items).
class TStrings
{
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual QString Strings(int index) const = 0;
    virtual void Add(const QString& text) = 0;
    virtual void Insert(int index, const QString& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    QString operator[](int index) const { return Strings(index); }
    int IndexOf(const QString& text) const;
    void Assign(const QStringList& texts);
};

// A panel fills its own background (it hides what lies behind it) and draws its caption
// centred on it.
class TPanel : public TClickable<QFrame>
{
public:
    TPanel(QWidget* parent, const char* name);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // A pop-up panel over the page: a raised frame, always drawn above its siblings.
    void SetFloating(bool floating);
    bool Floating() const { return IsFloatingPanel(this); }
    // What a screen reader announces the panel by: its caption, or for a pop-up panel the label
    // along its top edge, its title; nothing for a plain panel without a caption.
    QString Title() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_caption;
};

class TGroupBox : public TClickable<QGroupBox>
{
public:
    TGroupBox(QWidget* parent, const char* name);
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};

class TLabel : public TClickable<QLabel>
{
public:
    TLabel(QWidget* parent, const char* name);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
};

// A picture read from a file.
class TImage : public TWinControl<QLabel>
{
public:
    TImage(QWidget* parent, const char* name);
    // False when the file cannot be read; the picture is then empty.
    bool LoadFromFile(const QString& path);
    void Clear();
    bool Empty() const;
    QString FileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// A control with an optional label above its left edge (edits and combo boxes);
// the label follows the control's place and enabled state, and names the control.
template <class Base>
class TLabeledControl : public TWinControl<Base>
{
public:
    using TWinControl<Base>::TWinControl;
    TLabel* ControlLabel() const { return m_label; }
    void SetLabelCaption(const QString& caption);
    void SetLabelFontColor(TColor color)
    {
        if (m_label != nullptr)
            m_label->SetFontColor(color);
    }
    TColor LabelFontColor() const { return m_label != nullptr ? m_label->FontColor() : clWindowText; }
    // The label to the left of the control instead of above it, level with the control.
    void SetLabelLeft(bool left)
    {
        m_labelLeft = left;
        PlaceLabel();
    }

    // The label is shown and hidden with its control.
    void setVisible(bool visible) override
    {
        Base::setVisible(visible);
        PlaceLabel();
    }

protected:
    void moveEvent(QMoveEvent* event) override
    {
        Base::moveEvent(event);
        PlaceLabel();
    }
    void changeEvent(QEvent* event) override
    {
        TWinControl<Base>::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            PlaceLabel();
    }

private:
    void PlaceLabel();
    TLabel* m_label = nullptr;
    bool m_labelLeft = false;
};

class TButton : public TWinControl<QPushButton>
{
public:
    TButton(QWidget* parent, const char* name);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    TNotifyEvent OnClick;
    // As the user would: runs OnClick only when the button can be used.
    void Click();

protected:
    // Enter on the focused button presses it, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};

// An edit with an optional label beside it (placed above its left edge).
class TEdit : public TLabeledControl<QLineEdit>
{
public:
    TEdit(QWidget* parent, const char* name);
    QString Text() const { return text(); }
    // Runs OnChange when the text changes, as a typed change does.
    void SetText(const QString& text);
    // Sets the text without running OnChange (a value read from a file or copied).
    void SetTextNoChange(const QString& text);
    void SetMaxLength(int length) { setMaxLength(length); }
    // Accepts only digits, within 0..maximum.
    void SetNumeric(int maximum);
    // A decimal number: a comma typed or pasted stands as the point the program reads, and every
    // other character stays as typed, for the edit's own check to take or refuse whole.
    void TakeCommaAsPoint();
    int IntValue() const { return text().toInt(); }

    TLabel* EditLabel() const { return ControlLabel(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;

    // As the user would: type a text (OnChange), press Enter (OnKeyPress), leave
    // the edit (OnExit).
    void UserType(const QString& text);
    void UserPressEnter();
    void UserExit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class TComboBox : public TLabeledControl<QComboBox>
{
public:
    TComboBox(QWidget* parent, const char* name);
    TStrings& Items() { return *m_items; }
    int ItemIndex() const { return currentIndex(); }
    // A program change runs no handler.
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }

    TLabel* ComboLabel() const { return ControlLabel(); }

    // A drop-down box whose text the program may set to any text, not only to one of its items;
    // a person still only chooses items (the text part cannot be typed into).
    void SetAnyText(bool anyText);
    // Shows the item with this text, or (with SetAnyText) the text itself with no item chosen.
    // A program change runs no handler.
    void SetText(const QString& text);

    TNotifyEvent OnChange;
    // Runs when the list closes, whether an item was chosen or not.
    TNotifyEvent OnCloseUp;
    // As the user would: choose an item (runs OnChange); close the list (runs OnCloseUp).
    void UserSelect(int index);
    void UserCloseUp();

    void showPopup() override;
    void hidePopup() override;

private:
    std::unique_ptr<TStrings> m_items;
    bool m_popupShown = false;
};

class TCheckBox : public TWinControl<QCheckBox>
{
public:
    TCheckBox(QWidget* parent, const char* name);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool Checked() const { return isChecked(); }
    // Runs OnClick when the state changes, as a click does.
    void SetChecked(bool checked);
    // Sets the state without running OnClick (a copy of another control's state).
    void SetCheckedNoClick(bool checked);
    TNotifyEvent OnClick;
    // As the user would: toggle the box (runs OnClick).
    void Click();

private:
    bool m_programChange = false;
};

// A group of items (radio buttons or check boxes) laid out in columns, filled
// top to bottom, then left to right.
template <class Item>
class TItemGroup : public TWinControl<QGroupBox>
{
public:
    TItemGroup(QWidget* parent, const char* name);
    ~TItemGroup() override;
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption)
    {
        setTitle(caption);
        Arrange();
    }
    TStrings& Items() { return *m_items; }
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    void SetItemEnabled(int index, bool enabled);
    bool ItemEnabled(int index) const;
    Item* ItemAt(int index) const;

protected:
    // As the user would: click an item when it and the group can be used.
    void ClickItem(int index);
    // The items changed: the group builds its buttons anew.
    virtual void ItemsChanged() = 0;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void Arrange();
    // The control before the items in the focus order, taken before they are rebuilt,
    // so the new items keep the place of the old ones.
    QWidget* FocusAnchor() const;
    void KeepFocusPlace(QWidget* anchor);
    QStringList m_texts;
    std::vector<Item*> m_itemWidgets;
    // Set while the program changes items: their toggles run no handler.
    bool m_programChange = false;

private:
    template <class>
    friend class GroupItems;
    std::unique_ptr<TStrings> m_items;
    int m_columns = 1;
};

// A group of exclusive radio buttons; ItemIndex -1 selects none. The arrow keys
// move between the items and choose them.
class TRadioGroup : public TItemGroup<QRadioButton>
{
public:
    TRadioGroup(QWidget* parent, const char* name);
    int ItemIndex() const { return m_index; }
    // A program change runs no handler.
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const { return ItemAt(index); }

    TNotifyEvent OnClick;
    // Asked for every item whenever the items are built or the group is shown: the
    // handler may clear Enabled to make the item unusable.
    std::function<void(int Index, bool& Enabled)> OnIsEnabled;
    // Asks OnIsEnabled again for every item.
    void RefreshItemStates();
    // As the user would: choose an item (runs OnClick when it can be used).
    void UserSelect(int index) { ClickItem(index); }

    void Rebuild();

protected:
    void ItemsChanged() override;
    void showEvent(QShowEvent* event) override;

private:
    void ItemToggled(int index, bool checked);
    void ItemClicked(int index);
    int m_index = -1;
    // The item a person's press has checked already, so its click runs no second handler.
    int m_pressChecked = -1;
};

// A group of check boxes; a program change of an item runs no handler.
class TCheckGroup : public TItemGroup<QCheckBox>
{
public:
    TCheckGroup(QWidget* parent, const char* name);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    QCheckBox* Box(int index) const { return ItemAt(index); }

    std::function<void(int index)> OnClick;
    // Asked for every item whenever the items are built or the group is shown: the
    // handler may clear Enabled to make the item unusable.
    std::function<void(int Index, bool& Enabled)> OnIsEnabled;
    // Asks OnIsEnabled again for every item.
    void RefreshItemStates();
    // The font colour of the items that cannot be used.
    void SetDisabledFontColor(TColor color);
    // As the user would: toggle an item (runs OnClick when it can be used).
    void UserToggle(int index) { ClickItem(index); }

    void Rebuild();

protected:
    void ItemsChanged() override { Rebuild(); }
    void showEvent(QShowEvent* event) override;

private:
    void PaintDisabledItems();
    std::optional<TColor> m_disabledFontColor;
};
