// Input box recorder for tests.
#include "support/InputBoxes.h"

#include <deque>
#include <mutex>

namespace {
// Guards both containers below; the responder and the static methods all take it.
std::mutex lock;
std::vector<InputBoxRequest> shown;
// An entry without a value stands for Cancel.
std::deque<std::optional<QString>> answers;
} // namespace

void InputBoxes::Install()
{
    // Takes the oldest answer first. A cancelled box and an empty queue both give back the
    // request's default text.
    SetInputBoxResponder([](const InputBoxRequest& request) {
        std::lock_guard<std::mutex> guard(lock);
        shown.push_back(request);
        if (answers.empty())
            return request.Default;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer ? *answer : request.Default;
    });
}

void InputBoxes::Uninstall() { SetInputBoxResponder({}); }

std::vector<InputBoxRequest> InputBoxes::Shown()
{
    std::lock_guard<std::mutex> guard(lock);
    return shown;
}

// Drops the records and the unused answers but leaves the recorder installed.
void InputBoxes::Clear()
{
    std::lock_guard<std::mutex> guard(lock);
    shown.clear();
    answers.clear();
}

void InputBoxes::QueueAnswer(const QString& text)
{
    std::lock_guard<std::mutex> guard(lock);
    answers.emplace_back(text);
}

void InputBoxes::QueueCancel()
{
    std::lock_guard<std::mutex> guard(lock);
    answers.emplace_back(std::nullopt);
}
