// The harmonics display of the window: an accepted reply fills the store, the grid, the summary edits and
// the bars of the chosen element and its partner; an element is redrawn from the store.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "platform/Charts.h"
#include "platform/Colors.h"

namespace {

// Drives the chart form from a harmonics reply to what the user sees. Measured readings and the
// formula are set first; then a reply for one polled element is processed, its figures go into the
// form's per-element texts, and the grid, edits and charts draw from those. The first chart pair
// belongs to the chosen element and the second to its partner, so a reply may change stored texts
// without moving a chart. The tests work on the form of the fixture, partly through its helpers
// and partly by setting reply and element directly.
struct ViewCase {
    const char* Name;
    int ModelClass;
    const char* VoltText;
    const char* CurrentText;
    int Formula; // 0 FUND, 1 TOT
    std::vector<std::string> Volt;
    std::vector<std::string> Current;
    const char* Order1Cell;
    const char* Order3Cell;
    const char* Order1Pct;
    const char* VoltTotal;
    const char* VoltAxis;
    const char* CurrentOrder1Cell;
    const char* CurrentTotal;
    const char* CurrentAxis;
    double Order1Bar;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ViewCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.Name; }

// Adds GetParam to the existing form fixture, so that table rows and the plain tests below share
// the same setup.
class HarmonicsViewTable : public ChartFormTest, public testing::WithParamInterface<ViewCase>
{
};

} // namespace

TEST_P(HarmonicsViewTable, GridEditsBarsAndAxes)
{
    const ViewCase& c = GetParam();
    TQELForm& f = *form;
    Layout(c.ModelClass);
    SetThdFormula(c.Formula);
    SetVoltText(0, c.VoltText);
    SetCurrentText(0, c.CurrentText);
    SetValueText(11, 21, 0, "0.9876");
    SetValueText(17, 27, 0, "10.050 %");
    SetValueText(15, 25, 0, "50.000 Hz");
    SetValueText(18, 28, 0, "Error");
    SetValueText(16, 26, 0, "50.010 Hz");
    // The reply comes after the readings and the formula because processing it computes the
    // figures from them.
    HarmonicsReply(0, c.Volt, c.Current);
    EXPECT_EQ(f.ReplyRejected, 0);

    // Column 1 holds voltages, column 2 their percentages and column 3 currents. Row 1 is the
    // total, so order n stands in row n + 1. Cells join number and prefix, as in "1.2345 k";
    // without a prefix the blank is left off too, unlike in the totals.
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 2).toStdString(), c.Order1Cell);
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 4).toStdString(), c.Order3Cell);
    EXPECT_EQ(f.HarmonicsGrid->Cells(2, 2).toStdString(), c.Order1Pct);
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 1).toStdString(), c.VoltTotal);
    EXPECT_EQ(f.HarmonicsGrid->Cells(3, 1).toStdString(), c.CurrentTotal);
    EXPECT_EQ(f.HarmonicsGrid->Cells(3, 2).toStdString(), c.CurrentOrder1Cell);
    EXPECT_EQ(f.HarmonicsGrid->Cells(2, 1).toStdString(), "") << "the total row has no percentages";
    // Index 50 of the form's figure texts holds the total, behind orders 1 to 50 at indexes 0 to
    // 49. In the reply store the same index holds the 51st received text, so the two layouts must
    // not be mixed up.
    EXPECT_EQ(f.HarmVoltText[0][50], c.VoltTotal);
    // The axis unit follows the prefix of the reading, not that of the total: "500.00 mV" gives
    // "(mV)" although its total reads "0.5000 ".
    EXPECT_EQ(f.HarmonicsVChart->LeftAxis()->Title().toStdString(), c.VoltAxis);
    EXPECT_EQ(f.HarmonicsIChart->LeftAxis()->Title().toStdString(), c.CurrentAxis);

    // The summary edits take the texts of the store as they stand.
    EXPECT_EQ(f.HarmPFEdit->Text().toStdString(), "0.9876");
    EXPECT_EQ(f.HarmTHDVEdit->Text().toStdString(), "10.050 %");
    EXPECT_EQ(f.HarmFreqVEdit->Text().toStdString(), "50.000 Hz");
    EXPECT_EQ(f.HarmTHDIEdit->Text().toStdString(), "Error");
    EXPECT_EQ(f.HarmFreqIEdit->Text().toStdString(), "50.010 Hz");

    // One bar per order at its order, blue for voltage, red for current; the second pair is left alone.
    const int orders = c.ModelClass == 1 ? 13 : 50;
    TChartSeries* bars = f.HarmonicsVChart->Series(0);
    // Stops the test if bars are missing, since the lines below index the first and the last one.
    ASSERT_EQ(bars->Count(), orders);
    EXPECT_DOUBLE_EQ(bars->XValue(0), 1);
    EXPECT_DOUBLE_EQ(bars->XValue(orders - 1), orders);
    // Bars take their height from the rounded cell text in the unit of the axis: 228.86 rather
    // than 228.8586, and 500 for half a volt shown in millivolts. Where the cell is too large to
    // show, as with 12000 V, the bar is 0.
    EXPECT_DOUBLE_EQ(bars->YValue(0), c.Order1Bar);
    EXPECT_EQ(bars->PointColor(0), clBlue);
    EXPECT_EQ(f.HarmonicsIChart->Series(0)->Count(), orders);
    EXPECT_EQ(f.HarmonicsIChart->Series(0)->PointColor(0), clRed);
    EXPECT_EQ(f.HarmonicsVChart1->Series(0)->Count(), 0);
    if (c.ModelClass == 1) {
        // Row 0, the total row and 13 orders make 15.
        EXPECT_EQ(f.HarmonicsGrid->RowCount(), 15) << "class 1 shows orders 1 to 13 only";
    }
}

