#include "legend.h"

#include <algorithm>

#include "tchart.h"

std::vector<LegendEntry> legendEntries(const TChart& chart, int maxRows) {
    std::vector<LegendEntry> rows;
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
        const QString name = s.objectName().isEmpty()
                                 ? QStringLiteral("Series ") + QString::number(i)
                                 : s.objectName();
        rows.push_back({name, s.SeriesColor(), s.LinePen()});
    }
    return rows;
}
