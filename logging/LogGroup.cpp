// The log group of the Measure page: log switch, file name, interval and format.
#include "app/Qel.h"

void TQELForm::BuildLogGroup()
{
    LogGroupBox = new TGroupBox(GraphAreaPanel, "LogGroupBox");
    LogGroupBox->SetBounds(2, 508, 592, 118);
    LogGroupBox->SetCaption(QStringLiteral("Log"));
    LogCheck = new TCheckBox(LogGroupBox, "LogCheck");
    LogCheck->SetBounds(12, 24, 120, 20);
    LogCheck->SetCaption(QStringLiteral("Record"));
    LogFileNameEdit = new TEdit(LogGroupBox, "LogFileNameEdit");
    LogFileNameEdit->SetBounds(12, 72, 260, 22);
    LogFileNameEdit->SetLabelCaption(QStringLiteral("Log File Name"));
    LogTimeEdit = new TEdit(LogGroupBox, "LogTimeEdit");
    LogTimeEdit->SetBounds(290, 72, 80, 22);
    LogTimeEdit->SetLabelCaption(QStringLiteral("Log Time (s)"));
    LogTimeEdit->SetNumeric(99999);
    LogFormat = new TRadioGroup(LogGroupBox, "LogFormat");
    LogFormat->SetBounds(390, 50, 190, 50);
    LogFormat->SetCaption(QStringLiteral("Format"));
    LogFormat->SetColumns(2);
    LogFormat->Items().Assign({"txt", "csv"});
}
