// The fixed texts of the test report grids and the report's default header.
#include "app/Qel.h"

#include <QDateTime>

#include "platform/Charts.h"
#include "platform/Clock.h"
#include "platform/Indicators.h"

namespace {

// One label with the grid row it goes to, so a table can leave rows out.
struct RowText {
    int Row;
    const char* Text;
};

// Labels of column 0 in the report grid. Their values go beside them in column 1, so the rows must
// agree with the targets in kCustomerRows.
const RowText TempColumn0[] = {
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
    {18, "Time of Test:"},
    {19, "Test Voltage:"},
    {20, "Test Frequency:"},
    {21, "Voltage Distortion:"},
    {22, "Voltage Crest Factor:"},
    {23, "Temperature:"},
    {24, "Humidity:"},
};

// Labels of column 2, with their values beside them in column 3. The rows must agree with
// kIssuerRows, kValueRows3 and the instrument cells that SetTestReportDefaults fills.
const RowText TempColumn2[] = {
    {2, "Issuer"},
    {3, "Name:"},
    {4, "Address:"},
    {6, "Date of issue:"},
    {8, "Reference Instrument"},
    {9, "Manufacturer:"},
    {10, "Description:"},
    {11, "Model:"},
    {12, "Serial Number:"},
    {13, "Firmware Version:"},
    {14, "Test Software:"},
    {17, "Test Summary"},
    {18, "Average Power:"},
    {19, "Power Limit:"},
    {20, "Test Period:"},
    {21, "Test Method:"},
    {22, "Test Status:"},
    {26, "Test Officer"},
    {27, "Full Name:"},
};

// Entry 0 belongs to limit row 1, so this table and LimitUnits are both read with row - 1 and must
// keep the same order.
const char* const LimitItems[] = {"Power",
                                  "Voltage",
                                  "Current",
                                  "Frequency",
                                  "Power Factor",
                                  "Voltage Crest Factor",
                                  "Current Crest Factor",
                                  "Voltage THD",
                                  "Result Interval"};

// Units of the limit rows 1-9 (rows 5-7 have none).
const char* const LimitUnits[] = {"mW", "V", "mA", "Hz", "", "", "", "%", "S"};

// Puts the limit grid back to zero limits. Columns 2 and 3 are the maximum and its unit, 4 and 5
// the minimum and its unit, the pairs that PrepareReportResult hands to LimitText.
void WriteLimitUnitsAndValues(TStringGrid* grid)
{
    for (int row = 1; row <= 9; ++row) {
        grid->SetCells(3, row, QString::fromLatin1(LimitUnits[row - 1]));
        grid->SetCells(5, row, QString::fromLatin1(LimitUnits[row - 1]));
    }
    for (int row = 1; row <= 9; ++row) {
        grid->SetCells(2, row, QStringLiteral("0.0000"));
        grid->SetCells(4, row, QStringLiteral("0.0000"));
    }
}

} // namespace

// Writes each label to one grid and copies it from there to the others, so the texts have one
// source. The report grid's column 2 and the limit grid's item names must be filled before the
// loops that copy them.
void TQELForm::InitTestReportTemplateGrid()
{
    for (const RowText& label : TempColumn0)
        TestReportTempGrid->SetCells(0, label.Row, QString::fromLatin1(label.Text));
    for (const RowText& label : TempColumn2)
        TestReportTempGrid->SetCells(2, label.Row, QString::fromLatin1(label.Text));
    for (int row = 0; row <= 27; ++row)
        for (TStringGrid* grid :
             {ReportResultConfigGrid, ReportResultConfigGrid1, HistoryReportResultConfigGrid})
            grid->SetCells(2, row, TestReportTempGrid->Cells(2, row));

    for (int row = 1; row <= 9; ++row)
        ReportLimitGrid->SetCells(1, row, QString::fromLatin1(LimitItems[row - 1]));
    WriteLimitUnitsAndValues(ReportLimitGrid);
    for (int row = 1; row <= 9; ++row)
        for (TStringGrid* grid : {ReportResultMeasGrid, ReportResultMeasGrid1, HistoryReportResultMeasGrid})
            grid->SetCells(1, row, ReportLimitGrid->Cells(1, row));

    // Row 29 is the heading of the limit part; rows 30 to 38 below it are numbered 1 to 9.
    TestReportTempGrid->SetCells(0, 29, QStringLiteral("Item"));
    for (int row = 30; row <= 38; ++row)
        TestReportTempGrid->SetCells(0, row, QString::number(row - 29));
    // The headings come from row 0 of ReportResultMeasGrid, which this method does not write, so
    // they must be set before it runs.
    for (int column = 1; column <= 7; ++column)
        TestReportTempGrid->SetCells(column, 29, ReportResultMeasGrid->Cells(column, 0));
    for (int row = 1; row <= 9; ++row)
        TestReportTempGrid->SetCells(1, row + 29, ReportLimitGrid->Cells(1, row));
}

