#pragma once

#include <stdexcept>

// The failures of the text files. Each carries the exact text the user sees; the kinds let callers
// and tests tell them apart.
namespace chartfile {

// The file cannot be created or truncated ("Cannot create file "%s". %s").
class EFCreateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file cannot be opened for reading ("Cannot open file "%s". %s").
class EFOpenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The write did not complete ("Stream write error").
class EWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace chartfile
