// The file group of the settings pages: its caption names the configuration file last saved
// or loaded, its buttons save and load one; and the wiring of those buttons.
#include "app/Qel.h"

namespace {

// Below the PT/CT ratios (class 1) and the update rate (classes 2-4).
constexpr int kGroupLeft = 74;
constexpr int kGroupTop = 494;
constexpr int kGroupTop1 = 578;
constexpr int kGroupWidth = 492;
constexpr int kGroupHeight = 56;
constexpr int kButtonTop = 24;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 20;
const QString kStartCaption = QStringLiteral("Temp");

TButton* FileButton(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* button = new TButton(parent, name);
    button->SetBounds(left, kButtonTop, kButtonWidth, kButtonHeight);
    button->SetCaption(caption);
    return button;
}

TGroupBox* FileGroup(QWidget* parent, const char* name, int top)
{
    auto* group = new TGroupBox(parent, name);
    group->SetBounds(kGroupLeft, top, kGroupWidth, kGroupHeight);
    group->SetCaption(kStartCaption);
    return group;
}

} // namespace

void TQELForm::BuildSysConfigFileControls()
{
    // TempSysConfigGroupBox: class 1
    TempSysConfigGroupBox = FileGroup(SysConfigPanel, "TempSysConfigGroupBox", kGroupTop);
    SysConfigSaveBtn = FileButton(TempSysConfigGroupBox, "SysConfigSaveBtn", QStringLiteral("Save"), 10);
    SysConfigLoadBtn = FileButton(TempSysConfigGroupBox, "SysConfigLoadBtn", QStringLiteral("Load"),
                                  10 + kButtonWidth + kButtonGap);

    // TempSysConfigGroupBox1: classes 2-4
    TempSysConfigGroupBox1 = FileGroup(SysConfigPanel1, "TempSysConfigGroupBox1", kGroupTop1);
    SysConfigSaveBtn1 = FileButton(TempSysConfigGroupBox1, "SysConfigSaveBtn1", QStringLiteral("Save"), 10);
    SysConfigLoadBtn1 = FileButton(TempSysConfigGroupBox1, "SysConfigLoadBtn1", QStringLiteral("Load"),
                                   10 + kButtonWidth + kButtonGap);
}

void TQELForm::ConnectSysConfigFileEvents()
{
    for (TButton* save : {SysConfigSaveBtn, SysConfigSaveBtn1})
        save->OnClick = [this] { SysConfigSaveBtnClick(); };
    for (TButton* load : {SysConfigLoadBtn, SysConfigLoadBtn1})
        load->OnClick = [this] { SysConfigLoadBtnClick(); };
}
