// The window's part in the charts' navigation: Load starts the lower chart afresh, the keyboard
// reaches the charts, the lower chart keeps room, and the chart menu's picture files report their
// failures in the program's error box.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "chart/tchart.h"
#include "errorboxwatcher.h"
#include "formfixture.h"
#include "printers.h"

namespace {

using NavigationTest = FormTest;

void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

// Chooses "Save picture as…" from the chart menu of `chart` and answers the dialog with
// `answer` (it sees the dialog as proposed, and accepts or rejects it).
// Types a name into an open dialog's name field, as a user would. selectFile() leaves the field
// alone while it has the keyboard focus, which an open dialog gains at a moment of its own.
void typeName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

void savePictureThroughTheMenu(TChart& chart, const std::function<void(QFileDialog&)>& answer) {
    QTimer poll;
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        answer(*dialog);
    });
    poll.start(5);
    chart.openChartMenu(chart.mapToGlobal(chart.rect().center()));
    auto* menu = chart.findChild<QMenu*>(QStringLiteral("chartMenu"));
    ASSERT_NE(menu, nullptr);
    menu->hide();
    menu->findChild<QAction*>(QStringLiteral("savePicture"))->trigger();
    EXPECT_TRUE(answered) << "no file dialog";
}

TEST_F(NavigationTest, LoadShowsTheNewFileOnItsAutomaticAxesWithAFreshHistory) {
    ErrorBoxWatcher watcher;
    form().Save1->trigger();
    form().Load1->trigger();
    TChart& chart = *form().Chart2;
    chart.zoomTo({{10, 20}, {0, 1}});
    chart.zoomTo({{12, 14}, {0.5, 0.6}});
    ASSERT_TRUE(chart.zoomed());
    form().Load1->trigger();
    EXPECT_TRUE(watcher.seen().empty());
    EXPECT_FALSE(chart.zoomed());
    EXPECT_FALSE(chart.canZoomBack());
    EXPECT_EQ(chart.bottomAxisRange(), (AxisRange{0, 300}));
}

TEST_F(NavigationTest, TheUpperChartHasTheFocusAtStartAndTabMovesIt) {
    EXPECT_EQ(form().focusWidget(), form().Chart1);
    showActive(form());
    ASSERT_TRUE(form().Chart1->hasFocus());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(form().Chart1, &tab);
    EXPECT_TRUE(form().Chart2->hasFocus());
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(form().Chart2, &again);
    EXPECT_TRUE(form().Chart1->hasFocus()) << "round, past the menu bar";
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::sendEvent(form().Chart1, &back);
    EXPECT_TRUE(form().Chart2->hasFocus());
}

std::size_t labelCount(const ChartLayout& layout, bool vertical) {
    for (const AxisLayout& a : layout.axes) {
        if (a.vertical == vertical)
            return a.labels.size();
    }
    return 0;
}

bool legendWhole(const ChartLayout& layout) {
    return std::all_of(
        layout.legendRows.begin(), layout.legendRows.end(),
        [&](const LegendRowLayout& r) { return r.text.right() <= layout.legend.right() + 0.5; });
}

