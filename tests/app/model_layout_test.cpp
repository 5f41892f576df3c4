// The window laid out per model class and edition, the connection summary, and
// the centring of the window and its pop-up panels.
#include <QApplication>
#include <QTabBar>

#include "link/IoType.h"
#include "platform/Charts.h"
#include "platform/SerialPort.h"
#include "support/FormFixture.h"
#include "support/LayoutChecks.h"

namespace {

// Checks how the form arranges itself for a model class, which link details its status line names
// and where it and its pop-up panels are placed. The tests write the form's fields directly, call
// one method such as ApplyModelLayout, ShowConnectionSummary or FormResize, and compare the
// controls with the expected values. Parameter structs carry the inputs and results of the single
// cases. The LayoutTest cases add what one layout alone cannot show, such as remains of an earlier
// class, because ApplyModelLayout is run repeatedly on the same form. Fields have to be set before
// the call that reads them.
struct LayoutCase {
    int ModelClass;
    const char* Model;
    // Counts the data rows alone; the grid itself has one more for its heading.
    int ListRows;
    // The name expected in grid row 2, the second item of the list.
    const char* SecondRow;
    int IntegModes;
    // Counts the heading and the Total row as well: 52 is these two and orders 1 to 50, while 15
    // leaves orders 1 to 13.
    int HarmonicsRows;
    const char* SecondChartTitle; // "" when the titles stay as designed
};

// GoogleTest finds this by the type of its argument and shows the model name; without it a failing
// case would print as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Model; }

class ModelLayoutTest : public FormTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(ModelLayoutTest, ShowsTheTwinsOfTheClass)
{
    const LayoutCase& c = GetParam();
    TQELForm& f = *form;
    // Class and name are written by hand as no instrument is connected, and both must be in place
    // before the layout is applied.
    f.ModelClass = c.ModelClass;
    f.ModelName = c.Model;
    f.ApplyModelLayout();

    bool multi = c.ModelClass >= 3;
    // The E edition is class 2 like QEL-4201, so only the model name tells the two apart.
    bool eEdition = std::string(c.Model) == "QEL-4201E";
    EXPECT_EQ(f.MeasStatusLightGroupBox->Visible(), c.ModelClass == 1);
    EXPECT_EQ(f.MeasStatusLightGroupBox1->Visible(), c.ModelClass == 2);
    EXPECT_EQ(f.MeasStatusLightGroupBox2->Visible(), multi);
    EXPECT_EQ(f.ListMeasGrid->Visible(), !multi);
    EXPECT_EQ(f.ListMeasGrid1->Visible(), multi);
    TStringGrid* grid = multi ? f.ListMeasGrid1 : f.ListMeasGrid;
    EXPECT_EQ(f.ListItemCount, c.ListRows);
    EXPECT_EQ(grid->RowCount(), c.ListRows + 1);
    EXPECT_EQ(grid->Cells(1, 2), c.SecondRow);
    // The numbering in column 0 must reach the last row, so a grid with rows added but not
    // labelled fails here.
    EXPECT_EQ(grid->Cells(0, c.ListRows), QString::number(c.ListRows));
    if (multi) {
        EXPECT_EQ(grid->Cells(2, 5), "1");
    }

    EXPECT_EQ(f.SysConfigTab->TabVisible(), c.ModelClass == 1);
    EXPECT_EQ(f.SysConfigTab1->TabVisible(), c.ModelClass != 1);
    // On class 1 this hidden tab goes back to index 3; on the other classes it takes index 1,
    // directly after the measure page.
    EXPECT_EQ(f.SysConfigTab1->PageIndex(), c.ModelClass == 1 ? 3 : 1);
    EXPECT_EQ(f.SysTemConfigTab1->PageIndex(), c.ModelClass == 1 ? 2 : 1);
    EXPECT_EQ(f.TrendPage->TabVisible(), c.ModelClass != 1);

    EXPECT_EQ(f.IntegMode->Items().Count(), c.IntegModes);
    EXPECT_EQ(f.IntegMode->Top(), multi ? 6 : 10);
    EXPECT_EQ(f.IntegStateLab->Top(), multi ? 110 : 124);
    EXPECT_EQ(f.IntegElementRadioGroup->Visible(), multi);
    EXPECT_EQ(f.HarmonicsGrid->RowCount(), c.HarmonicsRows);
    // The axis follows the grid: it ends at 51 for 52 rows and at 14 for 15 rows.
    EXPECT_DOUBLE_EQ(f.HarmonicsIChart->BottomAxis()->Maximum(), c.HarmonicsRows - 1);
    EXPECT_EQ(f.GraphElementGroupBox->Visible(), multi);
    EXPECT_EQ(f.GraphGroupBox->Width(), multi ? 325 : 575);

