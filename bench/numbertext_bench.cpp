// Number text both ways against its peers, on two sets of values: the 903 sample-curve values
// the program writes, and random doubles over the whole exponent range. Every benchmark goes
// through its whole set once per iteration; the "values" counter lets tools/bench give ns per
// value.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chartfile/numbertext/numbertext.h"
#include "curves/samplecurves.h"

namespace {

// The entry texts[i] is the text of values[i], and both vectors have the same length, so count()
// can take the size of values for the reading benchmarks too.
struct ValueSet {
    std::vector<double> values;
    std::vector<std::string> texts;  // as the file holds them, separator "."
};

// The loop runs over set.values because the parameter has already been moved from by then.
ValueSet withTexts(std::vector<double> values) {
    ValueSet set{std::move(values), {}};
    for (double v : set.values) {
        set.texts.push_back(chartfile::numberToText(v, '.'));
    }
    return set;
}

// Built on the first call and kept until the program ends, so the references handed out stay valid
// and the benchmarks on this set share one copy.
const ValueSet& sampleSet() {
    static const ValueSet set = [] {
        std::vector<double> v;
        // Both ends are included: 301 indices times three curves give the 903 values.
        for (int i = 0; i <= 300; ++i) {
            v.push_back(static_cast<double>(curves::series1Value(i)));
            v.push_back(static_cast<double>(curves::series2Value(i)));
            v.push_back(static_cast<double>(curves::series3Value(i)));
        }
        return withTexts(std::move(v));
    }();
    return set;
}

const ValueSet& wideSet() {
    static const ValueSet set = [] {
        // The fixed seed makes the set the same in every run, so timings of different runs
        // compare.
        std::mt19937_64 rng(42);
        std::vector<double> v;
        while (v.size() < 4096) {
            // Random bits taken as a double spread evenly over the exponents, where a uniform
            // distribution over a range would give almost only huge values. About 1 pattern in
            // 2048 is an infinity or a NaN; the loop draws again until 4096 values have passed.
            const double x = std::bit_cast<double>(rng());
            // Finite, and below the largest double's own text, which reads back as an overflow.
            if (std::isfinite(x) && std::fabs(x) < 1.79769313486231e308) {
                v.push_back(x);
            }
        }
        return withTexts(std::move(v));
    }();
    return set;
}

// Called after the timing loop, when the iteration count is final. The counter holds the values of
// one pass, the items those of all passes: 10 iterations over 903 values make 9030 items.
void count(benchmark::State& state, const ValueSet& set) {
    state.counters["values"] = double(set.values.size());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(set.values.size()));
}

// The set comes as a function and is fetched before the loop, so building it is not timed.
void BM_numberToText(benchmark::State& state, const ValueSet& (*set)()) {
    const ValueSet& s = set();
    for (auto _ : state) {
        for (double v : s.values) {
            std::string text = chartfile::numberToText(v, '.');
            benchmark::DoNotOptimize(text.data());
        }
    }
    count(state, s);
}

void BM_snprintf_15g(benchmark::State& state, const ValueSet& (*set)()) {
    const ValueSet& s = set();
    char buf[40];
    for (auto _ : state) {
        for (double v : s.values) {
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.15g", v));
            // Makes the compiler treat buf as read, so that the writes into it are not dropped.
            benchmark::ClobberMemory();
        }
    }
    count(state, s);
}

void BM_to_chars_15(benchmark::State& state, const ValueSet& (*set)()) {
    const ValueSet& s = set();
    char buf[40];
    for (auto _ : state) {
        for (double v : s.values) {
            // The same form as "%.15g" but with no closing null: r.ptr marks the end of the text.
            const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
            benchmark::DoNotOptimize(r.ptr);
            benchmark::ClobberMemory();
        }
    }
    count(state, s);
}

// Read and stored as a double, as every caller does.
void BM_textToNumber(benchmark::State& state, const ValueSet& (*set)()) {
    const ValueSet& s = set();
    for (auto _ : state) {
        for (const std::string& t : s.texts) {
            benchmark::DoNotOptimize(chartfile::toDouble(chartfile::textToNumber(t, '.')));
        }
    }
    count(state, s);
}

void BM_strtod(benchmark::State& state, const ValueSet& (*set)()) {
    const ValueSet& s = set();
    for (auto _ : state) {
        for (const std::string& t : s.texts) {
            // Needs the closing null that c_str() gives, and takes its decimal point from the C
            // locale.
            benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
        }
    }
    count(state, s);
}

void BM_fast_float(benchmark::State& state, const ValueSet& (*set)()) {
    const ValueSet& s = set();
    for (auto _ : state) {
        for (const std::string& t : s.texts) {
            double v = 0;
            fast_float::from_chars(t.data(), t.data() + t.size(), v);
            benchmark::DoNotOptimize(v);
        }
    }
    count(state, s);
}

}  // namespace

BENCHMARK_CAPTURE(BM_numberToText, sample, sampleSet);
BENCHMARK_CAPTURE(BM_snprintf_15g, sample, sampleSet);
BENCHMARK_CAPTURE(BM_to_chars_15, sample, sampleSet);
BENCHMARK_CAPTURE(BM_textToNumber, sample, sampleSet);
BENCHMARK_CAPTURE(BM_strtod, sample, sampleSet);
BENCHMARK_CAPTURE(BM_fast_float, sample, sampleSet);
// A pass here covers 4096 values, not 903, so compare with the sample runs per value, not per
// iteration.
BENCHMARK_CAPTURE(BM_numberToText, wide, wideSet);
BENCHMARK_CAPTURE(BM_snprintf_15g, wide, wideSet);
BENCHMARK_CAPTURE(BM_to_chars_15, wide, wideSet);
BENCHMARK_CAPTURE(BM_textToNumber, wide, wideSet);
BENCHMARK_CAPTURE(BM_strtod, wide, wideSet);
BENCHMARK_CAPTURE(BM_fast_float, wide, wideSet);

BENCHMARK_MAIN();
