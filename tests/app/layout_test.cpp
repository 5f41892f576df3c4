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

// Shows the window with the pages a person can reach, the test report page among them.
void ShowWindow(TQELForm& form)
{
    form.TestReportTab->SetTabVisible(true);
    form.show();
    QApplication::processEvents();
}

} // namespace

TEST_F(FormTest, EveryPageAndPanelBeforeAConnectionIsLaidOutAtTheProgramFont)
{
    ShowWindow(*form);
    Faults faults = CheckEveryPage(form.get(), LayoutFaults);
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
    const MessageBoxRequest messages[] = {
        {" ''PT'' over  range!  1 <= PT  < 10000 !", "Warning", MB_OK | MB_ICONWARNING},
        {"''Tessivar'' Connection Off-Line !", "Warning", MB_OK | MB_ICONWARNING},
        {"Do you want to exit this program ?", "Warning", MB_OKCANCEL},
    };
    for (const MessageBoxRequest& request : messages) {
        std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
        box->show();
        QApplication::processEvents();
        Faults faults = LayoutFaults(box.get());
        Faults reader = AccessibilityFaults(box.get());
        faults.insert(faults.end(), reader.begin(), reader.end());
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
    ASSERT_TRUE(form->ListMeasureDataPanel->rect().contains(
        form->ListMeasureDataPanel->mapFrom(form.get(), inPanel)));
    const QImage picture = form->grab().toImage();
    EXPECT_EQ(picture.pixelColor(inPanel), form->ConnectionPanel->palette().color(QPalette::Window));
}

TEST_F(FormTest, TheConnectionPanelTakesTheFocusInReadingOrder)
{
    std::vector<QWidget*> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(form->IOType_RG->Button(i));
    for (QWidget* control : std::initializer_list<QWidget*>{
             form->SetComPort, form->BaudRate, form->LANIPAddressEdit, form->LANIPPortEdit, form->GPIBAddress,
             form->SetConnectionOkBtn, form->SetComPortCancelBtn})
        expected.push_back(control);
    std::vector<QWidget*> order;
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
    form->MeasResultPage->OnChange = [&] { ++changes; };
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(form.get(), &press);
    EXPECT_EQ(form->QELPage->ActivePage(), form->SysConfigTab);
    // From a control of the measure page Ctrl+Tab turns its result pages, with their handler.
    form->QELPage->SetActivePage(form->MeasureTab);
    QApplication::sendEvent(form->MeasResultPage->tabBar(), &press);
    EXPECT_EQ(form->MeasResultPage->ActivePage(), form->EnlargeTab);
    EXPECT_EQ(changes, 1);
}

class ConnectedLayout : public SimFormTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ConnectedLayout, EveryPageAndPanelIsLaidOutAtTheProgramFont)
{
    StartConnected(TestLink::LAN, GetParam());
    ASSERT_EQ(form->Connected, 1);
    ShowWindow(*form);
    form->FillEnlargeItems();
    Faults faults = CheckEveryPage(form.get(), LayoutFaults);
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
    Faults toggles = AccessibleToggleFaults(form.get());
    EXPECT_TRUE(toggles.empty()) << FaultText(toggles);
}

// One model per class layout: classes 1 and 2, the E edition, classes 3 and 4.
INSTANTIATE_TEST_SUITE_P(Classes, ConnectedLayout,
                         ::testing::Values("QEL-4102", "QEL-4201", "QEL-4201E", "QEL-4203", "QEL-4202"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });
