#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/paint/charttexts.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "tests/support/decimal.h"
#include "tests/support/qt/styledchart.h"

namespace {

// The image a frame is painted on, and how.
struct Target {
    std::string name;
    QImage::Format format = QImage::Format_RGB32;
    qreal dpr = 1;
    QPointF at{};  // the chart's place on the image
    bool smoothText = true;
    bool regionClip = false;  // the caller clips to two rectangles
};

QImage frame(const StyledChart& f, const Target& t) {
    QImage image((f.size + QSize(40, 40)) * t.dpr, t.format);
    image.setDevicePixelRatio(t.dpr);
    image.fill(Qt::magenta);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, t.smoothText);
    if (t.regionClip) {
        const QRect half(0, 0, f.size.width() / 2, f.size.height() + 40);
        p.setClipRegion(QRegion(half) + QRegion(half.translated(half.width() + 5, 0)));
    }
    p.translate(t.at);
    f.chart->paint(p, QRect(QPoint(0, 0), f.size));
    return image;
}

void addCurve(StyledChart& f, int points) {
    auto* s = f.add<TFastLineSeries>();
    for (int i = 0; i < points; ++i)
        s->AddXY(i, std::sin(i * 0.05) * (1000 + i) - 0.125 * i);
}

struct Look {
    std::string name;
    std::function<void(StyledChart&)> make;
};

// The views of a pan along X and back: the Y axis' labels stay where they were, the X axis'
// come back to where they were two frames before.
std::vector<ChartView> views(const StyledChart& f) {
    const ChartMapping m = f.layout().mapping;
    const AxisRange x = m.xRange(), y = m.yRange();
    const double w = x.Max - x.Min;
    const ChartView home{x, y}, panned{{x.Min + w / 9, x.Max + w / 9}, y};
    const ChartView zoomed{{x.Min + w / 5, x.Max - w / 3}, {y.Min, y.Max + (y.Max - y.Min) / 3}};
    return {home, panned, home, panned, zoomed, zoomed, home};
}

std::uint64_t copiesOf(const StyledChart& f) {
    ChartTexts& texts = *f.chart->scene().texts;
    return texts.of(f.chart->LeftAxis.LabelsFont).kept().copies() +
           texts.of(f.chart->BottomAxis.LabelsFont).kept().copies();
}

// Every frame of a pan and back, texts copied where they were kept, is bit for bit the frame a
// fresh chart draws from scratch in the same view, on every target and look; texts are copied on
// the targets that can keep them.
TEST(PaintExact, KeptLabelsAreTheLabelsDrawnAnew) {
    const std::vector<Look> looks = {
        {"plain", [](StyledChart& f) { addCurve(f, 1000); }},
        {"light bold title",
         [](StyledChart& f) {
             f.chart->Color = clWhite;
             f.chart->BottomAxis.LabelsFont.Color = clMaroon;
             f.chart->BottomAxis.LabelsFont.Style = TFontStyle::fsBold;
             f.chart->LeftAxis.LabelsFont.Height = -15;
             f.chart->Title.Text = QStringList{QStringLiteral("A title, kept too")};
             addCurve(f, 300);
         }},
        {"turned labels",
         [](StyledChart& f) {
             f.chart->BottomAxis.LabelsAngle = 90;
             f.chart->LeftAxis.LabelsAngle = 0;
             f.chart->LeftAxis.LabelsFont.Style = TFontStyle::fsItalic;
             addCurve(f, 200);
         }},
        {"slanted labels",
         [](StyledChart& f) {
             f.chart->BottomAxis.LabelsAngle = 45;
             addCurve(f, 200);
         }},
    };
    const std::vector<Target> targets = {
        {.name = "rgb32"},
        {.name = "argb32", .format = QImage::Format_ARGB32},
        {.name = "argb32 premultiplied", .format = QImage::Format_ARGB32_Premultiplied},
        {.name = "rgb16", .format = QImage::Format_RGB16},
        {.name = "ratio 2", .dpr = 2},
        {.name = "ratio 1.5 premultiplied",
         .format = QImage::Format_ARGB32_Premultiplied,
         .dpr = 1.5},
        {.name = "placed", .at = QPointF(17, 23)},
        {.name = "placed at a quarter pixel", .at = QPointF(3.25, 7.5)},
        {.name = "grey text", .smoothText = false},
        {.name = "region clip", .regionClip = true},
    };
    for (const Look& look : looks) {
        for (const Target& t : targets) {
            SCOPED_TRACE(look.name + ", " + t.name);
            StyledChart kept;
            look.make(kept);
            const std::vector<ChartView> path = views(kept);
            for (std::size_t i = 0; i < path.size(); ++i) {
                SCOPED_TRACE("frame " + decimal(static_cast<long long>(i)));
                kept.chart->zoomTo(path[i]);
                const QImage drawn = frame(kept, t);
                StyledChart fresh;
                look.make(fresh);
                fresh.chart->zoomTo(path[i]);
                EXPECT_TRUE(drawn == frame(fresh, t));
            }
            const bool keeps = !t.regionClip && t.format != QImage::Format_RGB16;
            EXPECT_EQ(copiesOf(kept) > 0, keeps);
        }
    }
}

// What lies under a text is part of what its pixels came from: a chart whose colour changes
// between frames draws its labels anew.
TEST(PaintExact, KeptLabelsFollowWhatLiesUnderThem) {
    StyledChart kept;
    addCurve(kept, 500);
    const Target t{.name = "rgb32"};
    const std::vector<ChartView> path = views(kept);
    const std::vector<TColor> colours = {clBlack, clBlack, clNavy, clNavy, clBlack};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE("frame " + decimal(static_cast<long long>(i)));
        kept.chart->Color = colours[i];
        kept.chart->zoomTo(path[i % 2]);
        const QImage drawn = frame(kept, t);
        StyledChart fresh;
        addCurve(fresh, 500);
        fresh.chart->Color = colours[i];
        fresh.chart->zoomTo(path[i % 2]);
        EXPECT_TRUE(drawn == frame(fresh, t));
    }
}

// A text's pixels are copied only onto a box of one colour: a pixel of another colour anywhere in
// it (here in the margin around the text, where the glyphs do not reach) has the text drawn.
TEST(PaintExact, KeptLabelsOnlyOverAPlainBox) {
    FontTexts font(TChartFont{});
    const QString text = QStringLiteral("-12.5");
    const QRectF laidOut(0, 0, font.width(text), font.height());
    const QTransform at = QTransform::fromTranslate(30.25, 60.5).rotate(-90);
    const auto frame = [&](bool spot, KeptLabels* kept) {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::black);
        const QRect box = at.mapRect(laidOut).toAlignedRect();
        if (spot)
            image.setPixel(box.right() + 1, box.bottom() + 1, qRgb(255, 255, 255));
        QPainter p(&image);
        p.setFont(font.font());
        p.setPen(Qt::white);
        p.setTransform(at);
        const auto draw = [&] { p.drawStaticText(laidOut.topLeft(), font.laidOut(text, 90)); };
        if (kept) {
            kept->paint(p, *KeptLabels::targetOf(p), text, qRgb(255, 255, 255), laidOut, draw);
        } else {
            draw();
        }
        return image;
    };
    KeptLabels kept;
    for (const bool spot : {false, false, true, false, true, false}) {
        SCOPED_TRACE(spot ? "spotted" : "plain");
        EXPECT_TRUE(frame(spot, &kept) == frame(spot, nullptr));
    }
    EXPECT_EQ(kept.copies(), 2u);
}

}  // namespace
