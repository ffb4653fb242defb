#include "chart/view/numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

// Digits come from std::to_chars, never from the C library, whose formatting follows the locale
// that the toolkit sets from the user's environment.
namespace {

constexpr char kUngrouped = '\0';  // as a thousands separator: none

// |v| = d[0].d[1]d[2]... x 10^exp10 with 15 significant digits.
struct Decimal {
    std::string digits;
    int exp10 = 0;
};

Decimal decimalOf(double magnitude) {
    char text[32];  // "d.dddddddddddddde+ddd"
    const auto end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
    Decimal d{std::string(1, text[0]) + std::string(text + 2, text + 16), 0};
    std::from_chars(text[17] == '+' ? text + 18 : text + 17, end, d.exp10);
    return d;
}

// An exponent in decimal, "-" for a negative one.
std::string exponentText(int e) {
    std::string out;
    unsigned rest = e < 0 ? 0u - static_cast<unsigned>(e) : static_cast<unsigned>(e);
    do {
        out.insert(out.begin(), static_cast<char>('0' + rest % 10));
        rest /= 10;
    } while (rest > 0);
    return e < 0 ? '-' + out : out;
}

// Keeps the first `keep` digits, rounding half away from zero; keep <= 0 leaves at most a
// carried 1.
void roundDigits(Decimal& d, int keep) {
    const bool up = keep >= 0 && d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(std::max(keep, 0)));
    if (!up)
        return;
    int i = keep - 1;
    for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i) {
        d.digits[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
        ++d.digits[static_cast<std::size_t>(i)];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exp10;
    }
}

// Rounds to `keep` digits where there are more, then drops trailing zeros.
void roundTo(Decimal& d, int keep) {
    if (keep < static_cast<int>(d.digits.size()))
        roundDigits(d, keep);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

QString nonFinite(double v) {
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

std::string grouped(const std::string& integer, char thousand) {
    std::string out;
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0 && thousand != kUngrouped)
            out += thousand;
        out += integer[i];
    }
    return out;
}

// A value's whole text with the integer part of a fixed form grouped by thousands.
QString groupedText(const std::string& text, NumberSeparators s) {
    if (text.find('E') != std::string::npos)
        return QString::fromLatin1(text);
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    const std::size_t end = std::min(text.find(s.Decimal), text.size());
    return QString::fromLatin1(text.substr(0, start) +
                               grouped(text.substr(start, end - start), s.Thousand) +
                               text.substr(end));
}

}  // namespace

std::string valueText15(double v, char decimalSeparator) {
    return formatAxisLabel(v, 0, {decimalSeparator, kUngrouped}).toStdString();
}

QString formatGrouped(double v, int maxDecimals, NumberSeparators s) {
    if (!std::isfinite(v))
        return nonFinite(v);
    if (v == 0)
        return QStringLiteral("0");
    Decimal d = decimalOf(std::fabs(v));
    roundTo(d, d.exp10 + maxDecimals + 1);
    if (d.digits.empty())
        return QStringLiteral("0");

    std::string integer, fraction;
    if (d.exp10 < 0) {
        integer = "0";
        fraction = std::string(static_cast<std::size_t>(-d.exp10 - 1), '0') + d.digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(d.exp10) + 1;
        integer = d.digits.substr(0, whole);
        if (integer.size() < whole)
            integer.append(whole - integer.size(), '0');
        if (d.digits.size() > whole)
            fraction = d.digits.substr(whole);
    }
    std::string out = v < 0 ? "-" : "";
    out += grouped(integer, s.Thousand);
    if (!fraction.empty())
        out += s.Decimal + fraction;
    return QString::fromLatin1(out);
}

QString formatAxisLabel(double v, double step, NumberSeparators s, const ValueText& valueText) {
    if (!std::isfinite(v))
        return nonFinite(v);
    if (v == 0)
        return QStringLiteral("0");
    if (step <= 0 && valueText)
        return groupedText(valueText(v, s.Decimal), s);
    const int valueExp = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // Round steps are 1, 2 or 5 times a power of ten; the small bias guards against log10's error.
    // Without a step the value keeps 15 significant digits.
    const int stepExp =
        step > 0 ? static_cast<int>(std::floor(std::log10(step) + 1e-9)) : valueExp - 14;
    const bool fixed = std::fabs(v) < 1e15 && (step > 0 ? stepExp >= -4 : std::fabs(v) >= 1e-4);
    if (fixed)
        return formatGrouped(v, std::max(0, -stepExp), s);

    const int significant = std::clamp(valueExp - stepExp + 1, 1, 15);
    Decimal d = decimalOf(std::fabs(v));
    roundTo(d, significant);
    std::string out = v < 0 ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1)
        out += s.Decimal + d.digits.substr(1);
    out += 'E' + exponentText(d.exp10);
    return QString::fromLatin1(out);
}
