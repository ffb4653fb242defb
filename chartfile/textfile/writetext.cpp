#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "chartfile/textfile/claimroom.h"
#include "chartfile/textfile/filedescriptor.h"
#include "chartfile/textfile/filepath.h"
#include "chartfile/textfile/interrupted.h"
#include "chartfile/textfile/textfile.h"

// A save must never destroy the previous one: the new text goes to a file beside the target that
// has no name yet, reaches the disk, and only then takes the target's name, so that a save cut
// short leaves nothing behind. Where the system has no unnamed files, a hidden temporary name
// stands in. Where replacing cannot be done, or must not be because the file has other names, the
// file is rewritten in place, but only once the room for the new text is its own.
namespace chartfile {

namespace {

constexpr int maxLinkHops = 40;

// The text of one save: a whole one, or blocks pulled from a source as they are needed. Blocks
// already pulled are kept, so that a save that goes another way after writing (another attempt, a
// rewrite in place) has them again.
class PendingText {
  public:
    explicit PendingText(std::string_view whole) : whole_(whole), complete_(true) {}
    explicit PendingText(TextBlocks& source) : source_(&source) {}

    // Every block in order, each handed to `use` once it is there.
    template <class Use>
    void eachBlock(Use&& use) {
        if (complete_ && blocks_.empty()) {
            use(whole_);
            return;
        }
        for (const std::string& block : blocks_)
            use(std::string_view(block));
        while (!complete_) {
            std::optional<std::string> block = source_->next();
            if (!block)
                break;
            blocks_.push_back(std::move(*block));
            use(std::string_view(blocks_.back()));
        }
        complete_ = true;
    }

    // All of it at once, for a save that must know its size before it writes.
    std::string_view whole() {
        eachBlock([](std::string_view) {});
        if (!blocks_.empty()) {
            std::size_t size = whole_.size();
            for (const std::string& block : blocks_)
                size += block.size();
            joined_.reserve(size);
            joined_ += whole_;
            for (std::string& block : blocks_) {
                joined_ += block;
                std::string().swap(block);
            }
            blocks_.clear();
            whole_ = joined_;
        }
        return whole_;
    }

