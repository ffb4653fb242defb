// What a user of the chart meets beyond zoom and pan: restores that can be undone, drags that can
// be cancelled, the wheel over the axes, the chart menu, the legend's rows and the focus.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <functional>

#include "chart/destroyseries.h"
#include "chart/paint/charthit.h"
#include "chart/paint/readout.h"
#include "chartevents.h"

namespace {

// The axis ranges in data values. The member f.shown() of a MouseChart is something else: it gives
// a picture, to be compared pixel by pixel.
ChartView shown(const StyledChart& f) {
    return {*f.chart->bottomAxisRange(), *f.chart->leftAxisRange()};
}

// The automatic axes of an untouched MouseChart with its three series. The wheel test takes its
// spans from here: 300 wide and 8 high.
const ChartView kAutomatic{{0, 300}, {-4, 4}};

// Zooms into the middle half of the plot, dragging right and down, and returns the resulting
// ranges so that a test can check that Backspace leads back to them. It adds one step to the
// history.
ChartView zoomIntoBox(MouseChart& f) {
    drag(f.chart, Qt::LeftButton, f.at(0.25, 0.25), f.at(0.75, 0.75));
    EXPECT_TRUE(f.chart->zoomed());
    return shown(f);
}

// Finds the menu by its object name. The result is null when the chart has no such child;
// menuOpen() takes that as closed and closeMenu() does nothing.
QMenu* chartMenu(const TChart* chart) {
    return chart->findChild<QMenu*>(QStringLiteral("chartMenu"));
}

bool menuOpen(const TChart* chart) {
    const QMenu* m = chartMenu(chart);
    return m && m->isVisible();
}

void closeMenu(const TChart* chart) {
    if (QMenu* m = chartMenu(chart))
        m->hide();
}

// Opens the chart menu with a right click and triggers the entry `name`.
void chooseFromMenu(MouseChart& f, const QString& name) {
    // A failed ASSERT here leaves this helper alone; the calling test runs on and reports its own
    // failures after it.
    click(f.chart, Qt::RightButton, f.at(0.5, 0.5));
    ASSERT_TRUE(menuOpen(f.chart));
    QAction* a = chartMenu(f.chart)->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    // trigger() runs the action without closing the popup, so the menu is hidden first and cannot
    // stay open over the steps that follow.
    closeMenu(f.chart);
    a->trigger();
}

}  // namespace

TEST(ChartHistory, EveryRestoreIsOneStepBack) {
    // Each entry is a different way to the same result, run on a fresh chart so that its history
    // starts empty. The reverse drag goes up and to the left, from 0.5 to 0.4 in both directions.
    const std::pair<const char*, std::function<void(MouseChart&)>> restores[] = {
        {"Home", [](MouseChart& f) { key(f.chart, Qt::Key_Home); }},
        {"double click", [](MouseChart& f) { doubleClick(f.chart, f.at(0.5, 0.5)); }},
        {"middle click", [](MouseChart& f) { click(f.chart, Qt::MiddleButton, f.at(0.5, 0.5)); }},
        {"reverse drag",
         [](MouseChart& f) { drag(f.chart, Qt::LeftButton, f.at(0.5, 0.5), f.at(0.4, 0.4)); }},
        {"chart menu", [](MouseChart& f) { chooseFromMenu(f, QStringLiteral("restoreAxes")); }},
    };
    for (const auto& [name, restore] : restores) {
        SCOPED_TRACE(name);
        MouseChart f;
        const ChartView boxed = zoomIntoBox(f);
        restore(f);
        EXPECT_FALSE(f.chart->zoomed());
        EXPECT_TRUE(f.chart->canZoomBack());
        // Two steps lie in the history now, the box and the restore. The first Backspace undoes
        // the restore and shows the box again, the second undoes the box.
        key(f.chart, Qt::Key_Backspace);
        EXPECT_EQ(shown(f), boxed);
        key(f.chart, Qt::Key_Backspace);
        EXPECT_FALSE(f.chart->zoomed());
        EXPECT_FALSE(f.chart->canZoomBack());
        // Restoring the automatic axes that are already shown is no step.
        restore(f);
        EXPECT_FALSE(f.chart->canZoomBack());
    }
}

