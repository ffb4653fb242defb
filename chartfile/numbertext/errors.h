#pragma once

#include <stdexcept>

// The failures of the number text. Each carries the exact text the user sees; the kinds let
// callers and tests tell them apart.
namespace chartfile {

// A text that is not a number ("'%s' is not a valid floating point value").
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A number read that lies beyond the range of a double ("Floating point overflow").
class EOverflow : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace chartfile
