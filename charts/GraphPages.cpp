// The graph pages of the Measure page (voltage and current, harmonics, trend)
// with the graph choice and the trend scale editor.
#include "app/Qel.h"

namespace {

TChart* LineChart(QWidget* parent, const char* name, const QString& title, int top)
{
    auto* chart = new TChart(parent, name);
    chart->SetBounds(2, top, 580, 196);
    chart->SetTitle(title);
    chart->AddSeries(TSeriesKind::Line);
    return chart;
}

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
    GraphElementGroupBox = new TGroupBox(GraphAreaPanel, "GraphElementGroupBox");
    GraphElementGroupBox->SetBounds(340, 16, 236, 40);
    GraphElementGroupBox->SetCaption(QStringLiteral("Element"));
    GraphElementGroupBox->SetVisible(false);

    // GraphPage
    GraphPage = new TPageControl(GraphAreaPanel, "GraphPage");
    GraphPage->SetBounds(2, 62, 592, 440);
    GraphVoltCurrentTab =
        new TTabSheet(GraphPage, "GraphVoltCurrentTab", QStringLiteral("Voltage / Current"));
    GraphTHDTab = new TTabSheet(GraphPage, "GraphTHDTab", QStringLiteral("Harmonics"));
    TrendPage = new TTabSheet(GraphPage, "TrendPage", QStringLiteral("Trend"));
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
    TrendChart->SetBounds(2, 2, 580, 400);
    for (int i = 0; i < 3; ++i)
        TrendChart->AddSeries(TSeriesKind::Line);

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
    TrendType->SetBounds(8, 26, 244, 44);
    TrendType->SetCaption(QStringLiteral("Type"));
    TrendType->SetColumns(3);
    TrendType->Items().Assign({"Voltage", "Current", "Power"});
    TrendAutoManual = new TRadioGroup(SetTrendPanel, "TrendAutoManual");
    TrendAutoManual->SetBounds(8, 74, 244, 44);
    TrendAutoManual->SetCaption(QStringLiteral("Scale"));
    TrendAutoManual->SetColumns(2);
    TrendAutoManual->Items().Assign({"Auto", "Manual"});
    TrendUpperSymbol = new TComboBox(SetTrendPanel, "TrendUpperSymbol");
    TrendUpperSymbol->SetBounds(8, 140, 60, 22);
    TrendUpperSymbol->Items().Assign({"+", "-"});
    TrendUpperSymbol->SetLabelCaption(QStringLiteral("Upper"));
    TrendUpperEdit = new TEdit(SetTrendPanel, "TrendUpperEdit");
    TrendUpperEdit->SetBounds(74, 140, 120, 22);
    TrendUpperEdit->SetLabelCaption(QStringLiteral("Upper Limit"));
    TrendUpperUnit = new TLabel(SetTrendPanel, "TrendUpperUnit");
    TrendUpperUnit->SetBounds(200, 142, 40, 18);
    TrendLowerSymbol = new TComboBox(SetTrendPanel, "TrendLowerSymbol");
    TrendLowerSymbol->SetBounds(8, 196, 60, 22);
    TrendLowerSymbol->Items().Assign({"+", "-"});
    TrendLowerSymbol->SetLabelCaption(QStringLiteral("Lower"));
    TrendLowerEdit = new TEdit(SetTrendPanel, "TrendLowerEdit");
    TrendLowerEdit->SetBounds(74, 196, 120, 22);
    TrendLowerEdit->SetLabelCaption(QStringLiteral("Lower Limit"));
    TrendLowerUnit = new TLabel(SetTrendPanel, "TrendLowerUnit");
    TrendLowerUnit->SetBounds(200, 198, 40, 18);
}
