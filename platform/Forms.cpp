// The main window, menus, status bar, screen and timers.
#include "platform/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QThread>

#include "platform/Clock.h"
#include "platform/Pages.h"

// ---------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(QMainWindow* window, const char* name, const QString& caption)
    : QObject(window), m_window(window)
{
    m_action = window->menuBar()->addAction(caption);
    m_action->setObjectName(QString::fromLatin1(name));
    // OnClick is looked up at each trigger, so a handler may be set or replaced after the item is
    // made.
    QObject::connect(m_action, &QAction::triggered, m_action, [this] {
        if (OnClick)
            OnClick();
    });
}

TMenuItem::TMenuItem(TMenuItem* parent, const char* name, const QString& caption)
    : QObject(parent), m_parent(parent)
{
    // Asking the parent for its menu is what turns it into an item with a drop-down.
    m_action = parent->Menu()->addAction(caption);
    m_action->setObjectName(QString::fromLatin1(name));
    QObject::connect(m_action, &QAction::triggered, m_action, [this] {
        if (OnClick)
            OnClick();
    });
}

// Creates the drop-down on the first call, made by the first sub-item's constructor, and hands out
// the same one afterwards. An item without sub-items gets no menu and stays a plain clickable
// entry.
QMenu* TMenuItem::Menu()
{
    if (m_menu == nullptr) {
        m_menu = new QMenu(m_action->text(), m_window != nullptr ? static_cast<QWidget*>(m_window) : nullptr);
        m_menu->setObjectName(m_action->objectName() + "Menu");
        m_action->setMenu(m_menu);
    }
    return m_menu;
}

// Walks up the parents first: one disabled or hidden ancestor is enough to drop the click. It then
// calls OnClick directly, so the action's triggered signal is not sent.
void TMenuItem::Click()
{
    for (TMenuItem* item = this; item != nullptr; item = item->m_parent)
        if (!item->Enabled() || !item->Visible())
            return;
    if (OnClick)
        OnClick();
}

// ---------------------------------------------------------------- TStatusBar

TStatusBar::TStatusBar(QWidget* parent, const char* name)
    : TWinControl<QStatusBar>(parent), m_text(new QLabel(this))
{
    NameComponent(this, name);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);
    m_text->setObjectName(QString::fromLatin1(name) + "Text");
    addWidget(m_text, 1);
    setSizeGripEnabled(false);
}

// ---------------------------------------------------------------- TScreen

namespace {
// Zero means no test size: the primary screen is asked instead.
int testWidth = 0;
int testHeight = 0;
} // namespace

int TScreen::Width()
{
    if (testWidth > 0)
        return testWidth;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : 0;
}

int TScreen::Height()
{
    if (testHeight > 0)
        return testHeight;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

// The two values count separately: a size of 800 by 0 fixes the width and leaves the height to the
// real screen.
void TScreen::SetSizeForTests(int width, int height)
{
    testWidth = width;
    testHeight = height;
}

void TScreen::ClearSizeForTests() { SetSizeForTests(0, 0); }

// ---------------------------------------------------------------- TForm

namespace {

// The program's palette is in place before the window is made: the window and all it holds take
// their colours from it.
QWidget* WithProgramPalette(QWidget* parent)
{
    UseReadableDisabledTexts();
    return parent;
}

} // namespace

// The base initialiser is the one place that runs before QMainWindow's constructor; a call in the
// body would come too late for the palette.
TForm::TForm(QWidget* parent) : QMainWindow(WithProgramPalette(parent)) {}

void TForm::SetOuterSize(int width, int height)
{
    // Frame thickness on each side, as the gap between the outer and the inner rectangle. With 4
    // left, 4 right, 30 top and 4 bottom, an outer size of 800 by 600 resizes the inside to 792 by
    // 566.
    QMargins frame(geometry().x() - frameGeometry().x(), geometry().y() - frameGeometry().y(),
                   frameGeometry().right() - geometry().right(),
                   frameGeometry().bottom() - geometry().bottom());
    resize(width - frame.left() - frame.right(), height - frame.top() - frame.bottom());
}

void TForm::SetClientSize(int width, int height) { resize(width, height); }

void TForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (OnResize)
        OnResize();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // Starts as true, so the window closes when there is no handler or the handler leaves the
    // value alone.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // With Shift held, Qt reports the key as Backtab, so both codes are tested.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // The cast gives null when the tab widget found is not a TPageControl; the key then takes the
    // normal way.
    auto* pages = dynamic_cast<TPageControl*>(findChild<QTabWidget*>());
    if (tab && (event->modifiers() & Qt::ControlModifier) && pages != nullptr && pages->isEnabled()) {
        QApplication::sendEvent(pages, event);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TForm::focusNextPrevChild(bool next)
{
    QWidget* target = NextInReadingOrder(this, QApplication::focusWidget(), next);
    // No target in reading order leaves the move to Qt's own tab chain.
    if (target == nullptr)
        return QMainWindow::focusNextPrevChild(next);
    // The reason tells the control how the focus came; a line edit, for one, selects its text on a
    // Tab.
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// ---------------------------------------------------------------- TTimer

TTimer::TTimer(QObject* owner, const char* name, int interval) : QObject(owner), m_interval(interval)
{
    setObjectName(QString::fromLatin1(name));
    m_timer.setObjectName(QString::fromLatin1(name));
    // Qt's default coarse timer may drift by some percent of the interval; the precise type keeps
    // to milliseconds.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (OnTimer)
            OnTimer();
    });
}

void TTimer::SetEnabled(bool enabled)
{
    // A QTimer can be started and stopped only from the thread it lives in.
    Q_ASSERT(QThread::currentThread() == m_timer.thread());
    // Enabling a running timer must not restart its countdown; SetInterval is the call that does.
    if (enabled == m_timer.isActive())
        return;
    // At least 1 ms, because a QTimer started with 0 fires on each pass of the event loop.
    if (enabled)
        m_timer.start(ScaledMs(m_interval) > 0 ? ScaledMs(m_interval) : 1);
    else
        m_timer.stop();
}

// On a stopped timer the value is only stored and takes effect at the next SetEnabled(true).
void TTimer::SetInterval(int interval)
{
    m_interval = interval;
    if (m_timer.isActive())
        m_timer.start(ScaledMs(m_interval) > 0 ? ScaledMs(m_interval) : 1);
}

// Leaves the countdown alone, so the regular tick still comes at its time.
void TTimer::Fire()
{
    if (m_timer.isActive() && OnTimer)
        OnTimer();
}