void TQELForm::SetTestReportDefaults()
{
    // One reading serves the report number, the time of test and the date of issue, so they agree
    // even when the second or the day changes meanwhile.
    const QDateTime now = WallClockNow();
    TestReportNoEdit->SetText("Temp-" + now.toString(QStringLiteral("yyyyMMddHHmmss")));
    // Average with 0:20:00, or 1200 s, the same stop time that TestReportMethodGroupClick sets for
    // this method.
    TestReportMethodGroup->SetItemIndex(0);
    ReportStopHHEdit->SetText(QStringLiteral("0"));
    ReportStopMMEdit->SetText(QStringLiteral("20"));
    ReportStopSSEdit->SetText(QStringLiteral("0"));

    const RowText customer[] = {
        {1, "Appliance Test Co"},
        {2, "Morvel,Kastria"},
        {3, ""},
        {6, "Temp"},
        {7, "Temp USB Charger"},
        {8, "Temp-USB"},
        {9, "Temp-0001"},
        {10, "100-240V"},
        {11, "50/60Hz"},
        {12, ""},
        {16, "230V "},
        {17, "60Hz "},
        {18, "< 2% THC"},
        {19, "1.39 < Vcf < 1.49"},
        {21, "< 75%"},
    };
    for (const RowText& cell : customer)
        TestReportConfigGrid->SetCells(1, cell.Row, QString::fromLatin1(cell.Text));
    TestReportConfigGrid->SetCells(1, 15, now.toString(QStringLiteral("yyyy/MM/dd-HH:mm:ss")));
    // The degree and plus-minus signs take two bytes each in UTF-8, so this cell needs fromUtf8
    // and cannot go through the Latin-1 table above.
    TestReportConfigGrid->SetCells(1, 20, QString::fromUtf8("23\u00B0C \u00B13\u00B0C"));

    TestReportConfig1Grid->SetCells(1, 1, QStringLiteral("Vesko"));
    TestReportConfig1Grid->SetCells(1, 2, QStringLiteral("Morvel,Kastria"));
    TestReportConfig1Grid->SetCells(1, 3, QString());
    TestReportConfig1Grid->SetCells(1, 4, now.toString(QStringLiteral("yyyy/MM/dd")));
    TestReportConfig1Grid->SetCells(1, 5, QStringLiteral("Average"));
    TestReportConfig1Grid->SetCells(1, 8, QStringLiteral("Vesko"));

    // The instrument data goes straight into the report grid. Rows 9 to 14 of column 3 are not
    // among kValueRows3, so clearing and preparing a report keep them.
    TestReportTempGrid->SetCells(3, 9, QString::fromStdString(Manufacturer));
    TestReportTempGrid->SetCells(3, 10, QStringLiteral("Power Analyzer"));
    TestReportTempGrid->SetCells(3, 11, QString::fromStdString(ModelName));
    TestReportTempGrid->SetCells(3, 12, QString::fromStdString(SerialNumber));
    TestReportTempGrid->SetCells(3, 13, QString::fromStdString(FirmwareVersionText));
    TestReportTempGrid->SetCells(3, 14, QString::fromStdString(VersionText));

    WriteLimitUnitsAndValues(ReportLimitGrid);
}

