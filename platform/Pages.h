// Page controls and their pages (tabs). A page keeps its place in the page list
// when its tab is hidden.
#pragma once

#include <functional>
#include <vector>

#include <QTabWidget>

#include "platform/Controls.h"

class TPageControl;

class TTabSheet : public TWinControl<QWidget>
{
public:
    TTabSheet(TPageControl* pageControl, const char* name, const QString& caption);
    TPageControl* PageControl() const { return m_pageControl; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool TabVisible() const;
    void SetTabVisible(bool visible);
    int PageIndex() const;
    void SetPageIndex(int index);

private:
    TPageControl* m_pageControl;
    QString m_caption;
};

class TPageControl : public TWinControl<QTabWidget>
{
public:
    TPageControl(QWidget* parent, const char* name);

    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);

    // A program change of the page runs neither handler.
    std::function<void(bool& AllowChange)> OnChanging;
    TNotifyEvent OnChange;
    // As the user would: choose a page by its tab (asks OnChanging, runs OnChange).
    bool UserSelectPage(TTabSheet* page);

protected:
    // Ctrl+Tab and Ctrl+Shift+Tab move to the next or previous page whose tab is shown.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    void RelayoutTabs();
    bool m_programChange = false;
    int m_shownIndex = -1;
};

// Shows every page a person can reach under `root` in turn: each visible tab of
// each page control, nested page controls within the page shown. Program changes
// only, so no handler runs; the pages shown before are shown again at the end.
// `visit` gets the object names of the pages shown, outermost first.
void ForEachPage(QWidget* root, const std::function<void(const QStringList& pages)>& visit);
