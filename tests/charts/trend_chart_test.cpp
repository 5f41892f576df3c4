// The trend chart of the window: the scale panel's Ok and Cancel, the set-up, the window of 600 points
// and the reading each series plots per class and scale.
#include <string>

#include <gtest/gtest.h>

#include <QApplication>

#include "charts/ChartFixture.h"
#include "platform/Charts.h"
#include "platform/Colors.h"

namespace {

// Drives the trend chart through its scale panel and through the point feed, then reads back what
// the chart holds. A test picks a model class with Layout, presets the selectors, calls
// ApplyTrendSettings to set the chart up and then feeds it with AddTrendPoint, which takes its
// values from ItemStore2. The set-up has to come before the points, because setting up anew
// empties the series. Edit goes through the panel's buttons as a user does, while the tests about
// plotting set the controls directly and bypass the panel.
class TrendTest : public ChartFormTest
{
protected:
    void SetUp() override
    {
        ChartFormTest::SetUp();
        // A connection enables the trend page.
        form->TrendPanel->setEnabled(true);
    }

    // Opens the panel and sets it as a user would.
    [[nodiscard]] ::testing::AssertionResult Edit(bool manual, int upperSign, const char* upper,
                                                  int lowerSign, const char* lower)
    {
        TQELForm& f = *form;
        f.TrendScaleBtn->Click();
        // Stopping here names the real cause; otherwise a panel that stayed shut would surface
        // later as wrong limits or a missing message.
        if (!f.SetTrendPanel->Visible())
            return ::testing::AssertionFailure() << "the trend panel did not open";
        // The mode goes first because choosing manual is what enables the limit edits, as the
        // Cancel test checks.
        f.TrendAutoManual->UserSelect(manual ? 1 : 0);
        // The edits hold magnitudes only; the sign comes from the symbol, 0 for plus and 1 for
        // minus, so index 1 with "15" means -15.
        f.TrendUpperSymbol->UserSelect(upperSign);
        f.TrendLowerSymbol->UserSelect(lowerSign);
        f.TrendUpperEdit->UserType(upper);
        f.TrendLowerEdit->UserType(lower);
        return ::testing::AssertionSuccess();
    }

    // A reading of the value store: mantissa and prefix exponent of a slot.
    void SetReading(int slot, double value, int exponent)
    {
        // Slots count from zero but the store is read from index 1, so slot 0 lands in
        // ItemValue[1]. Value and exponent must use the same shifted index.
        form->ItemStore2.ItemValue[static_cast<size_t>(slot) + 1] = value;
        form->ItemStore2.ItemExp[static_cast<size_t>(slot) + 1] = exponent;
    }
};

} // namespace

