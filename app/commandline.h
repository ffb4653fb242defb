#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line answers instead of opening the window: a text and the exit code. The text
// goes to standard output with code 0 and to standard error otherwise.
struct EarlyExit {
    int code = 0;
    QString text;
};

// The variables that tell Qt which window system to use and where it is.
struct DisplayEnvironment {
    QString display = {};         // DISPLAY
    QString waylandDisplay = {};  // WAYLAND_DISPLAY
    QString platform = {};        // QT_QPA_PLATFORM
};

DisplayEnvironment currentDisplayEnvironment();

// Before the window system starts, on the whole command line (program name first): --help and
// --version answer with exit code 0; with no display to open, one line and exit code 1. Qt's own
// options (-platform, -style, -display...) pass untouched; -platform or -display counts as
// naming a display, and Qt is left to judge it.
std::optional<EarlyExit> answerBeforeStart(const QStringList& arguments,
                                           const DisplayEnvironment& environment);

// After Qt has taken its own options: anything left over but one file is an error (exit code 1).
std::optional<EarlyExit> answerAfterStart(const QStringList& arguments);

// The file the command line names to open at start: FILE, or --follow FILE to follow it too.
struct StartFile {
    QString fileName = {};
    bool follow = false;
};
StartFile startFile(const QStringList& arguments);

// The one line for a window system that would not start, with Qt's reason.
QString platformFailureLine(const QString& programName, const QString& reason);

// Writes the answer where it belongs and returns its exit code.
int deliver(const EarlyExit& answer);
