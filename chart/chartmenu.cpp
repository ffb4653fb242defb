// The chart menu and the picture files it writes.

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <exception>

#include "chart/picturefile.h"
#include "chart/tchart.h"

namespace {

// A menu entry with its key beside it; the chart handles the keys itself, so the entry only
// names them.
QAction* addEntry(QMenu& menu, const QString& name, const QString& text, const QKeySequence& key) {
    QAction* a = menu.addAction(
        key.isEmpty() ? text : text + QLatin1Char('\t') + key.toString(QKeySequence::NativeText));
    a->setObjectName(name);
    return a;
}

}  // namespace

QImage TChart::picture() const {
    return renderPicture(size(), devicePixelRatioF(),
                         [this](QPainter& p, const QRect& r) { paint(p, r); });
}

void TChart::savePicture(const QString& fileName) const {
    writePicture(fileName, size(), devicePixelRatioF(),
                 [this](QPainter& p, const QRect& r) { paint(p, r); });
}

void TChart::setCommandRunner(CommandRunner runner) {
    runCommand_ = std::move(runner);
}

void TChart::runCommand(const std::function<void()>& command) {
    if (runCommand_) {
        runCommand_(command);
        return;
    }
    try {
        command();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QString(), QString::fromStdString(e.what()));
    }
}

void TChart::openChartMenu(QPoint globalPos) {
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("chartMenu"));
        connect(addEntry(*menu_, QStringLiteral("copyPicture"), QStringLiteral("&Copy picture"),
                         QKeySequence::Copy),
                &QAction::triggered, this, [this] { copyPicture(); });
        connect(addEntry(*menu_, QStringLiteral("savePicture"),
                         QStringLiteral("&Save picture as\u2026"), {}),
                &QAction::triggered, this, [this] { savePictureAs(); });
        menu_->addSeparator();
        connect(addEntry(*menu_, QStringLiteral("restoreAxes"),
                         QStringLiteral("&Restore automatic axes"), QKeySequence(Qt::Key_Home)),
                &QAction::triggered, this, [this] { restoreAutomaticAxes(); });
        connect(addEntry(*menu_, QStringLiteral("back"), QStringLiteral("&Back"),
                         QKeySequence(Qt::Key_Backspace)),
                &QAction::triggered, this, [this] { zoomBack(); });
    }
    // Only a chart that offers the choice has the entry, after a line of its own.
    QAction* time = menu_->findChild<QAction*>(QStringLiteral("xAsTime"));
    if (!time && timeAxisOffered_) {
        menu_->addSeparator()->setObjectName(QStringLiteral("xAsTimeLine"));
        time = addEntry(*menu_, QStringLiteral("xAsTime"), QStringLiteral("X as &time"), {});
        time->setCheckable(true);
        connect(time, &QAction::triggered, this, [this](bool checked) {
            const AxisKind kind = checked ? AxisKind::Time : AxisKind::Number;
            setXAxisKind(kind);
            emit xAxisKindChosen(kind);
        });
    }
    if (time) {
        time->setVisible(timeAxisOffered_);
        menu_->findChild<QAction*>(QStringLiteral("xAsTimeLine"))->setVisible(timeAxisOffered_);
        time->setChecked(xKind_ == AxisKind::Time);
    }
    menu_->findChild<QAction*>(QStringLiteral("restoreAxes"))->setEnabled(zoomed());
    menu_->findChild<QAction*>(QStringLiteral("back"))->setEnabled(canZoomBack());
    menu_->popup(globalPos);
}

// The menu key opens the menu at the chart's centre; a right click opens it on its release, once
// it is known not to be a drag.
void TChart::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard && !drag_)
        openChartMenu(mapToGlobal(rect().center()));
    event->accept();
}

void TChart::savePictureAs() {
    QFileDialog dialog(this, QStringLiteral("Save picture as"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{QStringLiteral("PNG picture (*.png)"),
                              QStringLiteral("SVG picture (*.svg)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == filters[1] ? QStringLiteral("svg")
                                                     : QStringLiteral("png"));
    });
    dialog.selectFile(proposedPictureName(QDir::currentPath(), objectName()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().front();
    runCommand([this, &fileName] { savePicture(fileName); });
}
