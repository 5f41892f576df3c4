// The harmonics display: an accepted reply scaled to the element's readings into the store, and the
// grid, summary edits and bar charts of the chosen element and its partner, drawn from the store.
#include "app/Qel.h"

#include <algorithm>
#include <span>

#include "charts/ChartElements.h"
#include "charts/HarmonicsDisplay.h"
#include "charts/HarmonicsReply.h"
#include "measure/ItemCodes.h"
#include "platform/Charts.h"
#include "platform/Colors.h"

namespace {

// Orders drawn on every class but the basic one.
constexpr int kShownOrders = 50;
// The total takes the last of the 51 texts. The order loops stop at index 49 at the latest, so
// they never overwrite it.
constexpr int kTotalIndex = 50;
constexpr int kTotalRow = 1;

// Items of the summary edits and readings: class 1 item codes, classes 2-4 function indexes.
constexpr int kCodeFreqV = 15;
constexpr int kCodeFreqI = 16;
constexpr int kFuncFreqV = 25;
constexpr int kFuncFreqI = 26;

// A reply of classes 2-4 brings 51 texts, but only the first 50 are shown as orders;
// `ShowHarmonics` replaces the last one with the total.
int ShownOrders(int modelClass) { return modelClass == 1 ? 13 : kShownOrders; }

// Slot of an item of one element: the class 1 code, or 50 x element + function on classes 2-4.
int ItemSlotOf(int modelClass, int code, int function, int element)
{
    // Each element owns a block of 50 slots: if `ChartElementOf` gives 2, function 25 lies in slot
    // 125.
    return modelClass == 1 ? code : 50 * ChartElementOf(element) + function;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The prefix is joined on only for the grid. The stored text must stay a bare number, because
// `HarmonicTextValue` reads a text with a prefix as 0.
QString WithPrefix(const std::string& text, const std::string& prefix)
{
    return prefix.empty() ? Text(text) : Text(text + " " + prefix);
}

} // namespace

void TQELForm::ShowHarmonicsSummary(int element)
{
    // Each edit carries both of its indexes; `ItemSlotOf` picks the one that fits the model class.
    const struct {
        TEdit* Edit;
        int Code;
        int Function;
    } items[] = {{HarmPFEdit, kCodeLamb, kFuncLamb},
                 {HarmTHDVEdit, kCodeUThd, kFuncUThd},
                 {HarmFreqVEdit, kCodeFreqV, kFuncFreqV},
                 {HarmTHDIEdit, kCodeIThd, kFuncIThd},
                 {HarmFreqIEdit, kCodeFreqI, kFuncFreqI}};
    for (const auto& item : items)
        item.Edit->SetText(Text(ChartValueText(ItemSlotOf(ModelClass, item.Code, item.Function, element))));
}

void TQELForm::ShowHarmonicsGrid(int element, int orders)
{
    const size_t e = static_cast<size_t>(ChartElementOf(element));
    // The totals already end in their blank and prefix from `ScaleHarmonicValue`, so they go in
    // without `WithPrefix`.
    HarmonicsGrid->SetCells(1, kTotalRow, Text(HarmVoltText[e][kTotalIndex]));
    HarmonicsGrid->SetCells(3, kTotalRow, Text(HarmCurrentText[e][kTotalIndex]));
    // The upper limit keeps the loop off the total at index 50. With 0 orders only the total row
    // is written.
    const int n = std::clamp(orders, 0, kShownOrders);
    // Order k is stored at index k - 1 and shown in row k + 1, below the total: order 1 is in row
    // 2, order 50 in row 51.
    for (int k = 1; k <= n; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        HarmonicsGrid->SetCells(1, k + 1, WithPrefix(HarmVoltText[e][i], HarmVoltPrefix[e]));
        HarmonicsGrid->SetCells(2, k + 1, Text(HarmVoltPctText[e][i]));
        HarmonicsGrid->SetCells(3, k + 1, WithPrefix(HarmCurrentText[e][i], HarmCurrentPrefix[e]));
        HarmonicsGrid->SetCells(4, k + 1, Text(HarmCurrentPctText[e][i]));
    }
}

// Draws the bars from the stored texts without scaling anything, so the prefixes and texts of the
// element must be in the store already. With 0 orders the charts keep their axis titles but lose
// their bars.
void TQELForm::FillHarmonicsCharts(TChart* voltChart, TChart* currentChart, int element, int orders)
{
    const size_t e = static_cast<size_t>(ChartElementOf(element));
    const int n = std::clamp(orders, 0, kShownOrders);
    voltChart->BeginUpdate();
    currentChart->BeginUpdate();
    // A prefix of "k" gives "(kV)", the empty prefix of the base unit "(V)".
    voltChart->LeftAxis()->SetTitle(Text("(" + HarmVoltPrefix[e] + "V)"));
    currentChart->LeftAxis()->SetTitle(Text("(" + HarmCurrentPrefix[e] + "A)"));
    TChartSeries* volt = voltChart->Series(0);
    TChartSeries* current = currentChart->Series(0);
    volt->Clear();
    current->Clear();
    for (int k = 1; k <= n; ++k) {
        // The bar height is the number in the element's prefix, matching the axis title: "1.2"
        // under "k" is drawn as 1.2. An "ERROR" text gives a bar of height 0.
        volt->AddXY(k, HarmonicTextValue(HarmVoltText[e][static_cast<size_t>(k - 1)]), QString(), clBlue);
        current->AddXY(k, HarmonicTextValue(HarmCurrentText[e][static_cast<size_t>(k - 1)]), QString(),
                       clRed);
    }
    voltChart->EndUpdate();
    currentChart->EndUpdate();
    voltChart->Redraw();
    currentChart->Redraw();
}

// Expects the raw texts of an accepted reply in the polled element's row, because it replaces them
// in place with the scaled ones. `ShowElementHarmonics` draws the same store without scaling
// again.
void TQELForm::ShowHarmonics()
{
    const bool multi = ModelClass >= 3;
    // The polled element is the one to scale and the chosen one is the one to show; they may
    // differ, so each keeps its own index.
    const int polled = multi ? ChartElementOf(WaveElement) : 0;
    const int chosen = ChartElement();
    const int orders = ShownOrders(ModelClass);
    const size_t p = static_cast<size_t>(polled);

    const std::string& voltText = ChartValueText(ItemSlotOf(ModelClass, kCodeU, kFuncU, polled));
    const std::string& currentText = ChartValueText(ItemSlotOf(ModelClass, kCodeI, kFuncI, polled));
    // The spans end before index 50, or the old total would be read as an order on classes 2-4.
    // Formula index 0 makes the fundamental the reference.
    HarmonicsElementFigures figures = ComputeHarmonicsFigures(
        std::span<const std::string>(HarmVoltText[p]).first(static_cast<size_t>(orders)),
        std::span<const std::string>(HarmCurrentText[p]).first(static_cast<size_t>(orders)), orders, voltText,
        currentText, ChartThdFormula() == 0);
    // The prefixes are stored before any drawing, since the grid and the axis titles read them
    // from the store.
    HarmVoltPrefix[p] = figures.VoltPrefix;
    HarmCurrentPrefix[p] = figures.CurrentPrefix;
    HarmVoltText[p][kTotalIndex] = figures.VoltTotal;
    HarmCurrentText[p][kTotalIndex] = figures.CurrentTotal;
    for (size_t i = 0; i < static_cast<size_t>(orders); ++i) {
        HarmVoltText[p][i] = figures.VoltText[i];
        HarmCurrentText[p][i] = figures.CurrentText[i];
        HarmVoltPctText[p][i] = figures.VoltPct[i];
        HarmCurrentPctText[p][i] = figures.CurrentPct[i];
    }

    // The polled element's entries are kept; the chosen element and its partner are shown.
    ShowHarmonicsSummary(chosen);
    ShowHarmonicsGrid(chosen, orders);
    FillHarmonicsCharts(HarmonicsVChart, HarmonicsIChart, chosen, orders);
    // The second pair of charts is filled only on classes 3-4, with the partner of the chosen
    // element.
    if (multi)
        FillHarmonicsCharts(HarmonicsVChart1, HarmonicsIChart1, PartnerElement(ModelClass, chosen), orders);
}

void TQELForm::ShowElementHarmonics(int element)
{
    const int e = ChartElementOf(element);
    const int orders = ShownOrders(ModelClass);
    ShowHarmonicsSummary(e);
    ShowHarmonicsGrid(e, orders);
    FillHarmonicsCharts(HarmonicsVChart, HarmonicsIChart, e, orders);
    FillHarmonicsCharts(HarmonicsVChart1, HarmonicsIChart1, PartnerElement(ModelClass, e), orders);
}

void TQELForm::DrawElementHarmonicsCharts(int element)
{
    const QString number = QString::number(ChartElementOf(element) + 1);
    HarmonicsVChart1->SetTitle("Harmonics Voltage_" + number);
    HarmonicsIChart1->SetTitle("Harmonics Current_" + number);
    // An unchecked `THDGraph` passes 0 orders, which empties both charts while their new titles
    // stay.
    FillHarmonicsCharts(HarmonicsVChart1, HarmonicsIChart1, element, THDGraph->Checked() ? kShownOrders : 0);
}
