// Charts of a measuring run against the simulated instrument: the plotted waveform peak over three links,
// a worked harmonics example into the grid, replies that never pass, the trend a run sets up and feeds,
// and charts that stay off screen during a run.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLineSeries>

#include "measure/RunFixture.h"
#include "platform/Charts.h"
#include "recall/CalRecord.h"

namespace {

// One link and model pair; each pair becomes a test of its own.
struct LinkCase {
    TestLink Link;
    const char* Model;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LinkCase.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << LinkName(c.Link) << " " << c.Model; }

// GoogleTest accepts only letters, digits and underscores in test names, so the hyphen of a model
// is replaced: QEL-4201 becomes QEL_4201.
std::string CaseName(const testing::TestParamInfo<LinkCase>& info)
{
    std::string name = std::string(LinkName(info.param.Link)) + "_" + info.param.Model;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// A sine of `amplitude` codes around the zero code, two periods per block.
std::vector<uint16_t> Sine(int count, double amplitude)
{
    // The amplitude must stay below 32768 for the codes to fit 16 bits. With 600 samples the first
    // crest is at k = 75, where 12000 gives code 44768. With 481 samples no k hits the crest
    // exactly, but k = 60 misses it by less than 0.1 code and rounds to the same value.
    std::vector<uint16_t> codes(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        codes[static_cast<size_t>(k)] =
            static_cast<uint16_t>(std::lround(32768.0 + amplitude * std::sin(4.0 * M_PI * k / count)));
    return codes;
}

double Peak(TChart* chart)
{
    // Starting at 0 means that an empty chart, or one without positive values, has the peak 0.
    double peak = 0;
    for (int i = 0; i < chart->Series(0)->Count(); ++i)
        peak = std::max(peak, chart->Series(0)->YValue(i));
    return peak;
}

class WaveformRun : public RunTest, public testing::WithParamInterface<LinkCase>
{
};

} // namespace

// Sends known converter codes through the whole path, from the simulated instrument over the link
// into the charts, and compares the plotted crest with one computed here from the same codes, the
// calibration record and the step size.
TEST_P(WaveformRun, ThePlottedPeakIsTheSimulatorsAmplitude)
{
    const LinkCase& c = GetParam();
    // The QEL-4102 sends 481 samples per block, the other two models 600. The count is checked
    // again on the chart.
    const int samples = std::string(c.Model) == "QEL-4102" ? 481 : 600;
    const double voltCodes = 12000, currentCodes = 9000;
    ASSERT_TRUE(Connect(c.Link, c.Model, [&](sim::Instrument& instrument) {
        instrument.SetWaveCodes(0, Sine(samples, voltCodes), Sine(samples, currentCodes));
    }));
    TQELForm& f = *form;
    // Class 1 has its own pair of automatic range boxes, so the right pair has to be chosen by
    // class.
    const bool class1 = f.ModelClass == 1;
    f.VoltCurrentGraph->SetChecked(true);
    (class1 ? f.VoltAutoCheckBox : f.VoltAutoCheckBox1)->SetChecked(true);
    (class1 ? f.CurrentAutoCheckBox : f.CurrentAutoCheckBox1)->SetChecked(true);
    PressStart();
    // Points alone are not enough, since a chart full of zeros has them too; the peak must have
    // risen as well.
    ASSERT_TRUE(WaitUntil([&] { return f.VoltChart->Series(0)->Count() > 0 && Peak(f.VoltChart) > 0; }))
        << State();
    f.MeasItemStopBtn->Click();

    // One converter step is the simulator's volts (milliamperes) per code; the current is shown in A.
    // The peak code lies the amplitude above the zero code, corrected by the instrument's own
    // calibration record.
    const double voltStep = session->Instrument.WaveVoltsPerCode(0);
    // The simulator gives milliamperes per code, the chart shows amperes.
    const double ampStep = session->Instrument.WaveMilliampsPerCode(0) / 1000.0;
    // The step is also the tolerance below, so it must not be 0.
    ASSERT_GT(voltStep, 0);
    // The entry belongs to the range the form ended up in, so it is looked up only after the run.
    const CalEntry volt =
        CalEntryOrDefault(f.CalCoefficients, 0, CalInputKind::Volt, f.RangeState.RangeIndex[0]);
    const CalEntry amp =
        CalEntryOrDefault(f.CalCoefficients, 0, CalInputKind::Current, f.RangeState.RangeIndex[1]);
    EXPECT_EQ(f.VoltChart->Series(0)->Count(), samples);
    // With a zero code of 32768 and a gain of 1 this would be 12000 steps. The positive gain
    // applies because the crest lies above the zero code. One step of tolerance allows for
    // rounding to whole codes.
    EXPECT_NEAR(Peak(f.VoltChart), (32768 + voltCodes - volt.ZeroCode) * volt.PositiveGain * voltStep,
                voltStep);
    EXPECT_NEAR(Peak(f.CurrentChart), (32768 + currentCodes - amp.ZeroCode) * amp.PositiveGain * ampStep,
                ampStep);
    EXPECT_EQ(f.VoltChart->LeftAxis()->Title().toStdString(), "(V)");
    EXPECT_EQ(f.CurrentChart->LeftAxis()->Title().toStdString(), "(A)");
}

INSTANTIATE_TEST_SUITE_P(Links, WaveformRun,
                         testing::Values(LinkCase{TestLink::RS232, "QEL-4201"},
                                         LinkCase{TestLink::LAN, "QEL-4203"},
                                         LinkCase{TestLink::GPIB, "QEL-4102"}),
                         CaseName);

using ChartsRun = RunTest;

// The total of 1.0, 0 and 0.1 is sqrt(1.01) = 1.00499. Spread over 230 V, order 1 becomes 230 /
// 1.00499 = 228.86 V and order 3 a tenth of that, 22.886 V, which is 9.95 % of the total. The
// current has a single usable amplitude, so order 1 takes the full 250 mA.
TEST_F(ChartsRun, AWorkedHarmonicsExampleReachesTheGridAndTheBars)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201", [](sim::Instrument& instrument) {
        instrument.SetItemValueText("U", 0, "230.00 V");
        instrument.SetItemValueText("I", 0, "250.00 mA");
        instrument.SetHarmonicsAmplitudes(0, {"1.0", "0", "0.1"}, {"2.0", "ERROR", " "});
    }));
    TQELForm& f = *form;
    f.THDSetup1->SetItemIndex(0);
    *f.SettingEntry(Setting::SentThdMode) = 1; // TOT
    f.THDGraph->SetChecked(true);
    PressStart();
    // The cell of order 1 stays empty until a harmonics reply has been accepted, so it marks the
    // moment to stop.
    ASSERT_TRUE(WaitUntil([&] { return !f.HarmonicsGrid->Cells(1, 2).isEmpty(); })) << State();
    f.MeasItemStopBtn->Click();
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 2).toStdString(), "228.86");
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 4).toStdString(), "22.886");
    EXPECT_EQ(f.HarmonicsGrid->Cells(2, 4).toStdString(), "9.95");
    // The cells hold number, space and prefix without the unit letter, so a plain value ends in a
    // space.
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 1).toStdString(), "230.00 ");
    EXPECT_EQ(f.HarmonicsGrid->Cells(3, 2).toStdString(), "250.00 m");
    // The amplitude sent as ERROR counts as 0 and does not spoil the rest of the reply.
    EXPECT_EQ(f.HarmonicsGrid->Cells(3, 3).toStdString(), "0.0000 m");
    EXPECT_EQ(f.HarmonicsGrid->Cells(3, 1).toStdString(), "250.00 m");
    EXPECT_EQ(f.HarmonicsIChart->LeftAxis()->Title().toStdString(), "(mA)");
    // One bar per order from 1 to 50, so index 2 is order 3.
    ASSERT_EQ(f.HarmonicsVChart->Series(0)->Count(), 50);
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart->Series(0)->YValue(2), 22.886);
}

