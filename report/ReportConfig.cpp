// The report configuration page's Save, Load and New buttons: the header, the limits and the test
// report twins written to a "_ReportConfig.txt" file through a temporary file, read back whole
// and sent, and the header emptied.
#include "app/Qel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "config/ConfigFiles.h"
#include "platform/Clock.h"
#include "report/ReportConfigFile.h"

namespace {

namespace F = ConfigField;

constexpr int kSamplingItem = 1;

// The twin control a column of the report file comes from (the range skipping and peak-over
// controls are the shared ones).
using ReportTwinControl = TQELForm::ConfigControl;

// Saving and loading both find a column's control here, so a field is read back into the control
// it was written from. One member of the result is set, and it tells ReadConfigControl and
// ApplyConfigControl which kind of control they have.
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
        // The range and auto fields would end here with no control set. Both column loops deal
        // with the two range kinds before they call TwinOf, since those columns need several
        // controls at once.
        return {};
    }
}

SysConfigLayout ReportLayoutOf(const TQELForm& f) { return ReportConfigLayoutOf(f.ModelClass, f.ModelName); }

} // namespace

// The layout decides which fields are filled; the rest keep what ConfigValues starts with. Range
// columns are worked out here because each fills several fields, and the other columns go through
// their twin control.
ConfigValues TQELForm::ReportSettingsSnapshot()
{
    const bool class1 = ModelClass == 1;
    ConfigValues values;
    // While range skipping is on a range group lists only the kept ranges.
    auto rangeIndex = [this](RangeInput input, TRadioGroup* group) {
        // With skipping on, the item number is a position among the kept ranges: if the first
        // range is left out, item 0 stands for the second. RangeIndexOfItem turns it back into a
        // range index, so the saved value does not depend on which ranges are listed. With
        // skipping off the item is the index already.
        const int item = group->ItemIndex();
        return RangeSkippingOn() ? RangeIndexOfItem(std::string(RangeKindText(input)), item) : item;
    };
    for (const ConfigColumn& column : ReportConfigColumns(ReportLayoutOf(*this))) {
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
            // The input stays 0 unless the column covers all inputs. The clamp turns an empty
            // selection, -1, into 0 and keeps the value within the three branches below.
            int input = 0;
            if (static_cast<CurrentSearch>(column.Arg) == CurrentSearch::AllInputs)
                input = std::clamp(TestReportExtState->ItemIndex(), 0, 2);
            values.Value[F::CurrentInput] = input;
            TRadioGroup* group =
                input == 1 ? TestReportExt1Range
                           : (input == 2 ? TestReportExt2Range
                                         : (class1 ? TestReportCurrentRange : TestReportCurrentRange1));
            // The kind must follow the same input as the group: an item number of the Ext1 list
            // only has a meaning against the Ext1 ranges.
            const RangeInput kind =
                input == 1 ? RangeInput::Ext1 : (input == 2 ? RangeInput::Ext2 : RangeInput::Current);
            values.Value[F::CurrentRange] = rangeIndex(kind, group);
            continue;
        }
        ReadConfigControl(TwinOf(*this, column.Field), column, column.Field, values);
    }
    return values;
}

bool TQELForm::SaveTestReportConfig(const QString& path)
{
    // Date and time come from one clock reading; two readings could fall on either side of
    // midnight and give a pair a day apart.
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
    // The target's size sets how many rows are read. The starting rows passed below must agree
    // with those in LoadTestReportConfig, or texts come back in other rows than they were typed
    // in.
    auto cells = [](TStringGrid* grid, int from, auto& target) {
        for (size_t i = 0; i < target.size(); ++i)
            target[i] = Utf8(grid->Cells(1, from + static_cast<int>(i)));
    };
    cells(TestReportConfigGrid, 1, content.Customer);
    cells(TestReportConfigGrid, 6, content.UnitUnderTest);
    cells(TestReportConfigGrid, 15, content.TestConditions);
    cells(TestReportConfig1Grid, 1, content.Issuer);
    content.TestOfficer = Utf8(TestReportConfig1Grid->Cells(1, 8));
    // Limits counts from 0 while the cells start at row 1 and column 2: column 5 of row 3 goes to
    // Limits[2][3]. Columns 2 and 4 hold the numbers, 3 and 5 their units.
    for (int row = 1; row <= kLimitRowCount; ++row)
        for (int column = 2; column <= 5; ++column)
            content.Limits[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 2)] =
                Utf8(ReportLimitGrid->Cells(column, row));
    content.Settings = ReportSettingsSnapshot();
    const std::string text =
        WriteReportConfigText(content, ReportLayoutOf(*this), {ModelClass, HighCurrentModel != 0});

    return WriteConfigFileText(path, text);
}

// Stops before the dialog opens while InputInvalid is set or a typed value is not accepted, so no
// file is chosen for values that cannot be saved. Each way out after the dialog gives the focus
// back to the group box.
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

