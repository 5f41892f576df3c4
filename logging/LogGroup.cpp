// The log group of the Measure page (log switch, file name, interval and format) and
// the wiring of the log controls and the log timer.
#include "app/Qel.h"

#include "logging/LogNames.h"

namespace {

constexpr int kLogTimeTypedMax = 9999;
constexpr int kEnterKey = 13;

} // namespace

void TQELForm::BuildLogGroup()
{
    // LogGroupBox
    LogGroupBox = new TGroupBox(GraphAreaPanel, "LogGroupBox");
    LogGroupBox->SetBounds(2, 508, 592, 118);
    LogGroupBox->SetCaption(QStringLiteral("Log Data"));
    LogCheck = new TCheckBox(LogGroupBox, "LogCheck");
    LogCheck->SetBounds(12, 24, 120, 20);
    LogCheck->SetCaption(QStringLiteral("Record"));
    LogFileNameEdit = new TEdit(LogGroupBox, "LogFileNameEdit");
    LogFileNameEdit->SetBounds(12, 72, 260, 22);
    LogFileNameEdit->SetLabelCaption(QStringLiteral("Log File Name"));
    LogFileNameEdit->SetMaxLength(kLogNameMaxLength);
    LogFileNameEdit->SetText(QStringLiteral("Temp"));
    LogTimeEdit = new TEdit(LogGroupBox, "LogTimeEdit");
    LogTimeEdit->SetBounds(290, 72, 80, 22);
    LogTimeEdit->SetLabelCaption(QStringLiteral("Log Time(Sec)"));
    LogTimeEdit->SetNumeric(kLogTimeTypedMax);
    LogTimeEdit->SetMaxLength(kLogTimeMaxLength);
    LogTimeEdit->SetText(QStringLiteral("1"));
    LogFormat = new TRadioGroup(LogGroupBox, "LogFormat");
    LogFormat->SetBounds(390, 50, 190, 50);
    LogFormat->SetCaption(QStringLiteral("Format"));
    LogFormat->SetColumns(2);
    LogFormat->Items().Assign({"txt", "csv"});
    LogFormat->SetItemIndex(0);
}

void TQELForm::ConnectLogEvents()
{
    LogCheck->OnClick = [this] { LogCheckClick(); };
    LogFileNameEdit->OnExit = [this] { LogFileNameEditExit(); };
    // Enter arrives as a key like any other: its key-down step, then the key filter.
    LogFileNameEdit->OnKeyPress = [this](char& key) {
        if (key == '\r') {
            int code = kEnterKey;
            LogFileNameEditKeyDown(code);
            return;
        }
        LogFileNameEditKeyPress(key);
    };
    LogTimeEdit->OnExit = [this] { LogTimeEditExit(); };
    LogTimeEdit->OnKeyPress = [this](char& key) {
        if (key == '\r') {
            int code = kEnterKey;
            LogTimeEditKeyDown(code);
        }
    };
    LogTimer->OnTimer = [this] { LogTimerTimer(); };
}
