#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "chartfile/textfile/errors.h"
#include "chartfile/textfile/textfile.h"
#include "tests/support/tempdir.h"

using chartfile::readLines;
using chartfile::TextLines;
using chartfile::writeLines;

namespace {

const TextLines sample = {"0 0 0 4 ", "1 0.279025894976501 0.069809625749134 3.99939078062557 "};
const std::string sampleBytes =
    "0 0 0 4 \r\n1 0.279025894976501 0.069809625749134 3.99939078062557 \r\n";

template <class Error, class F>
std::string messageOf(F f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong kind of error: ") + e.what();
    }
    return "no error";
}

std::string createMessage(const std::string& path, const char* reason) {
    return "Cannot create file \"" + path + "\". " + reason;
}
std::string openMessage(const std::string& path, const char* reason) {
    return "Cannot open file \"" + path + "\". " + reason;
}

// Another open file description on the same file, holding an flock.
struct LockHolder {
    int fd;
    LockHolder(const std::string& path, int how) : fd(::open(path.c_str(), O_RDONLY)) {
        if (fd < 0 || ::flock(fd, how | LOCK_NB) != 0)
            ADD_FAILURE() << "cannot lock " << path;
    }
    ~LockHolder() { ::close(fd); }
};

// Restores the current directory when a test changed it.
struct InDirectory {
    std::filesystem::path before = std::filesystem::current_path();
    explicit InDirectory(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
    ~InDirectory() { std::filesystem::current_path(before); }
};

}  // namespace

TEST(TextFile, LinesEndInCrLfAndReadBack) {
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    writeLines(sample, path);
    EXPECT_EQ(readBytes(path), sampleBytes);
    EXPECT_EQ(readLines(path), sample);
    EXPECT_EQ(dir.names(), std::set<std::string>{"SaveChart.txt"});
}

TEST(TextFile, NoLinesGiveAnEmptyFileAndBack) {
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    writeBytes(path, "old text\r\n");
    writeLines({}, path);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(readLines(path), TextLines{});
}

TEST(TextFile, ReadKeepsALastLineWithoutLineEnd) {
    TempDir dir;
    const std::string path = dir.file("f.txt");
    writeBytes(path, "a\r\r\nb");
    EXPECT_EQ(readLines(path), (TextLines{"a", "", "b"}));
}

TEST(TextFile, ALongerFileIsReplacedWhole) {
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    writeBytes(path, std::string(100000, 'x'));
    writeLines({"1 "}, path);
    EXPECT_EQ(readBytes(path), "1 \r\n");
}

TEST(TextFile, MessagesNameTheFullPath) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "taken");
    InDirectory in(dir.path());
    // The current directory as the system reports it, which may differ from the name of `dir`.
    const std::string here = std::filesystem::current_path().string() + "/";
    const char* noEntry = "No such file or directory";
    const std::string absolute = dir.file("SaveChart.txt");
    struct Case {
        const char* name;
        std::string create, open;
    };
    const Case cases[] = {
        {"missing/SaveChart.txt", createMessage(here + "missing/SaveChart.txt", noEntry),
         openMessage(here + "missing/SaveChart.txt", noEntry)},
        {"taken", createMessage(here + "taken", "Is a directory"),
         openMessage(here + "taken", "Is a directory")},
        {"./taken/", createMessage(here + "taken/", "Is a directory"),
         openMessage(here + "taken/", "Is a directory")},
        // ".." is left to the system, which cannot pass through a missing directory.
        {".//missing/../taken", createMessage(here + "missing/../taken", noEntry),
         openMessage(here + "missing/../taken", noEntry)},
        {"SaveChart.txt", "", openMessage(here + "SaveChart.txt", noEntry)},
        {absolute.c_str(), "", openMessage(absolute, noEntry)},
    };
    for (const Case& c : cases) {
        if (!c.create.empty()) {
            EXPECT_EQ(messageOf<chartfile::EFCreateError>([&] { writeLines(sample, c.name); }),
                      c.create);
        }
        EXPECT_EQ(messageOf<chartfile::EFOpenError>([&] { readLines(c.name); }), c.open);
    }
    EXPECT_EQ(dir.names(), std::set<std::string>{"taken"});
}

