// The one-line input box.
#include "platform/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace {
// Asks for one line of text, either from an installed responder or from a modal dialog. The
// responder lives in a function-local static, built on first use and empty until one is set.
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
    std::unique_ptr<QInputDialog> box = MakeInputBox(request);
    // Accepting an emptied field returns an empty string; the default comes back only when the
    // dialog is not accepted.
    return box->exec() == QDialog::Accepted ? box->textValue() : defaultText;
}

std::unique_ptr<QInputDialog> MakeInputBox(const InputBoxRequest& request)
{
    auto box = std::make_unique<QInputDialog>(QApplication::activeWindow());
    box->setInputMode(QInputDialog::TextInput);
    box->setWindowTitle(request.Caption);
    box->setLabelText(request.Prompt);
    box->setTextValue(request.Default);
    return box;
}
