// The report configuration page's Save, Load and New buttons: the header, the limits and the test
// report twins written to a "_ReportConfig.txt" file through a temporary file, read back whole
// and sent, and the header emptied.
#include "app/Qel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "config/ConfigFiles.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/ReportConfigFile.h"
#include "settings/SettingControls.h"

namespace {

constexpr int kSamplingItem = 1;

// The report configuration file's columns are the test report twins' (the range skipping lists
// and the peak-over boxes are the shared ones).
QWidget* ReportPageControl(const TQELForm& f, QWidget* control) { return f.Twin(control); }

SysConfigLayout ReportLayoutOf(const TQELForm& f) { return ReportConfigLayoutOf(f.ModelClass, f.ModelName); }

} // namespace

ConfigValues TQELForm::ReportSettingsSnapshot()
{
    ConfigValues values;
    TakeConfigColumns(ReportConfigColumns(ReportLayoutOf(*this)), ReportPageControl, values);
    return values;
}

bool TQELForm::SaveTestReportConfig(const QString& path)
{
    const QDateTime now = WallClockNow();
    ReportConfigContent content;
    content.Date = Utf8(now.toString(QStringLiteral("yyyy/MM/dd")));
    content.Time = Utf8(now.toString(QStringLiteral("HH:mm:ss")));
    content.Path = Utf8(QDir::toNativeSeparators(path));
    content.Version = VersionText;
    content.ExeDateTime = ExeDateTime;
    content.Model = ModelName;
    content.ReportNumber = Utf8(TestReportNoEdit->Text());
    content.StopHours = ReportStopHHEdit->IntValue();
    content.StopMinutes = ReportStopMMEdit->IntValue();
    content.StopSeconds = ReportStopSSEdit->IntValue();
    auto cells = [](TStringGrid* grid, int from, auto& target) {
        for (size_t i = 0; i < target.size(); ++i)
            target[i] = Utf8(grid->Cells(1, from + static_cast<int>(i)));
    };
    cells(TestReportConfigGrid, 1, content.Customer);
    cells(TestReportConfigGrid, 6, content.UnitUnderTest);
    cells(TestReportConfigGrid, 15, content.TestConditions);
    cells(TestReportConfig1Grid, 1, content.Issuer);
    content.TestOfficer = Utf8(TestReportConfig1Grid->Cells(1, 8));
    for (int row = 1; row <= kLimitRowCount; ++row)
        for (int column = 2; column <= 5; ++column)
            content.Limits[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 2)] =
                Utf8(ReportLimitGrid->Cells(column, row));
    content.Settings = ReportSettingsSnapshot();
    const std::string text =
        WriteReportConfigText(content, ReportLayoutOf(*this), {ModelClass, HighCurrentModel != 0});

    return WriteConfigFileText(path, text);
}

void TQELForm::TestReportConfigSaveBtnClick()
{
    if (InputInvalid)
        return;
    if (!TypedValuesAccepted(TypedValueCheck::TestReport))
        return;

    TSaveDialog& dialog = *SysConfigSaveDialog;
    dialog.Title = QStringLiteral("Save Test Report Configuration Data");
    dialog.InitialDir = QString::fromStdString(ReportConfigFolder);
    dialog.FileName = QFileInfo(dialog.FileName).fileName();
    dialog.Filter = kTextFileFilter;
    dialog.DefaultExt = kTextFileExtension;
    if (!dialog.Execute()) {
        TestReportGroupBox->SetFocus();
        return;
    }
    // The name is completed first: the one question is about the file that is written, and no other
    // file is touched.
    const QString path = QString::fromStdString(CompleteReportConfigName(Utf8(dialog.FileName)));
    if (QFileInfo::exists(path) && MessageBox(kOverwriteQuestion, MB_OKCANCEL) != IDOK) {
        TestReportGroupBox->SetFocus();
        return;
    }
    if (!SaveTestReportConfig(path))
        ShowWarning(kFileWriteError);
    TestReportGroupBox->SetFocus();
}

void TQELForm::TestReportConfigNewBtnClick()
{
    TestReportNoEdit->SetText(QString());
    ReportStopHHEdit->SetText(QString());
    ReportStopMMEdit->SetText(QStringLiteral("20"));
    ReportStopSSEdit->SetText(QString());
    TestReportConfigGrid->ClearCells(1, 1, 0, 21);
    TestReportConfig1Grid->ClearCells(1, 1, 0, 8);
    ReportLimitGrid->ClearCells(2, 5, 1, kLimitRowCount);
    TestReportMethodGroup->SetItemIndex(0);
    TestReportConfig1Grid->SetCells(1, 5, QStringLiteral("Average"));
    const std::pair<int, const char*> units[] = {{1, "mW"}, {2, "V"}, {3, "mA"},
                                                 {4, "Hz"}, {8, "%"}, {9, "S"}};
    for (const auto& [row, unit] : units) {
        ReportLimitGrid->SetCells(3, row, QString::fromLatin1(unit));
        ReportLimitGrid->SetCells(5, row, QString::fromLatin1(unit));
    }
    for (int row = 1; row <= kLimitRowCount; ++row) {
        ReportLimitGrid->SetCells(2, row, QStringLiteral("0.0000"));
        ReportLimitGrid->SetCells(4, row, QStringLiteral("0.0000"));
    }
}

