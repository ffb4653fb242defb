#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "chart/tchart.h"
#include "tests/support/qt/styledchart.h"

namespace {

// A chart styled as the program's views: black panel, back-wall colour left unset.
struct BlackChart : StyledChart {
    QWidget& window = owner;

    TLineSeries* attachNew(TColor own = clDefault) { return add<TLineSeries>({}, own); }
};

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Lets the events through until `state` holds; false if it never does while events come.
bool waitFor(const std::function<bool()>& state) {
    for (int round = 0; round < 200 && !state(); ++round)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return state();
}

}  // namespace

// While changes are held the chart asks for no frame; when the last hold ends it asks for one,
// and shows what changed meanwhile.
TEST(HeldChanges, TheChartIsToldOnceTheLastHoldEnds) {
    BlackChart f;
    PaintCounter counter;
    f.chart->installEventFilter(&counter);
    f.window.resize(400, 300);
    f.chart->resize(400, 300);
    // Nothing but the changes asks for frames: no activation, no focus frame to draw.
    f.window.setAttribute(Qt::WA_ShowWithoutActivating);
    f.chart->setFocusPolicy(Qt::NoFocus);
    f.window.show();
    ASSERT_TRUE(waitFor([&] { return counter.paints > 0; }));
    QApplication::processEvents();
    const int before = counter.paints;
    {
        const TChart::HeldChanges outer(*f.chart);
        {
            const TChart::HeldChanges inner(*f.chart);
            const std::vector<double> xs = {1, 2, 3};
            f.attachNew()->AddXYs(xs, xs);
        }
        f.attachNew()->AddXY(5, 5);
        QApplication::processEvents();
        EXPECT_EQ(counter.paints, before) << "no frame while a hold lasts";
    }
    EXPECT_TRUE(waitFor([&] { return counter.paints > before; }));
    EXPECT_EQ(f.chart->SeriesCount(), 2);
    EXPECT_EQ(f.layout().legendRows.size(), 2u);
}

TEST(SeriesPalette, SeriesWithoutColourReceiveThePaletteInOrderThenRed) {
    BlackChart f;
    const std::vector<TColor> want = {clRed,     clGreen,  clYellow, clBlue,   clWhite, clGray,
                                      clFuchsia, clTeal,   clNavy,   clMaroon, clLime,  clOlive,
                                      clPurple,  clSilver, clAqua,   clRed,    clRed};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(f.attachNew()->SeriesColor(), want[i]) << "series " << i;
    }
    EXPECT_EQ(f.chart->SeriesCount(), 17);
}

TEST(SeriesPalette, OwnColourIsKeptAndTakenFromThePalette) {
    BlackChart f;
    EXPECT_EQ(f.attachNew(clGreen)->SeriesColor(), clGreen);
    EXPECT_EQ(f.attachNew(0x123456)->SeriesColor(), 0x123456u);
    EXPECT_EQ(f.attachNew()->SeriesColor(), clRed);
    EXPECT_EQ(f.attachNew()->SeriesColor(), clYellow);
}

TEST(SeriesPalette, DestroyingASeriesFreesItsColour) {
    BlackChart f;
    f.attachNew();
    TLineSeries* green = f.attachNew();
    f.attachNew();
    delete green;
    EXPECT_EQ(f.attachNew()->SeriesColor(), clGreen);
    EXPECT_EQ(f.attachNew()->SeriesColor(), clBlue);
}

TEST(SeriesOwnership, DestroyingASeriesLeavesItsChartAndItsOwnerAtOnce) {
    BlackChart f;
    TLineSeries* first = f.attachNew();
    TLineSeries* second = f.attachNew();
    QPointer<TLineSeries> watch(first);

    delete first;
    EXPECT_TRUE(watch.isNull());
    ASSERT_EQ(f.chart->SeriesCount(), 1);
    EXPECT_EQ(f.chart->Series(0), second);
    EXPECT_FALSE(f.window.children().contains(first));
}

TEST(SeriesOwnership, AttachingAppendsAndMovingBetweenChartsDetachesFirst) {
    BlackChart f;
    auto* other = new TChart(&f.window);
    TLineSeries* s = f.attachNew();
    f.attachNew();
    s->setParentChart(other);
    EXPECT_EQ(f.chart->SeriesCount(), 1);
    ASSERT_EQ(other->SeriesCount(), 1);
    EXPECT_EQ(other->Series(0), s);
    EXPECT_EQ(s->ParentChart(), other);
}

TEST(SeriesOwnership, SeriesOutlivingTheirChartDoNotTouchIt) {
    QWidget owner;
    auto* chart = new TChart;
    auto* s = new TLineSeries(&owner);
    s->setParentChart(chart);
    delete chart;
    EXPECT_EQ(s->ParentChart(), nullptr);
    delete s;  // must not reach the destroyed chart
}
