/*
 * Lays out charts whose values are too large, too close together or too deeply zoomed for plain
 * axis labels, and checks how each axis shortens them. Each case fills a series, optionally zooms,
 * and takes the finished layout. The labels and the scale text beside each axis are then checked
 * for length, distinctness and position, and finally all their boxes are compared pairwise.
 * Pictures are rendered only on request through an environment variable.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <vector>

#include "chart/view/zoompan.h"
#include "tests/support/qt/styledchart.h"

namespace {

struct Shown {
    // Also the picture's file name, so it must hold no character that a path does not allow.
    const char* name;
    std::vector<double> xs, ys;
    std::optional<ChartView> view;  // none: the automatic axes
    bool xScale, yScale;            // whether the axis needs a factor or an offset
};

// The boxes of all axes go into one list, so that texts of different axes are compared with each
// other too. An axis without a scale text adds no box for it.
std::vector<QRectF> boxesOf(const ChartLayout& l) {
    std::vector<QRectF> out;
    for (const AxisLayout& a : l.axes) {
        for (const PlacedText& t : a.labels)
            out.push_back(t.box);
        if (!a.scale.text.isEmpty())
            out.push_back(a.scale.box);
    }
    return out;
}

}  // namespace

// Close values, huge ones and the deepest zoom: each axis keeps at least three short, distinct
// labels, and what they share is written once beside the axis, clear of everything else.
TEST(AxisScalePaint, EveryAxisTellsItsScale) {
    const double deepX = narrowestSpan({150, 150});
    // In the first case X runs to 1000000300, ten digits where a label may have eight characters,
    // so X needs a scale; Y from 0 to 1 does not.
    for (const Shown& c : std::vector<Shown>{
             {"a billion and a little", {1e9, 1e9 + 300}, {0, 1}, {}, true, false},
             {"within 2E-12 of one", {0, 1}, {1 - 2e-12, 1 + 2e-12}, {}, false, true},
             {"near 1E20", {1e20, 3e22}, {2.1e21, 2.2e21}, {}, true, true},
             {"the deepest zoom",
              {0, 300},
              {-4, 4},
              ChartView{{150, 150 + deepX}, {-1e-12, 1e-12}},
              true,
              true},
         }) {
        SCOPED_TRACE(c.name);
        StyledChart f;
        auto* s = f.add<TFastLineSeries>(QStringLiteral("Series1"));
        f.add<TFastLineSeries>(QStringLiteral("Series2"));  // a legend of names, not values
        for (std::size_t i = 0; i < c.xs.size(); ++i)
            s->AddXY(c.xs[i], c.ys[i]);
        if (c.view)
            f.chart->zoomTo(*c.view);
        const ChartLayout l = f.layout();
        ASSERT_EQ(l.axes.size(), 2u);
        for (const AxisLayout& a : l.axes) {
            ASSERT_GE(a.labels.size(), 3u);
            // Checked both ways: a scale text has to be there where one is needed and absent where
            // plain labels do.
            EXPECT_EQ(a.scale.text.isEmpty(), !(a.vertical ? c.yScale : c.xScale));
            for (std::size_t i = 0; i < a.labels.size(); ++i) {
                EXPECT_LE(a.labels[i].text.size(), 8) << a.labels[i].text.toStdString();
                // Comparing neighbours is enough to catch labels shortened so far that two
                // successive ones read the same.
                if (i > 0) {
                    EXPECT_NE(a.labels[i].text, a.labels[i - 1].text);
                }
            }
            if (a.scale.text.isEmpty())
                continue;
            EXPECT_TRUE(QRectF(l.bounds).contains(a.scale.box)) << a.scale.text.toStdString();
            EXPECT_FALSE(a.scale.box.intersects(l.plot));
            EXPECT_FALSE(a.scale.box.intersects(l.legend));
        }
        const std::vector<QRectF> boxes = boxesOf(l);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " / " << j;
        }
        // Set to an existing directory, the variable makes each case leave a PNG there to look at;
        // a failed save does not fail the test.
        if (const char* dir = std::getenv("VEMOLIN_SCALE_PICTURES"))
            f.render().save(QString::fromLocal8Bit(dir) + '/' + c.name + ".png");
    }
}
