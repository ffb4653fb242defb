#include "chart/paint/keptlabels.h"

#include <QHashFunctions>
#include <QPaintEngine>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The box a text's pixels are kept in reaches this far beyond its laid-out rectangle.
constexpr int kMargin = 2;
// More than the labels of a chart's axes; zooming about shows ever new ones, which take the
// places of those that went unused longest.
constexpr std::size_t kMaxKept = 64;

bool sameBits(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() &&
           a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() &&
           a.m33() == b.m33();
}

bool sameBits(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

const QRgb* row(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Whether every pixel of `box` (inside the image) has the value `v`.
bool allOf(const QImage& image, const QRect& box, QRgb v) {
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const QRgb* r = row(image, y);
        for (int x = box.left(); x <= box.right(); ++x) {
            if (r[x] != v)
                return false;
        }
    }
    return true;
}

// Whether the outer ring of pixels of `box` all have the value `v`.
bool ringOf(const QImage& image, const QRect& box, QRgb v) {
    return allOf(image, QRect(box.left(), box.top(), box.width(), 1), v) &&
           allOf(image, QRect(box.left(), box.bottom(), box.width(), 1), v) &&
           allOf(image, QRect(box.left(), box.top(), 1, box.height()), v) &&
           allOf(image, QRect(box.right(), box.top(), 1, box.height()), v);
}

}  // namespace

bool KeptLabels::Place::operator==(const Place& o) const {
    return box == o.box && under == o.under && colour == o.colour && sameBits(device, o.device) &&
           sameBits(laidOut, o.laidOut) && hints == o.hints && direction == o.direction &&
           format == o.format && ratio == o.ratio && dotsX == o.dotsX && dotsY == o.dotsY &&
           text == o.text;
}

std::optional<KeptLabels::Target> KeptLabels::targetOf(QPainter& p) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    if (p.opacity() != 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        p.backgroundMode() != Qt::TransparentMode)
        return std::nullopt;
    auto* image = dynamic_cast<QImage*>(engine->paintDevice());
    if (!image || !image->isDetached())
        return std::nullopt;
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    QRegion allowed(image->rect());
    if (p.hasClipping())
        allowed &= p.deviceTransform().map(p.clipRegion());
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        allowed &= system;
    // A clip of one rectangle, as a chart's: each box is then checked without a region.
    if (allowed.rectCount() != 1)
        return std::nullopt;
    return Target{.image = image, .allowed = allowed.boundingRect()};
}

bool KeptLabels::placeOf(QPainter& p, const Target& t, const QString& text, QRgb colour,
                         const QRectF& laidOut, Place& at) {
    const QTransform device = p.deviceTransform();
    if (!device.isAffine())
        return false;
    const QRect box =
        device.mapRect(laidOut).toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (!t.allowed.contains(box))
        return false;
    const QRgb under = row(*t.image, box.top())[box.left()];
    at = Place{.text = text,
               .colour = colour,
               .device = device,
               .laidOut = laidOut,
               .hints = p.renderHints(),
               .direction = p.layoutDirection(),
               .format = t.image->format(),
               .ratio = t.image->devicePixelRatio(),
               .dotsX = t.image->dotsPerMeterX(),
               .dotsY = t.image->dotsPerMeterY(),
               .box = box,
               .under = under};
    return true;
}

const KeptLabels::Kept* KeptLabels::find(const Place& at) {
    for (Kept& k : kept_) {
        if (k.place == at) {
            k.used = ++clock_;
            return &k;
        }
    }
    return nullptr;
}

// A hash of the place's text, box and device translation, which tell most places apart; two
// places of one hash only keep a text that is then drawn there once.
bool KeptLabels::seenBefore(const Place& at) {
    const std::size_t h = qHashMulti(0, at.text, at.box.x(), at.box.y(), at.device.dx(),
                                     at.device.dy(), at.laidOut.width());
    if (std::find(seen_.begin(), seen_.end(), h) != seen_.end())
        return true;
    if (seen_.size() < kMaxKept) {
        seen_.push_back(h);
    } else {
        seen_[nextSeen_] = h;
        nextSeen_ = (nextSeen_ + 1) % kMaxKept;
    }
    return false;
}

bool KeptLabels::plainUnder(const Target& t, const Place& at) {
    const auto width = static_cast<std::size_t>(at.box.width());
    if (plainRow_.size() != width || (width > 0 && plainRow_.front() != at.under))
        plainRow_.assign(width, at.under);
    const qsizetype stride = t.image->bytesPerLine();
    const uchar* from = t.image->constBits() + at.box.top() * stride + at.box.left() * 4;
    for (int y = 0; y < at.box.height(); ++y, from += stride) {
        if (std::memcmp(from, plainRow_.data(), width * 4) != 0)
            return false;
    }
    return true;
}

void KeptLabels::copyBack(const Target& t, const Kept& k) {
    ++copies_;
    const QRect& box = k.place.box;
    const auto bytes = static_cast<std::size_t>(box.width()) * 4;
    const qsizetype stride = t.image->bytesPerLine();
    uchar* to = t.image->bits() + box.top() * stride + box.left() * 4;
    const qsizetype keptStride = k.pixels.bytesPerLine();
    const uchar* from = k.pixels.constBits();
    for (int y = 0; y < box.height(); ++y, to += stride, from += keptStride)
        std::memcpy(to, from, bytes);
}

void KeptLabels::keep(const Target& t, Place at) {
    // Glyphs that reached the ring may reach beyond the box: such a text is drawn each time.
    if (!ringOf(*t.image, at.box, at.under))
        return;
    QImage pixels = t.image->copy(at.box);
    if (pixels.isNull())
        return;
    Kept k{.place = std::move(at), .pixels = std::move(pixels), .used = ++clock_};
    if (kept_.size() < kMaxKept) {
        kept_.push_back(std::move(k));
        return;
    }
    auto oldest = kept_.begin();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->used < oldest->used)
            oldest = it;
    }
    *oldest = std::move(k);
}
