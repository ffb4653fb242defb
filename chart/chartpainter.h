#pragma once

#include <QPainter>
#include <QRect>

#include "chartlayout.h"

class TChart;

// Draws `chart` as laid out: panel, back wall, grid, axes with ticks and labels, the series'
// lines, title and legend.
void paintChart(QPainter& painter, const TChart& chart, const ChartLayout& layout);

// The rectangle of a zoom drag, in a colour that shows on the panel.
void paintRubberBand(QPainter& painter, const TChart& chart, const QRect& box);
