#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/loadchart.h"
#include "chartfile/numbertext/errors.h"
#include "chartfile/textfile/textfile.h"
#include "fuzzcheck.h"
#include "tests/support/qt/offscreenapp.h"
#include "tests/support/tempdir.h"

// Any file content loaded with either separator: only the errors of the load, and a consistent
// chart afterwards.
namespace {

using fuzzcheck::check;

void startApplication() {
    static int argc = 1;
    static char name[] = "loadchart_fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the process ends with it.
    static const OffscreenApplication* app = new OffscreenApplication(argc, argv);
    (void)app;
}

// A folder of this process's own, removed at exit, with the file the load reads.
class FileInTempFolder {
  public:
    std::string write(std::string_view bytes) const {
        const std::filesystem::path file = dir_.path() / "SaveChart.txt";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        check(out.good(), "cannot write the file to load");
        return file.string();
    }

  private:
    TempDir dir_;
};

enum class Outcome { Loaded, Stopped, NoLines, NotOpened };

// What a load left: how it ended, its message, and every point of every series as the bits of X
// and Y and the colour value.
struct Result {
    Outcome outcome = Outcome::Loaded;
    std::string message;
    std::vector<std::vector<std::uint64_t>> series;

    bool operator==(const Result&) const = default;
};

Outcome load(TChart& chart, QObject* owner, const std::string& file, char separator,
             const chartfile::LoadPieces& pieces, std::string& message) {
    try {
        chartfile::loadChart(chart, owner, file, separator, pieces);
        return Outcome::Loaded;
    } catch (const chartfile::EConvertError& e) {
        message = e.what();
        return Outcome::Stopped;
    } catch (const chartfile::EOverflow& e) {
        message = e.what();
        return Outcome::Stopped;
    } catch (const chartfile::EStringListError& e) {
        message = e.what();
        check(message == "List index out of bounds (0)", "list error message", message);
        return Outcome::NoLines;
    } catch (const chartfile::EFOpenError& e) {
        message = e.what();
        return Outcome::NotOpened;
    }
}

std::vector<std::uint64_t> pointsOf(const TChartSeries& series) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < series.Count(); ++i) {
        const double xy[] = {series.XValues()[i], series.YValues()[i]};
        std::uint64_t bits[2];
        std::memcpy(bits, xy, sizeof bits);
        out.insert(out.end(), {bits[0], bits[1], series.ValueColor(i)});
    }
    return out;
}

// One series per space after the X value of the first line.
int columnsOf(std::string_view firstLine) {
    int spaces = 0;
    for (const char c : firstLine)
        spaces += c == ' ';
    return spaces > 0 ? spaces - 1 : 0;
}

// Every series in ascending X with the colour value 255 + k; a load that stopped filled the
// series up to the failing value, so the counts fall by at most one, from left to right.
void expectConsistent(const TChart& chart, Outcome outcome, std::size_t lines, int columns) {
    if (outcome == Outcome::NoLines || outcome == Outcome::NotOpened) {
        check(chart.SeriesCount() == 0, "series left after a load that read no lines");
        return;
    }
    check(chart.SeriesCount() == columns, "series count differs from the first line's columns");
    std::size_t first = 0, previous = 0;
    for (int k = 0; k < chart.SeriesCount(); ++k) {
        const TChartSeries& series = *chart.Series(k);
        const std::size_t count = series.Count();
        if (k == 0)
            first = previous = count;
        check(count <= previous && first - count <= 1, "point counts out of step");
        previous = count;
        check(outcome == Outcome::Stopped || count == lines, "a load left lines out");
        check(count <= lines, "more points than lines");
        for (std::size_t i = 0; i < count; ++i) {
            check(series.ValueColor(i) == static_cast<TColor>(255 + k), "point colour");
            check(i == 0 || !(series.XValues()[i] < series.XValues()[i - 1]), "X not ascending");
        }
    }
}

// The file in one piece on one thread, and cut into windows and pieces of a few bytes, taken
// apart on several threads: the cuts fall inside most lines, and must change nothing.
constexpr chartfile::LoadPieces kOnePiece{.pieceBytes = 1 << 20, .threads = 1};
constexpr chartfile::LoadPieces kSmallPieces{.pieceBytes = 7, .windowBytes = 64, .threads = 3};

Result loadAndCheck(const std::string& file, char separator, const chartfile::LoadPieces& pieces,
                    std::size_t lines, int columns) {
    QWidget window;
    auto* chart = new TChart(&window);
    Result result;
    result.outcome = load(*chart, &window, file, separator, pieces, result.message);
    expectConsistent(*chart, result.outcome, lines, columns);
    for (int k = 0; k < chart->SeriesCount(); ++k)
        result.series.push_back(pointsOf(*chart->Series(k)));
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startApplication();
    static const FileInTempFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = folder.write(text);
    const auto lines = chartfile::splitLines(text);
    const int columns = lines.empty() ? 0 : columnsOf(lines[0]);
    for (const char separator : {'.', ','}) {
        const Result whole = loadAndCheck(file, separator, kOnePiece, lines.size(), columns);
        const Result cut = loadAndCheck(file, separator, kSmallPieces, lines.size(), columns);
        check(whole == cut, "small pieces changed the load", text);
    }
    return 0;
}
