/*
 * Checks an X axis that reads its values as points in time: its labels, the tooltip, the narrowest
 * zoom, and the menu entry that switches between time and numbers. TimeChart sets the time zone to
 * UTC, adds the points, chooses the axis kind and only then takes the layout, so `before` has time
 * labels. Checks of the picture after a zoom or a switch lay the chart out again, since `before`
 * does not follow.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <vector>

#include "chart/view/wheelzoom.h"
#include "chartevents.h"
#include "tests/support/timezone.h"

namespace {

// Quarters and halves of a second are exact in binary, so the points fall on their times without
// rounding.
constexpr double kChristmas = 1798207530.25;  // 2026-12-25T14:05:30.250Z

// A logger's 301 points at half seconds from Christmas afternoon, on a time axis read in UTC.
struct TimeChart : StyledChart {
    ScopedTimeZone utc{"UTC"};
    ChartLayout before;
    TimeChart() {
        auto* s = add<TFastLineSeries>(QStringLiteral("Logger"), clBlue);
        for (int i = 0; i <= 300; ++i)
            s->AddXY(kChristmas + i * 0.5, i % 7);
        chart->setXAxisKind(AxisKind::Time);
        before = layout();
    }
    QPoint at(double fx, double fy) const {
        const QRect& p = before.plot;
        return QPoint(p.left() + qRound(fx * (p.width() - 1)),
                      p.top() + qRound(fy * (p.height() - 1)));
    }
};

const AxisLayout& bottomAxis(const ChartLayout& l) {
    return l.axes.front();
}

QString hover(const TChart* chart, QPointF at) {
    QToolTip::hideText();
    const QPoint p = at.toPoint();
    QHelpEvent e(QEvent::ToolTip, p, chart->mapToGlobal(p));
    QCoreApplication::sendEvent(const_cast<TChart*>(chart), &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QMenu* chartMenu(const TChart* chart) {
    return chart->findChild<QMenu*>(QStringLiteral("chartMenu"));
}

}  // namespace

TEST(TimeAxis, ClockLabelsWithTheDateOnceAtTheAxisEnd) {
    TimeChart f;
    const AxisLayout& x = bottomAxis(f.before);
    ASSERT_GE(x.labels.size(), 3u);
    for (const PlacedText& t : x.labels) {
        EXPECT_LE(t.text.size(), 8);
        // The points cover 150 seconds, 14:05:30.25 to 14:08:00.25, so the clock labels share
        // these four characters; eight characters hold hours, minutes and seconds.
        EXPECT_TRUE(t.text.startsWith(QStringLiteral("14:0"))) << t.text.toStdString();
    }
    EXPECT_EQ(x.scale.text, QStringLiteral("2026-12-25"));
    EXPECT_FALSE(x.scale.box.intersects(f.before.plot));
    // The same chart on numbers writes seconds with an offset.
    f.chart->setXAxisKind(AxisKind::Number);
    EXPECT_NE(bottomAxis(f.layout()).scale.text, QStringLiteral("2026-12-25"));
}

TEST(TimeAxis, TheTooltipReadsXAsLocalDateAndTime) {
    TimeChart f;
    const QPointF first = f.before.mapping.toPixelF(kChristmas, 0);
    EXPECT_EQ(hover(f.chart, first), QStringLiteral("Logger\nX: 2026-12-25 14:05:30.250\nY: 0"));
    // Tokyo is nine hours ahead of UTC, so 14:05 becomes 23:05 on the same date. The tooltip has
    // to use the zone in force at the hover, not the one the chart was set up in.
    const ScopedTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(hover(f.chart, first), QStringLiteral("Logger\nX: 2026-12-25 23:05:30.250\nY: 0"));
}

// "+", the wheel and a box all stop where X spans kNarrowestTimeSpan, five milliseconds, far
// above the doubles' own limit near 1.8E9 (a tenth of a millisecond).
TEST(TimeAxis, ZoomingStopsAtFiveMilliseconds) {
    TimeChart f;
    // Going from 150 s to 5 ms takes about 64 steps at 0.85 each, so 200 run well into the limit.
    for (int i = 0; i < 200; ++i)
        key(f.chart, Qt::Key_Plus);
    const AxisRange byKey = *f.chart->bottomAxisRange();
    // Doubles of this size lie about 0.24 microseconds apart, so the ends are rounded and the span
    // is compared to within one microsecond.
    EXPECT_NEAR(byKey.Max - byKey.Min, kNarrowestTimeSpan, 1e-6);
    EXPECT_GE(byKey.Max - byKey.Min, kNarrowestTimeSpan * (1 - 1e-9));
    const ChartLayout deep = f.layout();
    EXPECT_GE(bottomAxis(deep).labels.size(), 3u);

    f.chart->restoreAutomaticAxes();
    for (int i = 0; i < 200; ++i)
        wheel(f.chart, f.at(0.3, 0.5), 120, Qt::ControlModifier);
    const AxisRange byWheel = *f.chart->bottomAxisRange();
    EXPECT_GE(byWheel.Max - byWheel.Min, kNarrowestTimeSpan * (1 - 1e-9));
    // The wheel may stop up to one notch above the limit: at 0.85 a notch, anywhere below about
    // 5.88 ms.
    EXPECT_LT(byWheel.Max - byWheel.Min, kNarrowestTimeSpan / kZoomPerNotch);

    // Back through the history, then on numbers the same data zooms far deeper.
    f.chart->zoomBack();
    // The 200 notches at one place count as one step, so a single step back leaves the deep view.
    EXPECT_GT(f.chart->bottomAxisRange()->Max - f.chart->bottomAxisRange()->Min,
              byWheel.Max - byWheel.Min);
    f.chart->setXAxisKind(AxisKind::Number);
    f.chart->restoreAutomaticAxes();
    for (int i = 0; i < 200; ++i)
        wheel(f.chart, f.at(0.3, 0.5), 120, Qt::ControlModifier);
    const AxisRange numbers = *f.chart->bottomAxisRange();
    EXPECT_LT(numbers.Max - numbers.Min, kNarrowestTimeSpan / 10);
}

TEST(TimeAxis, BoxZoomKeepsFiveMilliseconds) {
    TimeChart f;
    f.chart->zoomTo({{kChristmas, kChristmas + 0.05}, {0, 6}});
    const ChartLayout l = f.layout();
    // A box a tenth of the plot wide would show 5 ms; one narrower stops there.
    const QRect& p = l.plot;
    // The box is 5 px wide. In a plot of 500 px it would cover a hundredth of the 50 ms shown, 0.5
    // ms, so the range has to be widened to 5 ms.
    drag(f.chart, Qt::LeftButton, p.topLeft() + QPoint(10, 10), p.topLeft() + QPoint(15, 60));
    const AxisRange x = *f.chart->bottomAxisRange();
    EXPECT_NEAR(x.Max - x.Min, kNarrowestTimeSpan, 1e-6);
}

TEST(TimeAxis, TheMenuOffersXAsTimeOnlyWhereTheChartDoes) {
    TimeChart f;
    f.chart->setXAxisKind(AxisKind::Number);
    f.chart->openChartMenu(f.chart->mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(chartMenu(f.chart)->findChild<QAction*>(QStringLiteral("xAsTime")), nullptr);
    chartMenu(f.chart)->hide();

    f.chart->offerTimeAxis(true);
    f.chart->openChartMenu(f.chart->mapToGlobal(QPoint(10, 10)));
    QAction* time = chartMenu(f.chart)->findChild<QAction*>(QStringLiteral("xAsTime"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), QStringLiteral("X as &time"));
    EXPECT_TRUE(time->isVisible());
    EXPECT_FALSE(time->isChecked());
    chartMenu(f.chart)->hide();

    std::vector<AxisKind> chosen;
    QObject::connect(f.chart, &TChart::xAxisKindChosen,
                     [&](AxisKind kind) { chosen.push_back(kind); });
    // The action can be triggered while its menu is hidden. The vector is compared whole, so the
    // signal must come exactly once.
    time->trigger();
    EXPECT_EQ(f.chart->xAxisKind(), AxisKind::Time);
    EXPECT_EQ(chosen, std::vector<AxisKind>{AxisKind::Time});
    EXPECT_EQ(bottomAxis(f.layout()).scale.text, QStringLiteral("2026-12-25"));
    time->trigger();
    EXPECT_EQ(f.chart->xAxisKind(), AxisKind::Number);

    f.chart->offerTimeAxis(false);
    f.chart->openChartMenu(f.chart->mapToGlobal(QPoint(10, 10)));
    // Withdrawing the offer hides the entry but does not delete it; the pointer found in the
    // earlier menu is used again here and relies on that.
    EXPECT_FALSE(time->isVisible());
    chartMenu(f.chart)->hide();
}
