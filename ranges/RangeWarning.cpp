// The range warning query: which inputs are over range or over their peak limit.
#include "app/Qel.h"

#include "common/NumberText.h"

namespace {

// Wait between the warning query and its first read.
constexpr int kWarnQueryWaitMs = 50;

} // namespace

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
    // Only a reply of at least `count` digits tells every flag; it is asked for again up to three times.
    auto usable = [count](const std::string& text) {
        return IsNumericText(1, text) == 1 && text.size() >= count;
    };
    std::optional<std::string> reply = QueryAndAccept(":RECALL:WARN?", kWarnQueryWaitMs, usable);
    if (!reply)
        return;
    if (count == 8)
        ShowRangeWarningMulti(reply->substr(0, 8));
    else
        ShowRangeWarning(reply->substr(0, 4));
}
