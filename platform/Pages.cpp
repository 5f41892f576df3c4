// Page controls and pages.
#include "platform/Pages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

// Keeps Qt's current tab in step with the program's idea of the shown page, and separates program
// changes from the user's. A sheet adds itself to its control when constructed and later finds its
// place by asking that control for its index. Program changes raise m_programChange around the Qt
// call, so the currentChanged slot only records the index. Other changes go through OnChanging,
// which can have the page in m_shownIndex put back, and then OnChange. ForEachPage walks nested
// controls with program changes alone.
TTabSheet::TTabSheet(TPageControl* pageControl, const char* name, const QString& caption)
    : TWinControl<QWidget>(nullptr), m_pageControl(pageControl), m_caption(caption)
{
    NameComponent(this, name);
    pageControl->AddPage(this);
}

void TTabSheet::SetCaption(const QString& caption)
{
    m_caption = caption;
    int index = PageIndex();
    if (index >= 0)
        m_pageControl->setTabText(index, caption);
}

bool TTabSheet::TabVisible() const
{
    int index = PageIndex();
    return index >= 0 && m_pageControl->isTabVisible(index);
}

void TTabSheet::SetTabVisible(bool visible)
{
    int index = PageIndex();
    if (index < 0)
        return;
    if (m_pageControl->isTabVisible(index) == visible)
        return;
    // Hiding the current tab makes Qt pick another page and emit currentChanged; the flag keeps
    // that from reaching the handlers.
    m_pageControl->m_programChange = true;
    m_pageControl->setTabVisible(index, visible);
    m_pageControl->RelayoutTabs();
    m_pageControl->m_programChange = false;
}

// Gives -1 when the control no longer holds the page, which the callers test for. The cast is
// needed because indexOf takes a non-const widget.
int TTabSheet::PageIndex() const { return m_pageControl->indexOf(const_cast<TTabSheet*>(this)); }

void TTabSheet::SetPageIndex(int index) { m_pageControl->MovePage(this, index); }

TPageControl::TPageControl(QWidget* parent, const char* name) : TWinControl<QTabWidget>(parent)
{
    NameComponent(this, name);
    QObject::connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_programChange) {
            m_shownIndex = index;
            return;
        }
        // Qt has already switched when this runs, so OnChanging sees the new page as current while
        // m_shownIndex still holds the old one.
        if (OnChanging) {
            bool allow = true;
            OnChanging(allow);
            if (!allow) {
                // Going back emits currentChanged again; without the flag OnChanging would be
                // asked about its own refusal.
                m_programChange = true;
                setCurrentIndex(m_shownIndex);
                m_programChange = false;
                return;
            }
        }
        // Recorded before OnChange runs, so a page change made by that handler is not overwritten
        // afterwards.
        m_shownIndex = index;
        if (OnChange)
            OnChange();
    });
}

void TPageControl::AddPage(TTabSheet* page)
{
    // The first page added becomes current by itself and emits currentChanged, which must not look
    // like a user's choice.
    m_programChange = true;
    addTab(page, page->Caption());
    m_shownIndex = currentIndex();
    m_programChange = false;
}

void TPageControl::MovePage(TTabSheet* page, int index)
{
    int from = indexOf(page);
    if (from < 0 || index < 0 || index >= count() || from == index)
        return;
    m_programChange = true;
    // The page shown is remembered by widget because indexes shift: with A, B, C and B shown,
    // moving A to 2 gives B, C, A, and B goes from 1 to 0.
    QWidget* current = currentWidget();
    tabBar()->moveTab(from, index);
    RelayoutTabs();
    setCurrentWidget(current);
    m_shownIndex = currentIndex();
    m_programChange = false;
}

void TPageControl::RelayoutTabs()
{
    // A moved tab keeps the place it had among the shown tabs, and a tab shown or hidden again
    // with its own visibility leaves the strip as it was: the tabs are laid out afresh, which a
    // change of a tab's text does.
    if (count() > 0)
        tabBar()->setTabText(0, tabBar()->tabText(0));
}

TTabSheet* TPageControl::Pages(int index) const { return static_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return static_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* page)
{
    m_programChange = true;
    setCurrentWidget(page);
    // Read back instead of taken from the argument, since Qt ignores a widget that is not one of
    // its pages.
    m_shownIndex = currentIndex();
    m_programChange = false;
}

void TPageControl::SetActivePageIndex(int index)
{
    m_programChange = true;
    setCurrentIndex(index);
    m_shownIndex = currentIndex();
    m_programChange = false;
}

void TPageControl::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || !(event->modifiers() & Qt::ControlModifier) || count() < 2) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    const int step = (event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier)) ? -1 : 1;
    // Tries each other page once at most and wraps at both ends: with 4 pages, forward from 3
    // gives (3 + 1 + 4) % 4 = 0, and back from 0 gives (0 - 1 + 4) % 4 = 3.
    for (int index = currentIndex(), tries = 1; tries < count(); ++tries) {
        index = (index + step + count()) % count();
        if (isTabVisible(index) && isTabEnabled(index)) {
            // Made without m_programChange, so the handlers run as for a click on the tab.
            setCurrentIndex(index);
            break;
        }
    }
    if (QApplication::focusWidget() == nullptr || !isAncestorOf(QApplication::focusWidget()))
        tabBar()->setFocus(Qt::TabFocusReason);
}

bool TPageControl::UserSelectPage(TTabSheet* page)
{
    int index = indexOf(page);
    if (index < 0 || !isEnabled() || !isTabVisible(index))
        return false;
    if (index == currentIndex())
        return true;
    setCurrentIndex(index);
    // The slot runs inside setCurrentIndex, so a refusal by OnChanging has already put the old
    // page back and shows here as false.
    return currentIndex() == index;
}

namespace {

// The page controls under `scope` that lie in no other page control under it.
void OutermostPageControls(QWidget* scope, std::vector<TPageControl*>& controls)
{
    for (QObject* object : scope->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // isHidden is true only for widgets hidden themselves, so children of a window not yet
        // shown are still searched.
        if (widget == nullptr || widget->isWindow() || widget->isHidden())
            continue;
        if (auto* pages = dynamic_cast<TPageControl*>(widget))
            controls.push_back(pages);
        else
            OutermostPageControls(widget, controls);
    }
}

void VisitPages(QWidget* scope, QStringList& path, const std::function<void(const QStringList&)>& visit)
{
    std::vector<TPageControl*> controls;
    OutermostPageControls(scope, controls);
    if (controls.empty()) {
        visit(path);
        return;
    }
    // Controls side by side are walked one after another, not combined: two with 2 and 3 visible
    // plain pages give 5 visits, not 6.
    for (TPageControl* control : controls) {
        const int shown = control->ActivePageIndex();
        for (int index = 0; index < control->PageCount(); ++index) {
            if (!control->Pages(index)->TabVisible())
                continue;
            control->SetActivePageIndex(index);
            // The page takes its place in the page control before it is looked at.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            path.append(control->Pages(index)->objectName());
            VisitPages(control->Pages(index), path, visit);
            path.removeLast();
        }
        control->SetActivePageIndex(shown);
    }
}

} // namespace

void ForEachPage(QWidget* root, const std::function<void(const QStringList& pages)>& visit)
{
    QStringList path;
    VisitPages(root, path, visit);
}
