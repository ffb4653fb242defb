#include "app/chartbinding.h"

#include <QString>

#include "chart/destroyseries.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"

TColor loadedPointColor(int column) {
    return static_cast<TColor>(255 + column);
}

void ChartSeriesSink::begin(std::size_t columns, std::span<const std::string> names) {
    series_.clear();
    xs_ = SharedColumn::make();
    series_.reserve(columns);
    // One holder for the series of one load, so that the next one destroys them all at once.
    QObject* const holder = columns == 0 ? nullptr : new TSeriesHolder(owner_);
    for (std::size_t k = 0; k < columns; ++k) {
        auto* series = new TLineSeries(holder);
        if (k < names.size() && !names[k].empty())
            series->setObjectName(QString::fromStdString(names[k]));
        series->setParentChart(&chart_);
        series->Clear();
        series_.push_back(series);
    }
}

void ChartSeriesSink::reserve(std::size_t lines) {
    if (series_.empty())
        return;
    xs_->reserve(lines);
    for (TChartSeries* series : series_)
        series->reserve(lines);
}

void ChartSeriesSink::append(std::span<const double> xs, const chartfile::ColumnValues& ys) {
    if (series_.empty())
        return;
    const SharedColumn::Appended lines = xs_->append(xs);
    for (std::size_t k = 0; k < ys.size() && k < series_.size(); ++k)
        series_[k]->AddSharedXYs(
            xs_, lines, ys[k],
            colors_ == PointColors::loaded ? loadedPointColor(static_cast<int>(k)) : clDefault);
}

bool ChartSeriesSink::stillShown() const {
    if (chart_.SeriesCount() < static_cast<int>(series_.size()))
        return false;
    for (std::size_t k = 0; k < series_.size(); ++k)
        if (chart_.Series(static_cast<int>(k)) != series_[k])
            return false;
    return true;
}

void ChartSeriesSink::clear() {
    series_.clear();
    xs_.reset();
    destroyAllSeries(chart_);
}

void loadIntoChart(TChart& chart, QObject* owner, const std::string& fileName,
                   char decimalSeparator, const chartfile::LoadPieces& pieces,
                   chartfile::LoadProgress* progress) {
    ChartSeriesSink sink(chart, owner);
    chartfile::loadChart(sink, fileName, decimalSeparator, pieces, progress);
}

std::optional<chartfile::DelimitedRead> openIntoChart(ChartSeriesSink& sink,
                                                      const std::string& fileName,
                                                      chartfile::LoadProgress* progress) {
    sink.clear();
    return chartfile::openDelimited(fileName, sink, {}, progress);
}

chartfile::ChartColumns chartColumns(const TChart& chart) {
    chartfile::ChartColumns columns;
    // A chart without series has no points to save: an empty file, not a crash.
    if (chart.SeriesCount() > 0)
        columns.xs = chart.Series(0)->XValues().values();
    for (int k = 0; k < chart.SeriesCount(); ++k)
        columns.ys.push_back(chart.Series(k)->YValues().values());
    return columns;
}

void saveFromChart(const TChart& chart, const std::string& fileName, char decimalSeparator,
                   chartfile::LoadProgress* progress) {
    chartfile::saveChart(chartColumns(chart), fileName, decimalSeparator, progress);
}
