// The log controls' handlers: the log switch, and the validation of the log file name and
// the log time when their edits are left or Enter is pressed.
#include "app/Qel.h"

#include "logging/LogNames.h"
#include "platform/Beep.h"

namespace {

// Checks the log name and log time at two moments, on leaving the edit and on Enter. Both refuse
// bad text with a warning and put the focus back, but only the exit handlers record the outcome in
// InputInvalid. Accepted text on Enter moves the focus to the log group.
constexpr int kEnterKey = 13;

const QString kLogNameWarning = QString::fromLatin1(kLogNameMessage.data(), kLogNameMessage.size());
const QString kLogTimeWarning = QString::fromLatin1(kLogTimeMessage.data(), kLogTimeMessage.size());

// The leading :: selects the global function; without it the call would not reach the check on
// UTF-8 text.
bool LogNameAccepted(const QString& name) { return ::LogNameAccepted(name.toUtf8().toStdString()); }

LogTimeCheck CheckLogTime(const QString& text) { return ::CheckLogTime(text.toUtf8().toStdString()); }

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
        ShowWarning(kLogNameWarning);
        LogFileNameEdit->SetFocus();
        // Stays set until a later exit with accepted text clears it.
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
        ShowWarning(kLogNameWarning);
        LogFileNameEdit->SetFocus();
        return;
    }
    LogGroupBox->SetFocus();
}

void TQELForm::LogFileNameEditKeyPress(char& Key)
{
    // Zero marks a key already dropped, so it is not looked up and causes no beep.
    if (Key != 0 && kFilteredLogNameKeys.find(Key) != std::string_view::npos) {
        // Key is a reference, so the caller sees the zero in place of the typed character.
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
        ShowWarning(kLogTimeWarning);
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
    // Empty text gets no warning, and the focus stays in the edit.
    case LogTimeCheck::Empty:
        return;
    case LogTimeCheck::Refused:
        ShowWarning(kLogTimeWarning);
        LogTimeEdit->SetFocus();
        return;
    case LogTimeCheck::Accepted:
        LogGroupBox->SetFocus();
        return;
    }
}
