#include "chart/scale/ticklabels.h"

#include <algorithm>
#include <charconv>

namespace {

// Plain labels reach down to steps of 0.0001 and up to values below a million; beyond, their
// zeros would be what the reader counts.
constexpr int kPlainMinExponent = -4;
constexpr int kPlainMaxDigits = 6;
// A label keeps at most this many decimals before the offset takes the common digits.
constexpr int kMaxFactorDecimals = 3;

std::uint64_t magnitude(std::int64_t n) {
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

int digitCount(std::uint64_t n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

std::uint64_t largest(const std::vector<std::int64_t>& units) {
    std::uint64_t m = 0;
    for (std::int64_t n : units)
        m = std::max(m, magnitude(n));
    return m;
}

template <typename Int>
std::string decimalText(Int n) {
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, n).ptr);
}

// n / 10^decimals with exactly `decimals` digits after the separator; negative decimals append
// zeros.
std::string fixedText(std::int64_t n, int decimals, char decimalSeparator) {
    std::string digits = decimalText(magnitude(n));
    if (decimals < 0 && n != 0)
        digits.append(static_cast<std::size_t>(-decimals), '0');
    if (decimals > 0) {
        const auto d = static_cast<std::size_t>(decimals);
        if (digits.size() <= d)
            digits.insert(0, d + 1 - digits.size(), '0');
        digits.insert(digits.size() - d, 1, decimalSeparator);
    }
    return n < 0 ? '-' + digits : digits;
}

// Labels of units x 10^exponent divided by 10^power, or none when one would
// be too long.
bool writeLabels(const std::vector<std::int64_t>& units, int exponent, int power, char sep,
                 std::vector<std::string>& out) {
    out.clear();
    for (std::int64_t n : units) {
        std::string t = fixedText(n, power - exponent, sep);
        if (t.size() > kMaxLabelLength)
            return false;
        out.push_back(std::move(t));
    }
    return true;
}

// Labels with at most a factor: plain where the values allow, else scaled to one leading digit.
bool labelWithFactor(const std::vector<std::int64_t>& units, int exponent, char sep,
                     TickLabels& out) {
    const std::uint64_t top = largest(units);
    const int leading = top == 0 ? exponent : exponent + digitCount(top) - 1;
    const bool plainFits = exponent >= kPlainMinExponent && leading < kPlainMaxDigits;
    if (plainFits && writeLabels(units, exponent, 0, sep, out.texts))
        return true;
    if (leading - exponent > kMaxFactorDecimals)
        return false;
    out.factor = "\u00d7" + eForm(1, leading, sep, false);
    return writeLabels(units, exponent, leading, sep, out.texts);
}

// The offset: the multiple of the smallest power of ten above the ticks' spread nearest to their
// middle, so the labels keep only the digits that change along the axis.
std::int64_t offsetOf(const std::vector<std::int64_t>& units) {
    const std::uint64_t spread = magnitude(units.back() - units.front());
    std::int64_t power = 1;
    for (int d = digitCount(spread); d > 0 && power <= INT64_MAX / 10; --d)
        power *= 10;
    const std::int64_t mid = units.front() + (units.back() - units.front()) / 2;
    std::int64_t q = mid / power, r = mid % power;
    if (2 * magnitude(r) >= static_cast<std::uint64_t>(power))
        q += r < 0 ? -1 : 1;
    return q * power;
}

}  // namespace

std::string eForm(std::int64_t n, int exponent, char decimalSeparator, bool sign) {
    std::string digits = decimalText(magnitude(n));
    const int e = exponent + static_cast<int>(digits.size()) - 1;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits.size() > 1)
        digits.insert(1, 1, decimalSeparator);
    const std::string signText = n < 0 ? "-" : sign ? "+" : "";
    return signText + digits + 'E' + decimalText(e);
}

TickLabels labelTicks(std::vector<std::int64_t> units, int exponent, char decimalSeparator) {
    TickLabels out;
    if (units.empty())
        return out;
    // Zeros common to every tick belong to the exponent.
    while (largest(units) != 0 &&
           std::all_of(units.begin(), units.end(), [](std::int64_t n) { return n % 10 == 0; })) {
        for (std::int64_t& n : units)
            n /= 10;
        ++exponent;
    }
    if (labelWithFactor(units, exponent, decimalSeparator, out))
        return out;
    const std::int64_t offset = offsetOf(units);
    std::vector<std::int64_t> rest = units;
    for (std::int64_t& n : rest)
        n -= offset;
    out = TickLabels{};
    if (offset == 0 || !labelWithFactor(rest, exponent, decimalSeparator, out)) {
        // More ticks than short labels can tell apart: the plain form, still exact and distinct.
        out = TickLabels{};
        for (std::int64_t n : units)
            out.texts.push_back(fixedText(n, -exponent, decimalSeparator));
        return out;
    }
    out.offset = eForm(offset, exponent, decimalSeparator, true);
    return out;
}

std::string scaleText(const TickLabels& labels) {
    if (labels.factor.empty() || labels.offset.empty())
        return labels.factor + labels.offset;
    return labels.factor + ' ' + labels.offset;
}
