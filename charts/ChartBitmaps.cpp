// The chart bitmaps of a logged run: every waveform, harmonics and trend chart into its path, per
// element on classes 3-4, where the elements off screen are drawn for the purpose.
#include "app/Qel.h"

#include "charts/ChartElements.h"
#include "charts/TrendValues.h"
#include "platform/Charts.h"

namespace {

// `LogFilePaths` entries of element e (0-2): voltage and current waveform, voltage and current
// harmonics, trend.
size_t VoltWavePath(int e) { return 4 + 2 * static_cast<size_t>(e); }
size_t CurrentWavePath(int e) { return 5 + 2 * static_cast<size_t>(e); }
size_t VoltHarmonicsPath(int e) { return 10 + 2 * static_cast<size_t>(e); }
size_t CurrentHarmonicsPath(int e) { return 11 + 2 * static_cast<size_t>(e); }
size_t TrendPath(int e) { return 16 + static_cast<size_t>(e); }

} // namespace

std::vector<std::string> TQELForm::SaveGraphBitmaps()
{
    std::vector<std::string> failed;
    // Every save is tried; one that fails does not stop the others. A chart that is not on screen
    // is drawn at the size of the one shown in its place.
    auto save = [&](TChart* chart, size_t entry, TChart* shownAs = nullptr) {
        const std::string& path = LogFilePaths[entry];
        const QSize size = (shownAs != nullptr ? shownAs : chart)->size();
        if (!chart->SaveToBitmapFile(QString::fromStdString(path), size))
            failed.push_back(path);
    };

    if (ModelClass <= 2) {
        save(VoltChart, VoltWavePath(0));
        save(CurrentChart, CurrentWavePath(0));
        save(HarmonicsVChart, VoltHarmonicsPath(0));
        save(HarmonicsIChart, CurrentHarmonicsPath(0));
        if (ModelClass == 2)
            save(TrendChart, TrendPath(0));
        return failed;
    }

    const int chosen = ChartElement();
    const int second = PartnerElement(ModelClass, chosen);
    const int third = PartnerElement(ModelClass, second);
    const bool threeElements = ModelClass == 3;

    save(VoltChart, VoltWavePath(chosen));
    save(CurrentChart, CurrentWavePath(chosen));
    save(VoltChart1, VoltWavePath(second), VoltChart);
    save(CurrentChart1, CurrentWavePath(second), CurrentChart);
    if (threeElements) {
        DrawElementWaveCharts(third);
        save(VoltChart1, VoltWavePath(third), VoltChart);
        save(CurrentChart1, CurrentWavePath(third), CurrentChart);
    }

    save(HarmonicsVChart, VoltHarmonicsPath(chosen));
    save(HarmonicsIChart, CurrentHarmonicsPath(chosen));
    save(HarmonicsVChart1, VoltHarmonicsPath(second), HarmonicsVChart);
    save(HarmonicsIChart1, CurrentHarmonicsPath(second), HarmonicsIChart);
    if (threeElements) {
        DrawElementHarmonicsCharts(third);
        save(HarmonicsVChart1, VoltHarmonicsPath(third), HarmonicsVChart);
        save(HarmonicsIChart1, CurrentHarmonicsPath(third), HarmonicsIChart);
    }

    // The trend chart shows each element's series in turn and comes back to the chosen one.
    const int type = TrendTypeOf(TrendType->ItemIndex());
    auto showTrend = [&](int element) {
        TrendChart->SetTitle(QString::fromStdString(TrendTitle(ModelClass, type, element)));
        TrendChart->LeftAxis()->SetTitle(
            QString::fromStdString(TrendUnitText[static_cast<size_t>(type)][static_cast<size_t>(element)]));
    };
    save(TrendChart, TrendPath(chosen));
    TrendChart->Series(chosen)->SetActive(false);
    std::vector<int> others{second};
    if (threeElements)
        others.push_back(third);
    for (int element : others) {
        TrendChart->Series(element)->SetActive(true);
        showTrend(element);
        save(TrendChart, TrendPath(element));
        TrendChart->Series(element)->SetActive(false);
    }
    TrendChart->Series(chosen)->SetActive(true);
    showTrend(chosen);
    TrendChart->Redraw();
    return failed;
}
