#include "chart/data/valuescan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The plain loops the scans stand for.
valuescan::Scan plainScan(const std::vector<double>& v) {
    valuescan::Scan s{kInf, -kInf, 0, 0};
    for (double x : v) {
        s.min = x < s.min ? x : s.min;
        s.max = x > s.max ? x : s.max;
        s.nans += std::isnan(x);
        s.infinities += std::isinf(x);
    }
    return s;
}

std::size_t plainFallAt(const std::vector<double>& v, std::size_t from) {
    for (std::size_t i = from; i < v.size(); ++i)
        if (v[i] < v[i - 1])
            return i;
    return v.size();
}

std::uint64_t bits(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// Arrays of every length up to past a few vector steps, drawn from a pool where ties, both zeros,
// NaN and infinities are common, and rising arrays with one fall placed anywhere.
TEST(ValueScan, EachScanGivesWhatItsPlainLoopGives) {
    const double pool[] = {0.0, -0.0, 1.5, -1.5, 2.0, -7.25, kNaN, kInf, -kInf, 1e300, -1e-300};
    std::mt19937 random(27);
    for (int round = 0; round < 4000; ++round) {
        const std::size_t n = static_cast<std::size_t>(round % 70);
        std::vector<double> v(n);
        const int kinds = round % 3 == 0 ? 2 : round % 3 == 1 ? 6 : 11;  // zeros only, no NaN, all
        for (double& x : v)
            x = pool[random() % static_cast<unsigned>(kinds)];
        SCOPED_TRACE(testing::Message() << "round " << round << ", n " << n);
        const valuescan::Scan want = plainScan(v), got = valuescan::scan(v);
        EXPECT_EQ(bits(got.min), bits(want.min));
        EXPECT_EQ(bits(got.max), bits(want.max));
        EXPECT_EQ(got.nans, want.nans);
        EXPECT_EQ(got.infinities, want.infinities);
        const valuescan::Bounds b = valuescan::bounds(v);
        EXPECT_EQ(bits(b.min), bits(want.min));
        EXPECT_EQ(bits(b.max), bits(want.max));
        bool nan = false;
        for (double x : v)
            nan = nan || std::isnan(x);
        EXPECT_EQ(valuescan::anyNaN(v), nan);
        for (std::size_t from = 1; from <= n; from += 1 + from / 8)
            EXPECT_EQ(valuescan::fallAt(v, from), plainFallAt(v, from)) << "from " << from;

        std::vector<double> rising(n);
        for (std::size_t i = 0; i < n; ++i)
            rising[i] = static_cast<double>(i / 2);  // with equal neighbours, which do not fall
        if (n > 1) {
            const std::size_t at = 1 + random() % (n - 1);
            rising[at] =
                random() % 2 ? -1.0 : kNaN;  // a NaN is no fall, the value after it neither
        }
        for (std::size_t from = 1; from <= n; ++from)
            EXPECT_EQ(valuescan::fallAt(rising, from), plainFallAt(rising, from))
                << "from " << from;
    }
}

}  // namespace