// A row with a single nonzero order shows the whole reading in order 1 whatever the size of that
// value, so 7.0 at "1.2345 kV" still gives "1.2345 k". With 1.0 and 0.1 the root is 1.00499, which
// turns 230 V into 228.86 and 22.886. In the error row the current total ends in "m" while the
// axis says "(A)", because a zero total is scaled from milliamperes and the axis keeps the unit of
// the reading.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, HarmonicsViewTable,
                         testing::Values(ViewCase{"Class1Tot",
                                                  1,
                                                  "230.00 V",
                                                  "1.5000 A",
                                                  1,
                                                  {"1.0", "0", "0.1"},
                                                  {"2.0"},
                                                  "228.86",
                                                  "22.886",
                                                  "99.50",
                                                  "230.00 ",
                                                  "(V)",
                                                  "1.5000",
                                                  "1.5000 ",
                                                  "(A)",
                                                  228.86},
                                         ViewCase{"Class2Fund",
                                                  2,
                                                  "230.00 V",
                                                  "250.00 mA",
                                                  0,
                                                  {"1.0", "0", "0.1"},
                                                  {"2.0"},
                                                  "228.86",
                                                  "22.886",
                                                  "100.00",
                                                  "228.86 ",
                                                  "(V)",
                                                  "250.00 m",
                                                  "250.00 m",
                                                  "(mA)",
                                                  228.86},
                                         ViewCase{"Kilovolts",
                                                  2,
                                                  "1.2345 kV",
                                                  "1.5000 A",
                                                  1,
                                                  {"7.0"},
                                                  {"1.0"},
                                                  "1.2345 k",
                                                  "0.0000 k",
                                                  "100.00",
                                                  "1.2345 k",
                                                  "(kV)",
                                                  "1.5000",
                                                  "1.5000 ",
                                                  "(A)",
                                                  1.2345},
                                         ViewCase{"Millivolts",
                                                  1,
                                                  "500.00 mV",
                                                  "250.00 mA",
                                                  1,
                                                  {"1.0"},
                                                  {"1.0"},
                                                  "500.00 m",
                                                  "0.0000 m",
                                                  "100.00",
                                                  "0.5000 ",
                                                  "(mV)",
                                                  "250.00 m",
                                                  "250.00 m",
                                                  "(mA)",
                                                  500.0},
                                         ViewCase{"ErrorAndBlankFields",
                                                  2,
                                                  "230.00 V",
                                                  "1.5000 A",
                                                  1,
                                                  {"ERROR", "", " "},
                                                  {"error"},
                                                  "0.0000",
                                                  "0.0000",
                                                  "0.00",
                                                  "0.0000 ",
                                                  "(V)",
                                                  "0.0000",
                                                  "0.0000 m",
                                                  "(A)",
                                                  0.0},
                                         ViewCase{"TooLargeToShow",
                                                  2,
                                                  "12000 V",
                                                  "1.5000 A",
                                                  1,
                                                  {"1.0"},
                                                  {"1.0"},
                                                  "",
                                                  "0.0000",
                                                  "100.00",
                                                  "12.000 k",
                                                  "(V)",
                                                  "1.5000",
                                                  "1.5000 ",
                                                  "(A)",
                                                  0.0}),
                         [](const testing::TestParamInfo<ViewCase>& info) {
                             // The name becomes part of the test name, where GoogleTest accepts
                             // just letters, digits and underscores and wants no duplicates; new
                             // rows must keep to that.
                             return std::string(info.param.Name);
                         });

