#pragma once

#include <stdexcept>

// The failures of reading a delimited text file, each carrying the exact text the user sees.
namespace chartfile {

// A field that is no number, with its place: "Line 5, column 2 of "bad.csv": "five" is not a
// number."
class EBadField : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file that holds no text: ""photo.png" is not a text file."
class ENotText : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace chartfile
