// Charts on Qt Charts.
#include "platform/Charts.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsLayout>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace {
// Bars stand at whole X positions up to this one.
constexpr long kMaxBarPosition = 1000;
// A deferred line series draws at most two points per pixel column of its chart.
constexpr size_t kPointsPerColumn = 2;
} // namespace

// The Qt chart owns the axis once it is added, so m_axis is a plain pointer that is not deleted
// with this object.
TChartAxis::TChartAxis(TChart* chart, Qt::Orientation orientation) : m_chart(chart), m_axis(new QValueAxis)
{
    chart->chart()->addAxis(m_axis, orientation == Qt::Vertical ? Qt::AlignLeft : Qt::AlignBottom);
}

void TChartAxis::SetAutomatic(bool automatic)
{
    m_autoMinimum = automatic;
    m_autoMaximum = automatic;
    m_chart->UpdateAxes();
}

void TChartAxis::SetAutomaticMinimum(bool automatic)
{
    m_autoMinimum = automatic;
    m_chart->UpdateAxes();
}

void TChartAxis::SetAutomaticMaximum(bool automatic)
{
    m_autoMaximum = automatic;
    m_chart->UpdateAxes();
}

double TChartAxis::ShownMinimum() const
{
    // Points or settings may still be waiting, and the Qt axis would then answer with its old
    // range.
    m_chart->Flush();
    return m_axis->min();
}

double TChartAxis::ShownMaximum() const
{
    m_chart->Flush();
    return m_axis->max();
}

void TChartAxis::SetLabelFormat(const QString& format) { m_axis->setLabelFormat(format); }

void TChartAxis::SetMinimum(double minimum) { SetMinMax(minimum, m_maximum); }

void TChartAxis::SetMaximum(double maximum) { SetMinMax(m_minimum, maximum); }

void TChartAxis::SetMinMax(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // While both ends follow the points, the new values are only stored; ApplyAxes uses them once
    // an end is fixed.
    if (!m_autoMinimum || !m_autoMaximum)
        m_chart->UpdateAxes();
}

void TChartAxis::SetTitle(const QString& title)
{
    m_title = title;
    m_axis->setTitleText(title);
}

void TChartAxis::SetTitleAngle(int angle) { m_titleAngle = angle; }

// Needs both axes of the chart, which the TChart constructor makes before a series can be added.
// The Qt series must belong to the chart before it is attached to an axis, and the chart owns it
// from then on.
TChartSeries::TChartSeries(TChart* chart, TSeriesKind kind) : m_chart(chart), m_kind(kind)
{
    QChart* qchart = chart->chart();
    if (kind == TSeriesKind::Line) {
        m_line = new QLineSeries;
        // A one-pixel line: thin enough for dense trends, and far cheaper to draw than a wide one.
        QPen pen = m_line->pen();
        pen.setWidth(1);
        m_line->setPen(pen);
        qchart->addSeries(m_line);
        m_line->attachAxis(chart->m_bottom->Axis());
        m_line->attachAxis(chart->m_left->Axis());
    } else {
        auto* bars = new QBarSeries;
        m_barSet = new QBarSet(QString());
        bars->append(m_barSet);
        bars->setBarWidth(0.6);
        qchart->addSeries(bars);
        bars->attachAxis(chart->m_bottom->Axis());
        bars->attachAxis(chart->m_left->Axis());
        m_bars = bars;
    }
}

TChartSeries::~TChartSeries() = default;

void TChartSeries::Extend(double x, double y)
{
    // The first point sets all four extents, so the zeros they start with do not count as a point.
    if (!m_any) {
        m_xmin = m_xmax = x;
        m_ymin = m_ymax = y;
        m_any = true;
        return;
    }
    m_xmin = std::min(m_xmin, x);
    m_xmax = std::max(m_xmax, x);
    m_ymin = std::min(m_ymin, y);
    m_ymax = std::max(m_ymax, y);
}

// Walks the remaining points again after a deletion, since the point dropped may have been the
// lowest or highest and Extend can only widen.
void TChartSeries::RecountExtents()
{
    m_any = false;
    for (size_t i = 0; i < m_x.size(); ++i)
        Extend(m_x[i], m_y[i]);
}

