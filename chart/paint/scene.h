#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "chart/data/pointstore.h"
#include "chart/data/segmentcolor.h"
#include "chart/data/tcolor.h"
#include "chart/view/axisscale.h"
#include "chart/view/chartmapping.h"
#include "chart/view/chartsettings.h"
#include "chart/view/numberformat.h"

class ChartTexts;
class DrawnLines;
class KeptLegend;
class SeriesLineCache;

// One series as the painting stages see it: its points and how to draw and name them.
struct SceneSeries {
    const PointStore* points = nullptr;
    QString ownName;           // the series' own name, if it has one
    std::size_t position = 0;  // in the chart's list of series
    QString xName, yName;
    TColor color = clDefault;  // the series colour
    TChartPen pen;
    bool pointColors = false;  // each segment takes the colour of the point it leads to
    bool ascending = true;     // X kept in ascending order
    bool visible = true;       // hidden: a greyed legend row, nothing else
    // What the painting keeps of the line between frames; none draws without keeping anything.
    SeriesLineCache* cache = nullptr;

    // As the legend and the read-out name it: its own name, else "Series " and its position. Made
    // only when asked for, as a chart may hold a million series.
    QString name() const {
        return ownName.isEmpty() ? QStringLiteral("Series ") + QString::number(position) : ownName;
    }

    // The colour of the segment from point i - 1 to point i.
    TColor segmentColor(std::size_t i) const {
        return ::segmentColor(*points, i, pointColors, pen.Color, color);
    }
};

// The look of a chart, as its window describes it.
struct ChartLook {
    TColor Color = clWhite;  // the panel
    TChartWall BackWall;
    TChartTitle Title;
    TChartAxis BottomAxis;
    TChartAxis LeftAxis;
    bool operator==(const ChartLook&) const = default;
};

// Everything one frame of a chart draws, as values: the widget makes it, layout, legend,
// read-out and painters read it.
struct ChartScene {
    ChartLook look;
    std::vector<SceneSeries> series;
    std::optional<AxisRange> x, y;  // the ranges the axes show; none without finite data
    NumberSeparators separators;
    ValueText valueText;                // how a value is read out
    AxisKind xKind = AxisKind::Number;  // a time axis reads X out as its local date and time
    // The chart's fonts and the texts they have shaped, kept between frames; none shapes each
    // frame's texts afresh.
    ChartTexts* texts = nullptr;
    // The legend's pixels of the last frame, kept while it stays the same; none draws it anew.
    KeptLegend* legend = nullptr;
    // The grids' and ticks' lines drawn once, kept while their pens and lengths stay; none
    // draws them anew.
    DrawnLines* gridLines = nullptr;
};