TEST(ChartHistory, AChartThatLosesItsLastSeriesStartsAgainOnItsAutomaticAxes) {
    MouseChart f;
    zoomIntoBox(f);
    // A pan on top of the box puts a second step into the history, so the reset has more than one
    // step to drop.
    key(f.chart, Qt::Key_Right);
    // The series are deleted directly, not through the chart, and the chart must still notice when
    // the last one goes.
    delete f.series1;
    EXPECT_TRUE(f.chart->zoomed()) << "two series are left";
    delete f.series2;
    delete f.series3;
    EXPECT_FALSE(f.chart->zoomed());
    EXPECT_FALSE(f.chart->canZoomBack());

    auto* s = f.add<TLineSeries>();
    s->AddXY(1000, 5);
    s->AddXY(2000, 7);
    // With an empty history Backspace must do nothing. A step left over from the deleted series
    // would show here as old ranges in place of the new data's 1000..2000 and 5..7.
    key(f.chart, Qt::Key_Backspace);
    EXPECT_EQ(shown(f), (ChartView{{1000, 2000}, {5, 7}}));

    // All at once, as Load takes them.
    f.chart->zoomTo({{1200, 1300}, {5, 6}});
    destroyAllSeries(*f.chart);
    EXPECT_FALSE(f.chart->zoomed());
    EXPECT_FALSE(f.chart->canZoomBack());
}

TEST(ChartDragCancel, EscapeOrTheOtherButtonLeavesTheViewAsBefore) {
    struct Case {
        const char* name;
        Qt::MouseButton button, other;  // other: Qt::NoButton for Escape
    };
    for (const Case c : {Case{"Escape during a box", Qt::LeftButton, Qt::NoButton},
                         Case{"right button during a box", Qt::LeftButton, Qt::RightButton},
                         Case{"Escape during a pan", Qt::RightButton, Qt::NoButton},
                         Case{"left button during a pan", Qt::RightButton, Qt::LeftButton}}) {
        SCOPED_TRACE(c.name);
        MouseChart f;
        const QImage before = f.shown();
        const QPoint from = f.at(0.3, 0.3), to = f.at(0.6, 0.7);
        send(f.chart, QEvent::MouseButtonPress, from, c.button, c.button);
        // The move goes far beyond a click's few pixels, so the band or the pan is under way when
        // the cancel comes.
        send(f.chart, QEvent::MouseMove, to, Qt::NoButton, c.button);
        if (c.other == Qt::NoButton) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(f.chart, &escape);
            EXPECT_TRUE(escape.isAccepted());
        } else {
            // The last argument holds the buttons that are down after the event: both on this
            // press, and the first one alone after the release that follows.
            send(f.chart, QEvent::MouseButtonPress, to, c.other, c.button | c.other);
            send(f.chart, QEvent::MouseButtonRelease, to, c.other, c.button);
        }
        // Compares pictures rather than ranges, so a rubber band left on the screen fails the test
        // as well as a moved view.
        EXPECT_EQ(f.shown(), before) << "no band, no pan";
        // The first button is still down after the cancel. The rest of its movement and its
        // release must have no effect: no new band, no pan, no step in the history and no menu.
        send(f.chart, QEvent::MouseMove, from, Qt::NoButton, c.button);
        send(f.chart, QEvent::MouseButtonRelease, from, c.button, Qt::NoButton);
        EXPECT_FALSE(f.chart->zoomed());
        EXPECT_FALSE(f.chart->canZoomBack());
        EXPECT_FALSE(menuOpen(f.chart)) << "the released right button was no click";
        // Qt sets this attribute in setCursor() and clears it in unsetCursor(), so it tells
        // whether the chart still has a cursor of its own.
        EXPECT_FALSE(f.chart->testAttribute(Qt::WA_SetCursor)) << "no closed hand left";
        // The next drag works as ever.
        zoomIntoBox(f);
        closeMenu(f.chart);
    }
}

