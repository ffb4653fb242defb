#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// Watches Qt's messages while the application object starts the window system. Qt ends the
// process with an abort when no platform starts; instead, the watch prints one line naming Qt's
// reason and exits with code 1. Messages of a start that succeeds are passed on when it finishes.
class PlatformStartWatch {
  public:
    explicit PlatformStartWatch(QString programName);
    ~PlatformStartWatch();
    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

    // The window system is up: restores the message handler and passes on what was held back.
    void finish();

  private:
    struct Message {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QString programName_;
    QtMessageHandler previous_ = nullptr;
    std::vector<Message> held_;
    bool finished_ = false;
};
