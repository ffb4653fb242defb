#include "chart/data/clipsegment.h"

#include <algorithm>
#include <cmath>

namespace {

// Liang-Barsky: the parameter interval [t0, t1] of a -> b inside the rectangle, or false.
template <typename T>
bool clipInterval(T ax, T ay, T bx, T by, const ClipRect& r, T& t0, T& t1) {
    const T dx = bx - ax, dy = by - ay;
    const T p[4] = {-dx, dx, -dy, dy};
    const T q[4] = {ax - r.left, r.right - ax, ay - r.top, r.bottom - ay};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const T t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1)
            return false;
    }
    return true;
}

// The point at t on a -> b; a cut point (0 < t < 1) is kept on the rectangle, where it belongs,
// against the rounding of far-off ends.
template <typename T>
ClipPoint along(T ax, T ay, T bx, T by, T t, const ClipRect& r) {
    if (t == 0)
        return {static_cast<double>(ax), static_cast<double>(ay)};
    if (t == 1)
        return {static_cast<double>(bx), static_cast<double>(by)};
    const T x = std::clamp<T>(ax + (bx - ax) * t, r.left, r.right);
    const T y = std::clamp<T>(ay + (by - ay) * t, r.top, r.bottom);
    return {static_cast<double>(x), static_cast<double>(y)};
}

}  // namespace

std::optional<ClippedSegment> clipSegment(const PixelPoint& a, const PixelPoint& b,
                                          const ClipRect& clip) {
    // Most segments of a drawn line lie inside: as they are, which is what the interval gives.
    const auto inside = [&](const PixelPoint& p) {
        return p.x >= clip.left && p.x <= clip.right && p.y >= clip.top && p.y <= clip.bottom;
    };
    if (inside(a) && inside(b)) {
        return ClippedSegment{{static_cast<double>(a.x), static_cast<double>(a.y)},
                              {static_cast<double>(b.x), static_cast<double>(b.y)}};
    }
    long double t0, t1;
    if (!clipInterval(a.x, a.y, b.x, b.y, clip, t0, t1))
        return std::nullopt;
    return ClippedSegment{along(a.x, a.y, b.x, b.y, t0, clip), along(a.x, a.y, b.x, b.y, t1, clip)};
}