    // These range groups stand on the page of classes 2 to 4, which class 1 does not show.
    if (c.ModelClass >= 2) {
        EXPECT_EQ(f.VoltRange1->Visible(), c.ModelClass == 2);
        EXPECT_EQ(f.CurrentRange2->Visible(), multi);
        EXPECT_EQ(f.VoltRangeConfig2->Visible(), multi);
    }
    EXPECT_EQ(f.DACHGroupBox->Visible(), !multi && !eEdition);
    EXPECT_EQ(f.DACHGroupBox1->Visible(), multi);

    // Class 3 names its second chart for element 2, but class 4 has elements 1 and 3, so there the
    // suffix is "_3". Classes 1 and 2 keep the plain titles.
    if (*c.SecondChartTitle != '\0') {
        EXPECT_EQ(f.VoltChart->Title(), "Voltage_1");
        EXPECT_EQ(f.HarmElementGroupBox->Caption(), "Element:1");
        EXPECT_EQ(f.VoltChart1->Title(), QString("Voltage") + c.SecondChartTitle);
        EXPECT_EQ(f.HarmonicsIChart1->Title(), QString("Harmonics Current") + c.SecondChartTitle);
    } else {
        EXPECT_EQ(f.VoltChart->Title(), "Voltage");
    }

    // The E edition lacks the external sensor, ratio, external and analog output settings.
    EXPECT_EQ(f.RatioGroupBox->Visible(), !eEdition);
    EXPECT_EQ(f.Ext1Range->Visible(), !eEdition);
    EXPECT_EQ(f.MeasCTStatusLab1->Visible(), !eEdition);
    EXPECT_EQ(f.TestReportExtSetupGroupBox->Visible(), !eEdition);
    EXPECT_EQ(f.VAExtConfigCheckBox->Caption(), eEdition
                                                    ? "Voltage / Current Range Skipping Config"
                                                    : "Voltage / Current / External Range Skipping Config");
    if (eEdition) {
        // These positions belong to the E edition alone; ALaterClassGetsItsOwnFullLayout checks
        // that the first is not carried over to another class.
        EXPECT_EQ(f.DisplayGroupBox1->Top(), 94);
        EXPECT_EQ(f.TestReportDisplayGroupBox1->Top(), 119);
    }

