#pragma once

#include <cstddef>

#include "chart/tchartseries.h"
#include "curves/samplecurves.h"

// The sample curves in three series, as the window fills its upper chart.
inline void fillSampleSeries(TChartSeries& s1, TChartSeries& s2, TChartSeries& s3) {
    const curves::SampleCurves c = curves::sampleCurves();
    TChartSeries* const series[] = {&s1, &s2, &s3};
    for (std::size_t k = 0; k < 3; ++k)
        series[k]->AddXYs(c.x, c.y[k]);
    s1.setLinePenWidth(2);
    s3.setLinePenWidth(3);
}
