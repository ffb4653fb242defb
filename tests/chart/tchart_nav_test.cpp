/*
 * Checks how the chart answers the mouse, the wheel, keys and hovering. A table holds named cases
 * that act on a chart and check it themselves, and the first test runs each on a fresh MouseChart,
 * so no zoom or history carries over. `shown` reads the axis ranges as they are now, while
 * `f.before` keeps the layout from the start, so a mapping taken from it holds only while the
 * automatic view is shown. Two further tests cover which keys are left to the window and the
 * cursor during a pan.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <functional>

#include "chart/paint/readout.h"
#include "chartevents.h"

namespace {

// Both ranges must be present, so the chart needs data.
ChartView shown(const MouseChart& f) {
    return {*f.chart->bottomAxisRange(), *f.chart->leftAxisRange()};
}

const ChartView kAutomatic{{0, 300}, {-4, 4}};

double span(AxisRange r) {
    return r.Max - r.Min;
}

// Zooms into a box in the middle of the plot and returns the view it shows.
ChartView zoomIntoBox(MouseChart& f) {
    drag(f.chart, Qt::LeftButton, f.at(0.25, 0.25), f.at(0.75, 0.75));
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(f.chart->zoomed());
    return shown(f);
}

// A left drag from `from` over `size` shows what that box showed.
void expectBoxZoom(MouseChart& f, QPoint from, QSize size) {
    const QPoint to = from + QPoint(size.width(), size.height());
    drag(f.chart, Qt::LeftButton, from, to);
    // The expected box is read with the starting mapping, so the chart must still show its
    // automatic view when this is called.
    const ChartMapping& m = f.before.mapping;
    EXPECT_EQ(shown(f), (ChartView{{m.dataX(from.x()), m.dataX(to.x())},
                                   {m.dataY(to.y()), m.dataY(from.y())}}));
}

// The data under a mouse position in the chart as it is now.
QPointF dataAt(const MouseChart& f, QPointF at) {
    // Laid out afresh, as the mapping changes with a zoom and `before` would give the old data
    // position.
    const ChartMapping m = f.layout().mapping;
    return {m.dataX(at.x()), m.dataY(at.y())};
}

// What hovering at `at` shows: the tooltip's text, empty when none is shown.
QString hover(const MouseChart& f, QPointF at) {
    // QToolTip is shared by the whole application, so the tip of an earlier hover is told to go
    // before the new event is sent.
    QToolTip::hideText();
    const QPoint p = at.toPoint();
    QHelpEvent e(QEvent::ToolTip, p, f.chart->mapToGlobal(p));
    QCoreApplication::sendEvent(f.chart, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QPointF pixelOf(const MouseChart& f, const TChartSeries& s, std::size_t i) {
    return f.before.mapping.toPixelF(s.XValues()[i], s.YValues()[i]);
}

void expectNear(AxisRange got, AxisRange want, double tolerance) {
    EXPECT_NEAR(got.Min, want.Min, tolerance);
    EXPECT_NEAR(got.Max, want.Max, tolerance);
}

struct NavCase {
    const char* name;
    std::function<void(MouseChart&)> run;  // acts and checks
};

const NavCase kNavCases[] = {
    {"a 3 px drag does not zoom",
     [](MouseChart& f) {
         drag(f.chart, Qt::LeftButton, f.at(0.3, 0.3), f.at(0.3, 0.3) + QPoint(3, 3));
         EXPECT_FALSE(f.chart->zoomed());
     }},
    {"a box 4 px high does not zoom",
     [](MouseChart& f) {
         // Enough width does not make up for too little height: 80 by 4 fails on the height, while
         // 5 by 5 below passes.
         drag(f.chart, Qt::LeftButton, f.at(0.3, 0.3), f.at(0.3, 0.3) + QPoint(80, 4));
         EXPECT_FALSE(f.chart->zoomed());
     }},
    {"a 5 px box zooms", [](MouseChart& f) { expectBoxZoom(f, f.at(0.3, 0.3), QSize(5, 5)); }},
    {"a box drag zooms to the box",
     [](MouseChart& f) { expectBoxZoom(f, f.at(0.2, 0.3), QSize(200, 120)); }},
    {"a 3 px reverse drag keeps the zoom",
     [](MouseChart& f) {
         const ChartView zoomed = zoomIntoBox(f);
         drag(f.chart, Qt::LeftButton, f.at(0.5, 0.5), f.at(0.5, 0.5) - QPoint(3, 3));
         EXPECT_EQ(shown(f), zoomed);
     }},
    {"a 5 px reverse drag restores",
     [](MouseChart& f) {
         zoomIntoBox(f);
         // Straight up by 5 px is enough: a restore needs the distance in one direction only,
         // unlike a zoom box.
         drag(f.chart, Qt::LeftButton, f.at(0.5, 0.5), f.at(0.5, 0.5) - QPoint(0, 5));
         EXPECT_FALSE(f.chart->zoomed());
     }},
    {"a click neither zooms nor restores",
     [](MouseChart& f) {
         const ChartView zoomed = zoomIntoBox(f);
         click(f.chart, Qt::LeftButton, f.at(0.5, 0.5));
         EXPECT_EQ(shown(f), zoomed);
     }},
    {"a double click restores",
     [](MouseChart& f) {
         zoomIntoBox(f);
         doubleClick(f.chart, f.at(0.5, 0.5));
         EXPECT_FALSE(f.chart->zoomed());
         EXPECT_EQ(shown(f), kAutomatic);
     }},
    {"a middle click restores",
     [](MouseChart& f) {
         zoomIntoBox(f);
         click(f.chart, Qt::MiddleButton, f.at(0.5, 0.5));
         EXPECT_FALSE(f.chart->zoomed());
     }},
    {"Home restores",
     [](MouseChart& f) {
         zoomIntoBox(f);
         key(f.chart, Qt::Key_Home);
         EXPECT_FALSE(f.chart->zoomed());
     }},
    {"the wheel keeps the point under the cursor",
     [](MouseChart& f) {
         // Between pixels, where a mouse on a 2x screen can stand.
         for (QPointF at : {QPointF(f.at(0.3, 0.6)) + QPointF(0.5, 0.5), QPointF(f.at(0.9, 0.1))}) {
             const QPointF before = dataAt(f, at);
             wheel(f.chart, at, 120);
             const QPointF after = dataAt(f, at);
             EXPECT_NEAR(after.x(), before.x(), 1e-12 * 300);
             EXPECT_NEAR(after.y(), before.y(), 1e-12 * 8);
         }
         // Two notches have been turned by now, one at each position, and each keeps 0.85 of the
         // span: 300 becomes 216.75 and 8 becomes 5.78.
         EXPECT_NEAR(span(shown(f).x), 300 * 0.85 * 0.85, 1e-9);
         EXPECT_NEAR(span(shown(f).y), 8 * 0.85 * 0.85, 1e-12);
     }},
    {"the wheel towards the user zooms out and back",
     [](MouseChart& f) {
         const QPointF at = f.at(0.4, 0.4);
         // Zooming out may pass the data's range: 300 / 0.85 is about 352.9, and 0.85 of that is
         // 300 again.
         wheel(f.chart, at, -120);
         EXPECT_NEAR(span(shown(f).x), 300 / 0.85, 1e-9);
         wheel(f.chart, at, 120);
         expectNear(shown(f).x, kAutomatic.x, 1e-9);
         expectNear(shown(f).y, kAutomatic.y, 1e-12);
     }},
    {"two half notches zoom as one notch",
     [](MouseChart& f) {
         const QPointF at = f.at(0.7, 0.2);
         wheel(f.chart, at, 120);
         const ChartView oneNotch = shown(f);
         f.chart->restoreAutomaticAxes();
         wheel(f.chart, at, 60);
         // The factor is a power of the wheel's turn, so half a notch gives the square root of
         // 0.85, about 0.922, and two of them multiply to 0.85. Taking half of the 15 percent each
         // time would give 0.925 twice, about 0.856, and miss one notch.
         EXPECT_NEAR(span(shown(f).x), 300 * std::sqrt(0.85), 1e-9);
         wheel(f.chart, at, 60);
         expectNear(shown(f).x, oneNotch.x, 1e-9);
         expectNear(shown(f).y, oneNotch.y, 1e-12);
     }},
    {"Ctrl and the wheel zoom X only",
     [](MouseChart& f) {
         wheel(f.chart, f.at(0.3, 0.3), 120, Qt::ControlModifier);
         EXPECT_NEAR(span(shown(f).x), 300 * 0.85, 1e-9);
         EXPECT_EQ(shown(f).y, kAutomatic.y);
     }},
    {"Shift and the wheel zoom Y only",
     [](MouseChart& f) {
         wheel(f.chart, f.at(0.3, 0.3), 120, Qt::ShiftModifier);
         EXPECT_EQ(shown(f).x, kAutomatic.x);
         EXPECT_NEAR(span(shown(f).y), 8 * 0.85, 1e-12);
     }},
    {"Backspace walks back through the views shown",
     [](MouseChart& f) {
         const ChartView boxed = zoomIntoBox(f);
         // Turning on at one place is one step, however many notches.
         wheel(f.chart, f.at(0.5, 0.5), 120);
         wheel(f.chart, f.at(0.5, 0.5), 120);
         const ChartView wheeled = shown(f);
         // So is a pan drag, however many moves.
         drag(f.chart, Qt::RightButton, f.at(0.5, 0.5), f.at(0.6, 0.5));
         const ChartView dragged = shown(f);
         key(f.chart, Qt::Key_Right);
         // The history now holds, from the top, the dragged, wheeled, boxed and automatic views;
         // the arrow key above put `dragged` there.
         for (const ChartView& v : {dragged, wheeled, boxed}) {
             key(f.chart, Qt::Key_Backspace);
             EXPECT_EQ(shown(f), v);
         }
         key(f.chart, Qt::Key_Backspace);
         EXPECT_FALSE(f.chart->zoomed());
         key(f.chart, Qt::Key_Backspace);
         EXPECT_FALSE(f.chart->zoomed());
     }},
    {"a held key is one step back, the wheel at another place another step",
     [](MouseChart& f) {
         key(f.chart, Qt::Key_Right);
         for (int i = 0; i < 3; ++i)
             key(f.chart, Qt::Key_Right, Qt::NoModifier, true);
         // One press and three repeats move by four tenths of 300, so 0 becomes 120, yet they form
         // one step in the history.
         EXPECT_EQ(shown(f).x.Min, 120);
         const ChartView held = shown(f);
         wheel(f.chart, f.at(0.5, 0.5), 120);
         const ChartView first = shown(f);
         // Another position begins a new step, so the first Backspace undoes this turn alone.
         wheel(f.chart, f.at(0.6, 0.5), 120);
         for (const ChartView& v : {first, held}) {
             key(f.chart, Qt::Key_Backspace);
             EXPECT_EQ(shown(f), v);
         }
         key(f.chart, Qt::Key_Backspace);
         EXPECT_FALSE(f.chart->zoomed());
     }},
    {"Backspace after a restore returns to the view before it",
     [](MouseChart& f) {
         const ChartView boxed = zoomIntoBox(f);
         key(f.chart, Qt::Key_Home);
         EXPECT_FALSE(f.chart->zoomed());
         // The restore is a step of its own, so the first Backspace undoes Home and the second
         // undoes the box.
         key(f.chart, Qt::Key_Backspace);
         EXPECT_EQ(shown(f), boxed);
         key(f.chart, Qt::Key_Backspace);
         EXPECT_FALSE(f.chart->zoomed());
     }},
    {"the arrow keys pan by a tenth of the view",
     [](MouseChart& f) {
         key(f.chart, Qt::Key_Right);
         EXPECT_EQ(shown(f), (ChartView{{30, 330}, {-4, 4}}));
         key(f.chart, Qt::Key_Up);
         // A tenth of the Y span of 8 is 0.8, which has no exact binary form, hence the tolerance
         // here and not for X.
         expectNear(shown(f).y, {-3.2, 4.8}, 1e-12);
         key(f.chart, Qt::Key_Left);
         key(f.chart, Qt::Key_Down);
         expectNear(shown(f).x, kAutomatic.x, 1e-12);
         expectNear(shown(f).y, kAutomatic.y, 1e-12);
     }},
    {"+, = and - zoom about the centre",
     [](MouseChart& f) {
         // Shift comes with "+" on many keyboards and must not limit the zoom to Y as it does for
         // the wheel. About the centre at 150, 0.85 of 300 leaves 127.5 on each side.
         key(f.chart, Qt::Key_Plus, Qt::ShiftModifier);
         expectNear(shown(f).x, {22.5, 277.5}, 1e-9);
         expectNear(shown(f).y, {-3.4, 3.4}, 1e-12);
         key(f.chart, Qt::Key_Minus);
         expectNear(shown(f).x, kAutomatic.x, 1e-9);
         key(f.chart, Qt::Key_Equal);
         expectNear(shown(f).x, {22.5, 277.5}, 1e-9);
     }},
    {"hovering over a point reads it out",
     [](MouseChart& f) {
         const QPointF p = pixelOf(f, *f.series1, 1);
         EXPECT_EQ(hover(f, p), QStringLiteral("Series1\nX: 1\nY: 0.279025894976501"));
         // A few pixels off still finds it.
         EXPECT_EQ(hover(f, p + QPointF(0, -3)), hover(f, p));
         f.chart->setDecimalSeparator(',');
         EXPECT_EQ(hover(f, pixelOf(f, *f.series3, 200)),
                   QStringLiteral("Series3\nX: 200\nY: -3,75877048314363"));
     }},
    {"nothing is read out far from the data",
     [](MouseChart& f) {
         // Series1 crosses zero at 135 and 180, Series2 stands at 2, Series3 at -3.46.
         EXPECT_EQ(hover(f, f.before.mapping.toPixelF(157, 0)), QString());
         EXPECT_EQ(hover(f, f.before.legend.center()), QString());
     }},
    {"Ctrl+C copies the picture",
     [](MouseChart& f) {
         // An image left by an earlier copy could otherwise pass the checks.
         QGuiApplication::clipboard()->clear();
         key(f.chart, Qt::Key_C, Qt::ControlModifier);
         const QImage copied = QGuiApplication::clipboard()->image();
         // The picture is in device pixels while the layout is in logical ones: at a ratio of 2
         // both the size and the plot's rectangle double.
         EXPECT_EQ(copied.size(), f.size * f.chart->devicePixelRatioF());
         const QRect plot(f.before.plot.topLeft() * f.chart->devicePixelRatioF(),
                          f.before.plot.size() * f.chart->devicePixelRatioF());
         EXPECT_GT(countColor(copied, plot, clRed), 100);
         EXPECT_FALSE(f.chart->zoomed());
     }},
};

}  // namespace

TEST(ChartNavigation, MouseAndKeys) {
    for (const NavCase& c : kNavCases) {
        SCOPED_TRACE(c.name);
        MouseChart f;
        c.run(f);
    }
    QToolTip::hideText();
}

TEST(ChartNavigation, KeysTheChartDoesNotUseStayWithTheWindow) {
    MouseChart f;
    for (auto [k, mods] : {std::pair{Qt::Key_F, Qt::AltModifier},
                           {Qt::Key_Left, Qt::AltModifier},
                           {Qt::Key_Escape, Qt::NoModifier},
                           {Qt::Key_Return, Qt::NoModifier}}) {
        // A QKeyEvent starts out accepted, and Qt passes it on to the parent widget only when the
        // receiver ignores it. If the chart accepted Alt+Left, the window would not get it.
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(f.chart, &e);
        EXPECT_FALSE(e.isAccepted()) << k;
    }
    EXPECT_FALSE(f.chart->zoomed());
    EXPECT_EQ(f.chart->focusPolicy(), Qt::StrongFocus);
}

TEST(ChartNavigation, PanningShowsAClosedHand) {
    MouseChart f;
    send(f.chart, QEvent::MouseButtonPress, f.at(0.5, 0.5), Qt::RightButton, Qt::RightButton);
    send(f.chart, QEvent::MouseMove, f.at(0.6, 0.5), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(f.chart->cursor().shape(), Qt::ClosedHandCursor);
    send(f.chart, QEvent::MouseButtonRelease, f.at(0.6, 0.5), Qt::RightButton, Qt::NoButton);
    // The attribute matters beyond the shape: a widget with a cursor of its own stops using its
    // parent's.
    EXPECT_FALSE(f.chart->testAttribute(Qt::WA_SetCursor));

    // A cursor of the chart's own comes back after the pan, and stays through a right click.
    f.chart->setCursor(Qt::CrossCursor);
    drag(f.chart, Qt::RightButton, f.at(0.5, 0.5), f.at(0.4, 0.5));
    EXPECT_EQ(f.chart->cursor().shape(), Qt::CrossCursor);
    click(f.chart, Qt::RightButton, f.at(0.5, 0.5));
    EXPECT_EQ(f.chart->cursor().shape(), Qt::CrossCursor);
    // The right click can open the chart's menu, which would otherwise stay open past the checks.
    if (auto* menu = f.chart->findChild<QMenu*>())
        menu->hide();
}
