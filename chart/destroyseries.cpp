#include "chart/destroyseries.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <unordered_set>

#include "chart/paint/seriespainter.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"

namespace {

// An object's own list of children and its parent. Qt finds a child in its parent's list by a
// scan when the child goes; one taken out of the list beforehand, its parent cleared, costs nothing
// there.
struct ObjectData : QObject {
    static QObjectData& of(QObject* object) { return *(object->*(&ObjectData::d_ptr)); }
};

}  // namespace

std::deque<TChartSeries*> TChart::detachAll() {
    std::deque<TChartSeries*> series;
    series.swap(series_);
    lineCaches_.clear();
    paletteInUse_ = {};
    for (TChartSeries* s : series)
        s->chart_ = nullptr;
    resetView();  // as the last series' leaving does
    seriesChanged();
    return series;
}

void destroyAllSeries(TChart& chart) {
    const std::deque<TChartSeries*> series = chart.detachAll();

    const std::unordered_set<QObject*> doomed(series.begin(), series.end());
    std::unordered_set<QObject*> owners;
    for (TChartSeries* s : series)
        if (s->parent())
            owners.insert(s->parent());
    for (QObject* owner : owners)
        ObjectData::of(owner).children.removeIf([&](QObject* c) { return doomed.contains(c); });
    for (TChartSeries* s : series) {
        QObject* owner = s->parent();
        ObjectData::of(s).parent = nullptr;
        // The owner hears of it as it would have from the series' own leaving.
        if (owner) {
            QChildEvent removed(QEvent::ChildRemoved, s);
            QCoreApplication::sendEvent(owner, &removed);
        }
        delete s;
    }
}
