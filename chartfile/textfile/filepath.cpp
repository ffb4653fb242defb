#include "chartfile/textfile/filepath.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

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

std::string fileErrorText(int error) {
    // The system's own words, "Resource temporarily unavailable", say nothing of why.
    return error == EWOULDBLOCK ? "Another program is using the file" : osErrorText(error);
}

int notRegularFileError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

int lockRegularFile(int fd, int operation, struct stat& st, std::stop_token stop,
                    const std::function<bool()>& keepWaiting) {
    if (::fstat(fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return notRegularFileError(st.st_mode);
    // Another program's save holds its file for a moment: wait that out, but not a file held for
    // good. Polled, as a blocking flock cannot be given up after a while.
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR)
            return error;
        if (stop.stop_requested() || (keepWaiting && !keepWaiting()))
            return ECANCELED;
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, std::chrono::milliseconds(50));
    }
}

bool stillNamed(const std::string& name, const struct stat& st) {
    struct stat now {};
    return ::stat(name.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

EFCreateError createError(const std::string& name, int error) {
    return EFCreateError("Cannot create file \"" + fullPath(name) + "\". " + fileErrorText(error),
                         error);
}

EFOpenError openError(const std::string& name, int error) {
    return EFOpenError("Cannot open file \"" + fullPath(name) + "\". " + fileErrorText(error),
                       error);
}

}  // namespace chartfile
