#include "chartfile/textfile/textfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "chartfile/textfile/filedescriptor.h"
#include "chartfile/textfile/filepath.h"
#include "chartfile/textfile/interrupted.h"

namespace chartfile {

TextLines splitLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    TextLines lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

FileDescriptor openForReading(const std::string& fileName, std::stop_token stop) {
    for (int attempt = 0;; ++attempt) {
        // Looked at before opening: opening a device can have effects of its own.
        struct stat st {};
        if (::stat(fileName.c_str(), &st) != 0)
            throw openError(fileName, errno);
        if (!S_ISREG(st.st_mode))
            throw openError(fileName, notRegularFileError(st.st_mode));

        FileDescriptor fd(retryInterrupted([&] {
            return ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        }));
        if (!fd.valid())
            throw openError(fileName, errno);
        // Others may read alongside, but a writer holding the file makes the read wait, and fail
        // if it goes on holding it.
        if (const int error = lockRegularFile(fd.get(), LOCK_SH, st, stop))
            throw openError(fileName, error);
        // The writer waited for may have given the name to its new file: that one is read.
        if (attempt == 2 || stillNamed(fileName, st))
            return fd;
    }
}

namespace {

// Reads up to size bytes, fewer only at the file's end: from where the file stands, or from
// `offset` where one is given.
std::size_t readFully(const FileDescriptor& fd, char* out, std::size_t size,
                      std::optional<std::size_t> offset, const std::string& fileName) {
    std::size_t used = 0;
    while (used < size) {
        const ssize_t n =
            offset ? ::pread(fd.get(), out + used, size - used, static_cast<off_t>(*offset + used))
                   : ::read(fd.get(), out + used, size - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw openError(fileName, errno);
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    return used;
}

}  // namespace

std::size_t readSome(const FileDescriptor& fd, char* out, std::size_t size,
                     const std::string& fileName) {
    return readFully(fd, out, size, std::nullopt, fileName);
}

std::size_t readSomeAt(const FileDescriptor& fd, char* out, std::size_t size, std::size_t offset,
                       const std::string& fileName) {
    return readFully(fd, out, size, offset, fileName);
}

TextLines readLines(const std::string& fileName) {
    const FileDescriptor fd = openForReading(fileName);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw openError(fileName, errno);
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size())
            text.resize(text.size() + 4096);
        const std::size_t n = readSome(fd, text.data() + used, text.size() - used, fileName);
        used += n;
        if (used < text.size())
            break;
    }
    text.resize(used);
    return splitLines(text);
}

}  // namespace chartfile
