#include "chart/tchartseries.h"

#include <algorithm>
#include <cmath>

#include "chart/data/segmentcolor.h"
#include "chart/serieshost.h"
#include "chart/tchart.h"

namespace {

SeriesHost& hostOf(TChart& chart) {
    return chart;
}

}  // namespace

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
    TChart* const old = chart_;
    chart_ = chart;
    if (old)
        hostOf(*old).seriesDetached(*this);
    if (chart_)
        hostOf(*chart_).seriesAttached(*this);
}

PointStore::Placement TChartSeries::placement() const {
    return x_.Order == TChartListOrder::loAscending ? PointStore::Placement::byX
                                                    : PointStore::Placement::atEnd;
}

std::size_t TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
    const std::size_t at = store_.add(x, y, color, placement());
    if (!labels_.empty()) {
        labels_.insert(labels_.begin() + static_cast<std::ptrdiff_t>(at), label);
    } else if (!label.isEmpty()) {
        labels_.resize(store_.size());
        labels_[at] = label;
    }
    changed();
    return at;
}

void TChartSeries::AddXYs(std::span<const double> xs, std::span<const double> ys, TColor color) {
    if (labels_.empty()) {
        store_.append(xs, ys, color, placement());
    } else {
        // Rare: only a series with labels needs to know where each point went.
        const std::size_t n = std::min(xs.size(), ys.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = store_.add(xs[i], ys[i], color, placement());
            labels_.insert(labels_.begin() + static_cast<std::ptrdiff_t>(at), QString());
        }
    }
    changed();
}

void TChartSeries::reserve(std::size_t points) {
    store_.reserve(points);
}

void TChartSeries::Clear() {
    store_.clear();
    labels_.clear();
    labels_.shrink_to_fit();
    changed();
}

void TChartSeries::setSeriesColor(TColor color) {
    if (chart_)
        hostOf(*chart_).seriesColorChanged(color_, color);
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

void TChartSeries::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    changed();
}

TColor TChartSeries::SegmentColor(std::size_t i) const {
    return segmentColor(store_, i, UsesPointColors(), pen_.Color, color_);
}

void TChartSeries::changed() {
    if (chart_)
        hostOf(*chart_).seriesChanged();
}
