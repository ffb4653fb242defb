#pragma once

#include <QWidget>
#include <array>
#include <deque>
#include <vector>

#include "chartsettings.h"
#include "tchartseries.h"
#include "tcolor.h"

// A two-dimensional chart view: axes around a plot of an ordered list of series, addressed by
// position from 0. The chart does not own its series; their owner (the window) does.
class TChart : public QWidget {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    int SeriesCount() const { return static_cast<int>(series_.size()); }
    TChartSeries* Series(int index) const { return series_[static_cast<std::size_t>(index)]; }

    // The look, set by the window's description before the chart is shown.
    TColor Color = clWhite;  // the panel
    TChartWall BackWall;
    TChartTitle Title;
    bool View3D = true;
    TChartAxis BottomAxis;
    TChartAxis LeftAxis;
    bool AllowZoom = true;
    TPanningMode AllowPanning = TPanningMode::pmBoth;

private:
    friend class TChartSeries;
    void attach(TChartSeries* series);
    void detach(TChartSeries* series);
    void seriesColorChanged(TColor from, TColor to);
    void seriesChanged();

    // Loading destroys series from position 0, where a deque removes in constant time.
    std::deque<TChartSeries*> series_;
    std::array<int, 16> paletteInUse_{};  // how many series hold each palette colour
};
