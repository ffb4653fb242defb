#include "app/chartbinding.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <future>
#include <thread>

#include <QString>

#include "chart/data/valuearrays.h"
#include "chart/destroyseries.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/parallelfor.h"

namespace {

std::unique_ptr<chartfile::WorkerPool> makePool() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::make_unique<chartfile::WorkerPool>(std::min(cores, 8u));
}

}  // namespace

TColor loadedPointColor(int column) {
    return static_cast<TColor>(255 + column);
}

void ChartSeriesSink::begin(std::size_t columns, std::span<const std::string> names) {
    preparedTo_ = 0;
    series_.clear();
    xs_ = SharedColumn::make();
    series_.reserve(columns);
    // Many series take their points side by side: the threads for it start meanwhile.
    if (columns >= 2 * kSeriesPerTask && !pool_ && !startingPool_.valid())
        startingPool_ = std::async(std::launch::async, [] { return makePool(); });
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
    bySeries(series_.size(), [&](std::size_t k) { series_[k]->reserve(lines); });
}

void ChartSeriesSink::bySeries(std::size_t columns, const std::function<void(std::size_t)>& each) {
    constexpr std::size_t perTask = kSeriesPerTask;
    if (columns < 2 * perTask) {
        for (std::size_t k = 0; k < columns; ++k)
            each(k);
        return;
    }
    const std::size_t tasks = (columns + perTask - 1) / perTask;
    std::vector<std::exception_ptr> failed(tasks);
    runSideBySide(tasks, [&](std::size_t t) {
        try {
            for (std::size_t k = t * perTask; k < std::min(columns, (t + 1) * perTask); ++k)
                each(k);
        } catch (...) {
            failed[t] = std::current_exception();
        }
    });
    for (const std::exception_ptr& e : failed)
        if (e)
            std::rethrow_exception(e);
}

void ChartSeriesSink::runSideBySide(std::size_t count,
                                    const std::function<void(std::size_t)>& work) {
    if (!pool_)
        pool_ = startingPool_.valid() ? startingPool_.get() : makePool();
    chartfile::parallelFor(count, *pool_, work);
}

ChartSeriesSink::ChartSeriesSink(TChart& chart, QObject* owner, PointColors colors)
    : chart_(chart), owner_(owner), colors_(colors) {}

ChartSeriesSink::~ChartSeriesSink() {
    waitPrepared();
}

void ChartSeriesSink::append(std::span<const double> xs, const chartfile::ColumnValues& ys) {
    if (series_.empty())
        return;
    const SharedColumn::Appended lines = xs_->append(xs);
    // Many series take their points side by side, the chart told on this thread once all are done.
    const std::size_t columns = std::min(ys.size(), series_.size());
    try {
        bySeries(columns,
                 [&](std::size_t k) { series_[k]->TakeSharedXYs(xs_, lines, ys[k], colorOf(k)); });
    } catch (...) {
        tellTaken(columns);
        throw;
    }
    tellTaken(columns);
}

void ChartSeriesSink::tellTaken(std::size_t columns) {
    const TChart::HeldChanges once(chart_);
    for (std::size_t k = 0; k < columns; ++k)
        series_[k]->PointsTaken();
}

