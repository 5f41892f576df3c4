// The Save and Load buttons of the settings pages (whose captions name the configuration file
// last saved or loaded), their wiring and their handlers: Save checks the typed values, completes
// the chosen name and writes the file; Load reads a whole file, sets the pages and the list from
// it and brings the instrument in line.
#include "app/Qel.h"

#include <algorithm>

#include <QFileInfo>

#include "config/ConfigFiles.h"
#include "config/SysConfigFile.h"
#include "config/SysConfigNames.h"
#include "measure/DisplayItems.h"
#include "platform/Dialogs.h"

namespace {

const char* const kEEdition = "QEL-4201E";

// At the foot of the left column of each settings group, below the data update rate of
// classes 2-4 (the one free band there) and in the same place on the class 1 page.
constexpr int kButtonLeft = 74;
constexpr int kButtonTop = 600;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;

TButton* FileButton(QWidget* group, const char* name, const QString& caption, int left, int top)
{
    auto* button = new TButton(group, name);
    button->SetBounds(left, top, kButtonWidth, kButtonHeight);
    button->SetCaption(caption);
    return button;
}

} // namespace

void TQELForm::BuildSysConfigFileControls()
{
    // TempSysConfigGroupBox: class 1
    SysConfigSaveBtn = FileButton(TempSysConfigGroupBox, "SysConfigSaveBtn", QStringLiteral("Save"),
                                  kButtonLeft, kButtonTop);
    SysConfigLoadBtn = FileButton(TempSysConfigGroupBox, "SysConfigLoadBtn", QStringLiteral("Load"),
                                  kButtonLeft + kButtonWidth + kButtonGap, kButtonTop);

    // TempSysConfigGroupBox1: classes 2-4
    SysConfigSaveBtn1 = FileButton(TempSysConfigGroupBox1, "SysConfigSaveBtn1", QStringLiteral("Save"),
                                   kButtonLeft, kButtonTop);
    SysConfigLoadBtn1 = FileButton(TempSysConfigGroupBox1, "SysConfigLoadBtn1", QStringLiteral("Load"),
                                   kButtonLeft + kButtonWidth + kButtonGap, kButtonTop);
}

void TQELForm::ConnectSysConfigFileEvents()
{
    for (TButton* save : {SysConfigSaveBtn, SysConfigSaveBtn1})
        save->OnClick = [this] { SysConfigSaveBtnClick(); };
    for (TButton* load : {SysConfigLoadBtn, SysConfigLoadBtn1})
        load->OnClick = [this] { SysConfigLoadBtnClick(); };
}

bool TQELForm::TypedValuesAccepted(TypedValueCheck check)
{
    const bool sysConfigSave = check == TypedValueCheck::SysConfigSave;
    using Validator = void (TQELForm::*)();
    std::vector<Validator> validators;
    if (ModelClass == 1) {
        validators = {&TQELForm::PTEditExit, &TQELForm::CTEditExit};
    } else {
        validators = {&TQELForm::HarmOrderSetupEditExit};
        // The E edition has neither ratio nor D/A edits.
        if (ModelName != kEEdition) {
            validators.insert(validators.end(),
                              {&TQELForm::RatioVTEditExit, &TQELForm::RatioCTEditExit,
                               &TQELForm::RatioSFEditExit, &TQELForm::Ext1EditExit, &TQELForm::Ext2EditExit});
            if (sysConfigSave)
                validators.insert(validators.end(),
                                  {&TQELForm::DAInteg_H_EditExit, &TQELForm::DAInteg_M_EditExit,
                                   &TQELForm::DAInteg_S_EditExit});
        }
    }
    if (!sysConfigSave)
        validators.insert(validators.end(), {&TQELForm::ReportStopHHEditExit, &TQELForm::ReportStopMMEditExit,
                                             &TQELForm::ReportStopSSEditExit});
    for (Validator validator : validators) {
        // A Save checks the sensor ratios without sending one value to every element.
        if (sysConfigSave && (validator == &TQELForm::Ext1EditExit || validator == &TQELForm::Ext2EditExit))
            CheckExtRatioEditForSave(validator == &TQELForm::Ext1EditExit ? "Ext1" : "Ext2");
        else
            (this->*validator)();
        if (InputInvalid) {
            InputInvalid = 0;
            return false;
        }
        if (OffLine)
            return false;
    }
    return true;
}

