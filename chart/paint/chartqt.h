#pragma once

#include <QColor>
#include <QFont>
#include <QPen>

#include "chart/data/tcolor.h"
#include "chart/view/chartsettings.h"

// The chart settings in the painter's terms. Sizes stay logical pixels: the painter's device
// pixel ratio turns them into device pixels.

// Lines go through pixel centres: pixel (x, y) is drawn at (x + 0.5, y + 0.5), so a 1-pixel line
// covers whole logical pixels, on a 1x device and a 2x one alike.
inline constexpr qreal kPixelCentre = 0.5;

QColor toQColor(TColor c);
// A pen of the setting's width and style in `color`; a width below 1 draws 1 pixel wide.
QPen toQPen(const TChartPen& pen, TColor color);
inline QPen toQPen(const TChartPen& pen) {
    return toQPen(pen, pen.Color);
}
// The named face at the height in pixels, or a sans-serif face where it is missing.
QFont toQFont(const TChartFont& font);
