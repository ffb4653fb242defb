#pragma once

#include <Qt>
#include <optional>

#include "chart/view/chartmapping.h"
#include "chart/view/zoompan.h"

// Zooming about a point, for the wheel and the keyboard: the ranges scale so that the data under
// the anchor keeps its place on the axes, and with it its pixel.

// One notch of a mouse wheel in QWheelEvent::angleDelta() units (eighths of a degree).
constexpr int kWheelNotch = 120;
// What one notch leaves of each range when it zooms in; zooming out divides by it.
constexpr double kZoomPerNotch = 0.85;

// The factor a wheel turn scales the ranges by: kZoomPerNotch for each notch turned away from the
// user, its inverse for each notch towards, and partial notches of fine wheels proportionally
// (two half notches make one notch).
double wheelZoomScale(int angleDelta);

enum class ZoomAxes { Both, X, Y };
// Ctrl zooms X only, Shift Y only; both or neither zoom both.
ZoomAxes zoomAxesFor(Qt::KeyboardModifiers modifiers);

// `r` scaled by `scale` about `anchor`, which keeps its relative place in the range. None where the
// result leaves the double range or, zooming in, grows narrower than narrowestSpan (with `floor`).
std::optional<AxisRange> zoomedAbout(AxisRange r, double anchor, double scale, double floor = 0);

// A zoom-in `scale` cut back so that no axis of `axes` grows narrower than its narrowest span (X
// no narrower than `xFloor` either): all of them stop together, none goes on alone. 1 where one
// is already there.
double limitedZoomScale(const ChartView& v, double scale, ZoomAxes axes, double xFloor = 0);

// The view scaled about the data point (ax, ay) along `axes`, zooming in no further than
// limitedZoomScale allows; an axis that cannot scale stays.
ChartView zoomedViewAbout(const ChartView& v, double ax, double ay, double scale, ZoomAxes axes,
                          double xFloor = 0);
