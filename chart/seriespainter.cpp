/*
 * Walks the points in index order and turns each pair of neighbours into a segment. Segments whose
 * two ends are near go into a run, which is thinned, clipped and drawn as a polyline once the
 * colour changes, a gap comes or the line goes far outside. A segment with a far end is clipped
 * and drawn by itself, after the run before it has been flushed, so the drawing follows the order
 * of the points.
 */
#include "seriespainter.h"

#include <cmath>

#include "chartqt.h"
#include "linepath.h"
#include "paintersaver.h"

namespace {

// Collects the vertices of one colour and draws them when the colour changes or the line breaks.
class RunPainter {
  public:
    RunPainter(QPainter& painter, const TChartPen& pen, const QRectF& clip)
        : painter_(painter), pen_(pen), clip_(clip), decimator_(clip.left(), clip.right()) {}

    bool open() const { return open_; }
    TColor color() const { return color_; }

    // `from` is the vertex the previous segment ended at, repeated so that both colours meet
    // there: if the colour changes with the segment from point 1 to 2, the old run ends at 1 and
    // the new one starts at 1.
    void start(TColor color, QPointF from) {
        flush();
        color_ = color;
        open_ = true;
        decimator_.add(from);
    }
    void add(QPointF p) { decimator_.add(p); }

    void flush() {
        if (!open_)
            return;
        open_ = false;
        const std::vector<QPolygonF> parts = clipPolyline(decimator_.take(), clip_);
        if (parts.empty())
            return;
        use(color_);
        for (const QPolygonF& part : parts)
            painter_.drawPolyline(part);
    }

    // A segment on its own, already clipped.
    void drawSegment(TColor color, const ClippedSegment& s) {
        flush();
        use(color);
        painter_.drawLine(s.from, s.to);
    }

  private:
    void use(TColor color) {
        // Neighbouring runs and lone segments are separate strokes that share an end point; round
        // caps fill the notch between them.
        QPen pen = toQPen(pen_, color);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter_.setPen(pen);
    }

    QPainter& painter_;
    const TChartPen& pen_;
    QRectF clip_;
    ColumnDecimator decimator_;
    TColor color_ = clDefault;
    bool open_ = false;
};

}  // namespace

void paintSeries(QPainter& painter, const TChartSeries& series, const ChartMapping& mapping,
                 const QRect& plot) {
    const TChartPen& pen = series.LinePen();
    if (!pen.Visible || series.Count() < 2 || plot.isEmpty())
        return;
    PainterSaver saver(painter);
    // Set before the translation, since `plot` is in the painter's untranslated coordinates.
    painter.setClipRect(plot, Qt::IntersectClip);
    painter.translate(kPixelCentre, kPixelCentre);
    painter.setBrush(Qt::NoBrush);

    // Cut a little outside the plot, so that no cut end or cap shows; the painter's clip takes
    // the rest.
    const double margin = pen.Width + 2;
    const QRectF clip = QRectF(plot).adjusted(-margin, -margin, margin, margin);
    const std::span<const double> xs = series.XValues().values();
    const std::span<const double> ys = series.YValues().values();
    RunPainter run(painter, pen, clip);
    const bool pointColors = series.UsesPointColors();
    // Point colours come in runs, so the colour is looked up once per run.
    const std::span<const PointStore::ColorRun> runs = series.Points().colorRuns();
    std::size_t nextRun = 0;
    TColor c = pointColors ? clDefault : series.SegmentColor(0);
    bool hasPrevious = false, previousNear = false;
    QPointF previous;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
            run.flush();
            hasPrevious = false;
            continue;
        }
        const QPointF p = mapping.toPixelF(xs[i], ys[i]);
        const bool near = isNear(p);
        if (hasPrevious) {
            if (pointColors && nextRun < runs.size() && runs[nextRun].start <= i) {
                // Also passes runs that began within a gap: with starts 0, 3, 4 and point 3 not
                // finite, i = 5 skips both 3 and 4 with one lookup.
                while (nextRun < runs.size() && runs[nextRun].start <= i)
                    ++nextRun;
                c = series.SegmentColor(i);
            }
            if (near && previousNear) {
                if (!run.open() || c != run.color())
                    run.start(c, previous);
                run.add(p);
            } else if (const auto s = clipSegment(mapping.toPixel(xs[i - 1], ys[i - 1]),
                                                  mapping.toPixel(xs[i], ys[i]), clip)) {
                run.drawSegment(c, *s);
            } else {
                // Wholly outside: the run ends here, or the next near point would be joined
                // straight to its last vertex.
                run.flush();
            }
        }
        previous = p;
        previousNear = near;
        hasPrevious = true;
    }
    // The last run is still only collected at this point.
    run.flush();
}
