#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "chartfile/textfile/claimroom.h"
#include "chartfile/textfile/filedescriptor.h"
#include "chartfile/textfile/filepath.h"
#include "chartfile/textfile/textfile.h"

// A save must never destroy the previous one: the new text goes to a file beside the target that
// has no name yet, reaches the disk, and only then takes the target's name, so that a save cut
// short leaves nothing behind. Where the system has no unnamed files, a hidden temporary name
// stands in. Where replacing cannot be done, or must not be because the file has other names, the
// file is rewritten in place, but only once the room for the new text is its own.
namespace chartfile {

namespace {

constexpr int maxLinkHops = 40;

std::string joinLines(const TextLines& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Up to and including the last '/', empty for a bare name.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::string> readLink(const std::string& path) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

// The file a save replaces: where the name's chain of symbolic links ends, so that the link
// itself stays and the file it points to gets the new text.
std::string followLinks(const std::string& fileName) {
    std::string path = fileName;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        const std::optional<std::string> link = readLink(path);
        if (!link || link->empty())
            return path;
        path = (*link)[0] == '/' ? *link : directoryOf(path) + *link;
    }
    throw createError(fileName, ELOOP);
}

// The message names no cause; the error number (by default that of the call that just failed)
// goes with it for callers that do.
EWriteError writeError(int error = errno) {
    return EWriteError("Stream write error", error);
}

// A file past the process's file-size limit fails as a full disk would. Asked before writing:
// a write that starts at the limit, or a claim of room past it, raises SIGXFSZ, which ends the
// program.
void checkFileSizeLimit(std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur)
        throw writeError(EFBIG);
}

// The whole text in one call: a short count is as much a failure as an error.
void writeAll(int fd, std::string_view text) {
    if (text.empty())
        return;
    checkFileSizeLimit(text.size());
    const ssize_t n = ::write(fd, text.data(), text.size());
    // A regular file takes fewer bytes than asked only when the disk is full.
    if (n < 0 || static_cast<std::size_t>(n) != text.size())
        throw writeError(n < 0 ? errno : ENOSPC);
}

// Success is reported only once the text is on the disk. EINVAL: the file cannot be synced.
void syncAndClose(FileDescriptor& fd) {
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        throw writeError();
    if (fd.close() != 0)
        throw writeError();
}

void writeAndClose(FileDescriptor& fd, std::string_view text) {
    writeAll(fd.get(), text);
    syncAndClose(fd);
}

// Makes a rename or a new name durable too; a failure here loses no text.
void syncDirectory(const std::string& path) {
    const std::string dir = directoryOf(path);
    FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// A file this save made; removed again unless the save completes.
struct MadeFile {
    std::string path;
    FileDescriptor fd;

    MadeFile(std::string p, FileDescriptor f) : path(std::move(p)), fd(std::move(f)) {}
    MadeFile(MadeFile&& other) noexcept
        : path(std::exchange(other.path, {})), fd(std::move(other.fd)) {}
    MadeFile& operator=(MadeFile&&) = delete;
    ~MadeFile() {
        fd.reset();
        if (!path.empty())
            ::unlink(path.c_str());
    }
    void keep() { path.clear(); }
};

std::string tempPattern(const std::string& target) {
    const std::string dir = directoryOf(target);
    return dir + "." + target.substr(dir.size()) + ".XXXXXX";
}

std::optional<MadeFile> makeTempBeside(const std::string& target) {
    std::string name = tempPattern(target);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return MadeFile(std::move(name), FileDescriptor(fd));
}

// A file in the target's folder that no name leads to, and that goes when it is closed unless it
// got one; invalid where the system or the folder cannot make one.
FileDescriptor makeUnnamedBeside(const std::string& target) {
    const std::string dir = directoryOf(target);
    return FileDescriptor(
        ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
}

// Gives an unnamed file the name `path`; false, with errno set, where it cannot (EEXIST: the name
// is taken).
bool nameUnnamed(int fd, const std::string& path) {
    char digits[16];
    const std::string proc =
        "/proc/self/fd/" + std::string(digits, std::to_chars(digits, digits + 16, fd).ptr);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // Without /proc the call's own form, which only some users may make.
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// An unnamed file's first name: hidden beside the target, for the moment of the rename.
std::optional<MadeFile> nameTempBeside(FileDescriptor fd, const std::string& target) {
    std::random_device random;
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = tempPattern(target);
        for (std::size_t i = name.size() - 6; i < name.size(); ++i)
            name[i] = letters[random() % (sizeof letters - 1)];
        if (nameUnnamed(fd.get(), name))
            return MadeFile(std::move(name), std::move(fd));
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// The names of a file's extended attributes, one after the other, each ending in a NUL; none when
// they cannot be read.
std::optional<std::string> attributeNames(int fd) {
    for (;;) {
        ssize_t n = ::flistxattr(fd, nullptr, 0);
        if (n < 0)
            return errno == ENOTSUP ? std::optional(std::string()) : std::nullopt;
        std::string names(static_cast<std::size_t>(n), '\0');
        n = ::flistxattr(fd, names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<std::size_t>(n));
            return names;
        }
        if (errno != ERANGE)  // the list grew meanwhile: ask again
            return std::nullopt;
    }
}

std::optional<std::string> attributeValue(int fd, const char* name) {
    for (;;) {
        ssize_t n = ::fgetxattr(fd, name, nullptr, 0);
        if (n < 0)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(n), '\0');
        n = ::fgetxattr(fd, name, value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<std::size_t>(n));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

bool hasName(std::string_view names, std::string_view name) {
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = names.find('\0', at);
        if (names.substr(at, end - at) == name)
            return true;
        at = end + 1;
    }
    return false;
}

// Exactly the old file's extended attributes (its user attributes and access lists among them),
// also without those the folder gave the new file.
bool takeExtendedAttributes(int fd, int oldFd) {
    const std::optional<std::string> oldNames = attributeNames(oldFd), names = attributeNames(fd);
    if (!oldNames || !names)
        return false;
    for (std::size_t at = 0; at < oldNames->size(); at = oldNames->find('\0', at) + 1) {
        const char* name = oldNames->c_str() + at;
        const std::optional<std::string> value = attributeValue(oldFd, name);
        if (!value || ::fsetxattr(fd, name, value->data(), value->size(), 0) != 0)
            return false;
    }
    for (std::size_t at = 0; at < names->size(); at = names->find('\0', at) + 1) {
        const char* name = names->c_str() + at;
        if (!hasName(*oldNames, name) && ::fremovexattr(fd, name) != 0)
            return false;
    }
    return true;
}

// The new file takes the old one's place, so it takes its owner, group, permissions and extended
// attributes too. Where it cannot (a file shared with others), the old file is rewritten instead
// so that they keep it.
bool takeOwnerAndMode(int fd, int oldFd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if ((now.st_mode & 0777) != (old.st_mode & 0777) && ::fchmod(fd, old.st_mode & 0777) != 0)
        return false;
    return takeExtendedAttributes(fd, oldFd);
}

// The blocks for the whole new text are claimed before the first byte is overwritten, so that a
// full disk or a file-size limit fails the save with the old text intact. The claim only adds
// room, never changes a byte the file holds; what is left of a longer old text is cut off last.
void writeInPlace(FileDescriptor& fd, std::string_view text) {
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0)
        throw writeError();
    const auto size = static_cast<off_t>(text.size());
    checkFileSizeLimit(text.size());
    if (const int error = claimRoom(fd.get(), size); error != 0) {
        // A claim granted in part may have lengthened the file with zeros.
        struct stat now {};
        if (::fstat(fd.get(), &now) == 0 && now.st_size > before.st_size &&
            ::ftruncate(fd.get(), before.st_size) != 0) {
            // The zeros stay, but the old text before them is intact: the save fails all the same.
        }
        throw writeError(error);
    }
    writeAll(fd.get(), text);
    if (::ftruncate(fd.get(), size) != 0)
        throw writeError();
    syncAndClose(fd);
}

// The new text in a file beside the target that has the old file's owner, mode and attributes,
// on the disk and under a hidden name; none where no such file can be made.
std::optional<MadeFile> writeNewFileBeside(const std::string& target, int oldFd,
                                           const struct stat& old, std::string_view text) {
    FileDescriptor unnamed = makeUnnamedBeside(target);
    if (unnamed.valid()) {
        if (!takeOwnerAndMode(unnamed.get(), oldFd, old))
            return std::nullopt;
        writeAll(unnamed.get(), text);
        if (::fsync(unnamed.get()) != 0 && errno != EINVAL)
            throw writeError();
        std::optional<MadeFile> named = nameTempBeside(std::move(unnamed), target);
        if (named) {
            if (named->fd.close() != 0)
                throw writeError();
            return named;
        }
    }
    std::optional<MadeFile> temp = makeTempBeside(target);
    if (!temp || !takeOwnerAndMode(temp->fd.get(), oldFd, old))
        return std::nullopt;
    writeAndClose(temp->fd, text);
    return temp;
}

// False when the name has been given to another file meanwhile.
bool replaceFile(const std::string& fileName, const std::string& target, std::string_view text) {
    FileDescriptor old(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!old.valid())
        throw createError(fileName, errno);
    struct stat st {};
    // Held until the new text has taken over: a file another program holds is waited for, and
    // not replaced while it goes on holding it.
    if (const int error = lockRegularFile(old.get(), LOCK_EX, st))
        throw createError(fileName, error);
    if (!stillNamed(target, st))
        return false;

    // Renaming a new file over one name would part it from the file's other names.
    std::optional<MadeFile> temp =
        st.st_nlink > 1 ? std::nullopt : writeNewFileBeside(target, old.get(), st, text);
    if (temp) {
        if (::rename(temp->path.c_str(), target.c_str()) == 0) {
            temp->keep();
            syncDirectory(target);
            return true;
        }
        // Renaming can be refused where writing is not (a sticky directory, another owner).
    }
    writeInPlace(old, text);
    return true;
}

// False when the file appeared meanwhile.
bool createNamedFile(const std::string& fileName, const std::string& target,
                     std::string_view text) {
    FileDescriptor fd(::open(
        target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        if (errno == EEXIST)
            return false;
        throw createError(fileName, errno);
    }
    // There was no file before, so a failed save leaves none.
    MadeFile made(target, std::move(fd));
    if (::flock(made.fd.get(), LOCK_EX | LOCK_NB) != 0)
        throw createError(fileName, errno);
    writeAndClose(made.fd, text);
    made.keep();
    syncDirectory(target);
    return true;
}

// False when the file appeared meanwhile. The name comes last, with the whole text, so that a save
// cut short leaves no file, not even an empty one.
bool createFile(const std::string& fileName, const std::string& target, std::string_view text) {
    FileDescriptor fd = makeUnnamedBeside(target);
    // Where it cannot be made, the named file gives the reason, if there is one.
    if (!fd.valid())
        return createNamedFile(fileName, target, text);
    writeAll(fd.get(), text);
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        throw writeError();
    if (!nameUnnamed(fd.get(), target)) {
        if (errno == EEXIST)
            return false;
        return createNamedFile(fileName, target, text);
    }
    if (fd.close() != 0) {
        ::unlink(target.c_str());
        throw writeError();
    }
    syncDirectory(target);
    return true;
}

}  // namespace

void writeLines(const TextLines& lines, const std::string& fileName) {
    writeText(joinLines(lines), fileName);
}

void writeText(std::string_view text, const std::string& fileName) {
    const std::string target = followLinks(fileName);
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            // Looked at before opening: opening a device can have effects of its own.
            if (!S_ISREG(st.st_mode))
                throw createError(fileName, notRegularFileError(st.st_mode));
            if (replaceFile(fileName, target, text))
                return;
            continue;
        }
        if (errno != ENOENT)
            throw createError(fileName, errno);
        if (createFile(fileName, target, text))
            return;
    }
    throw createError(fileName, EEXIST);
}

}  // namespace chartfile