namespace {

// Waveform says whether the waveforms are polled too, which lengthens the expected cycle by two
// queries.
struct NeverPassCase {
    const char* Name;
    TestLink Link;
    bool Waveform;
    sim::FaultKind Kind;
};

void PrintTo(const NeverPassCase& c, std::ostream* os) { *os << c.Name; }

class NeverPassing : public RunTest, public testing::WithParamInterface<NeverPassCase>
{
};

// Markers that do not fit the element asked for, or are written differently.
struct MarkerCase {
    const char* Name;
    int Position; // element number of the markers, 0 for none
    const char* Text;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.Name; }

class ForeignMarkers : public RunTest, public testing::WithParamInterface<MarkerCase>
{
};

} // namespace

// A harmonics reply that is rejected is asked for again, but not for ever: after the third
// rejection the poll moves on to the next query. The test compares the exact order of queries over
// two cycles.
TEST_P(NeverPassing, TheThirdRejectedReplyLetsThePollGoOn)
{
    const NeverPassCase& c = GetParam();
    ASSERT_TRUE(Connect(c.Link, "QEL-4102"));
    TQELForm& f = *form;
    f.THDSetup->SetItemIndex(0);
    f.THDGraph->SetChecked(true);
    f.VoltCurrentGraph->SetChecked(c.Waveform);
    // Every harmonics reply carries lower-case markers, or one field too many.
    sim::Fault fault = sim::Fault::Make(c.Kind, ":RECALL:THD:ALL?", -1);
    // Both fields are set for either kind of fault: the text belongs to the markers, the amount to
    // the field count.
    fault.text = "lower";
    fault.amount = 1;
    session->Instrument.AddFault(fault);
    PressStart();
    // Drops what was logged up to the start, so that the comparison begins with the first poll.
    session->Instrument.ClearLog();
    std::vector<std::string> cycle{":NUMERIC:VALUE?", ":RECALL:THD:ALL?", ":RECALL:THD:ALL?",
                                   ":RECALL:THD:ALL?"};
    if (c.Waveform) {
        cycle.push_back(":RECALL:PROCESSOR:AD:VOLTAGE?");
        cycle.push_back(":RECALL:PROCESSOR:AD:CURRENT?");
    }
    // The next cycle asks again.
    std::vector<std::string> expected = cycle;
    // Two full cycles and the first query of a third, which is 9 queries, or 13 with waveforms.
    // The last one proves that the second cycle also gave up after three tries.
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.push_back(":NUMERIC:VALUE?");
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= expected.size(); })) << State();
    std::vector<std::string> polls = PollQueries();
    // More polls may have arrived since the wait ended; the surplus is cut off before comparing.
    polls.resize(expected.size());
    EXPECT_EQ(polls, expected);
    // The readouts go on; the harmonics store never took a reply.
    EXPECT_FALSE(f.ListMeasGrid->Cells(2, 1).isEmpty());
    EXPECT_TRUE(f.HarmVoltText[0][0].empty());
    f.MeasItemStopBtn->Click();
}