using HarmonicsView = ChartFormTest;

// Polling and display run independently: the polled element decides whose texts are computed, the
// chosen one decides what is drawn. Three distinct voltages make it visible which element each
// chart took its bars from.
TEST_F(HarmonicsView, ThePolledElementChangesWhileTheChosenOneIsShown)
{
    TQELForm& f = *form;
    Layout(3);
    SetThdFormula(1);
    SetVoltText(0, "230.00 V");
    SetVoltText(1, "100.00 V");
    SetVoltText(2, "50.000 V");
    SetCurrentText(0, "1.0000 A");
    SetCurrentText(1, "2.0000 A");
    SetCurrentText(2, "3.0000 A");
    SetValueText(0, 21, 0, "0.5000");
    SetValueText(0, 21, 1, "0.7000");
    HarmonicsReply(0, {"1.0"}, {"1.0"});
    // The comparisons below rely on element 1 being in place, so the test ends here if its figures
    // are missing.
    ASSERT_EQ(f.HarmVoltText[0][0], "230.00");

    // Element 2 is polled while element 1 is chosen: element 2's entries change, the grid and the
    // first pair keep element 1; the second pair shows the partner, element 2.
    HarmonicsReply(1, {"1.0"}, {"1.0"});
    EXPECT_EQ(f.HarmVoltText[1][0], "100.00");
    EXPECT_EQ(f.HarmVoltText[1][50], "100.00 ");
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 2).toStdString(), "230.00");
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 1).toStdString(), "230.00 ");
    EXPECT_EQ(f.HarmPFEdit->Text().toStdString(), "0.5000");
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart->Series(0)->YValue(0), 230.0);
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart1->Series(0)->YValue(0), 100.0);
    EXPECT_EQ(f.HarmonicsVChart1->Series(0)->Count(), 50);

    // Element 3 is nobody's partner while element 1 is chosen: the charts do not move.
    HarmonicsReply(2, {"1.0"}, {"1.0"});
    EXPECT_EQ(f.HarmVoltText[2][0], "50.000");
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart1->Series(0)->YValue(0), 100.0);

    // A redraw of element 3 takes element 1 as its partner.
    f.ShowElementHarmonics(2);
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 2).toStdString(), "50.000");
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart->Series(0)->YValue(0), 50.0);
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart1->Series(0)->YValue(0), 230.0);
    EXPECT_DOUBLE_EQ(f.HarmonicsIChart1->Series(0)->YValue(0), 1.0);
}

// With class 4 the partner of element 1 is element 3, where class 3 takes element 2. The figures
// of element 3 therefore reach the second pair although element 1 is the chosen one.
TEST_F(HarmonicsView, ClassFourPairsElementOneWithThreeAndIgnoresElementTwo)
{
    TQELForm& f = *form;
    Layout(4);
    SetThdFormula(1);
    SetVoltText(0, "230.00 V");
    SetVoltText(2, "1.0000 kV");
    SetCurrentText(2, "250.00 mA");
    HarmonicsReply(2, {"1.0"}, {"1.0"});
    EXPECT_EQ(f.HarmonicsVChart1->LeftAxis()->Title().toStdString(), "(kV)");
    EXPECT_EQ(f.HarmonicsIChart1->LeftAxis()->Title().toStdString(), "(mA)");
    // The bar is 1, not 1000, because its axis is in kilovolts.
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart1->Series(0)->YValue(0), 1.0);

    // The reply polled for the missing element 2 changes nothing and is not rejected.
    auto before = f.HarmVoltText;
    // Sets the polled element and the reply text by hand and then runs the processing step, which
    // leads to the ignored verdict for element index 1 of class 4.
    f.WaveElement = 1;
    f.ExchangeState.ReplyText = sim::HarmonicsReplyOfTexts(3, 1, {"9.0"}, {"9.0"});
    f.ProcessHarmonicsReply();
    EXPECT_EQ(f.ReplyRejected, 0);
    EXPECT_EQ(f.HarmVoltText, before);
    // An ignored reply does not count as a rejection, so polling an absent element cannot use up
    // the attempts of the others.
    EXPECT_EQ(f.HarmonicsRejections, 0);
}

