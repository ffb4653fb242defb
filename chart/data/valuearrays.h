#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

// Storage for arrays of doubles that grow without copying their values. Small arrays live on the
// heap and grow by realloc; from kMappedBytes on an array has pages of its own, which grow by
// being remapped (the kernel moves page tables, not values) and ask for huge pages where the
// system offers them, so that filling them takes few page faults. An array's kind follows from
// its capacity, so the owner keeps only the capacity.

inline constexpr std::size_t kMappedBytes = std::size_t{1} << 20;
// The pages a mapped array asks for; a first write into one faults it whole, on one thread.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Room for `capacity` values (nothing for 0); throws std::bad_alloc.
double* allocateValues(std::size_t capacity);
// Each of `arrays` (one or two), of `capacity` with `used` values, gets room for `newCapacity`
// (at least `capacity`), keeping its values; on std::bad_alloc none has changed.
void growValues(std::span<double*> arrays, std::size_t capacity, std::size_t used,
                std::size_t newCapacity);
void releaseValues(double* values, std::size_t capacity) noexcept;
// Makes the pages of values [from, to) (within the capacity) resident, so that the first writes
// there fault no more: for an array of pages of its own, a hint only; nothing for the others.
// Safe beside writes to the array from other threads.
void populateValues(double* values, std::size_t capacity, std::size_t from,
                    std::size_t to) noexcept;
// Calls part(from, to) for the pieces of values [from, to) of the array at `values`, cut where huge
// pages start, so that each piece's first writes can fault on a thread of its own.
template <typename Part>
void byHugePages(const double* values, std::size_t from, std::size_t to, Part part) {
    while (from < to) {
        const auto at = reinterpret_cast<std::uintptr_t>(values + from);
        const std::size_t next = from + ((at / kHugePage + 1) * kHugePage - at) / sizeof(double);
        const std::size_t end = std::min(to, std::max(next, from + 1));
        part(from, end);
        from = end;
    }
}