// The marker fault runs with and without waveforms, to show that the poll goes on to whatever
// comes next in the cycle.
INSTANTIATE_TEST_SUITE_P(
    Replies, NeverPassing,
    testing::Values(
        NeverPassCase{"MarkersHarmonicsOnly", TestLink::USB, false, sim::FaultKind::HarmonicsMarkers},
        NeverPassCase{"MarkersThenTheWaveform", TestLink::USB, true, sim::FaultKind::HarmonicsMarkers},
        NeverPassCase{"WrongLength", TestLink::LAN, false, sim::FaultKind::FieldCount}),
    [](const testing::TestParamInfo<NeverPassCase>& info) { return std::string(info.param.Name); });

// Here the fault spoils one reply only. The harmonics query must appear exactly twice, the second
// reply must pass, and the cycle must then start over with the numeric values.
TEST_P(ForeignMarkers, OneSuchReplyIsAskedAgain)
{
    const MarkerCase& c = GetParam();
    ASSERT_TRUE(Connect(TestLink::GPIB, "QEL-4203", [](sim::Instrument& instrument) {
        instrument.SetHarmonicsAmplitudes(0, {"1.0"}, {"1.0"});
    }));
    TQELForm& f = *form;
    f.THDSetup1->SetItemIndex(0);
    f.THDGraph->SetChecked(true);
    sim::Fault fault = sim::Fault::Make(sim::FaultKind::HarmonicsMarkers);
    fault.position = c.Position;
    fault.text = c.Text;
    session->Instrument.AddFault(fault);
    PressStart();
    session->Instrument.ClearLog();
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= 4; })) << State();
    std::vector<std::string> polls = PollQueries();
    polls.resize(4);
    EXPECT_EQ(polls, (std::vector<std::string>{":NUMERIC:VALUE?", ":RECALL:THD:ALL? 1", ":RECALL:THD:ALL? 1",
                                               ":NUMERIC:VALUE?"}));
    ASSERT_TRUE(WaitUntil([&] { return !f.HarmVoltText[0][0].empty(); })) << State();
    // The rejected reply must not be filed under the element its markers name, which matters for
    // the case with the markers of element 2.
    EXPECT_TRUE(f.HarmVoltText[1][0].empty());
    f.MeasItemStopBtn->Click();
}