// Clearing comes first and the defaults after it, because the cleared cells include those the
// defaults fill. The stop time becomes 20 minutes, with hours and seconds left empty.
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
    // Row 5 is Issuer[4], the text from which LoadTestReportConfig chooses the method item, so it
    // has to agree with the item 0 set just above.
    TestReportConfig1Grid->SetCells(1, 5, QStringLiteral("Average"));
    // Units go beside both limits, into columns 3 and 5. Rows 5 to 7 are not in this list and keep
    // the empty unit cells left by the clearing.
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

// Reads and parses without touching the page. Each refusal sets SysConfigLoadFailed, shows one
// warning and returns nothing; the caller tests both the flag and the result, then clears the
// flag.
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
    // The parser needs the present model and layout to tell a file of another model, which gets
    // its own message, from a damaged one.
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

// Expects content that ReadTestReportConfig has accepted. Ordinary settings only reach their
// controls here, and ranges go into RangeState and the range caches; the crest factor alone is
// sent during the loop. The caller's SendAllSettings does the rest, so it has to follow this call.
void TQELForm::LoadTestReportConfig(const ReportConfigContent& c)
{
    const bool class1 = ModelClass == 1;
    TestReportNoEdit->SetTextNoChange(FromUtf8(c.ReportNumber));
    ReportStopHHEdit->SetTextNoChange(QString::number(c.StopHours));
    ReportStopMMEdit->SetTextNoChange(QString::number(c.StopMinutes));
    ReportStopSSEdit->SetTextNoChange(QString::number(c.StopSeconds));
    // Cleared first so that a row which no block below writes cannot keep a text of the report
    // shown before.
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
    // The method follows from row 5 of the issuer block. Only the exact text "Sampling" gives item
    // 1; an empty or different text gives item 0.
    TestReportMethodGroup->SetItemIndex(c.Issuer[4] == "Sampling" ? kSamplingItem : 0);
    for (int row = 1; row <= kLimitRowCount; ++row)
        for (int column = 2; column <= 5; ++column)
            ReportLimitGrid->SetCells(
                column, row,
                FromUtf8(c.Limits[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 2)]));

    const ConfigValues& values = c.Settings;
    // This is the column list the snapshot walks, so saving and loading stay in step when the
    // layout changes. A range column takes its auto flag and its input from fields of their own,
    // not from column.Field.
    for (const ConfigColumn& column : ReportConfigColumns(ReportLayoutOf(*this))) {
        const auto field = static_cast<size_t>(column.Field);
        const int value = values.Value[field];
        if (column.Kind == ColumnKind::VoltRange) {
            (class1 ? TestReportVoltAutoCheckBox : TestReportVoltAutoCheckBox1)
                ->SetCheckedNoClick(values.Value[F::VoltAuto] == 1);
            // On auto the range in the file has no use, so the cache and the PreLoad and Config
            // members keep their values.
            if (values.Value[F::VoltAuto] == 1)
                continue;
            // The range group itself is left alone: the bulk apply sends the range from
            // ConfigVoltRange, comparing with the range in use before the file.
            int* cache = RangeCacheOf(RangeInput::Voltage);
            // The old range has to be taken before the cache is overwritten. With 2 in the cache
            // and 4 in the file, PreLoadVoltRange becomes 2 while ConfigVoltRange and the cache
            // become 4; in the other order both sides of the later comparison would be 4.
            RangeState.PreLoadVoltRange = *cache;
            RangeState.ConfigVoltRange = value;
            *cache = value;
            continue;
        }
        if (column.Kind == ColumnKind::CurrentRange) {
            (class1 ? TestReportCurrentAutoCheckBox : TestReportCurrentAutoCheckBox1)
                ->SetCheckedNoClick(values.Value[F::CurrentAuto] == 1);
            if (values.Value[F::CurrentAuto] == 1)
                continue;
            // The input picks which of the three caches is compared and updated; anything but 1 or
            // 2 counts as the Current one.
            const int input = values.Value[F::CurrentInput];
            int* cache = RangeCacheOf(input == 1 ? RangeInput::Ext1
                                                 : (input == 2 ? RangeInput::Ext2 : RangeInput::Current));
            // For a word that names no range the bulk apply sends the top range all the same: it
            // asks the instrument's range, into PreLoadCurrentRange, before it compares.
            RangeState.PreLoadCurrentRange = CurrentRangeReadAsTop(column, values) ? value : *cache;
            RangeState.ConfigCurrentRange = value;
            *cache = value;
            continue;
        }
        ApplyConfigControl(TwinOf(*this, column.Field), column, column.Field, values);
        // Sent at once, so that the range words after it are those of the new crest factor and the
        // range lists are relabelled before the range columns are set.
        if (column.Field == F::CrestFactor)
            SetCrestFactor();
    }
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
    // Off line the page already shows the content of the file; only the bulk apply and the copy
    // into the settings controls are left out.
    if (OffLine)
        return;
    // The bulk apply reads the twins (the page is shown, so `TestReportMode` is set) and ends with
    // the range settle, whose end takes the panel away again.
    LoadingConfig = 1;
    SendAllSettings();
    // OffLine is tested again after the send, so the copy is made only when the program is still
    // on line.
    if (OffLine)
        return;
    CopyReportToSettings();
    LoadingConfig = 0;
}
