// Modal message boxes through one function.
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Puts a message to the user and reduces the reply to IDOK or IDCANCEL. A responder, when set,
// gets the request and its result is returned unchanged, so no dialog is built.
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

    // The temporary owner keeps the box alive until exec returns. Any result other than Ok counts
    // as cancel.
    return MakeMessageBox(request)->exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request)
{
    auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
    box->setWindowTitle(request.Caption);
    box->setText(request.Text);
    box->setIcon((request.Flags & MB_ICONWARNING) ? QMessageBox::Warning : QMessageBox::NoIcon);
    // The low four bits choose the buttons, so icon flags above them do not disturb the
    // comparison.
    if ((request.Flags & 0xF) == MB_OKCANCEL) {
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Ok);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    return box;
}
