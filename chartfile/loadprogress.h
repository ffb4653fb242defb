#pragma once

#include <cstddef>

namespace chartfile {

// What a load tells of its progress while it runs, and how it is asked to stop. The load calls it
// on its own thread, after every window of the file it has put into the chart and every few
// hundredths of a second while it waits for the next one. A save calls it the same way while it
// waits for a file another program holds.
class LoadProgress {
  public:
    virtual ~LoadProgress() = default;
    // `done` of the file's `total` bytes are in the chart. Returning false stops the load.
    virtual bool keepGoing(std::size_t done, std::size_t total) = 0;
};

}  // namespace chartfile
