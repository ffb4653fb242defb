#include "tchart.h"

#include <algorithm>

#include "palette.h"

TChart::TChart(QWidget* parent) : QWidget(parent) {}

TChart::~TChart() {
    // The series outlive their chart when their owner is destroyed later; they must not call back.
    for (TChartSeries* s : series_) s->chart_ = nullptr;
}

void TChart::attach(TChartSeries* series) {
    if (series->color_ == clDefault) {
        const TColor c = choosePaletteColor(paletteInUse_, Color, BackWall.Color);
        series->color_ = c;
        series->pen_.Color = c;
    }
    seriesColorChanged(clDefault, series->color_);
    series_.push_back(series);
    seriesChanged();
}

void TChart::detach(TChartSeries* series) {
    auto it = std::find(series_.begin(), series_.end(), series);
    if (it == series_.end()) return;
    series_.erase(it);
    seriesColorChanged(series->color_, clDefault);
    seriesChanged();
}

void TChart::seriesColorChanged(TColor from, TColor to) {
    if (const int i = paletteIndex(from); i >= 0) --paletteInUse_[static_cast<std::size_t>(i)];
    if (const int i = paletteIndex(to); i >= 0) ++paletteInUse_[static_cast<std::size_t>(i)];
}

void TChart::seriesChanged() { update(); }
