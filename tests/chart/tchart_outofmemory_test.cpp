#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <new>

#include "tests/support/qt/styledchart.h"

// Running out of memory in a paint or another event of the chart never leaves the event handler:
// the chart tells its window once, after the event.
namespace {

// A view of a single value gives both axes a lone label, written by the value text in every frame,
// which here fails as an allocation would.
struct FailingChart : StyledChart {
    int told = 0;
    FailingChart() {
        add<TLineSeries>()->AddXY(1, 2);
        chart->resize(size);
        chart->zoomTo(ChartView{{1, 1}, {2, 2}});
        chart->setValueText([](double, char) -> std::string { throw std::bad_alloc(); });
        QObject::connect(chart, &TChart::outOfMemory, [this] { ++told; });
    }
};

TEST(ChartOutOfMemory, APaintThatRunsOutTellsOnceAfterTheEvent) {
    FailingChart f;
    EXPECT_NO_THROW(f.chart->grab());
    EXPECT_NO_THROW(f.chart->grab());
    EXPECT_EQ(f.told, 0) << "not inside the paint";
    QApplication::processEvents();
    EXPECT_EQ(f.told, 1) << "once for both frames";

    EXPECT_NO_THROW(f.chart->grab());
    QApplication::processEvents();
    EXPECT_EQ(f.told, 2) << "again for a later frame";

    f.chart->setValueText({});
    EXPECT_NO_THROW(f.chart->grab());
    QApplication::processEvents();
    EXPECT_EQ(f.told, 2) << "a frame that fits says nothing";
}

TEST(ChartOutOfMemory, OtherEventsThatRunOutAreCaughtToo) {
    FailingChart f;
    // A press in the plot lays the chart out, which writes the lone labels.
    const QPointF at(f.size.width() / 2.0, f.size.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_NO_THROW(QApplication::sendEvent(f.chart, &press));
    QApplication::processEvents();
    EXPECT_EQ(f.told, 1);
}

}  // namespace
