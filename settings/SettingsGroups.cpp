// The settings group of each System Configuration page, which holds every control the
// page builders placed on the page, and its Default button.
#include "app/Qel.h"

#include <QPalette>

namespace {

// The controls move down by the height of the group's caption line, which they keep clear.
constexpr int kCaptionBand = 16;
constexpr int kDefaultLeft = 744;
constexpr int kDefaultTop = 588;
constexpr int kDefaultWidth = 110;
constexpr int kDefaultHeight = 26;

// Gives every control on `panel` to a group that fills the panel, each where it stood below the
// caption line. The group's font colour shows on its caption only: each control's text colours
// are its own, as their paint lists set them one by one.
TGroupBox* GatherSettingsGroup(TPanel* panel, const char* name)
{
    // An edit's or combo's label follows its control when that moves, so the labels move first.
    std::vector<QWidget*> labels;
    std::vector<QWidget*> controls;
    for (QObject* child : panel->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || control->isWindow())
            continue;
        auto* label = qobject_cast<QLabel*>(control);
        (label != nullptr && label->buddy() != nullptr ? labels : controls).push_back(control);
    }
    controls.insert(controls.begin(), labels.begin(), labels.end());
    auto* group = new TGroupBox(panel, name);
    group->SetBounds(0, 0, panel->Width(), panel->Height());
    group->SetCaption(QStringLiteral("Temp"));
    for (QWidget* control : controls) {
        // The window is not shown yet: a moved control shows with its group, a hidden one stays hidden.
        const QPoint at = control->pos();
        control->setParent(group);
        control->move(at.x(), at.y() + kCaptionBand);
        QPalette own = control->palette();
        for (auto state : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                own.setColor(state, role, own.color(state, role));
        control->setPalette(own);
    }
    return group;
}

TButton* DefaultButton(QWidget* group, const char* name)
{
    auto* button = new TButton(group, name);
    button->SetBounds(kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight);
    button->SetCaption(QStringLiteral("Default"));
    return button;
}

} // namespace

void TQELForm::BuildSettingsGroups()
{
    // TempSysConfigGroupBox: class 1
    TempSysConfigGroupBox = GatherSettingsGroup(SysConfigPanel, "TempSysConfigGroupBox");
    ConfigDefaultBtn = DefaultButton(TempSysConfigGroupBox, "ConfigDefaultBtn");

    // TempSysConfigGroupBox1: classes 2-4
    TempSysConfigGroupBox1 = GatherSettingsGroup(SysConfigPanel1, "TempSysConfigGroupBox1");
    ConfigDefaultBtn1 = DefaultButton(TempSysConfigGroupBox1, "ConfigDefaultBtn1");
    // The E edition's display group takes the place of the hidden ratio group.
    m_designedDisplayGroupTop = DisplayGroupBox1->Top();
}

void TQELForm::ConnectDefaultEvents()
{
    ConfigDefaultBtn->OnClick = [this] { ConfigDefaultBtnClick(); };
    ConfigDefaultBtn1->OnClick = [this] { ConfigDefaultBtn1Click(); };
}
