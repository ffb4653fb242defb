/*
 * Expects the title to be the file name after the last slash, cut at its first dot, its first
 * letter kept and later ones in lower case: "/opt/Some.Dir/TOOL.v2" gives "Tool", and ".hidden"
 * nothing.
 */
#include "app/apptitle.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* path;
    const char* title;
};

TEST(ApplicationTitle, FromProgramFileName) {
    const TitleCase cases[] = {
        {"vemolin", "vemolin"},
        {"/usr/local/bin/vemolin", "vemolin"},
        {"Project1.exe", "Project1"},
        {"My.App.bin", "My"},
        {"ABC", "Abc"},
        {"/opt/Some.Dir/TOOL", "Tool"},  // a "." in the directory does not count
        {"/opt/Some.Dir/TOOL.v2", "Tool"},
        {"\u00c4BC\u00c7", "\u00c4bc\u00e7"},
        {".hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title))
            << "path: " << c.path;
    }
}

}  // namespace
