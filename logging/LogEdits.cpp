// Validation of the log file name and the log time when their edits are left.
#include "app/Qel.h"

void TQELForm::LogFileNameEditExit()
{
    static const QString refused = QStringLiteral("\"*/:<>?|");
    const QString name = LogFileNameEdit->Text();
    for (QChar c : name) {
        if (refused.contains(c)) {
            ShowWarning(QStringLiteral(" ''Log File Name'' Error! "));
            LogFileNameEdit->SetFocus();
            InputInvalid = 1;
            return;
        }
    }
    InputInvalid = 0;
}

void TQELForm::LogTimeEditExit()
{
    const QString text = LogTimeEdit->Text();
    if (text.isEmpty())
        return;
    bool number = false;
    int value = text.toInt(&number);
    if (!number || value < 1 || value > 3600) {
        ShowWarning(QStringLiteral(" ''Log Time'' over  range!  1 <= LogTime  <= 3600 !"));
        LogTimeEdit->SetFocus();
        InputInvalid = 1;
        return;
    }
    InputInvalid = 0;
}