TEST(TextFile, OnlyRegularFilesAreReadOrWrittenAndNothingBlocks) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    for (int withReader = 0; withReader < 2; ++withReader) {
        // A reader at the other end would let a plain open for writing succeed.
        const int reader = withReader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        EXPECT_EQ(messageOf<chartfile::EFCreateError>([&] { writeLines(sample, fifo); }),
                  createMessage(fifo, "Invalid argument"))
            << withReader;
        EXPECT_EQ(messageOf<chartfile::EFOpenError>([&] { readLines(fifo); }),
                  openMessage(fifo, "Invalid argument"));
        if (reader >= 0)
            ::close(reader);
    }
    EXPECT_EQ(messageOf<chartfile::EFCreateError>([&] { writeLines(sample, "/dev/null"); }),
              createMessage("/dev/null", "Invalid argument"));
    EXPECT_EQ(messageOf<chartfile::EFOpenError>([&] { readLines("/dev/zero"); }),
              openMessage("/dev/zero", "Invalid argument"));
    EXPECT_EQ(dir.names(), std::set<std::string>{"fifo"});
}

TEST(TextFile, ALockHeldByAnotherOpenFileStopsWritingAndReadingAsShared) {
    struct Case {
        const char* name;
        int lock;
        bool readFails;
    };
    const Case cases[] = {{"exclusive", LOCK_EX, true}, {"shared", LOCK_SH, false}};
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("SaveChart.txt");
        writeBytes(path, sampleBytes);
        LockHolder other(path, c.lock);
        EXPECT_EQ(messageOf<chartfile::EFCreateError>([&] { writeLines({"new"}, path); }),
                  createMessage(path, "Resource temporarily unavailable"))
            << c.name;
        if (c.readFails) {
            EXPECT_EQ(messageOf<chartfile::EFOpenError>([&] { readLines(path); }),
                      openMessage(path, "Resource temporarily unavailable"));
        } else {
            EXPECT_EQ(readLines(path), sample);
        }
        EXPECT_EQ(readBytes(path), sampleBytes) << c.name;
        EXPECT_EQ(dir.names(), std::set<std::string>{"SaveChart.txt"}) << c.name;
    }
}

// Another program's save holds the file for a moment: reading and writing wait for it, and a
// read then gets the file the save put in its place.
TEST(TextFile, AFileHeldForAMomentIsWaitedFor) {
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    const std::string newer = "2 \r\n";
    const struct {
        const char* name;
        bool replaces;  // the holder renames a new file over the one it holds
        bool reads;
    } cases[] = {{"read", false, true}, {"write", false, false}, {"read, replaced", true, true}};
    for (const auto& c : cases) {
        writeBytes(path, sampleBytes);
        auto other = std::make_unique<LockHolder>(path, LOCK_EX);
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (c.replaces) {
                writeBytes(dir.file("next"), newer);
                std::filesystem::rename(dir.file("next"), path);
            }
            other.reset();
        });
        if (c.reads) {
            EXPECT_EQ(readLines(path), c.replaces ? TextLines{"2 "} : sample) << c.name;
        } else {
            writeLines({"new"}, path);
            EXPECT_EQ(readBytes(path), "new\r\n") << c.name;
        }
        holder.join();
    }
}

