#include "chart/scale/ticklabels.h"

#include <algorithm>
#include <charconv>
#include <span>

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
    for (std::uint64_t power = 10; n >= power; power *= 10) {
        ++d;
        if (power > UINT64_MAX / 10)
            break;  // 20 digits
    }
    return d;
}

// Units ascend: the largest magnitude is at one end or the other.
std::uint64_t largest(std::span<const std::int64_t> units) {
    return std::max(magnitude(units.front()), magnitude(units.back()));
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

// The labels with a factor or an offset have few decimals or zeros, and a search writes them by
// the dozen: they go straight into a buffer. Decimals from kFewestDecimals to kMostDecimals.
constexpr int kFewestDecimals = -8, kMostDecimals = 8;

// fixedText(n, decimals, sep) into `out`, which holds 48 characters; returns the length.
std::size_t shortFixedText(std::int64_t n, int decimals, char sep, char* out) {
    char digits[24];
    const auto count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, magnitude(n)).ptr - digits);
    std::size_t at = 0;
    if (n < 0)
        out[at++] = '-';
    if (decimals <= 0) {
        for (std::size_t i = 0; i < count; ++i)
            out[at++] = digits[i];
        if (decimals < 0 && n != 0) {
            std::fill_n(out + at, -decimals, '0');
            at += static_cast<std::size_t>(-decimals);
        }
        return at;
    }
    const auto d = static_cast<std::size_t>(decimals);
    const std::size_t whole = count > d ? count - d : 0;
    if (whole == 0)
        out[at++] = '0';
    for (std::size_t i = 0; i < whole; ++i)
        out[at++] = digits[i];
    out[at++] = sep;
    // Zeros after the separator where n has fewer digits than decimals.
    for (std::size_t i = count; i < d; ++i)
        out[at++] = '0';
    for (std::size_t i = whole; i < count; ++i)
        out[at++] = digits[i];
    return at;
}

// The length of fixedText(n, decimals), without writing it.
std::size_t fixedLength(std::int64_t n, int decimals) {
    auto length = static_cast<std::size_t>(digitCount(magnitude(n)));
    if (decimals < 0 && n != 0)
        length += static_cast<std::size_t>(-static_cast<std::int64_t>(decimals));
    if (decimals > 0)
        length = std::max(length, static_cast<std::size_t>(decimals) + 1) + 1;
    return length + (n < 0 ? 1 : 0);
}

// Whether every label of units with `decimals` decimals is short enough. A label is no shorter
// than one of a smaller magnitude and the same sign, and units ascend: the longest is at an end.
bool labelsFit(std::span<const std::int64_t> units, int decimals) {
    return fixedLength(units.front(), decimals) <= kMaxLabelLength &&
           fixedLength(units.back(), decimals) <= kMaxLabelLength;
}

// Labels with at most a factor: plain where the values allow, else scaled to one leading digit.
bool labelWithFactor(std::span<const std::int64_t> units, int exponent, LabelForm& form) {
    const std::uint64_t top = largest(units);
    const int leading = top == 0 ? exponent : exponent + digitCount(top) - 1;
    const bool plainFits = exponent >= kPlainMinExponent && leading < kPlainMaxDigits;
    if (plainFits && labelsFit(units, -exponent)) {
        form.decimals = -exponent;
        return true;
    }
    if (leading - exponent > kMaxFactorDecimals || !labelsFit(units, leading - exponent))
        return false;
    form.decimals = leading - exponent;
    form.factor = true;
    form.factorExponent = leading;
    return true;
}

// The offset: the multiple of the smallest power of ten above the ticks' spread nearest to their
// middle, so the labels keep only the digits that change along the axis.
std::int64_t offsetOf(std::span<const std::int64_t> units) {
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

LabelForm labelForm(std::span<const std::int64_t> ticks, int exponent,
                    std::vector<std::int64_t>& units) {
    LabelForm form;
    units.assign(ticks.begin(), ticks.end());
    if (units.empty())
        return form;
    // Zeros common to every tick belong to the exponent.
    while (largest(units) != 0 &&
           std::all_of(units.begin(), units.end(), [](std::int64_t n) { return n % 10 == 0; })) {
        for (std::int64_t& n : units)
            n /= 10;
        ++exponent;
    }
    if (labelWithFactor(units, exponent, form))
        return form;
    const std::int64_t offset = offsetOf(units);
    if (offset != 0) {
        for (std::int64_t& n : units)
            n -= offset;
        if (labelWithFactor(units, exponent, form)) {
            form.offset = offset;
            form.offsetExponent = exponent;
            return form;
        }
        for (std::int64_t& n : units)
            n += offset;
    }
    // More ticks than short labels can tell apart: the plain form, still exact and distinct.
    form.decimals = -exponent;
    return form;
}

std::string labelText(std::int64_t unit, int decimals, char decimalSeparator) {
    if (decimals < kFewestDecimals || decimals > kMostDecimals)
        return fixedText(unit, decimals, decimalSeparator);
    char text[48];
    return std::string(text, shortFixedText(unit, decimals, decimalSeparator, text));
}

TickLabels labelTicks(std::vector<std::int64_t> units, int exponent, char decimalSeparator) {
    return labelTicks(std::span<const std::int64_t>(units), exponent, decimalSeparator);
}

TickLabels labelTicks(std::span<const std::int64_t> units, int exponent, char decimalSeparator) {
    std::vector<std::int64_t> shown;
    const LabelForm form = labelForm(units, exponent, shown);
    return labelsOf(form, shown, decimalSeparator);
}

TickLabels labelsOf(const LabelForm& form, std::span<const std::int64_t> shown,
                    char decimalSeparator) {
    TickLabels out;
    out.texts.reserve(shown.size());
    for (std::int64_t n : shown)
        out.texts.push_back(labelText(n, form.decimals, decimalSeparator));
    if (form.factor)
        out.factor = "\u00d7" + eForm(1, form.factorExponent, decimalSeparator, false);
    if (form.offset != 0)
        out.offset = eForm(form.offset, form.offsetExponent, decimalSeparator, true);
    return out;
}

std::string scaleText(const TickLabels& labels) {
    if (labels.factor.empty() || labels.offset.empty())
        return labels.factor + labels.offset;
    return labels.factor + ' ' + labels.offset;
}
