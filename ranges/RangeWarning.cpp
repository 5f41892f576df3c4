// The range warning query: which inputs are over range or over their peak limit.
#include "app/Qel.h"

#include "common/NumberText.h"
#include "platform/Clock.h"

void TQELForm::QueryRangeWarning()
{
    if (ModelClass >= 3) {
        QueryRangeWarningMulti();
        return;
    }
    QueryRangeWarningFlags(4);
}

void TQELForm::QueryRangeWarningMulti() { QueryRangeWarningFlags(8); }

void TQELForm::QueryRangeWarningFlags(size_t count)
{
    RetryCount = 0;
    SendCommand(":RECALL:WARN?");
    if (OffLine)
        return;
    Sleep(50);
    std::string reply = ReadReply();
    if (OffLine)
        return;
    auto usable = [](const std::string& text) {
        return IsNumericText(1, text) == 1 ? text.size() : size_t{0};
    };
    while (usable(reply) < count) {
        if (RetryCount > 2)
            return;
        SendCommand(":RECALL:WARN?");
        if (OffLine)
            return;
        reply = ReadReply();
        if (OffLine)
            return;
        ++RetryCount;
    }
    if (count == 8)
        ShowRangeWarningMulti(reply.substr(0, 8));
    else
        ShowRangeWarning(reply.substr(0, 4));
}
