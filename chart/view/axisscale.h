#pragma once

#include <functional>
#include <vector>

#include "chart/view/chartmapping.h"

// The labelled values of an axis: multiples of a round step (1, 2 or 5 times a power of ten)
// inside the range, ascending. A range too narrow to tell its ends apart gets one value, its
// middle, and step 0.
struct AxisTicks {
    double step = 0;
    std::vector<double> values;
};

// Room one label needs along the axis, in pixels, gap included; asked for the ticks of a
// candidate step, it answers for the widest of their labels.
using LabelExtent = std::function<double(const AxisTicks&)>;

// The finest round step whose labels, laid along `pixelLength` pixels, keep at least their extent
// apart. An empty range or length gives no ticks.
AxisTicks chooseAxisTicks(AxisRange range, double pixelLength, const LabelExtent& extent);

// The multiples of `step` in [min, max]; none when step is not a positive finite number.
std::vector<double> multiplesIn(AxisRange range, double step);

// The round step after `step` in the sequence ... 1, 2, 5, 10, 20 ...
double nextRoundStep(double step);
// The smallest round step >= `raw` (raw > 0 and finite).
double roundStepAtLeast(double raw);
