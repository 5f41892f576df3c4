// The window's controls.
#include "platform/Controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPixmap>

void NameComponent(QWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (widget->accessibleName().isEmpty())
        widget->setAccessibleName(QString::fromLatin1(name));
}

namespace {

// The accessible name follows what a person reads: the label or the caption.
void NameByText(QWidget* widget, const QString& text)
{
    QString trimmed = text.trimmed();
    trimmed.remove(QLatin1Char('&'));
    if (!trimmed.isEmpty())
        widget->setAccessibleName(trimmed);
}

void PlaceLabelAbove(QWidget* control, QLabel* label)
{
    if (label == nullptr)
        return;
    label->adjustSize();
    label->move(control->x(), control->y() - label->height() - 1);
    label->setVisible(!control->isHidden());
    label->setEnabled(control->isEnabled());
}

} // namespace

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
    PlaceLabelAbove(this, m_label);
}

template class TLabeledControl<QLineEdit>;
template class TLabeledControl<QComboBox>;

int TStrings::IndexOf(const QString& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (Strings(i) == text)
            return i;
    return -1;
}

void TStrings::Assign(const QStringList& texts)
{
    Clear();
    for (const QString& text : texts)
        Add(text);
}

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(QWidget* parent, const char* name) : TClickable<QFrame>(parent), m_caption(new QLabel(this))
{
    NameComponent(this, name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->lower();
}

QString TPanel::Caption() const { return m_caption->text(); }

void TPanel::SetCaption(const QString& caption)
{
    m_caption->setText(caption);
    NameByText(this, caption);
}

void TPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_caption->setGeometry(rect());
}

// ---------------------------------------------------------------- TGroupBox, TLabel, TButton

TGroupBox::TGroupBox(QWidget* parent, const char* name) : TClickable<QGroupBox>(parent)
{
    NameComponent(this, name);
}

TLabel::TLabel(QWidget* parent, const char* name) : TClickable<QLabel>(parent) { NameComponent(this, name); }

TImage::TImage(QWidget* parent, const char* name) : TWinControl<QLabel>(parent)
{
    NameComponent(this, name);
    setScaledContents(true);
}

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
    QObject::connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}

void TButton::SetCaption(const QString& caption)
{
    setText(caption);
    NameByText(this, caption);
}

void TButton::Click()
{
    if (isEnabled())
        click();
}

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(QWidget* parent, const char* name) : TLabeledControl<QLineEdit>(parent)
{
    NameComponent(this, name);
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
}

void TEdit::SetText(const QString& text) { setText(text); }

void TEdit::SetNumeric(int maximum) { setValidator(new QIntValidator(0, maximum, this)); }

void TEdit::UserType(const QString& text)
{
    if (!isEnabled())
        return;
    setText(text);
}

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
        char key = 0;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            key = '\r';
        else if (event->text().size() == 1 && event->text()[0].unicode() < 128)
            key = static_cast<char>(event->text()[0].unicode());
        if (key != 0) {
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
    QObject::connect(this, &QComboBox::activated, this, [this] {
        if (OnChange)
            OnChange();
    });
}

void TComboBox::SetItemIndex(int index) { setCurrentIndex(index < count() ? index : -1); }

void TComboBox::UserSelect(int index)
{
    if (!isEnabled() || index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    if (OnChange)
        OnChange();
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(QWidget* parent, const char* name) : TWinControl<QCheckBox>(parent)
{
    NameComponent(this, name);
    QObject::connect(this, &QCheckBox::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}

void TCheckBox::SetCaption(const QString& caption)
{
    setText(caption);
    NameByText(this, caption);
}

void TCheckBox::SetChecked(bool checked)
{
    if (checked == isChecked())
        return;
    setChecked(checked);
    if (OnClick)
        OnClick();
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
        edit();
        m_group->ItemsChanged();
    }
    Group* m_group;
};

// ---------------------------------------------------------------- TItemGroup

template <class Item>
TItemGroup<Item>::TItemGroup(QWidget* parent, const char* name)
    : TWinControl<QGroupBox>(parent), m_items(std::make_unique<GroupItems<TItemGroup<Item>>>(this))
{
    NameComponent(this, name);
}

template <class Item>
TItemGroup<Item>::~TItemGroup() = default;

template <class Item>
void TItemGroup<Item>::SetColumns(int columns)
{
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

template <class Item>
void TItemGroup<Item>::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    Arrange();
}

template <class Item>
void TItemGroup<Item>::Arrange()
{
    int count = static_cast<int>(m_itemWidgets.size());
    if (count == 0)
        return;
    int rows = (count + m_columns - 1) / m_columns;
    int top = title().isEmpty() ? 4 : 18;
    int width = (this->width() - 8) / m_columns;
    int height = (this->height() - top - 4) / rows;
    if (height < 16)
        height = 16;
    for (int i = 0; i < count; ++i)
        m_itemWidgets[i]->setGeometry(6 + (i / rows) * width, top + (i % rows) * height, width - 2, height);
}

template class TItemGroup<QRadioButton>;
template class TItemGroup<QCheckBox>;

// ---------------------------------------------------------------- TRadioGroup

TRadioGroup::TRadioGroup(QWidget* parent, const char* name) : TItemGroup<QRadioButton>(parent, name) {}

void TRadioGroup::ItemsChanged()
{
    if (m_index >= m_texts.size())
        m_index = -1;
    Rebuild();
}

void TRadioGroup::SetItemIndex(int index)
{
    m_index = (index >= 0 && index < static_cast<int>(m_itemWidgets.size())) ? index : -1;
    for (int i = 0; i < static_cast<int>(m_itemWidgets.size()); ++i)
        m_itemWidgets[i]->setChecked(i == m_index);
}

void TRadioGroup::Rebuild()
{
    for (QRadioButton* button : m_itemWidgets)
        delete button;
    m_itemWidgets.clear();
    for (int i = 0; i < m_texts.size(); ++i) {
        auto* button = new QRadioButton(m_texts[i], this);
        button->setAutoExclusive(false);
        button->setObjectName(objectName() + QString::number(i));
        button->setChecked(i == m_index);
        QObject::connect(button, &QRadioButton::clicked, this, [this, i] {
            SetItemIndex(i);
            if (OnClick)
                OnClick();
        });
        button->show();
        m_itemWidgets.push_back(button);
    }
    Arrange();
    RefreshItemStates();
}

void TRadioGroup::RefreshItemStates()
{
    if (!OnIsEnabled)
        return;
    for (int i = 0; i < static_cast<int>(m_itemWidgets.size()); ++i) {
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
    if (QCheckBox* box = Box(index))
        box->setChecked(checked);
}

void TCheckGroup::Rebuild()
{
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
        QObject::connect(box, &QCheckBox::clicked, this, [this, i] {
            if (OnClick)
                OnClick(i);
        });
        box->show();
        m_itemWidgets.push_back(box);
    }
    Arrange();
}
