#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "chart/paint/chartpainter.h"
#include "chart/paint/chartqt.h"
#include "chart/paint/charttexts.h"
#include "tests/support/qt/styledchart.h"

namespace {

// A frame drawn as StyledChart::render draws it, without anything kept from the frames before.
QImage freshFrame(const StyledChart& f) {
    QImage image(f.size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    ChartScene scene = f.chart->scene();
    scene.texts = nullptr;
    paintChart(p, scene, layOutChart(scene, image.rect()));
    return image;
}

// A kept legend row text is the one written afresh, whatever the value and the separators in
// force, and after the separators change.
TEST(ChartTexts, LegendRowTextsAreTheValuesWrittenAfresh) {
    ChartTexts texts;
    const std::vector<double> values = {0,
                                        -0.0,
                                        0.0004,
                                        0.0005,
                                        1234.5678,
                                        -1e6,
                                        1e300,
                                        -1e-300,
                                        2.5e15,
                                        0.1 + 0.2,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity()};
    for (int round = 0; round < 2; ++round) {
        for (const NumberSeparators s :
             {NumberSeparators{}, NumberSeparators{',', '.'}, NumberSeparators{',', ' '}}) {
            for (const double v : values) {
                EXPECT_EQ(texts.legendRowText(v, s), formatLegendValue(v, s) + QLatin1Char(' '))
                    << formatLegendValue(v, s).toStdString();
            }
        }
    }
}

}  // namespace

TEST(ChartTexts, WidthsAreTheFontsOwnAndAFontIsKnownByItsShape) {
    ChartTexts texts;
    TChartFont font{.Name = QStringLiteral("Arial"), .Height = -11, .Color = clWhite};
    FontTexts& f = texts.of(font);
    const QFontMetricsF metrics(toQFont(font));
    for (const QString& text : {QStringLiteral("-1.25"), QStringLiteral("Series 12"), QString()})
        EXPECT_EQ(f.width(text), metrics.horizontalAdvance(text)) << text.toStdString();
    EXPECT_EQ(f.height(), metrics.height());
    // The colour shapes nothing; the height does.
    font.Color = clRed;
    EXPECT_EQ(&texts.of(font), &f);
    font.Height = -20;
    EXPECT_NE(&texts.of(font), &f);
    // A chart whose fonts keep changing does not keep them all.
    for (int h = 1; h <= 100; ++h) {
        font.Height = h;
        texts.of(font).width(QStringLiteral("0"));
        texts.trim();
    }
    font.Height = 1;
    EXPECT_EQ(texts.of(font).width(QStringLiteral("0")),
              QFontMetricsF(toQFont(font)).horizontalAdvance(QStringLiteral("0")));
}

// The kept texts draw what texts shaped afresh draw, also where one text is drawn both flat (a
// bottom label, a legend row) and turned (a left label), and after many views have come and gone.
TEST(ChartTexts, FramesFromKeptTextsEqualFreshOnes) {
    SampleChart f;
    f.chart->BottomAxis.LabelsFont = f.chart->LeftAxis.LabelsFont;
    auto* flat = f.add<TFastLineSeries>(QStringLiteral("0"));
    flat->AddXY(0, 0);
    EXPECT_EQ(f.render(), freshFrame(f));
    EXPECT_EQ(f.render(), freshFrame(f));
    for (int i = 1; i <= 300; ++i) {
        f.chart->zoomTo({{0, 300.0 / i}, {-4, 4.0 / i}});
        f.render();
    }
    f.chart->zoomTo({{0, 7}, {-1.5, 2.5}});
    EXPECT_EQ(f.render(), freshFrame(f));
}

// An axis keeps its last ticks only while everything they were chosen from stays: each change
// below, on the same view, gives the ticks a layout without kept texts chooses.
TEST(ChartTexts, KeptTicksFollowWhatTheyWereChosenFrom) {
    SampleChart f;
    f.chart->zoomTo({{0, 7.25}, {-1.5, 2.5}});
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"bottom font", [&] { f.chart->BottomAxis.LabelsFont.Height = -20; }},
        {"left font", [&] { f.chart->LeftAxis.LabelsFont.Height = -16; }},
        {"bottom angle", [&] { f.chart->BottomAxis.LabelsAngle = 90; }},
        {"left angle", [&] { f.chart->LeftAxis.LabelsAngle = 0; }},
        {"decimal separator", [&] { f.chart->setDecimalSeparator(','); }},
        {"size", [&] { f.size = QSize(150, 600); }},
        {"range",
         [&] {
             f.chart->zoomTo({{0, 7.25e6}, {-1.5, 2.5}});
         }},
        {"the view before",
         [&] {
             f.chart->zoomTo({{0, 7.25}, {-1.5, 2.5}});
         }},
    };
    for (const auto& [what, change] : changes) {
        f.layout();
        change();
        ChartScene scene = f.chart->scene();
        scene.texts = nullptr;
        const ChartLayout fresh = layOutChart(scene, QRect(QPoint(0, 0), f.size));
        const ChartLayout kept = f.layout();
        ASSERT_EQ(kept.axes.size(), fresh.axes.size()) << what;
        for (std::size_t i = 0; i < kept.axes.size(); ++i) {
            EXPECT_EQ(kept.axes[i].ticks.values, fresh.axes[i].ticks.values) << what;
            EXPECT_EQ(kept.axes[i].ticks.labels, fresh.axes[i].ticks.labels) << what;
            EXPECT_EQ(kept.axes[i].ticks.scale, fresh.axes[i].ticks.scale) << what;
        }
        EXPECT_EQ(f.render(), freshFrame(f)) << what;
    }
}
