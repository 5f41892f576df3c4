// The one way the program shows a modal message box. Tests install a responder
// that records the box and answers it, so no test ever waits on a window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

// Flags (the buttons and the icon shown) and answers (the button pressed) of a message box.
enum : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ICONWARNING = 0x30,
};
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
};

struct MessageBoxRequest {
    QString Text;
    QString Caption;
    int Flags = MB_OK;
};

class QMessageBox;

// The box the user sees for a request, not yet shown (layout checks look at it).
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request);

// Shows the box modally and returns IDOK or IDCANCEL. Runs on the main thread.
int ShowMessageBox(const QString& text, const QString& caption, int flags);

// Replaces the real box (tests). An empty function restores it.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxResponder(MessageBoxResponder responder);
