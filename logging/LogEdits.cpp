// The log controls' handlers: the log switch, and the validation of the log file name and
// the log time when their edits are left or Enter is pressed.
#include "app/Qel.h"

#include "logging/LogNames.h"
#include "platform/Beep.h"

namespace {

constexpr int kEnterKey = 13;
constexpr int kLogTimeMin = 1;
constexpr int kLogTimeMax = 3600;

const QString kLogNameMessage = QStringLiteral(" ''Log File Name'' Error! ");
const QString kLogTimeMessage = QStringLiteral(" ''Log Time'' over  range!  1 <= LogTime  <= 3600 !");

bool LogNameAccepted(const QString& name)
{
    for (QChar c : name) {
        if (c.unicode() < 128 &&
            kRefusedLogNameChars.find(static_cast<char>(c.unicode())) != std::string_view::npos)
            return false;
    }
    return true;
}

enum class LogTimeCheck { Empty, Accepted, Refused };

LogTimeCheck CheckLogTime(const QString& text)
{
    if (text.isEmpty())
        return LogTimeCheck::Empty;
    bool number = false;
    int value = text.toInt(&number);
    return number && value >= kLogTimeMin && value <= kLogTimeMax ? LogTimeCheck::Accepted
                                                                  : LogTimeCheck::Refused;
}

} // namespace

void TQELForm::LogCheckClick()
{
    const bool on = LogCheck->Checked();
    LogFileNameEdit->SetEnabled(on);
    LogTimeEdit->SetEnabled(on);
    LogFormat->SetEnabled(on);
}

void TQELForm::LogFileNameEditExit()
{
    if (!LogNameAccepted(LogFileNameEdit->Text())) {
        ShowWarning(kLogNameMessage);
        LogFileNameEdit->SetFocus();
        InputInvalid = 1;
        return;
    }
    InputInvalid = 0;
}

void TQELForm::LogFileNameEditKeyDown(int& Key)
{
    if (Key != kEnterKey)
        return;
    if (!LogNameAccepted(LogFileNameEdit->Text())) {
        ShowWarning(kLogNameMessage);
        LogFileNameEdit->SetFocus();
        return;
    }
    LogGroupBox->SetFocus();
}

void TQELForm::LogFileNameEditKeyPress(char& Key)
{
    if (Key != 0 && kFilteredLogNameKeys.find(Key) != std::string_view::npos) {
        Key = 0;
        WarningBeep();
    }
}

void TQELForm::LogTimeEditExit()
{
    switch (CheckLogTime(LogTimeEdit->Text())) {
    case LogTimeCheck::Empty:
        return;
    case LogTimeCheck::Refused:
        ShowWarning(kLogTimeMessage);
        LogTimeEdit->SetFocus();
        InputInvalid = 1;
        return;
    case LogTimeCheck::Accepted:
        InputInvalid = 0;
        return;
    }
}

void TQELForm::LogTimeEditKeyDown(int& Key)
{
    if (Key != kEnterKey)
        return;
    switch (CheckLogTime(LogTimeEdit->Text())) {
    case LogTimeCheck::Empty:
        return;
    case LogTimeCheck::Refused:
        ShowWarning(kLogTimeMessage);
        LogTimeEdit->SetFocus();
        return;
    case LogTimeCheck::Accepted:
        LogGroupBox->SetFocus();
        return;
    }
}
