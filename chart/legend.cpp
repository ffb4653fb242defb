/*
 * Turns a chart into legend rows, one per point for a lone series and one per series otherwise,
 * cut off at maxRows.
 */
#include "legend.h"

#include <algorithm>

#include "tchart.h"

QString seriesName(const TChart& chart, int index) {
    const QString& name = chart.Series(index)->objectName();
    return name.isEmpty() ? QStringLiteral("Series ") + QString::number(index) : name;
}

std::vector<LegendEntry> legendEntries(const TChart& chart, int maxRows) {
    std::vector<LegendEntry> rows;
    // A negative maxRows has to stop here: the cast to std::size_t below would turn it into a huge
    // limit.
    if (maxRows <= 0 || chart.SeriesCount() == 0)
        return rows;
    if (chart.SeriesCount() == 1) {
        const TChartSeries& s = *chart.Series(0);
        const std::size_t n = std::min(s.Count(), static_cast<std::size_t>(maxRows));
        for (std::size_t i = 0; i < n; ++i) {
            rows.push_back(
                {formatLegendValue(s.YValues()[i], chart.separators()) + QLatin1Char(' '),
                 s.SegmentColor(i), s.LinePen()});
        }
        return rows;
    }
    const int n = std::min(chart.SeriesCount(), maxRows);
    for (int i = 0; i < n; ++i) {
        const TChartSeries& s = *chart.Series(i);
        rows.push_back({seriesName(chart, i), s.SeriesColor(), s.LinePen()});
    }
    return rows;
}
