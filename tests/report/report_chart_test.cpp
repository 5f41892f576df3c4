// The report chart: points, labels and the axis title of a run against the simulator, and the value
// axis range from the power limits.
#include <gtest/gtest.h>

#include <QtCharts/QCategoryAxis>

#include "platform/Charts.h"
#include "report/ReportChart.h"
#include "report/ReportFixture.h"
#include "report/ReportRun.h"

namespace {

struct AxisCase {
    const char* Name;
    double Max;
    int MaxExp;
    double Min;
    int MinExp;
    double Shown;
    ReportAxisRange Expected;
};

ReportAxisRange Auto() { return {}; }
ReportAxisRange Fixed(double minimum, double maximum) { return {false, false, false, minimum, maximum}; }
ReportAxisRange MaxOnly(double maximum) { return {true, false, false, 0, maximum}; }
ReportAxisRange MinOnly(double minimum) { return {false, true, false, minimum, 0}; }
ReportAxisRange Kept() { return {true, true, true, 0, 0}; }

} // namespace

TEST(ReportChartRules, AxisRangeFromThePowerLimits)
{
    const AxisCase cases[] = {
        {"no limits", 0, 0, 0, 0, 0, Auto()},
        {"500 mW and 100 mW", 500, -3, 100, -3, 0, Fixed(0.1, 0.5)},
        {"only a Max of 2 W", 2, 0, 0, 0, 0, MaxOnly(2)},
        {"only a Min of 100 mW", 0, 0, 100, -3, 0, MinOnly(0.1)},
        {"Max 100 mW below Min 500 mW", 100, -3, 500, -3, 0, MaxOnly(0.1)},
        {"Max in W over a Min in mW", 1, 0, 100, -3, 5, Fixed(0.1, 1)},
        // Max in mW, Min in W: applied together only when the Max lies below the axis's minimum.
        {"Max mW over Min W, below the axis", 500, -3, 0.1, 0, 0.6, Fixed(0.1, 0.5)},
        {"Max mW over Min W, above the axis", 500, -3, 0.1, 0, 0.2, Kept()},
        // Inverted with the exponents the other way: never asked of the chart inverted.
        {"Max W below Min mW", 0.1, 0, 500, -3, 1, Kept()},
    };
    for (const AxisCase& c : cases) {
        const ReportAxisRange r = ReportChartAxisRange(c.Max, c.MaxExp, c.Min, c.MinExp, c.Shown);
        EXPECT_EQ(r.Keep, c.Expected.Keep) << c.Name;
        EXPECT_EQ(r.AutoMinimum, c.Expected.AutoMinimum) << c.Name;
        EXPECT_EQ(r.AutoMaximum, c.Expected.AutoMaximum) << c.Name;
        if (!r.AutoMinimum && !r.Keep) {
            EXPECT_DOUBLE_EQ(r.Minimum, c.Expected.Minimum) << c.Name;
        }
        if (!r.AutoMaximum && !r.Keep) {
            EXPECT_DOUBLE_EQ(r.Maximum, c.Expected.Maximum) << c.Name;
        }
    }
}

TEST(ReportChartRules, ValuesAndTitles)
{
    EXPECT_DOUBLE_EQ(ReportChartValue(123.46, -3), 0.1235);
    EXPECT_DOUBLE_EQ(ReportChartValue(1.2345, 0), 1.2345);
    EXPECT_DOUBLE_EQ(ReportChartValue(2.5, 3), 2.5);
    EXPECT_EQ(ReportChartUnitTitle(-3, "123.46 mW", "(kW)"), "(W)");
    EXPECT_EQ(ReportChartUnitTitle(0, "1.2345 W", "(W)"), "(W)");
    EXPECT_EQ(ReportChartUnitTitle(3, "1.2345 kW", "(W)"), "(kW)");
    // No reply yet: the title stays.
    EXPECT_EQ(ReportChartUnitTitle(0, "", "(kW)"), "(kW)");
}

TEST(ReportChartRules, LabelsEveryNthPointAtTheFirstSecondAndAfterStop)
{
    TReportRun run;
    run.ReportChartLabelEvery = 3;
    run.ReportElapsedSeconds = 1;
    EXPECT_TRUE(TakeReportChartLabel(run, true)); // second 1
    EXPECT_EQ(run.ReportChartPointCount, 1);
    run.ReportElapsedSeconds = 2;
    EXPECT_FALSE(TakeReportChartLabel(run, true));
    EXPECT_TRUE(TakeReportChartLabel(run, true)); // the third point
    EXPECT_EQ(run.ReportChartPointCount, 0);
    EXPECT_FALSE(TakeReportChartLabel(run, true));
    EXPECT_TRUE(TakeReportChartLabel(run, false)); // after Stop; the count goes on
    EXPECT_EQ(run.ReportChartPointCount, 2);
}

using ReportChartRun = ReportTest;

TEST_F(ReportChartRun, AnEightSecondRunPlotsWattsWithItsLabels)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102", [](sim::Instrument& instrument) {
        instrument.ScriptItemValueTexts("P", 0, {"123.46 mW"});
    }));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    SetStopTime("0", "0", "8");
    f.ReportLimitGrid->SetCells(2, 1, QStringLiteral("500.0"));
    f.ReportLimitGrid->SetCells(3, 1, QStringLiteral("mW"));
    f.ReportLimitGrid->SetCells(4, 1, QStringLiteral("100.0"));
    f.ReportLimitGrid->SetCells(5, 1, QStringLiteral("mW"));
    PressStart();
    ASSERT_TRUE(f.Measuring) << State();
    EXPECT_DOUBLE_EQ(f.ReportChart->LeftAxis()->ShownMinimum(), 0.1);
    EXPECT_DOUBLE_EQ(f.ReportChart->LeftAxis()->ShownMaximum(), 0.5);
    for (int tick = 0; tick < 40 && f.Measuring; ++tick)
        ASSERT_TRUE(Tick());
    ASSERT_FALSE(f.Measuring) << State();

    TChartSeries* series = f.ReportChart->Series(0);
    // Two points per second, the tick's and the reply's after it; the stop second's tick ends the run.
    ASSERT_EQ(series->Count(), 15);
    std::vector<std::string> labels;
    for (int i = 0; i < series->Count(); ++i) {
        EXPECT_DOUBLE_EQ(series->XValue(i), i);
        EXPECT_DOUBLE_EQ(series->YValue(i), 0.1235) << i;
        labels.push_back(series->XLabel(i).toStdString());
    }
    const std::vector<std::string> expected = {
        "0000:00:01", "0000:00:01", "", "0000:00:02", "", "0000:00:03", "",          "0000:00:04",
        "",           "0000:00:05", "", "0000:00:06", "", "0000:00:07", "0000:00:08"};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(f.ReportChart->LeftAxis()->Title(), "(W)");
    // The bottom axis shows each label text once, at its first point.
    auto* axis = dynamic_cast<QCategoryAxis*>(f.ReportChart->BottomAxis()->Axis());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categoriesLabels().size(), 8);
    EXPECT_DOUBLE_EQ(axis->endValue(QStringLiteral("0000:00:02")), 3);
    EXPECT_DOUBLE_EQ(f.ReportChart->BottomAxis()->ShownMinimum(), 0);
    EXPECT_DOUBLE_EQ(f.ReportChart->BottomAxis()->ShownMaximum(), 14);

    // Clear empties the chart and its labels.
    f.TestReportClearBtn->Click();
    EXPECT_EQ(series->Count(), 0);
    EXPECT_TRUE(axis->categoriesLabels().isEmpty());
}
