// Charts on Qt Charts.
#include "platform/Charts.h"

#include <algorithm>

#include <QPixmap>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

TChartAxis::TChartAxis(TChart* chart, Qt::Orientation orientation) : m_chart(chart), m_axis(new QValueAxis)
{
    chart->chart()->addAxis(m_axis, orientation == Qt::Vertical ? Qt::AlignLeft : Qt::AlignBottom);
}

void TChartAxis::SetAutomatic(bool automatic)
{
    m_automatic = automatic;
    m_chart->UpdateAxes();
}

void TChartAxis::SetMinimum(double minimum) { SetMinMax(minimum, m_maximum); }

void TChartAxis::SetMaximum(double maximum) { SetMinMax(m_minimum, maximum); }

void TChartAxis::SetMinMax(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    if (!m_automatic && m_maximum > m_minimum)
        m_axis->setRange(m_minimum, m_maximum);
}

void TChartAxis::SetTitle(const QString& title)
{
    m_title = title;
    m_axis->setTitleText(title);
}

void TChartAxis::SetTitleAngle(int angle) { m_titleAngle = angle; }

TChartSeries::TChartSeries(TChart* chart, TSeriesKind kind) : m_chart(chart), m_kind(kind)
{
    QChart* qchart = chart->chart();
    if (kind == TSeriesKind::Line) {
        m_line = new QLineSeries;
        qchart->addSeries(m_line);
        m_line->attachAxis(chart->m_bottom->Axis());
        m_line->attachAxis(chart->m_left->Axis());
    } else {
        auto* bars = new QBarSeries;
        m_barSet = new QBarSet(QString());
        bars->append(m_barSet);
        bars->setBarWidth(0.6);
        qchart->addSeries(bars);
        bars->attachAxis(chart->m_left->Axis());
        m_bars = bars;
    }
}

void TChartSeries::Sync()
{
    if (m_line != nullptr) {
        QList<QPointF> points;
        points.reserve(static_cast<int>(m_x.size()));
        for (size_t i = 0; i < m_x.size(); ++i)
            points.append(QPointF(m_x[i], m_y[i]));
        m_line->replace(points);
    } else if (m_barSet != nullptr) {
        QList<qreal> values(m_y.begin(), m_y.end());
        m_barSet->remove(0, m_barSet->count());
        m_barSet->append(values);
    }
    m_chart->UpdateAxes();
}

void TChartSeries::Clear()
{
    m_x.clear();
    m_y.clear();
    m_labels.clear();
    Sync();
}

void TChartSeries::AddXY(double x, double y, const QString& label)
{
    m_x.push_back(x);
    m_y.push_back(y);
    m_labels.push_back(label);
    if (m_line != nullptr) {
        m_line->append(x, y);
        m_chart->UpdateAxes();
    } else {
        Sync();
    }
}

void TChartSeries::AddY(double y, const QString& label) { AddXY(static_cast<double>(m_x.size()), y, label); }

void TChartSeries::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_x.erase(m_x.begin() + index);
    m_y.erase(m_y.begin() + index);
    m_labels.erase(m_labels.begin() + index);
    if (m_line != nullptr) {
        m_line->remove(index);
        m_chart->UpdateAxes();
    } else {
        Sync();
    }
}

void TChartSeries::SetActive(bool active)
{
    m_active = active;
    if (m_line != nullptr)
        m_line->setVisible(active);
    if (m_bars != nullptr)
        m_bars->setVisible(active);
}

void TChartSeries::SetTitle(const QString& title)
{
    m_title = title;
    if (m_line != nullptr)
        m_line->setName(title);
    if (m_barSet != nullptr)
        m_barSet->setLabel(title);
}

void TChartSeries::SetColor(TColor color)
{
    if (m_line != nullptr)
        m_line->setColor(ToQColor(color));
    if (m_barSet != nullptr)
        m_barSet->setColor(ToQColor(color));
}

TChart::TChart(QWidget* parent, const char* name) : TWinControl<QChartView>(parent)
{
    NameComponent(this, name);
    setChart(new QChart);
    chart()->legend()->hide();
    m_left = std::make_unique<TChartAxis>(this, Qt::Vertical);
    m_bottom = std::make_unique<TChartAxis>(this, Qt::Horizontal);
}

TChart::~TChart() = default;

void TChart::SetTitle(const QString& title)
{
    m_title = title;
    chart()->setTitle(title);
}

TChartSeries* TChart::AddSeries(TSeriesKind kind)
{
    m_series.push_back(std::make_unique<TChartSeries>(this, kind));
    return m_series.back().get();
}

void TChart::UpdateAxes()
{
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    for (const auto& series : m_series) {
        for (int i = 0; i < series->Count(); ++i) {
            double x = series->m_x[i], y = series->m_y[i];
            if (!any) {
                xmin = xmax = x;
                ymin = ymax = y;
                any = true;
            }
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    }
    if (m_left->m_automatic) {
        if (!any || ymax <= ymin) {
            ymin -= 1;
            ymax += 1;
        }
        m_left->m_axis->setRange(ymin, ymax);
    }
    if (m_bottom->m_automatic) {
        if (!any || xmax <= xmin)
            xmax = xmin + 1;
        m_bottom->m_axis->setRange(xmin, xmax);
    }
}

bool TChart::SaveToBitmapFile(const QString& path)
{
    QPixmap pixmap = grab();
    return pixmap.save(path);
}
