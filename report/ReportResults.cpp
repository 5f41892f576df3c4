// The result of a test saved as a folder with its text file and chart bitmap, and the History page
// that reads such a file back into its grids and shows the bitmap saved with it.
#include "app/Qel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "config/ConfigFiles.h"
#include "config/ConfigText.h"
#include "platform/Beep.h"
#include "platform/Charts.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/ReportResultFile.h"

namespace {

// The panel floats, so its place is set when it is built and again at each opening, which returns
// it to these coordinates.
constexpr int kSavePanelLeft = 425;
constexpr int kSavePanelTop = 190;
constexpr int kSavePanelWidth = 340;
constexpr int kSavePanelHeight = 170;
constexpr int kResultNameLength = 50;
// Offered when the panel is built, and put back by OK when the edit was left empty.
const QString kDefaultResultName = QStringLiteral("TestReport");

} // namespace

// Creates the controls that ConnectReportResultEvents then wires, so it has to run first. The save
// panel itself and the History tabs must exist already.
void TQELForm::BuildReportResultControls()
{
    // ReportTestSavePanel
    ReportTestSavePanel->SetFloating(true);
    ReportTestSavePanel->SetBounds(kSavePanelLeft, kSavePanelTop, kSavePanelWidth, kSavePanelHeight);
    ReportTestSaveTitleLab = new TLabel(ReportTestSavePanel, "ReportTestSaveTitleLab");
    ReportTestSaveTitleLab->SetCaption(QStringLiteral("Test Report Measurement Results Saved "));
    ReportTestSaveTitleLab->SetBounds(10, 8, 320, 20);
    ReportTestSaveBox = new TGroupBox(ReportTestSavePanel, "ReportTestSaveBox");
    ReportTestSaveBox->SetBounds(10, 32, 320, 80);
    ReportTestSaveFileNameEdit = new TEdit(ReportTestSaveBox, "ReportTestSaveFileNameEdit");
    ReportTestSaveFileNameEdit->SetBounds(10, 42, 300, 24);
    ReportTestSaveFileNameEdit->SetLabelCaption(QStringLiteral("File Name"));
    ReportTestSaveFileNameEdit->SetMaxLength(kResultNameLength);
    ReportTestSaveFileNameEdit->SetText(kDefaultResultName);
    ReportTestSaveOkBtn = new TButton(ReportTestSavePanel, "ReportTestSaveOkBtn");
    ReportTestSaveOkBtn->SetCaption(QStringLiteral("Ok"));
    ReportTestSaveOkBtn->SetBounds(60, 124, 100, 32);
    ReportTestSaveCancelBtn = new TButton(ReportTestSavePanel, "ReportTestSaveCancelBtn");
    ReportTestSaveCancelBtn->SetCaption(QStringLiteral("Cancel"));
    ReportTestSaveCancelBtn->SetBounds(180, 124, 100, 32);

    // HistoryPanel
    HistoryPanel = new TPanel(HistoryMeasTab, "HistoryPanel");
    HistoryPanel->SetBounds(900, 30, 280, 200);
    HistoryReportLoadBtn = new TButton(HistoryPanel, "HistoryReportLoadBtn");
    HistoryReportLoadBtn->SetCaption(QStringLiteral("Load"));
    HistoryReportClearBtn = new TButton(HistoryPanel, "HistoryReportClearBtn");
    HistoryReportClearBtn->SetCaption(QStringLiteral("Clear"));
    HistoryReportPrintBtn = new TButton(HistoryPanel, "HistoryReportPrintBtn");
    HistoryReportPrintBtn->SetCaption(QStringLiteral("Print...."));
    int top = 16;
    for (TButton* button : {HistoryReportLoadBtn, HistoryReportClearBtn, HistoryReportPrintBtn}) {
        button->SetBounds(40, top, 200, 34);
        top += 50;
    }
    HistoryGraphImage = new TImage(HistoryGraphTab, "HistoryGraphImage");
    HistoryGraphImage->SetBounds(4, 4, 880, 490);
}

