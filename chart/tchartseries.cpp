#include "tchartseries.h"

#include <algorithm>
#include <cmath>

#include "tchart.h"

void TChartValueList::insert(std::size_t at, double v) {
    if (at == values_.size()) {
        values_.push_back(v);
    } else {
        values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), v);
    }
    if (std::isnan(v))
        return;
    if (!hasRange_) {
        min_ = max_ = v;
        hasRange_ = true;
    } else {
        min_ = std::min(min_, v);
        max_ = std::max(max_, v);
    }
}

void TChartValueList::clear() {
    values_.clear();
    values_.shrink_to_fit();
    hasRange_ = false;
    min_ = max_ = 0;
}

TChartSeries::TChartSeries(QObject* owner) : QObject(owner) {
    x_.Name = QStringLiteral("X");
    x_.Order = TChartListOrder::loAscending;
    y_.Name = QStringLiteral("Y");
}

TChartSeries::~TChartSeries() {
    setParentChart(nullptr);
}

void TChartSeries::setParentChart(TChart* chart) {
    if (chart == chart_)
        return;
    if (chart_)
        chart_->detach(this);
    chart_ = chart;
    if (chart_)
        chart_->attach(this);
}

std::size_t TChartSeries::insertPoint(double x, double y, TColor color) {
    const auto& xs = x_.values();
    std::size_t at = xs.size();
    // Appending in ascending order stays O(1); only an X below the last one needs a search.
    if (x_.Order == TChartListOrder::loAscending && !xs.empty() && x < xs.back()) {
        at = static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    }
    x_.insert(at, x);
    y_.insert(at, y);
    colors_.insert(colors_.begin() + static_cast<std::ptrdiff_t>(at), color);
    if (!labels_.empty())
        labels_.insert(labels_.begin() + static_cast<std::ptrdiff_t>(at), QString());
    return at;
}

std::size_t TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
    const std::size_t at = insertPoint(x, y, color);
    if (!label.isEmpty()) {
        if (labels_.empty())
            labels_.resize(colors_.size());
        labels_[at] = label;
    }
    changed();
    return at;
}

void TChartSeries::AddXYs(std::span<const double> xs, std::span<const double> ys, TColor color) {
    const std::size_t n = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < n; ++i)
        insertPoint(xs[i], ys[i], color);
    changed();
}

void TChartSeries::Clear() {
    x_.clear();
    y_.clear();
    colors_.clear();
    colors_.shrink_to_fit();
    labels_.clear();
    labels_.shrink_to_fit();
    changed();
}

void TChartSeries::setSeriesColor(TColor color) {
    if (chart_)
        chart_->seriesColorChanged(color_, color);
    color_ = color;
    pen_.Color = color;
    changed();
}

void TChartSeries::setLinePen(const TChartPen& pen) {
    pen_ = pen;
    changed();
}

void TChartSeries::setLinePenWidth(int width) {
    pen_.Width = width;
    changed();
}

TColor TChartSeries::SegmentColor(std::size_t i) const {
    if (UsesPointColors())
        return colors_[i] == clDefault ? color_ : colors_[i];
    return pen_.Color == clDefault ? color_ : pen_.Color;
}

void TChartSeries::changed() {
    ++version_;
    if (chart_)
        chart_->seriesChanged();
}