  private:
    std::string_view whole_;
    std::string joined_;
    std::vector<std::string> blocks_;
    TextBlocks* source_ = nullptr;
    bool complete_ = false;
};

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

// The whole text from the file's offset on. A short count (a signal, or the disk filling up) goes
// on with the rest, which then either fits or fails.
void writeBlock(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = retryInterrupted([&] { return ::write(fd, text.data(), text.size()); });
        // A regular file takes no bytes at all only when the disk is full.
        if (n <= 0)
            throw writeError(n < 0 ? errno : ENOSPC);
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Each block as soon as it is there, the limit asked for the text so far before each.
void writeAll(int fd, PendingText& text) {
    std::size_t written = 0;
    text.eachBlock([&](std::string_view block) {
        written += block.size();
        checkFileSizeLimit(written);
        writeBlock(fd, block);
    });
}

// The same at `offset`, leaving the file's offset alone; false on failure.
bool writeAllAt(int fd, std::string_view text, off_t offset) {
    while (!text.empty()) {
        const ssize_t n =
            retryInterrupted([&] { return ::pwrite(fd, text.data(), text.size(), offset); });
        if (n <= 0) {
            // A regular file takes no bytes at all only when the disk is full.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

// EINVAL: the file cannot be synced, which is no failure of the save.
bool syncFile(int fd) {
    return retryInterrupted([&] { return ::fsync(fd); }) == 0 || errno == EINVAL;
}

// Closed even when interrupted, so that is no failure either (the text is on the disk by then).
bool closeFile(FileDescriptor& fd) {
    return fd.close() == 0 || errno == EINTR;
}

// Success is reported only once the text is on the disk.
void syncAndClose(FileDescriptor& fd) {
    if (!syncFile(fd.get()) || !closeFile(fd))
        throw writeError();
}

void writeAndClose(FileDescriptor& fd, PendingText& text) {
    writeAll(fd.get(), text);
    syncAndClose(fd);
}

// Makes a rename or a new name durable too; a failure here loses no text.
void syncDirectory(const std::string& path) {
    const std::string dir = directoryOf(path);
    FileDescriptor fd(retryInterrupted([&] {
        return ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }));
    if (fd.valid())
        syncFile(fd.get());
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

// A temporary file's name beside the target: ".SaveChart.txt." and six letters or digits.
std::string tempPattern(const std::string& target) {
    const std::string dir = directoryOf(target);
    return dir + "." + target.substr(dir.size()) + ".XXXXXX";
}

bool isTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// A save killed between naming its temporary file and the rename leaves that file behind, and
// nothing else would ever remove it. A save's temporary lives only while its save holds the
// target's lock, so while this one holds it every file of the target's own pattern is such a
// leftover. Only regular files are removed; a link by that name is left alone.
void removeStrayTemporaries(const std::string& target) {
    const std::string dir = directoryOf(target);
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (folder == nullptr)
        return;
    // Built up in place: "." + a temporary draws a false overlap warning from the optimiser.
    std::string prefix = ".";
    prefix.append(target, dir.size());
    prefix += '.';
    std::vector<std::string> stray;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat st {};
        if (isTempName(entry->d_name, prefix) &&
            ::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            stray.emplace_back(entry->d_name);
    }
    for (const std::string& name : stray)
        ::unlinkat(::dirfd(folder), name.c_str(), 0);
    ::closedir(folder);
}

std::optional<MadeFile> makeTempBeside(const std::string& target) {
    std::string name = tempPattern(target);
    const int fd = retryInterrupted([&] { return ::mkostemp(name.data(), O_CLOEXEC); });
    if (fd < 0)
        return std::nullopt;
    return MadeFile(std::move(name), FileDescriptor(fd));
}

// A file in the target's folder that no name leads to, and that goes when it is closed unless it
// got one; invalid where the system or the folder cannot make one.
FileDescriptor makeUnnamedBeside(const std::string& target) {
    const std::string dir = directoryOf(target);
    return FileDescriptor(retryInterrupted([&] {
        return ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }));
}

// Gives an unnamed file the name `path`; false, with errno set, where it cannot (EEXIST: the name
// is taken).
bool nameUnnamed(int fd, const std::string& path) {
    char digits[16];
    const std::string proc =
        "/proc/self/fd/" + std::string(digits, std::to_chars(digits, digits + 16, fd).ptr);
    if (retryInterrupted([&] {
            return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        }) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // Without /proc the call's own form, which only some users may make.
    return retryInterrupted(
               [&] { return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH); }) == 0;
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

// The old text, to be put back should the rewrite fail (the part a shorter new text cuts off
// included); none when the file could not be opened for reading. A file that cannot be read back
// (a failing disk) is not rewritten at all.
std::optional<std::string> oldBytes(int fd, bool readable, off_t oldSize) {
    if (!readable)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(oldSize), '\0');
    for (std::size_t used = 0; used < bytes.size();) {
        const ssize_t n = retryInterrupted([&] {
            return ::pread(fd, bytes.data() + used, bytes.size() - used, static_cast<off_t>(used));
        });
        if (n <= 0)
            throw writeError();
        used += static_cast<std::size_t>(n);
    }
    return bytes;
}

// After a failure part-way: the old bytes where the new ones went, and the old length. Each step
// is tried whatever the one before did; what cannot be put back is lost with the disk that failed.
void restoreOldText(int fd, const std::optional<std::string>& old, off_t oldSize) {
    if (old)
        writeAllAt(fd, *old, 0);
    retryInterrupted([&] { return ::ftruncate(fd, oldSize); });
    syncFile(fd);
}

// The blocks for the whole new text are claimed before the first byte is overwritten, so that a
// full disk or a file-size limit fails the save with the old text intact. The claim only adds
// room, never changes a byte the file holds; what is left of a longer old text is cut off last.
// Any failure after that puts the old bytes and the old length back, so that the file's other
// names never see a text that is neither the old nor the new one (but for a save killed while it
// writes).
void writeInPlace(FileDescriptor& fd, bool readable, PendingText& pending) {
    const std::string_view text = pending.whole();
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0)
        throw writeError();
    const auto size = static_cast<off_t>(text.size());
    checkFileSizeLimit(text.size());
    const std::optional<std::string> old = oldBytes(fd.get(), readable, before.st_size);
    int error = claimRoom(fd.get(), size);
    const bool written = error == 0 && writeAllAt(fd.get(), text, 0) &&
                         retryInterrupted([&] { return ::ftruncate(fd.get(), size); }) == 0 &&
                         syncFile(fd.get());
    if (!written) {
        if (error == 0)
            error = errno;
        restoreOldText(fd.get(), old, before.st_size);
        throw writeError(error);
    }
    if (!closeFile(fd))
        throw writeError();
}

// The new text in a file beside the target that has the old file's owner, mode and attributes,
// on the disk and under a hidden name; none where no such file can be made.
std::optional<MadeFile> writeNewFileBeside(const std::string& target, int oldFd,
                                           const struct stat& old, PendingText& text) {
    FileDescriptor unnamed = makeUnnamedBeside(target);
    if (unnamed.valid()) {
        if (!takeOwnerAndMode(unnamed.get(), oldFd, old))
            return std::nullopt;
        writeAll(unnamed.get(), text);
        if (!syncFile(unnamed.get()))
            throw writeError();
        std::optional<MadeFile> named = nameTempBeside(std::move(unnamed), target);
        if (named) {
            if (!closeFile(named->fd))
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
bool replaceFile(const std::string& fileName, const std::string& target, PendingText& text,
                 const std::function<bool()>& keepWaiting) {
    const auto openOld = [&](int access) {
        return FileDescriptor(retryInterrupted(
            [&] { return ::open(target.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    };
    // Read too, where it may be, so that a rewrite in place can put the old text back.
    FileDescriptor old = openOld(O_RDWR);
    const bool readable = old.valid();
    if (!readable && errno == EACCES)
        old = openOld(O_WRONLY);
    if (!old.valid())
        throw createError(fileName, errno);
    struct stat st {};
    // Held until the new text has taken over: a file another program holds is waited for, and
    // not replaced while it goes on holding it.
    if (const int error = lockRegularFile(old.get(), LOCK_EX, st, {}, keepWaiting))
        throw createError(fileName, error);
    if (!stillNamed(target, st))
        return false;
    removeStrayTemporaries(target);

    // Renaming a new file over one name would part it from the file's other names.
    std::optional<MadeFile> temp =
        st.st_nlink > 1 ? std::nullopt : writeNewFileBeside(target, old.get(), st, text);
    if (temp) {
        if (retryInterrupted([&] { return ::rename(temp->path.c_str(), target.c_str()); }) == 0) {
            temp->keep();
            syncDirectory(target);
            return true;
        }
        // Renaming can be refused where writing is not (a sticky directory, another owner).
    }
    writeInPlace(old, readable, text);
    return true;
}

// False when the file appeared meanwhile.
bool createNamedFile(const std::string& fileName, const std::string& target, PendingText& text) {
    FileDescriptor fd(retryInterrupted([&] {
        return ::open(target.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    }));
    if (!fd.valid()) {
        if (errno == EEXIST)
            return false;
        throw createError(fileName, errno);
    }
    // There was no file before, so a failed save leaves none.
    MadeFile made(target, std::move(fd));
    if (retryInterrupted([&] { return ::flock(made.fd.get(), LOCK_EX | LOCK_NB); }) != 0)
        throw createError(fileName, errno);
    writeAndClose(made.fd, text);
    made.keep();
    syncDirectory(target);
    return true;
}

// False when the file appeared meanwhile. The name comes last, with the whole text, so that a save
// cut short leaves no file, not even an empty one.
bool createFile(const std::string& fileName, const std::string& target, PendingText& text) {
    FileDescriptor fd = makeUnnamedBeside(target);
    // Where it cannot be made, the named file gives the reason, if there is one.
    if (!fd.valid())
        return createNamedFile(fileName, target, text);
    writeAll(fd.get(), text);
    if (!syncFile(fd.get()))
        throw writeError();
    if (!nameUnnamed(fd.get(), target)) {
        if (errno == EEXIST)
            return false;
        return createNamedFile(fileName, target, text);
    }
    if (!closeFile(fd)) {
        ::unlink(target.c_str());
        throw writeError();
    }
    syncDirectory(target);
    return true;
}

void writePending(PendingText& text, const std::string& fileName,
                  const std::function<bool()>& keepWaiting = {}) {
    const std::string target = followLinks(fileName);
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            // Looked at before opening: opening a device can have effects of its own.
            if (!S_ISREG(st.st_mode))
                throw createError(fileName, notRegularFileError(st.st_mode));
            if (replaceFile(fileName, target, text, keepWaiting))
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

}  // namespace

void writeLines(const TextLines& lines, const std::string& fileName) {
    writeText(joinLines(lines), fileName);
}

void writeText(std::string_view whole, const std::string& fileName) {
    PendingText text(whole);
    writePending(text, fileName);
}

void writeText(TextBlocks& blocks, const std::string& fileName,
               const std::function<bool()>& keepWaiting) {
    PendingText text(blocks);
    writePending(text, fileName, keepWaiting);
}

}  // namespace chartfile
