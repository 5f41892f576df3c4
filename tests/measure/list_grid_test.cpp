// Building the list of items in the list measurement grids: add, delete, insert,
// the drop-downs and the item code of every row.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ListFormFixture.h"
#include "measure/ListItemNames.h"

namespace {

// Builds the expected lists from plain literals. They are read as Latin-1, so characters beyond
// that set would come out wrong.
std::vector<QString> Q(std::initializer_list<const char*> texts)
{
    std::vector<QString> list;
    for (const char* text : texts)
        list.push_back(QString::fromLatin1(text));
    return list;
}

// Compared as a whole with the text shown, so the uneven spaces around "<=" and before "!" count.
const char* const kWrong = "Wrong 1 <= key in item <=10 !";

// ---------------------------------------------------------------- Add Item and Delete Item

struct RowCountCase {
    const char* Name;
    int ModelClass;
    int Rows;
    // Chooses the button to click, the caption to expect and which rows are checked afterwards.
    bool Delete;
    std::vector<std::optional<QString>> Answers; // nullopt: Cancel
    int RowsAfter;
    std::vector<QString> Messages;
    // Zero where the limit message comes up in place of the input box.
    int Asked; // input boxes shown
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the object's raw bytes.
void PrintTo(const RowCountCase& c, std::ostream* os) { *os << c.Name; }

class ListRowCount : public ListFormTest, public ::testing::WithParamInterface<RowCountCase>
{
};

// Each case sets up a list, queues its answers, clicks one button and compares the row count, the
// messages, the input boxes and the codes.
TEST_P(ListRowCount, KeepsTheLimitsAndShowsTheirMessages)
{
    const RowCountCase& c = GetParam();
    UseClass(c.ModelClass, c.ModelClass == 1 ? "QEL-4102" : (c.ModelClass == 2 ? "QEL-4201" : "QEL-4203"),
             c.Rows);
    // The answers must be queued before the click, because the input boxes open and take them
    // while the click is handled.
    for (const auto& answer : c.Answers) {
        if (answer)
            InputBoxes::QueueAnswer(*answer);
        else
            InputBoxes::QueueCancel();
    }
    // Code 16 marks the old rows. It differs from the 0 of a new row, so an old row that was reset
    // or overwritten shows up.
    for (int row = 1; row <= c.Rows; ++row)
        form->ListItemCodes[row] = 16;

    (c.Delete ? form->DelItemBtn : form->InsertItemBtn)->Click();

    EXPECT_EQ(form->ListItemCount, c.RowsAfter);
    // Row 0 of the grid is the heading, hence one row more than there are items. Items and their
    // codes count from 1.
    EXPECT_EQ(Grid()->RowCount(), c.RowsAfter + 1);
    EXPECT_EQ(MessageBoxes::Texts(), c.Messages);
    std::vector<InputBoxRequest> asked = InputBoxes::Shown();
    ASSERT_EQ(static_cast<int>(asked.size()), c.Asked);
    for (const InputBoxRequest& request : asked) {
        EXPECT_EQ(request.Caption, c.Delete ? QStringLiteral("Delete Item") : QStringLiteral("Apply Item"));
        EXPECT_EQ(request.Prompt, QStringLiteral("Please key in Item"));
        EXPECT_TRUE(request.Default.isEmpty());
    }
    for (int row = 1; row <= c.RowsAfter; ++row)
        EXPECT_EQ(Cell(0, row), QString::number(row)) << "numbered, row " << row;
    if (!c.Delete) {
        // New rows read as a fresh row with code 0; the old rows keep theirs.
        for (int row = c.Rows + 1; row <= c.RowsAfter; ++row) {
            EXPECT_EQ(form->ListItemCodes[row], 0) << row;
            // Code 0 has a name that depends on the class: class 1 takes it from the measuring
            // mode, the others read "V".
            EXPECT_EQ(Cell(1, row), c.ModelClass == 1 ? QStringLiteral("Vrms") : QStringLiteral("V")) << row;
            // Only the grid of classes 3 and 4 has an element column. On the other classes column
            // 2 holds a measured value.
            if (c.ModelClass >= 3) {
                EXPECT_EQ(Cell(2, row), QStringLiteral("1")) << row;
            }
        }
        for (int row = 1; row <= c.Rows; ++row)
            EXPECT_EQ(form->ListItemCodes[row], 16) << row;
    } else {
        // Codes behind the shortened list must be cleared up to row 200, the largest limit, so
        // that rows added later don't pick up old codes.
        for (int row = c.RowsAfter + 1; row <= 200; ++row)
            EXPECT_EQ(form->ListItemCodes[row], 0) << row;
    }
}

// The limit is 50 rows on classes 1 and 2 and 200 on classes 3 and 4. An excess is cut without a
// message: 48 + 5 stops at 50, and 5 - 10 stops at 1. A wrong number shows two messages and asks
// again, so "0", "11" and "abc" before "3" make six messages and four input boxes, ending at 8 + 3
// = 11 rows. Cancel ends the asking with the list unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListRowCount,
    ::testing::Values(
        RowCountCase{"AddTenToFortyFive", 2, 45, false, {QStringLiteral("10")}, 50, {}, 1},
        RowCountCase{"AddBeyondFiftyDropsTheExcess", 2, 48, false, {QStringLiteral("5")}, 50, {}, 1},
        RowCountCase{"AddToAFullList", 2, 50, false, {}, 50, Q({" 1 <= Item <= 50 "}), 0},
        RowCountCase{"AddToAFullMultiElementList", 3, 200, false, {}, 200, Q({" 1 <= Item <= 200 "}), 0},
        RowCountCase{
            "AddAsksAgainForZeroElevenAndText",
            1,
            8,
            false,
            {QStringLiteral("0"), QStringLiteral("11"), QStringLiteral("abc"), QStringLiteral("3")},
            11,
            Q({kWrong, " 1 <= Item <= 50 ", kWrong, " 1 <= Item <= 50 ", kWrong, " 1 <= Item <= 50 "}),
            4},
        RowCountCase{"AddWithTheMultiElementLimitMessage",
                     4,
                     10,
                     false,
                     {QStringLiteral("12"), QStringLiteral("2")},
                     12,
                     Q({kWrong, " 1 <= Item <= 200 "}),
                     2},
        RowCountCase{"AddCancelled", 1, 8, false, {std::nullopt}, 8, {}, 1},
        RowCountCase{"AddCancelledAfterAWrongNumber",
                     2,
                     10,
                     false,
                     {QStringLiteral("0"), std::nullopt},
                     10,
                     Q({kWrong, " 1 <= Item <= 50 "}),
                     2},
        RowCountCase{"DeleteTenOfFiveLeavesOne", 2, 5, true, {QStringLiteral("10")}, 1, {}, 1},
        RowCountCase{"DeleteTwoOfTwelve", 3, 12, true, {QStringLiteral("2")}, 10, {}, 1},
        RowCountCase{"DeleteFromAOneRowList", 2, 1, true, {}, 1, Q({" 1 <= Item <= 50 "}), 0},
        RowCountCase{"DeleteFromAOneRowMultiElementList", 3, 1, true, {}, 1, Q({" 1 <= Item <= 200 "}), 0},
        RowCountCase{"DeleteCancelled", 2, 5, true, {std::nullopt}, 5, {}, 1}),
    [](const ::testing::TestParamInfo<RowCountCase>& info) { return std::string(info.param.Name); });

TEST_F(ListFormTest, F2AddsRowsLikeAddItemButRefreshesNoBox)
{
    UseClass(2, "QEL-4201", 1);
    // A marker text: any refresh of box 2 would replace it with a caption built from the row.
    form->ItemBoxes[2].Box->SetCaption(QStringLiteral("untouched"));
    InputBoxes::QueueAnswer(QStringLiteral("2"));
    form->ListMeasGrid->UserSelectCell(3, 1);
    form->ListMeasGrid->UserKeyDown(VK_F2);
    EXPECT_EQ(form->ListItemCount, 3);
    ASSERT_EQ(InputBoxes::Shown().size(), 1u);
    EXPECT_EQ(InputBoxes::Shown()[0].Caption, QStringLiteral("Apply Item"));
    EXPECT_EQ(form->ItemBoxes[2].Box->Caption(), QStringLiteral("untouched"));
    // Other keys do nothing of the kind.
    form->ListMeasGrid->UserKeyDown(112); // F1
    // The count runs on from the F2 press above, so it stays at one if F1 asked nothing.
    EXPECT_EQ(InputBoxes::Shown().size(), 1u);
}

TEST_F(ListFormTest, AddItemRefreshesOnlyTheBoxesOfTheNewRows)
{
    UseClass(2, "QEL-4201", 1);
    // Brings the boxes in line with the one-row list first, so that box 2 starts hidden.
    form->UpdateItemBoxes(0);
    EXPECT_FALSE(form->ItemBoxes[2].Box->Visible());
    InputBoxes::QueueAnswer(QStringLiteral("2"));
    form->InsertItemBtn->Click();
    // A box in use is captioned with its row number and item name, an unused one with the number
    // alone, as box 4 shows.
    EXPECT_EQ(form->ItemBoxes[2].Box->Caption(), QStringLiteral("Item2-V"));
    EXPECT_EQ(form->ItemBoxes[3].Box->Caption(), QStringLiteral("Item3-V"));
    EXPECT_TRUE(form->ItemBoxes[3].Box->Visible());
    EXPECT_EQ(form->ItemBoxes[4].Box->Caption(), QStringLiteral("Item4"));

    // Marks the boxes of the existing rows. The second click adds rows 4 to 6 and must leave these
    // three captions alone.
    for (int box = 1; box <= 3; ++box)
        form->ItemBoxes[box].Box->SetCaption(QStringLiteral("untouched"));
    InputBoxes::QueueAnswer(QStringLiteral("3"));
    form->InsertItemBtn->Click();
    EXPECT_EQ(form->ListItemCount, 6);
    for (int box = 1; box <= 3; ++box)
        EXPECT_EQ(form->ItemBoxes[box].Box->Caption(), QStringLiteral("untouched")) << box;
    EXPECT_EQ(form->ItemBoxes[4].Box->Caption(), QStringLiteral("Item4-V"));
}

// ---------------------------------------------------------------- the grid's own row keys

TEST_F(ListFormTest, InsertKeyMovesCodesAndElementsDownWithTheirRows)
{
    // Classes 3 and 4 use ListMeasGrid1, the grid with the element column. Classes 1 and 2 use
    // ListMeasGrid.
    UseClass(3, "QEL-4203", 4);
    TStringGrid* grid = form->ListMeasGrid1;
    // The arguments are column, row and entry. Rows 2 and 3 get different functions and elements,
    // so that a row moved without its code or element is noticed.
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 2, 16)); // P
    ASSERT_TRUE(grid->UserChooseComboEntry(2, 2, 1));  // element 2
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 3, 19)); // VA
    ASSERT_TRUE(grid->UserChooseComboEntry(2, 3, 2));  // element 3
    // The code is element index * 1000 + function: element 2 has index 1, so P gives 1000 + 16.
    ASSERT_EQ(form->ListItemCodes[2], 1016);
    ASSERT_EQ(form->ListItemCodes[3], 2019);

    grid->UserSelectCell(3, 2);
    grid->UserKeyDown(VK_INSERT);

    EXPECT_EQ(form->ListItemCount, 5);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("V"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("1"));
    // The inserted row must not inherit the code and element of the row it pushed down.
    EXPECT_EQ(form->ListItemCodes[2], 0);
    EXPECT_EQ(form->ListItemElements[2], 0);
    EXPECT_EQ(Cell(1, 3), QStringLiteral("P"));
    EXPECT_EQ(form->ListItemCodes[3], 1016);
    EXPECT_EQ(form->ListItemElements[3], 1);
    EXPECT_EQ(form->ListItemCodes[4], 2019);
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(Cell(0, row), QString::number(row));
    // A later change of function keeps the element of the moved rows.
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 3, 20)); // VAR
    // The new code is built from the stored element: 1 * 1000 + 20. Had only the cells moved, this
    // row would have fallen back to another element.
    EXPECT_EQ(form->ListItemCodes[3], 1020);
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 4, 0)); // V
    // Row 4 was row 3 and still has element index 2, so function 0 gives 2000.
    EXPECT_EQ(form->ListItemCodes[4], 2000);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
}

