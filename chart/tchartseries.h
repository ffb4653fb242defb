#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "chart/data/pointstore.h"
#include "chart/data/tcolor.h"
#include "chart/view/chartsettings.h"

class TChart;

enum class TChartListOrder { loNone, loAscending };

// One coordinate of a series' points, with the settings that describe it; the points themselves
// live in the series' PointStore.
class TChartValueList {
  public:
    QString Name;
    double Multiplier = 1;
    bool DateTime = false;
    TChartListOrder Order = TChartListOrder::loNone;

    std::size_t Count() const { return store_.size(); }
    double operator[](std::size_t i) const { return values()[i]; }
    std::span<const double> values() const { return isX_ ? store_.xs() : store_.ys(); }
    // Smallest and largest value, NaN skipped; 0 for an empty list.
    bool HasRange() const { return bounds().has_value(); }  // false while every value is NaN
    double MinValue() const { return bounds() ? bounds()->min : 0; }
    double MaxValue() const { return bounds() ? bounds()->max : 0; }

  private:
    friend class TChartSeries;
    TChartValueList(const PointStore& store, bool isX) : store_(store), isX_(isX) {}
    std::optional<PointStore::Bounds> bounds() const {
        return isX_ ? store_.xBounds() : store_.yBounds();
    }

    const PointStore& store_;
    bool isX_;
};

struct TSeriesMarks {
    bool Visible = false;
    int ArrowLength = 8;
};

// An ordered list of points drawn as a line. Owned through QObject parenthood by the window that
// created it; shown by the chart it is attached to. Deleting a series takes it off its chart at
// once.
class TChartSeries : public QObject {
    Q_OBJECT
  public:
    ~TChartSeries() override;

    TChart* ParentChart() const { return chart_; }
    // Detaches from the old chart and appends to the new one's series list; a series whose
    // SeriesColor is clDefault first receives a palette colour from the new chart.
    void setParentChart(TChart* chart);

    // Keeps XValues ascending when its order is loAscending: the point goes after every point whose
    // X is less than or equal to its own, so equal X keep the order they were added in.
    std::size_t AddXY(double x, double y, const QString& label = {}, TColor color = clDefault);
    // Appends xs.size() points (ys as long) with no label and one colour, each placed as AddXY
    // would place it; the chart is told once.
    void AddXYs(std::span<const double> xs, std::span<const double> ys, TColor color = clDefault);
    // Makes room for `points` points in all, so that a bulk load copies no points to grow.
    void reserve(std::size_t points);
    // Removes all points, colours and labels.
    void Clear();
    std::size_t Count() const { return store_.size(); }

    const TChartValueList& XValues() const { return x_; }
    const TChartValueList& YValues() const { return y_; }
    TChartValueList& XValues() { return x_; }
    TChartValueList& YValues() { return y_; }
    const PointStore& Points() const { return store_; }
    TColor ValueColor(std::size_t i) const { return store_.colorAt(i); }
    QString Label(std::size_t i) const { return labels_.empty() ? QString() : labels_[i]; }

    TColor SeriesColor() const { return color_; }
    // Also the colour of LinePen, as a series is drawn in its own colour.
    void setSeriesColor(TColor color);
    const TChartPen& LinePen() const { return pen_; }
    void setLinePen(const TChartPen& pen);
    void setLinePenWidth(int width);

    TSeriesMarks Marks;

    // A hidden series keeps its points and its legend row (greyed) but draws no line, reads
    // nothing out and leaves the automatic axes to the others.
    bool Visible() const { return visible_; }
    void setVisible(bool visible);

    // Whether each segment takes the colour of the point it leads to (else the whole line is
    // drawn with LinePen).
    virtual bool UsesPointColors() const = 0;
    // The colour of the segment from point i - 1 to point i: that of point i where the series
    // uses point colours and the point has one of its own, else the series' line colour.
    TColor SegmentColor(std::size_t i) const;

  protected:
    explicit TChartSeries(QObject* owner);

  private:
    PointStore::Placement placement() const;
    void changed();

    TChart* chart_ = nullptr;
    PointStore store_;
    TChartValueList x_{store_, true}, y_{store_, false};
    std::vector<QString> labels_;  // empty until a point has a label
    TColor color_ = clDefault;
    TChartPen pen_;
    bool visible_ = true;
};

// Draws its whole line with LinePen and ignores the points' colours.
class TFastLineSeries : public TChartSeries {
    Q_OBJECT
  public:
    explicit TFastLineSeries(QObject* owner) : TChartSeries(owner) {}
    bool UsesPointColors() const override { return false; }
};

// Draws the segment from point i - 1 to point i in the colour of point i (the series colour where
// that is clDefault), with the width and style of LinePen.
class TLineSeries : public TChartSeries {
    Q_OBJECT
  public:
    explicit TLineSeries(QObject* owner) : TChartSeries(owner) {}
    bool UsesPointColors() const override { return true; }
};
