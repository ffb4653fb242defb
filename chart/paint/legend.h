#pragma once

#include <QString>
#include <vector>

#include "chart/data/tcolor.h"
#include "chart/paint/scene.h"
#include "chart/view/chartsettings.h"

// One legend row: a short line in the colour, width and style given, then the text.
struct LegendEntry {
    QString text;
    TColor color = clDefault;
    TChartPen pen;
};

// The rows of a chart's legend, at most `maxRows`: none without series; one per series with two
// or more (its name); with exactly one, one per point from the first, its Y value as "#,##0.###"
// followed by a space.
std::vector<LegendEntry> legendEntries(const ChartScene& scene, int maxRows);
