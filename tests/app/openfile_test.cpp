// Open, Open Recent, Reload, Follow and a dropped file, as the window runs them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <fstream>

#include "app/tform1.h"
#include "chart/data/tcolor.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "errorboxwatcher.h"
#include "formfixture.h"

namespace {

// Runs the event loop until `state` holds; the deadline only ends a test that would hang.
template <class State>
bool waitFor(State state) {
    // The deadline is 60000 milliseconds. The loop tests the state before it processes anything,
    // so a state that already holds costs no event pass.
    const QDeadlineTimer deadline(60000);
    while (!state() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Asks once more instead of reporting a timeout, so a state reached in the last pass still
    // counts when the deadline ran out in that same pass.
    return state();
}

class OpenTest : public FormTest {
  protected:
    // Replaces the file with exactly these bytes: opening without the append flag truncates, and
    // binary mode leaves line ends alone. The stream is a temporary that closes at the end of the
    // statement, so the content is on disk before the next call reads it.
    void write(const QString& name, const std::string& bytes) {
        std::ofstream(pathOf(name).toStdString(), std::ios::binary) << bytes;
    }
    // Emits the signal the menu gives on opening, so the entries are brought up to date without a
    // popup on screen. Call it before indexing the menu's actions.
    QStringList recentShown() {
        emit form().OpenRecent1->aboutToShow();
        QStringList names;
        for (QAction* a : form().OpenRecent1->actions())
            names << a->text();
        return names;
    }
};

TEST_F(OpenTest, ReadsTheFileIntoTheLowerChartInItsSeriesColours) {
    // The first line names the columns. X comes from "t", so three columns make two series, named
    // after the second and third.
    write(QStringLiteral("run.csv"), "t,speed,load\n0,1,5\n1,2,6\n2,3,7\n");
    ErrorBoxWatcher watcher;
    form().openFile(pathOf(QStringLiteral("run.csv")));
    EXPECT_TRUE(watcher.seen().empty());
    TChart& chart = *form().Chart2;
    ASSERT_EQ(chart.SeriesCount(), 2);
    EXPECT_EQ(chart.Series(0)->objectName(), QStringLiteral("speed"));
    EXPECT_EQ(chart.Series(1)->objectName(), QStringLiteral("load"));
    EXPECT_EQ(chart.Series(0)->SeriesColor(), clRed);
    EXPECT_EQ(chart.Series(1)->SeriesColor(), clGreen);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(chart.Series(k)->Count(), 3u);
        // An opened file draws in plain series colours, unlike Load, which gives the points of
        // series k the colour 255 + k.
        EXPECT_EQ(chart.Series(k)->SegmentColor(2), chart.Series(k)->SeriesColor());
        // The third row is 2,3,7. Load would add the series index to Y and make the second value
        // 8; here it must stay 7.
        EXPECT_EQ(chart.Series(k)->YValues().values()[2], k == 0 ? 3 : 7);  // no shift
    }
    EXPECT_EQ(chart.Title.Text, QStringList{QStringLiteral("run.csv")});
    EXPECT_TRUE(form().Reload1->isEnabled());
    EXPECT_EQ(form().openedFile(), pathOf(QStringLiteral("run.csv")));
}

TEST_F(OpenTest, ABadValueShowsItsPlaceAndLeavesTheChartEmpty) {
    write(QStringLiteral("bad.csv"), "x,y\n1,2\n2,3\n3,4\n4,five\n");
    ErrorBoxWatcher watcher;
    form().openFile(pathOf(QStringLiteral("bad.csv")));
    ASSERT_EQ(watcher.seen().size(), 1u);
    expectErrorBoxLook(watcher.seen()[0]);
    EXPECT_EQ(watcher.seen()[0].text,
              QStringLiteral("Line 5, column 2 of \"bad.csv\": \"five\" is not a number."));
    // Three good rows precede the bad one, and none of them may stay on the chart.
    EXPECT_EQ(form().Chart2->SeriesCount(), 0);
}

TEST_F(OpenTest, ReloadReadsTheFileAgain) {
    write(QStringLiteral("a.tsv"), "1\t2\n");
    form().openFile(pathOf(QStringLiteral("a.tsv")));
    // Rewrites the whole file with one more row, so a count of 2 can only come from a second
    // reading; 3 would mean the rows were added to the old ones.
    write(QStringLiteral("a.tsv"), "1\t2\n3\t4\n");
    form().Reload1->trigger();
    ASSERT_EQ(form().Chart2->SeriesCount(), 1);
    EXPECT_EQ(form().Chart2->Series(0)->Count(), 2u);
}

TEST_F(OpenTest, LoadAfterOpenIsLoadAsBefore) {
    write(QStringLiteral("a.csv"), "1,2\n");
    form().openFile(pathOf(QStringLiteral("a.csv")));
    // Load reads what Save wrote, so Save has to run first. Its three series replace the single
    // one from a.csv.
    form().Save1->trigger();
    form().Load1->trigger();
    TChart& chart = *form().Chart2;
    ASSERT_EQ(chart.SeriesCount(), 3);
    EXPECT_EQ(chart.Series(0)->ValueColor(0), static_cast<TColor>(255));
    // Load takes back what opening set: the title is one empty line again, and with no opened file
    // there is nothing to reload.
    EXPECT_EQ(chart.Title.Text, QStringList{QString()});
    EXPECT_FALSE(form().Reload1->isEnabled());
}

TEST_F(OpenTest, RecentFilesKeepTheLastEightAndDropAVanishedOne) {
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("f%1.csv").arg(i);
        write(name, "1,2\n");
        form().openFile(pathOf(name));
    }
    QStringList shown = recentShown();
    ASSERT_EQ(shown.size(), 8);
    // Newest comes first, so after f0 to f9 the entries run from f9 down to f2, and f0 and f1 have
    // dropped out.
    EXPECT_EQ(shown[0], pathOf(QStringLiteral("f9.csv")));
    EXPECT_EQ(shown[7], pathOf(QStringLiteral("f2.csv")));