    // The display page names of the class, with the recalled page selected.
    TComboBox* pages = c.ModelClass == 1 ? f.DisplayPage : f.DisplayPage1;
    int expectedPages = c.ModelClass == 1 ? 7 : (eEdition ? 15 : 19);
    EXPECT_EQ(pages->Items().Count(), expectedPages);
    // The test report's list is filled on class 2 and stays empty on the others.
    EXPECT_EQ(f.TestReportDisplayPage1->Items().Count(), c.ModelClass == 2 ? expectedPages : 0);
    if (multi) {
        EXPECT_EQ(pages->Items()[4], "System_Config1");
    }
    // No page was recalled in this test, so the first one is selected.
    EXPECT_EQ(pages->ItemIndex(), 0);
}

// QEL-4203-HC expects the same as QEL-4203, so the suffix must not change the layout.
INSTANTIATE_TEST_SUITE_P(Classes, ModelLayoutTest,
                         ::testing::Values(LayoutCase{1, "QEL-4102", 8, "Irms", 2, 15, ""},
                                           LayoutCase{2, "QEL-4201", 10, "I", 3, 52, ""},
                                           LayoutCase{2, "QEL-4201E", 10, "I", 3, 52, ""},
                                           LayoutCase{3, "QEL-4203", 10, "I", 3, 52, "_2"},
                                           LayoutCase{3, "QEL-4203-HC", 10, "I", 3, 52, "_2"},
                                           LayoutCase{4, "QEL-4202", 10, "I", 3, 52, "_3"}));

using LayoutTest = FormTest;

TEST_F(LayoutTest, TheHarmonicsGridKeepsItsOrdersAndClearsItsDataOnEachLayout)
{
    TQELForm& f = *form;
    TStringGrid* grid = f.HarmonicsGrid;
    // The order makes the grid shrink from 52 rows to 15 and grow again, which is when the text of
    // dropped rows could come back.
    for (int modelClass : {2, 1, 3}) {
        SCOPED_TRACE(modelClass);
        // The cells are filled while the previous layout is in place, so rows about to be dropped
        // get the stale text too.
        for (int row = 1; row < grid->RowCount(); ++row)
            for (int column = 1; column <= 4; ++column)
                grid->SetCells(column, row, "stale");
        f.ModelClass = modelClass;
        f.ApplyModelLayout();
        const int rows = modelClass == 1 ? 15 : 52;
        // The cells below are read by row number, so the test stops here when the rows are not
        // there.
        ASSERT_EQ(grid->RowCount(), rows);
        EXPECT_EQ(grid->Cells(0, 0), "Order");
        EXPECT_EQ(grid->Cells(1, 0), "Voltage[V]");
        EXPECT_EQ(grid->Cells(0, 1), "Total");
        EXPECT_EQ(grid->Cells(0, 2), "1");
        // Row 1 is the Total, so order n stands in row n + 1: order 13 in row 14 and order 50 in
        // row 51.
        EXPECT_EQ(grid->Cells(0, 14), "13");
        if (rows == 52) {
            EXPECT_EQ(grid->Cells(0, 15), "14");
            EXPECT_EQ(grid->Cells(0, 51), "50");
        }
        for (int row = 1; row < rows; ++row)
            for (int column = 1; column <= 4; ++column)
                EXPECT_EQ(grid->Cells(column, row), "") << column << "," << row;
    }
}

TEST_F(LayoutTest, TheWindowKeepsItsSizeAndPlace)
{
    TQELForm& f = *form;
    f.show();
    QApplication::processEvents();
    const QSize designed = f.size();
    const QPoint place = f.pos();
    // Equal minimum and maximum sizes fix the window, so the smaller size asked for below must
    // have no effect.
    EXPECT_EQ(f.minimumSize(), designed);
    EXPECT_EQ(f.maximumSize(), designed);
    f.resize(designed.width() - 300, designed.height() - 200);
    QApplication::processEvents();
    EXPECT_EQ(f.size(), designed);
    EXPECT_EQ(f.pos(), place);
}

TEST_F(LayoutTest, RecalledDisplayPageIsSelected)
{
    form->ModelClass = 2;
    // The recalled value has to be stored first, since the layout fills the list and selects the
    // page in one call.
    form->SentSettings2[Settings2::SentDisplayPage] = 13;
    form->ApplyModelLayout();
    EXPECT_EQ(form->DisplayPage1->Text(), "D/A");
}

// The recall selects the instrument's mode afterwards; until then (or when it fails) the mode chosen
// stays where the new class has it, and Manual is chosen where it has not.
TEST_F(LayoutTest, TheIntegratorModeStaysWhereTheNewClassHasIt)
{
    TQELForm& f = *form;
    struct Step {
        int ModelClass;
        int Chosen; // -1: as the layout before left it
        int After;
    };
    // Mode 2 chosen on class 2 also exists on class 3 and stays. Class 1 has two modes, items 0
    // and 1, so there it falls back to 0. Mode 1 chosen on class 1 exists on class 4 and stays.
    const Step steps[] = {{2, 2, 2}, {3, -1, 2}, {1, -1, 0}, {1, 1, 1}, {4, -1, 1}};
    // The first step picks item 2, which needs the three modes of a class 2 layout to be in the
    // list already.
    f.ModelClass = 2;
    f.ApplyModelLayout();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ModelClass);
        // The choice is made among the modes of the layout still in place, before the class
        // changes.
        if (step.Chosen >= 0)
            f.IntegMode->SetItemIndex(step.Chosen);
        f.ModelClass = step.ModelClass;
        f.ApplyModelLayout();
        EXPECT_EQ(f.IntegMode->ItemIndex(), step.After);
    }
}

TEST_F(LayoutTest, ClassOneShowsDcNamesWhenTheModeIsDc)
{
    // Item 0 is DC. With AC, the mode the page is built with, the second row reads "Irms" and not
    // "Idc".
    form->MeasMode->SetItemIndex(0);
    form->ApplyModelLayout();
    EXPECT_EQ(form->ListMeasGrid->Cells(1, 1), "Vdc");
    EXPECT_EQ(form->ListMeasGrid->Cells(1, 2), "Idc");
}

