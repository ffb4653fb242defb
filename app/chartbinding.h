#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/data/sharedcolumn.h"
#include "chart/data/tcolor.h"
#include "chartfile/columnsink.h"
#include "chartfile/loadchart.h"
#include "chartfile/opendelimited.h"
#include "chartfile/savechart.h"

class QObject;
class TChart;
class TChartSeries;

namespace chartfile {
class LoadProgress;
class WorkerPool;
}  // namespace chartfile

// The chart data file's columns bound to a chart's series, both ways.

// The colour value of the points loaded into column k: the number 255 + k, not a palette colour.
// Column 0's line is drawn pure red (0x0000FF) whatever its series colour, the others in the
// near-black 0x000100, 0x000101, ...; the legend shows the series colours.
TColor loadedPointColor(int column);

// How the points of a column are coloured: Load's 255 + k, or no colour of their own, so that the
// line shows its series colour from the chart's palette (red, green, yellow, ...) as the legend.
enum class PointColors { loaded, series };

// Shows what a reader reads as line series of a chart: every column becomes a TLineSeries owned
// by `owner` (through one TSeriesHolder per load, its child) and appended to the chart, its points
// coloured loadedPointColor(k) or in the series colour. The series share one X column, which each
// appended run of lines goes into once; a series changed on its own copies its part of it. Clearing
// destroys every series of the chart, those of other hands included, as a Load starts from an empty
// chart.
//
// Runs of many lines handed over together are taken side by side: X of each run into the column,
// then each run's Y into the room each series gives for all of them (a series that gives none
// takes them run by run, on a thread of its own), then each series' index of them; the chart is
// told of the changes on the calling thread once all are done.
class ChartSeriesSink final : public chartfile::ColumnSink {
  public:
    ChartSeriesSink(TChart& chart, QObject* owner, PointColors colors = PointColors::loaded);
    ~ChartSeriesSink() override;

    // Lines (values in each column) from which runs handed over together are taken side by side:
    // below it, waking threads costs more than they save.
    static constexpr std::size_t kSideBySideLines = std::size_t{1} << 13;
    // Series per task where many take their points side by side: below a few hundred series,
    // waking threads costs more than the series take.
    static constexpr std::size_t kSeriesPerTask = 256;

    // Whether the series begin() made are still the chart's, all of them and in their places:
    // a later Load, or a chart that ran out of memory, takes them away.
    bool stillShown() const;

    void begin(std::size_t columns, std::span<const std::string> names = {}) override;
    void reserve(std::size_t lines) override;
    void append(std::span<const double> xs, const chartfile::ColumnValues& ys) override;
    void appendRuns(std::span<const Run> runs) override;
    void clear() override;
    // The threads of the appends side by side go, as a kept sink appends little after its read;
    // the next large append starts them anew.
    void releaseThreads();
    // Readies the column and every series for the next steps of a follower, each about `lines`
    // lines: room for them now, grown as appends grow it, and its fresh pages made resident on a
    // thread of its own while the steps go on, as the first write into a fresh page can cost
    // milliseconds. Nothing waits for that thread but the sink's end.
    void prepareFor(std::size_t lines);
    // What prepareFor() makes resident ahead of the lines at most, whatever the number of series.
    static constexpr std::size_t kReadiedBytes = std::size_t{64} << 20;

  private:
    void waitPrepared() noexcept;
    void runSideBySide(std::size_t count, const std::function<void(std::size_t)>& work);
    // each(k) for the series k < columns: side by side for many, in chunks of series on the
    // sink's threads; each(k) touches series k alone and no Qt object. The first chunk's error
    // that failed is rethrown once all are done.
    void bySeries(std::size_t columns, const std::function<void(std::size_t)>& each);
    // The chart told once that series k < columns took points.
    void tellTaken(std::size_t columns);
    TColor colorOf(std::size_t column) const;

    TChart& chart_;
    QObject* owner_;
    PointColors colors_;
    // The series begin() made, column k at k, wherever they stand in the chart's list.
    std::vector<TChartSeries*> series_;
    SharedColumn::Ref xs_;
    // Made at the first large append, kept for the appends after it; started by begin() for
    // many series.
    std::unique_ptr<chartfile::WorkerPool> pool_;
    std::future<std::unique_ptr<chartfile::WorkerPool>> startingPool_;
    // prepareFor()'s thread, and the lines whose pages were given to it.
    std::future<void> preparing_;
    std::size_t preparedTo_ = 0;
};

// Load into the chart: its series are replaced by one line series per value column of the file.
void loadIntoChart(TChart& chart, QObject* owner, const std::string& fileName,
                   char decimalSeparator, const chartfile::LoadPieces& pieces = {},
                   chartfile::LoadProgress* progress = nullptr);

// Open into the chart: its series are replaced by one line series per Y column of the delimited
// text file, drawn in their series colours. Nothing when the progress stopped it.
std::optional<chartfile::DelimitedRead> openIntoChart(ChartSeriesSink& sink,
                                                      const std::string& fileName,
                                                      chartfile::LoadProgress* progress = nullptr);

// What Save writes of a chart: the X values of its first series and the Y values of every series,
// in chart order. The spans point into the series.
chartfile::ChartColumns chartColumns(const TChart& chart);

// Save of the chart's points. A wait for another program's lock reports to `progress`; when that
// stops it, the file stays as it was and nothing is said.
void saveFromChart(const TChart& chart, const std::string& fileName, char decimalSeparator,
                   chartfile::LoadProgress* progress = nullptr);
