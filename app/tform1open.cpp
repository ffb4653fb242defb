// The window's commands for delimited text files: Open..., Open Recent, Reload, Follow and a file
// dropped on the window, all reading into the lower chart.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <stdexcept>

#include "app/chartbinding.h"
#include "app/progressdialog.h"
#include "app/tform1.h"
#include "app/timeaxischoice.h"
#include "chart/tchart.h"

namespace {

constexpr int kRecentFiles = 8;
// Lines appended to a followed file show within half a second.
constexpr int kFollowMilliseconds = 200;

QSettings settings() {
    return QSettings(QStringLiteral("vemolin"), QStringLiteral("vemolin"));
}

QStringList recentFiles() {
    return settings().value(QStringLiteral("recentFiles")).toStringList();
}

void setRecentFiles(const QStringList& files) {
    settings().setValue(QStringLiteral("recentFiles"), files);
}

// The first local file among dropped or pasted addresses.
QString localFileOf(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

}  // namespace

void TForm1::Open1Click(QObject*) {
    const QString folder = settings().value(QStringLiteral("openFolder")).toString();
    const QString fileName = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), folder,
        QStringLiteral("Data files (*.csv *.tsv *.txt *.dat);;All files (*)"));
    if (fileName.isEmpty())
        return;
    settings().setValue(QStringLiteral("openFolder"), QFileInfo(fileName).absolutePath());
    openNow(fileName, Follow1->isChecked());
}

void TForm1::openFile(const QString& fileName, bool follow) {
    runCommand([&] { openNow(fileName, follow); });
}

void TForm1::openNow(const QString& fileName, bool follow) {
    forgetOpenedFile();
    openedFile_ = QFileInfo(fileName).absoluteFilePath();
    Follow1->setChecked(follow);
    rememberRecent(openedFile_);
    readOpenedFile();
}

void TForm1::Reload1Click(QObject*) {
    if (!openedFile_.isEmpty())
        readOpenedFile();
}

void TForm1::Follow1Click(QObject*) {
    if (Follow1->isChecked() && openedFile_.isEmpty())
        return;  // the next Open follows its file
    if (Follow1->isChecked()) {
        followTimer_->start();
        return;
    }
    // The threads of the steps go until the next one.
    followTimer_->stop();
    followReading_.release();
}

// Reads the whole opened file anew. A failure leaves the lower chart empty and follows no more.
void TForm1::readOpenedFile() {
    if (followTimer_ == nullptr) {
        followTimer_ = new QTimer(this);
        followTimer_->setInterval(kFollowMilliseconds);
        connect(followTimer_, &QTimer::timeout, this,
                [this] { runCommand([this] { followStep(); }); });
    }
    followTimer_->stop();
    openedRead_.reset();
    followReading_.release();
    openedSink_ = std::make_unique<ChartSeriesSink>(*Chart2, this, PointColors::series);
    showOpenedName();
    const std::string name = openedFile_.toStdString();
    ProgressDialog progress(this, QFileInfo(openedFile_).fileName());
    try {
        openedRead_ = openIntoChart(*openedSink_, name, &progress);
    } catch (...) {
        Follow1->setChecked(false);
        throw;
    }
    showOpenedAxis();
    if (openedRead_ && Follow1->isChecked())
        followTimer_->start();
}

void TForm1::showOpenedAxis() {
    const bool opened = openedRead_.has_value();
    Chart2->offerTimeAxis(opened);
    const bool times =
        opened && (openedRead_->layout.timeX || remembersXAsTime(settings(), openedFile_));
    Chart2->setXAxisKind(times ? AxisKind::Time : AxisKind::Number);
}

void TForm1::rememberTimeAxis(bool asTime) {
    if (openedFile_.isEmpty())
        return;
    QSettings s = settings();
    rememberXAsTime(s, openedFile_, asTime);
}

void TForm1::followStep() {
    if (!openedRead_ || !openedSink_)
        return;
    // A Load, or a chart that ran out of memory, has taken the file's series away.
    if (!openedSink_->stillShown()) {
        forgetOpenedFile();
        return;
    }
    const std::string name = openedFile_.toStdString();
    try {
        const std::size_t before = openedRead_->dataLines;
        const chartfile::Growth growth =
            chartfile::readAppended(name, *openedSink_, *openedRead_, followReading_);
        if (growth == chartfile::Growth::replaced)
            readOpenedFile();
        // The next step brings about as many lines again.
        else if (growth == chartfile::Growth::appended)
            openedSink_->prepareFor(openedRead_->dataLines - before);
    } catch (...) {
        followTimer_->stop();
        followReading_.release();
        Follow1->setChecked(false);
        throw;
    }
}

// The lower chart no longer shows an opened file.
void TForm1::forgetOpenedFile() {
    if (followTimer_ != nullptr)
        followTimer_->stop();
    openedRead_.reset();
    followReading_.release();
    openedSink_.reset();
    openedFile_.clear();
    showOpenedName();
    showOpenedAxis();
}

void TForm1::showOpenedName() {
    Chart2->Title.Text = QStringList{QFileInfo(openedFile_).fileName()};
    Chart2->update();
    Reload1->setEnabled(!openedFile_.isEmpty());
}

void TForm1::rememberRecent(const QString& fileName) {
    QStringList files = recentFiles();
    files.removeAll(fileName);
    files.prepend(fileName);
    setRecentFiles(files.mid(0, kRecentFiles));
}

void TForm1::fillRecentMenu() {
    OpenRecent1->clear();
    const QStringList files = recentFiles();
    for (const QString& file : files) {
        connect(OpenRecent1->addAction(file), &QAction::triggered, this, [this, file] {
            if (!QFileInfo::exists(file)) {
                QStringList kept = recentFiles();
                kept.removeAll(file);
                setRecentFiles(kept);
                runCommand([&] {
                    throw std::runtime_error(
                        "\"" + file.toStdString() +
                        "\" no longer exists; it is taken off the recent files.");
                });
                return;
            }
            openFile(file, Follow1->isChecked());
        });
    }
    OpenRecent1->setEnabled(true);
    if (files.isEmpty())
        OpenRecent1->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFileOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString file = localFileOf(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended, so that the source is not kept waiting by an error box.
    QTimer::singleShot(0, this, [this, file] { openFile(file, Follow1->isChecked()); });
}
