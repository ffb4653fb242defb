#include <gtest/gtest.h>

#include <QChildEvent>
#include <QObject>
#include <QWidget>
#include <vector>

#include "chart/destroyseries.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"

namespace {

struct Point {
    double x, y;
};

std::vector<Point> pointsOf(const TChartSeries& s) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < s.Count(); ++i)
        out.push_back({s.XValues()[i], s.YValues()[i]});
    return out;
}

}  // namespace

TEST(SeriesOrder, PointsStayAscendingInXWithEqualXInInsertionOrder) {
    QObject owner;
    TLineSeries s(&owner);
    // Y records the order of addition.
    for (Point p :
         std::vector<Point>{{5, 0}, {1, 1}, {3, 2}, {3, 3}, {1, 4}, {9, 5}, {-2, 6}, {3, 7}})
        s.AddXY(p.x, p.y);

    const std::vector<Point> got = pointsOf(s);
    const std::vector<Point> want = {{-2, 6}, {1, 1}, {1, 4}, {3, 2},
                                     {3, 3},  {3, 7}, {5, 0}, {9, 5}};
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "at " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "at " << i;
    }
}

TEST(SeriesOrder, ColoursAndLabelsMoveWithTheirPoints) {
    QObject owner;
    TLineSeries s(&owner);
    s.AddXY(2, 0, {}, 0x000102);
    s.AddXY(1, 0, QStringLiteral("one"), 0x000101);
    s.AddXY(3, 0);

    EXPECT_EQ(s.ValueColor(0), 0x000101u);
    EXPECT_EQ(s.ValueColor(1), 0x000102u);
    EXPECT_EQ(s.ValueColor(2), clDefault);
    EXPECT_EQ(s.Label(0), QStringLiteral("one"));
    EXPECT_TRUE(s.Label(1).isEmpty());
    EXPECT_TRUE(s.Label(2).isEmpty());
}

TEST(SeriesOrder, ClearRemovesEverythingAndResetsTheRange) {
    QObject owner;
    TFastLineSeries s(&owner);
    s.AddXY(1, -7);
    s.AddXY(2, 9);
    EXPECT_EQ(s.YValues().MinValue(), -7);
    EXPECT_EQ(s.YValues().MaxValue(), 9);

    s.Clear();
    EXPECT_EQ(s.Count(), 0u);
    s.AddXY(4, 3);
    EXPECT_EQ(s.YValues().MinValue(), 3);
    EXPECT_EQ(s.YValues().MaxValue(), 3);
    EXPECT_EQ(s.XValues().MinValue(), 4);
}

TEST(SeriesOrder, BulkAppendPlacesPointsAsOneByOne) {
    QObject owner;
    TLineSeries one(&owner), bulk(&owner);
    const std::vector<double> xs = {5, 1, 3, 3, 1, 9, -2, 3};
    const std::vector<double> ys = {0, 1, 2, 3, 4, 5, 6, 7};
    one.AddXY(4, -1);
    bulk.AddXY(4, -1);
    for (std::size_t i = 0; i < xs.size(); ++i)
        one.AddXY(xs[i], ys[i], {}, 0x000101);
    bulk.AddXYs(xs, ys, 0x000101);

    ASSERT_EQ(bulk.Count(), one.Count());
    for (std::size_t i = 0; i < one.Count(); ++i) {
        EXPECT_EQ(bulk.XValues()[i], one.XValues()[i]) << "at " << i;
        EXPECT_EQ(bulk.YValues()[i], one.YValues()[i]) << "at " << i;
        EXPECT_EQ(bulk.ValueColor(i), one.ValueColor(i)) << "at " << i;
    }
    EXPECT_EQ(bulk.YValues().MinValue(), -1);
    EXPECT_EQ(bulk.YValues().MaxValue(), 7);
}

TEST(SeriesOrder, LabelsStayWithTheirPointsWhenABatchGoesBeforeThem) {
    QObject owner;
    TLineSeries s(&owner);
    s.AddXY(2, 0, QStringLiteral("two"));
    const std::vector<double> xs = {3, 1, 2}, ys = {0, 0, 0};
    s.AddXYs(xs, ys);

    ASSERT_EQ(s.Count(), 4u);
    EXPECT_EQ(s.XValues()[1], 2);
    EXPECT_EQ(s.Label(1), QStringLiteral("two"));
    for (std::size_t i : {0, 2, 3})
        EXPECT_TRUE(s.Label(i).isEmpty()) << i;
}

namespace {

// Counts the children its object loses, and which.
struct ChildWatch : QObject {
    std::vector<QObject*> removed;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ChildRemoved)
            removed.push_back(static_cast<QChildEvent*>(e)->child());
        return false;
    }
};

}  // namespace

