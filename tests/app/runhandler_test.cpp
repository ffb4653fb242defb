/*
 * These tests pass handlers to runHandler, some throwing and some not, and check what the user
 * would meet. An ErrorBoxWatcher stands ready before the first handler of a test runs, so its
 * seen() list, in the order of showing, covers the whole test. The other thing checked is the
 * application's override cursor, which has to be gone again whether the handler returned or threw.
 */
#include "app/runhandler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <stdexcept>

#include "chartfile/numbertext/errors.h"
#include "errorboxwatcher.h"
#include "printers.h"

namespace {

TEST(RunHandler, ErrorShowsOneCriticalBoxAndTheProgramGoesOn) {
    ErrorBoxWatcher watcher;
    int ran = 0;
    runHandler([&] {
        ++ran;
        throw chartfile::EConvertError("'abc' is not a valid floating point value");
    });
    ASSERT_EQ(watcher.seen().size(), 1u);
    const auto& box = watcher.seen()[0];
    expectErrorBoxLook(box);
    // The thrown text has no full stop; the box adds it.
    EXPECT_EQ(box.text, QStringLiteral("'abc' is not a valid floating point value."));
    EXPECT_TRUE(box.parentless);
    EXPECT_TRUE(box.isActiveModal);
    EXPECT_FALSE(box.waitCursorOn) << "the cursor comes back before the box shows";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    runHandler([&] { ++ran; });
    // The first handler counted itself before it threw and the second ran normally, hence 2. The
    // box count stays at 1, so a handler that succeeds shows none.
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(watcher.seen().size(), 1u);
}

TEST(RunHandler, ForeignExceptionsShowTheirTextToo) {
    ErrorBoxWatcher watcher;
    runHandler([] { throw std::out_of_range("vector index"); });
    // An int has no what() to quote, so the fixed text has to appear.
    runHandler([] { throw 42; });
    ASSERT_EQ(watcher.seen().size(), 2u);
    EXPECT_EQ(watcher.seen()[0].text, QStringLiteral("vector index."));
    EXPECT_EQ(watcher.seen()[1].text, QStringLiteral("Unknown error."));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(RunHandler, MessageIsPlainTextNeverMarkup) {
    ErrorBoxWatcher watcher;
    runHandler(
        [] { throw chartfile::EConvertError("'<b>1</b>' is not a valid floating point value"); });
    ASSERT_EQ(watcher.seen().size(), 1u);
    // Under Qt's automatic text format the tags could be taken for bold type and vanish from view,
    // though text() would still return them. So the format is checked as well as the text.
    EXPECT_EQ(watcher.seen()[0].textFormat, Qt::PlainText);
    EXPECT_EQ(watcher.seen()[0].text,
              QStringLiteral("'<b>1</b>' is not a valid floating point value."));
}

TEST(RunHandler, WaitCursorOnlyWhileTheHandlerRuns) {
    ErrorBoxWatcher watcher;
    // The arrow is only a start value: if the handler never ran, or ran with no override cursor,
    // it stays and the check below fails.
    Qt::CursorShape during = Qt::ArrowCursor;
    runHandler([&] {
        if (const QCursor* c = QApplication::overrideCursor())
            during = c->shape();
    });
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(watcher.seen().empty());
}

}  // namespace