TEST(TextFile, PermissionBitsStopANonRootUser) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which permission bits do not stop";
    TempDir dir;
    const std::string readOnly = dir.file("readonly.txt");
    const std::string unreadable = dir.file("unreadable.txt");
    writeBytes(readOnly, sampleBytes);
    writeBytes(unreadable, sampleBytes);
    ::chmod(readOnly.c_str(), 0444);
    ::chmod(unreadable.c_str(), 0200);
    EXPECT_EQ(messageOf<chartfile::EFCreateError>([&] { writeLines({"new"}, readOnly); }),
              createMessage(readOnly, "Permission denied"));
    EXPECT_EQ(readBytes(readOnly), sampleBytes);
    EXPECT_EQ(messageOf<chartfile::EFOpenError>([&] { readLines(unreadable); }),
              openMessage(unreadable, "Permission denied"));

    // A writable file in a directory that takes no new names is rewritten in place.
    const std::string writable = dir.file("writable.txt");
    writeBytes(writable, sampleBytes);
    ::chmod(dir.path().c_str(), 0555);
    writeLines({"new"}, writable);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(readBytes(writable), "new\r\n");
}

TEST(TextFile, WhereNoTemporaryFileFitsTheFileIsRewrittenInPlace) {
    TempDir dir;
    // Any longer name for the temporary file would pass the system's limit on a name.
    const std::string path = dir.file(std::string(250, 'n'));
    writeBytes(path, std::string(1000, 'x'));
    struct stat before {};
    ::stat(path.c_str(), &before);
    writeLines(sample, path);
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readBytes(path), sampleBytes);
    EXPECT_EQ(dir.names().size(), 1u);
}

TEST(TextFile, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    const std::string target = dir.file("sub/data.txt");
    writeBytes(target, "old\r\n");
    // Relative links are resolved from the link's own directory.
    std::filesystem::create_symlink("data.txt", dir.path() / "sub/link1");
    std::filesystem::create_symlink("sub/link1", dir.path() / "link2");
    writeLines(sample, dir.file("link2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "sub/link1"));
    EXPECT_EQ(readBytes(target), sampleBytes);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"link2", "sub"}));

    // A link to nothing yet makes the file it names.
    std::filesystem::create_symlink("sub/new.txt", dir.path() / "dangling");
    writeLines(sample, dir.file("dangling"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "dangling"));
    EXPECT_EQ(readBytes(dir.file("sub/new.txt")), sampleBytes);
}

TEST(TextFile, AReplacedFileKeepsItsPermissionsAndOwner) {
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    writeBytes(path, "old\r\n");
    ::chmod(path.c_str(), 0640);
    const bool root = ::geteuid() == 0;
    // Only root can give a file away; others keep their own files' owner anyway.
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    }
    struct stat before {};
    ::stat(path.c_str(), &before);
    writeLines(sample, path);
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(readBytes(path), sampleBytes);
}

// The file-size limit makes the system refuse the bytes past it, as a full disk does. It runs in a
// child process so that the limit goes with it, and leaves SIGXFSZ to end the child as it would
// end the program: a save must fail before it raises that.
class DiskFull : public ::testing::TestWithParam<rlim_t> {
  protected:
    // The exit status of the child's save: 0 for "Stream write error", else what went wrong.
    static int saveWithLimit(const std::string& path, rlim_t limit) {
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit rl{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
                ::_exit(4);
            try {
                writeLines(TextLines(1000, std::string(40, '7')), path);
            } catch (const chartfile::EWriteError& e) {
                ::_exit(std::string(e.what()) == "Stream write error" ? 0 : 3);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }
};

TEST_P(DiskFull, TheWriteErrorLeavesThePreviousFileIntact) {
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    writeBytes(path, sampleBytes);
    EXPECT_EQ(saveWithLimit(path, GetParam()), 0);
    EXPECT_EQ(readBytes(path), sampleBytes);
    EXPECT_EQ(dir.names(), std::set<std::string>{"SaveChart.txt"});
}

TEST_P(DiskFull, TheWriteErrorLeavesNoNewFile) {
    TempDir dir;
    EXPECT_EQ(saveWithLimit(dir.file("SaveChart.txt"), GetParam()), 0);
    EXPECT_EQ(dir.names(), std::set<std::string>{});
}

// 0: nothing fits and write() fails; 1000: only part fits and write() returns a short count.
INSTANTIATE_TEST_SUITE_P(Limits, DiskFull, ::testing::Values(rlim_t{0}, rlim_t{1000}));
