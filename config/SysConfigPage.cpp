// The Save and Load buttons of the settings groups (whose captions name the configuration file
// last saved or loaded), and their wiring.
#include "app/Qel.h"

namespace {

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