// All series at once, as many one by one from position 0: off the chart and out of the owner,
// whose other children stay in their order; the palette starts again.
TEST(SeriesOrder, DestroyingAllSeriesLeavesTheOwnersOtherChildren) {
    QWidget window;
    auto* chart = new TChart(&window);
    auto* before = new QObject(&window);
    std::vector<QObject*> series;
    for (int k = 0; k < 20; ++k) {
        auto* s = new TLineSeries(&window);
        s->setParentChart(chart);
        s->AddXY(k, k);
        series.push_back(s);
    }
    auto* after = new QObject(&window);
    QObject otherOwner;
    auto* elsewhere = new TLineSeries(&otherOwner);
    elsewhere->setParentChart(chart);
    ChildWatch watch;
    window.installEventFilter(&watch);

    destroyAllSeries(*chart);
    EXPECT_EQ(chart->SeriesCount(), 0);
    EXPECT_EQ(window.children(), (QObjectList{chart, before, after}));
    EXPECT_TRUE(otherOwner.children().isEmpty());
    EXPECT_EQ(watch.removed, series);

    auto* fresh = new TLineSeries(&window);
    fresh->setParentChart(chart);
    EXPECT_EQ(fresh->SeriesColor(), clRed) << "the palette starts again";
    destroyAllSeries(*chart);
    destroyAllSeries(*chart);
    EXPECT_EQ(window.children(), (QObjectList{chart, before, after}));
}

// Series that all a holder holds go with it, in chart order, and the holder leaves its owner;
// a holder that holds more than the chart's series keeps what is not on the chart.
TEST(SeriesOrder, DestroyingAllSeriesTakesAWholeHolderWithThem) {
    QWidget window;
    auto* chart = new TChart(&window);
    auto* before = new QObject(&window);
    auto* whole = new TSeriesHolder(&window);
    auto* partial = new TSeriesHolder(&window);
    auto* offChart = new TLineSeries(partial);
    std::vector<int> destroyed;
    const auto add = [&](QObject* owner, int k) {
        auto* s = new TLineSeries(owner);
        s->setParentChart(chart);
        QObject::connect(s, &QObject::destroyed, [&destroyed, k] { destroyed.push_back(k); });
    };
    add(whole, 0);
    add(partial, 1);
    add(whole, 2);
    add(&window, 3);
    add(whole, 4);
    ChildWatch watch;
    window.installEventFilter(&watch);

    destroyAllSeries(*chart);
    EXPECT_EQ(chart->SeriesCount(), 0);
    EXPECT_EQ(destroyed, (std::vector<int>{0, 2, 4, 1, 3}));
    EXPECT_EQ(window.children(), (QObjectList{chart, before, partial}));
    EXPECT_EQ(partial->children(), (QObjectList{offChart}));
    EXPECT_EQ(watch.removed.size(), 2u) << "the whole holder and the window's own series";
}

namespace {

void expectDefaultValueLists(const TChartSeries& s) {
    EXPECT_EQ(s.XValues().Name(), QStringLiteral("X"));
    EXPECT_EQ(s.XValues().Order(), TChartListOrder::loAscending);
    EXPECT_EQ(s.YValues().Name(), QStringLiteral("Y"));
    EXPECT_EQ(s.YValues().Order(), TChartListOrder::loNone);
    for (const TChartValueList& list : {s.XValues(), s.YValues()}) {
        EXPECT_EQ(list.Multiplier(), 1);
        EXPECT_FALSE(list.DateTime());
    }
}

}  // namespace

// The settings a series keeps apart once one is changed read as the defaults before, and the
// change of one leaves the others at theirs.
TEST(SeriesSettings, EachChangeLeavesTheOtherSettingsAtTheirDefaults) {
    const std::vector<std::pair<const char*, void (*)(TChartSeries&)>> changes = {
        {"none", [](TChartSeries&) {}},
        {"line width", [](TChartSeries& s) { s.setLinePenWidth(3); }},
        {"marks", [](TChartSeries& s) { s.setMarks({.Visible = true, .ArrowLength = 2}); }},
        {"a label", [](TChartSeries& s) { s.AddXY(1, 1, QStringLiteral("one")); }},
        {"X's name", [](TChartSeries& s) { s.XValues().setName(QStringLiteral("time")); }},
        {"Y's multiplier", [](TChartSeries& s) { s.YValues().setMultiplier(2); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        QObject owner;
        TLineSeries s(&owner);
        change(s);
        const std::string_view what = name;
        if (what != "line width") {
            EXPECT_EQ(s.LinePen(), TChartPen{});
        }
        if (what != "marks") {
            EXPECT_FALSE(s.Marks().Visible);
            EXPECT_EQ(s.Marks().ArrowLength, 8);
        }
        if (what == "X's name") {
            EXPECT_EQ(s.XValues().Name(), QStringLiteral("time"));
            EXPECT_EQ(s.YValues().Name(), QStringLiteral("Y"));
        } else if (what == "Y's multiplier") {
            EXPECT_EQ(s.YValues().Multiplier(), 2);
            EXPECT_EQ(s.XValues().Multiplier(), 1);
        } else {
            expectDefaultValueLists(s);
        }
        EXPECT_TRUE(s.Label(s.AddXY(0, 0)).isEmpty());
    }
}

// The pen's colour is the series colour; its width and style are its own.
TEST(SeriesSettings, TheLinePenFollowsTheSeriesColourAndKeepsItsWidth) {
    QObject owner;
    TFastLineSeries s(&owner);
    s.setSeriesColor(clGreen);
    EXPECT_EQ(s.LinePen(), (TChartPen{.Color = clGreen}));
    s.setLinePenWidth(2);
    s.setSeriesColor(clYellow);
    EXPECT_EQ(s.LinePen(), (TChartPen{.Color = clYellow, .Width = 2}));
    const TChartPen dotted{.Color = clRed, .Width = 1, .Style = Qt::DotLine};
    s.setLinePen(dotted);
    EXPECT_EQ(s.LinePen(), dotted);
    EXPECT_EQ(s.SeriesColor(), clYellow);
    s.setLinePen(TChartPen{.Color = clBlue});
    EXPECT_EQ(s.LinePen(), (TChartPen{.Color = clBlue})) << "back to the default style";
}

// An ascending X is a setting too: a series set to keep its points in the order added does so.
TEST(SeriesSettings, AnUnorderedXKeepsThePointsAsAdded) {
    QObject owner;
    TLineSeries s(&owner);
    s.XValues().setOrder(TChartListOrder::loNone);
    s.AddXY(3, 0);
    s.AddXY(1, 1);
    const std::vector<double> xs = {2, 0}, ys = {2, 3};
    s.AddXYs(xs, ys);
    const std::vector<Point> got = pointsOf(s);
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].y, static_cast<double>(i)) << "at " << i;
}