TEST(ChartMouse, TheBoxStopsAtThePlotsEdges) {
    MouseChart f;
    const QPoint from = f.at(0.5, 0.5);
    const QRect& plot = f.before.plot;
    const ChartMapping& m = f.before.mapping;
    // Into the legend and below the bottom axis' labels.
    drag(f.chart, Qt::LeftButton, from, QPoint(f.before.legend.center().x(), f.size.height() - 1));
    // The drag starts in the middle and leaves the plot at the right and at the bottom. The start
    // therefore gives the lower X and the upper Y, and the plot's edges give 300 and -4.
    EXPECT_EQ(shown(f), (ChartView{{m.dataX(from.x()), 300}, {-4, m.dataY(from.y())}}));
    // The plot's last pixel column stands for exactly 300, which is why the stopped box can be
    // compared without a tolerance.
    EXPECT_EQ(m.dataX(plot.right()), 300);
}

TEST(ChartWheel, OverAnAxisZoomsThatAxisAloneAboutTheCursor) {
    MouseChart f;
    const QRect& plot = f.before.plot;
    const ChartMapping& m = f.before.mapping;
    // 10 px below the plot, among the labels of the bottom axis, at 30 % of the plot's width.
    const QPoint underBottom(f.at(0.3, 0).x(), plot.bottom() + 10);
    wheel(f.chart, underBottom, 120);
    // One notch of 120 towards the data narrows the span to 0.85 of itself, here from 300 to 255.
    EXPECT_NEAR(shown(f).x.Max - shown(f).x.Min, 300 * 0.85, 1e-9);
    // The value under the cursor before the zoom must still be under it afterwards; m is the
    // mapping from before the wheel turned.
    EXPECT_NEAR(f.layout().mapping.dataX(underBottom.x()), m.dataX(underBottom.x()), 1e-9);
    EXPECT_EQ(shown(f).y, kAutomatic.y);

    // Back to the automatic axes, so that the mapping m taken at the start holds for the second
    // half too.
    f.chart->restoreAutomaticAxes();
    const QPoint besideLeft(plot.left() - 6, f.at(0, 0.7).y());
    wheel(f.chart, besideLeft, -120);
    EXPECT_EQ(shown(f).x, kAutomatic.x);
    // A notch the other way divides by 0.85, so 8 becomes about 9.41 and a notch in and a notch
    // out cancel each other.
    EXPECT_NEAR(shown(f).y.Max - shown(f).y.Min, 8 / 0.85, 1e-12);
    EXPECT_NEAR(f.layout().mapping.dataY(besideLeft.y()), m.dataY(besideLeft.y()), 1e-12);

    // The legend and the margins leave the wheel to the window.
    f.chart->restoreAutomaticAxes();
    // The legend, the strip above the plot, and the corner below the left axis and beside the
    // bottom one, which belongs to neither.
    for (QPoint at : {f.before.legend.center(), QPoint(plot.center().x(), 1),
                      QPoint(plot.left() - 6, plot.bottom() + 10)}) {
        // Built by hand because the accepted flag is read afterwards: Qt passes an ignored wheel
        // event on to the parent widget.
        QWheelEvent e(at, f.chart->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.chart, &e);
        EXPECT_FALSE(e.isAccepted());
    }
    EXPECT_FALSE(f.chart->zoomed());
}

