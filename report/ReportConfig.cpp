// The report configuration page's Save and New buttons: the header, the limits and the test report
// twins written to a "_ReportConfig.txt" file through a temporary file, and the header emptied.
#include "app/Qel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include "platform/Clock.h"
#include "report/ReportConfigFile.h"

namespace {

namespace F = ConfigField;

const char* const kEEdition = "QEL-4201E";
const QString kOverwriteQuestion = QStringLiteral("Overwrite the exists file !");
const QString kWriteError = QStringLiteral("File write Error !");

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The twin control a column of the report file comes from (the range skipping and peak-over
// controls are the shared ones).
struct ReportTwinControl {
    TRadioGroup* Radio = nullptr;
    TCheckBox* Box = nullptr;
    TEdit* Edit = nullptr;
    TComboBox* Combo = nullptr;
    TCheckGroup* Checks = nullptr;
};

ReportTwinControl TwinOf(TQELForm& f, int field)
{
    const bool class1 = f.ModelClass == 1;
    auto radio = [](TRadioGroup* r) { return ReportTwinControl{.Radio = r}; };
    auto box = [](TCheckBox* b) { return ReportTwinControl{.Box = b}; };
    auto edit = [](TEdit* e) { return ReportTwinControl{.Edit = e}; };
    auto combo = [](TComboBox* c) { return ReportTwinControl{.Combo = c}; };
    auto checks = [](TCheckGroup* c) { return ReportTwinControl{.Checks = c}; };
    switch (field) {
    case F::MeasMode:
        return radio(class1 ? f.TestReportMeasMode : f.TestReportMeasMode1);
    case F::CrestFactor:
        return radio(class1 ? f.TestReportCFSetup : f.TestReportCFSetup1);
    case F::SyncSource:
        return radio(class1 ? f.TestReportSyncSourceSetup : f.TestReportSyncSourceSetup1);
    case F::Filter:
        return radio(f.TestReportFilterSetup);
    case F::LineFilter:
        return radio(f.TestReportFilterLineSetup);
    case F::FreqFilter:
        return radio(f.TestReportFilterFreqSetup);
    case F::Harmonics:
        return radio(class1 ? f.TestReportTHDSetup : f.TestReportTHDSetup1);
    case F::HarmOrder:
        return edit(f.TestReportHarmOrderSetupEdit);
    case F::AutoZero:
        return radio(class1 ? f.TestReportAutoZeroSetup : f.TestReportAutoZeroSetup1);
    case F::MaxHold:
        return radio(class1 ? f.TestReportMaxHold : f.TestReportMaxHold1);
    case F::Average:
        return radio(f.TestReportAVGSetup);
    case F::UpdateRate:
        return radio(f.TestReportUpdateSetup);
    case F::TimeOut:
        return radio(f.TestReportUpdateTimeOutSetup);
    case F::AvgState:
        return radio(f.TestReportAvgState);
    case F::AvgType:
        return radio(f.TestReportAvgType);
    case F::AvgCount:
        return radio(f.TestReportAvgCount);
    case F::PTState:
        return box(f.TestReportPTCheck);
    case F::PTRatio:
        return edit(f.TestReportPTEdit);
    case F::CTState:
        return box(f.TestReportCTCheck);
    case F::CTRatio:
        return edit(f.TestReportCTEdit);
    case F::VTState:
        return box(f.TestReportRatioVTCheck);
    case F::VTRatio:
        return edit(f.TestReportRatioVTEdit);
    case F::ScalingCTState:
        return box(f.TestReportRatioCTCheck);
    case F::ScalingCTRatio:
        return edit(f.TestReportRatioCTEdit);
    case F::SFState:
        return box(f.TestReportRatioSFCheck);
    case F::SFRatio:
        return edit(f.TestReportRatioSFEdit);
    case F::ExtState:
        return radio(f.TestReportExtState);
    case F::Ext1Ratio:
        return edit(f.TestReportExt1Edit);
    case F::Ext2Ratio:
        return edit(f.TestReportExt2Edit);
    case F::LCDScreen:
        return radio(class1 ? f.TestReportShowLCDScreen : f.TestReportShowLCDScreen1);
    case F::DisplayPage:
        return combo(class1 ? f.TestReportDisplayPage : f.TestReportDisplayPage1);
    case F::RangeSkipping:
        return box(class1 ? f.TestReportVAConfigCheckBox : f.TestReportVAExtConfigCheckBox);
    case F::VoltConfig:
        return checks(class1 ? f.VoltRangeConfig : f.VoltRangeConfig1);
    case F::CurrentConfig:
        return checks(class1 ? f.CurrentRangeConfig : f.CurrentRangeConfig1);
    case F::Ext1Config:
        return checks(f.Ext1RangeConfig);
    case F::Ext2Config:
        return checks(f.Ext2RangeConfig);
    case F::VoltPeakOver:
        return combo(f.VoltPeakOver);
    case F::CurrentPeakOver:
        return combo(f.CurrentPeakOver);
    case F::Ext1PeakOver:
        return combo(f.Ext1PeakOver);
    case F::Ext2PeakOver:
        return combo(f.Ext2PeakOver);
    default:
        return {};
    }
}

SysConfigLayout ReportLayoutOf(const TQELForm& f)
{
    if (f.ModelClass == 1)
        return SysConfigLayout::Class1;
    return f.ModelName == kEEdition ? SysConfigLayout::Class2E : SysConfigLayout::Class2;
}

} // namespace

ConfigValues TQELForm::ReportSettingsSnapshot()
{
    const bool class1 = ModelClass == 1;
    ConfigValues values;
    // While range skipping is on a range group lists only the kept ranges.
    auto rangeIndex = [this](RangeInput input, TRadioGroup* group) {
        const int item = group->ItemIndex();
        return RangeSkippingOn() ? RangeIndexOfItem(std::string(RangeKindText(input)), item) : item;
    };
    for (const ConfigColumn& column : ReportConfigColumns(ReportLayoutOf(*this))) {
        const auto field = static_cast<size_t>(column.Field);
        if (column.Kind == ColumnKind::VoltRange) {
            values.Value[F::VoltAuto] =
                (class1 ? TestReportVoltAutoCheckBox : TestReportVoltAutoCheckBox1)->Checked() ? 1 : 0;
            values.Value[F::VoltRange] =
                rangeIndex(RangeInput::Voltage, class1 ? TestReportVoltRange : TestReportVoltRange1);
            continue;
        }
        if (column.Kind == ColumnKind::CurrentRange) {
            values.Value[F::CurrentAuto] =
                (class1 ? TestReportCurrentAutoCheckBox : TestReportCurrentAutoCheckBox1)->Checked() ? 1 : 0;
            int input = 0;
            if (static_cast<CurrentSearch>(column.Arg) == CurrentSearch::AllInputs)
                input = std::clamp(TestReportExtState->ItemIndex(), 0, 2);
            values.Value[F::CurrentInput] = input;
            TRadioGroup* group =
                input == 1 ? TestReportExt1Range
                           : (input == 2 ? TestReportExt2Range
                                         : (class1 ? TestReportCurrentRange : TestReportCurrentRange1));
            const RangeInput kind =
                input == 1 ? RangeInput::Ext1 : (input == 2 ? RangeInput::Ext2 : RangeInput::Current);
            values.Value[F::CurrentRange] = rangeIndex(kind, group);
            continue;
        }
        const ReportTwinControl control = TwinOf(*this, column.Field);
        if (control.Radio != nullptr)
            values.Value[field] = control.Radio->ItemIndex();
        if (control.Box != nullptr)
            values.Value[field] = control.Box->Checked() ? 1 : 0;
        if (control.Edit != nullptr)
            values.Text[field] = Utf8(control.Edit->Text());
        if (control.Combo != nullptr) {
            values.Value[field] = control.Combo->ItemIndex();
            values.Text[field] = Utf8(control.Combo->Text());
        }
        if (control.Checks != nullptr) {
            std::vector<bool>& kept = values.Kept[static_cast<size_t>(column.Arg)];
            kept.clear();
            for (int item = 0; item < control.Checks->Items().Count(); ++item)
                kept.push_back(control.Checks->Checked(item));
        }
    }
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

    // The old file is replaced only by a whole new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void TQELForm::TestReportConfigSaveBtnClick()
{
    if (InputInvalid)
        return;
    std::vector<void (TQELForm::*)()> validators;
    if (ModelClass == 1) {
        validators = {&TQELForm::PTEditExit, &TQELForm::CTEditExit};
    } else {
        validators = {&TQELForm::HarmOrderSetupEditExit};
        if (ModelName != kEEdition)
            validators.insert(validators.end(),
                              {&TQELForm::RatioVTEditExit, &TQELForm::RatioCTEditExit,
                               &TQELForm::RatioSFEditExit, &TQELForm::Ext1EditExit, &TQELForm::Ext2EditExit});
    }
    validators.insert(validators.end(), {&TQELForm::ReportStopHHEditExit, &TQELForm::ReportStopMMEditExit,
                                         &TQELForm::ReportStopSSEditExit});
    for (auto validator : validators) {
        (this->*validator)();
        if (InputInvalid) {
            InputInvalid = 0;
            return;
        }
        if (OffLine)
            return;
    }

    TSaveDialog& dialog = *SysConfigSaveDialog;
    dialog.Title = QStringLiteral("Save Test Report Configuration Data");
    dialog.InitialDir = QString::fromStdString(ReportConfigFolder);
    dialog.FileName = QFileInfo(dialog.FileName).fileName();
    dialog.Filter = QStringLiteral("Text(*.txt)|*.txt");
    dialog.DefaultExt = QStringLiteral("txt");
    if (!dialog.Execute())
        return;
    // The name is completed first: the one question is about the file that is written, and no other
    // file is touched.
    const QString path = QString::fromStdString(CompleteReportConfigName(Utf8(dialog.FileName)));
    if (QFileInfo::exists(path) && MessageBox(kOverwriteQuestion, MB_OKCANCEL) != IDOK) {
        TestReportGroupBox->SetFocus();
        return;
    }
    if (!SaveTestReportConfig(path))
        ShowWarning(kWriteError);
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
