/*
 * Checks the legend's rows through the layout alone, without rendering a frame. A chart with one
 * series gets a row per point value, while one with several gets a row per series. Each call to
 * layout() follows the chart's current size and separators, so a test can change these and ask
 * again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/view/numberformat.h"
#include "tests/support/qt/styledchart.h"

TEST(ChartPaint, SingleSeriesLegendListsTheFirstValuesThatFit) {
    StyledChart f;
    auto* s = f.add<TLineSeries>();
    for (int i = 0; i < 1000; ++i)
        s->AddXY(i, i * 1234.5678 - 20000);
    const ChartLayout l = f.layout();
    const std::size_t rows = l.legendRows.size();
    // Both bounds matter: the checks below index rows 0 and 1, and fewer rows than points shows
    // that the height cut the list.
    ASSERT_GE(rows, 10u);
    ASSERT_LT(rows, 1000u);
    for (std::size_t i = 0; i < rows; ++i) {
        EXPECT_EQ(l.legendRows[i].entry.text, formatLegendValue(s->YValues()[i], {}) + ' ') << i;
    }
    EXPECT_EQ(l.legendRows[0].entry.text.toStdString(), "-20,000 ");
    // Point 1 is 1234.5678 - 20000 = -18765.4322, shown with three decimals.
    EXPECT_EQ(l.legendRows[1].entry.text.toStdString(), "-18,765.432 ");
    // As many rows as the chart's height holds: one more would not fit.
    const int rowHeight = qRound(l.legendRows[1].text.top() - l.legendRows[0].text.top());
    EXPECT_LE(l.legend.bottom(), l.bounds.bottom());
    // The room left below the legend must be under about one and a half rows.
    EXPECT_GT(l.legend.bottom() + rowHeight, l.bounds.bottom() - rowHeight / 2);

    f.size.setHeight(200);
    EXPECT_LT(f.layout().legendRows.size(), rows);

    // Fewer points than room: one row each.
    StyledChart few;
    auto* t = few.add<TFastLineSeries>();
    for (double y : {4.0, -2.16840434497101e-19, 0.279025894976501})
        t->AddXY(0, y);
    std::vector<std::string> texts;
    for (const LegendRowLayout& r : few.layout().legendRows)
        texts.push_back(r.entry.text.toStdString());
    // The tiny negative value rounds to zero and must not keep its minus sign.
    EXPECT_EQ(texts, (std::vector<std::string>{"4 ", "0 ", "0.279 "}));
}

TEST(ChartPaint, LegendNumbersFollowTheSeparatorInForce) {
    StyledChart f;
    auto* s = f.add<TFastLineSeries>();
    s->AddXY(0, 1234.5);
    s->AddXY(1, 2.25);
    f.chart->setDecimalSeparator(',');
    std::vector<std::string> texts;
    for (const LegendRowLayout& r : f.layout().legendRows)
        texts.push_back(r.entry.text.toStdString());
    // Setting only the decimal comma also turns the thousands separator into a point.
    EXPECT_EQ(texts, (std::vector<std::string>{"1.234,5 ", "2,25 "}));
    f.chart->setThousandSeparator(' ');
    EXPECT_EQ(f.layout().legendRows[0].entry.text.toStdString(), "1 234,5 ");
}

TEST(ChartPaint, SeriesWithoutNameAreListedByPosition) {
    StyledChart f;
    f.add<TLineSeries>();
    f.add<TLineSeries>(QStringLiteral("Named"));
    f.add<TLineSeries>();
    std::vector<std::string> texts;
    for (const LegendRowLayout& r : f.layout().legendRows)
        texts.push_back(r.entry.text.toStdString());
    // Positions count from zero and include named series, so the third is 2.
    EXPECT_EQ(texts, (std::vector<std::string>{"Series 0", "Named", "Series 2"}));
}
