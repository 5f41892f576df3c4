// The list rows' item codes, the numeric item list and its set-up on the
// instrument with the header name check.
#include "app/Qel.h"

#include "measure/ItemCodes.h"
#include "measure/NumericItemList.h"

namespace {

// Works out which numeric items the instrument has to report, sends the positions flagged as
// changed and reads the header back to check them. ConfigureNumericItems runs the steps in order:
// build the list, mark changes, set the item count, send the changed items, verify the header,
// then save the list as sent. Entry 0 of a list holds the item count, and items start at position
// 1. The steps reach the arrays of the connected class through ListsOf, and the sending ones stop
// as soon as OffLine is set.
struct ItemLists {
    std::span<int> List;
    std::span<int> Sent;
    std::span<uint8_t> Changed;
};

} // namespace

// The numeric item list of the connected class.
static ItemLists ListsOf(TQELForm& form)
{
    // Class 1 has its own arrays and the other classes share the second set. The spans refer to
    // the form's members, so a write through them changes the form.
    if (form.ModelClass == 1)
        return {form.NumericItemList, form.SentNumericItems, form.ItemSlotChanged};
    return {form.NumericItemList2, form.SentNumericItems2, form.ItemSlotChanged2};
}

void TQELForm::ListItemToCode(int row)
{
    if (row < 1 || row > 200)
        return;
    if (ModelClass >= 3) {
        std::string function = ListMeasGrid1->Cells(1, row).toStdString();
        std::string element = ListMeasGrid1->Cells(2, row).toStdString();
        ListRowToCodeMulti(function, element, ListItemCodes[row], ListItemElements[row]);
        return;
    }
    // A name without a code leaves the row's previous code in place.
    if (auto code = CodeOfListName(ModelClass, ListMeasGrid->Cells(1, row).toStdString()))
        ListItemCodes[row] = *code;
}

void TQELForm::BuildNumericItemList()
{
    NumericItemRunFlags flags{Measuring != 0, IntegState.Integrating != 0, IntegState.IntegStopping != 0,
                              THDGraph->Checked()};
    // Skips entry 0, because rows count from 1. The clamp turns a count of 250 into 200 rows and a
    // negative one into none.
    std::span<const int> rows(ListItemCodes.data() + 1,
                              static_cast<size_t>(std::clamp(ListItemCount, 0, 200)));
    ::BuildNumericItemList(ModelClass, flags, rows, IntegState.IntegItemSetSent, ListsOf(*this).List);
}

void TQELForm::SaveSentItemList()
{
    ItemLists lists = ListsOf(*this);
    ::SaveSentItemList(lists.List, lists.Sent);
}

void TQELForm::MarkChangedItems()
{
    ItemLists lists = ListsOf(*this);
    ::MarkChangedItems(lists.List, lists.Sent, lists.Changed);
}

void TQELForm::SetNumericNumber()
{
    ExchangeState.RetryCount = 0;
    std::string count = std::to_string(ListsOf(*this).List[0]);
    auto exchange = [&] {
        SendCommand(":NUMERIC:NUMBER " + count);
        if (OffLine)
            return false;
        SendCommand(":NUMERIC:NUMBER?");
        if (OffLine)
            return false;
        ReadReply();
        return !OffLine;
    };
    if (!exchange())
        return;
    // The first exchange is not counted, so the number is sent at most four times. The reply must
    // match as text.
    while (ExchangeState.ReplyText != count && ExchangeState.RetryCount < 3) {
        if (!exchange())
            return;
        ++ExchangeState.RetryCount;
    }
}

void TQELForm::SendNumericItem(int position)
{
    ExchangeState.RetryCount = 0;
    SendCommand(NumericItemCommand(ModelClass, position, ListsOf(*this).List[position]));
}

