#pragma once

#include <QPointF>
#include <QString>
#include <cstddef>
#include <optional>

#include "chart/paint/scene.h"
#include "chart/view/chartmapping.h"

// How near the mouse must come to a drawn point to read it out, in logical pixels.
constexpr double kReadoutRadius = 10;

struct SeriesPoint {
    int series = 0;
    std::size_t index = 0;
    bool operator==(const SeriesPoint&) const = default;
};

// The point drawn nearest to `at` (logical pixels, as the mouse reports them) within
// kReadoutRadius, over all series of `scene` as `m` maps them; a point outside the plot is not
// drawn and does not count, nor does a hidden series. Equally near points go to the first series.
std::optional<SeriesPoint> pointNear(const ChartScene& scene, const ChartMapping& m, QPointF at);

// Three lines: the series' name as the legend gives it, then its X and its Y as the scene's value
// text writes them with the chart's decimal separator; on a time axis X is its local date and
// time to the millisecond ("2026-12-25 14:05:30.250").
QString readoutText(const ChartScene& scene, SeriesPoint p);