    ASSERT_TRUE(QFile::remove(pathOf(QStringLiteral("f5.csv"))));
    ErrorBoxWatcher watcher;
    // Entry 4 is f5, counting down from f9 at 0. The actions are those left by the recentShown()
    // call above, made while f5 still existed.
    form().OpenRecent1->actions()[4]->trigger();
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].text,
              QStringLiteral("\"%1\" no longer exists; it is taken off the recent files.")
                  .arg(pathOf(QStringLiteral("f5.csv"))));
    shown = recentShown();
    EXPECT_EQ(shown.size(), 7);
    EXPECT_FALSE(shown.contains(pathOf(QStringLiteral("f5.csv"))));

    // Kept between runs: a new window shows the same list.
    TForm1 second;
    // The first window is still open here, so the shortened list has to be available to others
    // before that window closes.
    emit second.OpenRecent1->aboutToShow();
    EXPECT_EQ(second.OpenRecent1->actions().size(), 7);
}

TEST_F(OpenTest, AFileDroppedOnTheWindowOpens) {
    // Semicolons separate the columns here, which leaves the comma as decimal sign: the row reads
    // as X 1 and Y 2.5.
    write(QStringLiteral("dropped.csv"), "x;y\n1;2,5\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pathOf(QStringLiteral("dropped.csv")))});
    // Both events only point to the data, so it has to outlive them. The enter event goes first,
    // as in a real drag, and must be accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &drop);
    ASSERT_TRUE(waitFor([&] { return form().Chart2->SeriesCount() == 1; }));
    EXPECT_EQ(form().Chart2->Series(0)->YValues().values()[0], 2.5);
    EXPECT_EQ(form().Chart2->Title.Text, QStringList{QStringLiteral("dropped.csv")});
}

TEST_F(OpenTest, FollowShowsAppendedLinesAndAZoomedViewStays) {
    write(QStringLiteral("log.csv"), "t,v\n0,0\n1,1\n");
    form().openFile(pathOf(QStringLiteral("log.csv")), true);
    EXPECT_TRUE(form().Follow1->isChecked());
    TChart& chart = *form().Chart2;
    ASSERT_EQ(chart.SeriesCount(), 1);
    // Appends rather than calling write(), which would truncate the file and test a replacement
    // instead of growth.
    std::ofstream(pathOf(QStringLiteral("log.csv")).toStdString(), std::ios::app) << "2,4\n";
    // The timer finds the line on its own; the test waits for the state, not for a time.
    ASSERT_TRUE(waitFor([&] { return chart.Series(0)->Count() == 3; }));
    EXPECT_EQ(chart.automaticBottomRange()->Max, 2);  // the automatic view shows everything

    chart.zoomTo({.x = {.Min = 0, .Max = 1}, .y = {.Min = 0, .Max = 1}});
    std::ofstream(pathOf(QStringLiteral("log.csv")).toStdString(), std::ios::app) << "3,9\n";
    ASSERT_TRUE(waitFor([&] { return chart.Series(0)->Count() == 4; }));
    EXPECT_TRUE(chart.zoomed());
    // The new row lies at X 3, outside the zoomed range of 0 to 1. A view that followed the data
    // would now end at 3.
    EXPECT_EQ(chart.bottomAxisRange()->Max, 1);

    // Replaced by a shorter file: read again from its start.
    write(QStringLiteral("log.csv"), "t,v\n7,7\n");
    // The file shrinks from 20 bytes to 8. Going from four points to one shows that the old rows
    // were dropped, not added to.
    ASSERT_TRUE(waitFor([&] { return chart.Series(0)->Count() == 1; }));
    EXPECT_EQ(chart.Series(0)->XValues().values()[0], 7);
}

}  // namespace