// Rewrites the whole Qt series from the kept points. Refresh calls it for the dirty series and
// sets the axes afterwards.
void TChartSeries::Sync()
{
    m_dirty = false;
    if (m_line != nullptr) {
        QList<QPointF> points;
        const size_t columns = static_cast<size_t>(std::max(1, m_chart->width()));
        // A chart 800 pixels wide is thinned from 1601 points on; up to 1600 the points are copied
        // as they are.
        if (m_chart->m_deferred && m_x.size() > kPointsPerColumn * columns) {
            // More points than the chart has pixels: each column of the plot draws its lowest and
            // highest point in their order, which leaves the drawn line as it would be.
            points.reserve(static_cast<int>(kPointsPerColumn * columns));
            // At least 1, so that points sharing a single X do not divide by zero.
            const double span = std::max(m_xmax - m_xmin, 1.0);
            size_t i = 0;
            while (i < m_x.size()) {
                // Columns count from 0 to columns - 1. With 800 columns and X from 0 to 100, a
                // point at 50 gives 399.5 and falls in column 399. The loop below ends at the
                // first point of another column, and the outer loop goes on from there.
                const auto column =
                    static_cast<size_t>((m_x[i] - m_xmin) / span * static_cast<double>(columns - 1));
                size_t low = i, high = i;
                for (; i < m_x.size(); ++i) {
                    if (static_cast<size_t>((m_x[i] - m_xmin) / span * static_cast<double>(columns - 1)) !=
                        column)
                        break;
                    // Strict comparisons keep the first of equal values, so a flat column has low
                    // and high at the same point.
                    if (m_y[i] < m_y[low])
                        low = i;
                    if (m_y[i] > m_y[high])
                        high = i;
                }
                // The earlier index goes first, so a falling column is drawn falling. The check
                // inside writes a lone or flat column's point once.
                for (size_t at : {std::min(low, high), std::max(low, high)}) {
                    points.append(QPointF(m_x[at], m_y[at]));
                    if (low == high)
                        break;
                }
            }
        } else {
            points.reserve(static_cast<int>(m_x.size()));
            for (size_t i = 0; i < m_x.size(); ++i)
                points.append(QPointF(m_x[i], m_y[i]));
        }
        // One replace tells the chart of the change once, where appends would do so per point.
        m_line->replace(points);
    } else if (m_barSet != nullptr) {
        // A bar stands at its X: the set holds one value per whole X from 0.
        QList<qreal> values;
        for (size_t i = 0; i < m_x.size(); ++i) {
            // The nearest whole X is the place in the set: 2.4 stands at 2. Of two points that
            // round to the same place the later one wins, and points outside 0 to kMaxBarPosition
            // are not drawn.
            long at = std::lround(m_x[i]);
            if (at < 0 || at > kMaxBarPosition)
                continue;
            // Places without a point are filled with zero: points at 0 and 3 give four values, the
            // middle two zero.
            if (values.size() <= at)
                values.resize(at + 1, 0.0);
            values[at] = m_y[i];
        }
        // The old values go first, because append adds behind those already in the set.
        m_barSet->remove(0, m_barSet->count());
        m_barSet->append(values);
    }
}

// Decides when a change reaches Qt: at the end of an open update, at the next catching up of a
// hidden chart, or at once. The dirty mark comes first in each case, since Refresh passes over
// series without it.
void TChartSeries::Changed()
{
    m_dirty = true;
    if (m_chart->m_updating > 0) {
        m_chart->m_pendingSync = true;
        return;
    }
    if (m_chart->Resting()) {
        m_chart->m_stale = true;
        return;
    }
    m_chart->Refresh();
}

void TChartSeries::Clear()
{
    m_x.clear();
    m_y.clear();
    m_labels.clear();
    m_colors.clear();
    // The old extents may stay, because the next Extend overwrites them while m_any is false.
    m_any = false;
    if (m_chart->m_pointLabels)
        m_chart->ClearPointLabels();
    Changed();
}

void TChartSeries::AddXY(double x, double y, const QString& label) { AddXY(x, y, label, m_color); }

