// The one-line input box.
#include "platform/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace {
InputBoxResponder& Responder()
{
    static InputBoxResponder responder;
    return responder;
}
} // namespace

void SetInputBoxResponder(InputBoxResponder responder) { Responder() = std::move(responder); }

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    InputBoxRequest request{caption, prompt, defaultText};
    if (Responder())
        return Responder()(request);
    bool ok = false;
    QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal,
                                         defaultText, &ok);
    return ok ? text : defaultText;
}
