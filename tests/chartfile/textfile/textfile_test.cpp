#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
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
                  createMessage(path, "Another program is using the file"))
            << c.name;
        if (c.readFails) {
            EXPECT_EQ(messageOf<chartfile::EFOpenError>([&] { readLines(path); }),
                      openMessage(path, "Another program is using the file"));
        } else {
            EXPECT_EQ(readLines(path), sample);
        }
        EXPECT_EQ(readBytes(path), sampleBytes) << c.name;
        EXPECT_EQ(dir.names(), std::set<std::string>{"SaveChart.txt"}) << c.name;
    }
}

// Whether thread `tid` of this process is asleep: blocked in a call, or pausing.
bool asleep(pid_t tid) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, tid).ptr;
    std::ifstream in("/proc/self/task/" + std::string(digits, end) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The state follows the name in parentheses, which may hold any character.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

// Another program's save holds the file for a moment: reading and writing wait for it, and a
// read then gets the file the save put in its place. The holder lets go once the read or write
// has come to the lock and waits, however soon or late that is.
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
        std::atomic<pid_t> tid{0};
        std::atomic<bool> released{false}, done{false};
        bool endedAfterTheRelease = false;
        TextLines read;
        std::string failure;
        std::thread user([&] {
            tid = static_cast<pid_t>(::syscall(SYS_gettid));
            try {
                if (c.reads)
                    read = readLines(path);
                else
                    writeLines({"new"}, path);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            endedAfterTheRelease = released;
            done = true;
        });
        while (!done && (tid == 0 || !asleep(tid)))
            std::this_thread::yield();
        if (c.replaces) {
            writeBytes(dir.file("next"), newer);
            std::filesystem::rename(dir.file("next"), path);
        }
        released = true;
        other.reset();
        user.join();
        EXPECT_EQ(failure, "") << c.name;
        EXPECT_TRUE(endedAfterTheRelease) << c.name << ": did not wait for the file";
        if (c.reads) {
            EXPECT_EQ(read, c.replaces ? TextLines{"2 "} : sample) << c.name;
        } else {
            EXPECT_EQ(readBytes(path), "new\r\n") << c.name;
        }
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

// A save killed before its rename leaves a hidden temporary file; the next save of that file
// removes what has the temporary files' very pattern, and nothing else. A read leaves them, and
// so does a save that cannot have the file to itself.
TEST(TextFile, ASaveRemovesTheTemporaryFilesAKilledSaveLeft) {
    TempDir dir;
    const std::string path = dir.file("SaveChart.txt");
    const std::set<std::string> stray = {".SaveChart.txt.a1B2c3", ".SaveChart.txt.ZZZZZZ"};
    const std::set<std::string> others = {
        ".SaveChart.txt.a1B2c",  ".SaveChart.txt.a1B2c3d", ".SaveChart.txt.a1-2c3",
        "SaveChart.txt.a1B2c3",  ".Other.txt.a1B2c3",      ".SaveChart.txt.dir000",
        ".SaveChart.txt.link00",
    };
    const auto arrange = [&] {
        writeBytes(path, sampleBytes);
        for (const std::string& name : stray)
            writeBytes(dir.file(name), "complete new text\r\n");
        for (const std::string& name : others)
            if (name != ".SaveChart.txt.dir000" && name != ".SaveChart.txt.link00")
                writeBytes(dir.file(name), "someone's\r\n");
        std::filesystem::create_directory(dir.file(".SaveChart.txt.dir000"));
        std::filesystem::create_symlink(dir.file(".SaveChart.txt.a1B2c3"),
                                        dir.file(".SaveChart.txt.link00"));
    };
    std::set<std::string> all = others;
    all.insert(stray.begin(), stray.end());
    all.insert("SaveChart.txt");

    arrange();
    EXPECT_EQ(readLines(path), sample);
    EXPECT_EQ(dir.names(), all) << "a read removed something";
    {
        LockHolder other(path, LOCK_SH);
        EXPECT_EQ(messageOf<chartfile::EFCreateError>([&] { writeLines({"new"}, path); }),
                  createMessage(path, "Another program is using the file"));
    }
    EXPECT_EQ(dir.names(), all) << "removed while another program held the file";

    writeLines({"new"}, path);
    EXPECT_EQ(readBytes(path), "new\r\n");
    std::set<std::string> left = others;
    left.insert("SaveChart.txt");
    EXPECT_EQ(dir.names(), left);
    EXPECT_EQ(readBytes(dir.file(".SaveChart.txt.a1B2c")), "someone's\r\n");
}
