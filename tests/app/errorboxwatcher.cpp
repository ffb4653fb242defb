/*
 * A timer looks through the top-level windows every 5 ms. An open modal box runs an event loop of
 * its own, so the timer still fires while the code that opened the box is blocked; each visible
 * box is noted and then closed, which lets that code go on.
 */
#include "errorboxwatcher.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>

#include "app/apptitle.h"

ErrorBoxWatcher::ErrorBoxWatcher() {
    connect(&timer_, &QTimer::timeout, this, &ErrorBoxWatcher::look);
    timer_.start(5);
}

void ErrorBoxWatcher::look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible())
            continue;
        const QCursor* cursor = QApplication::overrideCursor();
        // Noted before the click, as closing the box changes its state; the values follow the
        // order of Seen's fields.
        seen_.push_back({box->icon(), box->windowTitle(), box->text(), box->textFormat(),
                         box->standardButtons(), box->windowModality(), box->parent() == nullptr,
                         QApplication::activeModalWidget() == box,
                         cursor && cursor->shape() == Qt::WaitCursor});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();  // a box without OK fails the test's checks but must not hang it
        }
    }
}

void expectErrorBoxLook(const ErrorBoxWatcher::Seen& box) {
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.caption, applicationTitle());
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
}
