// The instrument's answer to ":STATUS:ERROR?" as the error-queue drain compares it.
#include "measure/ErrorQueueAnswer.h"

std::string_view EmptyErrorQueueAnswer(int modelClass)
{
    return modelClass == 1 ? std::string_view("No Error") : std::string_view("0,\"No error\"");
}

std::string CutErrorQueueAnswer(std::string_view answer, int modelClass, int replyTerminator)
{
    // The answer is taken as a text: it ends at its first zero byte.
    answer = answer.substr(0, answer.find('\0'));
    if (modelClass == 1) {
        // Without the terminator, a CR-only or LF-only instrument matches as a CR LF one does.
        while (!answer.empty() && (answer.back() == '\r' || answer.back() == '\n'))
            answer.remove_suffix(1);
        if (answer.size() >= 10)
            answer = answer.substr(0, 8);
        return std::string(answer);
    }
    std::size_t least = replyTerminator == 3 ? 14 : 13;
    if (answer.size() >= least)
        answer = answer.substr(0, 12);
    return std::string(answer);
}
