// The enlarge view: item boxes from list rows 1 to 4 and the function chooser that
// changes a row from its box.
#include <gtest/gtest.h>

#include "ListFormFixture.h"
#include "platform/Indicators.h"

namespace {

// Takes a copy of the captions, so that a test can compare the chooser's list before and after a
// click.
QStringList Entries(TRadioGroup* group)
{
    QStringList entries;
    for (int i = 0; i < group->Items().Count(); ++i)
        entries.append(group->Items()[i]);
    return entries;
}

// Tests select by caption because an entry's position is not its item code: "I" has code 8 but
// stands at index 3 in the shortened class 2 list.
int IndexOf(TRadioGroup* group, const char* text)
{
    return group->Items().IndexOf(QString::fromLatin1(text));
}

// The list is fixed when FillEnlargeItems runs, not when the chooser opens. With sync on it is cut
// to what the display can show: in class 2 the fourth entry moves from "Vdc" to "I" and the count
// drops from 40 to 21.
TEST_F(ListFormTest, TheChooserOffersTheItemsOfTheClassAsScreenSyncStoodAtTheFill)
{
    struct Case {
        int ModelClass;
        const char* Model;
        bool Sync;
        int Count;
        QString Fourth;
        QString Last;
    };
    const Case cases[] = {
        {1, "QEL-4102", false, 28, "Irms", "I_Range"}, {1, "QEL-4102", true, 19, "Irms", "THDI"},
        {2, "QEL-4201", false, 40, "Vdc", "I_Range"},  {2, "QEL-4201", true, 21, "I", "MATH"},
        {3, "QEL-4203", false, 41, "Vdc", "I_Range"},  {3, "QEL-4203", true, 22, "I", "EFFi"},
        {4, "QEL-4202", true, 22, "I", "EFFi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + (c.Sync ? " sync" : ""));
        UseClass(c.ModelClass, c.Model, 4);
        // The box has to be set before the fill, since the fill is what reads it.
        SetScreenSyncQuietly(c.Sync);
        form->FillEnlargeItems();
        TRadioGroup* group = form->EnlargeFunctionGroup();
        QStringList entries = Entries(group);
        ASSERT_EQ(entries.size(), c.Count);
        EXPECT_EQ(entries[3], c.Fourth);
        EXPECT_EQ(entries.last(), c.Last);
        // Changing the box later does not refill the chooser.
        SetScreenSyncQuietly(!c.Sync);
        form->ItemBoxes[1].MainLab->Click();
        ASSERT_TRUE(form->EnlargeChooserPanel()->Visible());
        EXPECT_EQ(Entries(group), entries);
        // Closes the chooser before the next case switches the class; the one handler is used here
        // for all the classes.
        form->EnlargeFunCancelBtnClick();
    }
    // Only the connected class's chooser is ever shown.
    UseClass(2, "QEL-4201", 4);
    form->ItemBoxes[2].Box->Click();
    EXPECT_TRUE(form->SetEnlargeItemPanel1->Visible());
    EXPECT_FALSE(form->SetEnlargeItemPanel->Visible());
    EXPECT_FALSE(form->SetEnlargeItemPanel2->Visible());
}

// Row 3 holds an item the shortened list lacks and row 2 one it has, so the test covers both the
// fallback preset and the exact one, then leaves by Cancel and by OK.
TEST_F(ListFormTest, ABoxClickPresetsTheChooserAndLocksThePages)
{
    UseClass(2, "QEL-4201", 4);
    ASSERT_TRUE(form->ListMeasGrid->UserChooseComboEntry(1, 3, 7));  // "Vrmn": not offered with sync on
    ASSERT_TRUE(form->ListMeasGrid->UserChooseComboEntry(1, 2, 19)); // "VA"
    SetScreenSyncQuietly(true);
    form->FillEnlargeItems();
    // The chooser keeps the short list after this, so "Vrmn" is still missing from it when box 3
    // is clicked.
    SetScreenSyncQuietly(false);

    form->ItemBoxes[3].MinUnitLab->Click();
    EXPECT_EQ(form->EnlargeItemIndex, 3);
    // The pages stay disabled while the chooser is open, and both Cancel and OK must enable them
    // again.
    EXPECT_FALSE(form->QELPage->Enabled());
    EXPECT_TRUE(form->SetEnlargeItemPanel1->Visible());
    // An item without an entry presets the last one, which is "MATH" in this list.
    EXPECT_EQ(form->EnlargeFunRadioGroup1->ItemIndex(), form->EnlargeFunRadioGroup1->Items().Count() - 1);
    EXPECT_EQ(form->EnlargeFunRadioGroup1->Items()[form->EnlargeFunRadioGroup1->ItemIndex()],
              QStringLiteral("MATH"));
    form->VrShadowButton4->Click(); // Cancel
    EXPECT_FALSE(form->SetEnlargeItemPanel1->Visible());
    EXPECT_TRUE(form->QELPage->Enabled());
    // The preset "MATH" is only a selection in the chooser. Cancel must not write it to the row,
    // so code 7 survives.
    EXPECT_EQ(form->ListItemCodes[3], 7);
    EXPECT_EQ(form->ListMeasGrid->Cells(1, 3), QStringLiteral("Vrmn"));

    form->ItemBoxes[2].MaxBox->Click();
    EXPECT_EQ(form->EnlargeItemIndex, 2);
    EXPECT_EQ(form->EnlargeFunRadioGroup1->Items()[form->EnlargeFunRadioGroup1->ItemIndex()],
              QStringLiteral("VA"));
    form->EnlargeFunRadioGroup1->UserSelect(IndexOf(form->EnlargeFunRadioGroup1, "P"));
    form->VrShadowButton5->Click(); // OK
    EXPECT_EQ(form->ListItemCodes[2], 16);
    EXPECT_EQ(form->ListMeasGrid->Cells(1, 2), QStringLiteral("P"));
    EXPECT_EQ(form->ItemBoxes[2].Box->Caption(), QStringLiteral("Item2-P"));
    EXPECT_EQ(form->ItemBoxes[2].MainUnitLab->Caption(), QStringLiteral("W"));
    // The old reading belonged to "VA", so the value goes back to dashes while caption and unit
    // already follow "P".
    EXPECT_EQ(form->ItemBoxes[2].MainLab->Caption(), QStringLiteral("------"));
    EXPECT_TRUE(form->QELPage->Enabled());
    EXPECT_FALSE(form->SetEnlargeItemPanel1->Visible());
}

// Each case runs the full circle: function and element are combined into one row code on OK, and
// split again into the two presets when the box is reopened.
TEST_F(ListFormTest, ChoosingFunctionAndElementOnTheMultiElementClasses)
{
    struct Case {
        int ModelClass;
        const char* Model;
        const char* Function;
        int Element;
        // Element index times 1000 plus the function code: "P" is 16, so index 2 gives 2016, while
        // "EFFi" with index 0 stays 41. The captions show index 2 as "3" and index 3 as "SIGMA".
        int Code;
        QString GridFunction;
        QString GridElement;
        QString Caption;
        QString Unit;
    };
    const Case cases[] = {
        {3, "QEL-4203", "P", 2, 2016, "P", "3", "Item1-P-3", "W"},
        {3, "QEL-4203", "EFFi", 0, 41, "EFFi", "1", "Item1-EFFi-1", "%"},
        {3, "QEL-4203", "VA", 3, 3019, "VA", "SIGMA", "Item1-VA-SIGMA", "VA"},
        {4, "QEL-4202", "I", 2, 2008, "I", "3", "Item1-I-3", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Model) + c.Function);
        UseClass(c.ModelClass, c.Model, 4);
        // Plants a reading of the former item in the value column, which OK has to clear;
        // otherwise 230.0 V would stand beside the new function.
        form->ListMeasGrid1->SetCells(3, 1, QStringLiteral("230.0 V"));
        form->ItemBoxes[1].MainPanel->Click();
        ASSERT_TRUE(form->SetEnlargeItemPanel2->Visible());
        form->EnlargeFunRadioGroup2->UserSelect(IndexOf(form->EnlargeFunRadioGroup2, c.Function));
        form->EnlargeElemRadioGroup->UserSelect(c.Element);
        form->VrShadowButton6->Click();
        EXPECT_EQ(form->ListItemCodes[1], c.Code);
        // The element is also kept in an array of its own, which has to agree with the thousands
        // of the code.
        EXPECT_EQ(form->ListItemElements[1], c.Element);
        EXPECT_EQ(form->ListMeasGrid1->Cells(1, 1), c.GridFunction);
        EXPECT_EQ(form->ListMeasGrid1->Cells(2, 1), c.GridElement);
        EXPECT_TRUE(form->ListMeasGrid1->Cells(3, 1).isEmpty());
        EXPECT_EQ(form->ItemBoxes[1].Box->Caption(), c.Caption);
        EXPECT_EQ(form->ItemBoxes[1].MaxUnitLab->Caption(), c.Unit);
        // Opened again, the chooser shows what the row now holds.
        form->ItemBoxes[1].Box->Click();
        EXPECT_EQ(form->EnlargeFunRadioGroup2->Items()[form->EnlargeFunRadioGroup2->ItemIndex()],
                  QString::fromLatin1(c.Function));
        EXPECT_EQ(form->EnlargeElemRadioGroup->ItemIndex(), c.Element);
        form->VrShadowButton3->Click();
    }
}

TEST_F(ListFormTest, TheTwoElementClassCannotChooseElementTwo)
{
    UseClass(4, "QEL-4202", 4);
    form->ItemBoxes[1].Box->Click();
    // Gives the group a known selection first, so that the refused entry 1 can be seen to leave
    // index 0 in place.
    form->EnlargeElemRadioGroup->UserSelect(0);
    form->EnlargeElemRadioGroup->UserSelect(1);
    EXPECT_EQ(form->EnlargeElemRadioGroup->ItemIndex(), 0);
    EXPECT_FALSE(form->EnlargeElemRadioGroup->ItemEnabled(1));
    // Entry 1 is captioned "2". The entries after it keep their indexes, so element "3" is still
    // index 2 and the sum index 3.
    for (int entry : {0, 2, 3}) {
        form->EnlargeElemRadioGroup->UserSelect(entry);
        EXPECT_EQ(form->EnlargeElemRadioGroup->ItemIndex(), entry);
    }
    form->EnlargeFunCancelBtnClick();
    // Classes 3 and 4 share this radio group, so the entry disabled for class 4 has to be enabled
    // again for class 3.
    UseClass(3, "QEL-4203", 4);
    form->ItemBoxes[1].Box->Click();
    EXPECT_TRUE(form->EnlargeElemRadioGroup->ItemEnabled(1));
    form->EnlargeFunCancelBtnClick();
}

// The mode changes the captions, not the codes: entry 3 reads "Idc" here and is stored as 3. The
// mode is therefore set before the fill that builds the captions.
TEST_F(ListFormTest, ClassOneInTheDcModeChoosesVdcAndIdc)
{
    form->MeasMode->SetItemIndex(0);
    UseClass(1, "QEL-4102", 4);
    form->FillEnlargeItems();
    EXPECT_EQ(form->EnlargeFunRadioGroup->Items()[0], QStringLiteral("Vdc"));
    EXPECT_EQ(form->EnlargeFunRadioGroup->Items()[3], QStringLiteral("Idc"));
    form->ItemBoxes[4].Box->Click();
    form->EnlargeFunRadioGroup->UserSelect(3);
    form->EnlargeFunOkBtn->Click();
    EXPECT_EQ(form->ListItemCodes[4], 3);
    EXPECT_EQ(form->ListMeasGrid->Cells(1, 4), QStringLiteral("Idc"));
    EXPECT_EQ(form->ItemBoxes[4].Box->Caption(), QStringLiteral("Item4-Idc"));
    EXPECT_EQ(form->ItemBoxes[4].MainUnitLab->Caption(), QStringLiteral("A"));
    // A row beyond what the list offers presets the last entry.
    SetScreenSyncQuietly(true);
    form->FillEnlargeItems();
    // The shortened class 1 list has 19 entries, indexes 0 to 18, so code 20 lies past its end. It
    // is written straight into the row because the chooser could not select it.
    form->ListItemCodes[4] = 20;
    form->ItemBoxes[4].Box->Click();
    EXPECT_EQ(form->EnlargeFunRadioGroup->Items()[form->EnlargeFunRadioGroup->ItemIndex()],
              QStringLiteral("THDI"));
    form->EnlargeFunCancelBtn->Click();
    EXPECT_EQ(form->ListItemCodes[4], 20);
}

// The list has two rows for four boxes, so boxes 3 and 4 have nothing to follow and must fall back
// to a bare "Item3" or "Item4" caption with dashes.
TEST_F(ListFormTest, BoxesFollowTheirRowsAndHideWithoutOne)
{
    UseClass(2, "QEL-4201", 2);
    form->UpdateItemBoxes(0);
    EXPECT_EQ(form->ItemBoxes[1].Box->Caption(), QStringLiteral("Item1-V"));
    EXPECT_TRUE(form->ItemBoxes[2].Box->Visible());
    for (int box : {3, 4}) {
        const TItemBox& item = form->ItemBoxes[box];
        EXPECT_FALSE(item.Box->Visible());
        EXPECT_FALSE(item.Box->Enabled());
        EXPECT_EQ(item.Box->Caption(), QString("Item%1").arg(box));
        EXPECT_EQ(item.MainLab->Caption(), QStringLiteral("------"));
        EXPECT_EQ(item.MinUnitLab->Caption(), QStringLiteral("--"));
    }
    // "I_Range" reads volts while an external sensor is in use.
    form->ListItemCodes[2] = 39;
    form->ListMeasGrid->SetCells(1, 2, QStringLiteral("I_Range"));
    // CurrentInput() gives a reference that can be assigned. The unit is worked out when the boxes
    // are updated, so each change is followed by UpdateItemBoxes for row 2.
    form->CurrentInput() = 1;
    form->UpdateItemBoxes(2);
    EXPECT_EQ(form->ItemBoxes[2].MainUnitLab->Caption(), QStringLiteral("V"));
    form->CurrentInput() = 0;
    form->UpdateItemBoxes(2);
    EXPECT_EQ(form->ItemBoxes[2].MainUnitLab->Caption(), QStringLiteral("A"));
    // Values are cut at the last blank.
    form->Measuring = 1;
    // The outer blanks are dropped first, then the last inner blank parts "1 234.5" from "mV".
    // Cutting at the first blank would leave just "1" as the value.
    form->ListMeasGrid->SetCells(2, 1, QStringLiteral(" 1 234.5 mV "));
    // Without a blank the whole text is the value and the unit is left empty.
    form->ListMeasGrid->SetCells(3, 1, QStringLiteral("12"));
    form->ShowItemBoxValues();
    EXPECT_EQ(form->ItemBoxes[1].MainLab->Caption(), QStringLiteral("1 234.5"));
    EXPECT_EQ(form->ItemBoxes[1].MainUnitLab->Caption(), QStringLiteral("mV"));
    EXPECT_EQ(form->ItemBoxes[1].MaxLab->Caption(), QStringLiteral("12"));
    EXPECT_TRUE(form->ItemBoxes[1].MaxUnitLab->Caption().isEmpty());
}

// Outside a run the focus moves to the panel of the page selected; during a run a page change must
// leave the enlarge panel without it.
TEST_F(ListFormTest, PageChangesGiveTheFocusToThePageShown)
{
    UseClass(2, "QEL-4201", 4);
    form->MeasResultPage->UserSelectPage(form->EnlargeTab);
    EXPECT_TRUE(form->EnlargePanel->hasFocus());
    form->MeasResultPage->UserSelectPage(form->ListMeasTab);
    EXPECT_TRUE(form->ListMeasureDataPanel->hasFocus());
    form->Measuring = 1;
    // Moves the focus to the page control beforehand, so the last check starts from a known place
    // and not from a panel focused earlier.
    form->MeasResultPage->setFocus();
    form->MeasResultPage->UserSelectPage(form->EnlargeTab);
    EXPECT_NE(QApplication::focusWidget(), form->EnlargePanel);
}

} // namespace
