#include "app/chartbinding.h"

#include <algorithm>
#include <exception>
#include <thread>

#include <QString>

#include "chart/destroyseries.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/parallelfor.h"

TColor loadedPointColor(int column) {
    return static_cast<TColor>(255 + column);
}

void ChartSeriesSink::begin(std::size_t columns, std::span<const std::string> names) {
    series_.clear();
    xs_ = SharedColumn::make();
    series_.reserve(columns);
    // One holder for the series of one load, so that the next one destroys them all at once.
    QObject* const holder = columns == 0 ? nullptr : new TSeriesHolder(owner_);
    const TChart::HeldChanges once(chart_);
    for (std::size_t k = 0; k < columns; ++k) {
        auto* series = new TLineSeries(holder);
        if (k < names.size() && !names[k].empty())
            series->setObjectName(QString::fromStdString(names[k]));
        series->setParentChart(&chart_);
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

void ChartSeriesSink::runSideBySide(std::size_t count,
                                    const std::function<void(std::size_t)>& work) {
    if (!pool_) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        pool_ = std::make_unique<chartfile::WorkerPool>(std::min(cores, 8u));
    }
    chartfile::parallelFor(count, *pool_, work);
}

ChartSeriesSink::ChartSeriesSink(TChart& chart, QObject* owner, PointColors colors)
    : chart_(chart), owner_(owner), colors_(colors) {}

ChartSeriesSink::~ChartSeriesSink() = default;

void ChartSeriesSink::append(std::span<const double> xs, const chartfile::ColumnValues& ys) {
    if (series_.empty())
        return;
    const SharedColumn::Appended lines = xs_->append(xs);
    const TChart::HeldChanges once(chart_);
    for (std::size_t k = 0; k < ys.size() && k < series_.size(); ++k)
        series_[k]->AddSharedXYs(xs_, lines, ys[k], colorOf(k));
}

void ChartSeriesSink::appendRuns(std::span<const Run> runs) {
    std::size_t lines = 0, columns = 0;
    for (const Run& run : runs) {
        lines += run.xs.size();
        columns = std::max(columns, std::min(run.ys.size(), series_.size()));
    }
    if (series_.empty() || runs.size() < 2 || lines < kSideBySideLines) {
        ColumnSink::appendRuns(runs);
        return;
    }
    const auto sideBySide = [this](std::size_t count,
                                   const std::function<void(std::size_t)>& work) {
        runSideBySide(count, work);
    };
    // The column is complete before any series reads it, and no series is told of its points
    // before all have taken theirs: telling touches the chart, which is this thread's alone.
    std::vector<std::span<const double>> xs(runs.size());
    for (std::size_t p = 0; p < runs.size(); ++p)
        xs[p] = runs[p].xs;
    const std::vector<SharedColumn::Appended> appended = xs_->append(xs, sideBySide);
    std::exception_ptr failed;
    try {
        sideBySide(columns, [&](std::size_t k) {
            for (std::size_t p = 0; p < runs.size(); ++p)
                if (k < runs[p].ys.size())
                    series_[k]->TakeSharedXYs(xs_, appended[p], runs[p].ys[k], colorOf(k));
        });
    } catch (...) {
        failed = std::current_exception();
    }
    for (std::size_t k = 0; k < columns; ++k)
        series_[k]->PointsTaken();
    if (failed)
        std::rethrow_exception(failed);
}

TColor ChartSeriesSink::colorOf(std::size_t column) const {
    return colors_ == PointColors::loaded ? loadedPointColor(static_cast<int>(column)) : clDefault;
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
    pool_.reset();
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
