/*
 * Compares the extremes a MinMaxIndex reports with those of a linear scan over the same values.
 * Fixed seeds make the random values and ranges repeat from run to run. The index is handed the
 * whole array at each append, rebuild and query, so the array changes first, then the index is
 * told, and only then is it asked. Infinities and ties also have answers worked out by hand.
 */
#include "chart/data/minmaxindex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The first position of the smallest and of the largest number, as the index must find them.
std::optional<MinMaxIndex::Extremes> bruteForce(const std::vector<double>& ys, std::size_t first,
                                                std::size_t last) {
    std::optional<MinMaxIndex::Extremes> e;
    for (std::size_t i = first; i < last; ++i) {
        if (std::isnan(ys[i]))
            continue;
        // The first number seeds both positions, and the strict comparisons below leave a tie with
        // the earlier one: 2, 5, 2 gives low 0 and high 1.
        if (!e)
            e = {i, i};
        if (ys[i] < ys[e->low])
            e->low = i;
        if (ys[i] > ys[e->high])
            e->high = i;
    }
    return e;
}

// Few distinct values, so that ties are common, with NaN in about one place of `nanEvery`.
std::vector<double> randomValues(std::mt19937& rng, std::size_t n, int nanEvery) {
    // A nanEvery of 1 can only draw 0, so every value is NaN. Halving -20..20 leaves 41 distinct
    // numbers from -10 to 10.
    std::uniform_int_distribution<int> value(-20, 20), nan(0, nanEvery - 1);
    std::vector<double> ys(n);
    for (double& y : ys)
        y = nan(rng) == 0 ? kNaN : value(rng) * 0.5;
    return ys;
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void expectMatchesBruteForce(const MinMaxIndex& index, const std::vector<double>& ys,
                             std::mt19937& rng, int queries) {
    std::uniform_int_distribution<std::size_t> pos(0, ys.size());
    std::geometric_distribution<std::size_t> shortLength(0.05);
    for (int q = 0; q < queries; ++q) {
        // Odd queries take two random ends, even ones a short run averaging 19 values. Such a run
        // may pass the end, hence the cut to the size below. Empty ranges occur too.
        std::size_t first = pos(rng), last = q % 2 ? pos(rng) : first + shortLength(rng);
        if (first > last)
            std::swap(first, last);
        last = std::min(last, ys.size());
        ASSERT_EQ(index.extremes(ys, first, last), bruteForce(ys, first, last))
            << "n " << ys.size() << " range [" << first << ", " << last << ")";
    }
}

struct Case {
    const char* name;
    std::size_t n;
    int nanEvery;
};

const Case kCases[] = {
    {"empty", 0, 5},           {"one", 1, 5},
    {"oneBlock", 32, 5},       {"blockAndOne", 33, 5},
    {"allNaN", 100, 1},        {"twoLevels", 5000, 7},
    {"threeLevels", 70000, 3}, {"noNaN", 40000, 1 << 30},
};

}  // namespace

TEST(MinMaxIndex, BuiltAtOnceOrPointByPointMatchesBruteForce) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(static_cast<unsigned>(c.n) + 1);
        const std::vector<double> ys = randomValues(rng, c.n, c.nanEvery);
        MinMaxIndex atOnce, oneByOne;
        atOnce.append(ys);
        // Each call passes a prefix one value longer, the whole array so far and not just the new
        // value.
        for (std::size_t i = 0; i < ys.size(); ++i)
            oneByOne.append(std::span(ys).first(i + 1));
        expectMatchesBruteForce(atOnce, ys, rng, 400);
        expectMatchesBruteForce(oneByOne, ys, rng, 400);
    }
}

TEST(MinMaxIndex, AppendsOfAnySizeAndRebuildsAfterChangesMatchBruteForce) {
    std::mt19937 rng(7);
    std::vector<double> ys;
    MinMaxIndex index;
    std::uniform_int_distribution<std::size_t> chunk(0, 3000);
    for (int step = 0; step < 40; ++step) {
        // Every third step may add up to 2999 values, the others at most 39, and a step may add
        // none.
        const std::vector<double> more = randomValues(rng, chunk(rng) % (step % 3 ? 40 : 3000), 9);
        ys.insert(ys.end(), more.begin(), more.end());
        index.append(ys);
        if (step % 4 == 3 && !ys.empty()) {
            // An insert in the middle shifts every later value.
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, ys.size())(rng);
            // Inserted values run from -97 to -61, below the -10 that randomValues can reach, so
            // an index left stale would miss a new minimum. The position may also be the very end.
            ys.insert(ys.begin() + static_cast<std::ptrdiff_t>(at), -100.0 + step);
            index.rebuildFrom(ys, at);
        }
        expectMatchesBruteForce(index, ys, rng, 100);
    }
    index.clear();
    EXPECT_EQ(index.extremes({}, 0, 0), std::nullopt);
}

TEST(MinMaxIndex, InfinitiesAreNumbersAndTiesTakeTheFirstPosition) {
    const std::vector<double> ys = {kNaN, 2, -INFINITY, 2, INFINITY, -INFINITY, INFINITY, kNaN};
    MinMaxIndex index;
    index.append(ys);
    // The infinities stand at 2 and 5 and at 4 and 6; the earlier of each pair is expected.
    EXPECT_EQ(index.extremes(ys, 0, ys.size()), (MinMaxIndex::Extremes{2, 4}));
    EXPECT_EQ(index.extremes(ys, 0, 2), (MinMaxIndex::Extremes{1, 1}));
    EXPECT_EQ(index.extremes(ys, 7, 8), std::nullopt);
    EXPECT_EQ(index.extremes(ys, 3, 3), std::nullopt);
}
