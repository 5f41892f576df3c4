// The trend chart: its scale panel, the set-up at a run's start or on Ok, one point per numeric reply in
// a window of the newest points, and the trend's reset.
#include "app/Qel.h"

#include <cstdio>

#include "charts/TrendValues.h"
#include "platform/Charts.h"
#include "platform/Colors.h"
#include "platform/MessageBox.h"

namespace {

// One series per element; classes 1 and 2 add points to series 0 only.
constexpr int kTrendSeriesCount = 3;

// `TrendTypeOf` maps whatever is neither 0 nor 1 to 2, so the row is valid even when no item is
// selected.
size_t TypeRow(int typeIndex) { return static_cast<size_t>(TrendTypeOf(typeIndex)); }

QString LimitText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return QString::fromLatin1(text);
}

} // namespace

// Only the labels of the panel change here; the chart follows when `ApplyTrendSettings` runs.
void TQELForm::TrendTypeClick()
{
    const int type = TrendType->ItemIndex();
    const QString unit = type == 0   ? QStringLiteral("V")
                         : type == 1 ? QStringLiteral("A")
                                     : QStringLiteral("W");
    TrendUpperUnit->SetCaption(unit);
    TrendLowerUnit->SetCaption(unit);
}

void TQELForm::TrendAutoManualClick()
{
    // Index 0 is Auto, where the axis scales itself and the limits have no effect, so their
    // controls are disabled.
    const bool manual = TrendAutoManual->ItemIndex() != 0;
    for (QWidget* control :
         std::initializer_list<QWidget*>{TrendUpperSymbol, TrendLowerSymbol, TrendUpperEdit, TrendLowerEdit,
                                         TrendUpperUnit, TrendLowerUnit})
        control->setEnabled(manual);
}

// Saves the panel's state before the user can edit it, so that Cancel can bring it back, then
// opens the panel with the page behind it disabled. Both Ok and Cancel must enable the page again.
void TQELForm::TrendScaleBtnClick()
{
    TrendSettingsBackup.TypeIndex = TrendType->ItemIndex();
    TrendSettingsBackup.AutoManualIndex = TrendAutoManual->ItemIndex();
    TrendSettingsBackup.UpperSignIndex = TrendUpperSymbol->ItemIndex();
    TrendSettingsBackup.LowerSignIndex = TrendLowerSymbol->ItemIndex();
    // Sign index 0 keeps the number as typed, because the sign is saved on its own. A limit of
    // minus 5 is saved as 5 with sign index 1; applying the sign here would store it twice.
    TrendSettingsBackup.Upper = TrendLimit(0, TrendUpperEdit->Text().toStdString());
    TrendSettingsBackup.Lower = TrendLimit(0, TrendLowerEdit->Text().toStdString());
    QELPage->SetEnabled(false);
    SetTrendPanel->SetVisible(true);
    SetTrendPanel->SetFocus();
}

void TQELForm::TrendOkBtnClick()
{
    // The limits matter only in manual mode, so Auto accepts whatever the edits hold. Equal limits
    // pass the test.
    if (TrendAutoManual->ItemIndex() == 1) {
        double upper = TrendLimit(TrendUpperSymbol->ItemIndex(), TrendUpperEdit->Text().toStdString());
        double lower = TrendLimit(TrendLowerSymbol->ItemIndex(), TrendLowerEdit->Text().toStdString());
        if (lower > upper) {
            ShowWarning(QStringLiteral(" ''Lower < Upper '' Error! "));
            // Returning here leaves the panel open, the page disabled and the chart as it was, so
            // the user can correct the limits.
            SetTrendPanel->SetFocus();
            return;
        }
    }
    ApplyTrendSettings();
    SetTrendPanel->SetVisible(false);
    QELPage->SetEnabled(true);
    MeasGroupBox->SetFocus();
}

