#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "chartsettings.h"
#include "tcolor.h"

class TChart;

enum class TChartListOrder { loNone, loAscending };

// One coordinate of a series' points, with the settings that describe it.
class TChartValueList {
  public:
    QString Name;
    double Multiplier = 1;
    bool DateTime = false;
    TChartListOrder Order = TChartListOrder::loNone;

    std::size_t Count() const { return values_.size(); }
    double operator[](std::size_t i) const { return values_[i]; }
    const std::vector<double>& values() const { return values_; }
    // Smallest and largest value, NaN skipped; 0 for an empty list.
    bool HasRange() const { return hasRange_; }  // false while every value is NaN
    double MinValue() const { return hasRange_ ? min_ : 0; }
    double MaxValue() const { return hasRange_ ? max_ : 0; }

  private:
    friend class TChartSeries;
    void insert(std::size_t at, double v);
    void clear();

    std::vector<double> values_;
    double min_ = 0, max_ = 0;
    bool hasRange_ = false;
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
    // Removes all points, colours and labels.
    void Clear();
    std::size_t Count() const { return x_.Count(); }

    const TChartValueList& XValues() const { return x_; }
    const TChartValueList& YValues() const { return y_; }
    TChartValueList& XValues() { return x_; }
    TChartValueList& YValues() { return y_; }
    TColor ValueColor(std::size_t i) const { return colors_[i]; }
    QString Label(std::size_t i) const { return labels_.empty() ? QString() : labels_[i]; }

    TColor SeriesColor() const { return color_; }
    // Also the colour of LinePen, as a series is drawn in its own colour.
    void setSeriesColor(TColor color);
    const TChartPen& LinePen() const { return pen_; }
    void setLinePen(const TChartPen& pen);
    void setLinePenWidth(int width);

    TSeriesMarks Marks;

    // Whether each segment takes the colour of the point it leads to (else the whole line is
    // drawn with LinePen).
    virtual bool UsesPointColors() const = 0;
    // The colour of the segment from point i - 1 to point i: that of point i where the series
    // uses point colours and the point has one of its own, else the series' line colour.
    TColor SegmentColor(std::size_t i) const;
    // Changes with every change of the points or the look.
    std::uint64_t version() const { return version_; }

  protected:
    explicit TChartSeries(QObject* owner);

  private:
    friend class TChart;
    std::size_t insertPoint(double x, double y, TColor color);
    void changed();

    TChart* chart_ = nullptr;
    TChartValueList x_, y_;
    std::vector<TColor> colors_;
    std::vector<QString> labels_;  // empty until a point has a label
    TColor color_ = clDefault;
    TChartPen pen_;
    std::uint64_t version_ = 0;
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