TEST_F(ListFormTest, InsertKeyOnAFullListLeavesItAsItWas)
{
    for (int modelClass : {2, 3}) {
        SCOPED_TRACE(modelClass);
        // Classes 2 and 3 stand for the two limits.
        const int limit = modelClass == 2 ? 50 : 200;
        UseClass(modelClass, modelClass == 2 ? "QEL-4201" : "QEL-4203", limit);
        TStringGrid* grid = Grid();
        for (int row = 1; row <= limit; ++row) {
            // Every row gets its own name and code, so a shift by a single row is caught by the
            // comparison below.
            grid->SetCells(1, row, QString("F%1").arg(row));
            form->ListItemCodes[row] = row;
        }
        grid->UserSelectCell(3, 5);
        grid->UserKeyDown(VK_INSERT);
        // This text ends in " !", unlike the limit message of the Add Item button, so the two
        // can't share one expected string.
        EXPECT_EQ(MessageBoxes::Texts(), Q({modelClass == 2 ? " 1 <= Item <= 50 !" : " 1 <= Item <= 200 !"}));
        EXPECT_EQ(form->ListItemCount, limit);
        EXPECT_EQ(grid->RowCount(), limit + 1);
        for (int row = 1; row <= limit; ++row) {
            EXPECT_EQ(Cell(1, row), QString("F%1").arg(row)) << row;
            EXPECT_EQ(form->ListItemCodes[row], row) << row;
        }
    }
}