TEST_F(LayoutTest, WhileTheTestReportPageShowsOnlyItsSettingsPagesSwitch)
{
    TQELForm& f = *form;
    f.TestReportTab->SetTabVisible(true);
    // The report page must be in front before the layout is applied, as that is the condition
    // under test.
    f.QELPage->SetActivePage(f.TestReportTab);
    f.ModelClass = 2;
    f.ApplyModelLayout();
    // Class 2 would normally hide this tab and show SysConfigTab1. With the report in front the
    // main pages stay as they were, and the report's own pair switches instead.
    EXPECT_TRUE(f.SysConfigTab->TabVisible());
    EXPECT_FALSE(f.SysConfigTab1->TabVisible());
    EXPECT_FALSE(f.SysTemConfigTab->TabVisible());
    EXPECT_TRUE(f.SysTemConfigTab1->TabVisible());
    EXPECT_EQ(f.SysTemConfigTab1->PageIndex(), 1);
}

TEST_F(LayoutTest, ALaterClassGetsItsOwnFullLayout)
{
    // The E edition hides and moves groups and class 3 narrows others, so the final class 1 layout
    // has to undo both kinds of change.
    TQELForm& f = *form;
    f.ModelClass = 2;
    f.ModelName = "QEL-4201E";
    f.ApplyModelLayout();
    f.ModelClass = 3;
    f.ModelName = "QEL-4203";
    f.ApplyModelLayout();
    f.ModelClass = 1;
    f.ModelName = "QEL-4102";
    f.ApplyModelLayout();
    // Class 3 had set this width to 325.
    EXPECT_EQ(f.GraphGroupBox->Width(), 575);
    EXPECT_EQ(f.RatioVTCheck->Left(), 30);
    EXPECT_TRUE(f.RatioGroupBox->Visible());
    EXPECT_NE(f.DisplayGroupBox1->Top(), 94);
    EXPECT_EQ(f.HarmonicsGrid->RowCount(), 15);
}

TEST_F(LayoutTest, ThePageTabsStandSideBySideAfterEveryChangeOfClass)
{
    TQELForm& f = *form;
    f.show();
    // Successive steps change between models whose visible settings tab or set of groups differs,
    // and class 1 comes twice, reached from class 3 and from the E edition.
    const struct {
        int ModelClass;
        const char* Model;
    } sequence[] = {{2, "QEL-4201"}, {3, "QEL-4203"},  {1, "QEL-4102"},
                    {4, "QEL-4202"}, {2, "QEL-4201E"}, {1, "QEL-4102"}};
    for (const auto& step : sequence) {
        SCOPED_TRACE(step.Model);
        f.ModelClass = step.ModelClass;
        f.ModelName = step.Model;
        f.ApplyModelLayout();
        QApplication::processEvents();
        Faults faults = TabStripFaults(&f);
        EXPECT_TRUE(faults.empty()) << FaultText(faults);
        // The connection panel's Cancel lays the tabs out once more.
        f.SerialPort->Click();
        f.SetComPortCancelBtn->Click();
        QApplication::processEvents();
        faults = TabStripFaults(&f);
        EXPECT_TRUE(faults.empty()) << FaultText(faults);
        TTabSheet* settings = step.ModelClass == 1 ? f.SysConfigTab : f.SysConfigTab1;
        // QRect::right() is left plus width minus 1, so a tab directly beside the measure tab
        // starts at right() + 1. A hidden tab that still took up space between them would break
        // the equality.
        EXPECT_EQ(f.QELPage->tabBar()->tabRect(settings->PageIndex()).left(),
                  f.QELPage->tabBar()->tabRect(f.MeasureTab->PageIndex()).right() + 1);
    }
}

struct SummaryCase {
    int IOType;
    int BaudRateIndex;
    // The middle of the status line, between the model and the serial number.
    const char* LinkPart;
};

void PrintTo(const SummaryCase& c, std::ostream* os)
{
    *os << "link " << c.IOType << ", baud rate item " << c.BaudRateIndex;
}

class SummaryTest : public FormTest, public ::testing::WithParamInterface<SummaryCase>
{
};

TEST_P(SummaryTest, StatusLineNamesTheLink)
{
    const SummaryCase& c = GetParam();
    TQELForm& f = *form;
    f.ModelName = "QEL-4201";
    f.SerialNumber = "SN42";
    f.FirmwareVersionText = "1.05";
    f.IOType = c.IOType;
    // The link is chosen from IOType, so this has to follow the line that sets it.
    f.ChooseLink();
    f.BaudRateIndex = c.BaudRateIndex;
    f.QELCom->SetPortNum(3); // the port the connection opened
    f.LANIPAddressEdit->SetText("10.0.0.5");
    // The list starts at address 1, so item 6 is the address 7 expected in the GPIB case.
    f.GPIBAddress->SetItemIndex(6);
    // Another caption is set first, so that the one expected below can only come from the call
    // under test.
    f.SetCaption("other");
    f.ShowConnectionSummary();
    EXPECT_EQ(f.Caption(), "Tessivar");
    EXPECT_EQ(f.StatusBar->SimpleText(), QString("PC Software Version:1.20251126  /  Model: QEL-4201") +
                                             c.LinkPart + "  /  Serial No: SN42  /  FW Version: 1.05");
}

