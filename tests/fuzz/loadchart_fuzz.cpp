#include <QApplication>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "errors.h"
#include "fuzzcheck.h"
#include "loadchart.h"
#include "tchart.h"
#include "tchartseries.h"
#include "textfile.h"

// Any file content loaded with either separator: only the errors of the load, and a consistent
// chart afterwards.
namespace {

using fuzzcheck::check;

void startApplication() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "loadchart_fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the process ends with it.
    static const QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// A folder of this process's own, removed at exit, with the file the load reads.
class FileInTempFolder {
  public:
    FileInTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "loadfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir_ = pattern;
    }
    ~FileInTempFolder() { std::filesystem::remove_all(dir_); }

    std::string write(std::string_view bytes) const {
        const std::filesystem::path file = dir_ / "SaveChart.txt";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        check(out.good(), "cannot write the file to load");
        return file.string();
    }

  private:
    std::filesystem::path dir_;
};

enum class Outcome { Loaded, Stopped, NoLines, NotOpened };

Outcome load(TChart& chart, QObject* owner, const std::string& file, char separator) {
    try {
        chartfile::loadChart(chart, owner, file, separator);
        return Outcome::Loaded;
    } catch (const chartfile::EConvertError&) {
        return Outcome::Stopped;
    } catch (const chartfile::EOverflow&) {
        return Outcome::Stopped;
    } catch (const chartfile::EStringListError& e) {
        check(std::string_view(e.what()) == "List index out of bounds (0)", "list error message",
              e.what());
        return Outcome::NoLines;
    } catch (const chartfile::EFOpenError&) {
        return Outcome::NotOpened;
    }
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startApplication();
    static const FileInTempFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = folder.write(text);
    const auto lines = chartfile::splitLines(text);
    const int columns = lines.empty() ? 0 : columnsOf(lines[0]);
    for (const char separator : {'.', ','}) {
        QWidget window;
        auto* chart = new TChart(&window);
        const Outcome outcome = load(*chart, &window, file, separator);
        expectConsistent(*chart, outcome, lines.size(), columns);
    }
    return 0;
}
