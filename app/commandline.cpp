/*
 * Answers the command line in two passes around the start of the window system. The first looks
 * for help, version and a missing display and passes over options it does not know; the second, on
 * the arguments Qt has left, rejects unknown options and surplus files. An empty optional means
 * that the start goes on. Every pass, and startFile() too, builds a parser of its own with the
 * same options, so no state is shared between them. startFile() reports no error itself and leaves
 * that to the second pass.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <cstdio>

#include "app/apptitle.h"

namespace {

// The end of every line that says the window system cannot start.
QString noScreenHint(const QString& programName) {
    return QStringLiteral("without a screen, run it under xvfb-run, e.g. xvfb-run -a ") +
           programName + QLatin1Char('\n');
}

// The options are members so that isSet() and value() can be asked with the option itself instead
// of a name repeated at each call.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays the version.")};
    QCommandLineOption follow{QStringLiteral("follow"),
                              QStringLiteral("Opens FILE and shows the lines appended to it."),
                              QStringLiteral("FILE")};

    Parser() {
        // Qt's options are single-dash words: "-stylesheet" must not read as "-s -t ... -h".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral(
            "A line-chart test program: two charts and a File menu whose Save and Load write and\n"
            "read SaveChart.txt in the current directory."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(follow);
        parser.addPositionalArgument(QStringLiteral("FILE"),
                                     QStringLiteral("A delimited text file to open at start."),
                                     QStringLiteral("[FILE]"));
    }
};

// Qt's usage line names the program by the path it was started by; the help names it by its name.
QString helpText(QCommandLineParser& parser, const QString& programName) {
    // Only the path in the first line is replaced: "Usage: /opt/my app/vemolin [options] [FILE]"
    // becomes "Usage: vemolin [options] [FILE]". The search runs backwards from that line's end,
    // so a path that itself contains " [options]" is still cut at the right place.
    QString text = parser.helpText();
    const QLatin1StringView usage("Usage: ");
    // The path may hold blanks: it ends where the options begin.
    const qsizetype end =
        text.lastIndexOf(QLatin1StringView(" [options]"), text.indexOf(QLatin1Char('\n')));
    // If either mark is not found, the text stays as Qt made it.
    if (text.startsWith(usage) && end >= usage.size())
        text.replace(usage.size(), end - usage.size(), programName);
    return text + QStringLiteral(
                      "\nQt's standard options apply too, such as -platform NAME, -style NAME "
                      "and -display DISPLAY.\n");
}

bool namesDisplay(const QStringList& arguments) {
    // The program name is skipped, and the search ends at "--", since the words after it are files
    // and not options.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        for (const char* option : {"-platform", "--platform", "-display", "--display"}) {
            if (argument == QLatin1String(option))
                return true;
        }
    }
    return false;
}

QString programName(const QStringList& arguments) {
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    return applicationTitle(arguments.value(0));
}

}  // namespace

DisplayEnvironment currentDisplayEnvironment() {
    // An unset variable reads as an empty string, so unset and empty count the same in
    // answerBeforeStart().
    return {.display = qEnvironmentVariable("DISPLAY"),
            .waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY"),
            .platform = qEnvironmentVariable("QT_QPA_PLATFORM")};
}

std::optional<EarlyExit> answerBeforeStart(const QStringList& arguments,
                                           const DisplayEnvironment& environment) {
    Parser p;
    // Qt's options are unknown here and come later; only ours are looked at.
    p.parser.parse(arguments);
    // Help wins over version when both are given, and both come before the display check, so they
    // work without a screen.
    if (p.parser.isSet(p.help))
        return EarlyExit{.code = 0, .text = helpText(p.parser, programName(arguments))};
    if (p.parser.isSet(p.version))
        return EarlyExit{.code = 0,
                         .text = programName(arguments) + QLatin1Char(' ') +
                                 QStringLiteral(VEMOLIN_VERSION) + QLatin1Char('\n')};
    if (environment.display.isEmpty() && environment.waylandDisplay.isEmpty() &&
        environment.platform.isEmpty() && !namesDisplay(arguments)) {
        const QString name = programName(arguments);
        return EarlyExit{.code = 1,
                         .text = name +
                                 QStringLiteral(": no display to open (DISPLAY and WAYLAND_DISPLAY "
                                                "are unset); ") +
                                 noScreenHint(name)};
    }
    return std::nullopt;
}

std::optional<EarlyExit> answerAfterStart(const QStringList& arguments) {
    Parser p;
    const QString name = programName(arguments);
    const QString tryHelp = QStringLiteral(" Try ") + name + QStringLiteral(" --help.\n");
    // parse() only reports a failure, where process() would print the error and exit by itself;
    // this way the text goes back to the caller.
    if (!p.parser.parse(arguments))
        return EarlyExit{.code = 1,
                         .text = name + QStringLiteral(": ") + p.parser.errorText() + tryHelp};
    // One file at most: FILE, or the one --follow names.
    const QStringList rest = p.parser.positionalArguments();
    // "--follow a.txt b.txt" counts 1 + 1 = 2 and the message names b.txt. As --follow adds at
    // most one, a count above one means that rest is not empty and last() is valid.
    const qsizetype files = rest.size() + (p.parser.isSet(p.follow) ? 1 : 0);
    if (files > 1)
        return EarlyExit{.code = 1,
                         .text = name + QStringLiteral(": Unexpected argument '") + rest.last() +
                                 QStringLiteral("'.") + tryHelp};
    return std::nullopt;
}

StartFile startFile(const QStringList& arguments) {
    Parser p;
    if (!p.parser.parse(arguments))
        return {};
    if (p.parser.isSet(p.follow))
        return {.fileName = p.parser.value(p.follow), .follow = true};
    // Without a file the name is empty and follow stays false.
    return {.fileName = p.parser.positionalArguments().value(0)};
}

QString platformFailureLine(const QString& programName, const QString& reason) {
    return programName + QStringLiteral(": cannot start the window system (") + reason +
           QStringLiteral("); ") + noScreenHint(programName);
}

int deliver(const EarlyExit& answer) {
    std::FILE* stream = answer.code == 0 ? stdout : stderr;
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole call.
    std::fputs(answer.text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return answer.code;
}
