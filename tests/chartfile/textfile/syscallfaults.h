#pragma once

#include <cerrno>

// Failures of the system calls a save makes, injected one at a time: linked into a test program,
// this file's definitions of write, pwrite, fsync, ftruncate, fallocate, linkat and rename stand
// in front of the C library's for the whole program, and pass every call on unless armed. Armed,
// they count the calls of the chosen kinds, from 1, and act on the one at `at`.
namespace syscallfaults {

enum Call : unsigned {
    write = 1u << 0,  // write and pwrite
    sync = 1u << 1,   // fsync and fdatasync
    truncate = 1u << 2,
    allocate = 1u << 3,
    link = 1u << 4,
    rename = 1u << 5,
};
// The calls that change a file's bytes, its length or its room on the disk.
constexpr unsigned writesAndSyncs = write | sync | truncate | allocate;
// Every step of a save that can be cut short in between.
constexpr unsigned everyStep = writesAndSyncs | link | rename;

enum class Fault {
    error,       // fails with `error`, doing nothing
    shortWrite,  // a write does half its bytes, and the next counted call fails with `error`
    exit,        // the process ends there at once, as if killed
};

struct Plan {
    unsigned calls = writesAndSyncs;
    int at = 0;  // 0: none, only counting
    Fault fault = Fault::error;
    int error = EIO;
    // fallocate refused as by a file system that has none (not counted).
    bool noFallocate = false;
};

void arm(const Plan& plan);
// Stops acting on calls; the number of calls counted since arm().
int disarm();

}  // namespace syscallfaults
