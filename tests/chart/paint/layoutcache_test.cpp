#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/paint/chartlayout.h"
#include "tests/support/decimal.h"
#include "tests/support/qt/styledchart.h"

namespace {

// What a layout places, as text: the plot, the legend and its rows, each axis' labels and scale.
std::string placed(const ChartLayout& l) {
    std::string out;
    const auto rect = [&](const QRectF& r) {
        out += decimal(r.x()) + ',' + decimal(r.y()) + ',' + decimal(r.width()) + ',' +
               decimal(r.height()) + ' ';
    };
    rect(l.plot);
    rect(l.legend);
    for (const LegendRowLayout& row : l.legendRows)
        out += row.entry.text.toStdString() + (row.entry.hidden ? "(hidden)|" : "|");
    for (const AxisLayout& axis : l.axes) {
        for (const PlacedText& t : axis.labels) {
            out += t.text.toStdString() + '@';
            rect(t.box);
        }
        out += axis.scale.text.toStdString() + ' ';
    }
    return out;
}

}  // namespace

// The chart keeps the layout of its last frame for the handlers that follow; each change, also
// one the chart is not told of, lays it out again.
TEST(LayoutCache, AChangeOfAnythingTheLayoutReadsLaysItOutAgain) {
    struct Case {
        const char* name;
        std::function<void(SampleChart&)> change;
    };
    const std::vector<Case> cases = {
        {"label font", [](SampleChart& f) { f.chart->LeftAxis.LabelsFont.Height = -20; }},
        {"label angle", [](SampleChart& f) { f.chart->BottomAxis.LabelsAngle = 90; }},
        {"title",
         [](SampleChart& f) {
             f.chart->Title.Text = {"A", "B"};
         }},
        {"series name", [](SampleChart& f) { f.series2->setObjectName("Renamed"); }},
        {"hidden series", [](SampleChart& f) { f.series3->setVisible(false); }},
        {"more points", [](SampleChart& f) { f.series1->AddXY(1000, 50); }},
        {"view",
         [](SampleChart& f) {
             f.chart->zoomTo({{10, 20}, {-1, 1}});
         }},
        {"size", [](SampleChart& f) { f.size = QSize(300, 200); }},
    };
    for (const Case& c : cases) {
        SampleChart f;
        const std::string before = placed(f.layout());
        f.render();  // the frame keeps its layout
        c.change(f);
        const ChartLayout kept = f.layout();
        EXPECT_NE(placed(kept), before) << c.name;
        EXPECT_EQ(placed(kept), placed(layOutChart(f.chart->scene(), QRect(QPoint(), f.size))))
            << c.name;
    }
}
