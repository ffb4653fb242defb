#pragma once

#include <cstddef>
#include <functional>

namespace chartfile {

// Runs work(0) ... work(count - 1) on up to `threads` threads, the calling one included (0: one
// per core), and returns when all are done. Where some throw, the error of the lowest index is
// rethrown.
void parallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

}  // namespace chartfile
