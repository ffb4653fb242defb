#include "savechart.h"

#include <stdexcept>

// stub: not built yet
namespace chartfile {
void saveChart(const TChart&, const std::string&, char) { throw std::logic_error("stub: not built yet"); }
}  // namespace chartfile
