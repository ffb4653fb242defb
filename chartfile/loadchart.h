#pragma once

#include <string>

class QObject;
class TChart;

namespace chartfile {

// Replaces the chart's series by one line series (owned by `owner`) per value column of the
// file's first line and fills them from every line; column k is shifted up by k.
void loadChart(TChart& chart, QObject* owner, const std::string& fileName, char decimalSeparator);

}  // namespace chartfile
