#include "chartfile/textfile/filetail.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "chartfile/textfile/filepath.h"
#include "chartfile/textfile/textfile.h"

namespace chartfile {

FileStamp fileStamp(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {.exists = true,
            .device = st.st_dev,
            .inode = st.st_ino,
            .size = static_cast<std::size_t>(st.st_size)};
}

std::string readFrom(const std::string& fileName, std::size_t from, std::size_t maxBytes) {
    const FileDescriptor fd = openForReading(fileName);
    std::string bytes(maxBytes, '\0');
    std::size_t used = 0;
    while (used < maxBytes) {
        const ssize_t n = ::pread(fd.get(), bytes.data() + used, maxBytes - used,
                                  static_cast<off_t>(from + used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw openError(fileName, errno);
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace chartfile
