#pragma once

#include <QPainter>
#include <QRect>

#include "chartmapping.h"
#include "tchartseries.h"

// Draws the line of `series` through `mapping`, inside `plot` only. Consecutive segments of one
// colour are drawn as one polyline, thinned per pixel column, so a million points cost about as
// much as the plot is wide. A point with a NaN or infinite coordinate leaves a gap.
void paintSeries(QPainter& painter, const TChartSeries& series, const ChartMapping& mapping,
                 const QRect& plot);
