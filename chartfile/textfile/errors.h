#pragma once

#include <stdexcept>
#include <string>

// The failures of the text files. Each carries the exact text the user sees; the kinds let callers
// and tests tell them apart.
namespace chartfile {

// A failure of a file; `error()` is the system's error number behind it, for callers that word it
// their own way, or 0 where none applies.
class FileError : public std::runtime_error {
  public:
    explicit FileError(const std::string& what, int error = 0)
        : std::runtime_error(what), error_(error) {}
    int error() const { return error_; }

  private:
    int error_;
};

// The file cannot be created or truncated ("Cannot create file "%s". %s").
class EFCreateError : public FileError {
  public:
    using FileError::FileError;
};

// The file cannot be opened for reading ("Cannot open file "%s". %s").
class EFOpenError : public FileError {
  public:
    using FileError::FileError;
};

// The write did not complete ("Stream write error").
class EWriteError : public FileError {
  public:
    using FileError::FileError;
};

}  // namespace chartfile
