// Load and Save of big chart data files, each beside its peer, and Open of the same values as CSV:
// a one-thread read, split and fast_float parse into columns for Load, an fprintf("%.15g ") loop
// for Save; and Load with its progress dialog beside Load without. Wall-clock time, as Load and
// Save use every core. Load's time should also grow linearly with the file's size, whether the size
// comes from many lines or from long ones.

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/chartbinding.h"
#include "app/progressdialog.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfiles.h"
#include "tests/support/qt/styledchart.h"
#include "tests/support/tempdir.h"

namespace {

// A folder of the benchmark's own for its files, removed again at exit.
const std::filesystem::path& ownDir() {
    static const TempDir dir;
    return dir.path();
}

// The file from VEMOLIN_BENCH_FILES when tools/bench made it there (so that the Python peers read
// the same bytes), else one made here.
std::filesystem::path chartFile(long lines, int columns, bool csv = false) {
    const std::string name =
        csv ? benchfiles::csvFileName(lines, columns) : benchfiles::fileName(lines, columns);
    if (const char* dir = std::getenv("VEMOLIN_BENCH_FILES")) {
        const std::filesystem::path given = std::filesystem::path(dir) / name;
        if (std::filesystem::exists(given))
            return given;
    }
    const std::filesystem::path own = ownDir() / name;
    if (!std::filesystem::exists(own) && csv)
        benchfiles::writeCsvFile(own, lines, columns);
    else if (!std::filesystem::exists(own))
        benchfiles::writeFile(own, lines, columns);
    return own;
}

void BM_load_file(benchmark::State& state) {
    const std::filesystem::path file = chartFile(state.range(0), static_cast<int>(state.range(1)));
    QWidget window;
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    for (auto _ : state)
        loadIntoChart(*chart, &window, file.string(), '.');
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// Load on `range(2)` threads (0: one per core), as the window runs it but for the count.
void BM_load_threads(benchmark::State& state) {
    const std::filesystem::path file = chartFile(state.range(0), static_cast<int>(state.range(1)));
    QWidget window;
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    const chartfile::LoadPieces pieces{.threads = static_cast<unsigned>(state.range(2))};
    for (auto _ : state)
        loadIntoChart(*chart, &window, file.string(), '.', pieces);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// A sink that keeps nothing: what a Load costs without the series it fills, so that the rest of
// BM_load_file is the series' share.
struct DiscardingSink : chartfile::ColumnSink {
    void begin(std::size_t, std::span<const std::string>) override {}
    void reserve(std::size_t) override {}
    void append(std::span<const double> xs, const chartfile::ColumnValues&) override {
        lines += xs.size();
    }
    void clear() override {}
    std::size_t lines = 0;
};

// On `range(2)` threads (0: one per core).
void BM_load_discarding(benchmark::State& state) {
    const std::filesystem::path file = chartFile(state.range(0), static_cast<int>(state.range(1)));
    const chartfile::LoadPieces pieces{.threads = static_cast<unsigned>(state.range(2))};
    for (auto _ : state) {
        DiscardingSink sink;
        chartfile::loadChart(sink, file.string(), '.', pieces);
        benchmark::DoNotOptimize(sink.lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// Open as the window runs it: with its progress, series in their series colours.
void openCsv(benchmark::State& state, const std::filesystem::path& file) {
    QWidget window;
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    ChartSeriesSink sink(*chart, &window, PointColors::series);
    for (auto _ : state) {
        ProgressDialog progress(&window, QStringLiteral("open.csv"));
        if (!openIntoChart(sink, file.string(), &progress) || chart->SeriesCount() == 0)
            state.SkipWithError("the file did not open");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// Open of the same values as Load's file, as a CSV file.
void BM_open_csv(benchmark::State& state) {
    openCsv(state, chartFile(state.range(0), static_cast<int>(state.range(1)), true));
}

// Open into a sink that keeps nothing, the file layer's own part of BM_open_csv.
void BM_open_discarding(benchmark::State& state) {
    const std::filesystem::path file =
        chartFile(state.range(0), static_cast<int>(state.range(1)), true);
    for (auto _ : state) {
        DiscardingSink sink;
        if (!chartfile::openDelimited(file.string(), sink) || sink.lines == 0)
            state.SkipWithError("the file did not open");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// Open on `range(2)` threads (0: one per core), as openIntoChart runs it but for the count.
void BM_open_csv_threads(benchmark::State& state) {
    const std::filesystem::path file =
        chartFile(state.range(0), static_cast<int>(state.range(1)), true);
    QWidget window;
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    ChartSeriesSink sink(*chart, &window, PointColors::series);
    const chartfile::ReadPieces pieces{.threads = static_cast<unsigned>(state.range(2))};
    for (auto _ : state) {
        sink.clear();
        if (!chartfile::openDelimited(file.string(), sink, pieces) || chart->SeriesCount() == 0)
            state.SkipWithError("the file did not open");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// The file from VEMOLIN_BENCH_FILES (made there in the zone the run is in), else one made here.
std::filesystem::path timesFile(long lines, int columns, bool asSeconds) {
    const std::string name = benchfiles::timesCsvFileName(lines, columns, asSeconds);
    if (const char* dir = std::getenv("VEMOLIN_BENCH_FILES")) {
        const std::filesystem::path given = std::filesystem::path(dir) / name;
        if (std::filesystem::exists(given))
            return given;
    }
    const std::filesystem::path own = ownDir() / name;
    if (!std::filesystem::exists(own))
        benchfiles::writeTimesCsvFile(own, lines, columns, asSeconds);
    return own;
}

// Open of a file whose X are local dates and times, and of the same instants as numbers.
void BM_open_time_csv(benchmark::State& state) {
    openCsv(state, timesFile(state.range(0), static_cast<int>(state.range(1)), false));
}

void BM_open_seconds_csv(benchmark::State& state) {
    openCsv(state, timesFile(state.range(0), static_cast<int>(state.range(1)), true));
}

// A fifth of a second of a logger writing 100,000 lines a second: what one follow step costs once
// the file already holds `range(0)` lines. Its peer is the open of a file of those 20,000 lines
// alone: the cost follows the new bytes, not the file's size.
void BM_follow_step(benchmark::State& state) {
    constexpr long kStepLines = 20'000;
    const std::filesystem::path file = ownDir() / "follow.csv";
    std::filesystem::copy_file(chartFile(state.range(0), 3, true), file,
                               std::filesystem::copy_options::overwrite_existing);
    std::string step;
    for (long i = 0; i < kStepLines; ++i)
        step += "1.5,0.279025894976501,-3.99756330807638,2\n";
    QWidget window;
    auto* chart = new TChart(&window);
    ChartSeriesSink sink(*chart, &window, PointColors::series);
    std::optional<chartfile::DelimitedRead> read = openIntoChart(sink, file.string());
    chartfile::AppendReading reading;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(file, std::ios::binary | std::ios::app) << step;
        state.ResumeTiming();
        if (chartfile::readAppended(file.string(), sink, *read, reading) !=
            chartfile::Growth::appended)
            state.SkipWithError("the appended lines were not read");
    }
    std::filesystem::remove(file);
}

// Resident memory now, and the process' peak so far, in bytes.
std::size_t residentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t peakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

// A logger writing 100,000 lines a second of local times to the microsecond and three values,
// followed as the window follows it: every fifth of a second 20,000 lines more, then one follow
// step (the calls the window's step makes) and the frame of the lower chart that shows them, on
// its automatic axes and a time axis. The time of step and frame together, each iteration one
// step; the worst step, and the peak memory per point after half of the steps and after all of
// them (run it in a process of its own, so that the peak is this benchmark's).
void BM_follow_frame(benchmark::State& state) {
    constexpr long kStepLines = 20'000;
    constexpr int kColumns = 3;
    const std::filesystem::path file = ownDir() / "logger.csv";
    long written = 0;
    std::string step;
    const auto writeStep = [&] {
        step.clear();
        for (long i = 0; i < kStepLines; ++i, ++written) {
            // 14:05:30 on, 10 microseconds apart.
            const long us = 10 * written;
            const long seconds = 30 + us / 1'000'000;
            step += "2026-12-25T14:";
            for (const long part : {5 + seconds / 60, seconds % 60}) {
                step += static_cast<char>('0' + part / 10);
                step += static_cast<char>('0' + part % 10);
                step += ':';
            }
            step.back() = '.';
            for (long unit = 100'000; unit > 0; unit /= 10)
                step += static_cast<char>('0' + us % 1'000'000 / unit % 10);
            for (int k = 0; k < kColumns; ++k) {
                step += ',';
                step += chartfile::numberToText(benchfiles::yValue(written, k), '.');
            }
            step += '\n';
        }
        std::ofstream(file, std::ios::binary | std::ios::app) << step;
    };
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "time,y0,y1,y2\n";
    const std::size_t before = residentBytes();
    StyledChart window;
    window.chart->resize(window.size);
    window.chart->Title.Text = QStringList{QStringLiteral("logger.csv")};
    QImage frame(window.size, QImage::Format_RGB32);
    ChartSeriesSink sink(*window.chart, &window.owner, PointColors::series);
    writeStep();
    std::optional<chartfile::DelimitedRead> read = openIntoChart(sink, file.string());
    if (!read || !read->layout.timeX) {
        state.SkipWithError("the logger's file did not open with times");
        return;
    }
    window.chart->offerTimeAxis(true);
    window.chart->setXAxisKind(AxisKind::Time);
    chartfile::AppendReading reading;
    // The window shows the opened file before its first follow step.
    const auto paintFrame = [&] {
        QPainter painter(&frame);
        window.chart->paint(painter, frame.rect());
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    };
    paintFrame();
    double worst = 0;
    long steps = 0;
    std::size_t halfPeak = 0;
    long halfLines = 0;
    const long allSteps = static_cast<long>(state.max_iterations);
    for (auto _ : state) {
        writeStep();
        const auto start = std::chrono::steady_clock::now();
        const std::size_t before = read->dataLines;
        if (!sink.stillShown() || chartfile::readAppended(file.string(), sink, *read, reading) !=
                                      chartfile::Growth::appended) {
            state.SkipWithError("the appended lines were not read");
            break;
        }
        sink.prepareFor(read->dataLines - before);
        paintFrame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        worst = std::max(worst, took.count() * 1e3);
        if (++steps == allSteps / 2) {
            halfPeak = peakBytes();
            halfLines = written;
        }
    }
    const auto perPoint = [&](std::size_t peak, long lines) {
        return static_cast<double>(peak - std::min(peak, before)) /
               static_cast<double>(lines * kColumns);
    };
    state.counters["worst_ms"] = worst;
    state.counters["points"] = static_cast<double>(written * kColumns);
    state.counters["peak_MB"] = static_cast<double>(peakBytes()) / 1e6;
    state.counters["half_B_per_point"] = halfLines > 0 ? perPoint(halfPeak, halfLines) : 0;
    state.counters["B_per_point"] = perPoint(peakBytes(), written);
    std::filesystem::remove(file);
}

void BM_open_step_alone(benchmark::State& state) {
    const std::filesystem::path file = ownDir() / "step.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "x,y0,y1,y2\n";
        for (long i = 0; i < 20'000; ++i)
            out << "1.5,0.279025894976501,-3.99756330807638,2\n";
    }
    QWidget window;
    auto* chart = new TChart(&window);
    ChartSeriesSink sink(*chart, &window, PointColors::series);
    for (auto _ : state)
        openIntoChart(sink, file.string());
}

// A progress handed on, with the time spent in it: what the dialog costs a Load, measured apart
// from the Load's own time, which varies more on a busy machine.
class TimedProgress : public chartfile::LoadProgress {
  public:
    explicit TimedProgress(chartfile::LoadProgress& inner) : inner_(inner) {}
    bool keepGoing(std::size_t done, std::size_t total) override {
        const auto start = std::chrono::steady_clock::now();
        const bool going = inner_.keepGoing(done, total);
        spent += std::chrono::steady_clock::now() - start;
        return going;
    }
    std::chrono::duration<double, std::milli> spent{0};

  private:
    chartfile::LoadProgress& inner_;
};

// Load as the window runs it: with its progress, which shows after 0.3 s (range 2: 1), or from
// the first report on, then letting the events through as it does (range 2: 0). The counter
// progress_ms is the time spent in the progress, per Load.
void BM_load_file_progress(benchmark::State& state) {
    const std::filesystem::path file = chartFile(state.range(0), static_cast<int>(state.range(1)));
    const auto delay = std::chrono::milliseconds(state.range(2) ? 300 : 0);
    QWidget window;
    keepProgressDialog(&window);  // as the main window makes it
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    std::chrono::duration<double, std::milli> spent{0};
    for (auto _ : state) {
        ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"), delay);
        TimedProgress timed(progress);
        loadIntoChart(*chart, &window, file.string(), '.', {}, &timed);
        spent += timed.spent;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
    state.counters["progress_ms"] =
        benchmark::Counter(spent.count(), benchmark::Counter::kAvgIterations);
}

// The dialog alone, as a Load shown at once meets it: shown and drawn at the first report (the
// window keeps it made), then a report for every window, and gone again.
void BM_progress_dialog(benchmark::State& state) {
    QWidget window;
    keepProgressDialog(&window);
    for (auto _ : state) {
        ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"),
                                std::chrono::milliseconds(0));
        for (std::size_t done = 0; done <= 8; ++done)
            benchmark::DoNotOptimize(progress.keepGoing(done * 7'700'000, 61'591'509));
    }
}

// Load with a progress that only counts its reports: what the file layer's side of the progress
// costs, without the dialog's.
struct CountingProgress : chartfile::LoadProgress {
    bool keepGoing(std::size_t, std::size_t) override {
        ++reports;
        return true;
    }
    long reports = 0;
};

void BM_load_file_reports(benchmark::State& state) {
    const std::filesystem::path file = chartFile(state.range(0), static_cast<int>(state.range(1)));
    QWidget window;
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    CountingProgress progress;
    for (auto _ : state)
        loadIntoChart(*chart, &window, file.string(), '.', {}, &progress);
    state.counters["reports"] = benchmark::Counter(static_cast<double>(progress.reports),
                                                   benchmark::Counter::kAvgIterations);
}

// Load without progress, with the dialog shown from the first report on, and with a progress that
// only counts its reports, one after the other in every iteration and in turn first, so that a
// machine whose load comes and goes slows all three alike. The counters are each one's time over
// the time without, from the sums of all iterations.
void BM_load_progress_paired(benchmark::State& state) {
    const std::filesystem::path file = chartFile(state.range(0), static_cast<int>(state.range(1)));
    QWidget window;
    keepProgressDialog(&window);  // as the main window makes it
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    using Clock = std::chrono::steady_clock;
    Clock::duration spent[3]{};
    const auto loadWith = [&](int kind) {
        const Clock::time_point start = Clock::now();
        if (kind == 0) {
            loadIntoChart(*chart, &window, file.string(), '.');
        } else if (kind == 1) {
            ProgressDialog progress(&window, QStringLiteral("SaveChart.txt"),
                                    std::chrono::milliseconds(0));
            loadIntoChart(*chart, &window, file.string(), '.', {}, &progress);
        } else {
            CountingProgress progress;
            loadIntoChart(*chart, &window, file.string(), '.', {}, &progress);
        }
        spent[kind] += Clock::now() - start;
    };
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k)
            loadWith((turn + k) % 3);
        turn = (turn + 1) % 3;
    }
    const double without = std::chrono::duration<double>(spent[0]).count();
    state.counters["at_once_ratio"] = std::chrono::duration<double>(spent[1]).count() / without;
    state.counters["counted_ratio"] = std::chrono::duration<double>(spent[2]).count() / without;
    state.counters["without_ms"] =
        benchmark::Counter(1e3 * without, benchmark::Counter::kAvgIterations);
}

// How long a Load takes to end once its progress has asked it to stop, half-way through the file:
// the time from the answer to the return, with the chart emptied.
class StopHalfWay : public chartfile::LoadProgress {
  public:
    bool keepGoing(std::size_t done, std::size_t total) override {
        if (done < total / 2)
            return true;
        stoppedAt = std::chrono::steady_clock::now();
        return false;
    }
    std::chrono::steady_clock::time_point stoppedAt;
};

void BM_load_cancel(benchmark::State& state) {
    const std::filesystem::path file = chartFile(state.range(0), static_cast<int>(state.range(1)));
    QWidget window;
    auto* chart = new TChart(&window);
    chart->Color = clBlack;
    for (auto _ : state) {
        StopHalfWay progress;
        loadIntoChart(*chart, &window, file.string(), '.', {}, &progress);
        const std::chrono::duration<double> took =
            std::chrono::steady_clock::now() - progress.stoppedAt;
        state.SetIterationTime(took.count());
        if (chart->SeriesCount() != 0)
            state.SkipWithError("the stopped load left series");
    }
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(std::filesystem::file_size(file), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

void BM_load_bound_fast_float(benchmark::State& state) {
    const std::filesystem::path file = chartFile(state.range(0), static_cast<int>(state.range(1)));
    const std::size_t columns = static_cast<std::size_t>(state.range(1)) + 1;
    for (auto _ : state) {
        const std::string text = readWhole(file);
        std::vector<std::vector<double>> values(columns);
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            const char* lineEnd = nl ? nl : end;
            for (std::size_t c = 0; c < columns; ++c) {
                const char* space =
                    static_cast<const char*>(std::memchr(p, ' ', std::size_t(lineEnd - p)));
                if (space == nullptr)
                    break;
                double v = 0;
                fast_float::from_chars(p, space, v);
                values[c].push_back(v);
                p = space + 1;
            }
            p = lineEnd + 1;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// The machine's bound for reading a file: every core reads its share of the text (from the page
// cache, in blocks of its own) and converts every value with fast_float, storing nothing. The
// values end at `delimiter`, the lines at LF. Returns the values' sum, that nothing be left out.
double convertShare(int fd, std::size_t from, std::size_t to, std::size_t size, char delimiter) {
    constexpr std::size_t block = std::size_t(1) << 20;
    std::vector<char> buffer(block + 4096);
    double sum = 0;
    std::size_t carried = 0;  // a line cut by the block's end, moved to the buffer's front
    // From the byte before the share on, the line it ends skipped: that is the share before's.
    bool skipping = from != 0;
    for (std::size_t at = from - skipping; at < size;) {
        const std::size_t want = std::min(block, size - at);
        const ssize_t got = pread(fd, buffer.data() + carried, want, static_cast<off_t>(at));
        if (got <= 0)
            break;
        const char* p = buffer.data();
        const char* const end = p + carried + static_cast<std::size_t>(got);
        const bool last = at + static_cast<std::size_t>(got) >= size;
        for (;;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            if (nl == nullptr && !last)
                break;
            const char* const lineEnd = nl ? nl : end;
            // The share ends with the line that holds its last byte.
            const std::size_t lineFrom = at - carried + std::size_t(p - buffer.data());
            if (lineFrom >= to)
                return sum;
            if (!skipping) {
                while (p < lineEnd) {
                    double v = 0;
                    const auto r = fast_float::from_chars(p, lineEnd, v);
                    sum += v;
                    p = r.ptr;
                    while (p < lineEnd && (*p == delimiter || *p == '\r'))
                        ++p;
                    if (r.ec != std::errc())
                        break;
                }
            }
            skipping = false;
            if (nl == nullptr)
                return sum;
            p = nl + 1;
        }
        carried = std::size_t(end - p);
        std::memmove(buffer.data(), p, carried);
        at += static_cast<std::size_t>(got);
    }
    return sum;
}

void allCoresBound(benchmark::State& state, const std::filesystem::path& file, char delimiter) {
    const std::size_t size = std::filesystem::file_size(file);
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        std::vector<double> sums(threads * 16);
        {
            std::vector<std::jthread> workers;
            for (unsigned t = 0; t < threads; ++t)
                workers.emplace_back([&, t] {
                    sums[t * 16] = convertShare(fd, size * t / threads, size * (t + 1) / threads,
                                                size, delimiter);
                });
        }
        benchmark::DoNotOptimize(sums.data());
    }
    close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_load_bound_all_cores(benchmark::State& state) {
    allCoresBound(state, chartFile(state.range(0), static_cast<int>(state.range(1))), ' ');
}

void BM_open_bound_all_cores(benchmark::State& state) {
    allCoresBound(state, chartFile(state.range(0), static_cast<int>(state.range(1)), true), ',');
}

// The chart "Save" writes: series of the benchmark files' values.
struct SaveChart {
    QWidget window;
    TChart* chart = new TChart(&window);
    std::vector<double> xs;
    std::vector<std::vector<double>> ys;

    SaveChart(long points, int columns) : ys(static_cast<std::size_t>(columns)) {
        for (long i = 0; i < points; ++i)
            xs.push_back(benchfiles::xValue(i));
        for (int k = 0; k < columns; ++k) {
            for (long i = 0; i < points; ++i)
                ys[k].push_back(benchfiles::yValue(i, k));
            auto* series = new TFastLineSeries(&window);
            series->setParentChart(chart);
            series->AddXYs(xs, ys[k]);
        }
    }
};

void BM_save_file(benchmark::State& state) {
    const SaveChart data(state.range(0), static_cast<int>(state.range(1)));
    const std::string file = (ownDir() / "save.txt").string();
    for (auto _ : state)
        saveFromChart(*data.chart, file, '.');
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

void BM_save_fprintf(benchmark::State& state) {
    const SaveChart data(state.range(0), static_cast<int>(state.range(1)));
    const std::string file = (ownDir() / "save-fprintf.txt").string();
    for (auto _ : state) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        for (std::size_t i = 0; i < data.xs.size(); ++i) {
            std::fprintf(out, "%.15g ", data.xs[i]);
            for (const std::vector<double>& y : data.ys)
                std::fprintf(out, "%.15g ", y[i]);
            std::fputs("\r\n", out);
        }
        std::fclose(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// The disk's own pace for a file of Save's size: dd of as many zero bytes, synced at the end.
void BM_save_dd(benchmark::State& state) {
    const SaveChart data(state.range(0), static_cast<int>(state.range(1)));
    const std::string file = (ownDir() / "save-dd.txt").string();
    saveFromChart(*data.chart, file, '.');
    const std::uintmax_t size = std::filesystem::file_size(file);
    char digits[24];
    const std::string command =
        "dd if=/dev/zero of='" + file + "' bs=1M iflag=count_bytes conv=fsync status=none count=" +
        std::string(digits, std::to_chars(digits, digits + sizeof digits, size).ptr);
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("dd failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// 61.5 MB of 1,000,000 lines x 3 columns, then the same load spread over long lines.
void loadFiles(benchmark::internal::Benchmark* b) {
    b->Args({1'000'000, 3})->Args({100'000, 30})->Args({20, 10'000});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Many lines of few columns, and few lines of many columns, each at two sizes or more to show the
// growth.
void growthFiles(benchmark::internal::Benchmark* b) {
    b->Args({50'000, 30})->Args({10, 5'000})->Args({10, 10'000});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_load_file)->Apply(loadFiles)->Apply(growthFiles)->Args({5'000'000, 3});
BENCHMARK(BM_load_bound_fast_float)->Apply(loadFiles);
// 1.26 GB: the all-cores bound, Load on four threads and on all, and Load into no series.
void bigFile(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_load_file)->Args({20'000'000, 3})->Apply(bigFile);
BENCHMARK(BM_load_bound_all_cores)->Args({20'000'000, 3})->Args({1'000'000, 3})->Apply(bigFile);
BENCHMARK(BM_load_threads)->Args({20'000'000, 3, 4})->Args({20'000'000, 3, 0})->Apply(bigFile);
BENCHMARK(BM_load_discarding)
    ->Args({20'000'000, 3, 0})
    ->Args({20'000'000, 3, 1})
    ->Args({20, 10'000, 0})
    ->Args({301, 3, 0})
    ->Apply(bigFile);
BENCHMARK(BM_open_csv)->Args({20'000'000, 3})->Apply(bigFile);
BENCHMARK(BM_open_bound_all_cores)->Args({20'000'000, 3})->Apply(bigFile);
BENCHMARK(BM_open_csv_threads)->Args({20'000'000, 3, 4})->Args({20'000'000, 3, 0})->Apply(bigFile);
BENCHMARK(BM_open_csv)->Args({1'000'000, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_open_time_csv)->Args({1'000'000, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_open_seconds_csv)->Args({1'000'000, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
// 50 steps of 20,000 lines: ten seconds of the logger, a million lines.
BENCHMARK(BM_follow_frame)->Iterations(50)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_follow_step)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_open_step_alone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_load_file_progress)
    ->Args({1'000'000, 3, 1})
    ->Args({1'000'000, 3, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_load_progress_paired)
    ->Args({1'000'000, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_progress_dialog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_load_file_reports)->Args({1'000'000, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_open_discarding)->Args({20'000'000, 3})->Apply(bigFile);
BENCHMARK(BM_load_cancel)->Args({5'000'000, 3})->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_save_file)->Args({1'000'000, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_save_dd)->Args({1'000'000, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_save_fprintf)->Args({1'000'000, 3})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