void TChartSeries::AddXY(double x, double y, const QString& label, TColor color)
{
    m_x.push_back(x);
    m_y.push_back(y);
    m_labels.push_back(label);
    m_colors.push_back(color);
    Extend(x, y);
    if (m_chart->m_pointLabels && !label.isEmpty())
        m_chart->AddPointLabel(x, label);
    // A point in clDefault leaves the series' colour alone, and so does one that already matches
    // it.
    if (color != m_color && color != clDefault)
        SetColor(color);
    // The point only marks the series here, and however many follow share one posted flush. Inside
    // an open update Changed takes over, so that EndUpdate draws it.
    if (m_chart->m_deferred && m_chart->m_updating == 0) {
        m_dirty = true;
        m_chart->PostFlush();
        return;
    }
    // Only a chart on screen whose Qt series holds every earlier point takes the point alone.
    if (m_chart->m_updating > 0 || m_line == nullptr || !m_chart->InStep()) {
        Changed();
        return;
    }
    m_line->append(x, y);
    // Extend has already taken the point in, so this compares one set of extents per series and
    // walks no points.
    m_chart->ApplyAxes();
}

// X is the count before the point is added: into an empty series the first goes to 0 and the
// fourth to 3.
void TChartSeries::AddY(double y, const QString& label) { AddXY(static_cast<double>(m_x.size()), y, label); }

void TChartSeries::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_x.erase(m_x.begin() + index);
    m_y.erase(m_y.begin() + index);
    m_labels.erase(m_labels.begin() + index);
    m_colors.erase(m_colors.begin() + index);
    RecountExtents();
    if (m_chart->m_updating > 0 || m_line == nullptr || !m_chart->InStep()) {
        Changed();
        return;
    }
    m_line->remove(index);
    m_chart->ApplyAxes();
}

// An inactive series is only hidden; its points still count in the ranges ApplyAxes sets.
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
    m_color = color;
    if (m_line != nullptr)
        m_line->setColor(ToQColor(color));
    if (m_barSet != nullptr)
        m_barSet->setColor(ToQColor(color));
}

