// The element the charts show (classes 3-4) and the reset of every chart before a configuration is
// applied.
#include "app/Qel.h"

#include "charts/ChartElements.h"
#include "charts/TrendValues.h"
#include "charts/WaveformBlock.h"
#include "platform/Charts.h"

namespace {

// The element part the class 4 chooser offers no item for (element 2).
constexpr int kMissingClass4Element = 1;

// Elements count from 0 in the code and from 1 on screen: Numbered("Voltage_", 2) gives
// "Voltage_3".
QString Numbered(const char* name, int element) { return name + QString::number(element + 1); }

} // namespace

void TQELForm::GraphElementGroupBoxIsEnabled(int Index, bool& Enabled)
{
    // The flag is only ever cleared; in other cases it keeps the value the caller passed in.
    if (ModelClass == 4 && Index == kMissingClass4Element)
        Enabled = false;
}

void TQELForm::GraphElementGroupBoxClick()
{
    const int index = GraphElementGroupBox->ItemIndex();
    const int e = ChartElementOf(index);
    HarmElementGroupBox->SetCaption(index == 0   ? QStringLiteral("Element:1")
                                    : index == 1 ? QStringLiteral("Element:2")
                                                 : QStringLiteral("Element:3"));
    // The second chart pair follows the choice too: choosing element 3 (e = 2) puts element 1 (p =
    // 0) beside it.
    const int p = PartnerElement(ModelClass, e);
    VoltChart->SetTitle(Numbered("Voltage_", e));
    CurrentChart->SetTitle(Numbered("Current_", e));
    HarmonicsVChart->SetTitle(Numbered("Harmonics Voltage_", e));
    HarmonicsIChart->SetTitle(Numbered("Harmonics Current_", e));
    VoltChart1->SetTitle(Numbered("Voltage_", p));
    CurrentChart1->SetTitle(Numbered("Current_", p));
    HarmonicsVChart1->SetTitle(Numbered("Harmonics Voltage_", p));
    HarmonicsIChart1->SetTitle(Numbered("Harmonics Current_", p));

    // The trend's points stay; only the series shown and its titles follow the choice.
    const int type = TrendTypeOf(TrendType->ItemIndex());
    TrendChart->SetTitle(QString::fromStdString(TrendTitle(ModelClass, type, e)));
    TrendChart->LeftAxis()->SetTitle(
        QString::fromStdString(TrendUnitText[static_cast<size_t>(type)][static_cast<size_t>(e)]));
    for (int k = 0; k < TrendChart->SeriesCount(); ++k)
        TrendChart->Series(k)->SetActive(k == e);

    // While a run is on the next replies draw the new elements; an idle switch redraws the stores.
    if (Measuring)
        return;
    // Each graph is redrawn only when its box is checked. Both wave pairs are filled here, the
    // first with the chosen element and the second with its partner.
    if (VoltCurrentGraph->Checked()) {
        FillWaveCharts(VoltChart, CurrentChart, e, kWavePointCapacity, kWavePointCapacity);
        FillWaveCharts(VoltChart1, CurrentChart1, p, kWavePointCapacity, kWavePointCapacity);
    }
    if (THDGraph->Checked())
        ShowElementHarmonics(e);
}

void TQELForm::ResetCharts()
{
    const bool multi = ModelClass >= 3;
    // The choice goes back to element 1 before anything else, because the titles further down are
    // written for element 1 and its partner.
    GraphElementGroupBox->SetItemIndex(0);
    for (TChart* chart : {VoltChart, CurrentChart, HarmonicsVChart, HarmonicsIChart})
        chart->Series(0)->Clear();
    if (multi)
        for (TChart* chart : {VoltChart1, CurrentChart1, HarmonicsVChart1, HarmonicsIChart1})
            chart->Series(0)->Clear();

    // The stores are emptied along with the series. An idle element switch redraws from the
    // stores, so old values left here would bring the previous curves back.
    for (auto& row : WaveVolt)
        row.fill(0.0);
    for (auto& row : WaveCurrent)
        row.fill(0.0);
    WaveVoltUnit.fill("V");
    WaveCurrentUnit.fill("A");
    WaveVoltScale.fill(0.0);
    WaveCurrentScale.fill(0.0);
    // Row t belongs to one trend type, and its base unit goes to every element of that row, so no
    // element keeps a unit from earlier readings.
    for (size_t t = 0; t < TrendUnitText.size(); ++t)
        TrendUnitText[t].fill(TrendBaseUnitText(static_cast<int>(t)));

    if (multi) {
        // Class 3 gives 1 and the titles end in "_2"; class 4 has no element 2, gives 2 and the
        // titles end in "_3".
        const int second = PartnerElement(ModelClass, 0);
        VoltChart->SetTitle(QStringLiteral("Voltage_1"));
        CurrentChart->SetTitle(QStringLiteral("Current_1"));
        HarmonicsVChart->SetTitle(QStringLiteral("Harmonics Voltage_1"));
        HarmonicsIChart->SetTitle(QStringLiteral("Harmonics Current_1"));
        VoltChart1->SetTitle(Numbered("Voltage_", second));
        CurrentChart1->SetTitle(Numbered("Current_", second));
        HarmonicsVChart1->SetTitle(Numbered("Harmonics Voltage_", second));
        HarmonicsIChart1->SetTitle(Numbered("Harmonics Current_", second));
    } else {
        VoltChart->SetTitle(QStringLiteral("Voltage"));
        CurrentChart->SetTitle(QStringLiteral("Current"));
        HarmonicsVChart->SetTitle(QStringLiteral("Harmonics Voltage"));
        HarmonicsIChart->SetTitle(QStringLiteral("Harmonics Current"));
    }
    // Class 1 has no trend to reset.
    if (ModelClass >= 2)
        ResetTrend();

    // The second pair is included whatever the class, since BuildGraphPages creates those charts
    // for every model.
    for (TChart* chart : {VoltChart, HarmonicsVChart, VoltChart1, HarmonicsVChart1})
        chart->LeftAxis()->SetTitle(QStringLiteral("(V)"));
    for (TChart* chart : {CurrentChart, HarmonicsIChart, CurrentChart1, HarmonicsIChart1})
        chart->LeftAxis()->SetTitle(QStringLiteral("(A)"));
    // Redrawing comes last, so that the emptied series, the titles and the units appear together.
    for (TChart* chart : {VoltChart, CurrentChart, HarmonicsVChart, HarmonicsIChart, VoltChart1,
                          CurrentChart1, HarmonicsVChart1, HarmonicsIChart1})
        chart->Redraw();
}
