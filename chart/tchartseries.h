#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "chart/data/pointstore.h"
#include "chart/data/tcolor.h"
#include "chart/view/chartsettings.h"

class TChart;
class TChartSeries;

enum class TChartListOrder { loNone, loAscending };

// One coordinate of a series' points, with the settings that describe it: a view of its series,
// whose PointStore holds the points and whose settings (see TChartSeries::Settings) the rest. X is
// named "X" and kept ascending, Y named "Y" and unordered, both with multiplier 1 and no dates.
class TChartValueList {
  public:
    QString Name() const;
    void setName(const QString& name);
    double Multiplier() const;
    void setMultiplier(double multiplier);
    bool DateTime() const;
    void setDateTime(bool dateTime);
    TChartListOrder Order() const;
    void setOrder(TChartListOrder order);

    std::size_t Count() const;
    double operator[](std::size_t i) const { return values()[i]; }
    std::span<const double> values() const;
    // Smallest and largest value, NaN skipped; 0 for an empty list.
    bool HasRange() const { return bounds().has_value(); }  // false while every value is NaN
    double MinValue() const { return bounds() ? bounds()->min : 0; }
    double MaxValue() const { return bounds() ? bounds()->max : 0; }

    // The settings of one list, as the series keeps them once one is set.
    struct Settings {
        QString Name;
        double Multiplier = 1;
        bool DateTime = false;
        TChartListOrder Order = TChartListOrder::loNone;
    };

  private:
    friend class TChartSeries;
    TChartValueList(TChartSeries& series, bool x) : series_(&series), x_(x) {}
    const Settings& settings() const;
    Settings& settingsToChange();
    std::optional<PointStore::Bounds> bounds() const;

    TChartSeries* series_;
    bool x_;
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
    // Appends the points of `lines` of a column of X that other series share (see
    // PointStore::appendShared), Y from ys; the chart is told once. Every result is as AddXYs with
    // those X would give; the series reads the column's values instead of copying them while it
    // is not changed on its own.
    void AddSharedXYs(const SharedColumn::Ref& xs, const SharedColumn::Appended& lines,
                      std::span<const double> ys, TColor color = clDefault);
    // AddSharedXYs' points without telling the chart, so that distinct series may take theirs on
    // distinct threads side by side (touching neither the chart nor any Qt object), while the
    // column is not appended to; PointsTaken() then tells the chart, on its thread.
    void TakeSharedXYs(const SharedColumn::Ref& xs, const SharedColumn::Appended& lines,
                       std::span<const double> ys, TColor color = clDefault);
    void PointsTaken() { changed(); }
    // TakeSharedXYs of several runs of the column at once (see PointStore::sharedRoom), for a
    // caller that writes their Y itself, on any thread: where the Y of `lines` go, or nullptr where
    // the series must take each run through TakeSharedXYs; SharedXYsTaken() then takes them, as
    // `runs` calls of TakeSharedXYs would have.
    double* SharedRoom(const SharedColumn::Ref& xs, const SharedColumn::Appended& lines,
                       TColor color = clDefault);
    void SharedXYsTaken(const SharedColumn::Appended& lines, const ValueSummary& ys, TColor color,
                        std::size_t runs);
    // The memory for points [from, to) made resident ahead of them (see PointStore::populate).
    void PopulatePoints(std::size_t from, std::size_t to) const;
    // Makes room for `points` points in all, so that a bulk load copies no points to grow.
    void reserve(std::size_t points);
    // Removes all points, colours and labels.
    void Clear();
    std::size_t Count() const { return Points().size(); }

    // Views of the series: XValues().setName(...) names its X.
    const TChartValueList XValues() const { return {const_cast<TChartSeries&>(*this), true}; }
    const TChartValueList YValues() const { return {const_cast<TChartSeries&>(*this), false}; }
    TChartValueList XValues() { return {*this, true}; }
    TChartValueList YValues() { return {*this, false}; }
    const PointStore& Points() const;
    TColor ValueColor(std::size_t i) const { return Points().colorAt(i); }
    QString Label(std::size_t i) const;

    TColor SeriesColor() const { return color_; }
    // Also the colour of LinePen, as a series is drawn in its own colour.
    void setSeriesColor(TColor color);
    TChartPen LinePen() const;
    void setLinePen(const TChartPen& pen);
    void setLinePenWidth(int width);

    TSeriesMarks Marks() const;
    void setMarks(const TSeriesMarks& marks);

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
    friend class TChartValueList;
    // What most series never change from its defaults: made on the first change, so that an
    // ordinary series (a Load makes a million of them) carries one pointer for all of it.
    struct Settings {
        TChartValueList::Settings x{.Name = QStringLiteral("X"),
                                    .Order = TChartListOrder::loAscending};
        TChartValueList::Settings y{.Name = QStringLiteral("Y")};
        std::vector<QString> labels;  // empty until a point has a label
        // The line pen; its colour counts only while it is not the series colour.
        TChartPen pen;
        TSeriesMarks marks;
    };
    // A series' points and settings, made at its first point, reserve or change of a setting: a
    // series that has none (a Load makes a million series) is the QObject, its chart, one pointer
    // and its colour.
    struct Body {
        PointStore points;
        std::unique_ptr<Settings> settings;
    };
    // A body is made with room behind it for the Y of a few first points (see
    // PointStore::appendShared), so that a small series of a Load takes one allocation fewer.
    struct BodyDelete {
        void operator()(Body* body) const;
    };
    using BodyPtr = std::unique_ptr<Body, BodyDelete>;
    // A body with room for `roomForYs` (below PointStore::kSmall) Y values behind it.
    void makeBody(std::size_t roomForYs);
    const Settings& settings() const;
    Settings& settingsToChange();
    PointStore& store();
    // AddXYs without telling the chart.
    void takeXYs(std::span<const double> xs, std::span<const double> ys, TColor color);
    TColor penColor() const;
    PointStore::Placement placement() const;
    void changed();

    TChart* chart_ = nullptr;
    BodyPtr body_;
    TColor color_ = clDefault;
    // The pen's colour is the series colour, as it is from the first setSeriesColor on; else it
    // is the settings' (the default pen's black before).
    bool penFollowsColor_ = false;
    bool visible_ = true;
    // The Y values the body has room for behind it; in the object's padding, so that a series
    // without points stays as small.
    std::uint8_t bodyRoom_ = 0;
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
