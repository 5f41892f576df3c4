// Records every input box the program shows and answers it from a queue.
#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "platform/InputBox.h"

class InputBoxes
{
public:
    // Installs the recorder as the program's input box; Uninstall restores the real one.
    static void Install();
    static void Uninstall();

    static std::vector<InputBoxRequest> Shown();
    static void Clear();

    // Answers for the next boxes, in order: a typed text, or Cancel (the default text).
    // Once they run out every box is cancelled.
    static void QueueAnswer(const QString& text);
    static void QueueCancel();
};
