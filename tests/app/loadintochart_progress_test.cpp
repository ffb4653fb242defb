#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chartfile/loadprogress.h"
#include "loadintochart_fixture.h"
#include "tests/support/decimal.h"

// A load tells its progress as it goes and stops when asked, leaving the chart without series; one
// that runs out of memory leaves it so too and says so. The next load works in every case.
namespace {

using loadtest::LoadFixture;

// Notes every report; asks to stop at report number `stopAt` (counted from 1; 0: never).
class Recorder : public chartfile::LoadProgress {
  public:
    explicit Recorder(std::size_t stopAt = 0) : stopAt_(stopAt) {}
    bool keepGoing(std::size_t done, std::size_t total) override {
        reports.push_back({done, total});
        return reports.size() != stopAt_;
    }
    struct Report {
        std::size_t done, total;
    };
    std::vector<Report> reports;

  private:
    std::size_t stopAt_;
};

// 4,000 lines of three columns, about 200 kB: many windows of 8 kB, pieces of 1 kB.
std::string manyLines(std::size_t count = 4000) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += decimal(static_cast<long long>(i)) + " 0.279025894976501 1.5 -2.25 \r\n";
    return text;
}

const chartfile::LoadPieces kSmallWindows{.pieceBytes = 1024, .windowBytes = 8192, .threads = 3};

