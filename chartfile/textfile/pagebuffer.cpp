/*
 * Maps private anonymous memory in whole pages, while size_ keeps the exact byte count asked for.
 */
#include "chartfile/textfile/pagebuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace chartfile {

namespace {

std::size_t wholePages(std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // mmap and mremap refuse a zero length, so an empty buffer still holds one page.
    if (size == 0)
        return page;
    if (size > static_cast<std::size_t>(-1) - page)
        throw std::bad_alloc();
    // With 4096-byte pages, 4096 stays 4096 and 4097 becomes 8192.
    return (size + page - 1) / page * page;
}

}  // namespace

PageBuffer::PageBuffer(std::size_t size, bool filledAtOnce)
    : size_(size), mapped_(wholePages(size)) {
    // Pages made in one go cost less than one fault each as they are first written.
    void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | (filledAtOnce ? MAP_POPULATE : 0), -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(p);
}

PageBuffer::~PageBuffer() {
    ::munmap(data_, mapped_);
}

void PageBuffer::resize(std::size_t size) {
    const std::size_t mapped = wholePages(size);
    if (mapped != mapped_) {
        // The pages may move, so pointers taken from data() earlier no longer hold; on failure the
        // old mapping and all fields stay unchanged.
        void* p = ::mremap(data_, mapped_, mapped, MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        data_ = static_cast<char*>(p);
        mapped_ = mapped;
    }
    size_ = size;
}

}  // namespace chartfile
