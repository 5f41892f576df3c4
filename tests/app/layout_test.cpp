// Every page, panel and dialog of every model class layout, before and after a
// connection: the layout at the program's font and what a screen reader gets.
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>

#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "support/FormFixture.h"
#include "support/LayoutChecks.h"
#include "support/SimFixture.h"
#include "support/Wait.h"

namespace {

// Shows the window as a person meets it.
void ShowWindow(TQELForm& form)
{
    // Showing only posts part of the work; the events must be processed before sizes and positions
    // can be measured.
    form.show();
    QApplication::processEvents();
}

// The layout at the program's font and the tab strips of a page.
Faults PageFaults(QWidget* window)
{
    Faults faults = LayoutFaults(window);
    // Tab strips are judged by a check of their own, and its faults are appended so that one
    // failure lists both kinds.
    Faults tabs = TabStripFaults(window);
    faults.insert(faults.end(), tabs.begin(), tabs.end());
    return faults;
}

// The layout, tab strips and contrast of a page.
Faults ReadablePageFaults(QWidget* window)
{
    Faults faults = PageFaults(window);
    Faults contrast = ContrastFaults(window);
    faults.insert(faults.end(), contrast.begin(), contrast.end());
    return faults;
}

// Runs the check over every page and panel of the window, then, when the menu offers the test
// report, over the test report pages that it opens.
Faults CheckWindow(TQELForm& form, const std::function<Faults(QWidget*)>& check)
{
    Faults faults = CheckEveryPage(&form, check);
    // With the menu item hidden or disabled the report pages cannot be opened by a person either,
    // so the faults found so far are the whole result.
    if (!form.TestReportItem2->Visible() || !form.TestReportItem2->Enabled())
        return faults;
    form.TestReportItem2->Click();
    QApplication::processEvents();
    // The same pages can be visited in both passes; the prefix tells which pass found a fault.
    for (const std::string& fault : CheckEveryPage(&form, check))
        faults.push_back("test report: " + fault);
    // The window goes back to the main pages, so a caller can run CheckWindow again on the same
    // form, as the measuring test below does.
    form.TestReportToMainTestBtn->Click();
    QApplication::processEvents();
    return faults;
}

} // namespace

TEST_F(FormTest, EveryPageAndPanelBeforeAConnectionIsLaidOutAtTheProgramFont)
{
    ShowWindow(*form);
    // Contrast is included here, while the connected layout test leaves it to a test of its own
    // that also covers a running measurement.
    Faults faults = CheckWindow(*form, ReadablePageFaults);
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
}

TEST_F(FormTest, EveryControlBeforeAConnectionReadsWhatAPersonSees)
{
    ShowWindow(*form);
    Faults faults = AccessibilityFaults(form.get());
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
}

TEST_F(FormTest, MessageAndInputBoxesShowTheirTextsWhole)
{
    ShowWindow(*form);
    // The samples differ in length, in icon and in buttons, since these decide the size the box
    // needs.
    const MessageBoxRequest messages[] = {
        {" ''PT'' over  range!  1 <= PT  < 10000 !", "Warning", MB_OK | MB_ICONWARNING},
        {"''Tessivar'' Connection Off-Line !", "Warning", MB_OK | MB_ICONWARNING},
        {"Do you want to exit this program ?", "Warning", MB_OKCANCEL},
    };
    for (const MessageBoxRequest& request : messages) {
        std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
        box->show();
        // The box must have been laid out before its texts are measured against it.
        QApplication::processEvents();
        Faults faults = LayoutFaults(box.get());
        Faults reader = AccessibilityFaults(box.get());
        faults.insert(faults.end(), reader.begin(), reader.end());
        // The message text goes into the failure, because the loop reports each box from this same
        // line.
        EXPECT_TRUE(faults.empty()) << request.Text.toStdString() << "\n" << FaultText(faults);
    }
    std::unique_ptr<QInputDialog> input = MakeInputBox({"Add Item", "Please key in Item", "1"});
    input->show();
    QApplication::processEvents();
    Faults faults = LayoutFaults(input.get());
    Faults reader = AccessibilityFaults(input.get());
    faults.insert(faults.end(), reader.begin(), reader.end());
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
}

TEST_F(FormTest, TheConnectionPanelHidesThePageBehindIt)
{
    ShowWindow(*form);
    form->SerialPort->Click();
    QApplication::processEvents();
    // A point of the panel between its controls, over the black list grid.
    const QPoint inPanel =
        form->ConnectionPanel->mapTo(form.get(), QPoint(8, form->CommGroupBox->geometry().bottom() + 6));
    // If the point lay outside the list panel, the colour compared below would prove nothing about
    // what the connection panel covers.
    ASSERT_TRUE(form->ListMeasureDataPanel->rect().contains(
        form->ListMeasureDataPanel->mapFrom(form.get(), inPanel)));
    const QImage picture = form->grab().toImage();
    // A panel that did not paint its background would let the black grid through at this pixel.
    EXPECT_EQ(picture.pixelColor(inPanel), form->ConnectionPanel->palette().color(QPalette::Window));
}

