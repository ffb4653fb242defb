#pragma once

#include <stdexcept>
#include <string>

// The failures of the chart data file and its commands. Each carries the exact text the user sees;
// the kinds let callers and tests tell them apart.
namespace chartfile {

class Exception : public std::runtime_error {
  public:
    // `error`: the system's error number behind a file failure, for callers that word it their
    // own way; 0 where none applies.
    explicit Exception(const std::string& what, int error = 0)
        : std::runtime_error(what), error_(error) {}
    int error() const { return error_; }

  private:
    int error_;
};

// A text that is not a number ("'%s' is not a valid floating point value").
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// A number read that lies beyond the range of a double ("Floating point overflow").
class EOverflow : public Exception {
  public:
    using Exception::Exception;
};

// The file cannot be created or truncated ("Cannot create file "%s". %s").
class EFCreateError : public Exception {
  public:
    using Exception::Exception;
};

// The file cannot be opened for reading ("Cannot open file "%s". %s").
class EFOpenError : public Exception {
  public:
    using Exception::Exception;
};

// The write did not complete ("Stream write error").
class EWriteError : public Exception {
  public:
    using Exception::Exception;
};

// A line asked for that the list does not have ("List index out of bounds (%d)").
class EStringListError : public Exception {
  public:
    using Exception::Exception;
};

// A command needed more memory than the process may have ("Out of memory while loading "%s".").
class EOutOfMemory : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace chartfile