TChart::TChart(QWidget* parent, const char* name) : TWinControl<QChartView>(parent)
{
    NameComponent(this, name);
    // A chart is a picture: it takes no focus, by click or by Tab.
    setFocusPolicy(Qt::NoFocus);
    // The axes made below add themselves to this QChart, so it must be in place before them.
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

void TChart::SetBackColor(TColor color)
{
    const QColor back = ToQColor(color);
    // Lightness runs from 0 to 255: backgrounds in the darker half get white text, the others
    // black.
    const QColor text = back.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    chart()->setBackgroundBrush(back);
    chart()->setTitleBrush(text);
    for (TChartAxis* axis : {m_left.get(), m_bottom.get()}) {
        axis->Axis()->setLabelsBrush(text);
        axis->Axis()->setTitleBrush(text);
        axis->Axis()->setGridLineColor(QColor(Qt::gray));
    }
}

TChartSeries* TChart::AddSeries(TSeriesKind kind)
{
    // The chart owns the series and the caller borrows the pointer. It stays valid as more series
    // are added, because the vector moves only the owning pointers.
    m_series.push_back(std::make_unique<TChartSeries>(this, kind));
    return m_series.back().get();
}

bool TChart::Resting() const { return !isVisible(); }

bool TChart::InStep() const
{
    if (m_stale || Resting())
        return false;
    for (const auto& series : m_series)
        if (series->m_dirty)
            return false;
    return true;
}

void TChart::showEvent(QShowEvent* event)
{
    TWinControl<QChartView>::showEvent(event);
    if (m_stale)
        Refresh();
}

void TChart::Refresh()
{
    // Clearing the marks first settles whatever was waiting: a posted flush that runs later finds
    // m_flushPosted false and does nothing. This also works inside an open update, whose changes
    // so far are then drawn early.
    m_stale = false;
    m_pendingSync = false;
    m_flushPosted = false;
    for (const auto& series : m_series)
        if (series->m_dirty)
            series->Sync();
    ApplyAxes();
}

void TChart::UpdateAxes()
{
    if (Resting()) {
        m_stale = true;
        return;
    }
    ApplyAxes();
}

void TChart::ApplyAxes()
{
    // The extents of the series that have points are joined first; the zeros stand only when there
    // is no point at all.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    for (const auto& series : m_series) {
        if (!series->m_any)
            continue;
        if (!any) {
            xmin = series->m_xmin;
            xmax = series->m_xmax;
            ymin = series->m_ymin;
            ymax = series->m_ymax;
            any = true;
            continue;
        }
        xmin = std::min(xmin, series->m_xmin);
        xmax = std::max(xmax, series->m_xmax);
        ymin = std::min(ymin, series->m_ymin);
        ymax = std::max(ymax, series->m_ymax);
    }
    // Bars stand on zero.
    for (const auto& series : m_series)
        if (series->Kind() == TSeriesKind::Bar && series->Count() > 0) {
            ymin = std::min(ymin, 0.0);
            ymax = std::max(ymax, 0.0);
        }
    // An end that follows the points stays beyond a fixed one, one unit away when the points lie on
    // the far side of it.
    auto range = [](TChartAxis* axis, bool any, double low, double high) {
        // Equal ends are no range, so they are moved apart: points all at 5 show 4 to 6, and an
        // empty chart shows -1 to 1.
        if (axis->m_autoMinimum && axis->m_autoMaximum) {
            if (!any || high <= low) {
                low -= 1;
                high += 1;
            }
        } else if (axis->m_autoMinimum) {
            // With the maximum fixed at 10 and the lowest point at 12, the axis shows 9 to 10.
            high = axis->m_maximum;
            if (!any || low >= high)
                low = high - 1;
        } else if (axis->m_autoMaximum) {
            // With the minimum fixed at 0 and the highest point at -3, the axis shows 0 to 1.
            low = axis->m_minimum;
            if (!any || high <= low)
                high = low + 1;
        } else {
            low = axis->m_minimum;
            high = axis->m_maximum;
            // A pair that is no range leaves the axis as it was.
            if (high <= low)
                return;
        }
        axis->m_axis->setRange(low, high);
    };
    range(m_left.get(), any, ymin, ymax);
    // A single X opens to the right only: a point at 5 shows 5 to 6, and an empty chart 0 to 1.
    if (!any || xmax <= xmin)
        xmax = xmin + 1;
    // Set directly, because the helper would widen the empty chart's 0 to 1 into -1 to 2.
    if (m_bottom->m_autoMinimum && m_bottom->m_autoMaximum)
        m_bottom->m_axis->setRange(xmin, xmax);
    else
        range(m_bottom.get(), any, xmin, xmax);
}

// Numbers and texts need different Qt axis classes, so the bottom axis is exchanged: the new one
// takes over title and colours, the series move across, and labels of points already present are
// added again.
void TChart::SetPointLabels(bool on)
{
    if (on == m_pointLabels)
        return;
    m_pointLabels = on;
    QValueAxis* old = m_bottom->m_axis;
    QValueAxis* axis = nullptr;
    if (on) {
        auto* labels = new QCategoryAxis;
        labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // The categories start below a first label at X 0.
        labels->setStartValue(-1);
        labels->setLabelsAngle(-90);
        labels->setTitleVisible(false);
        axis = labels;
    } else {
        axis = new QValueAxis;
    }
    axis->setTitleText(old->titleText());
    axis->setLabelsBrush(old->labelsBrush());
    axis->setTitleBrush(old->titleBrush());
    axis->setGridLineColor(old->gridLineColor());
    chart()->addAxis(axis, Qt::AlignBottom);
    for (const auto& series : m_series) {
        QAbstractSeries* shown =
            series->m_line != nullptr ? static_cast<QAbstractSeries*>(series->m_line) : series->m_bars;
        // The series must let go of the old axis before it is removed and deleted below.
        shown->detachAxis(old);
        shown->attachAxis(axis);
    }
    // removeAxis hands ownership back to the caller, hence the delete that follows.
    chart()->removeAxis(old);
    delete old;
    // Must come before the loop below, since AddPointLabel casts m_axis to the category axis.
    m_bottom->m_axis = axis;
    for (const auto& series : m_series)
        for (int i = 0; i < series->Count(); ++i)
            if (on && !series->m_labels[static_cast<size_t>(i)].isEmpty())
                AddPointLabel(series->m_x[static_cast<size_t>(i)], series->m_labels[static_cast<size_t>(i)]);
    // The new axis has no range from the points until this sets one, or until the chart is next
    // brought up to date if it is hidden.
    UpdateAxes();
}

