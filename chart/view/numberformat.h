#pragma once

#include <QString>
#include <functional>
#include <string>

// The characters a chart writes its numbers with.
struct NumberSeparators {
    char Decimal = '.';
    char Thousand = ',';
    bool operator==(const NumberSeparators&) const = default;
};

// How a chart writes a value as the exact text the user reads (the read-out's values): the text of
// `value` with `decimalSeparator`. The window hands its chart one.
using ValueText = std::function<std::string(double value, char decimalSeparator)>;

// The chart's own value text when it is handed none: 15 significant digits, trailing zeros
// dropped, fixed for 0.0001 <= |v| < 10^15, else in the form "1.5E20".
std::string valueText15(double v, char decimalSeparator);

// A value in the form "#,##0.###" with up to `maxDecimals` decimals instead of three: rounded half
// away from zero on its 15 significant digits, the integer part
// grouped by thousands, trailing decimal zeros and a bare decimal separator dropped, no sign when
// the result is 0. NaN gives "NAN", the infinities "INF" and "-INF". The C library's locale plays
// no part.
//   1234.5678 -> "1,234.568"   -0.0004 -> "0"   0.0005 -> "0.001"   1e6 -> "1,000,000"
QString formatGrouped(double v, int maxDecimals, NumberSeparators s);

// The legend's text of a point value: "#,##0.###".
inline QString formatLegendValue(double v, NumberSeparators s) {
    return formatGrouped(v, 3, s);
}

// The label of an axis tick at `v` on a grid of `step` (a round step): as many decimals as the
// step needs; scientific ("1.5E-19", "2E300") where that would take more than four decimals or
// the value reaches 10^15. Step 0 (a lone label) is the value's whole text, `valueText`'s where
// given (its integer part grouped), else 15 significant digits.
QString formatAxisLabel(double v, double step, NumberSeparators s, const ValueText& valueText = {});
