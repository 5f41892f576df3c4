// The standard one-line input box (caption, prompt, default text). Like message
// boxes it goes through one function that tests can answer.
#pragma once

#include <functional>
#include <memory>

#include <QString>

struct InputBoxRequest {
    QString Caption;
    QString Prompt;
    QString Default;
};

class QInputDialog;

// The box the user sees for a request, not yet shown (layout checks look at it).
std::unique_ptr<QInputDialog> MakeInputBox(const InputBoxRequest& request);

// Shows the box modally and returns the typed text; Cancel returns the default text.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);

// Replaces the real box (tests). An empty function restores it.
using InputBoxResponder = std::function<QString(const InputBoxRequest&)>;
void SetInputBoxResponder(InputBoxResponder responder);
