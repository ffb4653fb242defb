#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <vector>

// The pixels of texts of one font drawn onto an image, each kept with everything that decided
// them. An axis whose ticks stay (the Y axis while the view moves along X) draws the same labels
// at the same places frame after frame, onto the same plain background, and a text's glyphs cost
// more than the rest of a small frame's axes.
//
// A text's pixels are the target's own, read back right after it was drawn there, so a copy is
// the drawing itself where everything that reached them is the same: the text, its font and
// colour, the painter's device transform to the last bit, its render hints and direction, the
// image's format, ratio and resolution, and what lay under the text: a box around its laid-out
// rectangle, a margin wider, all of one colour. The glyphs stay inside that box: a text whose
// drawing reached the box's outer ring of pixels is not kept. Elsewhere (other devices and
// formats, clipped boxes, opacity, composition or a background of the caller's) every text is
// drawn.
class KeptLabels {
  public:
    // Where texts may be kept: the image the painter draws on and the part of it that its clips
    // leave, taken at the painter's present state; none where texts are drawn each time.
    struct Target {
        QImage* image = nullptr;
        QRect allowed;  // device pixels
    };
    static std::optional<Target> targetOf(QPainter& p);

    // Draws a text of this store's font, laid out in `laidOut` (the painter's coordinates) with
    // `draw`, or copies its pixels from a frame that drew it in the same way onto the same.
    template <typename Draw>
    void paint(QPainter& p, const Target& target, const QString& text, QRgb colour,
               const QRectF& laidOut, const Draw& draw) {
        Place at;
        if (!placeOf(p, target, text, colour, laidOut, at)) {
            draw();
            return;
        }
        // A text drawn at a place for the first time is drawn only: the labels of an axis that
        // moves (X while panning) are at new places every frame.
        const Kept* kept = find(at);
        if (!(kept || seenBefore(at)) || !plainUnder(target, at)) {
            draw();
            return;
        }
        if (kept) {
            copyBack(target, *kept);
            return;
        }
        draw();
        keep(target, std::move(at));
    }

    // How many texts the last frames copied, for tests.
    std::uint64_t copies() const { return copies_; }

  private:
    struct Place {
        QString text;
        QRgb colour = 0;
        QTransform device;
        QRectF laidOut;
        QPainter::RenderHints hints;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QImage::Format format = QImage::Format_Invalid;
        qreal ratio = 1;
        int dotsX = 0, dotsY = 0;
        QRect box;  // device pixels
        QRgb under = 0;
        bool operator==(const Place&) const;
    };
    struct Kept {
        Place place;
        QImage pixels;
        std::uint64_t used = 0;
    };

    static bool placeOf(QPainter& p, const Target& t, const QString& text, QRgb colour,
                        const QRectF& laidOut, Place& at);
    const Kept* find(const Place& at);
    bool seenBefore(const Place& at);
    bool plainUnder(const Target& t, const Place& at);
    void copyBack(const Target& t, const Kept& k);
    void keep(const Target& t, Place at);

    std::vector<Kept> kept_;
    std::vector<std::size_t> seen_;  // the places of texts drawn lately, hashed
    std::size_t nextSeen_ = 0;
    std::vector<QRgb> plainRow_;  // a row of the colour under a text
    std::uint64_t clock_ = 0;
    std::uint64_t copies_ = 0;
};
