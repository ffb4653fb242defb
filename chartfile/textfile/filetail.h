#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// What a follower of a growing file needs: which file a name stands for now, and the bytes added.
namespace chartfile {

// The file a name stands for: another one, or a shorter one, has to be read again from its start.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::size_t size = 0;
    bool sameFile(const FileStamp& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};

FileStamp fileStamp(const std::string& fileName);

// The file's bytes from `from` to its end, at most `maxBytes`, read as the whole-file read opens
// it; throws EFOpenError.
std::string readFrom(const std::string& fileName, std::size_t from, std::size_t maxBytes);
// The same into `bytes`, whose room is used again: a follower reads into one buffer step after
// step.
void readFrom(const std::string& fileName, std::size_t from, std::size_t maxBytes,
              std::string& bytes);

}  // namespace chartfile
