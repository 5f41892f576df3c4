// Records every message box the program shows and answers it.
#pragma once

#include <deque>
#include <vector>

#include <QString>

#include "platform/MessageBox.h"

class MessageBoxes
{
public:
    // Installs the recorder as the program's message box (done by the test main).
    static void Install();

    // Boxes shown since the last Clear.
    static const std::vector<MessageBoxRequest>& Shown();
    static std::vector<QString> Texts();
    static void Clear();

    // Answers for the next questions, in order; IDOK once they run out.
    static void QueueAnswer(int answer);
};
