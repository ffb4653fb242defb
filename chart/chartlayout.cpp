/*
 * Computes where the parts of a chart go inside a rectangle, without drawing them. The order
 * follows what depends on what: title lines fix the plot's top, the legend its right edge, the
 * height of the bottom labels its bottom, and the width of the left labels its left edge. Only
 * then is there a mapping from data to pixels, from which ticks, labels and axis titles are
 * placed. Text is measured with the fonts it is laid out for, and a rectangle too small for a plot
 * gives a layout without axes.
 */
#include "chartlayout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chartqt.h"
#include "numberformat.h"
#include "tchart.h"

namespace {

constexpr int kMargin = 4;         // between the panel's edge and anything drawn
constexpr int kGap = 3;            // between an axis (or its ticks) and its labels
constexpr double kLabelSpace = 8;  // at least between neighbouring labels
constexpr int kRightRoom = 12;     // right of a plot without legend, for the last label
constexpr int kLegendGap = 10;     // between the plot and the legend
constexpr int kLegendPad = 3;      // inside the legend's frame
constexpr int kSymbolLength = 16;
constexpr int kSymbolGap = 4;

// The extents of a turned text's bounding box along and across an axis.
struct Extent {
    double along = 0, across = 0;
};

// A text 40 wide and 10 high turned by 90 degrees covers 10 by 40, so it takes 10 along a
// horizontal axis and 40 across it; on a vertical axis the two swap. The absolute values make
// negative angles and those beyond 90 work alike.
Extent extentOf(QSizeF text, int angle, bool vertical) {
    const double a = angle * std::numbers::pi / 180;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const double w = text.width() * c + text.height() * s;  // horizontal extent
    const double h = text.width() * s + text.height() * c;  // vertical extent
    return vertical ? Extent{h, w} : Extent{w, h};
}

// Formats and measures the labels of one axis, so that choosing ticks, reserving room and placing
// boxes all use the same sizes. It refers to the axis and must not outlive it.
class AxisText {
  public:
    AxisText(const TChartAxis& axis, bool vertical, NumberSeparators seps)
        : axis_(axis), vertical_(vertical), seps_(seps), metrics_(toQFont(axis.LabelsFont)) {}

    QString label(double v, double step) const { return formatAxisLabel(v, step, seps_); }
    Extent extent(const QString& text) const {
        return extentOf(QSizeF(metrics_.horizontalAdvance(text), metrics_.height()),
                        axis_.LabelsAngle, vertical_);
    }
    double height() const { return metrics_.height(); }

    // The widest extent along the axis of the labels of `t`, with the space between labels.
    double alongExtent(const AxisTicks& t) const {
        double widest = 0;
        for (double v : t.values)
            widest = std::max(widest, extent(label(v, t.step)).along);
        return widest + kLabelSpace;
    }
    double acrossExtent(const AxisTicks& t) const {
        double widest = 0;
        for (double v : t.values)
            widest = std::max(widest, extent(label(v, t.step)).across);
        return widest;
    }

