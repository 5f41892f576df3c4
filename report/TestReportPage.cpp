// The Test Report page: result, configuration, history and the hidden template
// pages with their grids, and the test report twins of the settings.
#include "app/Qel.h"

#include <QVBoxLayout>

#include "measure/PageParts.h"
#include "platform/Charts.h"
#include "platform/Indicators.h"

namespace {

// Elapsed hours show four digits; a stop time holds up to 9999 hours.
constexpr int kElapsedHourDigits = 4;
constexpr int kStopHoursLimit = 9999;
// A typed limit takes at most six characters.
constexpr int kLimitEditLength = 6;

// Rows and columns count from 0 and the fixed ones are part of the counts, so 10 rows with one
// fixed row leave rows 1 to 9 for data. The two colours are the base for the whole grid; an
// OnGetCellColor handler connected later can set others for single cells.
TStringGrid* ReportGrid(QWidget* parent, const char* name, int columns, int rows, int fixedRows,
                        int fixedCols, TColor background, TColor font)
{
    auto* grid = new TStringGrid(parent, name);
    grid->SetColCount(columns);
    grid->SetRowCount(rows);
    grid->SetFixedRows(fixedRows);
    grid->SetFixedCols(fixedCols);
    grid->SetCellColors(background, font);
    // The flag replaces whatever alignment was passed in, and row and column are ignored, so
    // captions and data are centred alike.
    grid->OnGetAlignment = [](int, int, Qt::Alignment& align) { align = Qt::AlignHCenter; };
    return grid;
}

// A panel filling its page, whatever room the page control leaves it.
TPanel* PagePanel(QWidget* parent, const char* name)
{
    auto* panel = new TPanel(parent, name);
    // Constructing the layout with the parent installs it there. A Qt widget takes only one
    // layout, so this function may be called once for a given parent, and not for one that already
    // has a layout.
    auto* fill = new QVBoxLayout(parent);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(panel);
    return panel;
}

// Widths go to the columns from 0 upwards in list order. The list must not be longer than the
// column count; a shorter one leaves the remaining columns as they were.
void SetColWidths(TStringGrid* grid, std::initializer_list<int> widths)
{
    int column = 0;
    for (int width : widths)
        grid->SetColWidth(column++, width);
}

// Both ends are included and the number written is the row index itself, so callers start at 1 to
// leave header row 0 alone.
void NumberRows(TStringGrid* grid, int from, int to)
{
    for (int row = from; row <= to; ++row)
        grid->SetCells(0, row, QString::number(row));
}

const QStringList ResultHeaders = {"Item",    "Function", "Max.Limit", "Min.Limit",
                                   "Average", "Maximum",  "Minimum",   "Status"};

// Expects a grid of 8 columns and 10 rows: row 0 takes the headers and column 0 of rows 1 to 9 the
// item numbers. The live, history and template result grids share it, which keeps their columns
// identical.
void WriteResultGridFrame(TStringGrid* grid)
{
    // The bound has to match the length of ResultHeaders, since indexing a QStringList past its
    // end is an error.
    for (int column = 0; column < 8; ++column)
        grid->SetCells(column, 0, ResultHeaders[column]);
    NumberRows(grid, 1, 9);
    SetColWidths(grid, {60, 140, 100, 100, 100, 100, 100, 80});
}

// Captions go into column 0 by row number, so blank rows such as 1, 5 to 7 and 16 need no entry.
// The grids passed in have 28 rows, which leaves 25 to 27 without a caption.
void WriteResultConfigCaptions(TStringGrid* grid)
{
    // These row numbers are a layout shared by three grids. Code that fills the value columns has
    // to use the same numbers, so moving a caption means moving its value too.
    const std::pair<int, const char*> captions[] = {
        {0, "Test Report No:"},
        {2, "Customer"},
        {3, "Name:"},
        {4, "Address:"},
        {8, "Unit Under Test"},
        {9, "Manufacturer:"},
        {10, "Description:"},
        {11, "Model:"},
        {12, "Serial Number:"},
        {13, "Rated Voltage:"},
        {14, "Rated Frequency:"},
        {15, "Documentation Ref:"},
        {17, "Test Conditions"},
        {18, "Time of Test: "},
        {19, "Test Voltage: "},
        {20, "Test Frequency:"},
        {21, "Voltage Distortion:"},
        {22, "Voltage Crest Factor:"},
        {23, "Temperature: "},
        {24, "Humidity: "},
    };
    for (const auto& [row, text] : captions)
        grid->SetCells(0, row, QString::fromLatin1(text));
    SetColWidths(grid, {200, 200, 200, 200});
}

} // namespace

