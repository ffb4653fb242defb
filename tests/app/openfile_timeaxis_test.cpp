// The lower chart's time axis: for a file of dates and times, and by "X as time" per file.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <fstream>

#include "app/tform1.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "errorboxwatcher.h"
#include "formfixture.h"
#include "tests/support/timezone.h"

namespace {

class OpenTimeTest : public FormTest {
  protected:
    // Truncates and writes the bytes unchanged. The temporary stream closes with the statement, so
    // the file is complete before openFile() reads it.
    void write(const QString& name, const std::string& bytes) {
        std::ofstream(pathOf(name).toStdString(), std::ios::binary) << bytes;
    }
    TChart& lower() { return *form().Chart2; }
    // Chooses "X as time" from the lower chart's menu.
    void chooseXAsTime() {
        // Opening the menu comes first, because the action is looked up in it and its visibility
        // is checked as the user would find it. Choosing the entry toggles it, so a second call
        // for the same file turns time off. A failed ASSERT leaves only this helper, not the
        // calling test.
        lower().openChartMenu(lower().mapToGlobal(QPoint(10, 10)));
        QMenu* menu = lower().findChild<QMenu*>(QStringLiteral("chartMenu"));
        QAction* time = menu->findChild<QAction*>(QStringLiteral("xAsTime"));
        ASSERT_NE(time, nullptr);
        ASSERT_TRUE(time->isVisible());
        menu->hide();
        time->trigger();
    }
    // Holds the zone at UTC while the fixture lives, so times written without a zone give the same
    // seconds on any machine.
    ScopedTimeZone utc_{"UTC"};
};

}  // namespace

TEST_F(OpenTimeTest, AFileOfDatesAndTimesGetsATimeAxis) {
    write(QStringLiteral("log.csv"),
          "time,temp\n2026-12-25T14:05:30.250,21.7\n"
          "2026-12-25T14:06:30.250,21.9\n2026-12-25T14:07:30.250,22\n");
    ErrorBoxWatcher watcher;
    form().openFile(pathOf(QStringLiteral("log.csv")));
    EXPECT_TRUE(watcher.seen().empty());
    ASSERT_EQ(lower().SeriesCount(), 1);
    // Seconds since 1970 in UTC: 20812 days make 1798156800, and 14:05:30 adds 50730. The .250 is
    // a quarter, which a double holds exactly, so plain equality works.
    EXPECT_EQ(lower().Series(0)->XValues().values()[0], 1798207530.25);
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Time);
    const ChartLayout l = lower().layoutFor(lower().rect());
    // The three rows lie within one day, whose date the axis gives as its scale text.
    EXPECT_EQ(l.axes.front().scale.text, QStringLiteral("2026-12-25"));
    // Load's file and the upper chart keep numbers.
    EXPECT_EQ(form().Chart1->xAxisKind(), AxisKind::Number);
    // Save provides the file that Load reads. Loading it must also undo the time axis the opened
    // file brought.
    form().Save1->trigger();
    form().Load1->trigger();
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Number);
}

TEST_F(OpenTimeTest, AMixedColumnIsABadValue) {
    // The first row makes X a column of dates. The number in the next row would be valid X in a
    // column of numbers, but is refused here.
    write(QStringLiteral("mixed.csv"), "t,v\n2026-12-25T14:05,1\n1798207530,2\n");
    ErrorBoxWatcher watcher;
    form().openFile(pathOf(QStringLiteral("mixed.csv")));
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].text.toStdString(),
              "Line 3, column 1 of \"mixed.csv\": \"1798207530\" is not a date and time.");
    EXPECT_EQ(lower().SeriesCount(), 0);
    // The failed file had begun with a date, yet the axis must not stay on time.
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Number);
}

TEST_F(OpenTimeTest, XAsTimeIsRememberedPerFile) {
    write(QStringLiteral("unix.csv"), "t,v\n1798207530,1\n1798207590,2\n");
    // Same content as unix.csv, so only the file's identity can explain a different axis.
    write(QStringLiteral("other.csv"), "t,v\n1798207530,1\n1798207590,2\n");
    form().openFile(pathOf(QStringLiteral("unix.csv")));
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Number);  // off by default
    chooseXAsTime();
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Time);

    // The choice made for unix.csv must neither carry over to this file nor be lost by opening it.
    form().openFile(pathOf(QStringLiteral("other.csv")));
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Number);
    form().openFile(pathOf(QStringLiteral("unix.csv")));
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Time);
    form().Reload1->trigger();
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Time);

    // Unchecked, the file opens on numbers again.
    chooseXAsTime();
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Number);
    form().openFile(pathOf(QStringLiteral("unix.csv")));
    EXPECT_EQ(lower().xAxisKind(), AxisKind::Number);
}

TEST_F(OpenTimeTest, OnlyAnOpenedFileOffersXAsTime) {
    form().Save1->trigger();
    form().Load1->trigger();
    ASSERT_EQ(lower().SeriesCount(), 3);
    lower().openChartMenu(lower().mapToGlobal(QPoint(10, 10)));
    QMenu* menu = lower().findChild<QMenu*>(QStringLiteral("chartMenu"));
    const QAction* time = menu->findChild<QAction*>(QStringLiteral("xAsTime"));
    // Either form will do: the entry may be absent from the menu or present but hidden.
    EXPECT_TRUE(time == nullptr || !time->isVisible());
    menu->hide();
}
