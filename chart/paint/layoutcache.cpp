/*
 * Keeps the last layout with a key of the inputs it came from, and lays out again when a new key
 * differs.
 */
#include "chart/paint/layoutcache.h"

namespace {

// Beyond this many series keeping the key costs more than laying out again.
constexpr std::size_t kMaxKeyedSeries = 256;

}  // namespace

const ChartLayout& LayoutCache::layout(const ChartScene& scene, const QRect& bounds) {
    if (scene.series.size() > kMaxKeyedSeries) {
        // An empty key equals no full one, so the next keyed call lays out afresh.
        key_.reset();
        layout_ = layOutChart(scene, bounds);
        return layout_;
    }
    Key key{bounds, scene.look, scene.x, scene.y, scene.separators, scene.xKind, {}};
    key.series.reserve(scene.series.size());
    for (const SceneSeries& s : scene.series) {
        key.series.push_back(
            {s.points, s.points->version(), s.ownName, s.color, s.pen, s.pointColors, s.visible});
    }
    if (key_ != key) {
        layout_ = layOutChart(scene, bounds);
        key_ = std::move(key);
    }
    return layout_;
}
