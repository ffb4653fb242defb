#include "samplecurves.h"

#include "extended.h"
#include "tchartseries.h"

namespace curves {

namespace {

long double degreesToRadians(int k) {
    // Multiply first, then divide: k * (pi / 180) would round differently.
    long double a = static_cast<long double>(k) * extendedPi();
    return a / 180;
}

}  // namespace

long double series1Value(int i) {
    return 4 * x87Sin(degreesToRadians(4 * i));
}
long double series2Value(int i) {
    return 4 * x87Sin(degreesToRadians(i));
}
long double series3Value(int i) {
    return 4 * x87Cos(degreesToRadians(i));
}

void fillSampleCurves(TChartSeries& series1, TChartSeries& series2, TChartSeries& series3) {
    for (int i = 0; i <= 300; ++i) {
        const double x = i;
        // Rounded to double when stored, as the series keep doubles.
        series1.AddXY(x, static_cast<double>(series1Value(i)));
        series2.AddXY(x, static_cast<double>(series2Value(i)));
        series3.AddXY(x, static_cast<double>(series3Value(i)));
    }
    series1.setLinePenWidth(2);
    series3.setLinePenWidth(3);
}

}  // namespace curves
