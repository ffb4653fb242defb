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

bool TChartValueList::isX() const {
    return this == &series_.x_;
}

const TChartValueList::Settings& TChartValueList::settings() const {
    return isX() ? series_.settings().x : series_.settings().y;
}

TChartValueList::Settings& TChartValueList::settingsToChange() {
    return isX() ? series_.settingsToChange().x : series_.settingsToChange().y;
}

QString TChartValueList::Name() const {
    return settings().Name;
}

void TChartValueList::setName(const QString& name) {
    settingsToChange().Name = name;
}

double TChartValueList::Multiplier() const {
    return settings().Multiplier;
}

void TChartValueList::setMultiplier(double multiplier) {
    settingsToChange().Multiplier = multiplier;
}

bool TChartValueList::DateTime() const {
    return settings().DateTime;
}

void TChartValueList::setDateTime(bool dateTime) {
    settingsToChange().DateTime = dateTime;
}

TChartListOrder TChartValueList::Order() const {
    return settings().Order;
}

void TChartValueList::setOrder(TChartListOrder order) {
    settingsToChange().Order = order;
}

std::size_t TChartValueList::Count() const {
    return series_.store_.size();
}

std::span<const double> TChartValueList::values() const {
    return isX() ? series_.store_.xs() : series_.store_.ys();
}

std::optional<PointStore::Bounds> TChartValueList::bounds() const {
    return isX() ? series_.store_.xBounds() : series_.store_.yBounds();
}

TChartSeries::TChartSeries(QObject* owner) : QObject(owner) {}

// Reading never makes the settings: a series that was never changed reads the defaults.
const TChartSeries::Settings& TChartSeries::settings() const {
    static const Settings defaults;
    return settings_ ? *settings_ : defaults;
}

TChartSeries::Settings& TChartSeries::settingsToChange() {
    if (!settings_)
        settings_ = std::make_unique<Settings>();
    return *settings_;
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
    return x_.Order() == TChartListOrder::loAscending ? PointStore::Placement::byX
                                                      : PointStore::Placement::atEnd;
}

QString TChartSeries::Label(std::size_t i) const {
    const std::vector<QString>& labels = settings().labels;
    return labels.empty() ? QString() : labels[i];
}

std::size_t TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
    const std::size_t at = store_.add(x, y, color, placement());
    if (settings_ && !settings_->labels.empty()) {
        std::vector<QString>& labels = settings_->labels;
        labels.insert(labels.begin() + static_cast<std::ptrdiff_t>(at), label);
    } else if (!label.isEmpty()) {
        std::vector<QString>& labels = settingsToChange().labels;
        labels.resize(store_.size());
        labels[at] = label;
    }
    changed();
    return at;
}

void TChartSeries::AddXYs(std::span<const double> xs, std::span<const double> ys, TColor color) {
    if (!settings_ || settings_->labels.empty()) {
        store_.append(xs, ys, color, placement());
    } else {
        std::vector<QString>& labels = settings_->labels;
        // Rare: only a series with labels needs to know where each point went.
        const std::size_t n = std::min(xs.size(), ys.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = store_.add(xs[i], ys[i], color, placement());
            labels.insert(labels.begin() + static_cast<std::ptrdiff_t>(at), QString());
        }
    }
    changed();
}

void TChartSeries::reserve(std::size_t points) {
    store_.reserve(points);
}

void TChartSeries::Clear() {
    store_.clear();
    if (settings_)
        std::vector<QString>().swap(settings_->labels);
    changed();
}

void TChartSeries::setSeriesColor(TColor color) {
    if (chart_)
        hostOf(*chart_).seriesColorChanged(color_, color);
    color_ = color;
    penFollowsColor_ = true;
    changed();
}

TColor TChartSeries::penColor() const {
    return penFollowsColor_ ? color_ : settings().pen.Color;
}

TChartPen TChartSeries::LinePen() const {
    TChartPen pen = settings().pen;
    pen.Color = penColor();
    return pen;
}

// A pen like the default one in the series colour needs no settings of its own.
void TChartSeries::setLinePen(const TChartPen& pen) {
    penFollowsColor_ = pen.Color == color_;
    TChartPen kept = pen;
    if (penFollowsColor_)
        kept.Color = TChartPen{}.Color;
    if (settings_ || kept != TChartPen{})
        settingsToChange().pen = kept;
    changed();
}

void TChartSeries::setLinePenWidth(int width) {
    if (settings_ || width != TChartPen{}.Width)
        settingsToChange().pen.Width = width;
    changed();
}

TSeriesMarks TChartSeries::Marks() const {
    return settings().marks;
}

void TChartSeries::setMarks(const TSeriesMarks& marks) {
    settingsToChange().marks = marks;
}

void TChartSeries::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    changed();
}

TColor TChartSeries::SegmentColor(std::size_t i) const {
    return segmentColor(store_, i, UsesPointColors(), penColor(), color_);
}

void TChartSeries::changed() {
    if (chart_)
        hostOf(*chart_).seriesChanged();
}
