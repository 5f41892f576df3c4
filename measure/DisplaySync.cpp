// Copying list rows 1 to 8 (class 1) or 1 to 10 to the instrument's own display,
// each item sent and read back.
#include "app/Qel.h"

#include <algorithm>

#include "measure/DisplayItems.h"
#include "platform/Clock.h"

bool TQELForm::SetDisplayItem(int row, int code)
{
    ExchangeState.RetryCount = 0;
    const std::string parameter = DisplayItemParameter(ModelClass, code);
    const std::string command = DisplayItemCommand(row, parameter);
    const std::string query = DisplayItemQuery(row);
    SendCommand(command);
    if (OffLine)
        return false;
    SendCommand(query);
    if (OffLine)
        return false;
    // The display takes a moment before it reports the new item.
    Sleep(100);
    std::string reply = ReadReply();
    if (OffLine)
        return false;
    while (reply != parameter) {
        // Three repeats, then the item is dropped without a message.
        if (ExchangeState.RetryCount >= 3)
            return false;
        SendCommand(command);
        if (OffLine)
            return false;
        SendCommand(query);
        if (OffLine)
            return false;
        reply = ReadReply();
        if (OffLine)
            return false;
        ++ExchangeState.RetryCount;
    }
    return true;
}

bool TQELForm::IsDisplayableItem(int code)
{
    return ::IsDisplayableItem(ModelClass, code, SentMeasureMode());
}

void TQELForm::SyncDisplayRow(int row)
{
    if (row < 1 || row > DisplayRowCount(ModelClass))
        return;
    const int code = ListItemCodes[row];
    if (!IsDisplayableItem(code))
        return;
    if (SentDisplayItems[row] == code)
        return;
    // The code is kept only once the display has shown it back; a refused or garbled
    // item stays unknown and goes out again at the next copy.
    SentDisplayItems[row] = kDisplayItemUnknown;
    if (SetDisplayItem(row, code))
        SentDisplayItems[row] = code;
}

bool TQELForm::PauseRangePoll()
{
    if (!WarnRangeTimer->Enabled())
        return false;
    RangePollPaused = 1;
    return true;
}

void TQELForm::ResumeRangePoll(bool pausedHere)
{
    if (pausedHere)
        RangePollPaused = 0;
}

void TQELForm::ListMeasItemScreenSyncClick()
{
    // Unticking leaves the instrument's display as it is.
    if (!ListMeasItemScreenSync->Checked())
        return;
    const int rows = std::min(ListItemCount, DisplayRowCount(ModelClass));
    bool paused = PauseRangePoll();
    for (int row = 1; row <= rows; ++row) {
        SyncDisplayRow(row);
        if (OffLine)
            return;
    }
    ResumeRangePoll(paused);
    UpdateItemBoxes(0);
}
