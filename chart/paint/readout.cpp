/*
 * Finds the drawn point under the mouse and words it as text. For each visible series, pointNear
 * narrows the candidates by X, lets nearestInWindow measure them in pixels and keeps the closest
 * hit. The SeriesPoint it returns holds plain indices, which readoutText looks up again in the
 * scene.
 */
#include "chart/paint/readout.h"

#include "chart/data/nearestpoint.h"
#include "chart/scale/localcalendar.h"

namespace {

// Without ascending X no range can be cut out, so the whole series is searched. Otherwise a mouse
// at x = 200 leaves the points between dataX(190) and dataX(210).
IndexWindow searchWindow(const SceneSeries& s, const ChartMapping& m, QPointF at) {
    if (!s.ascending)
        return {0, s.points->size()};
    return ascendingWindow(s.points->xs(), m.dataX(at.x() - kReadoutRadius),
                           m.dataX(at.x() + kReadoutRadius));
}

QString valueLine(const QString& name, double v, const ChartScene& scene) {
    return name + QStringLiteral(": ") +
           QString::fromStdString(scene.valueText(v, scene.separators.Decimal));
}

}  // namespace

std::optional<SeriesPoint> pointNear(const ChartScene& scene, const ChartMapping& m, QPointF at) {
    // Points map onto pixel positions as the mouse reports them; those from the plot's first to
    // its last pixel are drawn.
    const QRect& plot = m.plot();
    if (plot.isEmpty())
        return std::nullopt;
    // QRect::right() is left + width - 1, so a plot from 50 that is 100 wide ends at 149 here.
    const QRectF drawn(QPointF(plot.left(), plot.top()), QPointF(plot.right(), plot.bottom()));
    std::optional<SeriesPoint> best;
    double bestDistance = 0;
    for (std::size_t k = 0; k < scene.series.size(); ++k) {
        const SceneSeries& s = scene.series[k];
        if (!s.visible)
            continue;
        const PointStore& points = *s.points;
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
        // Strictly less, so that on a tie the earlier series stays.
        if (hit && (!best || hit->distance < bestDistance)) {
            // Hidden series count in k too, as readoutText indexes scene.series with it.
            best = SeriesPoint{static_cast<int>(k), hit->index};
            bestDistance = hit->distance;
        }
    }
    return best;
}

// Neither index is checked: p must fit the scene as it is now.
QString readoutText(const ChartScene& scene, SeriesPoint p) {
    const SceneSeries& s = scene.series[static_cast<std::size_t>(p.series)];
    const double x = s.points->xs()[p.index];
    const QString xLine =
        scene.xKind == AxisKind::Time
            ? s.xName + QStringLiteral(": ") + QString::fromStdString(localDateTimeText(x))
            : valueLine(s.xName, x, scene);
    return s.name() + QLatin1Char('\n') + xLine + QLatin1Char('\n') +
           valueLine(s.yName, s.points->ys()[p.index], scene);
}