void TQELForm::ConnectReportResultEvents()
{
    TestReportSaveBtn->OnClick = [this] { TestReportSaveBtnClick(); };
    ReportTestSaveFileNameEdit->OnKeyPress = [this](char& Key) {
        ReportTestSaveFileNameEditKeyPress(Key);
        if (Key == '\r') {
            // The KeyDown handler takes an int reference, so the char is copied; a change to the
            // copy does not reach the edit.
            int code = Key;
            ReportTestSaveFileNameEditKeyDown(code);
        }
    };
    ReportTestSaveFileNameEdit->OnExit = [this] { ReportTestSaveFileNameEditExit(); };
    ReportTestSaveOkBtn->OnClick = [this] { ReportTestSaveOkBtnClick(); };
    ReportTestSaveCancelBtn->OnClick = [this] { ReportTestSaveCancelBtnClick(); };
    HistoryReportLoadBtn->OnClick = [this] { HistoryReportLoadBtnClick(); };
    HistoryReportClearBtn->OnClick = [this] { HistoryReportClearBtnClick(); };
    HistoryReportPrintBtn->OnClick = [this] { HistoryReportPrintBtnClick(); };
    TestReportPrintSetupbtn->OnClick = [this] { TestReportPrintSetupbtnClick(); };
    HistoryReportResultMeasGrid->OnGetCellColor = [this](int ARow, int ACol, TColor& Background,
                                                         TColor& FontColor) {
        HistoryReportResultMeasGridGetCellColor(ARow, ACol, Background, FontColor);
    };
}

// Disables the page while the panel is open. A successful OK or Cancel enables it again; a new way
// of closing the panel must do the same, or the page stays locked.
void TQELForm::TestReportSaveBtnClick()
{
    QELPage->SetEnabled(false);
    ReportTestSavePanel->SetBounds(kSavePanelLeft, kSavePanelTop, kSavePanelWidth, kSavePanelHeight);
    ReportTestSavePanel->Show();
    ReportTestSaveBox->SetFocus();
}

void TQELForm::ReportTestSaveFileNameEditKeyPress(char& Key)
{
    if (IsForbiddenNameChar(QChar::fromLatin1(Key))) {
        Key = 0;
        WarningBeep();
    }
}

void TQELForm::ReportTestSaveFileNameEditKeyDown(int& Key)
{
    // Enter moves the focus on only with an acceptable name; otherwise the check has already put
    // it back in the edit.
    if (Key == '\r' && CheckReportTestSaveName())
        ReportTestSaveBox->SetFocus();
}

void TQELForm::ReportTestSaveFileNameEditExit() { CheckReportTestSaveName(); }

// Shared by Enter, leaving the edit and OK. A bad name gives a warning and returns the focus to
// the edit, so callers need only stop.
bool TQELForm::CheckReportTestSaveName()
{
    if (ResultNameAcceptable(ReportTestSaveFileNameEdit->Text()))
        return true;
    ShowWarning(QStringLiteral(" ''File Name'' Error! "));
    ReportTestSaveFileNameEdit->SetFocus();
    return false;
}

// Saves in a fixed order: name, folder, text file, bitmap. A failure returns with the panel still
// open and the page disabled, so the name can be changed or OK pressed again.
void TQELForm::ReportTestSaveOkBtnClick()
{
    // One clock reading gives the stamp and the file's date and time.
    const QDateTime now = WallClockNow();
    QString name = ReportTestSaveFileNameEdit->Text();
    // The default is filled in before the check, so the name tested is the name used.
    if (name.isEmpty()) {
        name = kDefaultResultName;
        ReportTestSaveFileNameEdit->SetText(name);
    }
    // A pasted name that would leave the result folder is refused here too.
    if (!CheckReportTestSaveName())
        return;
    const QString dataFolder = QString::fromStdString(ReportDataFolder);
    // A second save within the same second gets a folder of its own.
    const ResultNames names = MakeResultNames(
        dataFolder, name, ResultStamp(now), [](const QString& folder) { return QFileInfo::exists(folder); });
    // mkdir creates one level, so the data folder must exist already. The text file is tried only
    // once the folder is there, and a failure of either gives the same message.
    if (!QDir().mkdir(names.Folder) || !SaveTestReportResult(names.TextFile, now)) {
        ShowWarning(" ''" + names.TextFile + "'' could not be written ! ");
        return;
    }
    if (!ReportChart->SaveToBitmapFile(names.Bitmap)) {
        ShowWarning(" ''" + names.Bitmap + "'' could not be written ! ");
        return;
    }
    ReportTestSavePanel->Hide();
    QELPage->SetEnabled(true);
    TestReportGroupBox->SetFocus();
}

