/*
 * Reduces arrays of doubles to bounds and counts, and searches them for a fall or a NaN. With
 * SSE2, blocks are handled two lanes at a time and plain loops finish the remainder; without it
 * the plain loops do everything. scan and bounds share scanWith, which ends by letting firstOf
 * settle which zero a zero bound is. fallAt and anyNaN leave their block loop at the first hit.
 */
#include "chart/data/valuescan.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace valuescan {

namespace {

// minpd and maxpd give their second operand unless the first is strictly beyond it, which is
// `v < lo ? v : lo` with lo second: NaN never enters a bound. Only zeros compare equal with other
// bits, so the first of them is looked up where a bound is zero.
double firstOf(std::span<const double> values, double bound) {
    if (bound != 0)
        return bound;
    for (double v : values)
        if (v == 0)
            return v;
    return bound;
}

// With counted false the counting code is left out at compile time and both counts stay 0, so
// bounds must not pass them on.
template <bool counted>
Scan scanWith(std::span<const double> values) {
    const double* v = values.data();
    const std::size_t n = values.size();
    double lo = INFINITY, hi = -INFINITY;
    std::size_t nans = 0, infinities = 0, i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        __m128d loA = _mm_set1_pd(INFINITY), loB = loA;
        __m128d hiA = _mm_set1_pd(-INFINITY), hiB = hiA;
        __m128i nanCount = _mm_setzero_si128(), infCount = _mm_setzero_si128();
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
        const __m128d inf = _mm_set1_pd(INFINITY);
        // For n = 10 this takes values 0 to 7 and leaves i at 8, where the plain loop carries on.
        for (; i + 4 <= n; i += 4) {
            const __m128d a = _mm_loadu_pd(v + i), b = _mm_loadu_pd(v + i + 2);
            loA = _mm_min_pd(a, loA);
            loB = _mm_min_pd(b, loB);
            hiA = _mm_max_pd(a, hiA);
            hiB = _mm_max_pd(b, hiB);
            if constexpr (counted) {
                // A true comparison is all ones: -1 in each 64-bit lane.
                nanCount = _mm_sub_epi64(nanCount, _mm_castpd_si128(_mm_cmpunord_pd(a, a)));
                nanCount = _mm_sub_epi64(nanCount, _mm_castpd_si128(_mm_cmpunord_pd(b, b)));
                // Clearing the sign bit lets one comparison catch both infinities; a NaN compares
                // unequal, so no value enters both counts.
                infCount = _mm_sub_epi64(
                    infCount, _mm_castpd_si128(_mm_cmpeq_pd(_mm_and_pd(a, magnitude), inf)));
                infCount = _mm_sub_epi64(
                    infCount, _mm_castpd_si128(_mm_cmpeq_pd(_mm_and_pd(b, magnitude), inf)));
            }
        }
        double l[4], h[4];
        _mm_storeu_pd(l, loA);
        _mm_storeu_pd(l + 2, loB);
        _mm_storeu_pd(h, hiA);
        _mm_storeu_pd(h + 2, hiB);
        // A lane that met only NaN still holds its starting infinity, which changes nothing here.
        // Lanes lose the order of the values, so a zero bound may have the wrong sign until
        // firstOf looks it up.
        for (int k = 0; k < 4; ++k) {
            lo = l[k] < lo ? l[k] : lo;
            hi = h[k] > hi ? h[k] : hi;
        }
        if constexpr (counted) {
            long long c[2];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c), nanCount);
            nans = static_cast<std::size_t>(c[0] + c[1]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c), infCount);
            infinities = static_cast<std::size_t>(c[0] + c[1]);
        }
    }
#endif
    for (; i < n; ++i) {
        lo = v[i] < lo ? v[i] : lo;
        hi = v[i] > hi ? v[i] : hi;
        if constexpr (counted) {
            nans += std::isnan(v[i]);
            infinities += std::abs(v[i]) == INFINITY;
        }
    }
    return {firstOf(values, lo), firstOf(values, hi), nans, infinities};
}

}  // namespace

Scan scan(std::span<const double> values) {
    return scanWith<true>(values);
}

Bounds bounds(std::span<const double> values) {
    const Scan s = scanWith<false>(values);
    return {s.min, s.max};
}

std::size_t fallAt(std::span<const double> values, std::size_t from) {
    const double* v = values.data();
    const std::size_t n = values.size();
    std::size_t i = from;
#if defined(__SSE2__)
    // Eight pairs at a time; the block that holds a fall is walked again one by one.
    for (; i + 8 <= n; i += 8) {
        // Each pair is compared with the pair one position earlier: at i = 1, k = 0, values 1 and
        // 2 against 0 and 1. This reads v[i - 1], hence `from` of at least 1. Comparisons with NaN
        // are false, so a NaN is no fall, nor is the value after it.
        __m128d falls = _mm_setzero_pd();
        for (std::size_t k = 0; k < 8; k += 2)
            falls = _mm_or_pd(falls,
                              _mm_cmplt_pd(_mm_loadu_pd(v + i + k), _mm_loadu_pd(v + i + k - 1)));
        if (_mm_movemask_pd(falls) != 0)
            break;
    }
#endif
    // After a break i is still the start of the block, so the earliest fall in it is returned.
    for (; i < n; ++i)
        if (v[i] < v[i - 1])
            return i;
    return n;
}

bool anyNaN(std::span<const double> values) {
    const double* v = values.data();
    const std::size_t n = values.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        __m128d found = _mm_setzero_pd();
        for (std::size_t k = 0; k < 8; k += 2) {
            // Only NaN is unordered with itself.
            const __m128d a = _mm_loadu_pd(v + i + k);
            found = _mm_or_pd(found, _mm_cmpunord_pd(a, a));
        }
        if (_mm_movemask_pd(found) != 0)
            return true;
    }
#endif
    for (; i < n; ++i)
        if (std::isnan(v[i]))
            return true;
    return false;
}

}  // namespace valuescan
