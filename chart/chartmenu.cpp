// The chart menu and the picture files it writes.

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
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

// The save dialog opens a folder whose name is typed and accepted; a picture can have no such
// name, so here the folder's name is taken as the answer and the writer's error says why it fails.
class PictureDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    // The name accepted: the folder's name as typed, else the dialog's choice.
    QString chosenName() const {
        return !folderName_.isEmpty() ? folderName_ : selectedFiles().value(0);
    }

    void accept() override {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        if (!typed.isEmpty()) {
            const QString path = directory().absoluteFilePath(typed);
            if (QFileInfo(path).isDir()) {
                folderName_ = path;
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

  private:
    QString folderName_;
};

}  // namespace

QImage TChart::picture() const {
    return renderPicture(size(), devicePixelRatioF(),
                         [this](QPainter& p, const QRect& r) { paint(p, r); });
}

void TChart::savePicture(const QString& fileName) const {
    writePicture(
        fileName, size(), devicePixelRatioF(), [this](QPainter& p, const QRect& r) { paint(p, r); },
        writeFile_);
}

void TChart::setFileWriter(FileWriter writer) {
    writeFile_ = std::move(writer);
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

void TChart::openMenu(std::optional<QPoint> globalPos) {
    openChartMenu(globalPos.value_or(mapToGlobal(rect().center())));
}

// The menu key opens the menu at the chart's centre; a right click opens it on its release, once
// it is known not to be a drag.
void TChart::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard && !interaction_.drag())
        openMenu(std::nullopt);
    event->accept();
}

void TChart::savePictureAs() {
    PictureDialog dialog(this, QStringLiteral("Save picture as"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{QStringLiteral("PNG picture (*.png)"),
                              QStringLiteral("SVG picture (*.svg)"),
                              QStringLiteral("PDF document (*.pdf)")};
    const QStringList suffixes{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes[0]);
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffixes[std::max<qsizetype>(0, filters.indexOf(filter))]);
    });
    dialog.selectFile(proposedPictureName(QDir::currentPath(), objectName()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString fileName = dialog.chosenName();
    if (fileName.isEmpty())
        return;
    runCommand([this, &fileName] { savePicture(fileName); });
}