// A rejected reply sets ReplyRejected to 1, except for the third in a row, which leaves it at 0.
// An element that keeps answering wrongly thus cannot hold up the poll forever.
TEST_F(HarmonicsView, TheThirdRejectionInARowLetsThePollGoOn)
{
    TQELForm& f = *form;
    Layout(3);
    // Markers of element 1 while element 2 is polled, then lower-case markers.
    const std::string foreign = sim::HarmonicsReplyOfTexts(3, 0, {"1.0"}, {"1.0"});
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        f.WaveElement = 1;
        // Cleared on each pass, so that the check below sees what this one call set and not a
        // leftover from the pass before.
        f.ReplyRejected = 0;
        f.ExchangeState.ReplyText = foreign;
        f.ProcessHarmonicsReply();
        // Attempts 1 and 2 give 1, attempt 3 gives 0, and attempt 4 gives 1 again: the release
        // holds for one reply, not for those that follow.
        EXPECT_EQ(f.ReplyRejected, attempt == 3 ? 0 : 1);
    }
    // Letting the poll go on does not mean taking the reply: after four attempts element 2 still
    // has no text.
    EXPECT_EQ(f.HarmVoltText[1][0], "");
    // An accepted reply starts the count again.
    HarmonicsReply(1, {"1.0"}, {"1.0"});
    // Attempt 4 was a rejection, so the accepted reply is what brings the count back to 0. The bad
    // reply below is then the first of a new row and is flagged.
    EXPECT_EQ(f.HarmonicsRejections, 0);
    f.ExchangeState.ReplyText = "";
    f.ProcessHarmonicsReply();
    EXPECT_EQ(f.ReplyRejected, 1);
}

TEST_F(HarmonicsView, ElementDrawnOnTheSecondPairForTheBitmaps)
{
    TQELForm& f = *form;
    Layout(3);
    // Figures and prefix are written straight into the form's texts, without a reply, which shows
    // that drawing needs nothing but the stored texts. The current prefix is not set, hence "(A)"
    // below.
    f.HarmVoltText[2][0] = "12.000";
    f.HarmVoltPrefix[2] = "k";
    f.HarmCurrentText[2][1] = "3.0000";
    f.THDGraph->SetChecked(true);
    // The argument counts from 0 while the titles count from 1, so index 2 is drawn as "_3". The
    // element goes on the second pair whether or not it is the partner of the chosen one.
    f.DrawElementHarmonicsCharts(2);
    EXPECT_EQ(f.HarmonicsVChart1->Title().toStdString(), "Harmonics Voltage_3");
    EXPECT_EQ(f.HarmonicsIChart1->Title().toStdString(), "Harmonics Current_3");
    EXPECT_EQ(f.HarmonicsVChart1->LeftAxis()->Title().toStdString(), "(kV)");
    EXPECT_EQ(f.HarmonicsIChart1->LeftAxis()->Title().toStdString(), "(A)");
    // Two orders were given a text here, yet each of the 50 orders gets a bar, so a bar's index
    // stays its order minus 1.
    ASSERT_EQ(f.HarmonicsVChart1->Series(0)->Count(), 50);
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart1->Series(0)->YValue(0), 12.0);
    EXPECT_DOUBLE_EQ(f.HarmonicsIChart1->Series(0)->YValue(1), 3.0);

    // Without the harmonics graph only the titles change.
    f.THDGraph->SetChecked(false);
    f.DrawElementHarmonicsCharts(0);
    EXPECT_EQ(f.HarmonicsVChart1->Title().toStdString(), "Harmonics Voltage_1");
    // The 50 bars drawn above are gone: with the graph switched off, the call empties the series
    // instead of leaving element 3's bars under the title of element 1.
    EXPECT_EQ(f.HarmonicsVChart1->Series(0)->Count(), 0);
    EXPECT_EQ(f.HarmonicsIChart1->Series(0)->Count(), 0);
}
