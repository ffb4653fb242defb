/*
 * The words of a command line are tried in the order a start meets them: answerBeforeStart gets
 * the line and the display environment and may end the program before the window system starts,
 * answerAfterStart judges what is left, and startFile picks the file from it. An empty optional
 * means that the start goes on; otherwise the EarlyExit carries the exit code and the text. The
 * tests pass made-up lines and environments straight to these functions.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A field not named in an initialiser keeps its default, so `x11` sets the display alone and
// `noDisplay` sets nothing; cases that need another field build their own environment in the
// table.
const DisplayEnvironment noDisplay{};
const DisplayEnvironment x11{.display = QStringLiteral(":0")};

// The program's path comes first, as in argv, so the words under test start at index 1.
QStringList line(std::initializer_list<const char*> words) {
    QStringList list{QStringLiteral("/usr/bin/vemolin")};
    for (const char* w : words)
        list << QString::fromUtf8(w);
    return list;
}

// `textPart` is looked for only where `code` is set; for a start that goes on it is not read and
// stays empty.
struct BeforeStartCase {
    const char* name;
    QStringList arguments;
    DisplayEnvironment environment;
    std::optional<int> code;  // none: the window system is started
    const char* textPart;
};

TEST(CommandLine, BeforeStart) {
    const QString version = QStringLiteral("vemolin " VEMOLIN_VERSION "\n");
    const BeforeStartCase cases[] = {
        {"plain start", line({}), x11, std::nullopt, ""},
        {"--help", line({"--help"}), x11, 0, "--version"},
        {"-h without a display", line({"-h"}), noDisplay, 0, "Usage:"},
        {"--version", line({"--version"}), x11, 0, VEMOLIN_VERSION},
        {"-v without a display", line({"-v"}), noDisplay, 0, VEMOLIN_VERSION},
        {"help after Qt options",
         line({"-platform", "offscreen", "-stylesheet", "a.qss", "--help"}), noDisplay, 0,
         "Usage:"},
        // "-stylesheet" holds an "h": it must not read as a row of one-letter options.
        {"Qt option with an h", line({"-stylesheet", "a.qss"}), x11, std::nullopt, ""},
        {"no display", line({}), noDisplay, 1, "xvfb-run"},
        {"only Wayland",
         line({}),
         {.waylandDisplay = QStringLiteral("wayland-0")},
         std::nullopt,
         ""},
        {"platform named", line({}), {.platform = QStringLiteral("offscreen")}, std::nullopt, ""},
        {"-platform argument", line({"-platform", "offscreen"}), noDisplay, std::nullopt, ""},
        {"--platform argument", line({"--platform", "offscreen"}), noDisplay, std::nullopt, ""},
        {"-display argument", line({"-display", ":1"}), noDisplay, std::nullopt, ""},
        {"-platform after --", line({"--", "-platform", "offscreen"}), noDisplay, 1, "DISPLAY"},
        // Unknown words are judged once Qt has taken its own.
        {"unknown option", line({"--bogus"}), x11, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<EarlyExit> answer = answerBeforeStart(c.arguments, c.environment);
        // Ends the test before an empty optional could be dereferenced. Past this line both are
        // set or both are empty, so testing `answer` alone is enough below.
        ASSERT_EQ(answer.has_value(), c.code.has_value());
        if (!answer)
            continue;
        EXPECT_EQ(answer->code, *c.code);
        EXPECT_TRUE(answer->text.contains(QString::fromUtf8(c.textPart)))
            << answer->text.toStdString();
        EXPECT_TRUE(answer->text.endsWith(QLatin1Char('\n')));
        // The text was just checked to end in a line end, so a count of one rules out a break
        // inside the message. Help, with code 0, may run over several lines.
        if (c.code != 0) {  // one line
            EXPECT_EQ(answer->text.count(QLatin1Char('\n')), 1) << answer->text.toStdString();
        }
    }
    // The table finds the version anywhere in the text; here the whole output is compared.
    EXPECT_EQ(answerBeforeStart(line({"--version"}), x11)->text, version);
    // The usage line names the program, not the path it was started by.
    EXPECT_TRUE(answerBeforeStart(line({"--help"}), x11)
                    ->text.startsWith(QStringLiteral("Usage: vemolin [options] [FILE]\n")));
}

TEST(CommandLine, NoDisplayLineNamesWhatIsMissingAndTheWayOut) {
    // Compared in full, as the table looks only for single words of this line, such as DISPLAY or
    // xvfb-run.
    EXPECT_EQ(answerBeforeStart(line({}), noDisplay)->text.toStdString(),
              "vemolin: no display to open (DISPLAY and WAYLAND_DISPLAY are unset); without a "
              "screen, run it under xvfb-run, e.g. xvfb-run -a vemolin\n");
}

// The exit code needs no field, as each refusal in this table is expected to give 1.
struct AfterStartCase {
    QStringList arguments;
    std::optional<std::string> text;
};

// A bare word is the file to open, while `--follow` takes the next word as its value. In `--follow
// run.csv SaveChart.txt` the option uses up run.csv, so SaveChart.txt is one too many, just as it
// is after a bare run.csv. An unknown option is named without its dashes, an option lacking its
// value with them.
TEST(CommandLine, AfterStartNothingMayBeLeftButOneFile) {
    const AfterStartCase cases[] = {
        {line({}), std::nullopt},
        {line({"--bogus"}), "vemolin: Unknown option 'bogus'. Try vemolin --help.\n"},
        {line({"-x"}), "vemolin: Unknown option 'x'. Try vemolin --help.\n"},
        {line({"run.csv"}), std::nullopt},
        {line({"--follow", "run.csv"}), std::nullopt},
        {line({"run.csv", "SaveChart.txt"}),
         "vemolin: Unexpected argument 'SaveChart.txt'. Try vemolin --help.\n"},
        {line({"--follow", "run.csv", "SaveChart.txt"}),
         "vemolin: Unexpected argument 'SaveChart.txt'. Try vemolin --help.\n"},
        {line({"--follow"}), "vemolin: Missing value after '--follow'. Try vemolin --help.\n"},
    };
    for (const auto& c : cases) {
        const std::optional<EarlyExit> answer = answerAfterStart(c.arguments);
        ASSERT_EQ(answer.has_value(), c.text.has_value()) << c.arguments.join(' ').toStdString();
        if (answer) {
            EXPECT_EQ(answer->code, 1);
            EXPECT_EQ(answer->text.toStdString(), *c.text);
        }
    }
}

// An empty name stands for no file given; `follow` tells a file named through the option from a
// bare one.
TEST(CommandLine, StartFileIsTheOneNamed) {
    EXPECT_TRUE(startFile(line({})).fileName.isEmpty());
    const StartFile opened = startFile(line({"run.csv"}));
    EXPECT_EQ(opened.fileName, QStringLiteral("run.csv"));
    EXPECT_FALSE(opened.follow);
    const StartFile followed = startFile(line({"--follow", "log.tsv"}));
    EXPECT_EQ(followed.fileName, QStringLiteral("log.tsv"));
    EXPECT_TRUE(followed.follow);
}

// The program's name and the reason are both handed in, and the reason must come out unchanged
// between the brackets.
TEST(CommandLine, PlatformFailureLineCarriesQtsReason) {
    EXPECT_EQ(platformFailureLine(QStringLiteral("vemolin"),
                                  QStringLiteral("could not connect to display :7"))
                  .toStdString(),
              "vemolin: cannot start the window system (could not connect to display :7); without "
              "a screen, run it under xvfb-run, e.g. xvfb-run -a vemolin\n");
}

}  // namespace