void TQELForm::SysConfigSaveBtnClick()
{
    if (InputInvalid)
        return;
    if (!TypedValuesAccepted(TypedValueCheck::SysConfigSave))
        return;

    TPanel* panel = ModelClass == 1 ? SysConfigPanel : SysConfigPanel1;
    TSaveDialog& dialog = *SysConfigSaveDialog;
    dialog.Title = QStringLiteral("Save System Configuration Data");
    dialog.InitialDir = QString::fromStdString(SysConfigFolder);
    dialog.FileName = QFileInfo(dialog.FileName).fileName();
    dialog.Filter = kTextFileFilter;
    dialog.DefaultExt = kTextFileExtension;
    if (!dialog.Execute()) {
        panel->SetFocus();
        return;
    }
    // The name is completed first: the one question is about the file that is written, and no
    // other file is touched.
    const QString path = CompleteSysConfigName(dialog.FileName);
    if (QFileInfo::exists(path) && MessageBox(kOverwriteQuestion, MB_OKCANCEL) != IDOK) {
        panel->SetFocus();
        return;
    }
    if (!WriteSysConfigFile(path.toUtf8().toStdString())) {
        // The old file and the caption stay as they were.
        ShowWarning(kFileWriteError);
        panel->SetFocus();
        return;
    }
    (ModelClass == 1 ? TempSysConfigGroupBox : TempSysConfigGroupBox1)
        ->SetCaption(QFileInfo(path).fileName());
    panel->SetFocus();
}

void TQELForm::BeginConfigLoad()
{
    // The file takes the place of a refused typed value.
    InputInvalid = 0;
    LoadParaPanel->SetCaption(QStringLiteral("Loading parameter .........."));
    LoadParaPanel->SetVisible(true);
    LoadParaPanel->raise();
    LoadParaPanel->Repaint();
    QELPage->SetEnabled(false);
    LoadingConfig = 0;
    RangeState.ConfigVoltRange = 0;
    RangeState.ConfigCurrentRange = 0;
    RangeState.PreLoadVoltRange = 0;
    RangeState.PreLoadCurrentRange = 0;
}

void TQELForm::SysConfigLoadBtnClick()
{
    TOpenDialog& dialog = *SysConfigOpenDialog;
    dialog.Title = QStringLiteral("Open System Configuration Data");
    dialog.InitialDir = QString::fromStdString(SysConfigFolder);
    dialog.Filter = kTextFileFilter;
    dialog.DefaultExt = kTextFileExtension;
    if (!dialog.Execute())
        return;
    const QString path = dialog.FileName;
    if (!IsSysConfigFileName(path)) {
        ShowWarning(kFileNameError);
        return;
    }
    // The whole file is read and checked before anything changes: a refused file leaves the
    // pages, caches and list as they are and sends nothing.
    SysConfigLoadFailed = 0;
    std::optional<SysConfigContent> content = ReadSysConfigFile(path.toUtf8().toStdString());
    if (SysConfigLoadFailed || !content) {
        SysConfigLoadFailed = 0;
        return;
    }

    BeginConfigLoad();

    ApplySysConfig(*content);
    if (OffLine)
        return;
    TGroupBox* group = ModelClass == 1 ? TempSysConfigGroupBox : TempSysConfigGroupBox1;
    group->SetCaption(QFileInfo(path).fileName());
    group->Repaint();
    ResetCharts();
    ClearListMeasResults();
    LoadingConfig = 1;

    // The meter's display shows the list's first rows.
    if (ListMeasItemScreenSync->Checked()) {
        const int rows = std::min(ListItemCount, DisplayRowCount(ModelClass));
        const bool paused = PauseRangePoll();
        for (int row = 1; row <= rows; ++row) {
            SyncDisplayRow(row);
            if (OffLine)
                return;
        }
        ResumeRangePoll(paused);
    }

    IntegState.IntegItemSetSent = 1;
    ConfigureNumericItems();
    if (OffLine)
        return;
    UpdateItemBoxes(0);
    // The bulk apply sends the loaded element values with the scaling, and ends with the range
    // settle, whose end takes the panel away again.
    SendAllSettings();
    ElementValuesLoaded = 0;
    if (OffLine)
        return;
    CopySettingsToReport();
    LoadingConfig = 0;
}