class LoadProgressTest : public LoadFixture {
  protected:
    void loadWith(chartfile::LoadProgress& progress, const chartfile::LoadPieces& pieces) {
        loadIntoChart(*chart, &window, kFile, '.', pieces, &progress);
    }
    void expectFullLoad(std::size_t lines) {
        ASSERT_EQ(chart->SeriesCount(), 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(chart->Series(k)->Count(), lines) << "series " << k;
        EXPECT_EQ(ownedLineSeries().size(), 3u);
    }
};

TEST_F(LoadProgressTest, ReportsGrowToTheFileSizeAndTheChartIsAsWithoutThem) {
    const std::string text = manyLines();
    writeFile(text);
    Recorder progress;
    loadWith(progress, kSmallWindows);
    expectFullLoad(4000);

    ASSERT_GE(progress.reports.size(), 10u) << "a report for every window at least";
    std::size_t before = 0;
    for (const Recorder::Report& r : progress.reports) {
        EXPECT_EQ(r.total, text.size());
        EXPECT_GE(r.done, before) << "never back";
        EXPECT_LE(r.done, r.total);
        before = r.done;
    }
    EXPECT_EQ(progress.reports.back().done, text.size()) << "the last report: all of it";
}

TEST_F(LoadProgressTest, StoppedAtAnyReportLeavesNoSeriesAndTheNextLoadWorks) {
    writeFile(manyLines());
    for (const std::size_t stopAt : {1u, 2u, 7u}) {
        SCOPED_TRACE(stopAt);
        Recorder progress(stopAt);
        loadWith(progress, kSmallWindows);
        EXPECT_EQ(progress.reports.size(), stopAt) << "no report after the answer to stop";
        EXPECT_EQ(chart->SeriesCount(), 0);
        EXPECT_TRUE(ownedLineSeries().empty()) << "the stopped load's series are destroyed";

        EXPECT_EQ(load('.', kSmallWindows).kind, "");
        expectFullLoad(4000);
    }
}

TEST_F(LoadProgressTest, ErrorsAreTheSameWithProgress) {
    // A missing value late in the file: the points before it stay, as without progress.
    std::string text = manyLines(3000) + "3000 1 2 \r\n" + manyLines(100);
    writeFile(text);
    Recorder progress;
    EXPECT_THROW(loadWith(progress, kSmallWindows), chartfile::EConvertError);
    ASSERT_EQ(chart->SeriesCount(), 3);
    EXPECT_EQ(chart->Series(0)->Count(), 3001u);
    EXPECT_EQ(chart->Series(2)->Count(), 3000u);
}

// The address space the process has now, from /proc/self/status.
rlim_t addressSpaceNow() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (word == "VmSize:") {
            rlim_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

// Runs in a process of its own, as the death tests do: the limit must not reach other tests.
// Exits 0 when all went as it should, else with the number of the first check that failed.
[[noreturn]] void loadUnderMemoryLimit(TChart& chart, QObject& owner, const std::string& file) {
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    // 64 MB more than now; the file's 2,000,000 points in each of three series need about twice.
    rlimit tight = old;
    tight.rlim_cur = addressSpaceNow() + (rlim_t(64) << 20);
    if (setrlimit(RLIMIT_AS, &tight) != 0)
        std::_Exit(10);
    std::string message;
    try {
        loadIntoChart(chart, &owner, file, '.');
    } catch (const chartfile::EOutOfMemory& e) {
        message = e.what();
    } catch (...) {
        std::_Exit(11);
    }
    if (message != "Out of memory while loading \"" + file + "\".")
        std::_Exit(12);
    if (chart.SeriesCount() != 0)
        std::_Exit(13);
    if (setrlimit(RLIMIT_AS, &old) != 0)
        std::_Exit(14);
    loadIntoChart(chart, &owner, file, '.');
    if (chart.SeriesCount() != 3 || chart.Series(2)->Count() != 2'000'000)
        std::_Exit(15);
    std::_Exit(0);
}

TEST_F(LoadProgressTest, OutOfMemoryUnderALimitEmptiesTheChartAndSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    {
        std::ofstream out(dir() / kFile, std::ios::binary);
        const std::string line = "0 1 2 3 \r\n";
        for (int i = 0; i < 2'000'000; ++i)
            out << line;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loadUnderMemoryLimit(*chart, window, (dir() / kFile).string()),
                ::testing::ExitedWithCode(0), "");
}

// One series runs out of memory while the others take their points beside it: the error comes
// out once all are done, each series holds what it took (the failed one nothing of that run),
// and clearing, as a failed Load does, leaves the chart empty.
[[noreturn]] void oneSeriesOutOfMemory(TChart& chart, QObject& owner) {
    constexpr std::size_t reserved = 2'000'000, first = 2 * ChartSeriesSink::kSideBySideLines,
                          more = 1'000'000;
    std::vector<double> xs(first + more);
    for (std::size_t i = 0; i < xs.size(); ++i)
        xs[i] = static_cast<double>(i);
    const auto runsOf = [&](std::size_t from, std::size_t to) {
        const std::size_t half = (from + to) / 2;
        std::vector<std::span<const double>> ys(3, std::span(xs).subspan(from, half - from));
        std::vector<std::span<const double>> ys2(3, std::span(xs).subspan(half, to - half));
        return std::pair(ys, ys2);
    };
    ChartSeriesSink sink(chart, &owner);
    sink.begin(3);
    sink.reserve(reserved);
    const auto [a, b] = runsOf(0, first);
    const chartfile::ColumnSink::Run runs[] = {{std::span(xs).subspan(0, first / 2), a},
                                               {std::span(xs).subspan(first / 2, first / 2), b}};
    sink.appendRuns(runs);
    if (chart.SeriesCount() != 3 || chart.Series(1)->Count() != first)
        std::_Exit(20);
    // Series 1 alone has no room left: its next points need arrays of their own.
    chart.Series(1)->Clear();
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    rlimit tight = old;
    tight.rlim_cur = addressSpaceNow() + (rlim_t(6) << 20);
    if (setrlimit(RLIMIT_AS, &tight) != 0)
        std::_Exit(21);
    const auto [c, d] = runsOf(first, first + more);
    const chartfile::ColumnSink::Run later[] = {
        {std::span(xs).subspan(first, more / 2), c},
        {std::span(xs).subspan(first + more / 2, more / 2), d}};
    bool failed = false;
    try {
        sink.appendRuns(later);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (setrlimit(RLIMIT_AS, &old) != 0)
        std::_Exit(22);
    if (!failed)
        std::_Exit(23);
    if (chart.Series(1)->Count() != 0)
        std::_Exit(24);
    for (int k : {0, 2}) {
        const TChartSeries& series = *chart.Series(k);
        if (series.Count() != first + more || series.YValues().MaxValue() != xs.back() ||
            series.XValues()[first + more - 1] != xs.back())
            std::_Exit(25);
    }
    sink.clear();
    if (chart.SeriesCount() != 0)
        std::_Exit(26);
    std::_Exit(0);
}

TEST_F(LoadProgressTest, OneSeriesOutOfMemoryBesideTheOthersStillEndsInAnEmptyChart) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(oneSeriesOutOfMemory(*chart, window), ::testing::ExitedWithCode(0), "");
}

}  // namespace
