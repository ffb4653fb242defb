/*
 * Each test triggers Save or Load on a fresh window whose current directory is an empty folder,
 * then checks the file, the charts and the error boxes seen. The ErrorBoxWatcher has to exist
 * before the action is triggered, because a modal box keeps trigger() from returning until
 * something presses its button.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "errorboxwatcher.h"
#include "formfixture.h"
#include "printers.h"

// The menu commands as the user meets them: through the menu's actions, with failures shown in
// the error box and the window going on afterwards.
namespace {

using CommandTest = FormTest;

TEST_F(CommandTest, SaveThenLoadFillsTheLowerChart) {
    ErrorBoxWatcher watcher;
    form().Save1->trigger();
    // QFileInfo gives size 0 for a file that does not exist, so this also fails when nothing was
    // saved.
    EXPECT_EQ(QFileInfo(pathOf("SaveChart.txt")).size(), 17319);
    form().Load1->trigger();
    EXPECT_TRUE(watcher.seen().empty());

    TChart& chart = *form().Chart2;
    ASSERT_EQ(chart.SeriesCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(qobject_cast<TLineSeries*>(chart.Series(k)), nullptr);
        EXPECT_EQ(chart.Series(k)->parent()->parent(), &form())
            << "owned by the window, through the holder of the Load's series";
        EXPECT_EQ(chart.Series(k)->Count(), 301u);
    }
    // If the second Load kept the series of the first, the count would be 6.
    form().Load1->trigger();  // again: the old series go first
    EXPECT_EQ(chart.SeriesCount(), 3);
}

TEST_F(CommandTest, LoadWithoutFileShowsTheOpenErrorAndSaveStillWorks) {
    ErrorBoxWatcher watcher;
    form().Load1->trigger();
    ASSERT_EQ(watcher.seen().size(), 1u);
    const auto& box = watcher.seen()[0];
    expectErrorBoxLook(box);
    EXPECT_EQ(box.caption, QStringLiteral("app_window_tests"));
    EXPECT_EQ(box.text, QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                            .arg(pathOf("SaveChart.txt")));
    EXPECT_EQ(form().Chart2->SeriesCount(), 0);

    form().Save1->trigger();
    EXPECT_EQ(watcher.seen().size(), 1u) << "no second box";
    EXPECT_EQ(QFileInfo(pathOf("SaveChart.txt")).size(), 17319);
}

TEST_F(CommandTest, LoadOfAnEmptyFileAddsNoFullStopAfterTheBracket) {
    QFile empty(pathOf("SaveChart.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    ErrorBoxWatcher watcher;
    form().Load1->trigger();
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].text, QStringLiteral("List index out of bounds (0)"));
    EXPECT_EQ(form().Chart2->SeriesCount(), 0);
}

TEST_F(CommandTest, SaveThatCannotCreateTheFileShowsWhyAndLeavesTheChartAlone) {
    // A directory of the same name makes creating the file fail whatever rights the user running
    // the tests has, which taking away write permission would not do for root.
    ASSERT_TRUE(QDir().mkdir(pathOf("SaveChart.txt")));
    ErrorBoxWatcher watcher;
    form().Save1->trigger();
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(
        watcher.seen()[0].text,
        QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(pathOf("SaveChart.txt")));
    EXPECT_EQ(form().Chart1->SeriesCount(), 3);
    EXPECT_EQ(form().Series1->Count(), 301u);
}

// A Save that waits for a file another program holds keeps the window drawn, with the progress
// and its Cancel, as a long Load does; Cancel leaves the old text and says nothing.
TEST_F(CommandTest, SaveWaitingForAHeldFileShowsTheProgressAndCancelLeavesTheFile) {
    QFile old(pathOf("SaveChart.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    const int other = ::open(pathOf("SaveChart.txt").toLocal8Bit().constData(), O_RDONLY);
    // flock ties a lock to the open file, not to the process, so this second descriptor blocks the
    // window's Save just as another program would. LOCK_NB makes the test fail here rather than
    // hang if the lock cannot be had.
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);

    QString shown;
    QTimer cancel;
    // Runs from the event loop that turns while trigger() below has not yet returned. Ticks that
    // come before the progress dialog is up find no modal dialog with a button box and leave it to
    // a later tick.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->findChild<QDialogButtonBox*>() == nullptr)
            return;
        shown = dialog->findChild<QLabel*>()->text();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    cancel.start(5);
    ErrorBoxWatcher watcher;
    // The lock is let go only after this returns, so it is not its release that ends the Save.
    form().Save1->trigger();
    ::close(other);

    // `shown` is still empty if the dialog never appeared.
    EXPECT_EQ(shown, QStringLiteral("Saving \"SaveChart.txt\""));
    EXPECT_TRUE(watcher.seen().empty());
    // Reading the bytes back shows that the file was not emptied while the Save waited for the
    // lock.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old\r\n"));
}

}  // namespace
