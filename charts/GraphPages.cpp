// The graph pages of the Measure page (voltage and current, harmonics, trend)
// with the graph choice and the trend scale editor.
#include "app/Qel.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "platform/Charts.h"
#include "platform/Colors.h"

namespace {

// A scale limit: an unsigned number with up to three decimals, at most 17 characters.
constexpr int kTrendLimitLength = 17;

// The pattern has no place for a sign, which comes from the combo box beside the edit. "12.345" is
// accepted, "12.3456" and "-1" are not. An empty text and a lone "." also match, so whoever reads
// the limit must handle them. The validator has the edit as its parent and is deleted with it.
void MakeLimitEdit(TEdit* edit, const QString& text)
{
    edit->SetMaxLength(kTrendLimitLength);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*(\\.\\d{0,3})?")), edit));
    edit->SetText(text);
}

// The single series has index 0, the one ResetCharts clears. With a height of 196, a chart at top
// 2 ends at 198 and one at 206 ends at 402, so two fit into a panel 412 high.
TChart* LineChart(QWidget* parent, const char* name, const QString& title, int top)
{
    auto* chart = new TChart(parent, name);
    chart->SetBounds(2, top, 580, 196);
    chart->SetTitle(title);
    chart->SetBackColor(clBlack);
    chart->AddSeries(TSeriesKind::Line);
    return chart;
}

// Same place and size as a line chart, but the bottom axis is fixed at 0 to 14, so the bars keep
// their positions however many values arrive.
TChart* BarChart(QWidget* parent, const char* name, const QString& title, int top)
{
    auto* chart = new TChart(parent, name);
    chart->SetBounds(2, top, 580, 196);
    chart->SetTitle(title);
    chart->AddSeries(TSeriesKind::Bar);
    chart->BottomAxis()->SetAutomatic(false);
    chart->BottomAxis()->SetMinMax(0, 14);
    return chart;
}

} // namespace

