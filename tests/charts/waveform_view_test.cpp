// The waveform view of the window: which store rows the four charts show after a reply, per class, polled
// and chosen element, with the axis titles and colours; one element drawn on the second pair.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "platform/Charts.h"
#include "platform/Colors.h"

namespace {

// Checks which rows of the waveform store end up on the charts after a reply, with their units and
// colours. The table test presets every element's row with its own value, chooses an element,
// feeds a reply for the polled one and reads the charts back, so a value reveals both the element
// drawn and whether its points are new. Presetting must come before the reply, since it overwrites
// all rows. Two further tests cover the part of a row that a class 1 reply does not reach, and
// drawing one element on the second pair without any reply.
struct WaveCase {
    const char* Name;
    int ModelClass;
    // Polled is the element the reply belongs to and Chosen the one selected for display; both
    // count from zero and may differ.
    int Polled;
    int Chosen;
    int Points;
    double FirstVolt; // value of every point on VoltChart
    // The second pair's element depends on class and choice: with element 0 chosen, class 3 shows
    // element 1 but class 4 shows element 2; with element 2 chosen, both show element 0.
    double SecondVolt;
    const char* FirstAxis;
    const char* SecondAxis;
    bool SecondPairDrawn;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.Name; }

class WaveformViewTable : public ChartFormTest, public testing::WithParamInterface<WaveCase>
{
};

// Rows of the store before the reply: element e holds 10 x (e + 1) V and -(e + 1) mA.
void PresetRows(TQELForm& f)
{
    // The current unit is preset for all elements because a chart may show one that the reply does
    // not update, and its axis title is checked too.
    f.WaveCurrentUnit.fill("mA");
    for (size_t e = 0; e < 3; ++e) {
        f.WaveVolt[e].fill(10.0 * static_cast<double>(e + 1));
        f.WaveCurrent[e].fill(-static_cast<double>(e + 1));
    }
}

} // namespace

TEST_P(WaveformViewTable, RowsTitlesAndColoursOfTheFourCharts)
{
    const WaveCase& c = GetParam();
    TQELForm& f = *form;
    Layout(c.ModelClass);
    PresetRows(f);
    // The new points: 1000 codes above the zero code at 1 mV per code, 500 below at 2 uA per code.
    f.RangeState.AdVoltScale = 0.001;
    f.RangeState.AdCurrentScale = 0.002;
    SetVoltText(0, "230.00 V");
    // A text without a unit empties the unit of its element, giving the title "()", but only when
    // that element is polled. With element 0 polled, element 1 keeps its "(V)".
    SetVoltText(1, "Error");
    // The kV text makes the reply divide element 2's points by 1000, so 1 V is stored as 0.001. If
    // another element is polled, the row stays at 30 and the title at "(V)".
    SetVoltText(2, "1.2345 kV");
    for (int e = 0; e < 3; ++e)
        SetCurrentText(e, "15.000 mA");
    // The choice is made before the reply arrives, as the charts are read right after it with no
    // further redraw.
    f.GraphElementGroupBox->SetItemIndex(c.Chosen);
    const int samples = c.ModelClass == 1 ? 481 : 600;
    WaveformReply(c.Polled, std::vector<uint16_t>(samples, 32768 + 1000),
                  std::vector<uint16_t>(samples, 32768 - 500));

    TChartSeries* volt = f.VoltChart->Series(0);
    TChartSeries* current = f.CurrentChart->Series(0);
    ASSERT_EQ(volt->Count(), c.Points);
    ASSERT_EQ(current->Count(), c.Points);
    // X counts from 0 here, so the last of 600 points is at 599.
    EXPECT_DOUBLE_EQ(volt->XValue(c.Points - 1), c.Points - 1);
    EXPECT_NEAR(volt->YValue(0), c.FirstVolt, 1e-12);
    EXPECT_NEAR(volt->YValue(c.Points - 1), c.FirstVolt, 1e-12);
    EXPECT_EQ(volt->PointColor(0), clBlue);
    EXPECT_EQ(current->PointColor(0), clRed);
    EXPECT_EQ(f.VoltChart->LeftAxis()->Title().toStdString(), c.FirstAxis);
    EXPECT_EQ(f.CurrentChart->LeftAxis()->Title().toStdString(), "(mA)");
    // Classes 1 and 2 have no second pair to compare, so the case ends once it is known to be
    // empty.
    if (!c.SecondPairDrawn) {
        EXPECT_EQ(f.VoltChart1->Series(0)->Count(), 0);
        return;
    }
    TChartSeries* volt1 = f.VoltChart1->Series(0);
    ASSERT_EQ(volt1->Count(), c.Points);
    ASSERT_EQ(f.CurrentChart1->Series(0)->Count(), c.Points);
    EXPECT_NEAR(volt1->YValue(c.Points / 2), c.SecondVolt, 1e-12);
    EXPECT_EQ(volt1->PointColor(0), clBlue);
    EXPECT_EQ(f.CurrentChart1->Series(0)->PointColor(0), clRed);
    EXPECT_EQ(f.VoltChart1->LeftAxis()->Title().toStdString(), c.SecondAxis);
}

