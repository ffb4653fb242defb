#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QString>
#include <chrono>
#include <cstddef>
#include <memory>

#include "chartfile/loadprogress.h"

class QDialog;
class QProgressBar;
class QWidget;

// The progress of a long Load, or of a Save waiting for a file another program holds. For its first
// `delay` nothing shows and no event is handled, so a short Load behaves as if there were none.
// Then a modal dialog owned by the window shows the file's name, the share of its bytes taken apart
// and a Cancel button (Escape and closing the dialog cancel too); from the report that shows it on,
// the reports let the window system's events through, at most every kEventsInterval, so the
// windows repaint and answer; it goes at the report that all is done, or else at the end. The
// dialog being modal, and no events going through after it, no other input reaches the program:
// no other command can start before the Load has ended.
//
// The window keeps the dialog, hidden, for its next long command: made and polished once (see
// keepProgressDialog), it only shows again, with its texts and bar as new, its size that of a new
// one and centred on the window anew, and hides at the end. Where the kept one is in use, a
// dialog of its own comes and goes instead.
class ProgressDialog final : public chartfile::LoadProgress {
  public:
    // `doing` heads the file's name in the dialog: "Loading", "Saving".
    ProgressDialog(QWidget* owner, QString fileName,
                   std::chrono::milliseconds delay = std::chrono::milliseconds(300),
                   QString doing = QStringLiteral("Loading"));
    ~ProgressDialog() override;
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    bool keepGoing(std::size_t done, std::size_t total) override;

    // How often the events go through while the dialog shows: ten times a second.
    static constexpr std::chrono::milliseconds kEventsInterval{100};

    // The dialog, once it has been shown; null before.
    QDialog* dialog() const { return dialog_; }

  private:
    void open();
    void showValue();

    QWidget* owner_;
    QString fileName_;
    QString doing_;
    std::chrono::milliseconds delay_;
    QElapsedTimer clock_;
    qint64 eventsAt_ = 0;  // when the events last went through, on clock_
    QDialog* dialog_ = nullptr;
    // Where the window's kept dialog is in use already, this one's own, gone with it.
    std::unique_ptr<QDialog> own_;
    QMetaObject::Connection cancelling_;
    QProgressBar* bar_ = nullptr;
    int percent_ = 0;   // the per cent the bar's text shows
    int valueDue_ = 0;  // the bar's value for it, set when the events next go through
    bool cancelled_ = false;
    bool allIn_ = false;  // every byte reported done: the dialog has gone
};

// Makes the dialog that `owner` keeps for its long commands, hidden and polished, so that the first
// one to show it does not pay for that either; nothing where it has one.
void keepProgressDialog(QWidget* owner);

// The bar's text for `done` of `total`: whole per cent, rounded down, "0%" to "100%".
QString progressText(std::size_t done, std::size_t total);
