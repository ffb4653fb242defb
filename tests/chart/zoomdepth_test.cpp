#include <gtest/gtest.h>

#include <functional>

#include "chart/view/zoompan.h"
#include "chartevents.h"

namespace {

double spanOf(AxisRange r) {
    return r.Max - r.Min;
}

}  // namespace

// The sample chart zoomed in as far as "+", the wheel or a box go: both axes stop together at
// the narrowest view, and both still tell their values with at least three short labels.
TEST(ZoomDepth, KeysWheelAndBoxStopOnBothAxesAtOnce) {
    struct Case {
        const char* name;
        std::function<void(MouseChart&)> zoomIn;
    };
    const Case cases[] = {
        {"+", [](MouseChart& f) { key(f.chart, Qt::Key_Plus); }},
        {"the wheel", [](MouseChart& f) { wheel(f.chart, f.at(0.37, 0.41), 120); }},
        {"a box",
         [](MouseChart& f) {
             const QRect& p = f.layout().plot;
             drag(f.chart, Qt::LeftButton, p.center() - QPoint(40, 30),
                  p.center() + QPoint(40, 30));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseChart f;
        f.chart->resize(f.size);
        for (int i = 0; i < 400; ++i)
            c.zoomIn(f);
        const AxisRange x = *f.chart->bottomAxisRange(), y = *f.chart->leftAxisRange();
        // One axis sits at its narrowest; the other shrank as much (the box keeps its shape).
        EXPECT_GE(spanOf(x), narrowestSpan(x) * (1 - 1e-9));
        EXPECT_GE(spanOf(y), narrowestSpan(y) * (1 - 1e-9));
        EXPECT_TRUE(spanOf(x) < narrowestSpan(x) * 1.01 || spanOf(y) < narrowestSpan(y) * 1.01);
        const ChartLayout l = f.layout();
        for (const AxisLayout& a : l.axes) {
            EXPECT_GE(a.labels.size(), 3u);
            for (const PlacedText& t : a.labels)
                EXPECT_LE(t.text.size(), 8) << t.text.toStdString();
        }
        // Going on zooms no further (a box may still move the view by its rounding to pixels).
        c.zoomIn(f);
        EXPECT_NEAR(spanOf(*f.chart->bottomAxisRange()), spanOf(x), spanOf(x) * 1e-2);
        EXPECT_NEAR(spanOf(*f.chart->leftAxisRange()), spanOf(y), spanOf(y) * 1e-2);
    }
}
