#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "chartfile/textfile/errors.h"
#include "chartfile/textfile/textfile.h"
#include "tests/support/decimal.h"
#include "tests/support/tempdir.h"

// Saves that must rewrite the file where it stands: no temporary file can be made beside it, or
// the file has more than one name. Each case runs in a child process, so that the user, the
// file-size limit or the mounts it needs go with it.
namespace {

using chartfile::TextLines;

// Whatever a case arranged, the child reports through its exit status: 0 when its checks passed,
// skipCode with the reason on the pipe when the case cannot be arranged here.
constexpr int skipCode = 77;

class Child {
  public:
    explicit Child(int reasonFd) : reasonFd_(reasonFd) {}
    [[noreturn]] void skip(const std::string& reason) const {
        (void)!::write(reasonFd_, reason.data(), reason.size());
        std::fflush(stdout);
        ::_exit(skipCode);
    }

  private:
    int reasonFd_;
};

struct ChildOutcome {
    bool passed = false;
    std::string skipped;  // the reason, when the child skipped
};

// Runs `body` in a forked child; its EXPECTs print their failures there.
template <class Body>
ChildOutcome inChild(Body body) {
    int reason[2];
    if (::pipe(reason) != 0)
        return {};
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(reason[0]);
        // An exception must not unwind into the test runner: the child would go on to run the
        // other tests.
        try {
            body(Child(reason[1]));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the child stopped on: " << e.what();
        }
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(reason[1]);
    ChildOutcome outcome;
    char buffer[256];
    for (ssize_t n; (n = ::read(reason[0], buffer, sizeof buffer)) > 0;)
        outcome.skipped.append(buffer, static_cast<std::size_t>(n));
    ::close(reason[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the child was ended by signal " << WTERMSIG(status);
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == skipCode))
        outcome.skipped.clear();
    return outcome;
}

bool writeProcFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    return !out.fail();
}

// Enters a mount namespace of this process's own, and with it a user namespace when not root,
// so that a mount made next is seen by nobody else and goes when the process does.
std::string enterMountNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + decimal(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + decimal(gid) + " 1"))
            return "cannot map the user into its namespace";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return {};
}