// Call it only while point labels are on: the cast relies on the axis that SetPointLabels put in.
void TChart::AddPointLabel(double x, const QString& label)
{
    // The axis keeps one place per text: a text shown already stays at its first point.
    auto* labels = static_cast<QCategoryAxis*>(m_bottom->m_axis);
    labels->append(label, x);
    labels->setTitleVisible(true);
}

void TChart::ClearPointLabels()
{
    auto* labels = static_cast<QCategoryAxis*>(m_bottom->m_axis);
    // The list of texts is a copy, so removing labels does not disturb the loop.
    for (const QString& label : labels->categoriesLabels())
        labels->remove(label);
    // Without a label the axis cannot place its title: it shows again with the first label.
    labels->setTitleVisible(false);
}

void TChart::EndUpdate()
{
    // Updates nest, and only the outermost end goes on to draw. An end without a begin leaves the
    // count at zero.
    if (m_updating > 0)
        --m_updating;
    if (m_updating > 0 || !m_pendingSync)
        return;
    m_pendingSync = false;
    if (Resting()) {
        m_stale = true;
        return;
    }
    Refresh();
}

// Many appends within one event lead to a single Refresh, as the mark stops further timers from
// being set.
void TChart::PostFlush()
{
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    // With the chart as its context the timer's call is dropped if the chart is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_flushPosted) // brought up to date meanwhile
            return;
        m_flushPosted = false;
        if (Resting()) {
            m_stale = true;
            return;
        }
        Refresh();
    });
}

void TChart::Flush()
{
    // Changes held back only by an open update do not count here; Repaint brings those over too.
    if (m_flushPosted || m_stale)
        Refresh();
}

void TChart::Repaint()
{
    if (m_flushPosted || m_stale || m_pendingSync)
        Refresh();
    viewport()->update();
}

void TChart::Redraw()
{
    if (!Resting())
        Repaint();
}

QImage TChart::RenderImage(const QSize& size)
{
    // Needed for a hidden chart as well, whose Qt series may lag behind its points.
    Repaint();
    const QSize own = this->size();
    // A size with no width or no height counts as empty and means the chart's own.
    const QSize target = size.isEmpty() ? own : size;
    // A chart that is not on screen is laid out at the size it is drawn at.
    if (target != own)
        resize(target);
    // Titles set just before are laid out only when the window next handles its events.
    chart()->layout()->activate();
    QImage image(target, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The class is named because QGraphicsView has a render of its own that hides this one.
    QWidget::render(&image);
    if (target != own)
        resize(own);
    return image;
}

void TChart::RenderTo(QPainter& painter, const QRectF& target)
{
    Repaint();
    // A chart that has not been shown is laid out at its size first.
    const QSizeF own(size());
    // Chart, scene rectangle and source rectangle must share one size; the whole chart is then
    // stretched into the target, without regard to its proportions.
    chart()->resize(own);
    scene()->setSceneRect(QRectF(QPointF(0, 0), own));
    scene()->render(&painter, target, QRectF(QPointF(0, 0), own), Qt::IgnoreAspectRatio);
}

bool TChart::SaveToBitmapFile(const QString& path) { return SaveToBitmapFile(path, size()); }

bool TChart::SaveToBitmapFile(const QString& path, const QSize& size)
{
    if (path.isEmpty())
        return false;
    QImage image = RenderImage(size);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "BMP")) {
        // Cancelling leaves a file already at the path as it was.
        file.cancelWriting();
        return false;
    }
    // The rename happens here, so a full disk or a locked target can still make the save fail.
    return file.commit();
}