INSTANTIATE_TEST_SUITE_P(Markers, ForeignMarkers,
                         testing::Values(MarkerCase{"OfElementTwo", 2, ""},
                                         MarkerCase{"LowerCase", 1, "lower"},
                                         MarkerCase{"WithoutElement", 0, ""}),
                         [](const testing::TestParamInfo<MarkerCase>& info) {
                             return std::string(info.param.Name);
                         });

// Follows the trend through a run: leftovers are cleared at the start, each numeric reply adds a
// point to all three series, and the scale button is locked until the stop.
TEST_F(ChartsRun, ARunSetsTheTrendUpFeedsItAndLocksItsScales)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4203"));
    TQELForm& f = *form;
    f.GraphElementGroupBox->UserSelect(2);
    f.VoltCurrentGraph->SetChecked(true);
    // Leftovers of an earlier trend: a point at x = 50, a count of 50 and a kilo unit. If the
    // start did not clear them, the first x value and the axis title checked below would be wrong.
    f.TrendChart->Series(0)->AddXY(50, 1);
    f.TrendPointCount = 50;
    f.TrendUnitText[0][2] = "(kV)";
    EXPECT_TRUE(f.TrendScaleBtn->Enabled());
    PressStart();
    // Checked straight after the start, before any reply is waited for.
    EXPECT_FALSE(f.TrendScaleBtn->Enabled());
    EXPECT_EQ(f.WaveElement, 2) << "the run polls the chosen element first";
    EXPECT_EQ(f.TrendChart->Title().toStdString(), "Voltage_3");
    ASSERT_TRUE(WaitUntil([&] { return f.TrendPointCount >= 3; })) << State();
    f.MeasItemStopBtn->Click();
    EXPECT_TRUE(f.TrendScaleBtn->Enabled());

    // One point per numeric reply for every element, from 1 on; element 3's series is shown.
    for (int s = 0; s < 3; ++s) {
        TChartSeries* series = f.TrendChart->Series(s);
        // The count is compared first because the reads below need at least one point.
        ASSERT_EQ(series->Count(), f.TrendPointCount);
        EXPECT_DOUBLE_EQ(series->XValue(0), 1);
        EXPECT_EQ(series->Active(), s == 2);
    }
    // Element 1's voltage is listed and plotted; element 3's is not listed and reads 0.
    const int last = f.TrendPointCount - 1;
    // The item store keeps element 1 from index 0 and element 3 from index 100, each with the
    // voltage at offset 1. The tolerance covers the rounding of a plotted point to four decimals.
    EXPECT_NEAR(f.TrendChart->Series(0)->YValue(last), f.ItemStore2.ItemValue[0 + 1], 1e-4);
    // Rules out that both sides of the comparison above are simply 0.
    EXPECT_GT(f.TrendChart->Series(0)->YValue(last), 200.0);
    EXPECT_DOUBLE_EQ(f.TrendChart->Series(2)->YValue(last), f.ItemStore2.ItemValue[100 + 1]);
    EXPECT_EQ(f.TrendChart->LeftAxis()->Title().toStdString(), "(V)") << "set up anew at the start";
    // The chosen element's waveform came first and was drawn on the first pair.
    EXPECT_EQ(f.VoltChart->Series(0)->Count(), 600);
    EXPECT_EQ(f.VoltChart->Title().toStdString(), "Voltage_3");
    EXPECT_EQ(f.VoltChart1->Title().toStdString(), "Voltage_1");
}