std::optional<ReportConfigContent> TQELForm::ReadTestReportConfig(const QString& path)
{
    auto refuse = [this](const QString& message) {
        SysConfigLoadFailed = 1;
        ShowWarning(message);
        return std::nullopt;
    };
    const ConfigFileText file = ReadConfigFileText(path);
    if (!file.Text)
        return refuse(file.Refusal);
    SysConfigContext context;
    context.Layout = ReportLayoutOf(*this);
    context.ModelClass = ModelClass;
    context.HighCurrent = HighCurrentModel != 0;
    context.ModelName = ModelName;
    ReportConfigParse parse = ParseReportConfigText(*file.Text, context);
    switch (parse.Refusal) {
    case ReportConfigRefusal::None:
        return std::move(parse.Content);
    case ReportConfigRefusal::OtherModel:
        return refuse(OtherModelFileError(ModelName));
    case ReportConfigRefusal::Damaged:
        break;
    }
    return refuse(kFileContentError);
}

void TQELForm::LoadTestReportConfig(const ReportConfigContent& c)
{
    TestReportNoEdit->SetTextNoChange(FromUtf8(c.ReportNumber));
    ReportStopHHEdit->SetTextNoChange(QString::number(c.StopHours));
    ReportStopMMEdit->SetTextNoChange(QString::number(c.StopMinutes));
    ReportStopSSEdit->SetTextNoChange(QString::number(c.StopSeconds));
    TestReportConfigGrid->ClearCells(1, 1, 0, 21);
    TestReportConfig1Grid->ClearCells(1, 1, 0, 8);
    ReportLimitGrid->ClearCells(2, 5, 1, kLimitRowCount);
    auto cells = [](TStringGrid* grid, int from, const auto& texts) {
        for (size_t i = 0; i < texts.size(); ++i)
            grid->SetCells(1, from + static_cast<int>(i), FromUtf8(texts[i]));
    };
    cells(TestReportConfigGrid, 1, c.Customer);
    cells(TestReportConfigGrid, 6, c.UnitUnderTest);
    cells(TestReportConfigGrid, 15, c.TestConditions);
    cells(TestReportConfig1Grid, 1, c.Issuer);
    TestReportConfig1Grid->SetCells(1, 8, FromUtf8(c.TestOfficer));
    TestReportMethodGroup->SetItemIndex(c.Issuer[4] == "Sampling" ? kSamplingItem : 0);
    for (int row = 1; row <= kLimitRowCount; ++row)
        for (int column = 2; column <= 5; ++column)
            ReportLimitGrid->SetCells(
                column, row,
                FromUtf8(c.Limits[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 2)]));

    SetConfigColumns(ReportConfigColumns(ReportLayoutOf(*this)), ReportPageControl, c.Settings);
}

void TQELForm::TestReportConfigLoadBtnClick()
{
    TOpenDialog& dialog = *SysConfigOpenDialog;
    dialog.Title = QStringLiteral("Open Test Report Configuration Data");
    dialog.InitialDir = QString::fromStdString(ReportConfigFolder);
    dialog.Filter = kTextFileFilter;
    dialog.DefaultExt = kTextFileExtension;
    if (!dialog.Execute())
        return;
    const QString path = dialog.FileName;
    if (!IsReportConfigFileName(Utf8(path))) {
        ShowWarning(kFileNameError);
        return;
    }
    // The whole file is read and checked before anything changes: a refused file leaves the page,
    // the twins and the range members as they are and sends nothing.
    SysConfigLoadFailed = 0;
    std::optional<ReportConfigContent> content = ReadTestReportConfig(path);
    if (SysConfigLoadFailed || !content) {
        SysConfigLoadFailed = 0;
        return;
    }

    BeginConfigLoad();

    LoadTestReportConfig(*content);
    if (OffLine)
        return;
    // The bulk apply reads the twins (the page is shown, so `TestReportMode` is set) and ends with
    // the range settle, whose end takes the panel away again.
    LoadingConfig = 1;
    SendAllSettings();
    if (OffLine)
        return;
    CopyReportToSettings();
    LoadingConfig = 0;
}