// Limits are compared with their signs applied: an upper 2.5 and a lower 7.125 pass when both are
// negative, since -7.125 is below -2.5, while 10 under 5 is refused. Equal limits pass as well,
// although the message text reads "Lower < Upper".
TEST_F(TrendTest, OkChecksManualLimitsOnly)
{
    struct Case {
        const char* Name;
        bool Manual;
        int UpperSign;
        const char* Upper;
        int LowerSign;
        const char* Lower;
        bool Accepted;
        // The zeros in the refused row and in the auto row are placeholders that no check reads.
        double Minimum, Maximum; // of a manual axis
    } cases[] = {
        {"signed limits", true, 0, "15", 1, "15", true, -15, 15},
        {"equal limits", true, 0, "5", 0, "5", true, 5, 5},
        {"both below zero", true, 1, "2.5", 1, "7.125", true, -7.125, -2.5},
        {"lower above upper", true, 0, "5", 0, "10", false, 0, 0},
        {"auto ignores the limits", false, 0, "5", 0, "10", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The record of shown boxes outlives a row, so it is emptied to make the counts below
        // belong to this row alone.
        MessageBoxes::Clear();
        TQELForm& f = *form;
        Layout(2);
        f.ApplyTrendSettings();
        // One point is plotted before the panel opens, so the count tells the outcomes apart: 1
        // means the chart was left alone, 0 means it was set up again.
        f.ItemStore2.ItemValue[1] = 3.0;
        f.AddTrendPoint();
        ASSERT_TRUE(Edit(c.Manual, c.UpperSign, c.Upper, c.LowerSign, c.Lower));
        // The page behind is disabled while the panel is open; a refused Ok must keep it that way.
        EXPECT_FALSE(f.QELPage->isEnabled());
        f.TrendOkBtn->Click();
        if (!c.Accepted) {
            // Asserted rather than expected, because the following checks index the first box.
            ASSERT_EQ(MessageBoxes::Texts().size(), 1u);
            EXPECT_EQ(MessageBoxes::Texts()[0].toStdString(), " ''Lower < Upper '' Error! ");
            EXPECT_EQ(MessageBoxes::Shown()[0].Caption.toStdString(), "Warning");
            EXPECT_TRUE(f.SetTrendPanel->Visible());
            EXPECT_FALSE(f.QELPage->isEnabled());
            EXPECT_EQ(f.TrendChart->Series(0)->Count(), 1) << "nothing is applied";
            // A refusal leaves the panel open, so Cancel closes it before the next row clicks the
            // scale button.
            f.TrendCancelBtn->Click();
            continue;
        }
        EXPECT_TRUE(MessageBoxes::Texts().empty());
        EXPECT_FALSE(f.SetTrendPanel->Visible());
        EXPECT_TRUE(f.QELPage->isEnabled());
        EXPECT_EQ(f.TrendChart->Series(0)->Count(), 0) << "Ok sets the chart up anew";
        EXPECT_EQ(f.TrendChart->LeftAxis()->Automatic(), !c.Manual);
        if (c.Manual) {
            EXPECT_DOUBLE_EQ(f.TrendChart->LeftAxis()->Minimum(), c.Minimum);
            EXPECT_DOUBLE_EQ(f.TrendChart->LeftAxis()->Maximum(), c.Maximum);
        }
    }
}

// Cancel writes the old selections and limits back without running the handlers that a user's
// click would run. That is why the type returns to 0 while the unit labels, which its click
// changed to "A", keep that text.
TEST_F(TrendTest, CancelPutsThePanelBackWithoutItsClickHandlers)
{
    TQELForm& f = *form;
    Layout(3);
    f.ApplyTrendSettings();
    f.AddTrendPoint();
    f.TrendScaleBtn->Click();
    f.TrendType->UserSelect(1);
    EXPECT_EQ(f.TrendUpperUnit->Caption().toStdString(), "A");
    f.TrendAutoManual->UserSelect(1);
    EXPECT_TRUE(f.TrendUpperEdit->Enabled());
    f.TrendUpperSymbol->UserSelect(1);
    f.TrendLowerSymbol->UserSelect(1);
    f.TrendUpperEdit->UserType("7");
    f.TrendLowerEdit->UserType("3");
    f.TrendCancelBtn->Click();

    EXPECT_FALSE(f.SetTrendPanel->Visible());
    EXPECT_TRUE(f.QELPage->isEnabled());
    EXPECT_EQ(f.TrendType->ItemIndex(), 0);
    EXPECT_EQ(f.TrendAutoManual->ItemIndex(), 0);
    EXPECT_EQ(f.TrendUpperSymbol->ItemIndex(), 0);
    EXPECT_EQ(f.TrendLowerSymbol->ItemIndex(), 0);
    EXPECT_EQ(f.TrendUpperEdit->Text().toStdString(), "15.000");
    EXPECT_EQ(f.TrendLowerEdit->Text().toStdString(), "0.000");
    // The unit labels and the enabled limits stay as the user left them; the chart is untouched.
    EXPECT_EQ(f.TrendUpperUnit->Caption().toStdString(), "A");
    EXPECT_EQ(f.TrendLowerUnit->Caption().toStdString(), "A");
    EXPECT_TRUE(f.TrendUpperEdit->Enabled());
    // The single point dates from before the panel was opened; a fresh set-up would have brought
    // the count to 0.
    EXPECT_EQ(f.TrendChart->Series(0)->Count(), 1);
    EXPECT_EQ(f.TrendChart->Title().toStdString(), "Voltage_1");
}

TEST_F(TrendTest, OkAndCancelPutTheFocusOnTheMeasuringGroup)
{
    TQELForm& f = *form;
    Layout(2);
    // The window is shown, activated and its events are processed first, so that the focus moves
    // as it would for a user.
    f.show();
    f.activateWindow();
    QApplication::processEvents();
    for (TButton* button : {f.TrendOkBtn, f.TrendCancelBtn}) {
        SCOPED_TRACE(button->objectName().toStdString());
        f.TrendScaleBtn->Click();
        ASSERT_TRUE(f.SetTrendPanel->Visible());
        button->Click();
        EXPECT_FALSE(f.SetTrendPanel->Visible());
        // For a window, focusWidget gives the child that holds the focus or will get it on
        // activation, so the check does not hang on the desktop keeping this window in front.
        EXPECT_EQ(f.focusWidget(), f.MeasGroupBox);
    }
}

// A series holds at most 600 points while X keeps counting: after 601 points the first X is 2 and
// the last is 601.
TEST_F(TrendTest, PointSixHundredAndOneDropsTheOldestAndTheXGoesOn)
{
    for (int modelClass : {2, 3}) {
        SCOPED_TRACE(modelClass);
        TQELForm& f = *form;
        Layout(modelClass);
        f.ApplyTrendSettings();
        for (int k = 1; k <= 601; ++k) {
            SetReading(0, k, 0);
            // Slot 100 carries the third element's voltage, fed at twice slot 0 so that mixed-up
            // series show: point 601 reads 601 on the first and 1202 on the third.
            SetReading(100, 2.0 * k, 0);
            f.AddTrendPoint();
        }
        // The counter is not capped with the series. It also ends at 601 in the second pass, so it
        // starts over for each class.
        EXPECT_EQ(f.TrendPointCount, 601);
        for (int s = 0; s < (modelClass == 2 ? 1 : 3); ++s) {
            TChartSeries* series = f.TrendChart->Series(s);
            ASSERT_EQ(series->Count(), 600);
            EXPECT_DOUBLE_EQ(series->XValue(0), 2);
            EXPECT_DOUBLE_EQ(series->XValue(599), 601);
            EXPECT_EQ(series->PointColor(599), clYellow);
        }
        EXPECT_DOUBLE_EQ(f.TrendChart->Series(0)->YValue(599), 601);
        if (modelClass == 3) {
            EXPECT_DOUBLE_EQ(f.TrendChart->Series(2)->YValue(599), 1202);
        } else {
            EXPECT_EQ(f.TrendChart->Series(2)->Count(), 0) << "class 2 keeps one series";
        }
    }
}

// Conversion depends on class and mode. Class 2 applies a milli prefix (250 with -3 plots 0.25)
// but leaves kilo alone (1.2 with 3 plots 1.2). On class 3, power of 1.2 with 3 plots 1200 on a
// manual axis and 1.2 on an automatic one, and class 4 plots a manual voltage of 500 with -3 as
// 500.
TEST_F(TrendTest, EachClassPlotsItsSlotsWithItsConversions)
{
    struct Case {
        const char* Name;
        int ModelClass;
        int Type;
        bool Manual;
        int Element; // chosen on classes 3-4
        int Slot;    // read for the chosen element's series
        double Value;
        int Exponent;
        double Point;
        const char* Title;
    } cases[] = {
        {"class 2 power in milli", 2, 2, false, 0, 16, 250.0, -3, 0.25, "Power"},
        {"class 2 power in kilo", 2, 2, false, 0, 16, 1.2, 3, 1.2, "Power"},
        {"class 2 current", 2, 1, true, 0, 8, 15.0, -3, 0.015, "Current"},
        {"class 3 manual power in kilo", 3, 2, true, 1, 66, 1.2, 3, 1200.0, "Power_2"},
        {"class 3 auto power in kilo", 3, 2, false, 1, 66, 1.2, 3, 1.2, "Power_2"},
        {"class 4 voltage in milli, manual", 4, 0, true, 2, 100, 500.0, -3, 500.0, "Voltage_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TQELForm& f = *form;
        Layout(c.ModelClass);
        f.TrendType->SetItemIndex(c.Type);
        f.TrendAutoManual->SetItemIndex(c.Manual ? 1 : 0);
        f.GraphElementGroupBox->SetItemIndex(c.Element);
        f.ApplyTrendSettings();
        // Only classes 3 and 4 number the title, by element plus one: element 1 gives "Power_2",
        // class 2 plain "Power".
        EXPECT_EQ(f.TrendChart->Title().toStdString(), c.Title);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(f.TrendChart->Series(s)->Active(), s == c.Element);
        // Clearing the whole store removes the previous row's reading and makes every slot but the
        // chosen one plot as 0.
        f.ItemStore2.ItemValue.fill(0);
        f.ItemStore2.ItemExp.fill(0);
        SetReading(c.Slot, c.Value, c.Exponent);
        f.AddTrendPoint();
        TChartSeries* series = f.TrendChart->Series(c.Element);
        ASSERT_EQ(series->Count(), 1);
        EXPECT_DOUBLE_EQ(series->XValue(0), 1);
        EXPECT_DOUBLE_EQ(series->YValue(0), c.Point);
        // The neighbour is taken modulo 3, so element 2 is compared with series 0. It gets a point
        // too, though its series is inactive.
        if (c.ModelClass >= 3) {
            // Every series gets its element's point.
            EXPECT_EQ(f.TrendChart->Series((c.Element + 1) % 3)->Count(), 1);
            EXPECT_DOUBLE_EQ(f.TrendChart->Series((c.Element + 1) % 3)->YValue(0), 0);
        }
    }
}

// TrendUnitText is indexed by type and then by element, so [2][1] is the power unit of the second
// element. In auto mode the first point after a set-up decides the axis title, and later changes
// of the text are ignored.
TEST_F(TrendTest, AutoTitlesTheAxisWithTheFirstReadingsUnit)
{
    TQELForm& f = *form;
    Layout(3);
    f.GraphElementGroupBox->SetItemIndex(1);
    f.TrendType->SetItemIndex(2);
    f.ApplyTrendSettings();
    EXPECT_EQ(f.TrendChart->LeftAxis()->Title().toStdString(), "(W)");
    // The value formatting writes the reading's unit while the trend scales itself.
    f.TrendUnitText[2][1] = "(kW)";
    f.AddTrendPoint();
    EXPECT_EQ(f.TrendChart->LeftAxis()->Title().toStdString(), "(kW)");
    f.TrendUnitText[2][1] = "(MW)";
    f.AddTrendPoint();
    EXPECT_EQ(f.TrendChart->LeftAxis()->Title().toStdString(), "(kW)") << "later prefixes do not retitle";

    // Class 2 keeps the base text.
    Layout(2);
    f.ApplyTrendSettings();
    f.TrendUnitText[2][0] = "(kW)";
    f.AddTrendPoint();
    EXPECT_EQ(f.TrendChart->LeftAxis()->Title().toStdString(), "(W)");
}

// The second range lies so that its maximum, 10, is below the old minimum, 50. Moving the maximum
// first would pass through an inverted range, so this catches an axis update that depends on the
// order of the two limits.
TEST_F(TrendTest, ManualLimitsMoveTheAxisBothWays)
{
    TQELForm& f = *form;
    Layout(2);
    f.TrendAutoManual->SetItemIndex(1);
    f.TrendUpperEdit->SetText("100");
    f.TrendLowerEdit->SetText("50");
    f.ApplyTrendSettings();
    EXPECT_DOUBLE_EQ(f.TrendChart->LeftAxis()->Minimum(), 50);
    EXPECT_DOUBLE_EQ(f.TrendChart->LeftAxis()->Maximum(), 100);
    // From 50..100 down to -20..10, below the old minimum.
    f.TrendUpperEdit->SetText("10");
    f.TrendLowerSymbol->SetItemIndex(1);
    f.TrendLowerEdit->SetText("20");
    f.ApplyTrendSettings();
    EXPECT_DOUBLE_EQ(f.TrendChart->LeftAxis()->Minimum(), -20);
    EXPECT_DOUBLE_EQ(f.TrendChart->LeftAxis()->Maximum(), 10);
}
