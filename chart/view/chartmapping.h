#pragma once

#include <QPointF>
#include <QRect>
#include <optional>

#include "chart/data/clipsegment.h"
#include "chart/data/pointstore.h"

// The values an axis runs through, Min <= Max; Min == Max when all values are equal.
struct AxisRange {
    double Min = 0;
    double Max = 0;
    bool operator==(const AxisRange&) const = default;
};

// Maps data coordinates onto a plot rectangle: X Min onto its first pixel column, X Max onto its
// last one; Y Max onto the top row, Y Min onto the bottom row. A range of zero width maps onto the
// middle. The inverse gives the data value under a pixel.
class ChartMapping {
  public:
    ChartMapping() : ChartMapping({}, {}, {}) {}
    ChartMapping(AxisRange x, AxisRange y, const QRect& plot);

    AxisRange xRange() const { return x_.range; }
    AxisRange yRange() const { return y_.range; }
    const QRect& plot() const { return plot_; }

    long double pixelX(double x) const { return x_.pixel(x); }
    long double pixelY(double y) const { return y_.pixel(y); }
    PixelPoint toPixel(double x, double y) const { return {pixelX(x), pixelY(y)}; }
    // The same in doubles, for speed: exact enough near the plot, but huge, infinite or NaN for
    // points far away, which need toPixel.
    QPointF toPixelF(double x, double y) const { return {x_.pixelF(x), y_.pixelF(y)}; }

    // NaN or an infinity where the pixel lies so far out that the value leaves the double range.
    double dataX(double px) const { return x_.data(px); }
    double dataY(double py) const { return y_.data(py); }

  private:
    struct Axis {
        Axis(AxisRange r, int first, int last);
        long double pixel(double v) const {
            return origin + (static_cast<long double>(v) - range.Min) * scale;
        }
        double pixelF(double v) const { return originF + (v - range.Min) * scaleF; }
        double data(double p) const;

        AxisRange range;
        int first, last;
        long double scale, origin;  // pixels per unit (signed; 0 for zero width), pixel of Min
        double scaleF, originF;
    };

    QRect plot_;
    Axis x_, y_;
};

// The range between the smallest and largest finite X (or Y) of `points`, or none.
std::optional<AxisRange> finiteXRange(const PointStore& points);
std::optional<AxisRange> finiteYRange(const PointStore& points);

// The smallest range that holds both; either may be missing.
std::optional<AxisRange> unite(std::optional<AxisRange> a, std::optional<AxisRange> b);