namespace {

// What one series takes of a window's runs: all at once where it can, its Y copied side by side
// into the room it gives, or else run by run.
struct Taking {
    SharedColumn::Appended lines;
    double* room = nullptr;
    std::vector<ValueSummary> ys;  // of each run's Y, once copied
    std::exception_ptr failed;
};

// The lines of the runs that series k takes, together; false where it would not take them as one
// block (a run without its column, or one short of values before the last).
bool linesTogether(std::span<const ChartSeriesSink::Run> runs,
                   std::span<const SharedColumn::Appended> appended, std::size_t k,
                   SharedColumn::Appended& lines) {
    lines = {.from = appended.front().from, .count = 0, .ascending = true, .summary = {}};
    for (std::size_t p = 0; p < runs.size(); ++p) {
        if (k >= runs[p].ys.size())
            return false;
        const std::size_t n = std::min(runs[p].ys[k].size(), appended[p].count);
        if (n < appended[p].count && p + 1 < runs.size())
            return false;
        lines.count += n;
        lines.ascending = lines.ascending && appended[p].ascending;
        lines.summary.add(n == appended[p].count ? appended[p].summary
                                                 : ValueSummary::of(runs[p].xs.first(n)));
    }
    return true;
}

}  // namespace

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
    // The runs take their places in the column; each series then gives room for all of them
    // where it can.
    std::vector<std::span<const double>> xs(runs.size());
    for (std::size_t p = 0; p < runs.size(); ++p)
        xs[p] = runs[p].xs;
    const std::vector<SharedColumn::Appended> appended = xs_->take(xs, sideBySide);
    std::vector<Taking> taking(columns);
    for (std::size_t k = 0; k < columns; ++k) {
        try {
            if (linesTogether(runs, appended, k, taking[k].lines))
                taking[k].room = series_[k]->SharedRoom(xs_, taking[k].lines, colorOf(k));
        } catch (...) {
            taking[k].failed = std::current_exception();
        }
        if (taking[k].room)
            taking[k].ys.resize(runs.size());
    }

    // The column's and the rooms' fresh memory is most of what the copies cost, a huge page at a
    // time: it is made resident side by side first, then every run is copied into the column and
    // into each room.
    struct Task {
        enum { populate, copy } kind;
        std::size_t k, p = 0, from = 0, to = 0;  // k: the series, `columns` for X
    };
    std::vector<Task> tasks;
    const std::size_t start = appended.front().from;
    byHugePages(xs_->values().data(), start, start + lines, [&](std::size_t from, std::size_t to) {
        tasks.push_back({.kind = Task::populate, .k = columns, .from = from, .to = to});
    });
    for (std::size_t k = 0; k < columns; ++k)
        if (const Taking& series = taking[k]; series.room)
            byHugePages(
                series.room - series.lines.from, series.lines.from,
                series.lines.from + series.lines.count, [&](std::size_t from, std::size_t to) {
                    tasks.push_back({.kind = Task::populate, .k = k, .from = from, .to = to});
                });
    for (std::size_t p = 0; p < runs.size(); ++p)
        tasks.push_back({.kind = Task::copy, .k = columns, .p = p});
    for (std::size_t k = 0; k < columns; ++k)
        for (std::size_t p = 0; taking[k].room && p < runs.size(); ++p)
            tasks.push_back({.kind = Task::copy, .k = k, .p = p});
    // A series takes its room's lines with their index once its last run is copied, beside the
    // copies still going on.
    std::vector<std::atomic<std::size_t>> left(columns);
    for (std::size_t k = 0; k < columns; ++k)
        left[k].store(runs.size(), std::memory_order_relaxed);
    const auto takeRoom = [&](std::size_t k) {
        Taking& series = taking[k];
        ValueSummary ys;
        for (const ValueSummary& run : series.ys)
            ys.add(run);
        try {
            series_[k]->SharedXYsTaken(series.lines, ys, colorOf(k), runs.size());
        } catch (...) {
            series.failed = std::current_exception();
        }
    };
    sideBySide(tasks.size(), [&](std::size_t t) {
        const Task& task = tasks[t];
        const std::size_t k = task.k, p = task.p;
        if (task.kind == Task::populate) {
            if (k == columns)
                xs_->populate(task.from, task.to);
            else
                series_[k]->PopulatePoints(task.from, task.to);
        } else if (k == columns) {
            xs_->fill(runs[p].xs, appended[p]);
        } else {
            Taking& series = taking[k];
            const std::span<const double> ys =
                runs[p].ys[k].first(std::min(runs[p].ys[k].size(), appended[p].count));
            if (!ys.empty())
                std::memcpy(series.room + (appended[p].from - series.lines.from), ys.data(),
                            ys.size() * sizeof(double));
            series.ys[p] = ValueSummary::of(ys);
            if (left[k].fetch_sub(1, std::memory_order_acq_rel) == 1)
                takeRoom(k);
        }
    });

    // A series without room reads the column, complete now, taking the runs one by one on a
    // thread of its own. No series is told of its points before all have taken theirs: telling
    // touches the chart, which is this thread's alone.
    std::vector<std::size_t> byRuns;
    for (std::size_t k = 0; k < columns; ++k)
        if (!taking[k].room && !taking[k].failed)
            byRuns.push_back(k);
    if (!byRuns.empty())
        sideBySide(byRuns.size(), [&](std::size_t i) {
            const std::size_t k = byRuns[i];
            try {
                for (std::size_t r = 0; r < runs.size(); ++r)
                    if (k < runs[r].ys.size())
                        series_[k]->TakeSharedXYs(xs_, appended[r], runs[r].ys[k], colorOf(k));
            } catch (...) {
                taking[k].failed = std::current_exception();
            }
        });
    {
        const TChart::HeldChanges once(chart_);
        for (std::size_t k = 0; k < columns; ++k)
            series_[k]->PointsTaken();
    }
    for (const Taking& series : taking)
        if (series.failed)
            std::rethrow_exception(series.failed);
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

void ChartSeriesSink::releaseThreads() {
    if (startingPool_.valid())
        startingPool_.get();
    pool_.reset();
}

void ChartSeriesSink::prepareFor(std::size_t lines) {
    // One thread at a time; while the last one still runs, a later step starts the next.
    if (preparing_.valid() &&
        preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    waitPrepared();
    if (series_.empty() || lines == 0)
        return;
    // Room for four steps at a time, readied while two are left: every other step starts the
    // thread, and a slow page has two steps' time. Many series get less, so that what is made
    // resident ahead stays within kReadiedBytes.
    const std::size_t ahead =
        std::min(4 * lines, kReadiedBytes / (sizeof(double) * (series_.size() + 1)));
    if (ahead == 0 || xs_->size() + ahead / 2 <= preparedTo_)
        return;
    const std::size_t from = std::max(xs_->size(), preparedTo_), to = xs_->size() + ahead;
    std::vector<PointStore::Room> rooms;
    try {
        if (to > xs_->capacity())
            xs_->reserve(std::max(to, 2 * xs_->capacity()));
        rooms.reserve(series_.size() + 1);
        rooms.push_back({xs_->room(), xs_->capacity()});
        for (TChartSeries* series : series_) {
            series->reserve(xs_->capacity());
            rooms.push_back(series->Points().yRoom());
        }
        // The thread is given addresses only, and touches nothing of the sink, the column or the
        // series, which change beside it. That stays harmless where an array has grown or gone
        // meanwhile: the advice then finds no mapping there, or pages that a first write would
        // make resident anyway.
        preparing_ = std::async(std::launch::async, [rooms = std::move(rooms), from, to] {
            for (const PointStore::Room& room : rooms)
                populateValues(room.values, room.capacity, from, to);
        });
    } catch (const std::exception&) {
        return;  // a hint: the appends grow the room as ever
    }
    preparedTo_ = to;
}

void ChartSeriesSink::waitPrepared() noexcept {
    if (preparing_.valid())
        preparing_.get();
}

void ChartSeriesSink::clear() {
    preparedTo_ = 0;
    releaseThreads();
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
    std::optional<chartfile::DelimitedRead> read =
        chartfile::openDelimited(fileName, sink, {}, progress);
    sink.releaseThreads();
    return read;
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
