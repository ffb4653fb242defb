#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/chart/scale/tickcases.h"
#include "tests/chart/scale/tickreference.h"
#include "tests/support/decimal.h"

namespace {

// Label extents: the stand-in fonts of tickcases.h, and one whose characters each have a width of
// their own (no two digits alike), so that which label is widest depends on its digits.
double unevenExtent(const std::string& text) {
    double w = 6.5;
    for (char c : text)
        w += 3 + static_cast<double>((static_cast<unsigned char>(c) * 7) % 11) * 0.75;
    return w;
}

struct Font {
    const char* name;
    TextExtent extent;
};

const std::vector<Font>& fonts() {
    static const std::vector<Font> all = [] {
        std::vector<Font> f;
        for (int i = 0; i < tickcases::kFonts; ++i)
            f.push_back(
                {"stand-in", [i](const std::string& t) { return tickcases::extentOf(i, t); }});
        f.push_back({"uneven", unevenExtent});
        return f;
    }();
    return all;
}

std::string describe(const TickChoice& c) {
    std::string out = tickcases::numberText(c.step) + " |";
    for (double v : c.values)
        out += ' ' + tickcases::numberText(v);
    out += " |";
    for (const std::string& t : c.labels.texts)
        out += ' ' + t;
    return out + " | " + c.labels.factor + " | " + c.labels.offset;
}

bool same(const TickChoice& a, const TickChoice& b) {
    if (std::bit_cast<std::uint64_t>(a.step) != std::bit_cast<std::uint64_t>(b.step) ||
        a.values.size() != b.values.size())
        return false;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        if (std::bit_cast<std::uint64_t>(a.values[i]) != std::bit_cast<std::uint64_t>(b.values[i]))
            return false;
    }
    return a.labels.texts == b.labels.texts && a.labels.factor == b.labels.factor &&
           a.labels.offset == b.labels.offset;
}

// Views of every kind a chart shows: ends that are round decimals (whose quotients by a step are
// whole numbers, where the search cannot take its shortcut), ends anywhere, narrow views far
// from zero, the frames of a pan (a view moved by a hair), integer ranges, and the edges of the
// doubles.
class Views {
  public:
    explicit Views(std::uint64_t seed) : random_(seed) {}

    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(random_() >> 11) * 0x1p-53;
    }
    int between(int lo, int hi) {
        return lo + static_cast<int>(random_() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    double pixels() {
        switch (between(0, 3)) {
            case 0:
                return between(1, 40);
            case 1:
                return between(40, 2000);
            case 2:
                return uniform(1, 3000);
            default:
                return between(0, 1) ? 529 : 349;  // the benchmark's axes
        }
    }

    // One view's ends.
    std::pair<double, double> range() {
        switch (between(0, 6)) {
            case 0: {  // round decimals, as the doubles nearest to them
                const std::string e = "e" + decimal(between(-12, 12));
                int a = between(-1000, 1000), b = between(-1000, 1000);
                if (a > b)
                    std::swap(a, b);
                return {tickcases::readNumber(decimal(a) + e),
                        tickcases::readNumber(decimal(b == a ? b + 1 : b) + e)};
            }
            case 1: {  // anywhere, any width
                const double size = std::pow(10.0, uniform(-300, 300));
                const double min = uniform(-size, size);
                return {min, min + size * std::pow(10.0, uniform(-14, 1))};
            }
            case 2: {  // narrow, far from zero
                const double at = (between(0, 1) ? 1 : -1) * std::pow(10.0, uniform(0, 18));
                return {at, at + std::abs(at) * std::pow(10.0, uniform(-15, -1))};
            }
            case 3: {  // a pan's frames: round ends moved by a hair
                const double ends[][2] = {{-1, 1}, {0, 999999}, {0, 1}, {0, 300}, {-4, 4}};
                const auto& e = ends[between(0, 4)];
                const double hair = (e[1] - e[0]) * 1e-9 * between(0, 4096);
                return {e[0] + hair, e[1] + hair};
            }
            case 4: {  // integers
                const int n = between(1, 10000000);
                return between(0, 1) ? std::pair{0.0, double(n)} : std::pair{-double(n), double(n)};
            }
            case 5: {  // a few doubles wide
                const double at = std::pow(10.0, uniform(-300, 300)) * (between(0, 1) ? 1 : -1);
                const double spacing = valueSpacing(at, at);
                return {at, at + spacing * between(1, 600)};
            }
            default: {  // the ends of the doubles
                const double edges[][2] = {
                    {-DBL_MAX, DBL_MAX}, {0, DBL_MAX}, {DBL_MAX / 3, DBL_MAX},
                    {5e-324, 1e-321},    {0, 1e-310},  {-2e-308, 3e-308}};
                const auto& e = edges[between(0, 5)];
                return {e[0], e[1]};
            }
        }
    }

  private:
    std::mt19937_64 random_;
};

TEST(TickReference, EveryViewChoosesAsTheReference) {
    Views views(20261226);
    int compared = 0;
    for (int i = 0; i < 150000; ++i) {
        const auto [min, max] = views.range();
        const double pixels = views.pixels();
        const Font& font = fonts()[static_cast<std::size_t>(views.between(0, 4))];
        const char separator = views.between(0, 2) == 0 ? ',' : '.';
        const TickChoice chosen = chooseTicks(min, max, pixels, font.extent, separator);
        const TickChoice reference = referenceTicks(min, max, pixels, font.extent, separator);
        if (!same(chosen, reference)) {
            ADD_FAILURE() << std::hexfloat << min << " .. " << max << std::defaultfloat << " ("
                          << tickcases::numberText(min) << " .. " << tickcases::numberText(max)
                          << ") on " << pixels << " px, font " << font.name << ", '" << separator
                          << "'\n  chosen    " << describe(chosen) << "\n  reference "
                          << describe(reference);
            return;
        }
        compared += chosen.values.empty() ? 0 : 1;
    }
    EXPECT_GT(compared, 100000);
}

}  // namespace
