// The standard one-line input box (caption, prompt, default text). Like message
// boxes it goes through one function that tests can answer.
#pragma once

#include <functional>

#include <QString>

struct InputBoxRequest {
    QString Caption;
    QString Prompt;
    QString Default;
};

// Shows the box modally and returns the typed text; Cancel returns the default text.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);

// Replaces the real box (tests). An empty function restores it.
using InputBoxResponder = std::function<QString(const InputBoxRequest&)>;
void SetInputBoxResponder(InputBoxResponder responder);
