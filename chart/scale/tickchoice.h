#pragma once

#include <functional>
#include <string>
#include <vector>

#include "chart/scale/ticklabels.h"

// The ticks of an axis that runs from `min` to `max` over `pixels` pixels, chosen by a scored
// search over steps q x 10^e (q one of 1, 5, 2, 2.5, 4, 3, in that order of simplicity), as in
// the extended Wilkinson algorithm: each candidate scores for simplicity (its q, and zero among
// its ticks), coverage (how near its first and last tick come to the axis' ends), density (as
// many labels as fit without overlapping) and legibility (labels without factor or offset). Ticks
// lie inside the range; a candidate whose labels overlap, or that has fewer than three where
// another fits, is taken only when nothing better is left.
//
// A range whose ends lie so close that ticks could not stand apart (fewer than kLoneSpanValues
// doubles) gets one tick in its middle, with step 0 and no label text: the caller writes it.
struct TickChoice {
    double step = 0;
    std::vector<double> values;  // ascending, inside [min, max]
    TickLabels labels;           // one text per value
};

constexpr double kLoneSpanValues = 16;

// The room a label's text takes along the axis, in pixels, the space to the next one included.
using TextExtent = std::function<double(const std::string&)>;

// No ticks for a non-finite range or no pixels.
TickChoice chooseTicks(double min, double max, double pixels, const TextExtent& extent,
                       char decimalSeparator);

// The spacing of representable doubles at the larger end of [min, max].
double valueSpacing(double min, double max);
