/*
 * Checks which decimal separator is chosen from the locale environment variables, what a refresh
 * puts in force, and which texts count as a separator. The fixture compiles two small locales once
 * for its suite and skips its tests if that fails. Its tests point LOCPATH at them and set the
 * locale variables through ScopedEnv, which undoes each change at the end of its scope. The table
 * of plain texts needs no locale, so it stays outside the fixture.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "chartfile/numbertext/decimalseparator.h"
#include "tests/support/tempdir.h"

using chartfile::localeDecimalSeparator;

namespace {

// Sets or unsets an environment variable and puts back its old value afterwards.
class ScopedEnv {
  public:
    // The old value is copied into a string because a later setenv may invalidate what getenv
    // returned. The name is kept only as a pointer, so it must outlive the object, as the literals
    // used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }

  private:
    void set(const char* value) {
        if (value && *value)
            ::setenv(name_, value, 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

// Two numeric locales of our own, compiled into a directory named by LOCPATH: "comma" with ','
// and "wide" with the two-byte Arabic decimal separator U+066B.
class DecimalSeparator : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        ready_ = compile("comma", "<U002C>") && compile("wide", "<U066B>");
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override {
        if (!ready_)
            GTEST_SKIP() << "localedef could not compile the test locales (Debian package locales)";
    }

    static std::string locPath() { return dir_->path().string(); }

  private:
    static bool compile(const std::string& name, const std::string& separator) {
        const std::string source = dir_->file(name + ".src");
        std::ofstream(source) << "LC_NUMERIC\ndecimal_point \"" << separator
                              << "\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
        // -c: the other categories are missing on purpose.
        const std::string command =
            "localedef -c -i '" + source + "' -f UTF-8 '" + dir_->file(name) + "' >/dev/null 2>&1";
        // The exit status does not decide, as localedef can report warnings and still write its
        // output; the presence of the LC_NUMERIC file does.
        [[maybe_unused]] const int status = std::system(command.c_str());
        return std::filesystem::exists(dir_->path() / name / "LC_NUMERIC");
    }

    static inline std::unique_ptr<TempDir> dir_;
    static inline bool ready_ = false;
};

}  // namespace

// The C library's newlocale leaks its copy of LOCPATH on every call; only this test sets it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}

TEST_F(DecimalSeparator, ReadFromTheVariablesInTheirOrder) {
    struct Case {
        const char *all, *numeric, *lang;
        char separator;
    };
    // nullptr: unset.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, '.'},
        {"comma", nullptr, nullptr, ','},
        {nullptr, "comma", nullptr, ','},
        {nullptr, nullptr, "comma", ','},
        {"", "", "comma", ','},  // empty counts as unset
        {"C", "comma", "comma", '.'},
        {nullptr, "C", "comma", '.'},
        {nullptr, nullptr, "wide", '.'},            // longer than one byte
        {"no_such_locale", "comma", "comma", '.'},  // cannot be read
    };
    ScopedEnv path("LOCPATH", locPath().c_str());
    // Copied at once, because a later setlocale call may overwrite the returned text.
    const std::string globalBefore = std::setlocale(LC_ALL, nullptr);
    for (const Case& c : cases) {
        // Built anew for each case and undone before the next, so no setting carries over from row
        // to row.
        ScopedEnv all("LC_ALL", c.all), numeric("LC_NUMERIC", c.numeric), lang("LANG", c.lang);
        EXPECT_EQ(localeDecimalSeparator(), c.separator)
            << (c.all ? c.all : "-") << " " << (c.numeric ? c.numeric : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    // Reading the separator must leave the process's global locale as it was.
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), globalBefore);
}

TEST_F(DecimalSeparator, RefreshPutsTheCurrentSettingInForce) {
    ScopedEnv path("LOCPATH", locPath().c_str());
    ScopedEnv numeric("LC_NUMERIC", nullptr), lang("LANG", nullptr);
    {
        ScopedEnv all("LC_ALL", "comma");
        chartfile::refreshDecimalSeparator();
        EXPECT_EQ(chartfile::DecimalSeparator, ',');
    }
    // The environment is changed before each refresh, and ending on C leaves '.' in the shared
    // separator for whatever runs next.
    ScopedEnv all("LC_ALL", "C");
    chartfile::refreshDecimalSeparator();
    EXPECT_EQ(chartfile::DecimalSeparator, '.');
}

TEST(DecimalSeparatorText, OnlyAOneByteTextIsTaken) {
    struct Case {
        const char* text;
        char separator;
    };
    // The bytes d9 ab are U+066B in UTF-8: two bytes, so the result is '.', as for null, the empty
    // text and two commas. The single byte a0 comes back unchanged, even where char is signed and
    // it is negative.
    const Case cases[] = {{",", ','}, {".", '.'},     {"'", '\''},       {"\xa0", '\xa0'},
                          {"", '.'},  {nullptr, '.'}, {"\xd9\xab", '.'}, {",,", '.'}};
    for (const Case& c : cases)
        EXPECT_EQ(chartfile::separatorFromText(c.text), c.separator) << (c.text ? c.text : "null");
}