void TQELForm::ReportTestSaveCancelBtnClick()
{
    ReportTestSavePanel->Hide();
    QELPage->SetEnabled(true);
}

// Takes the whole report grid, labels included, and hands it to ResultFileText. The caller's clock
// reading is passed on so that the file's time agrees with the stamp in its name.
bool TQELForm::SaveTestReportResult(const QString& path, const QDateTime& now)
{
    std::vector<ResultRow> rows(kResultRows);
    for (int row = 0; row < kResultRows; ++row)
        for (int column = 0; column < kResultColumns; ++column)
            rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                TestReportTempGrid->Cells(column, row);
    const std::string text =
        ResultFileText({now, QDir::toNativeSeparators(path).toStdString(), VersionText, ExeDateTime}, rows);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no partial report under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void TQELForm::HistoryReportLoadBtnClick()
{
    SysConfigOpenDialog->Title = QStringLiteral("Load Test Report History Data");
    SysConfigOpenDialog->InitialDir = QString::fromStdString(ReportDataFolder);
    SysConfigOpenDialog->Filter = kTextFileFilter;
    SysConfigOpenDialog->DefaultExt = kTextFileExtension;
    if (!SysConfigOpenDialog->Execute())
        return;
    const QString path = SysConfigOpenDialog->FileName;
    if (!HistoryFileNameValid(path)) {
        ShowWarning(kFileNameError);
        return;
    }
    InputInvalid = 0;
    // Old values go before loading, because LoadHistoryReport returns without a message when the
    // file cannot be opened or has no start marker; the grids then stay empty rather than show the
    // earlier report.
    HistoryReportClearBtnClick();
    LoadHistoryReport(path);
    // The name check requires a .txt ending, so cutting three characters leaves the dot and "bmp"
    // completes the name. Without a bitmap file the image stays cleared.
    const QString bitmap = path.left(path.size() - 3) + "bmp";
    if (QFileInfo::exists(bitmap))
        HistoryGraphImage->LoadFromFile(bitmap);
    HistoryPanel->SetFocus();
}

// Clears just the value cells. The label columns written by InitTestReportTemplateGrid stay, since
// loading a report does not write them again.
void TQELForm::HistoryReportClearBtnClick()
{
    for (int row = 0; row < kResultHeaderRows; ++row) {
        HistoryReportResultConfigGrid->SetCells(1, row, QString());
        HistoryReportResultConfigGrid->SetCells(3, row, QString());
    }
    HistoryReportResultMeasGrid->ClearCells(2, 7, 1, kLimitRowCount);
    HistoryGraphImage->Clear();
}

void TQELForm::LoadHistoryReport(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The view below points into this array, so it must live until the text has been read.
    const QByteArray content = file.readAll();
    const std::optional<HistoryReport> report = ReadHistoryReport(
        FileTextOf(std::string_view(content.constData(), static_cast<size_t>(content.size()))));
    if (!report)
        return;
    for (int row = 0; row < kResultHeaderRows; ++row) {
        HistoryReportResultConfigGrid->SetCells(1, row, report->Header[static_cast<std::size_t>(row)][0]);
        HistoryReportResultConfigGrid->SetCells(3, row, report->Header[static_cast<std::size_t>(row)][1]);
    }
    // Limits starts at grid row 1 and column 2, so the cell in column 7 of row 9 comes from
    // Limits[8][5], the last entry; kLimitRowCount must not exceed nine.
    for (int row = 1; row <= kLimitRowCount; ++row)
        for (int column = 2; column <= 7; ++column)
            HistoryReportResultMeasGrid->SetCells(
                column, row,
                report->Limits[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 2)]);
}

// Colours the heading row and the first column; other cells keep the colours passed in.
void TQELForm::HistoryReportResultMeasGridGetCellColor(int ARow, int ACol, TColor& Background,
                                                       TColor& FontColor)
{
    if (ARow == 0 || ACol == 0) {
        Background = clBlack;
        FontColor = clWhite;
    }
}
