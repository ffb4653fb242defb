#pragma once

class TChartSeries;

namespace curves {

// Y of the sample curves at integer step i: 4 sin(4i deg), 4 sin(i deg), 4 cos(i deg), computed as
// k * pi, then / 180 (in that order), then sine or cosine, then * 4, all in extended precision.
long double series1Value(int i);
long double series2Value(int i);
long double series3Value(int i);

// Appends the 301 points i = 0..300 of each curve (X = i, no label, no colour of its own), i by i
// across the three series, then widens the lines of the first (2 px) and third (3 px).
void fillSampleCurves(TChartSeries& series1, TChartSeries& series2, TChartSeries& series3);

}  // namespace curves
