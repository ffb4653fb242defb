#pragma once

#include <QPainter>
#include <QRect>

#include "chart/data/tcolor.h"
#include "chart/paint/chartlayout.h"
#include "chart/paint/scene.h"

// Draws `scene` as laid out: panel, back wall, grid, axes with ticks and labels, the series'
// lines, title and legend.
void paintChart(QPainter& painter, const ChartScene& scene, const ChartLayout& layout);

// The sign of the keyboard focus: a line of one pixel along the inside of `bounds`, in the chart's
// margin, outside the plot, the axes, the labels and the legend.
void paintFocusFrame(QPainter& painter, const QRect& bounds, const QColor& color);

// The rectangle of a zoom drag, in a colour that shows on a panel of `panelColor`.
void paintRubberBand(QPainter& painter, TColor panelColor, const QRect& box);
