#include <gtest/gtest.h>

#include <QPointer>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "app/chartbinding.h"
#include "chartfile/numbertext/numbertext.h"
#include "loadintochart_fixture.h"
#include "tests/support/qt/samplefill.h"

namespace {

using loadtest::LoadFixture;
using loadtest::Outcome;
using loadtest::Point;
using loadtest::sameValueAndSign;

// The file "Save" writes right after start-up: per line X, then the three sample curves as the
// upper chart stores them, each value in number text followed by one space.
struct StartupFile {
    std::vector<std::array<std::string, 4>> cells;
    std::string text;
};

StartupFile startupFile() {
    QObject owner;
    TFastLineSeries s1(&owner), s2(&owner), s3(&owner);
    fillSampleSeries(s1, s2, s3);
    StartupFile f;
    for (std::size_t i = 0; i < s1.Count(); ++i) {
        const std::array<double, 4> values = {s1.XValues()[i], s1.YValues()[i], s2.YValues()[i],
                                              s3.YValues()[i]};
        std::array<std::string, 4>& line = f.cells.emplace_back();
        for (std::size_t c = 0; c < values.size(); ++c) {
            line[c] = chartfile::numberToText(values[c], '.');
            f.text += line[c] + ' ';
        }
        f.text += "\r\n";
    }
    return f;
}

// Saves an upper chart as the window has it right after start-up.
void saveStartupChart() {
    QWidget window;
    auto* chart1 = new TChart(&window);
    std::array<TFastLineSeries*, 3> series{};
    for (TFastLineSeries*& s : series) {
        s = new TFastLineSeries(&window);
        s->setParentChart(chart1);
    }
    fillSampleSeries(*series[0], *series[1], *series[2]);
    saveFromChart(*chart1, LoadFixture::kFile, '.');
}

double readBack(const std::string& text) {
    return chartfile::toDouble(chartfile::textToNumber(text, '.'));
}

struct Snapshot {
    std::vector<TColor> seriesColours;
    std::vector<std::vector<Point>> points;
};

Snapshot snapshotOf(const TChart& chart) {
    Snapshot s;
    for (int k = 0; k < chart.SeriesCount(); ++k) {
        s.seriesColours.push_back(chart.Series(k)->SeriesColor());
        s.points.push_back(loadtest::pointsOf(*chart.Series(k)));
    }
    return s;
}

using LoadChart = LoadFixture;

TEST_F(LoadChart, StartupFileGivesThreeLineSeriesShiftedByTheirColumn) {
    const StartupFile file = startupFile();
    ASSERT_EQ(file.cells.size(), 301u);
    // The file is the one the program writes; its second line is known text.
    const std::array<std::string, 4> line1 = {"1", "0.279025894976501", "0.069809625749134",
                                              "3.99939078062557"};
    ASSERT_EQ(file.cells[1], line1);
    saveStartupChart();
    ASSERT_EQ(readFile(), file.text);

    ASSERT_EQ(load().kind, "");
    ASSERT_EQ(chart->SeriesCount(), 3);
    const std::array<TColor, 3> colours = {clRed, clGreen, clYellow};
    for (int k = 0; k < 3; ++k) {
        const TChartSeries* s = chart->Series(k);
        EXPECT_NE(dynamic_cast<const TLineSeries*>(s), nullptr);
        // The window owns it through the one holder of this Load's series.
        EXPECT_EQ(s->parent()->parent(), &window);
        EXPECT_EQ(s->parent(), chart->Series(0)->parent());
        EXPECT_EQ(s->SeriesColor(), colours[static_cast<std::size_t>(k)]);
        ASSERT_EQ(s->Count(), 301u);
        for (std::size_t i = 0; i < 301; ++i) {
            ASSERT_TRUE(sameValueAndSign(s->XValues()[i], static_cast<double>(i))) << k << ":" << i;
            // The value as the text reads back, shifted in extended precision.
            const double y = readBack(file.cells[i][static_cast<std::size_t>(k) + 1]);
            const double want = static_cast<double>(static_cast<long double>(y) + k);
            ASSERT_TRUE(sameValueAndSign(s->YValues()[i], want)) << k << ":" << i;
        }
    }
    EXPECT_TRUE(sameValueAndSign(chart->Series(0)->YValues()[1], 0.279025894976501));
    EXPECT_TRUE(sameValueAndSign(chart->Series(1)->YValues()[0], 1));
    EXPECT_TRUE(sameValueAndSign(chart->Series(2)->YValues()[0], 6));
    EXPECT_EQ(chart->Series(0)->ValueColor(0), 0x0000FFu);
    EXPECT_EQ(chart->Series(1)->ValueColor(0), 0x000100u);
    EXPECT_EQ(chart->Series(2)->ValueColor(0), 0x000101u);
    expectPointColours();
}

TEST_F(LoadChart, LoadingTwiceGivesTheSameAsOnce) {
    writeFile(startupFile().text);
    ASSERT_EQ(load().kind, "");
    const Snapshot once = snapshotOf(*chart);
    QPointer<TChartSeries> first(chart->Series(0));

    ASSERT_EQ(load().kind, "");
    const Snapshot twice = snapshotOf(*chart);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(twice.seriesColours, once.seriesColours);
    ASSERT_EQ(twice.points.size(), once.points.size());
    for (std::size_t k = 0; k < once.points.size(); ++k) {
        ASSERT_EQ(twice.points[k].size(), once.points[k].size());
        for (std::size_t i = 0; i < once.points[k].size(); ++i) {
            ASSERT_TRUE(sameValueAndSign(twice.points[k][i].x, once.points[k][i].x));
            ASSERT_TRUE(sameValueAndSign(twice.points[k][i].y, once.points[k][i].y));
        }
    }
    // The window owns just the series on the chart, the old ones are gone.
    const std::vector<TLineSeries*> owned = ownedLineSeries();
    ASSERT_EQ(owned.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(owned[static_cast<std::size_t>(k)], chart->Series(k));
}

TEST_F(LoadChart, MissingFileLeavesNoSeriesAndNamesTheFullPath) {
    // Whatever the chart held goes, first to last, even series of another kind or colour.
    std::vector<int> destroyed;
    for (int k = 0; k < 3; ++k) {
        TChartSeries* s = k == 1 ? static_cast<TChartSeries*>(new TFastLineSeries(&window))
                                 : new TLineSeries(&window);
        if (k == 2)
            s->setSeriesColor(0x123456);
        s->setParentChart(chart);
        QObject::connect(s, &QObject::destroyed, [&destroyed, k] { destroyed.push_back(k); });
    }

    const Outcome got = load();
    EXPECT_EQ(got.kind, "EFOpenError");
    const std::string prefix = "Cannot open file \"" + (dir() / kFile).string() + "\". ";
    EXPECT_EQ(got.message.substr(0, prefix.size()), prefix);
    EXPECT_GT(got.message.size(), prefix.size()) << "the system's reason is missing";
    EXPECT_EQ(chart->SeriesCount(), 0);
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(window.findChildren<TChartSeries*>().isEmpty());
}

// The binding fills the series it made, wherever they stand in the chart's list: a reader's
// columns go to their own series even beside series that were there before.
TEST_F(LoadChart, TheSinkFillsTheSeriesItMadeWhateverTheChartHeld) {
    auto* before = new TFastLineSeries(&window);
    before->setParentChart(chart);
    before->AddXY(7, 7);
    ChartSeriesSink sink(*chart, &window);
    const std::vector<std::string> names = {"", "named"};
    sink.begin(names.size(), names);
    const std::vector<double> xs = {1, 2}, ys0 = {10, 20}, ys1 = {30};
    const std::vector<std::span<const double>> ys = {ys0, ys1};
    sink.append(xs, ys);

    ASSERT_EQ(chart->SeriesCount(), 3);
    EXPECT_EQ(chart->Series(0), before);
    EXPECT_EQ(before->Count(), 1u);
    const std::vector<Point> first = loadtest::pointsOf(*chart->Series(1));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(sameValueAndSign(first[1].y, 20));
    EXPECT_EQ(chart->Series(1)->ValueColor(1), loadedPointColor(0));
    ASSERT_EQ(chart->Series(2)->Count(), 1u);
    EXPECT_EQ(chart->Series(2)->ValueColor(0), loadedPointColor(1));
    EXPECT_EQ(chart->Series(2)->objectName(), QStringLiteral("named"));

    sink.clear();
    EXPECT_EQ(chart->SeriesCount(), 0);
}

// The series of one load read one column of X, a series whose last line failed a prefix of it,
// in pieces of a few lines each; a series changed on its own copies its X first and the others
// keep reading the column.
TEST_F(LoadChart, TheSeriesOfALoadShareOneXColumnUntilOneIsChanged) {
    writeFile("0 1 2 3 \r\n1 4 5 6 \r\n2 7 8 9 \r\n3 1 2 x \r\n");
    ASSERT_EQ(load('.', {.pieceBytes = 9, .threads = 2}).kind, "EConvertError");
    ASSERT_EQ(chart->SeriesCount(), 3);
    const auto xsOf = [&](int k) { return chart->Series(k)->XValues().values(); };
    const auto valuesOf = [&](int k) { return std::vector(xsOf(k).begin(), xsOf(k).end()); };
    const std::vector<double> all = {0, 1, 2, 3};
    EXPECT_EQ(valuesOf(0), all);
    EXPECT_EQ(valuesOf(1), all);
    EXPECT_EQ(valuesOf(2), std::vector<double>(all.begin(), all.end() - 1));
    EXPECT_EQ(xsOf(0).data(), xsOf(1).data());
    EXPECT_EQ(xsOf(0).data(), xsOf(2).data());

    chart->Series(1)->AddXY(1.5, 0);
    EXPECT_EQ(valuesOf(1), (std::vector<double>{0, 1, 1.5, 2, 3}));
    EXPECT_EQ(valuesOf(0), all);
    EXPECT_EQ(valuesOf(2), std::vector<double>(all.begin(), all.end() - 1));
    EXPECT_EQ(xsOf(0).data(), xsOf(2).data());
    EXPECT_TRUE(sameValueAndSign(chart->Series(2)->YValues()[2], 11));
    EXPECT_EQ(chart->Series(2)->XValues().MaxValue(), 2);
}

TEST_F(LoadChart, SeriesBeyondThePaletteWrapToRedAndKeepNumberedPointColours) {
    std::string line = "0 ";
    for (int k = 0; k < 17; ++k)
        line += "0 ";
    writeFile(line + "\r\n");

    ASSERT_EQ(load().kind, "");
    const std::vector<TColor> want = {clRed,     clGreen,  clYellow, clBlue,   clWhite, clGray,
                                      clFuchsia, clTeal,   clNavy,   clMaroon, clLime,  clOlive,
                                      clPurple,  clSilver, clAqua,   clRed,    clRed};
    ASSERT_EQ(chart->SeriesCount(), 17);
    for (int k = 0; k < 17; ++k) {
        const TChartSeries& s = *chart->Series(k);
        EXPECT_EQ(s.SeriesColor(), want[static_cast<std::size_t>(k)]) << k;
        ASSERT_EQ(s.Count(), 1u);
        EXPECT_TRUE(sameValueAndSign(s.YValues()[0], k));
        EXPECT_EQ(s.ValueColor(0), static_cast<TColor>(255 + k));
    }
}

TEST_F(LoadChart, ShiftIsAddedInExtendedPrecisionAndRoundedOnce) {
    // 1 + y lies just above the midpoint between 1 and the next double: a double sum rounds up,
    // while the extended sum drops the excess first and then ties to even, down to 1.
    const double y = std::ldexp(1.0, -53) + std::ldexp(1.0, -70);
    ASSERT_NE(y + 1.0, 1.0);
    ASSERT_EQ(static_cast<double>(static_cast<long double>(y) + 1), 1.0);
    char digits[64];
    const std::string text(
        digits,
        std::to_chars(digits, digits + sizeof digits, y, std::chars_format::scientific, 20).ptr);
    ASSERT_TRUE(sameValueAndSign(readBack(text), y)) << text;
    writeFile(std::string("0 0 ") + text + " \r\n");

    ASSERT_EQ(load().kind, "");
    ASSERT_EQ(chart->SeriesCount(), 2);
    ASSERT_EQ(chart->Series(1)->Count(), 1u);
    EXPECT_TRUE(sameValueAndSign(chart->Series(1)->YValues()[0], 1.0));
}

}  // namespace