TEST(ChartHit, PartsOfTheLayout) {
    MouseChart f;
    const ChartLayout& l = f.before;
    const QRect& p = l.plot;
    struct Case {
        QPointF at;
        ChartPart part;
    };
    // A QRect's right() and bottom() name its last pixel, which reaches almost one unit further.
    // So right() + 0.9 is still in the plot, while bottom() + 1 already lies on the axis.
    for (const Case c : {Case{p.center(), ChartPart::Plot},
                         {QPointF(p.right() + 0.9, p.bottom() + 0.9), ChartPart::Plot},
                         {QPointF(p.left(), p.bottom() + 1), ChartPart::BottomAxis},
                         {QPointF(p.left() - 0.1, p.top()), ChartPart::LeftAxis},
                         {QPointF(p.left() - 1, p.bottom() + 1), ChartPart::None},
                         {QPointF(p.center().x(), p.top() - 1), ChartPart::None},
                         {l.legend.center(), ChartPart::Legend},
                         {QPointF(-1, p.center().y()), ChartPart::None}}) {
        EXPECT_EQ(chartPartAt(l, c.at), c.part) << c.at.x() << "," << c.at.y();
    }
    ASSERT_EQ(l.legendRows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(legendRowAt(l, l.legendRows[i].text.center()), i);
        // A row reaches over the legend's width and not just over its text, so a point at the
        // legend's left edge finds it too.
        EXPECT_EQ(legendRowAt(l, QPointF(l.legend.left() + 1, l.legendRows[i].text.top())), i);
    }
    // Half a pixel below the text of the third and last row there is no row left to find.
    EXPECT_EQ(legendRowAt(l, l.legendRows[2].text.bottomLeft() + QPointF(0, 0.5)), std::nullopt);
    EXPECT_EQ(legendRowAt(l, p.center()), std::nullopt);
}

TEST(ChartMenu, ARightClickOpensItARightDragPans) {
    MouseChart f;
    click(f.chart, Qt::RightButton, f.at(0.5, 0.5));
    ASSERT_TRUE(menuOpen(f.chart));
    QStringList texts;
    for (const QAction* a : chartMenu(f.chart)->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The shortcuts stand in the text itself, after a tab, which Qt menus show as a column of its
    // own.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Copy picture\tCtrl+C"),
                                  QStringLiteral("&Save picture as\u2026"), QStringLiteral("-"),
                                  QStringLiteral("&Restore automatic axes\tHome"),
                                  QStringLiteral("&Back\tBackspace")}));
    // Looks an entry up by object name and dereferences it unchecked, so the name must be one the
    // menu has.
    const auto enabled = [&](const char* name) {
        return chartMenu(f.chart)->findChild<QAction*>(QLatin1String(name))->isEnabled();
    };
    EXPECT_FALSE(enabled("restoreAxes")) << "the axes are automatic";
    EXPECT_FALSE(enabled("back"));
    closeMenu(f.chart);

    // A hand that moves 4 px still clicks; 5 px pan.
    drag(f.chart, Qt::RightButton, f.at(0.5, 0.5), f.at(0.5, 0.5) + QPoint(4, -4));
    // The move of (4, -4) is 8 px as a sum and about 5.7 px in a straight line, yet it is a click,
    // while (5, 0) pans. The limit of 5 px thus holds for each direction by itself.
    EXPECT_TRUE(menuOpen(f.chart));
    EXPECT_FALSE(f.chart->zoomed());
    closeMenu(f.chart);
    drag(f.chart, Qt::RightButton, f.at(0.5, 0.5), f.at(0.5, 0.5) + QPoint(5, 0));
    EXPECT_FALSE(menuOpen(f.chart));
    EXPECT_TRUE(f.chart->zoomed());

    // Off the plot a right click opens it too.
    click(f.chart, Qt::RightButton, QPoint(f.before.plot.center().x(), f.size.height() - 3));
    ASSERT_TRUE(menuOpen(f.chart));
    // The pan just made is what enables both entries, in contrast to the check on the untouched
    // chart above.
    EXPECT_TRUE(enabled("restoreAxes"));
    EXPECT_TRUE(enabled("back"));
    closeMenu(f.chart);
    chooseFromMenu(f, QStringLiteral("back"));
    EXPECT_FALSE(f.chart->zoomed());

    // From the keyboard: the menu key, Shift+F10.
    const QPoint centre = f.chart->rect().center();
    // A context menu event with the keyboard as its reason comes without any mouse press, so the
    // chart must open the menu from the event alone.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, centre, f.chart->mapToGlobal(centre));
    QCoreApplication::sendEvent(f.chart, &menuKey);
    EXPECT_TRUE(menuOpen(f.chart));
    closeMenu(f.chart);
    key(f.chart, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menuOpen(f.chart));
    closeMenu(f.chart);
}

