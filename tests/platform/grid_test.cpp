// The grid's row keys, drop-down editors, numbering and exit, as the program's
// handlers see them, and per-item enabling of radio groups.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/Controls.h"
#include "platform/Grids.h"

namespace {

// Works a string grid as a user would and checks its cells, rows and handler calls. The fixture
// shows a window with a grid of 3 columns and 4 rows and a line edit below it that can take the
// focus. Column 0 holds the numbers, column 1 the texts r1 to r3 and a drop-down list, and column
// 2 a plain text editor; row 0 is left out when a column is read back. Tests add their own
// handlers and then act through the User calls or a sent key event. The radio group test at the
// end does without the fixture.
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        // The window is the parent and deletes the grid, so the plain pointer needs no delete.
        grid = new TStringGrid(&window, "Grid");
        grid->SetBounds(0, 0, 380, 240);
        other = new QLineEdit(&window);
        other->setGeometry(0, 250, 100, 20);
        grid->SetColCount(3);
        grid->SetRowCount(4);
        grid->SetAutoNumbering(true, 0);
        grid->SetEditing(true);
        for (int row = 1; row < 4; ++row)
            grid->SetCells(1, row, QString("r%1").arg(row));
        TGridNavigation navigation;
        navigation.AllowInsertRow = navigation.AllowDeleteRow = navigation.AdvanceInsert = true;
        navigation.AdvanceOnEnter = navigation.AlwaysEdit = true;
        grid->SetNavigation(navigation);
        grid->OnGetEditorType = [this](int ACol, int, TEditorType& AEditor) {
            // Returning early leaves AEditor as it came in, so the other columns keep the grid's
            // default editor.
            if (ACol != 1)
                return;
            // The list is built anew at each request; without the clearing, entries would pile up
            // as A, B, C, A, B, C.
            grid->ClearComboString();
            for (const char* entry : {"A", "B", "C"})
                grid->AddComboString(QString::fromLatin1(entry));
            AEditor = TEditorType::edComboList;
        };
        window.show();
        // Keyboard focus needs an active window, and the event pass lets showing and activation
        // take effect.
        window.activateWindow();
        QApplication::processEvents();
    }
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 1; row < grid->RowCount(); ++row)
            texts.append(grid->Cells(column, row));
        return texts;
    }

    QWidget window;
    TStringGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    std::vector<std::string> events;
};

TEST_F(GridTest, InsertAndDeleteKeysChangeRowsAndTellTheProgram)
{
    grid->OnAutoInsertRow = [this](int ARow) { events.push_back("insert " + std::to_string(ARow)); };
    grid->OnCanDeleteRow = [this](int ARow, bool& CanDelete) {
        events.push_back("can delete " + std::to_string(ARow));
        CanDelete = ARow != 1;
    };
    grid->OnAutoDeleteRow = [this](int ARow) { events.push_back("deleted " + std::to_string(ARow)); };
    // Column 2 opens no editor: there the Delete key is the grid's.
    grid->OnCanEditCell = [](int, int ACol, bool& CanEdit) { CanEdit = ACol == 1; };

    grid->UserSelectCell(2, 2);
    grid->UserKeyDown(VK_INSERT);
    // The empty row goes in at the selected row 2 and pushes r2 and r3 down; the numbers are
    // written again to run from 1 to 4.
    EXPECT_EQ(Column(1), QStringList({"r1", "", "r2", "r3"}));
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(grid->Row(), 2);

    // After the insertion row 3 holds r2, so that is the text that disappears.
    grid->UserSelectCell(2, 3);
    grid->UserKeyDown(VK_DELETE);
    EXPECT_EQ(Column(1), QStringList({"r1", "", "r3"}));
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3"}));

    grid->UserSelectCell(2, 1);
    grid->UserKeyDown(VK_DELETE);
    EXPECT_EQ(grid->RowCount(), 4) << "refused";
    // One list for all handlers also proves the order: the question comes before the deletion, and
    // the refused row 1 has no "deleted" entry.
    EXPECT_EQ(events, (std::vector<std::string>{"insert 2", "can delete 3", "deleted 3", "can delete 1"}));

    // With the options off the keys do nothing.
    grid->SetNavigation(TGridNavigation{});
    grid->UserKeyDown(VK_INSERT);
    grid->UserKeyDown(VK_DELETE);
    EXPECT_EQ(grid->RowCount(), 4);
}