// What a chart shows, saves and prints: the values of its Qt series (line points, or bar heights by
// position), its bitmap and its print on a page twice its size.
struct Drawn {
    // A line chart fills Points and a bar chart fills Bars; the other list stays empty.
    std::vector<QPointF> Points;
    std::vector<qreal> Bars;
    QImage Bitmap;
    QImage Print;
};

Drawn QtSeriesOf(TChart* chart)
{
    Drawn drawn;
    // value(0) gives a null pointer for a chart without series. Both casts then fail and the
    // result stays empty, which is how a resting chart is recognised.
    QAbstractSeries* shown = chart->chart()->series().value(0);
    if (auto* line = qobject_cast<QLineSeries*>(shown)) {
        const QList<QPointF> points = line->points();
        drawn.Points.assign(points.begin(), points.end());
    } else if (auto* bars = qobject_cast<QBarSeries*>(shown); bars != nullptr && !bars->barSets().isEmpty()) {
        QBarSet* set = bars->barSets().first();
        for (int i = 0; i < set->count(); ++i)
            drawn.Bars.push_back(set->at(i));
    }
    return drawn;
}

Drawn DrawnOf(TChart* chart)
{
    Drawn drawn;
    // The images are made first and the series read last, so for a hidden chart Points and Bars
    // are those that drawing brought in.
    drawn.Bitmap = chart->RenderImage();
    drawn.Print = QImage(chart->size() * 2, QImage::Format_RGB32);
    // A new QImage has undefined contents, so without the fill two equal prints could differ in
    // the pixels the chart leaves untouched.
    drawn.Print.fill(Qt::white);
    QPainter painter(&drawn.Print);
    chart->RenderTo(painter, QRectF(QPointF(0, 0), QSizeF(drawn.Print.size())));
    // The painter has to let go of the image before the image is handed on.
    painter.end();
    Drawn series = QtSeriesOf(chart);
    drawn.Points = series.Points;
    drawn.Bars = series.Bars;
    return drawn;
}

// The points the program keeps for the chart, as its Qt series holds them.
Drawn KeptOf(TChart* chart)
{
    Drawn kept;
    TChartSeries* series = chart->Series(0);
    for (int i = 0; i < series->Count(); ++i) {
        if (series->Kind() == TSeriesKind::Line) {
            kept.Points.emplace_back(series->XValue(i), series->YValue(i));
            continue;
        }
        // A bar's x value is its position, and positions without a point count as height 0. Points
        // at x = 1 and 3, for example, give the four heights 0, a, 0, b. The x values must not be
        // negative.
        const auto at = static_cast<size_t>(std::lround(series->XValue(i)));
        if (kept.Bars.size() <= at)
            kept.Bars.resize(at + 1, 0.0);
        kept.Bars[at] = series->YValue(i);
    }
    return kept;
}