void TQELForm::TrendCancelBtnClick()
{
    // The values come back without their click handlers: the unit labels and the enabled limits
    // stay as the user left them.
    TrendType->SetItemIndex(TrendSettingsBackup.TypeIndex);
    TrendAutoManual->SetItemIndex(TrendSettingsBackup.AutoManualIndex);
    TrendUpperSymbol->SetItemIndex(TrendSettingsBackup.UpperSignIndex);
    TrendLowerSymbol->SetItemIndex(TrendSettingsBackup.LowerSignIndex);
    // The limits return as numbers with three decimals, not as the text once typed: "15" comes
    // back as "15.000", and a text that was not numeric as "0.000".
    TrendUpperEdit->SetText(LimitText(TrendSettingsBackup.Upper));
    TrendLowerEdit->SetText(LimitText(TrendSettingsBackup.Lower));
    SetTrendPanel->SetVisible(false);
    QELPage->SetEnabled(true);
    MeasGroupBox->SetFocus();
}

// Starts the trend afresh from the panel's settings: the points are dropped, the units go back to
// the base ones, and title and axis are set for the chosen element and type. It does not check the
// limits; `TrendOkBtnClick` does so before calling it.
void TQELForm::ApplyTrendSettings()
{
    const int element = ChartElement();
    const size_t type = TypeRow(TrendType->ItemIndex());
    TrendChart->BeginUpdate();
    // Only the chosen element's series is visible, although `AddTrendPointMulti` feeds all three.
    for (int k = 0; k < kTrendSeriesCount; ++k)
        TrendChart->Series(k)->SetActive(k == element);
    // The count supplies the x values and decides when the window is full, so it must be reset
    // together with the series.
    TrendPointCount = 0;
    for (int k = 0; k < kTrendSeriesCount; ++k)
        TrendChart->Series(k)->Clear();
    // The units must be reset before the axis title below is read from them.
    for (size_t t = 0; t < TrendUnitText.size(); ++t)
        TrendUnitText[t].fill(TrendBaseUnitText(static_cast<int>(t)));
    TrendChart->SetTitle(QString::fromStdString(TrendTitle(ModelClass, static_cast<int>(type), element)));
    TrendChart->LeftAxis()->SetTitle(
        QString::fromStdString(TrendUnitText[type][static_cast<size_t>(element)]));
    TChartAxis* axis = TrendChart->LeftAxis();
    if (TrendAutoManual->ItemIndex() != 0) {
        axis->SetAutomatic(false);
        double upper = TrendLimit(TrendUpperSymbol->ItemIndex(), TrendUpperEdit->Text().toStdString());
        double lower = TrendLimit(TrendLowerSymbol->ItemIndex(), TrendLowerEdit->Text().toStdString());
        // The chart never sees a minimum above its maximum.
        if (upper > axis->Minimum()) {
            // Going from 0..10 to 20..30, the maximum has to move first, since a minimum of 20
            // would lie above the old maximum of 10.
            axis->SetMaximum(upper);
            axis->SetMinimum(lower);
        } else {
            // Going from 0..10 to -10..-5, the minimum has to move first, since a maximum of -5
            // would lie below the old minimum of 0.
            axis->SetMinimum(lower);
            axis->SetMaximum(upper);
        }
    } else {
        axis->SetAutomatic(true);
    }
    TrendChart->EndUpdate();
    TrendChart->Redraw();
}

// Adds one point per call, with the running count as its x value. Classes 3-4 hand over to
// `AddTrendPointMulti`, which adds one point to each of the three series.
void TQELForm::AddTrendPoint()
{
    if (ModelClass >= 3) {
        AddTrendPointMulti();
        return;
    }
    const int type = TrendType->ItemIndex();
    const int slot = TrendFunctionIndex(type);
    const double v = TrendPointValue(ModelClass, type, TrendAutoManual->ItemIndex() == 1,
                                     ChartItemValue(slot), ChartItemExp(slot));
    TChartSeries* series = TrendChart->Series(0);
    TrendChart->BeginUpdate();
    ++TrendPointCount;
    // Once the count passes the window, each new point pushes out the oldest, so the series stops
    // growing.
    if (TrendPointCount > kTrendWindow) {
        // The spacing must be read before the oldest point is deleted. Points lie 1 apart, so the
        // new x is count + 1 - 1, the count itself; with fewer than two points 1 is assumed.
        const int d = series->Count() >= 2 ? static_cast<int>(series->XValue(1) - series->XValue(0)) : 1;
        series->Delete(0);
        series->AddXY(TrendPointCount + d - 1, v, QString(), clYellow);
    } else {
        series->AddXY(TrendPointCount, v, QString(), clYellow);
    }
    TrendChart->EndUpdate();
}

