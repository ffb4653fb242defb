/*
 * Finds the drawn point under the mouse and words it for display. For each series, pointNear takes
 * the range of indexes from searchWindow, has nearestInWindow measure distances in pixels there,
 * and keeps the nearest hit so far. readoutText looks the point up again by series and index, so
 * the chart must still hold it by then.
 */
#include "readout.h"

#include "legend.h"
#include "nearestpoint.h"
#include "numbertext.h"
#include "tchart.h"

namespace {

// Ascending X values put the points within reach in one run of indexes: for a mouse at 200, those
// between the data X of pixels 190 and 210. In another order they may be anywhere, so the whole
// series is searched.
IndexWindow searchWindow(const TChartSeries& s, const ChartMapping& m, QPointF at) {
    const TChartValueList& xs = s.XValues();
    if (xs.Order != TChartListOrder::loAscending)
        return {0, xs.Count()};
    return ascendingWindow(xs.values(), m.dataX(at.x() - kReadoutRadius),
                           m.dataX(at.x() + kReadoutRadius));
}

QString valueLine(const TChartValueList& list, QLatin1StringView fallbackName, double v,
                  char decimalSeparator) {
    const QString name = list.Name.isEmpty() ? QString(fallbackName) : list.Name;
    return name + QStringLiteral(": ") +
           QString::fromStdString(chartfile::numberToText(v, decimalSeparator));
}

}  // namespace

std::optional<SeriesPoint> pointNear(const TChart& chart, const ChartMapping& m, QPointF at) {
    // Points map onto pixel positions as the mouse reports them; those from the plot's first to
    // its last pixel are drawn.
    const QRect& plot = m.plot();
    if (plot.isEmpty())
        return std::nullopt;
    // QRect's right() is its last pixel, not one past it: a plot from 10, 100 wide, ends at 109
    // here.
    const QRectF drawn(QPointF(plot.left(), plot.top()), QPointF(plot.right(), plot.bottom()));
    std::optional<SeriesPoint> best;
    double bestDistance = 0;
    for (int k = 0; k < chart.SeriesCount(); ++k) {
        const TChartSeries& s = *chart.Series(k);
        const PointStore& points = s.Points();
        const std::span<const double> xs = points.xs(), ys = points.ys();
        const auto hit = nearestInWindow(
            searchWindow(s, m, at), at.x(), at.y(), kReadoutRadius,
            [&](std::size_t i, double& x, double& y) {
                const QPointF p = m.toPixelF(xs[i], ys[i]);
                x = p.x();
                y = p.y();
                return drawn.contains(p);
            },
            [&](std::size_t first, std::size_t last) { return points.extremes(first, last); });
        // The strict comparison settles ties: after a hit at 4 pixels, a later series at 4 is
        // dropped and one at 3.5 takes over.
        if (hit && (!best || hit->distance < bestDistance)) {
            best = SeriesPoint{k, hit->index};
            bestDistance = hit->distance;
        }
    }
    return best;
}

QString readoutText(const TChart& chart, SeriesPoint p) {
    const TChartSeries& s = *chart.Series(p.series);
    const char separator = chart.separators().Decimal;
    return seriesName(chart, p.series) + QLatin1Char('\n') +
           valueLine(s.XValues(), QLatin1StringView("X"), s.XValues()[p.index], separator) +
           QLatin1Char('\n') +
           valueLine(s.YValues(), QLatin1StringView("Y"), s.YValues()[p.index], separator);
}
