#include <gtest/gtest.h>

#include <QObject>
#include <charconv>
#include <cmath>
#include <string>

#include "samplecurves.h"
#include "tchartseries.h"

namespace {

struct Filled {
    QObject owner;
    TFastLineSeries s1{&owner}, s2{&owner}, s3{&owner};
    Filled() { curves::fillSampleCurves(s1, s2, s3); }
};

std::string digits15(double v) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    return std::string(buf, r.ptr);
}

}  // namespace

TEST(SampleCurves, EachSeriesHas301PointsAtXZeroTo300) {
    Filled f;
    for (const TChartSeries* s : {&f.s1, &f.s2, &f.s3}) {
        ASSERT_EQ(s->Count(), 301u);
        for (std::size_t i = 0; i < 301; ++i)
            ASSERT_EQ(s->XValues()[i], double(i));
        EXPECT_EQ(s->ValueColor(0), clDefault);
    }
}

TEST(SampleCurves, ExactValuesWhereTheCurvesMeetRoundNumbers) {
    Filled f;
    EXPECT_EQ(f.s1.YValues()[0], 0.0);
    EXPECT_EQ(f.s2.YValues()[0], 0.0);
    EXPECT_EQ(f.s3.YValues()[0], 4.0);
    EXPECT_EQ(f.s2.YValues()[90], 4.0);
    EXPECT_EQ(f.s3.YValues()[300], 2.0);
}

TEST(SampleCurves, ValuesZeroInExactArithmeticComeOutTinyWithTheirSign) {
    Filled f;
    struct Case {
        const TChartSeries* series;
        int i;
        int sign;
    };
    // The sign follows from pi being stored slightly above its true value.
    const Case cases[] = {{&f.s1, 45, -1},  {&f.s1, 90, +1},  {&f.s1, 135, -1},
                          {&f.s1, 180, +1}, {&f.s1, 225, -1}, {&f.s1, 270, +1},
                          {&f.s2, 180, -1}, {&f.s3, 90, -1},  {&f.s3, 270, +1}};
    for (const Case& c : cases) {
        const double y = c.series->YValues()[std::size_t(c.i)];
        EXPECT_GT(std::fabs(y), 1e-19) << c.i;
        EXPECT_LT(std::fabs(y), 4e-18) << c.i;
        EXPECT_EQ(std::signbit(y), c.sign < 0) << c.i << " " << y;
    }
}

TEST(SampleCurves, OrdinaryValuesMatchTheFileExample) {
    Filled f;
    EXPECT_EQ(digits15(f.s1.YValues()[1]), "2.79025894976501e-01");
    EXPECT_EQ(digits15(f.s2.YValues()[1]), "6.98096257491340e-02");
    EXPECT_EQ(digits15(f.s3.YValues()[1]), "3.99939078062557e+00");
    EXPECT_EQ(digits15(f.s1.YValues()[300]), "3.46410161513775e+00");
    EXPECT_EQ(digits15(f.s2.YValues()[300]), "-3.46410161513775e+00");
}

#if defined(__x86_64__) || defined(__i386__)
TEST(SampleCurves, TinyValueDigitsFollowTheX87ArgumentReduction) {
    Filled f;
    EXPECT_EQ(digits15(f.s1.YValues()[45]), "-2.16840434497101e-19");
}
#endif

TEST(SampleCurves, LineWidthsAreTwoOneThree) {
    Filled f;
    EXPECT_EQ(f.s1.LinePen().Width, 2);
    EXPECT_EQ(f.s2.LinePen().Width, 1);
    EXPECT_EQ(f.s3.LinePen().Width, 3);
}
