#include "chart/paint/alikelines.h"

#include <QPaintEngine>
#include <QRegion>
#include <cmath>

namespace {

// Strips reach this far beyond a line's ends and sides, for whatever a cap may set there.
constexpr int kMargin = 2;
// More than a chart's two grids and four rows of ticks use: a look whose pens keep changing
// starts afresh.
constexpr std::size_t kMaxKept = 8;

QLineF throughCentres(const QLine& l) {
    return QLineF(l.x1() + 0.5, l.y1() + 0.5, l.x2() + 0.5, l.y2() + 0.5);
}

// The strip around a line from `from`, in the line's own coordinates.
QRect stripAround(QPoint from, QPoint step) {
    return QRect(from, from + step).normalized().adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

DrawnLine drawn(const QPen& pen, QPoint step) {
    DrawnLine d;
    d.pen = pen;
    d.step = step;
    const QRect strip = stripAround(QPoint(0, 0), step);
    d.corner = strip.topLeft();
    d.strip = QImage(strip.size(), QImage::Format_ARGB32_Premultiplied);
    d.strip.fill(Qt::transparent);
    {
        QPainter q(&d.strip);
        q.setPen(pen);
        q.drawLine(throughCentres(QLine(-d.corner, -d.corner + step)));
    }
    d.opaque = true;
    const int width = d.strip.width(), height = d.strip.height();
    const auto* row = reinterpret_cast<const QRgb*>(d.strip.constBits());
    const qsizetype stride = d.strip.bytesPerLine() / 4;
    for (int y = 0; y < height; ++y, row += stride) {
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha == 0)
                continue;
            d.opaque = d.opaque && alpha == 255;
            d.dots.emplace_back(x, y);
            d.values.push_back(row[x]);
        }
    }
    return d;
}

// Where the line drawn once shows exactly the pixels of each line drawn at its place: an opaque
// pen of one pixel without antialiasing, drawn as a fresh painter draws (no opacity, composition
// or background of the caller's), a device moved by whole pixels only, and every line with its
// margin inside the device and the clip, which cut a line's pattern otherwise. The lines are all
// horizontal or all vertical, and of one length; a line on its own only where it is kept for the
// frames after.
bool alike(const QPainter& p, const QPen& pen, const std::vector<QLine>& lines, bool kept) {
    if (lines.empty() || (lines.size() < 2 && !kept) || pen.style() == Qt::NoPen)
        return false;
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster || !p.device())
        return false;
    if (p.testRenderHint(QPainter::Antialiasing) ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1 ||
        p.backgroundMode() != Qt::TransparentMode)
        return false;
    if (pen.widthF() > 1 || pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255)
        return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()))
        return false;
    const QPoint shift(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    QRect area(-shift, QSize(p.device()->width(), p.device()->height()));
    if (p.hasClipping())
        area &= p.clipBoundingRect().toAlignedRect();
    const QLine& first = lines.front();
    if (first.y1() != first.y2() && first.x1() != first.x2())
        return false;
    for (const QLine& l : lines) {
        if (l.dx() != first.dx() || l.dy() != first.dy())
            return false;
        if (!area.contains(stripAround(l.p1(), first.p2() - first.p1())))
            return false;
    }
    return true;
}

// The image the dots may be written into: the engine's own 32-bit image, a pixel a device pixel,
// held by the painter alone, with every line's strip inside the painter's clip and the system's
// (whose rectangles the bounds above do not show).
QImage* writableImage(QPainter& p, const std::vector<QLine>& lines, QPoint shift) {
    auto* image = dynamic_cast<QImage*>(p.paintEngine()->paintDevice());
    if (!image || !image->isDetached() || image->devicePixelRatio() != 1)
        return nullptr;
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    QRegion allowed(image->rect());
    if (p.hasClipping())
        allowed &= p.deviceTransform().map(p.clipRegion());
    if (const QRegion system = p.paintEngine()->systemClip(); !system.isEmpty())
        allowed &= system;
    // One rectangle, as a chart's clip is: each strip is then checked without a region.
    const QRect bounds = allowed.boundingRect();
    const bool one = allowed.rectCount() == 1;
    const QPoint step = lines.front().p2() - lines.front().p1();
    for (const QLine& l : lines) {
        const QRect strip = stripAround(l.p1(), step).translated(shift);
        if (one ? !bounds.contains(strip) : allowed.intersected(strip) != QRegion(strip))
            return nullptr;
    }
    return image;
}

// Every opaque pixel of an opaque strip drawn over whatever is there leaves the strip's value.
void writeDots(QImage& image, const DrawnLine& d, const std::vector<QLine>& lines, QPoint shift) {
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    for (const QLine& l : lines) {
        const QPoint corner = l.p1() + d.corner + shift;
        QRgb* at = bits + corner.y() * stride + corner.x();
        for (std::size_t i = 0; i < d.dots.size(); ++i)
            at[d.dots[i].y() * stride + d.dots[i].x()] = d.values[i];
    }
}

}  // namespace

const DrawnLine& DrawnLines::of(const QPen& pen, QPoint step) {
    for (const DrawnLine& d : kept_) {
        if (d.step == step && d.pen == pen)
            return d;
    }
    if (kept_.size() >= kMaxKept)
        kept_.clear();
    kept_.push_back(drawn(pen, step));
    return kept_.back();
}

void drawAlikeLines(QPainter& p, const QPen& pen, const std::vector<QLine>& lines,
                    DrawnLines* kept) {
    p.setPen(pen);
    if (alike(p, pen, lines, kept != nullptr)) {
        const QPoint step = lines.front().p2() - lines.front().p1();
        DrawnLines once;
        const DrawnLine& d = (kept ? *kept : once).of(pen, step);
        const QPoint shift(static_cast<int>(p.deviceTransform().dx()),
                           static_cast<int>(p.deviceTransform().dy()));
        QImage* image = d.opaque ? writableImage(p, lines, shift) : nullptr;
        if (image) {
            writeDots(*image, d, lines, shift);
            return;
        }
        // A copy of a solid line costs the engine as much as the line.
        if (step.y() == 0 && pen.style() != Qt::SolidLine) {
            for (const QLine& l : lines)
                p.drawImage(l.p1() + d.corner, d.strip);
            return;
        }
    }
    // In one call: the engine readies its stroker once for all of them.
    std::vector<QLineF> centred;
    centred.reserve(lines.size());
    for (const QLine& l : lines)
        centred.push_back(throughCentres(l));
    p.drawLines(centred.data(), static_cast<int>(centred.size()));
}
