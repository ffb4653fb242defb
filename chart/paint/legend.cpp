/*
 * Turns series into legend rows, point by point for a lone series and by name for several, cut at
 * the row limit.
 */
#include "chart/paint/legend.h"

#include <algorithm>

#include "chart/paint/charttexts.h"

std::vector<LegendEntry> legendEntries(const ChartScene& scene, int maxRows) {
    std::vector<LegendEntry> rows;
    // A negative maxRows must stop here, as the casts to size_t below would make it huge.
    if (maxRows <= 0 || scene.series.empty())
        return rows;
    if (scene.series.size() == 1) {
        const SceneSeries& s = scene.series.front();
        // With 1000 points and maxRows 20, n is 20, and the other 980 values are never formatted.
        const std::size_t n = std::min(s.points->size(), static_cast<std::size_t>(maxRows));
        for (std::size_t i = 0; i < n; ++i) {
            const double y = s.points->ys()[i];
            rows.push_back({scene.texts ? scene.texts->legendRowText(y, scene.separators)
                                        : formatLegendValue(y, scene.separators) + QLatin1Char(' '),
                            s.segmentColor(i), s.pen, 0, !s.visible});
        }
        return rows;
    }
    const std::size_t n = std::min(scene.series.size(), static_cast<std::size_t>(maxRows));
    for (std::size_t i = 0; i < n; ++i) {
        const SceneSeries& s = scene.series[i];
        rows.push_back({s.name(), s.color, s.pen, i, !s.visible});
    }
    return rows;
}
