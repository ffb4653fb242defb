#include "app/progressdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <vector>

#include "printers.h"

// The progress of a long Load: nothing at first, then a modal dialog of the window with the file's
// name, the share done and Cancel.
namespace {

using namespace std::chrono_literals;

TEST(ProgressText, WholePerCentRoundedDown) {
    const struct {
        std::size_t done, total;
        const char* text;
    } cases[] = {
        {0, 100, "0%"},       {1, 3, "33%"},        {999, 1000, "99%"},
        {1000, 1000, "100%"}, {1260, 1000, "100%"}, {5, 0, "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressText(c.done, c.total), QString::fromLatin1(c.text))
            << c.done << " of " << c.total;
}

TEST(ProgressDialog, NothingShowsBeforeTheDelay) {
    QWidget window;
    ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 1h);
    for (std::size_t done = 0; done <= 100; done += 10)
        EXPECT_TRUE(progress.keepGoing(done, 100));
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ProgressDialog, AfterTheDelayAModalDialogOfTheWindowShowsTheFileAndTheShare) {
    QWidget window;
    {
        ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 0ms);
        EXPECT_TRUE(progress.keepGoing(250, 1000));
        QDialog* dialog = progress.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->parentWidget(), &window);
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        EXPECT_EQ(dialog->findChild<QLabel*>()->text(),
                  QStringLiteral("Loading \"SaveChart.txt\""));
        const QProgressBar* bar = dialog->findChild<QProgressBar*>();
        EXPECT_EQ(bar->text(), QStringLiteral("25%"));
        EXPECT_TRUE(progress.keepGoing(500, 1000));
        EXPECT_EQ(bar->text(), QStringLiteral("50%"));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor goes with the dialog";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The bar as it is drawn: its value and its text at every paint.
class BarPaints : public QObject {
  public:
    explicit BarPaints(QProgressBar& bar) : bar_(bar) { bar.installEventFilter(this); }
    struct Paint {
        int value;
        QString text;
    };
    std::vector<Paint> paints;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints.push_back({bar_.value(), bar_.text()});
        return false;
    }

  private:
    QProgressBar& bar_;
};

TEST(ProgressDialog, TheBarIsDrawnWithTheEventsAndItsLengthMatchesItsText) {
    QWidget window;
    ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 0ms);
    ASSERT_TRUE(progress.keepGoing(0, 1000));
    QProgressBar* bar = progress.dialog()->findChild<QProgressBar*>();
    BarPaints drawn(*bar);
    // Reports come far more often than the events go through; each keeps the text current. The
    // bar's length follows when the events next go through, however long that takes here.
    const QDeadlineTimer deadline(60000);
    std::size_t done = 0;
    while (bar->value() == 0 && !deadline.hasExpired()) {
        done = std::min<std::size_t>(done + 7, 999);
        ASSERT_TRUE(progress.keepGoing(done, 1000));
        EXPECT_EQ(bar->text(), progressText(done, 1000));
    }
    ASSERT_NE(bar->value(), 0) << "the events never went through";
    ASSERT_FALSE(drawn.paints.empty()) << "the bar is drawn as the events go through";
    for (const BarPaints::Paint& paint : drawn.paints)
        EXPECT_EQ(paint.text, progressText(static_cast<std::size_t>(paint.value), 1000))
            << "a bar drawn " << paint.value << " of 1000 long";
    EXPECT_EQ(drawn.paints.back().text, bar->text());
}

TEST(ProgressDialog, CancelEscapeAndClosingStopTheLoad) {
    enum class How { Button, Escape, Close };
    for (const How how : {How::Button, How::Escape, How::Close}) {
        SCOPED_TRACE(static_cast<int>(how));
        QWidget window;
        ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 0ms);
        ASSERT_TRUE(progress.keepGoing(1, 10));
        QDialog* dialog = progress.dialog();
        if (how == How::Button) {
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        } else if (how == How::Escape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
        } else {
            dialog->close();
        }
        EXPECT_FALSE(progress.keepGoing(2, 10));
    }
}