// Baud rate item 0 reads 9600 and item 4 reads 115200; item 7 has no rate and leaves the text
// blank after its label. The USB case sets item 4 as well, to show that the rate is left out
// there.
INSTANTIATE_TEST_SUITE_P(Links, SummaryTest,
                         ::testing::Values(SummaryCase{kIoRs232, 0, "  /  Com Port: 3  /  Baud Rate: 9600"},
                                           SummaryCase{kIoRs232, 4, "  /  Com Port: 3  /  Baud Rate: 115200"},
                                           SummaryCase{kIoRs232, 7, "  /  Com Port: 3  /  Baud Rate: "},
                                           SummaryCase{kIoUsb, 4, "  /  Com Port: 3"},
                                           SummaryCase{kIoLan, 0, "  /  LAN Address: 10.0.0.5 Port: 23"},
                                           SummaryCase{kIoGpib, 0, "  /  GPIB Address: 7"}),
                         [](const ::testing::TestParamInfo<SummaryCase>& info) {
                             // Three cases share the serial link, so the baud rate item is needed
                             // to keep the names unique.
                             return "Link" + std::to_string(info.param.IOType) + "Baud" +
                                    std::to_string(info.param.BaudRateIndex);
                         });

TEST_F(LayoutTest, UnknownLinkSetsOnlyTheCaption)
{
    form->StatusBar->SetSimpleText("kept");
    // 9 is none of the link types, so no status text is composed and the earlier one must remain.
    form->IOType = 9;
    form->ChooseLink();
    form->ShowConnectionSummary();
    EXPECT_EQ(form->StatusBar->SimpleText(), "kept");
}

struct ResizeCase {
    int ScreenWidth, ScreenHeight;
    // The expected corner of the window, which is 1210 by 730.
    int Left, Top;
};

void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << "screen " << c.ScreenWidth << "x" << c.ScreenHeight;
}

class ResizeTest : public FormTest, public ::testing::WithParamInterface<ResizeCase>
{
};

TEST_P(ResizeTest, CentresTheWindowAndItsPanels)
{
    const ResizeCase& c = GetParam();
    TScreen::SetSizeForTests(c.ScreenWidth, c.ScreenHeight);
    form->FormResize();
    // The size is set on the TScreen class and not on this form, so it has to be cleared or later
    // tests would see it.
    TScreen::ClearSizeForTests();
    // On 1920 by 1080 the window goes to (1920 - 1210) / 2 = 355 and (1080 - 730) / 2 = 175. On a
    // screen smaller than the window the result would be negative and 0 is used instead, for
    // either direction by itself: 1000 by 1080 gives 0 and 175.
    EXPECT_EQ(form->Left(), c.Left);
    EXPECT_EQ(form->Top(), c.Top);
    // The panels are centred in the window and not on the screen, so their places are the same in
    // all the cases.
    EXPECT_EQ(form->SetTrendPanel->Left(), (1210 - 260) / 2);
    EXPECT_EQ(form->SetTrendPanel->Top(), (730 - 282) / 2);
    EXPECT_EQ(form->VASkippingEditPanel1->Top(), (730 - 552) / 2);
    // The connection and loading panels stand 30 above the centre: 186 - 30 = 156 here and 335 -
    // 30 = 305 below.
    EXPECT_EQ(form->ConnectionPanel->Top(), (730 - 358) / 2 - 30);
    EXPECT_EQ(form->LoadParaPanel->Left(), (1210 - 390) / 2);
    EXPECT_EQ(form->LoadParaPanel->Top(), (730 - 60) / 2 - 30);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResizeTest,
                         ::testing::Values(ResizeCase{1920, 1080, 355, 175}, ResizeCase{1211, 731, 0, 0},
                                           ResizeCase{1000, 600, 0, 0}, ResizeCase{1000, 1080, 0, 175},
                                           ResizeCase{1920, 700, 355, 0}));

} // namespace