// Builds from the outside in, because each constructor takes its parent; TestReportTab and
// QELFormPanel must therefore exist beforehand. Most positions are fixed pixels within the parent,
// while panels from PagePanel follow the size of their page. Starting values are set here, and
// ConnectReportEvents, which goes through the pointers stored here, has to run afterwards.
void TQELForm::BuildTestReportPage()
{
    TestReportPage = new TPageControl(TestReportTab, "TestReportPage");
    TestReportPage->SetBounds(0, 0, 1196, 630);
    TestReportResultTab =
        new TTabSheet(TestReportPage, "TestReportResultTab", QStringLiteral("Measure Result "));
    ReportConfigTab = new TTabSheet(TestReportPage, "ReportConfigTab", QStringLiteral("Configuration"));
    HistoryTab = new TTabSheet(TestReportPage, "HistoryTab", QStringLiteral("History Record "));
    TestReportTempTab = new TTabSheet(TestReportPage, "TestReportTempTab", QStringLiteral("Temp"));

    // Measure result
    TestReportGroupBox = new TGroupBox(TestReportResultTab, "TestReportGroupBox");
    TestReportGroupBox->SetBounds(0, 0, 1190, 600);
    TestReportResultPage = new TPageControl(TestReportGroupBox, "TestReportResultPage");
    TestReportResultPage->SetBounds(4, 60, 900, 536);
    ReportResultMeasTab =
        new TTabSheet(TestReportResultPage, "ReportResultMeasTab", QStringLiteral("Measure "));
    ReportResultGraphTab =
        new TTabSheet(TestReportResultPage, "ReportResultGraphTab", QStringLiteral("Graph"));
    // The grids go on this panel and not on the tab sheet: the sheet's layout sizes the panel,
    // while the panel's children keep the bounds given to them.
    TestReportResultMeasPanel = PagePanel(ReportResultMeasTab, "TestReportResultMeasPanel");
    ReportResultMeasGrid =
        ReportGrid(TestReportResultMeasPanel, "ReportResultMeasGrid", 8, 10, 1, 1, clBlack, clLime);
    ReportResultMeasGrid->SetBounds(4, 4, 880, 240);
    ReportResultMeasGrid->SetFixedColor(clAqua);
    WriteResultGridFrame(ReportResultMeasGrid);
    // There is no fixed row because the captions begin in row 0; the one fixed column holds them.
    ReportResultConfigGrid =
        ReportGrid(TestReportResultMeasPanel, "ReportResultConfigGrid", 4, 28, 0, 1, clBlack, clLime);
    ReportResultConfigGrid->SetBounds(4, 250, 880, 250);
    WriteResultConfigCaptions(ReportResultConfigGrid);
    TestReportResultGraphPanel = PagePanel(ReportResultGraphTab, "TestReportResultGraphPanel");
    ReportChart = new TChart(TestReportResultGraphPanel, "ReportChart");
    ReportChart->SetBounds(4, 4, 880, 490);
    ReportChart->SetTitle(QStringLiteral("Power Graph"));
    ReportChart->SetPointLabels(true);
    // A long run appends many points; they are drawn together between two ticks.
    ReportChart->SetDeferredDrawing(true);
    ReportChart->AddSeries(TSeriesKind::Line)->SetColor(clFuchsia);
    ReportChart->BottomAxis()->SetTitle(QStringLiteral("(Time)"));
    // Time runs from the first point; its end follows the points.
    ReportChart->BottomAxis()->SetMinMax(0, 1);
    ReportChart->BottomAxis()->SetAutomaticMinimum(false);
    ReportChart->LeftAxis()->SetTitle(QStringLiteral("(W)"));
    ReportChart->LeftAxis()->SetLabelFormat(QStringLiteral("%g"));

    ReportMeasStatusLightGroupBox = new TGroupBox(TestReportGroupBox, "ReportMeasStatusLightGroupBox");
    ReportMeasStatusLightGroupBox->SetBounds(910, 60, 270, 100);
    ReportMeasStatusLightGroupBox->SetCaption(QStringLiteral("Status"));
    // A lamp is a text label that starts in grey. Top and size are the same for all of them, so
    // only the name, caption and left edge vary.
    auto lamp = [](QWidget* parent, const char* name, const char* caption, int left) {
        auto* label = new TLabel(parent, name);
        label->SetCaption(QString::fromLatin1(caption));
        label->SetBounds(left, 50, 40, 16);
        label->SetFontColor(clGray);
        return label;
    };
    ReportMeasPVStatusLab = lamp(ReportMeasStatusLightGroupBox, "ReportMeasPVStatusLab", "P_V", 10);
    ReportMeasPIStatusLab = lamp(ReportMeasStatusLightGroupBox, "ReportMeasPIStatusLab", "P_I", 60);
    // Lies exactly over the first status box, with the same two captions, and starts hidden so
    // that only the first is seen. Code that shows one of them has to hide the other.
    ReportMeasStatusLightGroupBox1 = new TGroupBox(TestReportGroupBox, "ReportMeasStatusLightGroupBox1");
    ReportMeasStatusLightGroupBox1->SetBounds(910, 60, 270, 100);
    ReportMeasStatusLightGroupBox1->SetCaption(QStringLiteral("Status"));
    ReportMeasStatusLightGroupBox1->SetVisible(false);
    ReportMeasPVStatusLab1 = lamp(ReportMeasStatusLightGroupBox1, "ReportMeasPVStatusLab1", "P_V", 10);
    ReportMeasPIStatusLab1 = lamp(ReportMeasStatusLightGroupBox1, "ReportMeasPIStatusLab1", "P_I", 60);

    // Range readouts of the test report
    ReportMeasVoltRangeGroupBox = BuildRangeReadout(
        TestReportGroupBox, "ReportMeasVoltRangeGroupBox", "ReportMeasVoltRangeLab",
        "ReportMeasVoltRangeUnitLab", "ReportMeasVoltRangeAutoLab", "V-Range", "V", 910, 240,
        ReportMeasVoltRangeLab, ReportMeasVoltRangeUnitLab, ReportMeasVoltRangeAutoLab);
    ReportMeasCurrentRangeGroupBox = BuildRangeReadout(
        TestReportGroupBox, "ReportMeasCurrentRangeGroupBox", "ReportMeasCurrentRangeLab",
        "ReportMeasCurrentRangeUnitLab", "ReportMeasCurrentRangeAutoLab", "I-Range", "A", 910, 296,
        ReportMeasCurrentRangeLab, ReportMeasCurrentRangeUnitLab, ReportMeasCurrentRangeAutoLab);

    TestReportStartBtn = new TButton(TestReportGroupBox, "TestReportStartBtn");
    TestReportStartBtn->SetCaption(QStringLiteral("Start"));
    TestReportStopBtn = new TButton(TestReportGroupBox, "TestReportStopBtn");
    TestReportStopBtn->SetCaption(QStringLiteral("Stop"));
    TestReportSaveBtn = new TButton(TestReportGroupBox, "TestReportSaveBtn");
    TestReportSaveBtn->SetCaption(QStringLiteral("Save"));
    TestReportClearBtn = new TButton(TestReportGroupBox, "TestReportClearBtn");
    TestReportClearBtn->SetCaption(QStringLiteral("Clear"));
    TestReportPrintSetupbtn = new TButton(TestReportGroupBox, "TestReportPrintSetupbtn");
    TestReportPrintSetupbtn->SetCaption(QStringLiteral("Print...."));
    TestReportToMainTestBtn = new TButton(TestReportGroupBox, "TestReportToMainTestBtn");
    TestReportToMainTestBtn->SetCaption(QStringLiteral("Main Test Monitor"));
    int left = 10;
    // The buttons start 110 apart from 10 on, so a width of 100 leaves a gap of 10. The last one
    // starts at 560 and is 150 wide for its longer caption; a button added after it would overlap
    // it with this step.
    for (TButton* button : {TestReportStartBtn, TestReportStopBtn, TestReportSaveBtn, TestReportClearBtn,
                            TestReportPrintSetupbtn, TestReportToMainTestBtn}) {
        button->SetBounds(left, 18, button == TestReportToMainTestBtn ? 150 : 100, 34);
        left += 110;
    }
    ReportTestHH = new TDigitReadout(TestReportGroupBox, "ReportTestHH", kElapsedHourDigits);
    ReportTestMM = new TDigitReadout(TestReportGroupBox, "ReportTestMM", 2);
    ReportTestSS = new TDigitReadout(TestReportGroupBox, "ReportTestSS", 2);
    // The running left edge is used again: the readouts begin at 910, 1000 and 1090, and the last
    // ends at 1170, inside the group box of width 1190.
    left = 910;
    for (TDigitReadout* digits : {ReportTestHH, ReportTestMM, ReportTestSS}) {
        // Leading zeros keep the number of digits steady, so 7 hours, 5 minutes and 9 seconds read
        // 0007, 05 and 09.
        digits->SetLeadingZero(true);
        digits->SetBounds(left, 180, 80, 40);
        left += 90;
    }

    // Configuration
    TestReportConfigPage = new TPageControl(ReportConfigTab, "TestReportConfigPage");
    TestReportConfigPage->SetBounds(0, 0, 1190, 600);
    TestReportConfigTab =
        new TTabSheet(TestReportConfigPage, "TestReportConfigTab", QStringLiteral("Report "));
    SysTemConfigTab = new TTabSheet(TestReportConfigPage, "SysTemConfigTab", QStringLiteral("System "));
    // Two sheets carry the same caption but hold different twins: voltage and current ranges on
    // the first, the external ranges, ratio and range skipping on the second.
    SysTemConfigTab1 = new TTabSheet(TestReportConfigPage, "SysTemConfigTab1", QStringLiteral("System "));
    TestReportConfigPanel = PagePanel(TestReportConfigTab, "TestReportConfigPanel");
    // The parent is the panel just made, since the tab sheet already has its layout. Each of the
    // two panels fills the one around it.
    TestReportConfigTestReportPanel = PagePanel(TestReportConfigPanel, "TestReportConfigTestReportPanel");
    TestReportNoEdit = new TEdit(TestReportConfigTestReportPanel, "TestReportNoEdit");
    TestReportNoEdit->SetBounds(120, 24, 220, 22);
    TestReportNoEdit->SetLabelCaption(QStringLiteral("Test Report No:"));
    TestReportConfigGrid =
        ReportGrid(TestReportConfigTestReportPanel, "TestReportConfigGrid", 2, 22, 0, 1, clBlack, clLime);
    TestReportConfigGrid->SetBounds(8, 56, 420, 510);
    SetColWidths(TestReportConfigGrid, {150, 250});
    // Editing is switched on for the grid as a whole; the OnCanEditCell handler connected later
    // decides about single cells.
    TestReportConfigGrid->SetEditing(true);
    // One entry for each grid row, blanks included, so adding or removing a caption also changes
    // the row count, the loop bound and the row numbers the cell handlers receive. Compared with
    // WriteResultConfigCaptions, rows are 2 lower up to Address and 3 lower from Unit Under Test
    // on: Customer is row 0 here and 2 there, Humidity 21 here and 24 there.
    const char* configCaptions[] = {"Customer",
                                    "Name:",
                                    "Address:",
                                    "",
                                    "",
                                    "Unit Under Test",
                                    "Manufacturer:",
                                    "Description:",
                                    "Model:",
                                    "Serial Number:",
                                    "Rated Voltage:",
                                    "Rated Frequency:",
                                    "Documentation ref:",
                                    "",
                                    "Test Conditions",
                                    "Time of Test: ",
                                    "Test Voltage: ",
                                    "Test Frequency:",
                                    "Voltage Distortion:",
                                    "Voltage Crest Factor:",
                                    "Temperature: ",
                                    "Humidity: "};
    for (int row = 0; row < 22; ++row)
        TestReportConfigGrid->SetCells(0, row, QString::fromLatin1(configCaptions[row]));
    TestReportConfig1Grid =
        ReportGrid(TestReportConfigTestReportPanel, "TestReportConfig1Grid", 2, 9, 0, 1, clBlack, clLime);
    TestReportConfig1Grid->SetBounds(440, 56, 360, 230);
    TestReportConfig1Grid->SetEditing(true);
    // Nine entries for nine rows; the empty strings keep rows 3 and 6 without a caption and the
    // later ones in place.
    const char* config1Captions[] = {"Issuer",       "Name:", "Address:",     "",          "Date of issue:",
                                     "Test Method:", "",      "Test Officer", "Full Name:"};
    for (int row = 0; row < 9; ++row)
        TestReportConfig1Grid->SetCells(0, row, QString::fromLatin1(config1Captions[row]));
    ReportLimitGrid =
        ReportGrid(TestReportConfigTestReportPanel, "ReportLimitGrid", 6, 10, 1, 1, clBlack, clLime);
    ReportLimitGrid->SetBounds(440, 296, 600, 240);
    ReportLimitGrid->SetFixedColor(clMoneyGreen);
    ReportLimitGrid->SetEditing(true);
    ReportLimitGrid->SetMaxEditLength(kLimitEditLength);
    // A printf-style format with four decimals, under which 1.5 becomes 1.5000.
    ReportLimitGrid->SetFloatFormat(QStringLiteral("%.4f"));
    TGridNavigation limitKeys;
    // The struct is local, so its options have to be complete when it is handed to SetNavigation.
    // Those not named here keep their defaults.
    limitKeys.AdvanceOnEnter = true;
    ReportLimitGrid->SetNavigation(limitKeys);
    SetColWidths(ReportLimitGrid, {50, 140, 100, 60, 100, 60});
    // The unit columns 3 and 5 stand to the right of the limits they belong to, in columns 2 and
    // 4.
    const QStringList limitHeaders = {"Item", "Function", "Max.Limit", "unit", "Min.Limit", "unit"};
    for (int column = 0; column < 6; ++column)
        ReportLimitGrid->SetCells(column, 0, limitHeaders[column]);
    NumberRows(ReportLimitGrid, 1, 9);
    TestReportMethodGroup = new TRadioGroup(TestReportConfigTestReportPanel, "TestReportMethodGroup");
    TestReportMethodGroup->SetBounds(820, 56, 220, 44);
    TestReportMethodGroup->SetCaption(QStringLiteral("Test Method"));
    TestReportMethodGroup->SetColumns(2);
    TestReportMethodGroup->Items().Assign({"Average", "Sampling"});
    // Comes after the items, since an index can only select an item that is already there. The
    // group's click handler is attached later, so this first choice of Average does not reach it.
    TestReportMethodGroup->SetItemIndex(0);
    ReportStopTimeGroupBox = new TGroupBox(TestReportConfigTestReportPanel, "ReportStopTimeGroupBox");
    ReportStopTimeGroupBox->SetBounds(820, 108, 220, 60);
    ReportStopTimeGroupBox->SetCaption(QStringLiteral("Stop Time (hhhh:mm:ss)"));
    // The lambda reads the group box through this, so the box has to be created before the first
    // call. The edits start with the text 0 instead of empty, so an untouched field still holds a
    // number.
    auto stopEdit = [this](const char* name, const char* caption, int left, int maxLength) {
        auto* edit = new TEdit(ReportStopTimeGroupBox, name);
        edit->SetBounds(left, 26, 40, 22);
        edit->SetNumeric(kStopHoursLimit);
        edit->SetMaxLength(maxLength);
        edit->SetText(QStringLiteral("0"));
        edit->SetLabelCaption(QString::fromLatin1(caption));
        edit->SetLabelLeft(true);
        return edit;
    };
    // Left edges of 30, 100 and 170 with edits 40 wide leave 30 free before each edit for the
    // label on its left.
    ReportStopHHEdit = stopEdit("ReportStopHHEdit", "HH", 30, 4);
    ReportStopMMEdit = stopEdit("ReportStopMMEdit", "MM", 100, 4);
    ReportStopSSEdit = stopEdit("ReportStopSSEdit", "SS", 170, 2);
    TestReportConfigDefaultBtn = new TButton(TestReportConfigTestReportPanel, "TestReportConfigDefaultBtn");
    TestReportConfigDefaultBtn->SetCaption(QStringLiteral("Default"));
    TestReportConfigLoadBtn = new TButton(TestReportConfigTestReportPanel, "TestReportConfigLoadBtn");
    TestReportConfigLoadBtn->SetCaption(QStringLiteral("Load"));
    TestReportConfigSaveBtn = new TButton(TestReportConfigTestReportPanel, "TestReportConfigSaveBtn");
    TestReportConfigSaveBtn->SetCaption(QStringLiteral("Save"));
    left = 820;
    for (TButton* button : {TestReportConfigDefaultBtn, TestReportConfigLoadBtn, TestReportConfigSaveBtn}) {
        button->SetBounds(left, 180, 100, 30);
        left += 110;
    }
    TestReportConfigNewBtn = new TButton(TestReportConfigTestReportPanel, "TestReportConfigNewBtn");
    TestReportConfigNewBtn->SetCaption(QStringLiteral("New"));
    TestReportConfigNewBtn->SetBounds(820, 220, 100, 30);

    // Twin settings pages of the test report
    TestReportConfigSysPanel = PagePanel(SysTemConfigTab, "TestReportConfigSysPanel");
    TestReportVoltRange = new TRadioGroup(TestReportConfigSysPanel, "TestReportVoltRange");
    TestReportVoltRange->SetBounds(74, 46, 488, 60);
    TestReportVoltRange->SetCaption(QStringLiteral("Voltage Range"));
    TestReportVoltRange->SetColumns(6);
    // The order of the items matters as much as their text: a twin copy of the item kind transfers
    // only the index, so both sides must list their ranges in the same order. Index 3 here is
    // 150V.
    TestReportVoltRange->Items().Assign({"15V", "30V", "60V", "150V", "300V", "600V"});
    TestReportCurrentRange = new TRadioGroup(TestReportConfigSysPanel, "TestReportCurrentRange");
    TestReportCurrentRange->SetBounds(74, 108, 488, 76);
    TestReportCurrentRange->SetCaption(QStringLiteral("Current Range"));
    TestReportCurrentRange->SetColumns(6);
    // Twelve items over six columns make two rows, hence a height of 76 where the single row of
    // voltages has 60.
    TestReportCurrentRange->Items().Assign(
        {"5mA", "10mA", "20mA", "50mA", "100mA", "200mA", "500mA", "1A", "2A", "5A", "10A", "20A"});

    TestReportConfigSysPanel1 = PagePanel(SysTemConfigTab1, "TestReportConfigSysPanel1");
    TestReportExt1Range = new TRadioGroup(TestReportConfigSysPanel1, "TestReportExt1Range");
    TestReportExt1Range->SetBounds(74, 190, 140, 44);
    TestReportExt1Range->SetCaption(QStringLiteral("Ext1 Range"));
    TestReportExt1Range->SetColumns(3);
    TestReportExt2Range = new TRadioGroup(TestReportConfigSysPanel1, "TestReportExt2Range");
    TestReportExt2Range->SetBounds(220, 190, 346, 44);
    TestReportExt2Range->SetCaption(QStringLiteral("Ext2 Range"));
    TestReportExt2Range->SetColumns(6);
    TestReportExtSetupGroupBox = new TGroupBox(TestReportConfigSysPanel1, "TestReportExtSetupGroupBox");
    TestReportExtSetupGroupBox->SetBounds(620, 84, 560, 86);
    TestReportExtSetupGroupBox->SetCaption(QStringLiteral("External"));
    TestReportRatioGroupBox = new TGroupBox(TestReportConfigSysPanel1, "TestReportRatioGroupBox");
    TestReportRatioGroupBox->SetBounds(620, 10, 560, 70);
    TestReportRatioGroupBox->SetCaption(QStringLiteral("Ratio"));
    TestReportVAExtConfigCheckBox = new TCheckBox(TestReportConfigSysPanel1, "TestReportVAExtConfigCheckBox");
    TestReportVAExtConfigCheckBox->SetBounds(74, 250, 420, 20);
    TestReportVAExtConfigCheckBox->SetCaption(
        QStringLiteral("Voltage / Current / External Range Skipping Config"));

    // History
    TestReportHistoryPage = new TPageControl(HistoryTab, "TestReportHistoryPage");
    TestReportHistoryPage->SetBounds(0, 0, 1190, 600);
    HistoryMeasTab = new TTabSheet(TestReportHistoryPage, "HistoryMeasTab", QStringLiteral("Measure"));
    HistoryGraphTab = new TTabSheet(TestReportHistoryPage, "HistoryGraphTab", QStringLiteral("Graph"));
    // Same shape and frame as the live result grid, but black on white. A value keeps the same row
    // and column in both, so code can address them alike.
    HistoryReportResultMeasGrid =
        ReportGrid(HistoryMeasTab, "HistoryReportResultMeasGrid", 8, 10, 1, 1, clWhite, clBlack);
    HistoryReportResultMeasGrid->SetBounds(4, 4, 880, 240);
    WriteResultGridFrame(HistoryReportResultMeasGrid);
    HistoryReportResultConfigGrid =
        ReportGrid(HistoryMeasTab, "HistoryReportResultConfigGrid", 4, 28, 0, 1, clWhite, clBlack);
    HistoryReportResultConfigGrid->SetBounds(4, 250, 880, 300);
    WriteResultConfigCaptions(HistoryReportResultConfigGrid);

    // Template (never shown)
    TestReportTempPage = new TPageControl(TestReportTempTab, "TestReportTempPage");
    TestReportTempPage->SetBounds(0, 0, 1190, 600);
    TempAllTab = new TTabSheet(TestReportTempPage, "TempAllTab", QStringLiteral("All Result"));
    TempSeparateTab = new TTabSheet(TestReportTempPage, "TempSeparateTab", QStringLiteral("Separate Result"));
    // Without fixed rows or columns, all 39 rows of 8 cells are ordinary cells counted from 0.
    // Unlike the grids around it, it gets no captions here, so whatever fills it also has to write
    // the headings.
    TestReportTempGrid = ReportGrid(TempAllTab, "TestReportTempGrid", 8, 39, 0, 0, clWhite, clBlack);
    TestReportTempGrid->SetBounds(4, 4, 1170, 560);
    ReportResultConfigGrid1 =
        ReportGrid(TempSeparateTab, "ReportResultConfigGrid1", 4, 28, 0, 1, clWhite, clBlack);
    ReportResultConfigGrid1->SetBounds(4, 4, 880, 300);
    WriteResultConfigCaptions(ReportResultConfigGrid1);
    ReportResultMeasGrid1 =
        ReportGrid(TempSeparateTab, "ReportResultMeasGrid1", 8, 10, 1, 1, clWhite, clBlack);
    ReportResultMeasGrid1->SetBounds(4, 310, 880, 240);
    WriteResultGridFrame(ReportResultMeasGrid1);

    // ReportTestSavePanel
    ReportTestSavePanel = new TPanel(QELFormPanel, "ReportTestSavePanel");
    // The parent is the form's panel and not the report page, so its position counts from the form
    // panel and a change of report tab does not hide it. It starts hidden.
    ReportTestSavePanel->SetBounds(400, 250, 400, 150);
    ReportTestSavePanel->setVisible(false);
    BuildReportResultControls();
}

