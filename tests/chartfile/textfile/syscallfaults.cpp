/*
 * Each wrapper finds the next definition of its name once, asks step() what to do with the call,
 * and then forwards it or returns -1 with errno set. Both kinds of write go through faultyWrite,
 * since they can also be cut short. A test calls arm(), runs the save and calls disarm(); the
 * plan, the flag and the count they share have no lock.
 */
#include "tests/chartfile/textfile/syscallfaults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>

namespace syscallfaults {

namespace {

// One test thread arms and disarms; the saves it watches run on that thread too.
Plan plan;
bool armed = false;
int counted = 0;

enum class Act { pass, fail, shorten };

Act step(Call call) {
    // Kinds outside the plan use up no number: with write | sync and at = 2, the calls write,
    // ftruncate, fsync fail at the fsync.
    if (!armed || (plan.calls & call) == 0)
        return Act::pass;
    // Counting starts at 1, so at = 0 matches no call. Calls after the chosen one pass again.
    if (++counted != plan.at)
        return Act::pass;
    switch (plan.fault) {
        case Fault::exit:
            // _exit flushes no stdio buffers, so pending output is pushed out first.
            std::fflush(nullptr);
            ::_exit(0);
        case Fault::shortWrite:
            if (call == write) {
                // Aims the plan at the next counted call: with at = 3, call 3 writes half and call
                // 4 fails, which a caller that retries the rest will meet.
                plan.at = counted + 1;
                plan.fault = Fault::error;
                return Act::shorten;
            }
            // A call that is not a write has no half to do, so it fails at once.
            break;
        case Fault::error:
            break;
    }
    errno = plan.error;
    return Act::fail;
}

template <class F>
F next(const char* name) {
    // RTLD_NEXT searches after the object holding this code; a plain lookup could find the wrapper
    // again and recurse without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// A write of one byte cannot be shortened; it fails instead.
template <class Write>
ssize_t faultyWrite(std::size_t size, Write write) {
    switch (step(Call::write)) {
        case Act::fail:
            return -1;
        case Act::shorten:
            // Half of one byte would be 0. step() has already moved the plan on, so the next
            // counted call fails as well.
            if (size < 2) {
                errno = plan.error;
                return -1;
            }
            // The caller sees an ordinary short count: of 7 bytes, 3 are written.
            return write(size / 2);
        case Act::pass:
            break;
    }
    return write(size);
}

}  // namespace

void arm(const Plan& p) {
    // A copy, because step() changes at and fault as it goes; the caller's plan can be armed again
    // as it was.
    plan = p;
    counted = 0;
    armed = true;
}

int disarm() {
    armed = false;
    // The count stays until the next arm().
    return counted;
}

}  // namespace syscallfaults

using syscallfaults::Act;
using syscallfaults::Call;
using syscallfaults::step;

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    // Looked up before step() runs, so dlsym cannot disturb the errno of an injected failure.
    static const auto real = syscallfaults::next<ssize_t (*)(int, const void*, size_t)>("write");
    return syscallfaults::faultyWrite(n, [&](size_t m) { return real(fd, buf, m); });
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static const auto real =
        syscallfaults::next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    // The offset is passed on unchanged, so a shortened write puts the first half where the whole
    // would have begun.
    return syscallfaults::faultyWrite(n, [&](size_t m) { return real(fd, buf, m, at); });
}

// Where off_t is 64 bits wide by request, the names above already are these.
#if !defined(_FILE_OFFSET_BITS) || _FILE_OFFSET_BITS != 64
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static const auto real =
        syscallfaults::next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return syscallfaults::faultyWrite(n, [&](size_t m) { return real(fd, buf, m, at); });
}
#endif

int fsync(int fd) {
    static const auto real = syscallfaults::next<int (*)(int)>("fsync");
    return step(Call::sync) == Act::fail ? -1 : real(fd);
}

int fdatasync(int fd) {
    static const auto real = syscallfaults::next<int (*)(int)>("fdatasync");
    // Shares its kind, and so its numbering, with fsync.
    return step(Call::sync) == Act::fail ? -1 : real(fd);
}

int ftruncate(int fd, off_t size) {
    static const auto real = syscallfaults::next<int (*)(int, off_t)>("ftruncate");
    return step(Call::truncate) == Act::fail ? -1 : real(fd, size);
}

// Where off_t is 64 bits wide by request, the names above already are these.
#if !defined(_FILE_OFFSET_BITS) || _FILE_OFFSET_BITS != 64
int ftruncate64(int fd, off64_t size) {
    static const auto real = syscallfaults::next<int (*)(int, off64_t)>("ftruncate64");
    return step(Call::truncate) == Act::fail ? -1 : real(fd, size);
}
#endif

int fallocate(int fd, int mode, off_t at, off_t size) {
    static const auto real = syscallfaults::next<int (*)(int, int, off_t, off_t)>("fallocate");
    // Asked before step(), so a refusal takes no number: if a write follows, it can still be call
    // 1.
    if (syscallfaults::armed && syscallfaults::plan.noFallocate) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return step(Call::allocate) == Act::fail ? -1 : real(fd, mode, at, size);
}

// Where off_t is 64 bits wide by request, the names above already are these.
#if !defined(_FILE_OFFSET_BITS) || _FILE_OFFSET_BITS != 64
int fallocate64(int fd, int mode, off64_t at, off64_t size) {
    static const auto real =
        syscallfaults::next<int (*)(int, int, off64_t, off64_t)>("fallocate64");
    if (syscallfaults::armed && syscallfaults::plan.noFallocate) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return step(Call::allocate) == Act::fail ? -1 : real(fd, mode, at, size);
}
#endif

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto real =
        syscallfaults::next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return step(Call::link) == Act::fail ? -1 : real(fromDir, from, toDir, to, flags);
}

int rename(const char* from, const char* to) noexcept {
    static const auto real = syscallfaults::next<int (*)(const char*, const char*)>("rename");
    // On an injected failure the C library is not called, so both names stay as they were.
    return step(Call::rename) == Act::fail ? -1 : real(from, to);
}

}  // extern "C"
