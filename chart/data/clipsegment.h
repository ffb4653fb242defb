#pragma once

#include <optional>

// A point in pixel coordinates that may lie far outside any device: the long double range holds
// every (value - min) / span of two finite doubles, so nothing overflows before clipping.
struct PixelPoint {
    long double x = 0;
    long double y = 0;
};

// A point in pixel coordinates near enough to a device to be drawn.
struct ClipPoint {
    double x = 0;
    double y = 0;
    bool operator==(const ClipPoint&) const = default;
};

// A rectangle in pixel coordinates, its edges included.
struct ClipRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The part of the segment a -> b inside `clip`, for any finite coordinates. Exact to a fraction
// of a pixel while the ends lie within some 10^17 pixels; farther out the cut points still lie on
// the rectangle, but where on it rounding decides.
struct ClippedSegment {
    ClipPoint from, to;
};
std::optional<ClippedSegment> clipSegment(const PixelPoint& a, const PixelPoint& b,
                                          const ClipRect& clip);