// Attaches handlers to the widgets BuildTestReportPage has made, and to TestReportItem2 and
// ReportTestTimer, which must exist as well. The lambdas hold the bare this pointer, so none of
// these events may fire once the form is gone.
void TQELForm::ConnectReportEvents()
{
    TestReportItem2->OnClick = [this] { TestReportItem2Click(); };
    TestReportToMainTestBtn->OnClick = [this] { TestReportToMainTestBtnClick(); };
    TestReportPage->OnChange = [this] { TestReportPageChange(); };
    TestReportConfigPage->OnChange = [this] { TestReportConfigPageChange(); };
    TestReportClearBtn->OnClick = [this] { TestReportClearBtnClick(); };
    TestReportStartBtn->OnClick = [this] { TestReportStartBtnClick(); };
    TestReportStopBtn->OnClick = [this] { TestReportStopBtnClick(); };
    TestReportMethodGroup->OnClick = [this] { TestReportMethodGroupClick(); };
    TestReportConfigDefaultBtn->OnClick = [this] { TestReportConfigDefaultBtnClick(); };
    TestReportConfigLoadBtn->OnClick = [this] { TestReportConfigLoadBtnClick(); };
    TestReportConfigSaveBtn->OnClick = [this] { TestReportConfigSaveBtnClick(); };
    TestReportConfigNewBtn->OnClick = [this] { TestReportConfigNewBtnClick(); };
    ReportTestTimer->OnTimer = [this] { ReportTestTimerTimer(); };
    ConnectReportResultEvents();

    ReportStopHHEdit->OnExit = [this] { ReportStopHHEditExit(); };
    ReportStopMMEdit->OnExit = [this] { ReportStopMMEditExit(); };
    ReportStopSSEdit->OnExit = [this] { ReportStopSSEditExit(); };
    // The event passes a char and the handler is given an int, so the key goes through a local
    // variable. Whatever the handler does to that variable ends there: Key is not written back.
    // The minute and second edits work the same way.
    ReportStopHHEdit->OnKeyPress = [this](char& Key) {
        int code = Key;
        ReportStopHHEditKeyDown(code);
    };
    ReportStopMMEdit->OnKeyPress = [this](char& Key) {
        int code = Key;
        ReportStopMMEditKeyDown(code);
    };
    ReportStopSSEdit->OnKeyPress = [this](char& Key) {
        int code = Key;
        ReportStopSSEditKeyDown(code);
    };

    // Mind the argument order: this event gives the row before the column, while OnGetEditorType,
    // OnComboChange and OnCellEdited of the limit grid give the column first. All of them are
    // ints, so a swap compiles without a word, and row 2, column 1 would be taken for row 1,
    // column 2.
    TestReportConfigGrid->OnCanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        TestReportConfigGridCanEditCell(ARow, ACol, CanEdit);
    };
    TestReportConfig1Grid->OnCanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        TestReportConfig1GridCanEditCell(ARow, ACol, CanEdit);
    };
    // The colours go back through the two references; when the handler leaves them alone, the cell
    // keeps what the grid passed in.
    TestReportConfigGrid->OnGetCellColor = [this](int ARow, int ACol, TColor& Background, TColor& FontColor) {
        TestReportConfigGridGetCellColor(ARow, ACol, Background, FontColor);
    };
    TestReportConfig1Grid->OnGetCellColor = [this](int ARow, int ACol, TColor& Background,
                                                   TColor& FontColor) {
        TestReportConfig1GridGetCellColor(ARow, ACol, Background, FontColor);
    };
    // The live grid, lime on black, has a colour handler of its own; the two black on white grids
    // with the same captions share another one below.
    ReportResultConfigGrid->OnGetCellColor = [this](int ARow, int ACol, TColor& Background,
                                                    TColor& FontColor) {
        ReportResultConfigGridGetCellColor(ARow, ACol, Background, FontColor);
    };
    // The lambda captures this but not the grid, so the handler cannot tell which of the two is
    // being drawn. Its colours have to suit both and can depend only on the cell and the form's
    // state.
    for (TStringGrid* grid : {ReportResultConfigGrid1, HistoryReportResultConfigGrid})
        grid->OnGetCellColor = [this](int ARow, int ACol, TColor& Background, TColor& FontColor) {
            ReportResultConfigGrid1GetCellColor(ARow, ACol, Background, FontColor);
        };
    ReportResultMeasGrid->OnGetCellColor = [this](int ARow, int ACol, TColor& Background, TColor& FontColor) {
        ReportResultMeasGridGetCellColor(ARow, ACol, Background, FontColor);
    };
    TestReportTempGrid->OnGetCellColor = [this](int ARow, int ACol, TColor& Background, TColor& FontColor) {
        TestReportTempGridGetCellColor(ARow, ACol, Background, FontColor);
    };

    // The events from here on cover the editing of a limit cell: which editor it gets, whether it
    // may be edited, and the result, which arrives as a combo choice or as edited text.
    ReportLimitGrid->OnGetEditorType = [this](int ACol, int ARow, TEditorType& AEditor) {
        ReportLimitGridGetEditorType(ACol, ARow, AEditor);
    };
    ReportLimitGrid->OnCanEditCell = [this](int ARow, int ACol, bool& CanEdit) {
        ReportLimitGridCanEditCell(ARow, ACol, CanEdit);
    };
    ReportLimitGrid->OnComboChange = [this](int ACol, int ARow, int AItemIndex, const QString& ASelection) {
        ReportLimitGridComboChange(ACol, ARow, AItemIndex, ASelection);
    };
    ReportLimitGrid->OnCellEdited = [this](int ACol, int ARow, const QString& Value) {
        ReportLimitGridSetEditText(ACol, ARow, Value);
    };
    // Key itself is handed on here, without the local copy used for the stop time edits.
    ReportLimitGrid->OnKeyDown = [this](int& Key) { ReportLimitGridKeyDown(Key); };
    ReportLimitGrid->OnClick = [this] { ReportLimitGridClick(); };
    ReportLimitGrid->OnExit = [this] { ReportLimitGridExit(); };
}
