#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// Where one double operation gives the bits that the extended operation number text defines,
// rounded to a double, gives: the exact result rounded twice, to extended and then to a double.
namespace chartfile {

// Whether x = q + residual / scale, q being the double nearest to x, becomes q also when rounded
// to extended first. It does unless x lies within half an extended step of a point midway between
// q and a neighbour, where the first rounding may land on the midpoint and the second then take
// the tie the other way. At a power of two (the steps below and above differ) and among the
// smallest doubles the answer is a cautious false, unless x is q itself.
[[gnu::always_inline]] inline bool roundsTwiceAsOnce(double q, double residual, double scale = 1) {
    if (residual == 0)
        return true;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(q);
    const int field = int(bits >> 52 & 0x7FF);
    constexpr std::uint64_t fraction = (std::uint64_t(1) << 52) - 1;
    if ((bits & fraction) == 0 || field < 54 || field == 0x7FF)
        return false;
    // A double's step at q; the extended step is 2^-11 of it. Clear of the midpoints by more than
    // half an extended step, with room to spare for the rounding of the bound itself.
    const double step = std::bit_cast<double>(std::uint64_t(field - 52) << 52);
    return std::fabs(residual) < step * (2046.0 / 4096) * scale;
}

}  // namespace chartfile
