/*
 * Checks that the choice to read x as time is kept per file in a QSettings store, found again
 * under other spellings of the path, and limited in number. Each test has its own INI file in a
 * temporary folder, so choices neither leak between tests nor touch the user's settings.
 */
#include "app/timeaxischoice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

#include "tests/support/tempdir.h"

namespace {

QString settingsFile(const TempDir& dir) {
    return QString::fromStdString((dir.path() / "vemolin.conf").string());
}

}  // namespace

TEST(TimeAxisChoice, RememberedPerFileBetweenRuns) {
    const TempDir dir;
    {
        // The block ends this object's life, and its destructor writes pending changes out before
        // the next one opens the same file.
        QSettings s(settingsFile(dir), QSettings::IniFormat);
        EXPECT_FALSE(remembersXAsTime(s, QStringLiteral("/data/run.csv")));
        rememberXAsTime(s, QStringLiteral("/data/run.csv"), true);
        rememberXAsTime(s, QStringLiteral("/data/other.csv"), false);
    }
    QSettings s(settingsFile(dir), QSettings::IniFormat);  // the next run
    EXPECT_TRUE(remembersXAsTime(s, QStringLiteral("/data/run.csv")));
    // The path is compared in its cleaned form, in which "/data/../data/run.csv" is
    // "/data/run.csv".
    EXPECT_TRUE(remembersXAsTime(s, QStringLiteral("/data/../data/run.csv")));
    EXPECT_FALSE(remembersXAsTime(s, QStringLiteral("/data/other.csv")));
    EXPECT_FALSE(remembersXAsTime(s, QStringLiteral("/elsewhere/run.csv")));
    // A remembered true can be taken back.
    rememberXAsTime(s, QStringLiteral("/data/run.csv"), false);
    EXPECT_FALSE(remembersXAsTime(s, QStringLiteral("/data/run.csv")));
}

TEST(TimeAxisChoice, ARelativeNameIsTheFileInTheCurrentFolder) {
    const TempDir dir;
    QSettings s(settingsFile(dir), QSettings::IniFormat);
    rememberXAsTime(s, QStringLiteral("run.csv"), true);
    EXPECT_TRUE(remembersXAsTime(s, QDir::current().absoluteFilePath(QStringLiteral("run.csv"))));
}

TEST(TimeAxisChoice, TheOldestChoicesGoFirst) {
    const TempDir dir;
    QSettings s(settingsFile(dir), QSettings::IniFormat);
    // The <= makes kTimeAxisFiles + 1 choices, one more than are kept, so only file 0 drops out.
    for (int i = 0; i <= kTimeAxisFiles; ++i)
        rememberXAsTime(s, QStringLiteral("/data/%1.csv").arg(i), true);
    EXPECT_FALSE(remembersXAsTime(s, QStringLiteral("/data/0.csv")));
    EXPECT_TRUE(remembersXAsTime(s, QStringLiteral("/data/1.csv")));
    EXPECT_TRUE(remembersXAsTime(s, QStringLiteral("/data/%1.csv").arg(kTimeAxisFiles)));
    // Choosing again makes a file the newest.
    rememberXAsTime(s, QStringLiteral("/data/1.csv"), true);
    // With file 1 moved to the newest place, file 2 is the oldest, and this new entry pushes it
    // out.
    rememberXAsTime(s, QStringLiteral("/data/new.csv"), true);
    EXPECT_TRUE(remembersXAsTime(s, QStringLiteral("/data/1.csv")));
    EXPECT_FALSE(remembersXAsTime(s, QStringLiteral("/data/2.csv")));
}
