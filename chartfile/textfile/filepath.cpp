#include "chartfile/textfile/filepath.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace chartfile {

std::string fullPath(const std::string& name) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    // Without a current directory (it was removed) the name is all there is to show.
    if (error || name.empty())
        return name;
    // ".." stays: folding it by name could name another file than the one the system opened.
    std::filesystem::path folded;
    for (const std::filesystem::path& part : absolute)
        if (part != ".")
            folded /= part;
    return folded.string();
}

std::string osErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r returns its text, in the buffer or static.
    std::string text = strerror_r(error, buffer, sizeof buffer);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= 0x20 || text.back() == '.'))
        text.pop_back();
    return text;
}

int notRegularFileError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

int lockRegularFile(int fd, int operation, struct stat& st) {
    if (::fstat(fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return notRegularFileError(st.st_mode);
    return ::flock(fd, operation | LOCK_NB) != 0 ? errno : 0;
}

EFCreateError createError(const std::string& name, int error) {
    return EFCreateError("Cannot create file \"" + fullPath(name) + "\". " + osErrorText(error));
}

EFOpenError openError(const std::string& name, int error) {
    return EFOpenError("Cannot open file \"" + fullPath(name) + "\". " + osErrorText(error));
}

}  // namespace chartfile
