#pragma once

#include <array>
#include <vector>

namespace curves {

// Y of the sample curves at integer step i: 4 sin(4i deg), 4 sin(i deg), 4 cos(i deg), computed as
// k * pi, then / 180 (in that order), then sine or cosine, then * 4, all in extended precision.
long double series1Value(int i);
long double series2Value(int i);
long double series3Value(int i);

// The 301 points i = 0..300 of the three curves: X = i, and Y rounded to a double, as a chart's
// series keeps it.
struct SampleCurves {
    std::vector<double> x;
    std::array<std::vector<double>, 3> y;
};
SampleCurves sampleCurves();

}  // namespace curves
