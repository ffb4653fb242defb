/*
 * Fills the three sample curves in whole degrees: each value stays in long double through the
 * angle, the sine or cosine and the factor 4, and becomes a double only when stored.
 */
#include "curves/samplecurves.h"

#include "curves/extended.h"

namespace curves {

namespace {

long double degreesToRadians(int k) {
    // Multiply first, then divide: k * (pi / 180) would round differently.
    long double a = static_cast<long double>(k) * extendedPi();
    return a / 180;
}

}  // namespace

// At i = 45 the angle is 180 degrees, so the result is tiny, not 0.
long double series1Value(int i) {
    return 4 * x87Sin(degreesToRadians(4 * i));
}
long double series2Value(int i) {
    return 4 * x87Sin(degreesToRadians(i));
}
long double series3Value(int i) {
    return 4 * x87Cos(degreesToRadians(i));
}

SampleCurves sampleCurves() {
    SampleCurves c;
    for (int i = 0; i <= 300; ++i) {
        c.x.push_back(i);
        c.y[0].push_back(static_cast<double>(series1Value(i)));
        c.y[1].push_back(static_cast<double>(series2Value(i)));
        c.y[2].push_back(static_cast<double>(series3Value(i)));
    }
    return c;
}

}  // namespace curves
