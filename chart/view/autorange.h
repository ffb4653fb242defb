#pragma once

#include <optional>

#include "chart/view/chartmapping.h"

// The range an automatic axis shows for data running through `data`: the data's own range, no
// margin; but where every value is the same (one point, a flat line), a range of one unit of the
// value's leading digit on either side, so that the axis has labels to read and the view can be
// zoomed and panned: 42 -> [32, 52], 0.3 -> [0.2, 0.4], -7 -> [-8, -6], 0 -> [-1, 1]. Near the
// ends of the double range the padding stops at the largest double; around the smallest values it
// spans at least as many doubles as a zoom may.
std::optional<AxisRange> automaticRange(std::optional<AxisRange> data);