  private:
    const TChartAxis& axis_;
    bool vertical_;
    NumberSeparators seps_;
    QFontMetricsF metrics_;
};

// The result includes the gap to the labels, which layOutChart takes off again for the title's own
// box. It does so only for a caption that is not empty, since otherwise the size would be
// negative.
double titleHeight(const TAxisTitle& title) {
    if (title.Caption.isEmpty())
        return 0;
    return QFontMetricsF(toQFont(title.Font)).height() + kGap;
}

// The labels of the axis' ticks, each box placed by `place` from its extent and the tick's pixel,
// then shifted into [lo, hi] along the axis; one that would overlap the last kept is left out.
template <typename Place>
std::vector<PlacedText> placeLabels(const AxisText& text, const AxisLayout& axis, double lo,
                                    double hi, Place place) {
    // Needs one entry in tickPixels for each tick value. The result can be shorter than the ticks,
    // so a label's index does not tell its tick.
    std::vector<PlacedText> out;
    QRectF last;
    for (std::size_t i = 0; i < axis.ticks.values.size(); ++i) {
        PlacedText t{
            text.label(axis.ticks.values[i], axis.ticks.step), {}, axis.settings->LabelsAngle};
        const Extent e = text.extent(t.text);
        QRectF box = place(e, axis.tickPixels[i]);
        if (axis.vertical) {
            // A box 30 high with its top at 85 and a range of 0 to 100 moves up to 70. In a range
            // of 0 to 20 the upper limit would be -10, below lo, which std::clamp does not permit;
            // the inner max makes it 0, and the label starts at lo and runs over the end.
            box.moveTop(std::clamp(box.top(), lo, std::max(lo, hi - box.height())));
        } else {
            box.moveLeft(std::clamp(box.left(), lo, std::max(lo, hi - box.width())));
        }
        if (!out.empty() && box.intersects(last))
            continue;
        t.box = last = box;
        out.push_back(t);
    }
    return out;
}

void layOutLegend(const TChart& chart, ChartLayout& l, int top) {
    const QFontMetricsF fm(toQFont(chart.BottomAxis.LabelsFont));
    const int rowHeight = static_cast<int>(std::ceil(fm.height())) + 1;
    // QRect::bottom() is the last row inside, hence the 1 added. With bottom at 399 and top at 30
    // there are 399 - 4 - 30 - 6 + 1 = 360 pixels, enough for 20 rows of 18.
    const int room = l.bounds.bottom() - kMargin - top - 2 * kLegendPad + 1;
    const std::vector<LegendEntry> entries = legendEntries(chart, room / rowHeight);
    // The legend's rectangle stays empty, which layOutChart reads as no legend when it sets the
    // plot's right edge.
    if (entries.empty())
        return;

    double textWidth = 0;
    for (const LegendEntry& e : entries)
        textWidth = std::max(textWidth, fm.horizontalAdvance(e.text));
    const int natural =
        2 * kLegendPad + kSymbolLength + kSymbolGap + static_cast<int>(std::ceil(textWidth));
    const int width = std::min(natural, l.bounds.width() / 2);
    const int height = 2 * kLegendPad + static_cast<int>(entries.size()) * rowHeight;
    // With right() at 799 and a width of 77 the frame starts at 719 and its last column is 795,
    // which leaves the margin of 4 pixels.
    l.legend = QRect(l.bounds.right() - kMargin - width + 1, top, width, height);

    int y = top + kLegendPad;
    for (const LegendEntry& e : entries) {
        const int x = l.legend.left() + kLegendPad;
        const int mid = y + rowHeight / 2;
        l.legendRows.push_back({e, QLine(x, mid, x + kSymbolLength - 1, mid),
                                QRectF(x + kSymbolLength + kSymbolGap, y, textWidth, rowHeight)});
        y += rowHeight;
    }
}

}  // namespace

