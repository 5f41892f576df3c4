// Message box recorder for tests.
#include "support/MessageBoxes.h"

#include <mutex>

namespace {
// Installs a responder that records each message box request and answers it from a queue of
// prepared replies. Clear empties both the record and the queue, so a test must queue its answers
// after clearing, not before.
std::mutex lock;
std::vector<MessageBoxRequest> shown;
std::deque<int> answers;
} // namespace

void MessageBoxes::Install()
{
    SetMessageBoxResponder([](const MessageBoxRequest& request) {
        std::lock_guard<std::mutex> guard(lock);
        shown.push_back(request);
        // An answer is used once: after QueueAnswer(5) the first box gets 5 and the second gets
        // IDOK.
        if (answers.empty())
            return static_cast<int>(IDOK);
        int answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

const std::vector<MessageBoxRequest>& MessageBoxes::Shown() { return shown; }

std::vector<QString> MessageBoxes::Texts()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<QString> texts;
    for (const auto& request : shown)
        texts.push_back(request.Text);
    return texts;
}

void MessageBoxes::Clear()
{
    std::lock_guard<std::mutex> guard(lock);
    shown.clear();
    answers.clear();
}

void MessageBoxes::QueueAnswer(int answer)
{
    std::lock_guard<std::mutex> guard(lock);
    answers.push_back(answer);
}