// The waveform and harmonics charts lie on pages not shown during a run: they keep their points
// and lay nothing out, and once shown, saved or printed they show the points an on-screen chart
// does, drawn as on screen.
TEST_F(ChartsRun, AChartHiddenDuringARunShowsSavesAndPrintsTheSamePointsAsOneOnScreen)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201"));
    TQELForm& f = *form;
    // The window really has to be shown, otherwise no chart would count as being on screen and the
    // trend chart would rest too.
    f.show();
    f.GraphPage->SetActivePage(f.TrendPage);
    f.THDSetup1->SetItemIndex(0);
    f.THDGraph->SetChecked(true);
    f.VoltCurrentGraph->SetChecked(true);
    // The order matters: the first two charts lie on the waveform page and the last two on the
    // harmonics page, which the loop at the end relies on.
    const std::vector<TChart*> hidden{f.VoltChart, f.CurrentChart, f.HarmonicsVChart, f.HarmonicsIChart};
    for (TChart* chart : hidden)
        ASSERT_TRUE(chart->Resting()) << chart->objectName().toStdString();
    ASSERT_FALSE(f.TrendChart->Resting());
    PressStart();
    ASSERT_TRUE(WaitUntil([&] {
        // Queries are counted, not replies. Waiting for the second of each kind and for reply mode
        // 0 gives the first round time to arrive before the run is stopped.
        return CountOf(":RECALL:PROCESSOR:AD:CURRENT?") >= 2 && CountOf(":RECALL:THD:ALL?") >= 2 &&
               f.ExchangeState.ReplyMode == 0;
    })) << State();
    f.MeasItemStopBtn->Click();
    PumpEvents(50);

    // Nothing of the run reached the Qt series while the charts were not on screen; then each is saved
    // and printed while still hidden.
    std::vector<Drawn> kept, saved;
    for (TChart* chart : hidden) {
        SCOPED_TRACE(chart->objectName().toStdString());
        kept.push_back(KeptOf(chart));
        // Without kept points the comparisons further down would pass on empty lists.
        ASSERT_FALSE(kept.back().Points.empty() && kept.back().Bars.empty());
        const Drawn resting = QtSeriesOf(chart);
        EXPECT_TRUE(resting.Points.empty() && resting.Bars.empty());
    }
    // A separate loop, because drawing may fill the Qt series, and the check above needs all four
    // still untouched.
    for (TChart* chart : hidden)
        saved.push_back(DrawnOf(chart));

    for (size_t i = 0; i < hidden.size(); ++i) {
        TChart* chart = hidden[i];
        SCOPED_TRACE(chart->objectName().toStdString());
        // Changing the page alone must wake the chart; its series is read before anything is drawn
        // by hand.
        f.GraphPage->SetActivePage(i < 2 ? f.GraphVoltCurrentTab : f.GraphTHDTab);
        ASSERT_FALSE(chart->Resting());
        const Drawn shown = QtSeriesOf(chart);
        EXPECT_EQ(shown.Points, kept[i].Points);
        EXPECT_EQ(shown.Bars, kept[i].Bars);
        EXPECT_EQ(saved[i].Points, kept[i].Points);
        EXPECT_EQ(saved[i].Bars, kept[i].Bars);
        // Lets Qt work through the layout and paint events of the page just shown before the
        // reference images are made.
        PumpEvents(50);
        const Drawn onScreen = DrawnOf(chart);
        // Compared with == inside EXPECT_TRUE, so that a failure prints the message and not the
        // bytes of two image objects.
        EXPECT_TRUE(saved[i].Bitmap == onScreen.Bitmap) << "the bitmap saved while hidden differs";
        EXPECT_TRUE(saved[i].Print == onScreen.Print) << "the print made while hidden differs";
    }
}

// The counterpart of the trend test above: with a QEL-4102 the scale button stays enabled during
// the run, and the polls leave no trend points behind.
TEST_F(ChartsRun, ClassOneHasNoTrend)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    PressStart();
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= 3; })) << State();
    EXPECT_TRUE(f.TrendScaleBtn->Enabled());
    EXPECT_EQ(f.TrendPointCount, 0);
    EXPECT_EQ(f.TrendChart->Series(0)->Count(), 0);
    f.MeasItemStopBtn->Click();
}