ChartLayout layOutChart(const TChart& chart, const QRect& bounds) {
    ChartLayout l;
    l.bounds = bounds;
    const NumberSeparators seps = chart.separators();
    const std::optional<AxisRange> xRange = chart.bottomAxisRange();
    const std::optional<AxisRange> yRange = chart.leftAxisRange();
    const AxisText bottomText(chart.BottomAxis, false, seps);
    const AxisText leftText(chart.LeftAxis, true, seps);

    // Title lines, an empty one included, each take a line of the title font.
    double top = bounds.top() + kMargin;
    const double titleLine = QFontMetricsF(toQFont(chart.Title.Font)).height();
    for (const QString& line : chart.Title.Text) {
        l.titleLines.push_back({line, QRectF(bounds.left(), top, bounds.width(), titleLine), 0});
        top += titleLine;
    }
    if (!chart.Title.Text.isEmpty())
        top += kGap;
    // Room for the upper half of the top label.
    const int plotTop = static_cast<int>(std::ceil(top + leftText.height() / 2));

    layOutLegend(chart, l, plotTop);
    const int plotRight =
        l.legend.isEmpty() ? bounds.right() - kMargin - kRightRoom : l.legend.left() - kLegendGap;

    // The bottom labels' height depends on their text only when they are turned; then the ends
    // of the range stand for all of them.
    double bottomAcross = bottomText.height();
    if (xRange && chart.BottomAxis.LabelsAngle % 180 != 0) {
        // The real ticks are not known yet: they need the plot's width, which depends on the left
        // labels, and those on the height being worked out here. A twentieth of the range stands
        // in as the step for formatting, 5 for a range of 0 to 100. Dividing before subtracting
        // avoids an overflow for huge ranges, and the lower bound keeps the step above zero when
        // both ends are equal.
        const double step = roundStepAtLeast(std::max(xRange->Max / 20 - xRange->Min / 20, 1e-300));
        bottomAcross = bottomText.acrossExtent(AxisTicks{step, {xRange->Min, xRange->Max}});
    }
    const int bottomTicks = std::max(0, chart.BottomAxis.TickLength);
    const int plotBottom = static_cast<int>(std::floor(bounds.bottom() - kMargin -
                                                       titleHeight(chart.BottomAxis.Title) -
                                                       bottomAcross - kGap - bottomTicks));

    // The layout points to the chart's axis settings, so it must not be used after the chart is
    // gone.
    AxisLayout left{.settings = &chart.LeftAxis, .vertical = true};
    const double plotHeight = plotBottom - plotTop;
    if (yRange && plotHeight > 0) {
        // Chosen from the height alone, before the plot exists, because the widest of these labels
        // decides where the plot begins.
        left.ticks = chooseAxisTicks(*yRange, plotHeight,
                                     [&](const AxisTicks& t) { return leftText.alongExtent(t); });
    }
    const int leftTicks = std::max(0, chart.LeftAxis.TickLength);
    const double leftAcross = left.ticks.values.empty() ? 0 : leftText.acrossExtent(left.ticks);
    const int plotLeft =
        static_cast<int>(std::ceil(bounds.left() + kMargin + titleHeight(chart.LeftAxis.Title) +
                                   leftAcross + kGap + leftTicks));

    // Title lines and legend are already in the layout; the plot stays empty and no axes are
    // added.
    if (plotRight <= plotLeft || plotBottom <= plotTop)
        return l;
    l.plot = QRect(QPoint(plotLeft, plotTop), QPoint(plotRight, plotBottom));
    l.mapping = ChartMapping(xRange.value_or(AxisRange{}), yRange.value_or(AxisRange{}), l.plot);

    AxisLayout bottom{.settings = &chart.BottomAxis,
                      .vertical = false,
                      .line = QLine(l.plot.bottomLeft(), l.plot.bottomRight())};
    if (xRange) {
        // Both corners belong to the plot, so from column 50 to 700 its width() is 651 while the
        // axis is 650 long.
        bottom.ticks = chooseAxisTicks(*xRange, l.plot.width() - 1, [&](const AxisTicks& t) {
            return bottomText.alongExtent(t);
        });
    }
    for (double v : bottom.ticks.values) {
        bottom.tickPixels.push_back(static_cast<double>(l.mapping.pixelX(v)));
    }
    const double labelTop = l.plot.bottom() + 1 + bottomTicks + kGap;
    // Labels may reach past the plot's right edge, but only up to the legend or the end of the
    // bounds.
    const double labelRight = l.legend.isEmpty() ? bounds.right() + 1 : l.legend.left();
    bottom.labels = placeLabels(
        bottomText, bottom, bounds.left(), labelRight,
        [&](Extent e, double px) { return QRectF(px - e.along / 2, labelTop, e.along, e.across); });

    left.line = QLine(l.plot.topLeft(), l.plot.bottomLeft());
    for (double v : left.ticks.values) {
        left.tickPixels.push_back(static_cast<double>(l.mapping.pixelY(v)));
    }
    const double labelEnd = l.plot.left() - leftTicks - kGap;
    // Above the bottom labels, which reach left of the plot's corner.
    left.labels = placeLabels(leftText, left, bounds.top(), labelTop, [&](Extent e, double py) {
        return QRectF(labelEnd - e.across, py - e.along / 2, e.across, e.along);
    });

    if (!chart.BottomAxis.Title.Caption.isEmpty()) {
        const double h = titleHeight(chart.BottomAxis.Title) - kGap;
        bottom.title = {chart.BottomAxis.Title.Caption,
                        QRectF(l.plot.left(), bounds.bottom() - kMargin - h + 1, l.plot.width(), h),
                        0};
    }
    if (!chart.LeftAxis.Title.Caption.isEmpty()) {
        const double w = titleHeight(chart.LeftAxis.Title) - kGap;
        left.title = {chart.LeftAxis.Title.Caption,
                      QRectF(bounds.left() + kMargin, l.plot.top(), w, l.plot.height()), 90};
    }

    l.axes.push_back(std::move(bottom));
    l.axes.push_back(std::move(left));
    // Without series, two plain lines along the top and right edges close the frame around the
    // plot. They have no ticks or labels and take the settings of the axis opposite.
    if (chart.SeriesCount() == 0) {
        l.axes.push_back({.settings = &chart.BottomAxis,
                          .vertical = false,
                          .line = QLine(l.plot.topLeft(), l.plot.topRight())});
        l.axes.push_back({.settings = &chart.LeftAxis,
                          .vertical = true,
                          .line = QLine(l.plot.topRight(), l.plot.bottomRight())});
    }
    return l;
}
