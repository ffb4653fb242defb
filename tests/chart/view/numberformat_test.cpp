#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "chart/view/numberformat.h"

namespace {

struct Case {
    double value;
    const char* text;
};

constexpr NumberSeparators kDot{'.', ','};
constexpr NumberSeparators kComma{',', '.'};

// Runs the tables under a given C library locale: the chart's numbers must not follow it, since
// the toolkit switches it to the user's at start.
class InLocale : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam()
                         << " is not installed (Debian package locales-all)";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

using LegendValueText = InLocale;
using AxisLabelText = InLocale;

}  // namespace

TEST_P(LegendValueText, FollowsTheGroupedThreeDecimalForm) {
    const double inf = std::numeric_limits<double>::infinity();
    for (Case c : std::initializer_list<Case>{
             {0, "0"},
             {-0.0, "0"},
             {4, "4"},
             {1.5, "1.5"},
             {0.279025894976501, "0.279"},
             {3.9902562010393, "3.99"},
             {1234.5678, "1,234.568"},
             {-1234567.0004, "-1,234,567"},
             {999.9996, "1,000"},
             {-999.9996, "-1,000"},
             {123456, "123,456"},
             {12345.6, "12,345.6"},
             // Rounding is decimal, half away from zero, on 15 significant digits.
             {0.0005, "0.001"},
             {1.0005, "1.001"},
             {-0.0005, "-0.001"},
             {0.00049, "0"},
             {-0.0004, "0"},
             {0.1 + 0.2, "0.3"},
             // The tiny values of the sample curves read as zero, without a sign.
             {-2.16840434497101e-19, "0"},
             {3.5e-18, "0"},
             {1e15, "1,000,000,000,000,000"},
             {std::numeric_limits<double>::quiet_NaN(), "NAN"},
             {inf, "INF"},
             {-inf, "-INF"},
         }) {
        EXPECT_EQ(formatLegendValue(c.value, kDot).toStdString(), c.text) << c.value;
    }
    // Beyond 15 significant digits the integer part is filled up with zeros, grouped.
    std::string huge = "1";
    for (int i = 0; i < 100; ++i)
        huge += ",000";
    EXPECT_EQ(formatLegendValue(1e300, kDot).toStdString(), huge);
    EXPECT_EQ(formatLegendValue(-1.23456789012345678e20, kDot).toStdString(),
              "-123,456,789,012,346,000,000");
}

TEST_P(LegendValueText, UsesTheSeparatorsInForce) {
    EXPECT_EQ(formatLegendValue(1234567.891, kComma).toStdString(), "1.234.567,891");
    EXPECT_EQ(formatLegendValue(-0.5, kComma).toStdString(), "-0,5");
    EXPECT_EQ(formatLegendValue(1234.5, NumberSeparators{'.', ' '}).toStdString(), "1 234.5");
}

TEST_P(AxisLabelText, ShowsAsManyDecimalsAsTheStepAndSwitchesToScientificForm) {
    struct Row {
        double value, step;
        const char* text;
    };
    for (Row r : std::initializer_list<Row>{
             {0, 1, "0"},
             {300, 50, "300"},
             {-3.5, 0.5, "-3.5"},
             {0.30000000000000004, 0.1, "0.3"},
             {2, 0.5, "2"},
             {20000, 5000, "20,000"},
             {0.0002, 0.0001, "0.0002"},
             {1.5e-19, 5e-20, "1.5E-19"},
             {-2e-19, 1e-19, "-2E-19"},
             {2e300, 1e300, "2E300"},
             {1.25e15, 5e12, "1.25E15"},
             {4, 0, "4"},  // a lone label keeps its digits
             {0.279025894976501, 0, "0.279025894976501"},
             {1e-19, 0, "1E-19"},
         }) {
        EXPECT_EQ(formatAxisLabel(r.value, r.step, kDot).toStdString(), r.text)
            << r.value << " step " << r.step;
    }
    EXPECT_EQ(formatAxisLabel(2.5, 0.5, kComma).toStdString(), "2,5");
    EXPECT_EQ(formatAxisLabel(1.5e-19, 5e-20, kComma).toStdString(), "1,5E-19");
}

// "C" is where the expected texts come from; the others write "," and group with ".".
INSTANTIATE_TEST_SUITE_P(Locales, LegendValueText,
                         ::testing::Values("C", "de_DE.UTF-8", "fr_FR.UTF-8"));
INSTANTIATE_TEST_SUITE_P(Locales, AxisLabelText,
                         ::testing::Values("C", "de_DE.UTF-8", "fr_FR.UTF-8"));
