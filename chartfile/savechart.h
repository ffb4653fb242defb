#pragma once

#include <string>

class TChart;

namespace chartfile {

// Writes the chart's points to the file, one line per point index of the first series: its X, then
// the Y of every series, each value followed by one space.
void saveChart(const TChart& chart, const std::string& fileName, char decimalSeparator);

}  // namespace chartfile
