#include "numbertext.h"

#include <stdexcept>

// stub: not built yet
namespace chartfile {
std::string numberToText(double, char) { throw std::logic_error("stub: not built yet"); }
long double textToNumber(std::string_view, char) { throw std::logic_error("stub: not built yet"); }
double toDouble(long double) { throw std::logic_error("stub: not built yet"); }
}  // namespace chartfile