// Drives the events until the bar shows the value of the reports; false where it never does.
bool barFollows(ProgressDialog& progress, std::size_t done, std::size_t total) {
    const QDeadlineTimer deadline(60000);
    const QProgressBar* bar = progress.dialog()->findChild<QProgressBar*>();
    while (bar->value() == 0 && !deadline.hasExpired())
        if (!progress.keepGoing(done, total))
            return false;
    return bar->value() != 0;
}

// The window's kept dialog at its next command: the same dialog, shown as a new one would be.
TEST(ProgressDialog, TheKeptDialogShowsAsNewAtEveryCommand) {
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    window.show();
    keepProgressDialog(&window);
    QDialog* kept = nullptr;
    {
        ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 0ms);
        ASSERT_TRUE(progress.keepGoing(600, 1000));
        kept = progress.dialog();
        ASSERT_TRUE(barFollows(progress, 700, 1000));
        kept->resize(kept->size() * 2);  // as a user may leave it
    }
    EXPECT_FALSE(kept->isVisible()) << "it goes at the end";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    window.move(300, 200);
    const struct {
        const char* doing;
        const char* file;
    } uses[] = {{"Saving", "SaveChart.txt"},
                {"Loading", "a file with a much longer name than the one before it.csv"},
                {"Loading", "short.csv"}};
    for (const auto& use : uses) {
        SCOPED_TRACE(use.file);
        const QString doing = QString::fromLatin1(use.doing), file = QString::fromLatin1(use.file);
        ProgressDialog progress(&window, file, 0ms, doing);
        ASSERT_TRUE(progress.keepGoing(0, 1000));
        QDialog* dialog = progress.dialog();
        EXPECT_EQ(dialog, kept);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        EXPECT_EQ(dialog->findChild<QLabel*>()->text(),
                  QStringLiteral("%1 \"%2\"").arg(doing, file));
        const QProgressBar* bar = dialog->findChild<QProgressBar*>();
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->text(), QStringLiteral("0%"));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // A dialog made for the same text while the kept one shows: where and how large a new
        // one is.
        ProgressDialog beside(&window, file, 0ms, doing);
        ASSERT_TRUE(beside.keepGoing(0, 1000));
        ASSERT_NE(beside.dialog(), dialog);
        EXPECT_EQ(beside.dialog()->geometry(), dialog->geometry());
    }
    EXPECT_EQ(window.findChildren<QDialog*>().size(), 1) << "only the kept one stays";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ProgressDialog, CancelOfOneCommandIsNotTheNexts) {
    QWidget window;
    {
        ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 0ms);
        ASSERT_TRUE(progress.keepGoing(1, 10));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(progress.dialog(), &escape);
        EXPECT_FALSE(progress.keepGoing(2, 10));
    }
    ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 0ms);
    ASSERT_TRUE(progress.keepGoing(1, 10));
    EXPECT_TRUE(progress.dialog()->isVisible());
    EXPECT_TRUE(progress.keepGoing(2, 10));
    progress.dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(progress.keepGoing(3, 10));
}

// At the report that all is done the dialog goes, and no events go through after it: nothing else
// may start before the command has ended.
TEST(ProgressDialog, ItGoesOnceAllIsDone) {
    QWidget window;
    ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 0ms);
    ASSERT_TRUE(progress.keepGoing(500, 1000));
    QDialog* dialog = progress.dialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(progress.keepGoing(1000, 1000));
    EXPECT_FALSE(dialog->isVisible());
    bool delivered = false;
    QTimer::singleShot(0, &window, [&] { delivered = true; });
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(progress.keepGoing(1000, 1000));
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(dialog->isVisible());
    QCoreApplication::processEvents();  // the timer's event, not to reach the next test
}

// A report that all is done before the dialog was due shows none.
TEST(ProgressDialog, NoneShowsForAllDoneAtOnce) {
    QWidget window;
    ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), 0ms);
    EXPECT_TRUE(progress.keepGoing(1000, 1000));
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
