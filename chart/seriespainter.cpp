#include "seriespainter.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "chartqt.h"
#include "paintersaver.h"

namespace {

// Whether every value is finite: no value has all exponent bits set (NaN and infinity do).
bool allFinite(const std::vector<double>& values) {
    constexpr std::uint64_t exponent = 0x7ff0000000000000;
    std::uint64_t all = 0;
    for (double v : values)
        all |= ((std::bit_cast<std::uint64_t>(v) & exponent) == exponent);
    return all == 0;
}

}  // namespace

std::vector<PointRun> lineRuns(const TChartSeries& series) {
    const std::vector<double>& xs = series.XValues().values();
    const std::vector<double>& ys = series.YValues().values();
    const bool pointColors = series.UsesPointColors();
    const bool finite = allFinite(xs) && allFinite(ys);
    if (xs.empty())
        return {};
    if (finite && !pointColors)
        return {PointRun{.first = 0, .last = xs.size() - 1, .color = series.SegmentColor(0)}};
    std::vector<PointRun> runs;
    bool open = false;       // the last run ends at the previous point and may go on
    TColor own = clDefault;  // the last segment's point's own colour, clDefault included
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!finite && (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))) {
            open = false;
            continue;
        }
        if (!open) {
            runs.push_back({.first = i, .last = i, .color = series.SegmentColor(i)});
            own = series.ValueColor(i);
            open = true;
            continue;
        }
        if (pointColors && series.ValueColor(i) != own) {
            own = series.ValueColor(i);
            const TColor c = series.SegmentColor(i);
            if (runs.back().last == runs.back().first) {
                runs.back().color = c;  // a run's colour is that of its segments
            } else if (c != runs.back().color) {
                runs.push_back({.first = i - 1, .last = i - 1, .color = c});
            }
        } else if (runs.back().last == runs.back().first) {
            runs.back().color = series.SegmentColor(i);
        }
        runs.back().last = i;
    }
    return runs;
}

const LineGeometry& SeriesLineCache::geometry(const TChartSeries& series,
                                              const ChartMapping& mapping, qreal dpr) {
    const Key key{mapping.xRange(), mapping.yRange(),     mapping.plot(),  dpr,
                  series.LinePen(), series.SeriesColor(), series.version()};
    if (key_ != key) {
        const LinePoints points{series.XValues().values(), series.YValues().values()};
        const LineTarget target{.mapping = mapping,
                                .dpr = dpr,
                                .penWidth = series.LinePen().Width,
                                .solid = series.LinePen().Style == Qt::SolidLine};
        geometry_ = buildLineGeometry(points, lineRuns(series), target);
        key_ = key;
    }
    return geometry_;
}

void paintSeries(QPainter& painter, const TChartSeries& series, const ChartMapping& mapping,
                 SeriesLineCache& cache) {
    const TChartPen& pen = series.LinePen();
    const QRect& plot = mapping.plot();
    if (!pen.Visible || series.Count() < 2 || plot.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const LineGeometry& g = cache.geometry(series, mapping, dpr);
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
        painter.drawLines(run.lines.data(), static_cast<int>(run.lines.size()));
        painter.drawPoints(run.dots.data(), static_cast<int>(run.dots.size()));
        const QColor fill = toQColor(run.color);
        for (const QRect& s : run.spans)
            painter.fillRect(s, fill);
    }
}