// Clearing gives the labels back; a label after it starts them again.
TEST(SeriesSettings, ClearDropsTheLabels) {
    QObject owner;
    TLineSeries s(&owner);
    s.AddXY(1, 1, QStringLiteral("one"));
    s.Clear();
    s.AddXY(2, 2);
    s.AddXY(3, 3, QStringLiteral("three"));
    EXPECT_TRUE(s.Label(0).isEmpty());
    EXPECT_EQ(s.Label(1), QStringLiteral("three"));
}

// Before any colour the pen is the default black one, while the series has no colour of its own.
TEST(SeriesSettings, ANewSeriesHasTheDefaultPen) {
    QObject owner;
    TLineSeries s(&owner);
    EXPECT_EQ(s.SeriesColor(), clDefault);
    EXPECT_EQ(s.LinePen(), TChartPen{});
    s.setLinePen(TChartPen{.Color = clDefault});
    EXPECT_EQ(s.LinePen().Color, clDefault);
    s.setSeriesColor(clRed);
    EXPECT_EQ(s.LinePen().Color, clRed);
}

// A chart may hold a million series of which most change nothing but their colour: the object is
// the QObject, its chart, one pointer to its points and settings, and its colour and flags.
TEST(SeriesSettings, ASeriesWithoutPointsIsSmall) {
    static_assert(sizeof(TLineSeries) <= sizeof(QObject) + 3 * sizeof(void*));
    TLineSeries s(nullptr);
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_TRUE(s.XValues().values().empty());
    EXPECT_FALSE(s.YValues().HasRange());
    EXPECT_TRUE(s.Points().colorRuns().empty());
    s.AddXY(1, 2);
    s.Clear();
    EXPECT_EQ(s.Count(), 0u);
    s.AddXY(3, 4);
    EXPECT_EQ(s.XValues().MinValue(), 3);
}

// A small reserve of a series that then takes its points from a shared column puts their Y behind
// the series' body: whether the points stay within that room, fill it, outgrow it, come one by one
// or after a Clear, the series holds what AddXYs with the same values would give.
TEST(SeriesSettings, ASmallReserveHoldsWhatTheSeriesTakesFromASharedColumn) {
    const struct {
        const char* name;
        std::size_t reserved;
        std::vector<std::size_t> takes;  // lines per append of the column
        bool clearFirst;
    } rows[] = {
        {"within the room", 8, {3, 2}, false},
        {"filling the room", 5, {5}, false},
        {"outgrowing the room", 4, {3, 3, 9}, false},
        {"one line at a time", 6, {1, 1, 1, 1, 1, 1, 1}, false},
        {"after a Clear", 5, {4, 4}, true},
        {"past the small size", 31, {20, 20}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QObject owner;
        TLineSeries shared(&owner), plain(&owner);
        shared.reserve(row.reserved);
        if (row.clearFirst) {
            shared.AddXY(-1, -1);
            shared.Clear();
        }
        const SharedColumn::Ref column = SharedColumn::make();
        double next = 0;
        for (std::size_t n : row.takes) {
            std::vector<double> xs, ys;
            for (std::size_t i = 0; i < n; ++i, ++next) {
                xs.push_back(next);
                ys.push_back(100 - 3 * next);
            }
            const SharedColumn::Appended lines = column->append(xs);
            shared.AddSharedXYs(column, lines, ys, 255);
            plain.AddXYs(xs, ys, 255);
        }
        const std::vector<Point> got = pointsOf(shared), want = pointsOf(plain);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << i;
            EXPECT_EQ(got[i].y, want[i].y) << i;
        }
        EXPECT_EQ(shared.YValues().MinValue(), plain.YValues().MinValue());
        EXPECT_EQ(shared.YValues().MaxValue(), plain.YValues().MaxValue());
        EXPECT_EQ(shared.ValueColor(got.size() - 1), 255);
    }
}
