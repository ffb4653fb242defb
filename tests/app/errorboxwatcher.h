#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

// Watches for message boxes while a test drives the window, notes what each showed and presses
// its OK button, so that a modal box does not block the test.
class ErrorBoxWatcher : public QObject {
  public:
    struct Seen {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        Qt::TextFormat textFormat;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality;
        bool parentless;
        bool isActiveModal;
        bool waitCursorOn;
    };

    ErrorBoxWatcher();
    const std::vector<Seen>& seen() const { return seen_; }

  private:
    void look();

    QTimer timer_;
    std::vector<Seen> seen_;
};

// The look every error box has: the stop icon, the application's title, one OK, and the rest of
// the program disabled while it is open.
void expectErrorBoxLook(const ErrorBoxWatcher::Seen& box);
