#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "chart/data/tcolor.h"
#include "chart/paint/scene.h"
#include "chart/view/chartsettings.h"

// One legend row: a short line in the colour, width and style given, then the text; the row of a
// hidden series is drawn grey.
struct LegendEntry {
    QString text;
    TColor color = clDefault;
    TChartPen pen;
    std::size_t series = 0;  // the position of the series the row stands for
    bool hidden = false;
};

// The rows of a chart's legend, at most `maxRows`: none without series; one per series with two
// or more (its name); with exactly one, one per point from the first, its Y value as "#,##0.###"
// followed by a space; rows of a hidden series stay.
std::vector<LegendEntry> legendEntries(const ChartScene& scene, int maxRows);
