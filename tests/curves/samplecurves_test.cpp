/*
 * Checks the X values and three Y series from sampleCurves at three strengths: exact equality at
 * round values, sign and size where only rounding keeps a value from zero, and 15 significant
 * digits elsewhere. Each test builds its own Filled, so none depends on another's state or order.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "curves/samplecurves.h"

namespace {

// The three curves' Y values, as a series would hold them.
struct Filled {
    // Must stay declared before the references: members are initialised in declaration order, and
    // s1 to s3 bind into this object's vectors.
    const curves::SampleCurves c = curves::sampleCurves();
    const std::vector<double>&s1 = c.y[0], &s2 = c.y[1], &s3 = c.y[2];
};

std::string digits15(double v) {
    char buf[40];
    // One digit before the point and 14 after it make 15; to_chars writes no terminator, so r.ptr
    // marks the end.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    return std::string(buf, r.ptr);
}

}  // namespace

TEST(SampleCurves, EachSeriesHas301PointsAtXZeroTo300) {
    Filled f;
    ASSERT_EQ(f.c.x.size(), 301u);
    for (const std::vector<double>* s : {&f.s1, &f.s2, &f.s3})
        ASSERT_EQ(s->size(), 301u);
    for (std::size_t i = 0; i < 301; ++i)
        ASSERT_EQ(f.c.x[i], double(i));
}

TEST(SampleCurves, ExactValuesWhereTheCurvesMeetRoundNumbers) {
    Filled f;
    EXPECT_EQ(f.s1[0], 0.0);
    EXPECT_EQ(f.s2[0], 0.0);
    EXPECT_EQ(f.s3[0], 4.0);
    EXPECT_EQ(f.s2[90], 4.0);
    EXPECT_EQ(f.s3[300], 2.0);
}

TEST(SampleCurves, ValuesZeroInExactArithmeticComeOutTinyWithTheirSign) {
    Filled f;
    struct Case {
        const std::vector<double>* series;
        int i;
        int sign;
    };
    // The sign follows from pi being stored slightly above its true value.
    const Case cases[] = {{&f.s1, 45, -1},  {&f.s1, 90, +1},  {&f.s1, 135, -1},
                          {&f.s1, 180, +1}, {&f.s1, 225, -1}, {&f.s1, 270, +1},
                          {&f.s2, 180, -1}, {&f.s3, 90, -1},  {&f.s3, 270, +1}};
    for (const Case& c : cases) {
        const double y = (*c.series)[std::size_t(c.i)];
        // The lower bound rejects an exact zero, whose sign would mean little; the value at
        // s1[45], about -2.17e-19, just clears it.
        EXPECT_GT(std::fabs(y), 1e-19) << c.i;
        EXPECT_LT(std::fabs(y), 4e-18) << c.i;
        EXPECT_EQ(std::signbit(y), c.sign < 0) << c.i << " " << y;
    }
}

TEST(SampleCurves, OrdinaryValuesMatchTheFileExample) {
    Filled f;
    EXPECT_EQ(digits15(f.s1[1]), "2.79025894976501e-01");
    EXPECT_EQ(digits15(f.s2[1]), "6.98096257491340e-02");
    EXPECT_EQ(digits15(f.s3[1]), "3.99939078062557e+00");
    EXPECT_EQ(digits15(f.s1[300]), "3.46410161513775e+00");
    EXPECT_EQ(digits15(f.s2[300]), "-3.46410161513775e+00");
}

#if defined(__x86_64__) || defined(__i386__)
TEST(SampleCurves, TinyValueDigitsFollowTheX87ArgumentReduction) {
    Filled f;
    // These are the 15 digits of -2^-62.
    EXPECT_EQ(digits15(f.s1[45]), "-2.16840434497101e-19");
}
#endif