namespace {

// The header cells that Prepare copies: `TestReportConfigGrid` column 1 row -> `TestReportTempGrid`
// column 1 row, and `TestReportConfig1Grid` column 1 row -> `TestReportTempGrid` column 3 row.
struct RowCopy {
    int From;
    int To;
};
// The shift is 2 for source rows 1 to 3 and 3 from row 6 on: row 15, the time of test, lands in
// row 18. Source rows 4, 5, 13 and 14 are not copied.
constexpr RowCopy kCustomerRows[] = {{1, 3},   {2, 4},   {3, 5},   {6, 9},   {7, 10},  {8, 11},
                                     {9, 12},  {10, 13}, {11, 14}, {12, 15}, {15, 18}, {16, 19},
                                     {17, 20}, {18, 21}, {19, 22}, {20, 23}, {21, 24}};
// The first four rows shift by 2, but the method in row 5 goes to the summary at row 21 and the
// name in row 8 to row 27.
constexpr RowCopy kIssuerRows[] = {{1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 21}, {8, 27}};

// Rows of the report's column 3 that hold values of a run or of the issuer.
constexpr int kValueRows3[] = {3, 4, 5, 6, 18, 19, 20, 21, 22, 27};

// The cells a run and its preparation write: header values, limits, readings and verdicts. Labels,
// item names, the reference instrument and the typed header stay.
void ClearResultCells(TQELForm& f)
{
    // Column 1 is cleared as a block but column 3 row by row, because a block would also wipe the
    // instrument data.
    for (TStringGrid* grid : {f.TestReportTempGrid, f.ReportResultConfigGrid, f.ReportResultConfigGrid1}) {
        grid->ClearCells(1, 1, 0, 24);
        for (int row : kValueRows3)
            grid->SetCells(3, row, QString());
    }
    // Starting at column 2 and row 30 spares the heading row, the item numbers and the item names.
    f.TestReportTempGrid->ClearCells(2, 7, 30, 38);
    for (TStringGrid* grid : {f.ReportResultMeasGrid, f.ReportResultMeasGrid1})
        grid->ClearCells(2, 7, 1, kLimitRowCount);
}

} // namespace

// Empties the results but leaves the limit grid and the typed header grids alone, so the next
// Start can fill the report from them again.
void TQELForm::ClearReportResult()
{
    for (TDigitReadout* digits : {ReportTestHH, ReportTestMM, ReportTestSS})
        digits->SetValue(0);
    ClearResultCells(*this);
    ReportChart->Series(0)->Clear();
    // UpdateReportChartUnit works out the next title from the present one, so the unit of the last
    // run must not remain.
    ReportChart->LeftAxis()->SetTitle(QStringLiteral("(W)"));
}

// Clearing comes first because the copies below do not write the readings, the elapsed time or the
// status, and those of the last run would otherwise remain.
void TQELForm::PrepareReportResult()
{
    ClearResultCells(*this);

    TestReportTempGrid->SetCells(1, 0, TestReportNoEdit->Text());
    for (const RowCopy& copy : kCustomerRows)
        TestReportTempGrid->SetCells(1, copy.To, TestReportConfigGrid->Cells(1, copy.From));
    for (const RowCopy& copy : kIssuerRows)
        TestReportTempGrid->SetCells(3, copy.To, TestReportConfig1Grid->Cells(1, copy.From));

    for (int row = 1; row <= kLimitRowCount; ++row) {
        const QString max = QString::fromStdString(LimitText(
            row, ReportLimitGrid->Cells(2, row).toStdString(), ReportLimitGrid->Cells(3, row).toStdString()));
        const QString min = QString::fromStdString(LimitText(
            row, ReportLimitGrid->Cells(4, row).toStdString(), ReportLimitGrid->Cells(5, row).toStdString()));
        TestReportTempGrid->SetCells(2, row + 29, max);
        TestReportTempGrid->SetCells(3, row + 29, min);
        for (TStringGrid* grid : {ReportResultMeasGrid, ReportResultMeasGrid1}) {
            grid->SetCells(2, row, max);
            grid->SetCells(3, row, min);
        }
    }

    // These grids take their header from the report grid, so this has to follow the copies into
    // it.
    for (TStringGrid* grid : {ReportResultConfigGrid, ReportResultConfigGrid1}) {
        for (int row = 0; row <= 27; ++row)
            grid->SetCells(1, row, TestReportTempGrid->Cells(1, row));
        // These are the target rows of kIssuerRows; a row added there must be added here and to
        // kValueRows3 too.
        for (int row : {3, 4, 5, 6, 21, 27})
            grid->SetCells(3, row, TestReportTempGrid->Cells(3, row));
    }

    // Reads the limit texts that the loop above has just written, so it must come after that loop.
    const QString power =
        QString::fromStdString(PowerLimitText(ReportResultMeasGrid->Cells(2, kPowerRow).toStdString(),
                                              ReportResultMeasGrid->Cells(3, kPowerRow).toStdString()));
    for (TStringGrid* grid : {TestReportTempGrid, ReportResultConfigGrid, ReportResultConfigGrid1})
        grid->SetCells(3, 19, power);
}
