// Charts with line or bar series, a left and a bottom axis, a title and bitmap
// export. Points are kept by the series; the Qt series follow them at once, or at
// the end of an update (BeginUpdate / EndUpdate) when many points change together.
// A chart that is not on screen keeps its points and lays nothing out: its Qt series
// and axes catch up when it is shown, drawn into a bitmap or onto a printer, or asked
// for the range its axes show.
#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QSize>
#include <QString>
#include <QtCharts/QChartView>

#include "platform/Controls.h"

class QAbstractSeries;
class QPainter;
class QBarSet;
class QLineSeries;
class QValueAxis;
class QBarCategoryAxis;
class TChart;

enum class TSeriesKind { Line, Bar };

class TChartAxis
{
public:
    TChartAxis(TChart* chart, Qt::Orientation orientation);
    // Automatic when both ends follow the points; each end can follow them on its own.
    bool Automatic() const { return m_autoMinimum && m_autoMaximum; }
    void SetAutomatic(bool automatic);
    bool AutomaticMinimum() const { return m_autoMinimum; }
    bool AutomaticMaximum() const { return m_autoMaximum; }
    void SetAutomaticMinimum(bool automatic);
    void SetAutomaticMaximum(bool automatic);
    // The ends set from code (a fixed end is drawn there).
    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    void SetMinimum(double minimum);
    void SetMaximum(double maximum);
    // Both ends at once, so that no step holds a maximum below the minimum.
    void SetMinMax(double minimum, double maximum);
    // The range the axis shows now.
    double ShownMinimum() const;
    double ShownMaximum() const;
    // printf-style format of the axis numbers ("%g").
    void SetLabelFormat(const QString& format);
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    // The title is drawn horizontally (0) or along the axis (90).
    int TitleAngle() const { return m_titleAngle; }
    void SetTitleAngle(int angle);
    QValueAxis* Axis() const { return m_axis; }

private:
    friend class TChart;
    TChart* m_chart;
    QValueAxis* m_axis;
    bool m_autoMinimum = true;
    bool m_autoMaximum = true;
    double m_minimum = 0;
    double m_maximum = 0;
    QString m_title;
    int m_titleAngle = 90;
};

class TChartSeries
{
public:
    TChartSeries(TChart* chart, TSeriesKind kind);
    ~TChartSeries();
    TSeriesKind Kind() const { return m_kind; }
    void Clear();
    void AddXY(double x, double y, const QString& label = QString());
    // A point with its own colour; the line or the bars take the colour of the last point.
    void AddXY(double x, double y, const QString& label, TColor color);
    void AddY(double y, const QString& label = QString());
    int Count() const { return static_cast<int>(m_x.size()); }
    double XValue(int index) const { return m_x.at(index); }
    double YValue(int index) const { return m_y.at(index); }
    QString XLabel(int index) const { return m_labels.at(index); }
    TColor PointColor(int index) const { return m_colors.at(index); }
    TColor Color() const { return m_color; }
    // Drops the first point (a window of the newest points).
    void Delete(int index);
    bool Active() const { return m_active; }
    void SetActive(bool active);
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    void SetColor(TColor color);

private:
    friend class TChart;
    void Sync();
    // Syncs now, or marks the series for the end of the chart's update.
    void Changed();
    // The points' extents, kept as points are appended so that a long series is not walked per point.
    void Extend(double x, double y);
    void RecountExtents();
    bool m_any = false;
    double m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0;
    TChart* m_chart;
    bool m_dirty = false;
    TSeriesKind m_kind;
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<QString> m_labels;
    std::vector<TColor> m_colors;
    TColor m_color = clDefault;
    bool m_active = true;
    QString m_title;
    QLineSeries* m_line = nullptr;
    QAbstractSeries* m_bars = nullptr;
    QBarSet* m_barSet = nullptr;
};

class TChart : public TWinControl<QChartView>
{
public:
    TChart(QWidget* parent, const char* name);
    ~TChart() override;
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    // The chart's background; titles, axis texts and grid lines take a colour that reads on it.
    void SetBackColor(TColor color);
    TChartSeries* AddSeries(TSeriesKind kind);
    TChartSeries* Series(int index) const { return m_series.at(index).get(); }
    int SeriesCount() const { return static_cast<int>(m_series.size()); }
    TChartAxis* LeftAxis() const { return m_left.get(); }
    TChartAxis* BottomAxis() const { return m_bottom.get(); }
    // The bottom axis shows the points' label texts at their X, turned to read upwards, in place of
    // numbers (set before the first series is added).
    void SetPointLabels(bool on);
    bool PointLabels() const { return m_pointLabels; }
    // Writes the chart as a BMP image at its size, or rendered at `size` (a chart that is not
    // on screen); the file is written under a temporary name and then renamed over the path.
    bool SaveToBitmapFile(const QString& path);
    bool SaveToBitmapFile(const QString& path, const QSize& size);
    // The chart as a bitmap of `size` (its own size when empty), drawn whether shown or not.
    QImage RenderImage(const QSize& size = QSize());
    // The chart at its own size drawn as vectors, stretched into `target` (a printer's page).
    void RenderTo(QPainter& painter, const QRectF& target);
    void UpdateAxes();
    // Changes between BeginUpdate and EndUpdate reach the Qt series once, at the end.
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();
    // Brings the Qt series up to date and redraws, on screen or not (before a render).
    void Repaint();
    // Redraws a chart on screen with its present points; one that is not on screen waits
    // until it is shown.
    void Redraw();
    // Not on screen (its window or a page it lies on is hidden).
    bool Resting() const;
    // Appended points reach the Qt series and the axes once the window has handled its present
    // events, all together: an append then costs the same for a long series as for a short one.
    void SetDeferredDrawing(bool on) { m_deferred = on; }
    // Brings deferred points, and the changes a chart not on screen has kept, to the Qt
    // series now.
    void Flush();

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class TChartSeries;
    friend class TChartAxis;
    // The Qt series and axes from the points and axis settings, whatever is pending.
    void Refresh();
    // The axes' ranges from the points and the axis settings, now.
    void ApplyAxes();
    // On screen, with every Qt series holding the points: a point may be appended alone.
    bool InStep() const;
    // A labelled point: its text on the bottom axis at x.
    void AddPointLabel(double x, const QString& label);
    void ClearPointLabels();
    void PostFlush();
    bool m_pointLabels = false;
    bool m_deferred = false;
    bool m_flushPosted = false;
    QString m_title;
    std::vector<std::unique_ptr<TChartSeries>> m_series;
    std::unique_ptr<TChartAxis> m_left;
    std::unique_ptr<TChartAxis> m_bottom;
    int m_updating = 0;
    bool m_pendingSync = false;
    bool m_stale = false; // the Qt series or axes lag behind the points (a chart not on screen)
};
