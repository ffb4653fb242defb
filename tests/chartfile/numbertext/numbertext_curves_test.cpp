#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <functional>
#include <string>

#include "chartfile/numbertext/numbertext.h"
#include "curves/samplecurves.h"
#include "tests/support/exactdouble.h"

using chartfile::numberToText;
using testsupport::describe;

namespace {

// The values as the chart stores them: X = i, and each curve rounded to double.
double sampleValue(int column, int i) {
    switch (column) {
        case 0:
            return i;
        case 1:
            return static_cast<double>(curves::series1Value(i));
        case 2:
            return static_cast<double>(curves::series2Value(i));
        default:
            return static_cast<double>(curves::series3Value(i));
    }
}

// X and the three Y values of step i as the file writes them, without the line end.
std::string sampleLine(int i) {
    std::string line;
    for (int column = 0; column < 4; ++column) {
        line += numberToText(sampleValue(column, i), '.') + ' ';
    }
    return line;
}

TEST(SampleCurveText, LinesOfTheFileExample) {
    EXPECT_EQ(sampleLine(0), "0 0 0 4 ");
    EXPECT_EQ(sampleLine(1), "1 0.279025894976501 0.069809625749134 3.99939078062557 ");
    EXPECT_EQ(sampleLine(2), "2 0.556692403840262 0.139597986810004 3.99756330807638 ");
    EXPECT_EQ(sampleLine(4), "4 1.102549423268 0.279025894976501 3.9902562010393 ");
    EXPECT_EQ(sampleLine(300), "300 3.46410161513775 -3.46410161513775 2 ");
}

// 301 lines, each followed by CR LF.
TEST(SampleCurveText, WholeFileIs17319Bytes) {
    std::size_t bytes = 0;
    for (int i = 0; i <= 300; ++i) {
        bytes += sampleLine(i).size() + 2;
    }
    EXPECT_EQ(bytes, 17319u);
}

// Sign, significant digits and the decimal exponent of the first of them, from a text in
// either layout: "-0.0698" and "-6.98e-02" both give {"-698", -2}.
struct Digits {
    std::string digits;
    int exponent = 0;
    bool operator==(const Digits&) const = default;
};

Digits digitsOf(const std::string& text) {
    const std::size_t e = text.find_first_of("Ee");
    const std::string mantissa = text.substr(0, e);
    std::string all;
    int beforePoint = -1;
    for (char c : mantissa) {
        if (c == '.') {
            beforePoint = int(all.size());
        } else if (c != '-') {
            all += c;
        }
    }
    if (beforePoint < 0) {
        beforePoint = int(all.size());
    }
    const std::size_t first = all.find_first_not_of('0');
    const std::size_t last = all.find_last_not_of('0');
    Digits d;
    if (mantissa[0] == '-') {
        d.digits.push_back('-');
    }
    d.digits.append(all, first, last - first + 1);
    d.exponent =
        beforePoint - 1 - int(first) + (e == std::string::npos ? 0 : std::atoi(&text[e + 1]));
    return d;
}

// For every value the program writes, the rule's 15 digits are those of the exact double rounded
// to 15 significant digits.
TEST(SampleCurveText, AllValuesHaveTheExactlyRoundedDigits) {
    for (int column = 0; column < 4; ++column) {
        for (int i = 0; i <= 300; ++i) {
            const double v = sampleValue(column, i);
            char buf[40];
            const auto r =
                std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
            const std::string reference(buf, r.ptr);
            const std::string text = numberToText(v, '.');
            if (v == 0) {
                EXPECT_EQ(text, "0");
                continue;
            }
            EXPECT_EQ(digitsOf(text), digitsOf(reference))
                << "column " << column << " step " << i << ": " << text << " vs " << reference
                << " for " << describe(v);
        }
    }
}

TEST(SampleCurveText, TinyValuesWhereTheCurvesCrossZero) {
    EXPECT_EQ(numberToText(sampleValue(1, 45), '.'), "-2.16840434497101E-19");
}

}  // namespace
