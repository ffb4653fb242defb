#pragma once

// Scaling by a power of ten the way number text does it in both directions.
namespace chartfile {

// v * 10^n for n >= 0, v / 10^-n for n < 0, in extended precision as up to three steps, each
// rounded to extended: by 10^(|n| mod 32), then 10^(32 ((|n| div 32) mod 16)), then
// 10^(512 (|n| div 512)), every factor being the power of ten rounded to extended (infinite past
// 10^4608). A factor of 1 is skipped.
long double scaleByPowerOfTen(long double v, long long n);

}  // namespace chartfile