// The list keeps at least one row: deleting the last one resets its name, value, code and box in
// place.
TEST_F(ListFormTest, DeleteKeyOnTheOnlyRowKeepsItAsANewRow)
{
    UseClass(1, "QEL-4102", 1);
    TStringGrid* grid = form->ListMeasGrid;
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 1, 6)); // P
    // A value written straight into the cell, to show that the key clears it along with the name.
    grid->SetCells(2, 1, QStringLiteral("12.5 W"));
    ASSERT_EQ(form->ListItemCodes[1], 6);
    grid->UserSelectCell(2, 1);
    grid->UserKeyDown(VK_DELETE);
    EXPECT_EQ(form->ListItemCount, 1);
    // The heading and the one remaining row.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Vrms"));
    EXPECT_TRUE(Cell(2, 1).isEmpty());
    EXPECT_EQ(form->ListItemCodes[1], 0);
    EXPECT_EQ(form->ItemBoxes[1].Box->Caption(), QStringLiteral("Item1-Vrms"));
}

TEST_F(ListFormTest, DeleteKeyMovesTheRowsBelowUp)
{
    UseClass(3, "QEL-4203", 4);
    TStringGrid* grid = form->ListMeasGrid1;
    // Together with element index row - 1 these give the codes 0, 1016, 2019 and 3008, all
    // different, so each row can be followed as it moves up.
    const int functions[] = {0, 16, 19, 8};
    for (int row = 1; row <= 4; ++row) {
        ASSERT_TRUE(grid->UserChooseComboEntry(1, row, functions[row - 1]));
        ASSERT_TRUE(grid->UserChooseComboEntry(2, row, row - 1));
    }
    ASSERT_EQ(form->ListItemCodes[4], 3008);
    grid->UserSelectCell(1, 2);
    grid->UserKeyDown(VK_DELETE);
    EXPECT_EQ(form->ListItemCount, 3);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("VA"));
    EXPECT_EQ(form->ListItemCodes[2], 2019);
    // Elements are stored from 0 but shown from 1: index 2 reads "3" in the box caption further
    // down.
    EXPECT_EQ(form->ListItemElements[2], 2);
    EXPECT_EQ(form->ListItemCodes[3], 3008);
    EXPECT_EQ(form->ListItemElements[3], 3);
    // Row 4 has moved to row 3, and its old place must be cleared, or a row added later would
    // start with code 3008.
    EXPECT_EQ(form->ListItemCodes[4], 0);
    EXPECT_EQ(form->ItemBoxes[2].Box->Caption(), QStringLiteral("Item2-VA-3"));
    EXPECT_FALSE(form->ItemBoxes[4].Box->Visible());
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(Cell(0, row), QString::number(row));
}