TEST(ChartLegend, AClickOnARowHidesAndShowsItsSeries) {
    MouseChart f;
    const LegendRowLayout row = f.before.legendRows[0];  // Series1, red
    const QRect plot = f.before.plot;
    // The symbol is a line, so its area is widened by one pixel above and below to take in the
    // thickness of the stroke.
    const QRect symbol(row.symbol.p1() - QPoint(0, 1), row.symbol.p2() + QPoint(0, 1));
    ASSERT_GT(countColor(f.render(), plot, clRed), 100);
    // Near the top of Series1, far from the others.
    const QPointF p1 =
        f.before.mapping.toPixelF(f.series1->XValues()[22], f.series1->YValues()[22]);
    // Makes sure that the point is read out as Series1 while it is visible; without this the check
    // after hiding would prove nothing.
    ASSERT_EQ(pointNear(f.chart->scene(), f.before.mapping, p1)->series, 0);

    click(f.chart, Qt::LeftButton, row.text.center().toPoint());
    EXPECT_FALSE(f.series1->Visible());
    const QImage hidden = f.render();
    EXPECT_EQ(countColor(hidden, plot, clRed), 0);
    EXPECT_EQ(countColor(hidden, symbol, clRed), 0);
    EXPECT_GT(countColor(hidden, symbol, clGray), 0) << "the row stays, grey";
    // The row keeps its place in the layout, so a second click on the same spot can show the
    // series again.
    EXPECT_EQ(f.layout().legendRows.size(), 3u);
    // Series2 and Series3 alone set the automatic axes; Series1 reads nothing out.
    EXPECT_EQ(f.chart->leftAxisRange(),
              unite(finiteYRange(f.series2->Points()), finiteYRange(f.series3->Points())));
    const ChartScene scene = f.chart->scene();
    const auto near = pointNear(scene, f.layout().mapping, p1);
    // Finding nothing is fine, and so is a point of another series.
    EXPECT_TRUE(!near || near->series != 0);

    click(f.chart, Qt::LeftButton, row.text.center().toPoint());
    EXPECT_TRUE(f.series1->Visible());
    EXPECT_GT(countColor(f.render(), plot, clRed), 100);
    EXPECT_EQ(f.chart->leftAxisRange(), kAutomatic.y);

    // A double click on a row is two clicks, and no restore.
    const ChartView boxed = zoomIntoBox(f);
    // The two clicks hide Series2 and show it again. The view must stay at the box, since a double
    // click inside the plot would restore the axes.
    doubleClick(f.chart, f.before.legendRows[1].text.center().toPoint());
    EXPECT_TRUE(f.series2->Visible());
    EXPECT_EQ(shown(f), boxed);
}

TEST(ChartLegend, WithOneSeriesEveryRowStandsForIt) {
    StyledChart f;
    auto* s = f.add<TLineSeries>();
    for (int i = 0; i < 5; ++i)
        s->AddXY(i, i * i);
    // With a single series the legend has a row for each point, here five, instead of one for each
    // series.
    const ChartLayout l = f.layout();
    ASSERT_EQ(l.legendRows.size(), 5u);
    click(f.chart, Qt::LeftButton, l.legendRows[3].text.center().toPoint());
    EXPECT_FALSE(s->Visible());
    // The squares run from 0 to 16. With no visible series left to set the axes, the hidden one
    // still does.
    EXPECT_EQ(f.chart->leftAxisRange(), (AxisRange{0, 16})) << "the hidden series' range";
    EXPECT_EQ(f.layout().legendRows.size(), 5u);
}

