#pragma once

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/paint/linegeometry.h"
#include "chart/paint/scene.h"
#include "chart/view/chartmapping.h"
#include "chart/view/chartsettings.h"

// The runs of consecutive finite points of `series` whose segments share one colour (the colour
// of the point a segment leads to, for a series that uses point colours). A point with a NaN or
// infinite coordinate ends one run and leaves a gap; a point alone between gaps draws nothing.
std::vector<PointRun> lineRuns(const SceneSeries& series);

// What of the painter's device a line's geometry depends on (see LineTarget).
struct LineDevice {
    qreal dpr = 1;
    bool cutAtPlot = false;
    bool raster = false;
    bool operator==(const LineDevice&) const = default;
};

// The geometry of a series' line in the last view it was drawn in, kept until the view, the
// device, the pen or the points change: a window expose draws it again as it is.
class SeriesLineCache {
  public:
    const LineGeometry& geometry(const SceneSeries& series, const ChartMapping& mapping,
                                 const LineDevice& device);

  private:
    struct Key {
        AxisRange x, y;
        QRect plot;
        LineDevice device;
        TChartPen pen;
        TColor color;
        std::uint64_t version;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key_;
    LineGeometry geometry_;
};

// Draws the line of `series` through `mapping`, inside its plot only, from its cache where it has
// one. A point with a NaN or infinite coordinate leaves a gap. On an SVG drawing, which keeps no
// clip, the lines themselves end at the plot's edges.
void paintSeries(QPainter& painter, const SceneSeries& series, const ChartMapping& mapping);