TEST_F(ListFormTest, EnterPastTheLastCellAppendsANewRow)
{
    UseClass(2, "QEL-4201", 2);
    TStringGrid* grid = form->ListMeasGrid;
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 2, 16));
    // Starts from the last row, where Enter has no next row to move to and so appends one.
    grid->UserSelectCell(4, 2);
    grid->UserKeyDown(VK_RETURN);
    EXPECT_EQ(form->ListItemCount, 3);
    EXPECT_EQ(Cell(1, 3), QStringLiteral("V"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("3"));
    // Appending leaves the code of the row above alone, and the new row starts at 0.
    EXPECT_EQ(form->ListItemCodes[2], 16);
    EXPECT_EQ(form->ListItemCodes[3], 0);
}

TEST_F(ListFormTest, RowKeysAndEditingAreOffDuringARun)
{
    UseClass(2, "QEL-4201", 3);
    form->Measuring = 1;
    // Setting the flag alone doesn't update the controls; this call applies it to them.
    form->SetMeasureControlsEnabled();
    TStringGrid* grid = form->ListMeasGrid;
    grid->UserSelectCell(1, 2);
    grid->UserKeyDown(VK_INSERT);
    grid->UserKeyDown(VK_DELETE);
    // F2 would ask for rows to add: nothing is asked and nothing added.
    InputBoxes::Clear();
    // With an answer waiting, a wrongly opened input box would add two rows, which the row counts
    // below would also show.
    InputBoxes::QueueAnswer(QStringLiteral("2"));
    grid->UserKeyDown(VK_F2);
    EXPECT_TRUE(InputBoxes::Shown().empty());
    // Drops the unused answer, so it can't reach a later input box.
    InputBoxes::Clear();
    EXPECT_EQ(form->ListItemCount, 3);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_FALSE(grid->UserChooseComboEntry(1, 2, 16));
    form->Measuring = 0;
    // This flag blocks editing on its own, with Measuring already back at 0.
    form->StoppedWhileIntegrating = 1;
    form->SetMeasureControlsEnabled();
    EXPECT_FALSE(grid->UserChooseComboEntry(1, 2, 16));
    form->StoppedWhileIntegrating = 0;
    form->SetMeasureControlsEnabled();
    // Editing comes back once both flags are 0 and the controls have been updated.
    EXPECT_TRUE(grid->UserChooseComboEntry(1, 2, 16));
}

