#include "chart/paint/seriespainter.h"

#include <QPaintEngine>
#include <cmath>

#include "chart/paint/chartqt.h"
#include "chart/paint/paintersaver.h"

namespace {

// One run per colour run of the points: the segment to a point has its colour.
std::vector<PointRun> colorRunsOf(const SceneSeries& series) {
    const PointStore& store = *series.points;
    const auto colors = store.colorRuns();
    std::vector<PointRun> runs;
    for (std::size_t k = 0; k < colors.size(); ++k) {
        const std::size_t start = colors[k].start;
        const std::size_t end = k + 1 < colors.size() ? colors[k + 1].start : store.size();
        const TColor c = series.segmentColor(start);
        if (end == 1)
            continue;  // the first point's colour leads no segment
        if (!runs.empty() && runs.back().color == c) {
            runs.back().last = end - 1;
        } else {
            runs.push_back({.first = start > 0 ? start - 1 : 0, .last = end - 1, .color = c});
        }
    }
    return runs;
}

// Point by point, for a series with gaps.
std::vector<PointRun> finiteRunsOf(const SceneSeries& series) {
    const PointStore& store = *series.points;
    const auto xs = store.xs(), ys = store.ys();
    const bool pointColors = series.pointColors;
    std::vector<PointRun> runs;
    bool open = false;  // the last run ends at the previous point and may go on
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
            open = false;
            continue;
        }
        const TColor c = series.segmentColor(i);
        if (!open) {
            runs.push_back({.first = i, .last = i, .color = c});
            open = true;
            continue;
        }
        if (runs.back().last == runs.back().first) {
            runs.back().color = c;  // a run's colour is that of its segments
        } else if (pointColors && c != runs.back().color) {
            runs.push_back({.first = i - 1, .last = i - 1, .color = c});
        }
        runs.back().last = i;
    }
    std::erase_if(runs, [](const PointRun& r) { return r.last == r.first; });
    return runs;
}

// Whether filling rectangles in the painter's brush sets exactly the pixels they cover, however
// they overlap or are cut into pieces: an opaque brush (every colour of a line is), neither
// blended nor antialiased, on a raster device moved by whole pixels only.
bool fillsPixelSets(const QPainter& p) {
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    if (p.testRenderHint(QPainter::Antialiasing) || p.opacity() != 1 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform t = p.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

LineGeometry lineGeometry(const SceneSeries& series, const ChartMapping& mapping,
                          const LineDevice& device) {
    const LineTarget target{.mapping = mapping,
                            .dpr = device.dpr,
                            .penWidth = series.pen.Width,
                            .solid = series.pen.Style == Qt::SolidLine,
                            .cutAtPlot = device.cutAtPlot,
                            .raster = device.raster};
    return buildLineGeometry(*series.points, lineRuns(series), target);
}

}  // namespace

std::vector<PointRun> lineRuns(const SceneSeries& series) {
    const PointStore& store = *series.points;
    if (store.empty())
        return {};
    if (!store.finite())
        return finiteRunsOf(series);
    if (!series.pointColors)
        return {PointRun{.first = 0, .last = store.size() - 1, .color = series.segmentColor(0)}};
    return colorRunsOf(series);
}

const LineGeometry& SeriesLineCache::geometry(const SceneSeries& series,
                                              const ChartMapping& mapping,
                                              const LineDevice& device) {
    const Key key{mapping.xRange(), mapping.yRange(), mapping.plot(),          device,
                  series.pen,       series.color,     series.points->version()};
    if (key_ != key) {
        geometry_ = lineGeometry(series, mapping, device);
        key_ = key;
    }
    return geometry_;
}

void paintSeries(QPainter& painter, const SceneSeries& series, const ChartMapping& mapping) {
    const TChartPen& pen = series.pen;
    const QRect& plot = mapping.plot();
    if (!pen.Visible || series.points->size() < 2 || plot.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QPaintEngine* engine = painter.paintEngine();
    // Qt's SVG generator writes no clip path for a clip rectangle.
    const LineDevice device{.dpr = dpr,
                            .cutAtPlot = engine && engine->type() == QPaintEngine::SVG,
                            .raster = engine && engine->type() == QPaintEngine::Raster};
    LineGeometry uncached;
    const LineGeometry& g = series.cache ? series.cache->geometry(series, mapping, device)
                                         : (uncached = lineGeometry(series, mapping, device));
    PainterSaver saver(painter);
    painter.setClipRect(plot, Qt::IntersectClip);
    painter.scale(1 / dpr, 1 / dpr);  // the geometry is in device pixels
    painter.setBrush(Qt::NoBrush);
    for (const LineRun& run : g.runs) {
        QPen p = toQPen(pen, run.color);
        p.setWidthF(p.widthF() * dpr);
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
        painter.setPen(p);
        for (const QPolygonF& line : run.polylines)
            painter.drawPolyline(line);
        // All of a run's spans in one call: one call per span costs more than its pixels.
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(run.color));
        const std::vector<QRect>& fill =
            !run.rows.empty() && fillsPixelSets(painter) ? run.rows : run.spans;
        painter.drawRects(fill.data(), static_cast<int>(fill.size()));
        painter.setBrush(Qt::NoBrush);
    }
}