// Hiding every series keeps the axes as they were, with their labels; the view still zooms, and
// Backspace and the restores work.
TEST(ChartLegend, WithEverySeriesHiddenTheAxesStayAndTheHistoryWorks) {
    MouseChart f;
    const ChartView boxed = zoomIntoBox(f);
    for (TFastLineSeries* s : {f.series1, f.series2, f.series3})
        s->setVisible(false);
    // Hiding series, unlike deleting the last of them, leaves the zoom and its history alone.
    EXPECT_EQ(shown(f), boxed);
    key(f.chart, Qt::Key_Home);
    EXPECT_FALSE(f.chart->zoomed());
    EXPECT_EQ(shown(f), kAutomatic) << "the automatic axes of all the series";
    const ChartLayout layout = f.layout();
    ASSERT_EQ(layout.axes.size(), 2u);
    for (const AxisLayout& axis : layout.axes)
        EXPECT_GE(axis.labels.size(), 3u);

    // From here on the box stays the lowest step. Home, \"+\" and the double click each add one on
    // top, and a Backspace takes it off again; the last Backspace removes the box itself.
    key(f.chart, Qt::Key_Backspace);
    EXPECT_EQ(shown(f), boxed) << "back to the box";
    key(f.chart, Qt::Key_Plus);
    EXPECT_NE(shown(f), boxed);
    key(f.chart, Qt::Key_Backspace);
    EXPECT_EQ(shown(f), boxed);
    doubleClick(f.chart, f.at(0.5, 0.5));
    EXPECT_FALSE(f.chart->zoomed());
    key(f.chart, Qt::Key_Backspace);
    EXPECT_EQ(shown(f), boxed);
    key(f.chart, Qt::Key_Backspace);
    EXPECT_FALSE(f.chart->zoomed());
    EXPECT_FALSE(f.chart->canZoomBack());
}

TEST(ChartFocus, AFrameAtTheEdgeShowsTheFocusAndTabMovesIt) {
    QWidget window;
    window.resize(592, 800);
    auto* upper = new TChart(&window);
    auto* lower = new TChart(&window);
    upper->setGeometry(0, 0, 592, 400);
    lower->setGeometry(0, 400, 592, 400);
    window.show();
    // A widget has the focus only in the active window, so the window is activated before
    // setFocus() is checked.
    QApplication::setActiveWindow(&window);
    lower->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(lower->hasFocus());
    // The upper chart is grabbed while the lower one has the focus, as the picture without a frame
    // to compare with.
    const QImage without = upper->grab().toImage();

    upper->setFocus();
    QApplication::processEvents();
    const QImage with = upper->grab().toImage();
    ASSERT_EQ(with.size(), without.size());
    int differ = 0, inside = 0;
    const qreal dpr = upper->devicePixelRatioF();
    // The inside of the picture in device pixels, without a border of one logical pixel. At a
    // density of 2, the 1184x800 picture loses 2 pixels on each side.
    const QRect edge = QRect(QPoint(0, 0), upper->size() * dpr).adjusted(dpr, dpr, -dpr, -dpr);
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++differ;
                inside += edge.contains(x, y);
            }
        }
    }
    // The pixels of a ring one device pixel wide, each corner counted once: 2 * (592 + 400) - 4 =
    // 1980 at density 1. A denser screen may change more.
    EXPECT_GE(differ, 2 * (with.width() + with.height()) - 4) << "all round the edge";
    EXPECT_EQ(inside, 0) << "the picture itself stays";

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(upper, &tab);
    EXPECT_TRUE(lower->hasFocus());
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so it is sent that way and must lead
    // back to the upper chart.
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::sendEvent(lower, &backtab);
    EXPECT_TRUE(upper->hasFocus());
}
