// The main window, its menu and status bar, the screen, and timers.
#pragma once

#include <functional>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include "platform/Controls.h"

class TMenuItem : public QObject
{
public:
    // A top-level item of the menu bar (with sub-items or clickable itself), or a
    // sub-item of another item.
    TMenuItem(QMainWindow* window, const char* name, const QString& caption);
    TMenuItem(TMenuItem* parent, const char* name, const QString& caption);
    QString Caption() const { return m_action->text(); }
    bool Enabled() const { return m_action->isEnabled(); }
    void SetEnabled(bool enabled) { m_action->setEnabled(enabled); }
    bool Visible() const { return m_action->isVisible(); }
    void SetVisible(bool visible) { m_action->setVisible(visible); }
    QAction* Action() const { return m_action; }
    TNotifyEvent OnClick;
    // As the user would: choose the item (only when it and its parents are enabled).
    void Click();

private:
    QMenu* Menu();
    QMainWindow* m_window = nullptr;
    TMenuItem* m_parent = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_action = nullptr;
};

class TStatusBar : public TWinControl<QStatusBar>
{
public:
    TStatusBar(QWidget* parent, const char* name);
    QString SimpleText() const { return m_text->text(); }
    // A screen reader reads the line as the status bar's name.
    void SetSimpleText(const QString& text)
    {
        m_text->setText(text);
        setAccessibleName(text);
    }

private:
    QLabel* m_text;
};

// The screen the window is shown on; tests may give it a size.
class TScreen
{
public:
    static int Width();
    static int Height();
    static void SetSizeForTests(int width, int height);
    static void ClearSizeForTests();
};

// The main window. Width, Height, Left and Top are its outer size and place,
// borders included.
class TForm : public QMainWindow
{
public:
    explicit TForm(QWidget* parent = nullptr);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int Left() const { return frameGeometry().x(); }
    int Top() const { return frameGeometry().y(); }
    int Width() const { return frameGeometry().width(); }
    int Height() const { return frameGeometry().height(); }
    void SetLeft(int left) { move(left, frameGeometry().y()); }
    void SetTop(int top) { move(frameGeometry().x(), top); }
    void SetOuterSize(int width, int height);
    void SetClientSize(int width, int height);

    TNotifyEvent OnResize;
    std::function<void(bool& CanClose)> OnCloseQuery;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+Tab that no page control took (the focus outside every page) turns the
    // window's outermost pages.
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab follow the reading order of what is shown now, from wherever the focus
    // is (a control, or a panel a handler gave it to).
    bool focusNextPrevChild(bool next) override;
};

// A timer of the main thread: ticks only while enabled. Its interval is the
// program's and passes through the time scale.
class TTimer : public QObject
{
public:
    TTimer(QObject* owner, const char* name, int interval);
    bool Enabled() const { return m_timer.isActive(); }
    void SetEnabled(bool enabled);
    int Interval() const { return m_interval; }
    // Restarts the timer when it runs: the next tick comes a whole new interval later.
    void SetInterval(int interval);
    TNotifyEvent OnTimer;
    // Runs the tick handler at once when enabled (tests).
    void Fire();

private:
    QTimer m_timer;
    int m_interval;
};
