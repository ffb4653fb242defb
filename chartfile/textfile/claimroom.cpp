#include "chartfile/textfile/claimroom.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "chartfile/textfile/interrupted.h"

namespace chartfile {

namespace {

int writeZero(int fd, off_t at) {
    for (;;) {
        if (::pwrite(fd, "", 1, at) == 1)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

// A zero byte into every block of [from, to): a hole reads as zeros, so this only gives it room.
int fillBlocks(int fd, off_t from, off_t to, off_t block) {
    for (off_t at = from; at < to; at = (at / block + 1) * block) {
        if (const int error = writeZero(fd, at))
            return error;
    }
    return 0;
}

// Where the file system takes no fallocate (ext2, some network file systems): the holes up to
// `size` and the part past the end are written block by block. Needs no reading, so a file open
// for writing only will do.
int claimByWriting(int fd, off_t size) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return errno;
    // Some network file systems name a block far larger than what they allocate.
    const off_t block = std::clamp<off_t>(static_cast<off_t>(fs.f_bsize), 512, 4096);
    for (off_t at = 0; at < size;) {
        const off_t hole = ::lseek(fd, at, SEEK_HOLE);
        if (hole < 0)
            return errno;
        if (hole >= size)
            break;
        off_t data = ::lseek(fd, hole, SEEK_DATA);
        if (data < 0) {
            if (errno != ENXIO)
                return errno;
            data = size;  // no data after the hole: it runs to the end and past it
        }
        data = std::min(data, size);
        if (const int error = fillBlocks(fd, hole, data, block))
            return error;
        at = data;
    }
    // The end itself, should the last block have been skipped.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    return st.st_size < size ? writeZero(fd, size - 1) : 0;
}

}  // namespace

int claimRoom(int fd, off_t size) {
    if (size <= 0)
        return 0;
    // Room past the end is kept as the file's own without making it longer, so that nothing
    // reading the file meanwhile, or after a save cut short, sees zeros there.
    if (retryInterrupted([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size); }) == 0)
        return 0;
    if (errno != EOPNOTSUPP)
        return errno;
    // Looking for holes moves the file's offset, which the writing that follows starts from.
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    if (offset < 0)
        return errno;
    const int error = claimByWriting(fd, size);
    return ::lseek(fd, offset, SEEK_SET) < 0 && error == 0 ? errno : error;
}

}  // namespace chartfile
