#include "loadchart.h"

#include <stdexcept>

// stub: not built yet
namespace chartfile {
void loadChart(TChart&, QObject*, const std::string&, char) { throw std::logic_error("stub: not built yet"); }
}  // namespace chartfile
