#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chartfile/loadchart.h"
#include "chartfile/numbertext/errors.h"

namespace loadtest {

struct Point {
    double x, y;
};

// What a load ended with: the kind of error and its message, both empty when it succeeded.
struct Outcome {
    std::string kind, message;
};

inline std::string describe(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a (%.17g)", v, v);
    return buf;
}

inline std::vector<Point> pointsOf(const TChartSeries& s) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < s.Count(); ++i)
        out.push_back({s.XValues()[i], s.YValues()[i]});
    return out;
}

// Exact comparison of doubles, printing both in hexfloat and full decimal on failure.
inline ::testing::AssertionResult sameDouble(double got, double want) {
    if (got == want && std::signbit(got) == std::signbit(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want);
}

// A window owning a chart styled as the lower view (black panel, back wall unset), working in a
// fresh temporary directory that is also the current directory, as "Load" reads a bare file name.
class LoadFixture : public ::testing::Test {
  public:
    static constexpr const char* kFile = "SaveChart.txt";

  protected:
    LoadFixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "loadchart-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir_ = std::filesystem::canonical(pattern);
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        chart->Color = clBlack;
    }

    ~LoadFixture() override {
        std::filesystem::current_path(oldCwd_);
        std::filesystem::remove_all(dir_);
    }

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
            chartfile::loadChart(*chart, &window, kFile, separator, pieces);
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

    // The line series the window owns, in the order they were created.
    std::vector<TLineSeries*> ownedLineSeries() const {
        const QList<TLineSeries*> found =
            window.findChildren<TLineSeries*>(Qt::FindDirectChildrenOnly);
        return {found.begin(), found.end()};
    }

    const std::filesystem::path& dir() const { return dir_; }

    QWidget window;
    TChart* chart = new TChart(&window);

  private:
    std::filesystem::path dir_, oldCwd_;
};

}  // namespace loadtest