TEST_F(FormTest, TheConnectionPanelTakesTheFocusInReadingOrder)
{
    std::vector<QWidget*> expected;
    // The four buttons of the link choice come first, ahead of the fields and the two closing
    // buttons.
    for (int i = 0; i < 4; ++i)
        expected.push_back(form->IOType_RG->Button(i));
    for (QWidget* control : std::initializer_list<QWidget*>{
             form->SetComPort, form->BaudRate, form->LANIPAddressEdit, form->LANIPPortEdit, form->GPIBAddress,
             form->SetConnectionOkBtn, form->SetComPortCancelBtn})
        expected.push_back(control);
    std::vector<QWidget*> order;
    // The focus chain is a ring through the whole window, so the walk stops by count and not at an
    // end. With a stop missing it comes round and repeats the first button, and with one too many
    // the last expected stop is left out; either way the comparison fails.
    for (QWidget* widget = expected.front(); order.size() < expected.size();
         widget = widget->nextInFocusChain())
        if ((widget->focusPolicy() & Qt::TabFocus) && form->ConnectionPanel->isAncestorOf(widget))
            order.push_back(widget);
    EXPECT_EQ(order, expected);
}

TEST_F(FormTest, CtrlTabTurnsTheOutermostPagesWhereverTheFocusIs)
{
    ShowWindow(*form);
    form->QELPage->SetActivePage(form->MeasureTab);
    form->MeasResultPage->SetActivePage(form->ListMeasTab);
    int changes = 0;
    // The handler counts turns of the inner pages. The total of 1 at the end shows that the first
    // key press, sent to the window, left them alone.
    form->MeasResultPage->OnChange = [&] { ++changes; };
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(form.get(), &press);
    EXPECT_EQ(form->QELPage->ActivePage(), form->SysConfigTab);
    // From a control of the measure page Ctrl+Tab turns its result pages, with their handler.
    form->QELPage->SetActivePage(form->MeasureTab);
    // sendEvent does not take ownership, so the same event on the stack can be sent a second time.
    QApplication::sendEvent(form->MeasResultPage->tabBar(), &press);
    EXPECT_EQ(form->MeasResultPage->ActivePage(), form->EnlargeTab);
    EXPECT_EQ(changes, 1);
}

TEST_F(FormTest, TheKeyboardReachesEveryControlOfThePageInFrontBeforeAConnection)
{
    ShowWindow(*form);
    // The chain is examined page by page, because controls on pages behind the front one cannot
    // take the focus.
    Faults faults = CheckWindow(*form, FocusChainFaults);
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
}

// The parameter is a model name, which the simulated instrument is started with; the tests below
// run once for each model listed at the end.
class ConnectedLayout : public SimFormTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ConnectedLayout, EveryPageAndPanelIsLaidOutAtTheProgramFont)
{
    StartConnected(TestLink::LAN, GetParam());
    // Without a connection the window would keep its earlier layout and the checks could pass
    // without having seen this model's.
    ASSERT_EQ(form->Connected, 1);
    ShowWindow(*form);
    form->FillEnlargeItems();
    Faults faults = CheckWindow(*form, PageFaults);
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
}

TEST_P(ConnectedLayout, ThePageTabsStandSideBySideAndEachOpensItsPage)
{
    // Shown first, as the window is when a person connects.
    Start(TestLink::LAN, GetParam());
    ShowWindow(*form);
    // Connecting now changes the tabs while the strip is on the screen, a case StartConnected
    // followed by ShowWindow would miss.
    session->Connect(*form);
    ASSERT_EQ(form->Connected, 1);
    QApplication::processEvents();
    Faults faults = CheckWindow(*form, TabStripFaults);
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
}

TEST_P(ConnectedLayout, EveryControlReadsWhatAPersonSeesAndRunsItsHandlerWhenToggled)
{
    StartConnected(TestLink::LAN, GetParam());
    ASSERT_EQ(form->Connected, 1);
    ShowWindow(*form);
    form->FillEnlargeItems();
    Faults faults = AccessibilityFaults(form.get());
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
    // Toggling runs handlers and changes the state of the form, so it comes after the reading
    // check.
    Faults toggles = AccessibleToggleFaults(form.get());
    EXPECT_TRUE(toggles.empty()) << FaultText(toggles);
}

TEST_P(ConnectedLayout, TheKeyboardReachesEveryControlOfThePageInFront)
{
    StartConnected(TestLink::LAN, GetParam());
    ASSERT_EQ(form->Connected, 1);
    ShowWindow(*form);
    // Events are processed while the pages are visited, and a tick of this timer in between could
    // change what is being checked.
    form->WarnRangeTimer->SetEnabled(false);
    Faults faults = CheckWindow(*form, FocusChainFaults);
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
}

TEST_P(ConnectedLayout, EveryTextReadsAgainstWhatIsBehindItWhileMeasuringAndAfterwards)
{
    StartConnected(TestLink::LAN, GetParam());
    ASSERT_EQ(form->Connected, 1);
    ShowWindow(*form);
    form->WarnRangeTimer->SetEnabled(false);
    form->FillEnlargeItems();
    // The page as a run locks it, then as its end frees it.
    for (byte measuring : {1, 0}) {
        SCOPED_TRACE(measuring ? "measuring" : "after the run");
        // The flag is set by hand in place of a real run; SetMeasureControlsEnabled then applies
        // it to the controls, so it must follow.
        form->Measuring = measuring;
        form->SetMeasureControlsEnabled();
        Faults faults = CheckWindow(*form, ContrastFaults);
        EXPECT_TRUE(faults.empty()) << FaultText(faults);
    }
}

// One model per class layout: classes 1 and 2, the E edition, classes 3 and 4.
INSTANTIATE_TEST_SUITE_P(Classes, ConnectedLayout,
                         ::testing::Values("QEL-4102", "QEL-4201", "QEL-4201E", "QEL-4203", "QEL-4202"),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name, so QEL-4201E becomes QEL_4201E.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });
