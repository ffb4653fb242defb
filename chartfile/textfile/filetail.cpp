#include "chartfile/textfile/filetail.h"

#include <sys/stat.h>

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
    std::string bytes;
    readFrom(fileName, from, maxBytes, bytes);
    return bytes;
}

void readFrom(const std::string& fileName, std::size_t from, std::size_t maxBytes,
              std::string& bytes) {
    const FileDescriptor fd = openForReading(fileName);
    // A follower's next step reads about as much again, a little more or less: with room to
    // spare it writes into the pages of the last one instead of moving to fresh ones.
    if (bytes.capacity() < maxBytes)
        bytes.reserve(maxBytes + maxBytes / 4);
    bytes.resize(maxBytes);
    const std::size_t used = readSomeAt(fd, bytes.data(), maxBytes, from, fileName);
    bytes.resize(used);
}

}  // namespace chartfile
