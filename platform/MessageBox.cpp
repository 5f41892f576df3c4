// Modal message boxes through one function.
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageBoxResponder& Responder()
{
    static MessageBoxResponder responder;
    return responder;
}
} // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) { Responder() = std::move(responder); }

int ShowMessageBox(const QString& text, const QString& caption, int flags)
{
    MessageBoxRequest request{text, caption, flags};
    if (Responder())
        return Responder()(request);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon((flags & MB_ICONWARNING) ? QMessageBox::Warning : QMessageBox::NoIcon);
    if ((flags & 0xF) == MB_OKCANCEL) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}
