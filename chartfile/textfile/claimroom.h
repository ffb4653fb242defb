#pragma once

#include <sys/types.h>

namespace chartfile {

// Makes the first `size` bytes of an open file its own on the disk without changing a byte it
// holds, so that writing them later cannot fail for want of room: 0, or the error number. Where
// the file system can reserve room past a file's end, the file keeps its length; where it cannot
// (it takes no fallocate), the room past the end is claimed by writing zeros there, so the file
// may come out longer, also when the claim fails part-way, and the caller cuts it back. The file's
// offset stays where it was.
int claimRoom(int fd, off_t size);

}  // namespace chartfile
