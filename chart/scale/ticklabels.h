#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The labels of an axis whose ticks stand at units[i] x 10^exponent (ascending, evenly spaced).
// All labels share one form: plain decimals with one number of decimals, never grouped, never
// in E form, at most kMaxLabelLength characters. Where the values need more, a factor and an
// offset are written once beside the axis, and a label shows only what differs:
//   value = label x factor + offset
//   0, 50 ... 300 at 1E0           -> "0", "50" ... "300"
//   0, 0.5 ... 2 at 1E-1           -> "0.0", "0.5" ... "2.0"
//   1,000,000,000 ... +300         -> "0" ... "300", offset "+1E9"
//   150 - 4E-10 ... 150 + 2E-10    -> "-4", "-2", "0", "2", factor "×1E-10", offset "+1.5E2"
struct TickLabels {
    std::vector<std::string> texts;  // one per tick, UTF-8
    std::string factor;              // "×1E-10", empty for 1
    std::string offset;              // "+1.5E2", empty for 0
};

constexpr std::size_t kMaxLabelLength = 8;

TickLabels labelTicks(std::vector<std::int64_t> units, int exponent, char decimalSeparator);
TickLabels labelTicks(std::span<const std::int64_t> units, int exponent, char decimalSeparator);

// How labelTicks writes the labels, for a search that weighs many candidates and writes only
// the labels it has not measured yet: label i is labelText(units[i], decimals), where units are
// the ticks' with their common zeros and the offset taken off; the factor is 1E`factorExponent`
// where `factor` is set, the offset `offset` x 10^`offsetExponent` where it is not 0.
struct LabelForm {
    int decimals = 0;
    bool factor = false;
    int factorExponent = 0;
    std::int64_t offset = 0;
    int offsetExponent = 0;
};
LabelForm labelForm(std::span<const std::int64_t> ticks, int exponent,
                    std::vector<std::int64_t>& units);

// The labels, factor and offset of that form, `shown` the units labelForm gave.
TickLabels labelsOf(const LabelForm& form, std::span<const std::int64_t> shown,
                    char decimalSeparator);

// A unit's label with `decimals` decimals (negative: that many zeros after a unit other than 0).
std::string labelText(std::int64_t unit, int decimals, char decimalSeparator);

// The factor and offset as written beside the axis ("×1E-10 +1.5E2"), empty when there are none.
std::string scaleText(const TickLabels& labels);

// n x 10^exponent in E form with a sign when `sign` is set: (15, 1) -> "+1.5E2", (-3, 0) -> "-3E0".
std::string eForm(std::int64_t n, int exponent, char decimalSeparator, bool sign);
