#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <string>
#include <vector>

#include "chart/paint/alikelines.h"
#include "tests/support/decimal.h"

namespace {

// How the lines are drawn: the target, the painter's state, the pen and the lines.
struct Case {
    std::string name;
    QImage::Format format = QImage::Format_RGB32;
    qreal dpr = 1;
    QPointF moved;            // the painter's translation
    QRect clip;               // none where empty
    bool clipRegion = false;  // the clip a region of two rectangles
    qreal opacity = 1;
    bool opaqueBackground = false;
    bool antialiased = false;
    QPen pen;
    bool vertical = true;
    int length = 200;
    int count = 7;  // lines side by side
};

// Every pixel different, so that a pixel written where the plain drawing leaves it shows.
void fillNoise(QImage& image) {
    quint32 v = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            v = v * 1103515245 + 12345;
            image.setPixel(x, y, 0xff000000 | (v >> 8));
        }
    }
}

std::vector<QLine> linesOf(const Case& c) {
    std::vector<QLine> lines;
    for (int i = 0; i < c.count; ++i) {
        const int at = 10 + i * 23;
        if (c.vertical) {
            lines.emplace_back(at, 5, at, 5 + c.length - 1);
        } else {
            lines.emplace_back(5, at, 5 + c.length - 1, at);
        }
    }
    return lines;
}

// With `alike`, through drawAlikeLines and the lines it keeps (none: drawn afresh); else each
// line on its own.
QImage drawn(const Case& c, bool alike, DrawnLines* kept = nullptr) {
    QImage image(QSize(240, 240) * c.dpr, c.format);
    image.setDevicePixelRatio(c.dpr);
    fillNoise(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, c.antialiased);
    p.translate(c.moved);
    if (!c.clip.isEmpty()) {
        if (c.clipRegion) {
            p.setClipRegion(QRegion(c.clip) + QRegion(c.clip.translated(c.clip.width() + 9, 0)));
        } else {
            p.setClipRect(c.clip);
        }
    }
    p.setOpacity(c.opacity);
    if (c.opaqueBackground) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QColor(0, 0, 255));
    }
    const std::vector<QLine> lines = linesOf(c);
    if (alike) {
        drawAlikeLines(p, c.pen, lines, kept);
    } else {
        p.setPen(c.pen);
        for (const QLine& l : lines)
            p.drawLine(QLineF(l.x1() + 0.5, l.y1() + 0.5, l.x2() + 0.5, l.y2() + 0.5));
    }
    return image;
}

QPen pen(Qt::PenStyle style, qreal width = 1, QColor color = QColor(128, 128, 128)) {
    QPen p(color, width);
    p.setStyle(style);
    return p;
}

QPen capped(QPen p, Qt::PenCapStyle cap) {
    p.setCapStyle(cap);
    return p;
}

QPen pattern(const QList<qreal>& dashes, qreal offset = 0) {
    QPen p(QColor(10, 200, 30), 1);
    p.setDashPattern(dashes);
    p.setDashOffset(offset);
    return p;
}

// Drawn once and written dot by dot or copied, or drawn as they are where neither is certainly the
// same: the pixels are those of each line drawn on its own, on every target.
TEST(AlikeLines, SameAsEachLineDrawn) {
    std::vector<Case> cases;
    const std::vector<std::pair<std::string, QPen>> pens = {
        {"dot", pen(Qt::DotLine)},
        {"dash", pen(Qt::DashLine)},
        {"dash-dot", pen(Qt::DashDotLine)},
        {"dash-dot-dot", pen(Qt::DashDotDotLine, 0)},
        {"cosmetic dot", pen(Qt::DotLine, 0, Qt::white)},
        {"pattern 1 3", pattern({1, 3})},
        {"pattern 2 1 offset", pattern({2, 1}, 1.5)},
        {"solid", pen(Qt::SolidLine)},
        {"solid flat cap", capped(pen(Qt::SolidLine), Qt::FlatCap)},
        {"solid round cap", capped(pen(Qt::SolidLine, 0), Qt::RoundCap)},
        {"dot flat cap", capped(pen(Qt::DotLine), Qt::FlatCap)},
        {"wide dot", pen(Qt::DotLine, 2)},
        {"translucent dot", pen(Qt::DotLine, 1, QColor(255, 0, 0, 128))},
    };
    for (const bool vertical : {true, false}) {
        const std::string way = vertical ? "vertical " : "horizontal ";
        // A dotted grid line of 200 pixels, changed by `change`.
        const auto add = [&](const std::string& name, const auto& change) {
            Case c;
            c.name = way + name;
            c.pen = pen(Qt::DotLine);
            c.vertical = vertical;
            change(c);
            cases.push_back(c);
        };
        for (const auto& [name, p] : pens) {
            for (const int length : {1, 2, 5, 200}) {
                add(name + " length " + decimal(length), [&](Case& c) {
                    c.pen = p;
                    c.length = length;
                });
            }
        }
        for (const QImage::Format f :
             {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB16,
              QImage::Format_RGB888, QImage::Format_Grayscale8}) {
            add("format " + decimal(f), [&](Case& c) { c.format = f; });
        }
        add("ratio 2", [](Case& c) { c.dpr = 2; });
        add("ratio 1.5", [](Case& c) { c.dpr = 1.5; });
        add("moved", [](Case& c) { c.moved = {3, 7}; });
        add("moved by half a pixel", [](Case& c) { c.moved = {0.5, 0.5}; });
        add("clip around", [](Case& c) { c.clip = QRect(0, 0, 230, 230); });
        add("clip through", [](Case& c) { c.clip = QRect(20, 40, 100, 100); });
        add("clip region", [](Case& c) {
            c.clip = QRect(0, 0, 60, 230);
            c.clipRegion = true;
        });
        add("moved and clipped", [](Case& c) {
            c.moved = {-4, 2};
            c.clip = QRect(8, 0, 200, 215);
        });
        add("opacity", [](Case& c) { c.opacity = 0.5; });
        add("opaque background", [](Case& c) { c.opaqueBackground = true; });
        add("antialiased", [](Case& c) { c.antialiased = true; });
        add("off the image", [](Case& c) { c.moved = {0, 40}; });
        add("one line", [](Case& c) { c.count = 1; });
        add("one solid line", [](Case& c) {
            c.count = 1;
            c.pen = pen(Qt::SolidLine);
        });
    }
    // Kept across all cases, and so taken again after other pens and lengths.
    DrawnLines kept;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (round ? " again" : ""));
            const QImage plain = drawn(c, false);
            EXPECT_TRUE(drawn(c, true) == plain);
            EXPECT_TRUE(drawn(c, true, &kept) == plain);
        }
    }
}

}  // namespace