void TQELForm::AddTrendPointMulti()
{
    const int type = TrendType->ItemIndex();
    const int function = TrendFunctionIndex(type);
    const bool manual = TrendAutoManual->ItemIndex() == 1;
    // The count is 0 only before the first point after a reset or newly applied settings, so the
    // title is set once per run.
    if (TrendPointCount == 0) {
        // In Auto the first reading's unit titles the axis for the whole run.
        TrendChart->LeftAxis()->SetTitle(
            QString::fromStdString(TrendUnitText[TypeRow(type)][static_cast<size_t>(ChartElement())]));
    }
    double values[kTrendSeriesCount];
    for (int k = 0; k < kTrendSeriesCount; ++k) {
        // Element blocks are 50 slots apart: power, function 16, of element index 2 is in slot
        // 116.
        const int slot = k * 50 + function;
        values[k] = TrendPointValue(ModelClass, type, manual, ChartItemValue(slot), ChartItemExp(slot));
    }
    TrendChart->BeginUpdate();
    ++TrendPointCount;
    const bool full = TrendPointCount > kTrendWindow;
    TChartSeries* first = TrendChart->Series(0);
    // The spacing is taken once from the first series, before the loop deletes anything, so that
    // all three series get the same x.
    const int d = full && first->Count() >= 2 ? static_cast<int>(first->XValue(1) - first->XValue(0)) : 1;
    for (int k = 0; k < kTrendSeriesCount; ++k) {
        TChartSeries* series = TrendChart->Series(k);
        if (full) {
            series->Delete(0);
            series->AddXY(TrendPointCount + d - 1, values[k], QString(), clYellow);
        } else {
            series->AddXY(TrendPointCount, values[k], QString(), clYellow);
        }
    }
    TrendChart->EndUpdate();
}

// Puts the trend and its panel back to the starting state: no points, voltage of the first
// element, automatic axis, limits 15 and 0.
void TQELForm::ResetTrend()
{
    TrendPointCount = 0;
    TrendSettingsBackup = TTrendSettings{};
    TrendChart->BeginUpdate();
    for (int k = 0; k < kTrendSeriesCount; ++k) {
        TrendChart->Series(k)->Clear();
        TrendChart->Series(k)->SetActive(k == 0);
    }
    TrendChart->SetTitle(ModelClass >= 3 ? QStringLiteral("Voltage_1") : QStringLiteral("Voltage"));
    TrendChart->LeftAxis()->SetAutomatic(true);
    TrendChart->LeftAxis()->SetTitle(QStringLiteral("(V)"));
    TrendChart->LeftAxis()->SetTitleAngle(0);
    TrendType->SetItemIndex(0);
    TrendAutoManual->SetItemIndex(0);
    TrendUpperSymbol->SetItemIndex(0);
    TrendLowerSymbol->SetItemIndex(0);
    TrendUpperEdit->SetText(QStringLiteral("15"));
    TrendLowerEdit->SetText(QStringLiteral("0"));
    // Setting an item index does not run the click handlers, so the unit labels, and the disabled
    // limits below, are set here to match voltage and Auto.
    TrendUpperUnit->SetCaption(QStringLiteral("V"));
    TrendLowerUnit->SetCaption(QStringLiteral("V"));
    for (QWidget* control :
         std::initializer_list<QWidget*>{TrendUpperSymbol, TrendLowerSymbol, TrendUpperEdit, TrendLowerEdit,
                                         TrendUpperUnit, TrendLowerUnit})
        control->setEnabled(false);
    TrendChart->EndUpdate();
    TrendChart->Redraw();
}
