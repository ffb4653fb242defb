#pragma once

#include <sys/types.h>

namespace chartfile {

// Makes the first `size` bytes of an open file its own on the disk without changing a byte it
// holds, so that writing them later cannot fail for want of room: 0, or the error number. The
// file may come out longer, with zeros past its old end, also when the claim fails part-way; its
// offset stays where it was.
int claimRoom(int fd, off_t size);

}  // namespace chartfile
