#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/chartbinding.h"
#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/errors.h"
#include "chartfile/numbertext/errors.h"
#include "chartfile/textfile/errors.h"
#include "tests/support/exactdouble.h"
#include "tests/support/qt/styledchart.h"
#include "tests/support/tempdir.h"

namespace loadtest {

// Loaded values are compared as numbers with their sign: 0 and -0 differ, no NaN passes.
using testsupport::sameValueAndSign;

struct Point {
    double x, y;
};

// What a load ended with: the kind of error and its message, both empty when it succeeded.
struct Outcome {
    std::string kind, message;
};

inline std::vector<Point> pointsOf(const TChartSeries& s) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < s.Count(); ++i)
        out.push_back({s.XValues()[i], s.YValues()[i]});
    return out;
}

// A window owning a chart styled as the program's views (black panel, back wall unset), working in
// a fresh temporary directory that is also the current directory, as "Load" reads a bare file name.
class LoadFixture : public ::testing::Test {
  public:
    static constexpr const char* kFile = "SaveChart.txt";

  protected:
    LoadFixture() {
        std::filesystem::current_path(dir_);
        styleAsProgram(*chart);
    }

    // Back in the old directory before the temporary one goes.
    ~LoadFixture() override { std::filesystem::current_path(oldCwd_); }

    void writeFile(const std::string& bytes) {
        std::ofstream out(dir_ / kFile, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string readFile() const {
        std::ifstream in(dir_ / kFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Outcome load(char separator = '.', const chartfile::LoadPieces& pieces = {}) {
        try {
            loadIntoChart(*chart, &window, kFile, separator, pieces);
        } catch (const chartfile::EConvertError& e) {
            return {"EConvertError", e.what()};
        } catch (const chartfile::EOverflow& e) {
            return {"EOverflow", e.what()};
        } catch (const chartfile::EStringListError& e) {
            return {"EStringListError", e.what()};
        } catch (const chartfile::EFOpenError& e) {
            return {"EFOpenError", e.what()};
        }
        return {};
    }

    // Every point of series k carries the colour value 255 + k, whatever its column's palette
    // colour.
    void expectPointColours() const {
        for (int k = 0; k < chart->SeriesCount(); ++k) {
            const TChartSeries& s = *chart->Series(k);
            for (std::size_t i = 0; i < s.Count(); ++i) {
                ASSERT_EQ(s.ValueColor(i), static_cast<TColor>(255 + k))
                    << "series " << k << " point " << i;
            }
        }
    }

    // The line series the window owns, in the order they were created; a Load's series through
    // the holder it gives them.
    std::vector<TLineSeries*> ownedLineSeries() const {
        const QList<TLineSeries*> found = window.findChildren<TLineSeries*>();
        return {found.begin(), found.end()};
    }

    const std::filesystem::path& dir() const { return dir_; }

    QWidget window;
    TChart* chart = new TChart(&window);

  private:
    TempDir temp_;
    std::filesystem::path dir_ = std::filesystem::canonical(temp_.path());
    std::filesystem::path oldCwd_ = std::filesystem::current_path();
};

}  // namespace loadtest
