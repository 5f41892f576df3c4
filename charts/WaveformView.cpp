// The waveform view: the voltage and current charts of a decoded reply, and one element drawn on the
// second chart pair, always from the waveform store.
#include "app/Qel.h"

#include <algorithm>

#include "charts/ChartElements.h"
#include "charts/WaveformBlock.h"
#include "platform/Charts.h"
#include "platform/Colors.h"

namespace {

QString AxisTitle(const std::string& unit) { return "(" + QString::fromStdString(unit) + ")"; }

// The store row a chart pair shows, clamped to the rows that exist.
size_t Row(int element) { return static_cast<size_t>(ChartElementOf(element)); }

void FillSeries(TChart* chart, const std::array<double, kWavePointCapacity>& points, int count, TColor color)
{
    TChartSeries* series = chart->Series(0);
    series->Clear();
    const int n = std::clamp(count, 0, kWavePointCapacity);
    for (int k = 0; k < n; ++k)
        series->AddXY(k, points[static_cast<size_t>(k)], QString(), color);
}

} // namespace

void TQELForm::FillWaveCharts(TChart* voltChart, TChart* currentChart, int element, int voltPoints,
                              int currentPoints)
{
    const size_t row = Row(element);
    voltChart->BeginUpdate();
    currentChart->BeginUpdate();
    voltChart->LeftAxis()->SetTitle(AxisTitle(WaveVoltUnit[row]));
    currentChart->LeftAxis()->SetTitle(AxisTitle(WaveCurrentUnit[row]));
    FillSeries(voltChart, WaveVolt[row], voltPoints, clBlue);
    FillSeries(currentChart, WaveCurrent[row], currentPoints, clRed);
    voltChart->EndUpdate();
    currentChart->EndUpdate();
    voltChart->Redraw();
    currentChart->Redraw();
}

void TQELForm::DrawWaveformReply(const WaveDecodeResult& decoded)
{
    if (ModelClass <= 2) {
        FillWaveCharts(VoltChart, CurrentChart, 0, decoded.VoltPoints, decoded.CurrentPoints);
        return;
    }
    const int polled = ChartElementOf(WaveElement);
    const int chosen = ChartElement();
    const int partner = PartnerElement(ModelClass, chosen);
    // The reply of the chosen element brings its whole pair; a reply of another element shows the
    // points it covered, of the chosen element's row and of the partner's (the new data when the
    // partner is the polled element).
    const int volt = polled == chosen ? kWavePointCapacity : decoded.VoltPoints;
    const int current = polled == chosen ? kWavePointCapacity : decoded.CurrentPoints;
    FillWaveCharts(VoltChart, CurrentChart, chosen, volt, current);
    FillWaveCharts(VoltChart1, CurrentChart1, partner, volt, current);
}

void TQELForm::DrawElementWaveCharts(int element)
{
    const QString number = QString::number(ChartElementOf(element) + 1);
    VoltChart1->SetTitle("Voltage_" + number);
    CurrentChart1->SetTitle("Current_" + number);
    const int points = VoltCurrentGraph->Checked() ? kWavePointCapacity : 0;
    FillWaveCharts(VoltChart1, CurrentChart1, element, points, points);
}
