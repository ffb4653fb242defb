#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "chart/view/chartmapping.h"
#include "chart/view/numberformat.h"

// The labelled values of an axis, ascending, with their labels and what is written once beside
// the axis' end (a factor and an offset: value = label x factor + offset). A range too narrow to
// tell its ends apart gets one value, its middle, with step 0 and the value's whole text.
struct AxisTicks {
    double step = 0;
    std::vector<double> values;
    std::vector<QString> labels;  // one per value
    QString scale;                // "×1E-10 +1.5E2"; empty when the labels are the values
};

// What an axis' values are: numbers, or times in seconds since 1970-01-01 UTC shown on the local
// calendar (see chart/scale/timeticks.h).
enum class AxisKind { Number, Time };

// Room one label's text needs along the axis, in pixels, the space to the next one included.
using LabelExtent = std::function<double(const QString&)>;

// The ticks chosen for a range laid along `pixelLength` pixels (see chart/scale/tickchoice.h).
// An empty range or length gives no ticks. A time axis writes the date its labels share as its
// scale ("2026-12-25"); outside the years 1 to 9999 it shows numbers.
AxisTicks chooseAxisTicks(AxisRange range, double pixelLength, const LabelExtent& extent,
                          NumberSeparators separators, const ValueText& valueText = {},
                          AxisKind kind = AxisKind::Number);
