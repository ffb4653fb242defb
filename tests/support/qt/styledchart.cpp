/*
 * Builds charts in the program's style, turns them into images and counts their pixels by colour.
 * The constructor sizes and styles the chart before any series is added. Tests can then paint it
 * with render or grab the widget with shown, and pass either image to the counters.
 */
#include "tests/support/qt/styledchart.h"

#include <QPainter>

#include "tests/support/qt/samplefill.h"

void styleAsProgram(TChart& chart) {
    const TChartFont whiteArial{.Name = QStringLiteral("Arial"), .Height = -11, .Color = clWhite};
    chart.Color = clBlack;
    chart.BackWall.Brush = TChartBrush{.Color = clWhite, .Style = TBrushStyle::bsClear};
    chart.Title.Text = QStringList{QString()};
    chart.View3D = false;
    chart.BottomAxis.Axis.Color = clSilver;
    chart.BottomAxis.LabelsFont = whiteArial;
    chart.LeftAxis.Axis.Color = clSilver;
    chart.LeftAxis.LabelsFont = whiteArial;
    chart.LeftAxis.LabelsAngle = 90;
    chart.LeftAxis.TickLength = 0;
    chart.LeftAxis.Ticks.Width = 2;
    chart.LeftAxis.TicksInner.Width = 2;
    chart.LeftAxis.Title.Font = whiteArial;
}

StyledChart::StyledChart() {
    owner.resize(size);
    chart->resize(size);
    styleAsProgram(*chart);
}

QImage StyledChart::render(qreal dpr) const {
    QImage image(size * dpr, QImage::Format_RGB32);
    // Lets the painter keep logical coordinates: at dpr 2 the image is 1184x800, yet the chart
    // still paints into 592x400.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::magenta);  // shows anything the chart leaves unpainted
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    chart->paint(p, QRect(QPoint(0, 0), size));
    return image;
}

QImage StyledChart::shown() const {
    // Fast transformation picks existing pixels instead of blending neighbours, so exact colour
    // matches survive the scaling.
    return chart->grab().toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

SampleChart::SampleChart() {
    fillSampleSeries(*series1, *series2, *series3);
}

TColor colorAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    // Red goes in the low byte: pure red gives 0x0000FF, pure blue 0xFF0000.
    return static_cast<TColor>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
}

int countColor(const QImage& image, const QRect& rect, TColor color) {
    int n = 0;
    // Clipping keeps pixel() within the image; a rectangle wholly outside counts 0.
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += colorAt(image, x, y) == color;
    }
    return n;
}

int countNot(const QImage& image, const QRect& rect, TColor background) {
    // The area must be clipped as countColor clips it, or outside pixels would count as
    // non-background: 100 pixels with 30 of background give 70.
    const QRect r = rect & image.rect();
    return r.width() * r.height() - countColor(image, r, background);
}