// At its smallest the window still shows readable charts: three X labels and whole legend names
// in each, three Y labels in the lower one, which shows the loaded file.
TEST_F(NavigationTest, TheSmallestWindowKeepsTheChartsReadable) {
    form().Save1->trigger();
    form().Load1->trigger();
    showActive(form());
    const int menu = form().menuBar()->height();
    EXPECT_GE(form().minimumHeight(), menu + 540);
    form().resize(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(form().Chart1->height(), 400);
    EXPECT_GE(form().Chart2->height(), 100);
    for (TChart* chart : {form().Chart1, form().Chart2}) {
        SCOPED_TRACE(chart->objectName().toStdString());
        ASSERT_LT(chart->width(), 592) << "the window has shrunk";
        const ChartLayout layout = chart->layoutFor(chart->rect());
        EXPECT_GE(labelCount(layout, false), 3u);
        EXPECT_TRUE(legendWhole(layout));
        EXPECT_FALSE(layout.legendRows.empty());
    }
    EXPECT_GE(labelCount(form().Chart2->layoutFor(form().Chart2->rect()), true), 3u);
}

TEST_F(NavigationTest, ThePictureOfTheChartMenuGoesWhereTheDialogSays) {
    ErrorBoxWatcher watcher;
    form().Save1->trigger();
    form().Load1->trigger();
    TChart& chart = *form().Chart2;
    chart.resize(592, 354);
    QString proposed;
    savePictureThroughTheMenu(chart, [&](QFileDialog& d) {
        proposed = d.selectedFiles().value(0);
        static_cast<QDialog&>(d).accept();
    });
    EXPECT_EQ(proposed, pathOf("Chart2.png")) << "in the current folder";
    const QImage written(pathOf("Chart2.png"));
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              chart.picture().convertToFormat(QImage::Format_RGB32));

    // A name typed without a suffix gets the chosen type's.
    savePictureThroughTheMenu(chart, [&](QFileDialog& d) {
        d.selectNameFilter(d.nameFilters().value(1));
        emit d.filterSelected(d.nameFilters().value(1));
        typeName(d, pathOf("drawing"));
        static_cast<QDialog&>(d).accept();
    });
    EXPECT_TRUE(QFileInfo::exists(pathOf("drawing.svg")))
        << QDir(pathOf(".")).entryList(QDir::Files).join(u' ').toStdString();

    // Cancelled: nothing written, nothing shown.
    savePictureThroughTheMenu(chart, [&](QFileDialog& d) {
        typeName(d, pathOf("never.png"));
        d.reject();
    });
    EXPECT_FALSE(QFileInfo::exists(pathOf("never.png")));
    EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(NavigationTest, APictureThatCannotBeWrittenShowsWhyInTheErrorBox) {
    ErrorBoxWatcher watcher;
    const QString name = pathOf("missing/Chart1.png");
    savePictureThroughTheMenu(*form().Chart1, [&](QFileDialog& d) {
        typeName(d, name);
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_EQ(watcher.seen().size(), 1u);
    expectErrorBoxLook(watcher.seen()[0]);
    EXPECT_EQ(
        watcher.seen()[0].text,
        QStringLiteral("Cannot save the picture \"%1\". No such file or directory.").arg(name));
}

// A name that is a folder, or one the program may not write, is answered by the error box, not
// by the dialog opening the folder.
TEST_F(NavigationTest, AFolderNamedForThePictureShowsTheErrorBox) {
    ErrorBoxWatcher watcher;
    ASSERT_TRUE(QDir().mkdir(pathOf("pictures")));
    const QString name = pathOf("pictures");
    savePictureThroughTheMenu(*form().Chart1, [&](QFileDialog& d) {
        typeName(d, name);
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].text,
              QStringLiteral("Cannot save the picture \"%1\". Is a directory.").arg(name));
}

// The window's charts write pictures as Save writes its file: an old picture shared under a
// second name is rewritten in place, so that both names show the new picture.
TEST_F(NavigationTest, APictureWithAnotherNameKeepsItsLinksAndMode) {
    const QString name = pathOf("Chart1.png"), other = pathOf("other.png");
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    ASSERT_EQ(::link(QFile::encodeName(name).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &before), 0);

    form().Chart1->savePicture(name);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    const QImage read(other);
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
              form().Chart1->picture().convertToFormat(QImage::Format_RGB32))
        << "the other name shows the new picture";
}

// A write that fails on the way names its cause: here the process may write no file this long.
TEST_F(NavigationTest, APictureThatCannotBeWrittenOutNamesTheCause) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString name = pathOf("Chart1.svg");
    std::string message;
    try {
        form().Chart1->savePicture(name);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(message, "Cannot save the picture \"" + name.toStdString() + "\". File too large");
    EXPECT_FALSE(QFileInfo::exists(name)) << "nothing left behind";
}

}  // namespace