// ---------------------------------------------------------------- cells, drop-downs and codes

TEST_F(ListFormTest, OnlyTheNameColumnsAreEditableAndOnlyWhileNoRunUsesTheList)
{
    UseClass(3, "QEL-4203", 3);
    TStringGrid* grid = form->ListMeasGrid1;
    // By column: the number, function, element and three further columns. Only function and
    // element open for editing.
    const bool editable[] = {false, true, true, false, false, false};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(grid->CanEdit(column, 1), editable[column]) << column;
    form->Measuring = 1;
    // CanEdit looks at the flags at the time of the call: no SetMeasureControlsEnabled is needed
    // between the assignment and this check.
    EXPECT_FALSE(grid->CanEdit(1, 1));
    EXPECT_FALSE(grid->CanEdit(2, 1));
    form->Measuring = 0;
    form->StoppedWhileIntegrating = 1;
    EXPECT_FALSE(grid->CanEdit(1, 1));
}

TEST_F(ListFormTest, TheDropDownsOfferTheListOfTheClass)
{
    struct Case {
        int ModelClass;
        const char* Model;
        int Mode; // MeasMode item
        int Count;
        std::vector<QString> First;
        QString Last;
    };
    // Class 1 comes twice because its mode renames entries 0 and 3. The count stays 28 in both.
    const Case cases[] = {
        {1, "QEL-4102", 1, 28, Q({"Vrms", "V+pk", "V-pk", "Irms"}), QStringLiteral("I_Range")},
        {1, "QEL-4102", 0, 28, Q({"Vdc", "V+pk", "V-pk", "Idc"}), QStringLiteral("I_Range")},
        {2, "QEL-4201", 1, 40, Q({"V", "V+pk", "V-pk", "Vdc"}), QStringLiteral("I_Range")},
        {3, "QEL-4203", 1, 41, Q({"V", "V+pk", "V-pk", "Vdc"}), QStringLiteral("EFFi")},
        {4, "QEL-4202", 1, 41, Q({"V", "V+pk", "V-pk", "Vdc"}), QStringLiteral("EFFi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model + std::to_string(c.Mode));
        // The mode is set before the class, so the list is already built with the right names.
        form->MeasMode->SetItemIndex(c.Mode);
        UseClass(c.ModelClass, c.Model, 2);
        TStringGrid* grid = Grid();
        grid->UserSelectCell(1, 1);
        ASSERT_NE(grid->CurrentEditor(), nullptr) << "the editor opens with the cell";
        const QStringList& entries = grid->ComboStrings();
        ASSERT_EQ(entries.size(), c.Count);
        // The entries are checked before the element column is selected, as ComboStrings answers
        // for the column being edited.
        for (size_t i = 0; i < c.First.size(); ++i)
            EXPECT_EQ(entries[static_cast<int>(i)], c.First[i]);
        EXPECT_EQ(entries.last(), c.Last);
        if (c.ModelClass >= 3) {
            grid->UserSelectCell(2, 1);
            EXPECT_EQ(grid->ComboStrings(), QStringList({"1", "2", "3", "SIGMA"}));
        }
        // Leaves the grid so that no editor stays open when the next case switches the class.
        grid->UserExit();
    }
    // A new row on class 1 in the AC mode reads "Vrms" with code 0.
    form->MeasMode->SetItemIndex(1);
    UseClass(1, "QEL-4102", 1);
    InputBoxes::QueueAnswer(QStringLiteral("1"));
    form->InsertItemBtn->Click();
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Vrms"));
    EXPECT_EQ(form->ListItemCodes[2], 0);
}

TEST_F(ListFormTest, ChoosingAnEntrySetsTheCodeOfTheRow)
{
    struct Step {
        int Column;
        int Entry;
        int Code;
        int Element;
        QString Function;
        QString ElementCell;
    };
    UseClass(3, "QEL-4203", 2);
    TStringGrid* grid = form->ListMeasGrid1;
    grid->SetCells(3, 1, QStringLiteral("1.0 V"));
    // The steps run on one row and build on each other, so their order matters. Entry and function
    // code agree up to 39; WARN, code 40, is missing from the list, so entry 40 is EFFi with code
    // 41, and element index 1 makes it 1041.
    const Step steps[] = {
        {1, 16, 16, 0, "P", "1"},      // P, element 1
        {2, 3, 3016, 3, "P", "SIGMA"}, // the sum
        {2, 0, 16, 0, "P", "1"},       // back to element 1
        {2, 0, 16, 0, "P", "1"},       // element 1 again: unchanged
        {2, 1, 1016, 1, "P", "2"},     // element 2
        {1, 40, 1041, 1, "EFFi", "2"}, // EFFi keeps element 2
        {1, 0, 1000, 1, "V", "2"},
    };
    for (const Step& step : steps) {
        // Column and entry in one number for the failure text: 140 is column 1, entry 40.
        SCOPED_TRACE(step.Column * 100 + step.Entry);
        ASSERT_TRUE(grid->UserChooseComboEntry(step.Column, 1, step.Entry));
        EXPECT_EQ(form->ListItemCodes[1], step.Code);
        EXPECT_EQ(form->ListItemElements[1], step.Element);
        EXPECT_EQ(Cell(1, 1), step.Function);
        EXPECT_EQ(Cell(2, 1), step.ElementCell);
        // The choice itself closes the editor, so the code and the box are up to date without
        // another key press.
        EXPECT_EQ(grid->CurrentEditor(), nullptr) << "the edit has ended";
    }
    // A change of function clears the row's values.
    EXPECT_TRUE(Cell(3, 1).isEmpty());
    // Leaving the grid refreshed the row's box.
    EXPECT_EQ(form->ItemBoxes[1].Box->Caption(), QStringLiteral("Item1-V-2"));

    UseClass(1, "QEL-4102", 2);
    // Mode item 0 names entry 3 "Idc", while the code stays 3 as it would in the other mode.
    form->MeasMode->SetItemIndex(0);
    form->ListMeasGrid->SetCells(2, 2, QStringLiteral("3.0 A"));
    ASSERT_TRUE(form->ListMeasGrid->UserChooseComboEntry(1, 2, 3)); // "Idc"
    EXPECT_EQ(form->ListItemCodes[2], 3);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Idc"));
    EXPECT_TRUE(Cell(2, 2).isEmpty());
    ASSERT_TRUE(form->ListMeasGrid->UserChooseComboEntry(1, 2, 27)); // "I_Range"
    // Class 1 has its own numbering: "I_Range" is 27 here and 39 on class 2.
    EXPECT_EQ(form->ListItemCodes[2], 27);
    EXPECT_EQ(form->ItemBoxes[2].Box->Caption(), QStringLiteral("Item2-I_Range"));
}

TEST_F(ListFormTest, CellsAreCentredAndLime)
{
    UseClass(2, "QEL-4201", 2);
    for (TStringGrid* grid : {form->ListMeasGrid, form->ListMeasGrid1, form->IntegElemAllMeasGrid}) {
        // Qt takes the row first, so this is row 1, column 2, the reverse of the order in Cell and
        // UserSelectCell.
        QModelIndex cell = grid->model()->index(1, 2);
        // The mask keeps only the horizontal bits, so the vertical alignment may change without
        // failing the test.
        EXPECT_EQ(cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
        EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 0));
    }
}

// ---------------------------------------------------------------- the name tables

TEST(ListItemNames, ChooserEntriesPerClassAndScreenSync)
{
    struct Case {
        int ModelClass;
        bool Dc;
        bool Sync;
        size_t Count;
        std::vector<std::string> Head;
        std::string Last;
    };
    // Screen sync shortens the lists. Class 1 stops at "THDI", code 18, which leaves 19 names.
    // Class 2 loses the five further kinds each of voltage and current and the nine names after
    // "MATH": 40 - 10 - 9 = 21. Classes 3 and 4 keep "EFFi" as well, making 22.
    const Case cases[] = {
        {1, false, false, 28, {"Vrms", "V+pk", "V-pk", "Irms", "I+pk"}, "I_Range"},
        {1, true, true, 19, {"Vdc", "V+pk", "V-pk", "Idc", "I+pk"}, "THDI"},
        {2, false, false, 40, {"V", "V+pk", "V-pk", "Vdc", "Vac"}, "I_Range"},
        {2, false, true, 21, {"V", "V+pk", "V-pk", "I", "I+pk", "I-pk", "P"}, "MATH"},
        {3, false, false, 41, {"V", "V+pk", "V-pk", "Vdc"}, "I_Range"},
        {3, false, true, 22, {"V", "V+pk", "V-pk", "I", "I+pk", "I-pk", "P"}, "EFFi"},
        {4, false, true, 22, {"V", "V+pk", "V-pk", "I"}, "EFFi"},
    };
    for (const Case& c : cases) {
        // Class, mode and sync as digits: 111 is class 1 with both flags set.
        SCOPED_TRACE(c.ModelClass * 100 + c.Dc * 10 + c.Sync);
        std::vector<std::string> names = EnlargeChooserNames(c.ModelClass, c.Dc, c.Sync);
        // Has to stop the test on a mismatch: the comparison below takes its length from Head
        // alone and would read past the end of a shorter list.
        ASSERT_EQ(names.size(), c.Count);
        EXPECT_TRUE(std::equal(c.Head.begin(), c.Head.end(), names.begin()));
        EXPECT_EQ(names.back(), c.Last);
    }
    // On classes 3-4 "EFFi" stands right after "MATH".
    std::vector<std::string> full = EnlargeChooserNames(3, false, false);
    // The chooser puts "EFFi" inside the list while the grid's drop-down has it last, so a
    // position in one can't be used as a position in the other.
    auto math = std::find(full.begin(), full.end(), "MATH");
    ASSERT_NE(math, full.end());
    EXPECT_EQ(*(math + 1), "EFFi");
    EXPECT_EQ(*(math + 2), "Time");
    // The index counts from 0, so "SIGMA" follows elements 1 to 3 as 3. Names must match in case,
    // and an unknown one gives -1.
    EXPECT_EQ(ListElementIndex("SIGMA"), 3);
    EXPECT_EQ(ListElementIndex("Sigma"), -1);
}

} // namespace