// Makes files in `dir` until the filesystem refuses one.
void useUpInodes(const std::string& dir) {
    for (int i = 0; i < 100000; ++i) {
        const int fd =
            ::open((dir + "/inode" + decimal(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return;
        ::close(fd);
    }
}

// Writes to a file until the filesystem is full, then gives `leave` bytes back.
void useUpSpace(const std::string& file, off_t leave) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const std::string block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    // Whatever is left is smaller than a block.
    while (fd >= 0 && ::write(fd, "f", 1) > 0) {
    }
    struct stat st {};
    if (leave > 0 && ::fstat(fd, &st) == 0)
        (void)::ftruncate(fd, std::max<off_t>(0, st.st_size - leave));
    ::close(fd);
}

// The old file's name in a fresh directory; each arrangement writes `old` under it.
using Arrange = std::string (*)(const TempDir& dir, const std::string& old, const Child& child);

std::string hardLinked(const TempDir& dir, const std::string& old, const Child&) {
    writeBytes(dir.file("SaveChart.txt"), old);
    std::filesystem::create_hard_link(dir.file("SaveChart.txt"), dir.file("other name"));
    return dir.file("SaveChart.txt");
}

// Any longer name for the temporary file would pass the system's limit on a name.
std::string nameAtTheLimit(const TempDir& dir, const std::string& old, const Child&) {
    const std::string path = dir.file(std::string(250, 'n'));
    writeBytes(path, old);
    return path;
}

// A writable file in a folder that takes no new names, for a user that is not root: as root the
// child becomes the unprivileged user 65534 after setting up.
std::string readOnlyFolder(const TempDir& dir, const std::string& old, const Child& child) {
    const std::string folder = dir.file("ro");
    const std::string path = folder + "/SaveChart.txt";
    std::filesystem::create_directory(folder);
    writeBytes(path, old);
    if (::geteuid() == 0) {
        constexpr uid_t nobody = 65534;
        if (::chmod(dir.path().c_str(), 0711) != 0 ||
            ::chown(folder.c_str(), nobody, nobody) != 0 ||
            ::chown(path.c_str(), nobody, nobody) != 0)
            child.skip("cannot give the folder to user 65534");
        ::chmod(folder.c_str(), 0555);
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            child.skip(std::string("cannot become user 65534: ") + std::strerror(errno));
    } else {
        ::chmod(folder.c_str(), 0555);
    }
    return path;
}

// A small filesystem of its own on `mountPoint`, seen by this process only: a tmpfs, or an ext4
// image on a loop device (root only), where a claim of room that fails part-way keeps the part
// it got and lengthens the file.
void mountSmallFilesystem(const TempDir& dir, const std::string& mountPoint, bool ext4,
                          const Child& child) {
    if (const std::string reason = enterMountNamespace(); !reason.empty())
        child.skip(reason);
    if (!ext4) {
        if (::mount("vemolin-test", mountPoint.c_str(), "tmpfs", 0, "size=64k,nr_inodes=8") != 0)
            child.skip(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
        return;
    }
    const std::string image = dir.file("ext4.img");
    writeBytes(image, "");
    std::filesystem::resize_file(image, 2 << 20);
    if (std::system(("mkfs.ext4 -q -F -N 16 -b 1024 " + image + " >/dev/null 2>&1").c_str()) != 0)
        child.skip("mkfs.ext4 cannot make an image (Debian package e2fsprogs)");
    if (std::system(("mount -o loop " + image + " " + mountPoint + " 2>/dev/null").c_str()) != 0)
        child.skip("cannot mount an image on a loop device (needs root and /dev/loop*)");
}

// The old file on a small filesystem whose inodes are all in use, so that no new file can be
// made, with only `spaceLeft` bytes free unless that is negative.
std::string withoutFreeInodes(const TempDir& dir, const std::string& old, const Child& child,
                              bool ext4, off_t spaceLeft) {
    const std::string mountPoint = dir.file("fs");
    std::filesystem::create_directory(mountPoint);
    mountSmallFilesystem(dir, mountPoint, ext4, child);
    const std::string path = mountPoint + "/SaveChart.txt";
    writeBytes(path, old);
    if (spaceLeft >= 0)
        useUpSpace(mountPoint + "/space", spaceLeft);
    useUpInodes(mountPoint);
    return path;
}

std::string noFreeInode(const TempDir& dir, const std::string& old, const Child& child) {
    return withoutFreeInodes(dir, old, child, false, -1);
}

std::string noFreeInodeNorSpace(const TempDir& dir, const std::string& old, const Child& child) {
    return withoutFreeInodes(dir, old, child, false, 0);
}

// Room for part of the new text.
std::string noFreeInodeAndTooLittleSpace(const TempDir& dir, const std::string& old,
                                         const Child& child) {
    return withoutFreeInodes(dir, old, child, false, 8192);
}

std::string ext4NoFreeInode(const TempDir& dir, const std::string& old, const Child& child) {
    return withoutFreeInodes(dir, old, child, true, -1);
}

std::string ext4NoFreeInodeAndTooLittleSpace(const TempDir& dir, const std::string& old,
                                             const Child& child) {
    return withoutFreeInodes(dir, old, child, true, 8192);
}

// An ext2 image on a loop device (root only), seen by this process only: its files take no
// fallocate, so room is claimed block by block.
std::string mountExt2(const TempDir& dir, const Child& child) {
    if (const std::string reason = enterMountNamespace(); !reason.empty())
        child.skip(reason);
    const std::string mountPoint = dir.file("ext2");
    std::filesystem::create_directory(mountPoint);
    const std::string image = dir.file("ext2.img");
    writeBytes(image, "");
    std::filesystem::resize_file(image, 2 << 20);
    if (std::system(("mkfs.ext2 -q -F -b 1024 " + image + " >/dev/null 2>&1").c_str()) != 0)
        child.skip("mkfs.ext2 cannot make an image (Debian package e2fsprogs)");
    if (std::system(("mount -o loop " + image + " " + mountPoint + " 2>/dev/null").c_str()) != 0)
        child.skip("cannot mount an image on a loop device (needs root and /dev/loop*)");
    return mountPoint;
}

// A file with a second name on ext2, with `spaceLeft` bytes free unless that is negative.
std::string ext2HardLinkedWith(const TempDir& dir, const std::string& old, const Child& child,
                               off_t spaceLeft) {
    const std::string mountPoint = mountExt2(dir, child);
    const std::string path = mountPoint + "/SaveChart.txt";
    writeBytes(path, old);
    if (::link(path.c_str(), (mountPoint + "/other name").c_str()) != 0)
        child.skip("cannot link on the image");
    const int fd = ::open(path.c_str(), O_WRONLY);
    const bool claims = fd >= 0 && ::fallocate(fd, 0, 0, 1) == 0;
    ::close(fd);
    if (claims)
        child.skip("this system's ext2 takes fallocate, so the case shows nothing");
    if (spaceLeft >= 0)
        useUpSpace(mountPoint + "/space", spaceLeft);
    return path;
}

std::string ext2HardLinked(const TempDir& dir, const std::string& old, const Child& child) {
    return ext2HardLinkedWith(dir, old, child, -1);
}

std::string ext2HardLinkedAndTooLittleSpace(const TempDir& dir, const std::string& old,
                                            const Child& child) {
    return ext2HardLinkedWith(dir, old, child, 8192);
}

struct Case {
    const char* name;
    Arrange arrange;
    std::size_t oldSize;
    std::size_t newLines;
    // A file-size limit just above the old size, refusing the new text as a full disk would.
    bool limited;
    bool fails;
};

// 57 bytes a line: 300 lines make 17,100 bytes, most of the sample curves' file.
TextLines newText(std::size_t lines) {
    return TextLines(lines, std::string(55, '7'));
}

std::string oldText(std::size_t size) {
    std::string text(size, 'o');
    for (std::size_t i = 40; i < size; i += 41)
        text[i] = '\n';
    return text;
}

std::string joined(const TextLines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// "" for the same bytes, else where they part: the texts are too long to print whole.
std::string mismatch(const std::string& got, const std::string& want) {
    if (got == want)
        return {};
    const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    return decimal(static_cast<long long>(got.size())) + " bytes instead of " +
           decimal(static_cast<long long>(want.size())) + ", the first difference at byte " +
           decimal(at.first - got.begin());
}

// What a save may change: only the content, never the file's identity, its names or its links.
struct FileState {
    ino_t inode = 0;
    nlink_t links = 0;
    std::set<std::string> names;
};

FileState stateOf(const std::string& path) {
    FileState s;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        s.inode = st.st_ino;
        s.links = st.st_nlink;
    }
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        s.names.insert(entry.path().filename().string());
    return s;
}

bool operator==(const FileState& a, const FileState& b) {
    return a.inode == b.inode && a.links == b.links && a.names == b.names;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class InPlaceSave : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(InPlaceSave, GivesTheNewTextOrLeavesTheOldOne) {
    const Case c = GetParam();
    TempDir dir;
    const ChildOutcome outcome = inChild([&](const Child& child) {
        const std::string old = oldText(c.oldSize);
        const std::string path = c.arrange(dir, old, child);
        const FileState before = stateOf(path);
        // SIGXFSZ is left to end the child, as it would end the program: a save must not
        // raise it.
        if (c.limited) {
            const rlimit rl{c.oldSize + 1, c.oldSize + 1};
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
                child.skip("cannot set a file-size limit");
        }
        std::string error;
        try {
            chartfile::writeLines(newText(c.newLines), path);
        } catch (const chartfile::EWriteError& e) {
            error = e.what();
        } catch (const std::exception& e) {
            error = std::string("wrong kind of error: ") + e.what();
        }
        if (c.fails) {
            EXPECT_EQ(error, "Stream write error");
            EXPECT_EQ(mismatch(readBytes(path), old), "") << "the old file was touched";
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(mismatch(readBytes(path), joined(newText(c.newLines))), "");
        }
        EXPECT_TRUE(stateOf(path) == before) << "the file was replaced, or a name came or went";
        if (c.arrange == hardLinked || c.arrange == ext2HardLinked ||
            c.arrange == ext2HardLinkedAndTooLittleSpace) {
            const std::string other =
                std::filesystem::path(path).replace_filename("other name").string();
            EXPECT_EQ(mismatch(readBytes(other), readBytes(path)), "");
        }
    });
    // A read-only folder of the case would keep TempDir from removing what is in it.
    std::error_code ignored;
    std::filesystem::permissions(dir.path() / "ro", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    if (!outcome.skipped.empty())
        GTEST_SKIP() << outcome.skipped;
    EXPECT_TRUE(outcome.passed) << "the child's checks failed (above)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceSave,
    ::testing::Values(
        Case{"HardLinkKeptWithTheNewText", hardLinked, 3692, 300, false, false},
        Case{"HardLinkKeptWithTheOldTextOnAFullDisk", hardLinked, 3692, 300, true, true},
        Case{"NameAtTheLimitOnAFullDisk", nameAtTheLimit, 3692, 300, true, true},
        Case{"ReadOnlyFolder", readOnlyFolder, 3692, 300, false, false},
        Case{"ReadOnlyFolderOnAFullDisk", readOnlyFolder, 3692, 300, true, true},
        Case{"NoFreeInode", noFreeInode, 3692, 300, false, false},
        Case{"NoFreeInodeNorSpace", noFreeInodeNorSpace, 3692, 300, false, true},
        Case{"NoFreeInodeAndTooLittleSpace", noFreeInodeAndTooLittleSpace, 3692, 300, false, true},
        Case{"NoFreeInodeNorSpaceForAShorterText", noFreeInodeNorSpace, 17100, 2, false, false},
        Case{"Ext4NoFreeInode", ext4NoFreeInode, 3692, 300, false, false},
        Case{"Ext4NoFreeInodeAndTooLittleSpace", ext4NoFreeInodeAndTooLittleSpace, 3692, 300, false,
             true},
        Case{"Ext2HardLinkWithoutFallocate", ext2HardLinked, 3692, 300, false, false},
        Case{"Ext2HardLinkWithoutFallocateAndTooLittleSpace", ext2HardLinkedAndTooLittleSpace, 3692,
             300, false, true},
        Case{"Ext2HardLinkWithoutFallocateAtTheSizeLimit", ext2HardLinked, 3692, 300, true, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

namespace {

using Attributes = std::map<std::string, std::string>;

Attributes attributesOf(const std::string& path) {
    Attributes out;
    std::string names(4096, '\0');
    const ssize_t n = ::listxattr(path.c_str(), names.data(), names.size());
    for (std::size_t at = 0; n > 0 && at < static_cast<std::size_t>(n);
         at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        std::string value(4096, '\0');
        const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
        value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        out[name] = value;
    }
    return out;
}

// An access list in the system's stored form: a version, then tag, permissions and id per entry.
std::string accessList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    std::string out;
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto& [tag, perm, id] : entries) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return out;
}

constexpr std::uint32_t userObj = 0x01, user = 0x02, groupObj = 0x04, mask = 0x10, other = 0x20,
                        noId = 0xFFFFFFFF;

}  // namespace

// A save that replaces the file gives the new one exactly the old one's extended attributes,
// whatever the folder would give a new file.
TEST(ReplacingSave, KeepsTheExtendedAttributes) {
    TempDir dir;
    const ChildOutcome outcome = inChild([&](const Child& child) {
        const std::string folder = dir.file("fs");
        std::filesystem::create_directory(folder);
        mountSmallFilesystem(dir, folder, true, child);
        const std::string inherited = accessList({{userObj, 7, noId},
                                                  {user, 7, 1234},
                                                  {groupObj, 5, noId},
                                                  {mask, 7, noId},
                                                  {other, 5, noId}});
        if (::setxattr(folder.c_str(), "system.posix_acl_default", inherited.data(),
                       inherited.size(), 0) != 0)
            child.skip(std::string("no access lists here: ") + std::strerror(errno));
        const std::string own = accessList({{userObj, 6, noId},
                                            {user, 4, 65534},
                                            {groupObj, 4, noId},
                                            {mask, 4, noId},
                                            {other, 0, noId}});
        const struct {
            const char* name;
            Attributes attributes;
        } cases[] = {
            {"user attribute and access list",
             {{"user.vemolin", "kept"}, {"system.posix_acl_access", own}}},
            {"none, where the folder would give a list", {}},
        };
        for (const auto& c : cases) {
            const std::string path = folder + "/SaveChart.txt";
            std::filesystem::remove(path);
            writeBytes(path, oldText(3692));
            ::chmod(path.c_str(), 0640);
            ::removexattr(path.c_str(), "system.posix_acl_access");
            for (const auto& [name, value] : c.attributes)
                if (::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) != 0)
                    child.skip("cannot set " + name + ": " + std::strerror(errno));
            const Attributes before = attributesOf(path);
            struct stat old {};
            ::stat(path.c_str(), &old);

            chartfile::writeLines(newText(300), path);
            struct stat now {};
            ::stat(path.c_str(), &now);
            EXPECT_NE(now.st_ino, old.st_ino) << c.name << ": not replaced";
            EXPECT_EQ(now.st_mode, old.st_mode) << c.name;
            EXPECT_EQ(attributesOf(path), before) << c.name;
            EXPECT_EQ(mismatch(readBytes(path), joined(newText(300))), "") << c.name;
        }
    });
    if (!outcome.skipped.empty())
        GTEST_SKIP() << outcome.skipped;
    EXPECT_TRUE(outcome.passed) << "the child's checks failed (above)";
}
