// Reading the instrument's settings memory at connection: the dump exchange
// with its length check and resends, then the parts of the dump that the pages
// show.
#include "app/Qel.h"

#include "platform/Clock.h"
#include "recall/SettingsDump.h"

namespace {

// Writes one recalled list row into the grid and the list members.
void ApplyListRow(TQELForm& form, TStringGrid* grid, int row, const DumpListRow& recalled, bool multi)
{
    grid->SetCells(1, row, QString::fromStdString(recalled.Name));
    if (multi) {
        grid->SetCells(2, row, QString::fromStdString(recalled.ElementText));
        form.ListItemElements[row] = recalled.ListItemElement;
        form.ListItemCodes[row] = recalled.ListItemCode;
    } else {
        form.ListItemCodes[row] = recalled.ItemCode;
    }
    if (row <= 10)
        form.SentDisplayItems[row] = multi ? recalled.ListItemCode : recalled.ItemCode;
}

} // namespace

std::string TQELForm::ReadSettingsDump(const std::string& query, int length)
{
    RetryCount = 0;
    SendCommand(query);
    if (OffLine)
        return {};
    WaitSerialTransmit(static_cast<unsigned>(length));
    std::string reply = ReadReply();
    if (OffLine)
        return {};
    while (static_cast<int>(reply.size()) != length) {
        if (RetryCount >= 3)
            return {};
        SendCommand(query);
        if (OffLine)
            return {};
        WaitSerialTransmit(static_cast<unsigned>(length));
        Sleep(100);
        reply = ReadReply();
        if (OffLine)
            return {};
        ++RetryCount;
    }
    return reply;
}

int TQELForm::RecallInstrumentSettings()
{
    std::string dump =
        ReadSettingsDump(DumpQuery(ModelClass, 1), ExpectedDumpLength(ModelClass, FirmwareVersion, 1));
    if (dump.empty())
        return 0;
    switch (ModelClass) {
    case 1: {
        std::optional<SettingsDump1> recalled = DecodeSettingsDump1(dump);
        if (!recalled)
            return 0;
        SentMeasureMode() = recalled->MeasureMode;
        MeasMode->SetItemIndex(RadioItemIndex(recalled->MeasureMode, MeasMode->Items().Count()));
        // The chooser's voltage and current names follow the recalled mode.
        FillEnlargeItems();
        for (int row = 1; row <= 8; ++row)
            ApplyListRow(*this, ListMeasGrid, row, recalled->ListRows[row - 1], false);
        break;
    }
    case 2: {
        std::optional<SettingsDump2> recalled = DecodeSettingsDump2(dump, ModelName);
        if (!recalled)
            return 0;
        SentMeasureMode() = recalled->MeasureMode;
        MeasMode1->SetItemIndex(RadioItemIndex(recalled->MeasureMode, MeasMode1->Items().Count()));
        FillEnlargeItems();
        for (int row = 1; row <= 10; ++row)
            ApplyListRow(*this, ListMeasGrid, row, recalled->ListRows[row - 1], false);
        break;
    }
    default: {
        std::optional<SettingsDump34> recalled =
            DecodeSettingsDump34(dump, FirmwareVersion, HighCurrentModel != 0);
        if (!recalled)
            return 0;
        SentMeasureMode() = recalled->MeasureMode;
        CurrentInput() = recalled->CurrentInput;
        MeasMode1->SetItemIndex(RadioItemIndex(recalled->MeasureMode, MeasMode1->Items().Count()));
        FillEnlargeItems();
        std::string lists =
            ReadSettingsDump(DumpQuery(ModelClass, 2), ExpectedDumpLength(ModelClass, FirmwareVersion, 2));
        if (lists.empty())
            return 0;
        std::optional<DisplayListDump> display = DecodeDisplayListDump(lists, FirmwareVersion);
        if (!display)
            return 0;
        if (display->ListRows)
            for (int row = 1; row <= 10; ++row)
                ApplyListRow(*this, ListMeasGrid1, row, (*display->ListRows)[row - 1], true);
        break;
    }
    }
    // The range poll runs while the first page of the page control in view shows.
    bool firstPage = (ModelClass <= 2 && TestReportMode) ? TestReportPage->ActivePageIndex() == 0
                                                         : QELPage->ActivePageIndex() == 0;
    if (firstPage)
        WarnRangeTimer->SetEnabled(true);
    return 1;
}
