#pragma once

#include <QString>
#include <vector>

#include "chartsettings.h"
#include "numberformat.h"
#include "tcolor.h"

class TChart;

// One legend row: a short line in the colour, width and style given, then the text.
struct LegendEntry {
    QString text;
    TColor color = clDefault;
    TChartPen pen;
};

// The name of the series at `index`, or "Series " and that index when it has none.
QString seriesName(const TChart& chart, int index);

// The rows of a chart's legend, at most `maxRows`: none without series; one per series with two
// or more (its name, or "Series " and its position from 0 when it has none); with exactly one,
// one per point from the first, its Y value as "#,##0.###" followed by a space.
std::vector<LegendEntry> legendEntries(const TChart& chart, int maxRows);
