#include "chart/paint/alikelines.h"

#include <QImage>
#include <QPaintEngine>
#include <cmath>

namespace {

// Copies reach this far beyond a line's ends, for whatever a cap may set there.
constexpr int kMargin = 2;

QLineF throughCentres(const QLine& l) {
    return QLineF(l.x1() + 0.5, l.y1() + 0.5, l.x2() + 0.5, l.y2() + 0.5);
}

// Where the copy of a line shows exactly the pixels of the line drawn there: an opaque pen of
// one pixel without antialiasing, a device moved by whole pixels only, and every line with its
// margin inside the device and the clip, which cut a line's pattern otherwise.
bool copiesExactly(const QPainter& p, const QPen& pen, const std::vector<QLine>& lines) {
    if (lines.size() < 2 || pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen)
        return false;
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster || !p.device())
        return false;
    if (p.testRenderHint(QPainter::Antialiasing) ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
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
    // A vertical line's copy costs the engine a span per row, as its dots do.
    const QLine& first = lines.front();
    if (first.y1() != first.y2())
        return false;
    for (const QLine& l : lines) {
        if (l.dx() != first.dx() || l.dy() != first.dy())
            return false;
        const QRect reach =
            QRect(l.p1(), l.p2()).normalized().adjusted(-kMargin, -kMargin, kMargin, kMargin);
        if (!area.contains(reach))
            return false;
    }
    return true;
}

}  // namespace

void drawAlikeLines(QPainter& p, const QPen& pen, const std::vector<QLine>& lines) {
    p.setPen(pen);
    if (!copiesExactly(p, pen, lines)) {
        // In one call: the engine readies its stroker once for all of them.
        std::vector<QLineF> centred;
        centred.reserve(lines.size());
        for (const QLine& l : lines)
            centred.push_back(throughCentres(l));
        p.drawLines(centred.data(), static_cast<int>(centred.size()));
        return;
    }
    // The first line drawn into a transparent strip one row high, at its place less the strip's
    // corner.
    const QLine& first = lines.front();
    const QRect strip =
        QRect(first.p1(), first.p2()).normalized().adjusted(-kMargin, 0, kMargin, 0);
    QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter q(&image);
        q.setPen(pen);
        q.drawLine(throughCentres(first.translated(-strip.topLeft())));
    }
    for (const QLine& l : lines)
        p.drawImage(strip.topLeft() + (l.p1() - first.p1()), image);
}
