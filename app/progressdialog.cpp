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

// The name of the dialog a window keeps among its children.
constexpr char kKeptName[] = "progress";

int barValue(std::size_t done, std::size_t total) {
    if (total == 0)
        return kBarSteps;
    const double share = static_cast<double>(std::min(done, total)) / static_cast<double>(total);
    return static_cast<int>(share * kBarSteps);
}

QDialog* keptDialog(QWidget* owner) {
    return owner ? owner->findChild<QDialog*>(QLatin1String(kKeptName), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

QDialog* makeDialog(QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(applicationTitle());
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* bar = new QProgressBar;
    bar->setRange(0, kBarSteps);
    bar->setValue(0);
    bar->setMinimumWidth(320);
    layout->addWidget(bar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return dialog;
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
    if (!dialog_)
        return;
    QObject::disconnect(cancelling_);
    // Once gone at the report that all was done, it is the window's again.
    if (!allIn_)
        dialog_->hide();
    QApplication::restoreOverrideCursor();
}

bool ProgressDialog::keepGoing(std::size_t done, std::size_t total) {
    // Once every byte is in, what is left of the command is short: the dialog goes at once, so
    // that the window shows the result as the command ends, and no more events go through, as
    // without the dialog nothing else would be kept from starting.
    if (allIn_ || (total > 0 && done >= total)) {
        if (dialog_ && !allIn_)
            dialog_->hide();
        allIn_ = true;
        return !cancelled_;
    }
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

void keepProgressDialog(QWidget* owner) {
    if (keptDialog(owner))
        return;
    QDialog* const dialog = makeDialog(owner);
    dialog->setObjectName(QLatin1String(kKeptName));
    dialog->ensurePolished();
}

void ProgressDialog::open() {
    const QString text = QStringLiteral("%1 \"%2\"").arg(doing_, fileName_);
    if (owner_)
        keepProgressDialog(owner_);
    if (QDialog* kept = keptDialog(owner_); kept && !kept->isVisible()) {
        dialog_ = kept;
    } else {
        own_.reset(makeDialog(owner_));
        dialog_ = own_.get();
    }
    auto* label = dialog_->findChild<QLabel*>();
    bar_ = dialog_->findChild<QProgressBar*>();
    if (label->text() != text)
        label->setText(text);
    bar_->setFormat(progressText(0, 1));
    if (bar_->value() != 0)
        bar_->setValue(0);
    // As large as a new dialog of its text, not as the last one was left; showing centres it.
    dialog_->adjustSize();
    // The button, Escape and the dialog's close button all reject it.
    cancelling_ =
        QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] { cancelled_ = true; });
    // The wait cursor of the command would hide that Cancel can be pressed.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    dialog_->show();
}
