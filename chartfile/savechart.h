#pragma once

#include <span>
#include <string>
#include <vector>

#include "chartfile/loadprogress.h"

namespace chartfile {

// What Save writes: the X of every line and, per column, its Y values.
struct ChartColumns {
    std::span<const double> xs;
    std::vector<std::span<const double>> ys;
};

// Writes one line per X: the X, then the Y of every column at that line, each value in the number
// text followed by one space, each line by CR LF. A column shorter than xs has no value to give in
// the lines beyond it. While another program holds the file, the wait for it reports to `progress`
// (none of the lines done); false when that stopped the save, the file then left as it was.
bool saveChart(const ChartColumns& columns, const std::string& fileName, char decimalSeparator,
               LoadProgress* progress = nullptr);

}  // namespace chartfile
