#include "chart/paint/keptlegend.h"

#include <QPaintEngine>
#include <QRegion>
#include <cmath>
#include <utility>

namespace {

// Exactly, not within a rounding error as QRectF's own comparison: a text's position decides
// where its glyphs fall.
bool same(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool same(const std::vector<LegendRowLayout>& a, const std::vector<LegendRowLayout>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const LegendEntry &x = a[i].entry, &y = b[i].entry;
        if (x.text != y.text || x.color != y.color || x.pen != y.pen || x.hidden != y.hidden ||
            a[i].symbol != b[i].symbol || !same(a[i].text, b[i].text))
            return false;
    }
    return true;
}

bool same(const std::vector<PlacedText>& a, const std::vector<PlacedText>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].angle != b[i].angle || !same(a[i].box, b[i].box))
            return false;
    }
    return true;
}

bool whole(qreal v) {
    return std::floor(v) == v && std::abs(v) < 1 << 24;
}

// A transform that moves by whole device pixels and nothing else.
bool identity(const QTransform& t) {
    return t.m11() == 1 && t.m12() == 0 && t.m13() == 0 && t.m21() == 0 && t.m22() == 1 &&
           t.m23() == 0 && t.dx() == 0 && t.dy() == 0 && t.m33() == 1;
}

}  // namespace

std::optional<KeptLegend::Device> KeptLegend::deviceOf(QPainter& p, const ChartLayout& l,
                                                       bool& drawnWhole) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    const auto* image = dynamic_cast<const QImage*>(engine->paintDevice());
    if (!image || (image->format() != QImage::Format_RGB32 &&
                   image->format() != QImage::Format_ARGB32_Premultiplied))
        return std::nullopt;
    const qreal ratio = image->devicePixelRatio();
    const QTransform t = p.deviceTransform();
    if (t.m11() != ratio || t.m22() != ratio || t.m12() != 0 || t.m21() != 0 || t.m13() != 0 ||
        t.m23() != 0 || t.m33() != 1 || !whole(t.dx()) || !whole(t.dy()))
        return std::nullopt;
    // The legend and the chart in device pixels, each edge on a pixel's edge.
    const auto devicePixels = [&](const QRect& r) -> std::optional<QRect> {
        const qreal left = r.x() * ratio + t.dx(), top = r.y() * ratio + t.dy();
        const qreal width = r.width() * ratio, height = r.height() * ratio;
        if (!whole(left) || !whole(top) || !whole(width) || !whole(height))
            return std::nullopt;
        return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                     static_cast<int>(height));
    };
    const std::optional<QRect> legend = devicePixels(l.legend), bounds = devicePixels(l.bounds);
    if (!legend || !bounds)
        return std::nullopt;
    const QRect pixels = *legend & image->rect();
    if (pixels.isEmpty())
        return std::nullopt;
    // The fill under the legend covers the chart's bounds only; a legend wider than a tiny
    // chart draws beside it over what was there.
    const QRegion clip = engine->systemClip();
    // Every pixel inside the system clip: QRegion::contains tells of an overlap only.
    drawnWhole =
        bounds->contains(pixels) && (clip.isEmpty() || clip.intersected(pixels) == QRegion(pixels));
    return Device{.format = image->format(),
                  .ratio = ratio,
                  .dx = t.dx(),
                  .dy = t.dy(),
                  .hints = p.renderHints(),
                  .direction = p.layoutDirection(),
                  .pixels = pixels};
}

bool KeptLegend::keeps(const Device& device, const ChartScene& scene, const ChartLayout& l) const {
    return key_ && key_->device == device && key_->look == scene.look && key_->legend == l.legend &&
           same(key_->rows, l.legendRows) && same(key_->titleLines, l.titleLines);
}

// Through the painter, so that its clip holds, with a device transform of no scale and no move:
// the image's pixels land on the target's one for one.
bool KeptLegend::copyBack(QPainter& p) const {
    const QTransform world = p.worldTransform();
    p.setWorldTransform(p.deviceTransform().inverted() * world);
    if (!identity(p.deviceTransform())) {
        p.setWorldTransform(world);
        return false;
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(key_->device.pixels.topLeft(), pixels_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setWorldTransform(world);
    return true;
}

void KeptLegend::paint(QPainter& p, const ChartScene& scene, const ChartLayout& l,
                       bool plainPainter, const std::function<void()>& draw) {
    lastCopied_ = false;
    bool drawnWhole = false;
    const std::optional<Device> device = plainPainter ? deviceOf(p, l, drawnWhole) : std::nullopt;
    if (device && keeps(*device, scene, l) && copyBack(p)) {
        lastCopied_ = true;
        return;
    }
    draw();
    if (!device || !drawnWhole)
        return;
    // Nothing stale stays kept if copying runs out of memory half way.
    discard();
    Key key{.device = *device,
            .look = scene.look,
            .legend = l.legend,
            .rows = l.legendRows,
            .titleLines = l.titleLines};
    QImage pixels =
        static_cast<const QImage*>(p.paintEngine()->paintDevice())->copy(device->pixels);
    if (pixels.isNull())
        return;
    pixels.setDevicePixelRatio(1);
    pixels_ = std::move(pixels);
    key_ = std::move(key);
}

void KeptLegend::discard() {
    key_.reset();
    pixels_ = QImage();
    lastCopied_ = false;
}
