#include "chart/destroyseries.h"

#include <unordered_map>
#include <vector>

#include "chart/tchart.h"
#include "chart/tchartseries.h"

void destroyAllSeries(TChart& chart) {
    const std::deque<TChartSeries*> series = chart.takeAllSeries();

    // Which series go with their holder is settled before any is deleted.
    std::unordered_map<QObject*, std::size_t> onChart;
    for (TChartSeries* s : series)
        if (qobject_cast<TSeriesHolder*>(s->parent()))
            ++onChart[s->parent()];
    std::vector<QObject*> wholeHolder(series.size(), nullptr);
    for (std::size_t i = 0; i < series.size(); ++i) {
        QObject* const owner = series[i]->parent();
        const auto found = onChart.find(owner);
        if (found != onChart.end() &&
            found->second == static_cast<std::size_t>(owner->children().size()))
            wholeHolder[i] = owner;
    }

    // In chart order: a holder goes at its first series, taking the others with it.
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (wholeHolder[i] == nullptr) {
            delete series[i];
        } else if (const auto found = onChart.find(wholeHolder[i]); found != onChart.end()) {
            onChart.erase(found);
            delete wholeHolder[i];
        }
    }
}
