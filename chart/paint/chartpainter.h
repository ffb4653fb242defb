#pragma once

#include <QPainter>
#include <QRect>

#include "chart/data/tcolor.h"
#include "chart/paint/chartlayout.h"
#include "chart/paint/scene.h"

// Draws `scene` as laid out: panel, back wall, grid, axes with ticks and labels, the series'
// lines, title and legend.
void paintChart(QPainter& painter, const ChartScene& scene, const ChartLayout& layout);

// The rectangle of a zoom drag, in a colour that shows on a panel of `panelColor`.
void paintRubberBand(QPainter& painter, TColor panelColor, const QRect& box);
