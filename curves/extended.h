#pragma once

// Extended-precision helpers for the sample curves. On x86-64, long double is the x87 80-bit
// format (64-bit significand) and every step below is rounded to nearest in that precision.

namespace curves {

// The extended value nearest to pi (3.14159265358979323851...), about 5.0e-20 above the true pi.
// Because of that excess, the curve values that are zero in exact arithmetic come out tiny, not 0.
long double extendedPi();

// Sine and cosine as the x87 unit's fsin and fcos give them (its own argument reduction);
// elsewhere the C library's, which changes only the digits of the tiny near-zero values.
long double x87Sin(long double a);
long double x87Cos(long double a);

}  // namespace curves
