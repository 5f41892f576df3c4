// The instrument's answer to ":STATUS:ERROR?" as the error-queue drain compares it.
#pragma once

#include <string>
#include <string_view>

// The answer of an empty queue: "No Error" on model class 1, `0,"No error"` on classes 2-4.
std::string_view EmptyErrorQueueAnswer(int modelClass);

// The answer cut for the comparison. It ends at its first zero byte. Class 1 then drops the reply
// terminator (CR, LF or both) and keeps the first 8 characters of an answer of 10 or more.
// Classes 2-4 keep the first 12 characters of an answer of 14 or more (`ReplyTerminator` 3) or
// 13 or more (1 or 2).
std::string CutErrorQueueAnswer(std::string_view answer, int modelClass, int replyTerminator);
