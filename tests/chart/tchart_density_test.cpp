#include <gtest/gtest.h>

#include <QPixmap>

#include "chart/paint/readout.h"
#include "tests/support/qt/styledchart.h"

// These run at the pixel density of the offscreen screen: twice as dense under QT_SCALE_FACTOR=2.

namespace {

qreal screenRatio() {
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1 : factor.toDouble();
}

// Aligned 2x2 blocks of `rect` (device pixels) whose pixels are not all alike: none in a picture
// drawn at half the density and scaled up.
int mixedBlocks(const QImage& image, const QRect& rect) {
    int n = 0;
    for (int y = rect.top() & ~1; y + 1 <= rect.bottom(); y += 2) {
        for (int x = rect.left() & ~1; x + 1 <= rect.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            n += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
                 image.pixel(x + 1, y + 1) != c;
        }
    }
    return n;
}

QRect toDevice(const QRect& r, int ratio) {
    return QRect(r.topLeft() * ratio, r.size() * ratio);
}

}  // namespace

TEST(ChartDensity, TheViewIsDrawnInDevicePixels) {
    // The bottom axis of an empty chart, one logical pixel, covers exactly d whole device rows.
    const StyledChart empty;
    const QImage axes = empty.chart->grab().toImage();
    ASSERT_EQ(axes.devicePixelRatio(), screenRatio());
    const int d = qRound(screenRatio());
    const QRect plot = empty.layout().plot;
    const QRect along(plot.left() * d + d, plot.bottom() * d, (plot.width() - 2) * d, 1);
    for (int k = 0; k < d; ++k)
        EXPECT_EQ(countColor(axes, along.translated(0, k), clSilver), along.width()) << k;
    EXPECT_EQ(countColor(axes, along.translated(0, -1), clSilver), 0);
    EXPECT_EQ(countColor(axes, along.translated(0, d), clSilver), 0);

    if (d < 2)
        return;
    // Text and curves show detail finer than a logical pixel.
    const SampleChart f;
    const QImage grab = f.chart->grab().toImage();
    const ChartLayout l = f.layout();
    EXPECT_GT(mixedBlocks(grab, toDevice(l.legend, d)), 20);
    EXPECT_GT(mixedBlocks(grab, toDevice(l.axes[0].labels.front().box.toAlignedRect(), d)), 5);
    EXPECT_GT(mixedBlocks(grab, toDevice(l.plot, d)), 200);
}

TEST(ChartDensity, TheMouseFindsThePointWhereItIsDrawn) {
    SampleChart f;
    const QImage grab = f.chart->grab().toImage();
    const int d = qRound(screenRatio());
    const ChartMapping m = f.layout().mapping;
    // Series1 alone is red; at X = 100 it runs steeply through the middle of the plot.
    const double px = static_cast<double>(m.pixelX(100));
    const int column = qRound(px) * d + d / 2;
    int top = -1, bottom = -1;
    for (int y = 0; y < grab.height(); ++y) {
        if (colorAt(grab, column, y) == clRed) {
            bottom = y;
            if (top < 0)
                top = y;
        }
    }
    ASSERT_GE(top, 0);
    const QPointF mouse(px, (top + bottom) / 2.0 / d);
    EXPECT_EQ(pointNear(f.chart->scene(), m, mouse), (SeriesPoint{0, 100}));
}
