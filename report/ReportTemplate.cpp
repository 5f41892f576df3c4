// The fixed texts of the test report grids and the report's default header.
#include "app/Qel.h"

#include <QDateTime>

namespace {

struct RowText {
    int Row;
    const char* Text;
};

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

    TestReportTempGrid->SetCells(0, 29, QStringLiteral("Item"));
    for (int row = 30; row <= 38; ++row)
        TestReportTempGrid->SetCells(0, row, QString::number(row - 29));
    for (int column = 1; column <= 7; ++column)
        TestReportTempGrid->SetCells(column, 29, ReportResultMeasGrid->Cells(column, 0));
    for (int row = 1; row <= 9; ++row)
        TestReportTempGrid->SetCells(1, row + 29, ReportLimitGrid->Cells(1, row));
}

void TQELForm::SetTestReportDefaults()
{
    QDateTime now = QDateTime::currentDateTime();
    TestReportNoEdit->SetText("Temp-" + now.toString(QStringLiteral("yyyyMMddHHmmss")));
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
    TestReportConfigGrid->SetCells(1, 20, QString::fromUtf8("23\u00B0C \u00B13\u00B0C"));

    TestReportConfig1Grid->SetCells(1, 1, QStringLiteral("Vesko"));
    TestReportConfig1Grid->SetCells(1, 2, QStringLiteral("Morvel,Kastria"));
    TestReportConfig1Grid->SetCells(1, 3, QString());
    TestReportConfig1Grid->SetCells(1, 4, now.toString(QStringLiteral("yyyy/MM/dd")));
    TestReportConfig1Grid->SetCells(1, 5, QStringLiteral("Average"));
    TestReportConfig1Grid->SetCells(1, 8, QStringLiteral("Vesko"));

    TestReportTempGrid->SetCells(3, 9, QString::fromStdString(Manufacturer));
    TestReportTempGrid->SetCells(3, 10, QStringLiteral("Power Analyzer"));
    TestReportTempGrid->SetCells(3, 11, QString::fromStdString(ModelName));
    TestReportTempGrid->SetCells(3, 12, QString::fromStdString(SerialNumber));
    TestReportTempGrid->SetCells(3, 13, QString::fromStdString(FirmwareVersionText));
    TestReportTempGrid->SetCells(3, 14, QString::fromStdString(VersionText));

    WriteLimitUnitsAndValues(ReportLimitGrid);
}