// Each control takes its parent in the constructor, so parents are created before their children,
// and GraphAreaPanel and QELFormPanel must exist before the call. ConnectChartEvents uses the
// controls made here and has to run afterwards.
void TQELForm::BuildGraphPages()
{
    // GraphGroupBox: which graphs a run draws
    GraphGroupBox = new TGroupBox(GraphAreaPanel, "GraphGroupBox");
    GraphGroupBox->SetBounds(8, 25, 575, 32);
    VoltCurrentGraph = new TCheckBox(GraphGroupBox, "VoltCurrentGraph");
    VoltCurrentGraph->SetBounds(70, 5, 155, 20);
    VoltCurrentGraph->SetCaption(QStringLiteral("Voltage / Current"));
    THDGraph = new TCheckBox(GraphGroupBox, "THDGraph");
    THDGraph->SetBounds(357, 5, 116, 20);
    THDGraph->SetCaption(QStringLiteral("Harmonics"));
    GraphElementGroupBox = new TRadioGroup(GraphAreaPanel, "GraphElementGroupBox");
    GraphElementGroupBox->SetBounds(340, 16, 236, 42);
    GraphElementGroupBox->SetCaption(QStringLiteral("Element"));
    GraphElementGroupBox->SetColumns(3);
    // The item index is the element part (0 to 2). All three items are present for every model;
    // class 4 disables the middle one through OnIsEnabled, so index 2 still means element 3 there.
    GraphElementGroupBox->Items().Assign({"1", "2", "3"});
    GraphElementGroupBox->SetItemIndex(0);
    // Hidden at first; while it stays so, the choice remains on element 1 as set above.
    GraphElementGroupBox->SetVisible(false);

    // GraphPage
    GraphPage = new TPageControl(GraphAreaPanel, "GraphPage");
    GraphPage->SetBounds(2, 62, 592, 440);
    GraphVoltCurrentTab =
        new TTabSheet(GraphPage, "GraphVoltCurrentTab", QStringLiteral("Voltage / Current"));
    GraphTHDTab = new TTabSheet(GraphPage, "GraphTHDTab", QStringLiteral("Harmonics"));
    TrendPage = new TTabSheet(GraphPage, "TrendPage", QStringLiteral("Trend"));
    // These two tabs hold the second chart pair, which shows the partner of the chosen element.
    GraphVoltCurrentTab1 = new TTabSheet(GraphPage, "GraphVoltCurrentTab1", QStringLiteral("V/I"));
    GraphTHDTab1 = new TTabSheet(GraphPage, "GraphTHDTab1", QStringLiteral("Harm"));

    GraphVoltCurrentPanel = new TPanel(GraphVoltCurrentTab, "GraphVoltCurrentPanel");
    GraphVoltCurrentPanel->SetBounds(0, 0, 586, 412);
    VoltChart = LineChart(GraphVoltCurrentPanel, "VoltChart", QStringLiteral("Voltage"), 2);
    CurrentChart = LineChart(GraphVoltCurrentPanel, "CurrentChart", QStringLiteral("Current"), 206);

    GraphTHDPanel = new TPanel(GraphTHDTab, "GraphTHDPanel");
    GraphTHDPanel->SetBounds(0, 0, 586, 412);
    HarmonicsVChart = BarChart(GraphTHDPanel, "HarmonicsVChart", QStringLiteral("Harmonics Voltage"), 2);
    HarmonicsIChart = BarChart(GraphTHDPanel, "HarmonicsIChart", QStringLiteral("Harmonics Current"), 206);

    TrendPanel = new TPanel(TrendPage, "TrendPanel");
    TrendPanel->SetBounds(0, 0, 586, 412);
    TrendChart = new TChart(TrendPanel, "TrendChart");
    TrendChart->SetBounds(2, 2, 580, 368);
    // One series per element, in element order: series 0 is yellow, 1 red and 2 blue.
    // GraphElementGroupBoxClick and SaveGraphBitmaps pick a series by its element number, so the
    // order in which they are added matters.
    const TColor trendColors[] = {clYellow, clRed, clBlue};
    for (TColor color : trendColors)
        TrendChart->AddSeries(TSeriesKind::Line)->SetColor(color);
    TrendScaleBtn = new TButton(TrendPanel, "TrendScaleBtn");
    // The chart above ends at 370, which leaves room for the button from 376 to 404 within the
    // panel's 412.
    TrendScaleBtn->SetBounds(2, 376, 90, 28);
    TrendScaleBtn->SetCaption(QStringLiteral("Scales"));

    // The second pair has the same bounds as the first but lies directly on its tab, with no panel
    // between.
    VoltChart1 = LineChart(GraphVoltCurrentTab1, "VoltChart1", QStringLiteral("Voltage"), 2);
    CurrentChart1 = LineChart(GraphVoltCurrentTab1, "CurrentChart1", QStringLiteral("Current"), 206);
    HarmonicsVChart1 = BarChart(GraphTHDTab1, "HarmonicsVChart1", QStringLiteral("Harmonics Voltage"), 2);
    HarmonicsIChart1 = BarChart(GraphTHDTab1, "HarmonicsIChart1", QStringLiteral("Harmonics Current"), 206);

    // SetTrendPanel: the trend scale editor
    SetTrendPanel = new TPanel(QELFormPanel, "SetTrendPanel");
    SetTrendPanel->SetBounds(474, 180, 260, 282);
    SetTrendPanel->setVisible(false);
    auto* title = new TLabel(SetTrendPanel, "SetTrendPanelTitle");
    title->SetBounds(8, 4, 244, 18);
    title->SetCaption(QStringLiteral("Trend Edit"));
    TrendType = new TRadioGroup(SetTrendPanel, "TrendType");
    TrendType->SetBounds(8, 24, 244, 44);
    TrendType->SetCaption(QStringLiteral("Type"));
    TrendType->SetColumns(3);
    // The item index goes through TrendTypeOf to choose the trend's title and the row of
    // TrendUnitText, so a change in the order of these items must be matched there.
    TrendType->Items().Assign({"V", "I", "P"});
    TrendType->SetItemIndex(0);

    // TrendScalesGroupBox: automatic or fixed limits
    TrendScalesGroupBox = new TGroupBox(SetTrendPanel, "TrendScalesGroupBox");
    TrendScalesGroupBox->SetBounds(8, 72, 244, 162);
    TrendScalesGroupBox->SetCaption(QStringLiteral("Scales"));
    TrendAutoManual = new TRadioGroup(TrendScalesGroupBox, "TrendAutoManual");
    TrendAutoManual->SetBounds(8, 18, 228, 30);
    TrendAutoManual->SetColumns(2);
    TrendAutoManual->Items().Assign({"Auto", "Manual"});
    TrendAutoManual->SetItemIndex(0);
    TrendUpperSymbol = new TComboBox(TrendScalesGroupBox, "TrendUpperSymbol");
    TrendUpperSymbol->SetBounds(8, 72, 50, 22);
    // The sign is kept apart from the digits because the edit takes unsigned numbers only: a limit
    // of -5 is "-" here and "5" in the edit.
    TrendUpperSymbol->Items().Assign({"+", "-"});
    TrendUpperSymbol->SetItemIndex(0);
    TrendUpperSymbol->SetLabelCaption(QStringLiteral("Upper "));
    TrendUpperEdit = new TEdit(TrendScalesGroupBox, "TrendUpperEdit");
    TrendUpperEdit->SetBounds(64, 72, 120, 22);
    TrendUpperEdit->setAccessibleName(QStringLiteral("Upper limit"));
    // The starting limits, 0.000 to 15.000 with both signs "+", go with the unit label "V" and
    // with the type "V" selected above.
    MakeLimitEdit(TrendUpperEdit, QStringLiteral("15.000"));
    TrendUpperUnit = new TLabel(TrendScalesGroupBox, "TrendUpperUnit");
    TrendUpperUnit->SetBounds(190, 74, 40, 18);
    TrendUpperUnit->SetCaption(QStringLiteral("V"));
    TrendLowerSymbol = new TComboBox(TrendScalesGroupBox, "TrendLowerSymbol");
    TrendLowerSymbol->SetBounds(8, 128, 50, 22);
    TrendLowerSymbol->Items().Assign({"+", "-"});
    TrendLowerSymbol->SetItemIndex(0);
    TrendLowerSymbol->SetLabelCaption(QStringLiteral("Lower "));
    TrendLowerEdit = new TEdit(TrendScalesGroupBox, "TrendLowerEdit");
    TrendLowerEdit->SetBounds(64, 128, 120, 22);
    TrendLowerEdit->setAccessibleName(QStringLiteral("Lower limit"));
    MakeLimitEdit(TrendLowerEdit, QStringLiteral("0.000"));
    TrendLowerUnit = new TLabel(TrendScalesGroupBox, "TrendLowerUnit");
    TrendLowerUnit->SetBounds(190, 130, 40, 18);
    TrendLowerUnit->SetCaption(QStringLiteral("V"));

    TrendOkBtn = new TButton(SetTrendPanel, "TrendOkBtn");
    TrendOkBtn->SetBounds(30, 244, 90, 28);
    TrendOkBtn->SetCaption(QStringLiteral("Ok"));
    TrendCancelBtn = new TButton(SetTrendPanel, "TrendCancelBtn");
    TrendCancelBtn->SetBounds(140, 244, 90, 28);
    TrendCancelBtn->SetCaption(QStringLiteral("Cancel"));
}

// Needs the controls from BuildGraphPages. As the handlers are attached only now, the SetItemIndex
// calls made while building reach none of them. The lambdas hold a plain pointer to the form, so
// the form must still exist whenever a control raises an event.
void TQELForm::ConnectChartEvents()
{
    GraphElementGroupBox->OnClick = [this] { GraphElementGroupBoxClick(); };
    // The flag is taken by reference, otherwise the false set for class 4 would not get back to
    // the radio group.
    GraphElementGroupBox->OnIsEnabled = [this](int index, bool& enabled) {
        GraphElementGroupBoxIsEnabled(index, enabled);
    };
    TrendScaleBtn->OnClick = [this] { TrendScaleBtnClick(); };
    TrendType->OnClick = [this] { TrendTypeClick(); };
    TrendAutoManual->OnClick = [this] { TrendAutoManualClick(); };
    TrendOkBtn->OnClick = [this] { TrendOkBtnClick(); };
    TrendCancelBtn->OnClick = [this] { TrendCancelBtnClick(); };
}
