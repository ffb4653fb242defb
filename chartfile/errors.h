#pragma once

#include <stdexcept>

// The failures of the chart data file commands beyond those of the number text and the text
// files. Each carries the exact text the user sees; the kinds let callers and tests tell them
// apart.
namespace chartfile {

// A line asked for that the list does not have ("List index out of bounds (%d)").
class EStringListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A command needed more memory than the process may have ("Out of memory while loading "%s".").
class EOutOfMemory : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace chartfile