void TQELForm::VerifyNumericHeader()
{
    // Emptied first, so that leaving early cannot keep positions from an earlier check.
    UnverifiedPositions.clear();
    SendCommand(":NUMERIC:HEADER?");
    if (OffLine)
        return;
    std::string reply = ReadReply();
    if (OffLine)
        return;
    ItemLists lists = ListsOf(*this);
    int count = lists.List[0];
    while (true) {
        NumericHeaderCheck check =
            CheckNumericHeader(ExchangeState.ReplyText, lists.List, ModelClass, SentMeasureMode());
        UnverifiedPositions = check.Unverified;
        // The marks are acted on only when the reply has as many fields as the list has items;
        // otherwise the header is asked for again.
        if (check.FieldCount == count) {
            if (check.AnyMarked()) {
                BulkSend = 1;
                for (int position = 1; position <= count; ++position) {
                    // Marked may be shorter than the list, so its size is tested before the index.
                    if (position < static_cast<int>(check.Marked.size()) && check.Marked[position]) {
                        SendNumericItem(position);
                        if (OffLine)
                            return;
                    }
                }
                BulkSend = 0;
            }
            // Items just sent again are not read back here; UnverifiedPositions carries the
            // doubtful ones to ForgetUnverifiedPositions.
            return;
        }
        if (ExchangeState.RetryCount >= 3)
            return;
        SendCommand(":NUMERIC:HEADER?");
        if (OffLine)
            return;
        ReadReply();
        if (OffLine)
            return;
        ++ExchangeState.RetryCount;
    }
}

void TQELForm::ForgetUnverifiedPositions()
{
    ItemLists lists = ListsOf(*this);
    ForgetUnverifiedItems(UnverifiedPositions, lists.Sent, lists.Changed);
}

void TQELForm::ConfigureNumericItems()
{
    BuildNumericItemList();
    // Has to run before SaveSentItemList, while the sent list still describes the previous set-up.
    MarkChangedItems();
    SetNumericNumber();
    if (OffLine)
        return;
    ItemLists lists = ListsOf(*this);
    BulkSend = 1;
    for (int position = 1; position <= lists.List[0]; ++position) {
        if (lists.Changed[position]) {
            SendNumericItem(position);
            if (OffLine)
                return;
        }
    }
    BulkSend = 0;
    VerifyNumericHeader();
    if (!OffLine) {
        // Saving comes first because both steps work on the sent list, and a later save would undo
        // the forgetting. After a lost link neither runs, so the sent list stays as it was.
        SaveSentItemList();
        // A position whose name did not come back right is sent again next time.
        ForgetUnverifiedPositions();
    }
}

void TQELForm::ClearListMeasResults()
{
    FirstReplyPending = 0;
    const bool multi = ModelClass >= 3;
    TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
    // From class 3 on, column 2 names the element, so the result columns start one further right.
    grid->ClearCells(multi ? 3 : 2, multi ? 5 : 4, 1, ListItemCount);
    // A running integration keeps its item list, stored values and report sums.
    if (!IntegState.Integrating) {
        if (ModelClass == 1) {
            ItemStore.Clear();
            NumericItemList.fill(0);
            ReportStats = {};
        } else {
            ItemStore2.Clear();
            NumericItemList2.fill(0);
            if (ModelClass == 2)
                ReportStats2 = {};
        }
    }
    for (TEdit* edit : {HarmFreqVEdit, HarmFreqIEdit, HarmTHDVEdit, HarmTHDIEdit, HarmPFEdit})
        edit->SetText(QString());
    HarmonicsGrid->ClearCells(1, 4, 1, ModelClass == 1 ? kClassOneHarmonicRows : kHarmonicRows);
    ClearHarmonicsTexts();
}

void TQELForm::ClearHarmonicsTexts()
{
    HarmVoltPrefix.fill(std::string());
    HarmCurrentPrefix.fill(std::string());
    for (auto* store : {&HarmVoltText, &HarmCurrentText, &HarmVoltPctText, &HarmCurrentPctText})
        for (auto& element : *store)
            element.fill(std::string());
}
