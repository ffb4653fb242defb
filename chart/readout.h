#pragma once

#include <QPointF>
#include <QString>
#include <cstddef>
#include <optional>

#include "chartmapping.h"

class TChart;

// How near the mouse must come to a drawn point to read it out, in logical pixels.
constexpr double kReadoutRadius = 10;

struct SeriesPoint {
    int series = 0;
    std::size_t index = 0;
    bool operator==(const SeriesPoint&) const = default;
};

// The point drawn nearest to `at` (logical pixels, as the mouse reports them) within
// kReadoutRadius, over all series of `chart` as `m` maps them; a point outside the plot is not
// drawn and does not count. Equally near points go to the first series.
std::optional<SeriesPoint> pointNear(const TChart& chart, const ChartMapping& m, QPointF at);

// Three lines: the series' name as the legend gives it, then its X and its Y in the number text
// of the chart data file with the chart's decimal separator.
QString readoutText(const TChart& chart, SeriesPoint p);
