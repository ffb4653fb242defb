#include "app/progressdialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "app/apptitle.h"

namespace {

constexpr int kBarSteps = 1000;

int barValue(std::size_t done, std::size_t total) {
    if (total == 0)
        return kBarSteps;
    const double share = static_cast<double>(std::min(done, total)) / static_cast<double>(total);
    return static_cast<int>(share * kBarSteps);
}

}  // namespace

QString progressText(std::size_t done, std::size_t total) {
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, barValue(done, total) / 10).ptr;
    return QString::fromLatin1(digits, end - digits) + QLatin1Char('%');
}

ProgressDialog::ProgressDialog(QWidget* owner, QString fileName, std::chrono::milliseconds delay,
                               QString doing)
    : owner_(owner), fileName_(std::move(fileName)), doing_(std::move(doing)), delay_(delay) {
    clock_.start();
}

ProgressDialog::~ProgressDialog() {
    if (dialog_)
        QApplication::restoreOverrideCursor();
}

bool ProgressDialog::keepGoing(std::size_t done, std::size_t total) {
    if (!dialog_) {
        if (clock_.elapsed() < delay_.count())
            return true;
        open();
        // Shown when it is due, not one interval later.
        eventsAt_ = clock_.elapsed() - kEventsInterval.count();
    }
    // The text follows every report that changes the shown per cent. The bar's value is set only
    // as the events go through, as that is when the bar can be drawn: setting it measures the
    // bar's texts again, which reports every few milliseconds should not pay for.
    const int value = barValue(done, total);
    if (value / 10 != percent_) {
        percent_ = value / 10;
        valueDue_ = value;
        bar_->setFormat(progressText(done, total));
    }
    // Reports may come every few milliseconds: the events, and the drawing of the bar and the
    // window, go through a few times a second, as much as anyone can follow.
    const qint64 now = clock_.elapsed();
    if (now - eventsAt_ >= kEventsInterval.count()) {
        eventsAt_ = now;
        showValue();
        QCoreApplication::processEvents();
    }
    return !cancelled_;
}

void ProgressDialog::showValue() {
    if (bar_->value() == valueDue_)
        return;
    // Its own setValue would draw the bar at once; it is drawn with the other events.
    bar_->setUpdatesEnabled(false);
    bar_->setValue(valueDue_);
    bar_->setUpdatesEnabled(true);
}

void ProgressDialog::open() {
    auto dialog = std::make_unique<QDialog>(owner_);
    dialog->setWindowTitle(applicationTitle());
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog.get());
    auto* label = new QLabel(QStringLiteral("%1 \"%2\"").arg(doing_, fileName_));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    bar_ = new QProgressBar;
    bar_->setRange(0, kBarSteps);
    bar_->setValue(0);
    bar_->setFormat(progressText(0, 1));
    bar_->setMinimumWidth(320);
    layout->addWidget(bar_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // The button, Escape and the dialog's close button all reject it.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    QObject::connect(dialog.get(), &QDialog::rejected, dialog.get(), [this] { cancelled_ = true; });
    dialog_ = std::move(dialog);
    // The wait cursor of the command would hide that Cancel can be pressed.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    dialog_->show();
}
