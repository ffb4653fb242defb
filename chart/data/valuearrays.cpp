#include "chart/data/valuearrays.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kPage = 4096;

std::size_t bytesOf(std::size_t capacity) {
    return capacity * sizeof(double);
}

bool mapped(std::size_t capacity) {
    return bytesOf(capacity) >= kMappedBytes;
}

std::size_t mappedBytes(std::size_t capacity) {
    return (bytesOf(capacity) + kPage - 1) / kPage * kPage;
}

// Huge pages are a hint: where the system has none, the pages stay small.
double* preferHugePages(void* at, std::size_t bytes) {
    if (at == MAP_FAILED)
        return nullptr;
    if (bytes >= kHugePage)
        madvise(at, bytes, MADV_HUGEPAGE);
    return static_cast<double*>(at);
}

// One array grown, keeping its kind (or from nothing): nullptr where there is no room, the array
// then as it was.
double* tryGrow(double* values, std::size_t capacity, std::size_t newCapacity) {
    if (!mapped(newCapacity))
        return static_cast<double*>(std::realloc(values, bytesOf(newCapacity)));
    const std::size_t bytes = mappedBytes(newCapacity);
    if (capacity == 0)
        return preferHugePages(
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0),
            bytes);
    // The kernel moves the page tables where the mapping cannot grow in place, never the values.
    return preferHugePages(mremap(values, mappedBytes(capacity), bytes, MREMAP_MAYMOVE), bytes);
}

// Takes back what tryGrow did; shrinking in place always succeeds.
double* ungrow(double* values, std::size_t capacity, std::size_t newCapacity) {
    if (capacity == 0) {
        releaseValues(values, newCapacity);
        return nullptr;
    }
    if (mapped(capacity)) {
        mremap(values, mappedBytes(newCapacity), mappedBytes(capacity), 0);
        return values;
    }
    double* const back = static_cast<double*>(std::realloc(values, bytesOf(capacity)));
    return back != nullptr ? back : values;
}

}  // namespace

double* allocateValues(std::size_t capacity) {
    if (capacity == 0)
        return nullptr;
    double* const values = tryGrow(nullptr, 0, capacity);
    if (values == nullptr)
        throw std::bad_alloc();
    return values;
}

void growValues(std::span<double*> arrays, std::size_t capacity, std::size_t used,
                std::size_t newCapacity) {
    if (newCapacity <= capacity)
        return;
    if (capacity == 0 || mapped(capacity) == mapped(newCapacity)) {
        for (std::size_t i = 0; i < arrays.size(); ++i) {
            double* const grown = tryGrow(arrays[i], capacity, newCapacity);
            if (grown == nullptr) {
                for (std::size_t j = 0; j < i; ++j)
                    arrays[j] = ungrow(arrays[j], capacity, newCapacity);
                throw std::bad_alloc();
            }
            arrays[i] = grown;
        }
        return;
    }
    // From the heap to pages of their own: the values are copied once, at the threshold.
    double* grown[2] = {nullptr, nullptr};
    const std::size_t n = std::min<std::size_t>(arrays.size(), 2);
    for (std::size_t i = 0; i < n; ++i) {
        grown[i] = tryGrow(nullptr, 0, newCapacity);
        if (grown[i] == nullptr) {
            for (std::size_t j = 0; j < i; ++j)
                releaseValues(grown[j], newCapacity);
            throw std::bad_alloc();
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (used > 0)
            std::memcpy(grown[i], arrays[i], bytesOf(used));
        releaseValues(arrays[i], capacity);
        arrays[i] = grown[i];
    }
}

void releaseValues(double* values, std::size_t capacity) noexcept {
    if (values == nullptr)
        return;
    if (mapped(capacity))
        munmap(values, mappedBytes(capacity));
    else
        std::free(values);
}

void populateValues(double* values, std::size_t capacity, std::size_t from,
                    std::size_t to) noexcept {
    to = std::min(to, capacity);
    if (values == nullptr || !mapped(capacity) || from >= to)
        return;
    // Whole pages only: the mapping starts on a page.
    const std::size_t first = bytesOf(from) / kPage * kPage;
    const std::size_t last = std::min(mappedBytes(to), mappedBytes(capacity));
    madvise(reinterpret_cast<char*>(values) + first, last - first, MADV_POPULATE_WRITE);
}
