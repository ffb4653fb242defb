#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <new>

#include "app/runhandler.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "errorboxwatcher.h"
#include "formfixture.h"
#include "printers.h"

// Running out of memory is an error like the others: a box, and the program goes on.
namespace {

TEST(OutOfMemory, AHandlerThatRunsOutShowsTheBox) {
    ErrorBoxWatcher watcher;
    runHandler([] { throw std::bad_alloc(); });
    ASSERT_EQ(watcher.seen().size(), 1u);
    expectErrorBoxLook(watcher.seen()[0]);
    EXPECT_EQ(watcher.seen()[0].text, QStringLiteral("Out of memory."));
}

using OutOfMemoryWindow = FormTest;

// A view of a single value gives the lower chart's axes lone labels, written by its value text in
// every frame; here that fails as an allocation would.
TEST_F(OutOfMemoryWindow, APaintOfTheLowerChartThatRunsOutEmptiesItAndShowsTheBox) {
    QFile file(pathOf("SaveChart.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1 2 3 \r\n");
    file.close();
    form().Load1->trigger();
    TChart& chart = *form().Chart2;
    ASSERT_EQ(chart.SeriesCount(), 2);

    chart.zoomTo(ChartView{{1, 1}, {2, 2}});
    ErrorBoxWatcher watcher;
    chart.setValueText([](double, char) -> std::string { throw std::bad_alloc(); });
    EXPECT_NO_THROW(chart.grab());
    QApplication::processEvents();
    ASSERT_EQ(watcher.seen().size(), 1u);
    expectErrorBoxLook(watcher.seen()[0]);
    EXPECT_EQ(watcher.seen()[0].text, QStringLiteral("Out of memory while drawing the chart."));
    EXPECT_EQ(chart.SeriesCount(), 0);
    EXPECT_TRUE(form().findChildren<TLineSeries*>().isEmpty()) << "the series are destroyed";

    form().Save1->trigger();  // the program goes on
    form().Load1->trigger();
    EXPECT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(chart.SeriesCount(), 3);
}

}  // namespace
