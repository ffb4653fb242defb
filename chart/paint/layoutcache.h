#pragma once

#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/paint/chartlayout.h"
#include "chart/paint/scene.h"

// The layout of a chart's last frame, kept for what follows it: the handlers of the mouse and the
// wheel ask where things are, and until something the layout reads has changed, the answer is
// the frame's, without laying the chart out once more.
class LayoutCache {
  public:
    // The layout of `scene` in `bounds`, laid out again only when what it reads has changed.
    const ChartLayout& layout(const ChartScene& scene, const QRect& bounds);
    // For changes the scene does not show (a series that has gone and another in its place).
    void forget() { key_.reset(); }

  private:
    // What of a series the legend and the automatic axes read.
    struct SeriesKey {
        const PointStore* points;
        std::uint64_t version;
        QString ownName;
        TColor color;
        TChartPen pen;
        bool pointColors, visible;
        bool operator==(const SeriesKey&) const = default;
    };
    struct Key {
        QRect bounds;
        ChartLook look;
        std::optional<AxisRange> x, y;
        NumberSeparators separators;
        AxisKind xKind;
        std::vector<SeriesKey> series;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key_;
    ChartLayout layout_;
};