// New points read 1 V (0.001 kV on element 3); the others keep 10, 20 or 30 V.
INSTANTIATE_TEST_SUITE_P(
    ClassesAndElements, WaveformViewTable,
    testing::Values(WaveCase{"Class1", 1, 0, 0, 481, 1.0, 0, "(V)", "", false},
                    WaveCase{"Class2", 2, 0, 0, 600, 1.0, 0, "(V)", "", false},
                    WaveCase{"Class3PolledIsChosen", 3, 0, 0, 600, 1.0, 20.0, "(V)", "(V)", true},
                    WaveCase{"Class3PolledIsPartner", 3, 1, 0, 600, 10.0, 1.0, "(V)", "()", true},
                    WaveCase{"Class3ThirdChosenInKilovolts", 3, 2, 2, 600, 0.001, 10.0, "(kV)", "(V)", true},
                    WaveCase{"Class3ThirdChosenPartnerPolled", 3, 0, 2, 600, 30.0, 1.0, "(V)", "(V)", true},
                    WaveCase{"Class3NeitherPair", 3, 1, 2, 600, 30.0, 10.0, "(V)", "(V)", true},
                    WaveCase{"Class4FirstChosenThirdPolled", 4, 2, 0, 600, 10.0, 0.001, "(V)", "(kV)", true},
                    WaveCase{"Class4ThirdChosenFirstPolled", 4, 0, 2, 600, 30.0, 1.0, "(V)", "(V)", true}),
    [](const testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.Name); });

using WaveformView = ChartFormTest;

// The reply brings 481 points for a row of 600. Points 481 to 599 keep the preset 10 V in the
// store, but the chart draws just the 481.
TEST_F(WaveformView, ClassOneKeepsThePointsAReplyDoesNotCover)
{
    TQELForm& f = *form;
    Layout(1);
    PresetRows(f);
    f.RangeState.AdVoltScale = 0.001;
    SetVoltText(0, "230.00 V");
    WaveformReply(0, std::vector<uint16_t>(481, 32768 + 1000), std::vector<uint16_t>(481, 32768));
    EXPECT_DOUBLE_EQ(f.WaveVolt[0][480], 1.0);
    EXPECT_DOUBLE_EQ(f.WaveVolt[0][481], 10.0);
    EXPECT_DOUBLE_EQ(f.WaveVolt[0][599], 10.0);
    EXPECT_EQ(f.VoltChart->Series(0)->Count(), 481);
}

TEST_F(WaveformView, ElementDrawnOnTheSecondPairForTheBitmaps)
{
    TQELForm& f = *form;
    Layout(3);
    PresetRows(f);
    // No reply arrives in this test, so the units the axis titles need are set by hand.
    f.WaveVoltUnit[2] = "kV";
    f.WaveCurrentUnit[2] = "mA";
    f.VoltCurrentGraph->SetChecked(true);
    // The argument counts from zero while the titles count from one, so 2 gives "Voltage_3".
    f.DrawElementWaveCharts(2);
    EXPECT_EQ(f.VoltChart1->Title().toStdString(), "Voltage_3");
    EXPECT_EQ(f.CurrentChart1->Title().toStdString(), "Current_3");
    EXPECT_EQ(f.VoltChart1->LeftAxis()->Title().toStdString(), "(kV)");
    EXPECT_EQ(f.CurrentChart1->LeftAxis()->Title().toStdString(), "(mA)");
    ASSERT_EQ(f.VoltChart1->Series(0)->Count(), 600);
    // The row is drawn as stored: 30 stays 30 under a kV title, with no second division.
    EXPECT_DOUBLE_EQ(f.VoltChart1->Series(0)->YValue(599), 30.0);
    EXPECT_DOUBLE_EQ(f.CurrentChart1->Series(0)->YValue(0), -3.0);

    // Without the waveform graph the pair is titled but empty.
    f.VoltCurrentGraph->SetChecked(false);
    // This call also has to clear the 600 points left by the first drawing, not merely skip adding
    // new ones.
    f.DrawElementWaveCharts(1);
    EXPECT_EQ(f.VoltChart1->Title().toStdString(), "Voltage_2");
    EXPECT_EQ(f.VoltChart1->Series(0)->Count(), 0);
    EXPECT_EQ(f.CurrentChart1->Series(0)->Count(), 0);
}
