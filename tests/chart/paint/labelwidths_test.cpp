#include "chart/paint/labelwidths.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QString>

#include "chart/paint/chartqt.h"

namespace {

// A label's width as the sum of its characters' advances from the font's metrics, one at a time.
double advancesOf(const QFontMetricsF& metrics, const QString& label) {
    double sum = 0;
    for (QChar ch : label)
        sum += metrics.horizontalAdvance(ch);
    return sum;
}

}  // namespace

// The label characters asked of the glyphs all at once give each character's advance exactly as
// the metrics do, in the fonts a chart uses and in ones it may be given (a family the machine
// lacks included), for every label character and for labels made of them and of others.
TEST(LabelWidths, AreTheSumsOfTheMetricsAdvances) {
    const QString labels[] = {
        QStringLiteral("0"),     QStringLiteral("-1.25"),   QStringLiteral("+1,5E2"),
        QStringLiteral("14:05"), QStringLiteral("Dec 26"),  QStringLiteral("30.250"),
        QStringLiteral("2027"),  QStringLiteral("-0.0004"), QStringLiteral("1 234 567,89"),
    };
    for (const char* family : {"Arial", "DejaVu Sans", "Courier", "No Such Family"}) {
        for (int height : {-7, -11, 13, -16, 24}) {
            for (TFontStyle style :
                 {TFontStyle::fsNone, TFontStyle::fsBold, TFontStyle::fsItalic}) {
                const TChartFont font{.Name = QString::fromLatin1(family),
                                      .Height = height,
                                      .Color = clWhite,
                                      .Style = style};
                const QFontMetricsF metrics(toQFont(font));
                const LabelWidths widths(toQFont(font));
                SCOPED_TRACE(testing::Message()
                             << family << " " << height << " " << static_cast<int>(style));
                for (const char* c = LabelWidths::kLabelCharacters; *c; ++c) {
                    const QString one{QLatin1Char(*c)};
                    EXPECT_EQ(widths.width(one), metrics.horizontalAdvance(one[0])) << *c;
                }
                for (const QString& label : labels)
                    EXPECT_EQ(widths.width(label), advancesOf(metrics, label))
                        << label.toStdString();
                // Beyond ASCII the whole text is laid out.
                const QString factor = QString::fromUtf8("\u00d71E-10");
                EXPECT_EQ(widths.width(factor), metrics.horizontalAdvance(factor));
            }
        }
    }
}
