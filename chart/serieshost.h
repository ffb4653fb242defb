#pragma once

#include "chart/data/tcolor.h"

class TChartSeries;

// What a series tells the chart it is attached to, and all it tells: the chart implements it, and
// reads the series through its public interface.
class SeriesHost {
  public:
    // The series has joined the chart (it is appended to the chart's list) or left it.
    virtual void seriesAttached(TChartSeries& series) = 0;
    virtual void seriesDetached(TChartSeries& series) = 0;
    // The series' own colour changed, which the palette counts.
    virtual void seriesColorChanged(TColor from, TColor to) = 0;
    // Its points or its look changed: the chart is drawn again.
    virtual void seriesChanged() = 0;

  protected:
    ~SeriesHost() = default;
};
