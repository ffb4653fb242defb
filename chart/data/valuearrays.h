#pragma once

#include <cstddef>
#include <span>

// Storage for arrays of doubles that grow without copying their values. Small arrays live on the
// heap and grow by realloc; from kMappedBytes on an array has pages of its own, which grow by
// being remapped (the kernel moves page tables, not values) and ask for huge pages where the
// system offers them, so that filling them takes few page faults. An array's kind follows from
// its capacity, so the owner keeps only the capacity.

inline constexpr std::size_t kMappedBytes = std::size_t{1} << 20;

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