TEST_F(GridTest, KeysReachTheProgramFirstAlsoFromAnOpenEditor)
{
    std::vector<int> keys;
    // The key is passed by reference. Set to 0, it is used up, and the grid keeps its 4 rows
    // although deleting is allowed.
    grid->OnKeyDown = [&](int& Key) {
        keys.push_back(Key);
        if (Key == VK_DELETE)
            Key = 0; // the program takes it
    };
    grid->UserSelectCell(1, 1);
    ASSERT_NE(qobject_cast<QComboBox*>(grid->CurrentEditor()), nullptr);
    grid->UserKeyDown(VK_F2);
    grid->UserKeyDown(VK_DELETE);
    EXPECT_EQ(keys, (std::vector<int>{VK_F2, VK_DELETE}));
    EXPECT_EQ(grid->RowCount(), 4);
}

TEST_F(GridTest, TabLeavesTheGridFromAnOpenEditorWithTheTypedText)
{
    int tabs = 0;
    grid->OnKeyDown = [&](int& Key) { tabs += Key == 9; };
    // Column 2 has no drop-down, so its editor is a QLineEdit.
    grid->UserSelectCell(2, 1);
    auto* editor = qobject_cast<QLineEdit*>(grid->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Sent to the editor, which has the focus while it is open; the grid has to catch the key
    // there.
    QApplication::sendEvent(editor, &tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(grid->Cells(2, 1), "typed");
    EXPECT_EQ(grid->CurrentEditor(), nullptr);
    EXPECT_EQ(tabs, 1) << "the program sees the key first";
}

TEST_F(GridTest, ADropDownChoiceLandsInTheCellWhenTheEditEnds)
{
    std::vector<std::string> seen;
    grid->OnComboChange = [&](int ACol, int ARow, int AItemIndex, const QString& ASelection) {
        seen.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "," + std::to_string(AItemIndex) +
                       "," + ASelection.toStdString());
        // The program empties the cell and ends the edit by moving the focus.
        grid->SetCells(1, ARow, QString());
        // The edit ends while the choice is still being reported. The chosen "C" must be stored
        // after that, over the emptied cell.
        other->setFocus();
    };
    int exits = 0;
    grid->OnExit = [&] { ++exits; };
    grid->SetCells(1, 2, QStringLiteral("A"));
    // Column 1, row 2, and entry 2 counted from 0, which is "C".
    ASSERT_TRUE(grid->UserChooseComboEntry(1, 2, 2));
    EXPECT_EQ(seen, (std::vector<std::string>{"1,2,2,C"}));
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("C"));
    EXPECT_EQ(grid->CurrentEditor(), nullptr);
    // Leaving from inside the handler must still count as one exit, not two.
    EXPECT_EQ(exits, 1);
    // A column without a drop-down offers none; a cell that may not be edited neither.
    EXPECT_FALSE(grid->UserChooseComboEntry(2, 2, 0));
    grid->OnCanEditCell = [](int, int, bool& CanEdit) { CanEdit = false; };
    EXPECT_FALSE(grid->UserChooseComboEntry(1, 2, 0));
}

TEST_F(GridTest, AnEditorLeftWithoutAChoiceKeepsTheCell)
{
    // The list has no such entry, so an editor that wrote back its own selection would lose this
    // text.
    grid->SetCells(1, 1, QStringLiteral("not in the list"));
    grid->UserSelectCell(1, 1);
    ASSERT_NE(grid->CurrentEditor(), nullptr);
    grid->UserExit();
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("not in the list"));
}

TEST_F(GridTest, EnterPastTheLastCellAppendsARow)
{
    int added = -1;
    grid->OnAutoAddRow = [&](int ARow) { added = ARow; };
    grid->UserSelectCell(1, 3);
    // From column 1, Enter only moves on to column 2 of the same row.
    grid->UserKeyDown(VK_RETURN);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
    // This is the last column of the last row, so Enter adds row 4: the count goes from 4 to 5 and
    // the new row gets the number 4.
    grid->UserKeyDown(VK_RETURN);
    EXPECT_EQ(added, 4);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Cells(0, 4), QStringLiteral("4"));
}

TEST(RadioGroupItems, TheProgramCanDisableSingleItems)
{
    QWidget parent;
    TRadioGroup group(&parent, "Group");
    int disabled = 1;
    // Reads the variable at each call, so the answer can change later in the test.
    group.OnIsEnabled = [&](int Index, bool& Enabled) {
        if (Index == disabled)
            Enabled = false;
    };
    group.Items().Assign({"1", "2", "3"});
    EXPECT_FALSE(group.ItemEnabled(1));
    group.UserSelect(1);
    // Nothing was selected before, and the refused choice leaves it so.
    EXPECT_EQ(group.ItemIndex(), -1);
    group.UserSelect(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    disabled = -1;
    // The group cannot notice that the variable changed; this makes it ask again, and -1 matches
    // no item.
    group.RefreshItemStates();
    EXPECT_TRUE(group.ItemEnabled(1));
}

} // namespace
