/*
 * Splitting, writing and reading lines here each throw std::logic_error without using their
 * arguments, and a handler for FileError, a std::runtime_error, does not catch it.
 */
#include "textfile.h"

#include <stdexcept>

// stub: not built yet
namespace chartfile {
TextLines splitLines(std::string_view) { throw std::logic_error("stub: not built yet"); }
void writeLines(const TextLines&, const std::string&) { throw std::logic_error("stub: not built yet"); }
TextLines readLines(const std::string&) { throw std::logic_error("stub: not built yet"); }
}  // namespace chartfile
