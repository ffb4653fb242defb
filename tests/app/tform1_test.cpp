/*
 * These tests build the real main window and check its global pointer, placement, menu, initial
 * curves and use of the decimal separator. Most take the window from the FormTest fixture; the
 * lifetime tests make their own, since they depend on what holds before its construction or after
 * its destruction. Layout is measured only after show() and a round of events. The separator and
 * the C locale are global to the process, so tests that change them set them again at the end.
 */
#include "app/tform1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <random>

#include "chart/tchart.h"
#include "chart/tchartseries.h"
#include "chart/view/numberformat.h"
#include "chartfile/numbertext/decimalseparator.h"
#include "chartfile/numbertext/numbertext.h"
#include "formfixture.h"
#include "printers.h"

namespace {

using WindowTest = FormTest;

TEST_F(WindowTest, IsTheGlobalMainWindow) {
    EXPECT_EQ(Form1, &form());
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Test vemolin..."));
    const Qt::WindowFlags flags = form().windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
}

TEST(WindowLifetime, GlobalClearedWithTheWindow) {
    {
        // The inner block destroys the window before the pointer is looked at again.
        TForm1 form;
        EXPECT_EQ(Form1, &form);
    }
    EXPECT_EQ(Form1, nullptr);
}

TEST(WindowLifetime, ChartsStartWithTheSeparatorInForce) {
    const char before = chartfile::DecimalSeparator;
    // Set before the window is constructed, because the charts take the separator over at that
    // point. The checks that follow are EXPECTs, which go on after a failure, so the old value is
    // put back in any case.
    chartfile::DecimalSeparator = ',';
    TForm1 form;
    EXPECT_EQ(form.Chart1->separators().Decimal, ',');
    EXPECT_EQ(form.Chart2->separators().Decimal, ',');
    chartfile::DecimalSeparator = before;
}

TEST_F(WindowTest, StandsAtItsPlaceWithItsOuterSize) {
    form().show();
    QApplication::processEvents();
    // frameGeometry() counts the title bar and borders, so 600 x 800 is the outer size; the client
    // area is smaller wherever the platform draws a frame.
    EXPECT_EQ(form().frameGeometry(), QRect(442, 49, 600, 800));
}

// Positions in the window's coordinates, so the menu bar's height is part of the check.
QRect inWindow(const QWidget& w, const QWidget& window) {
    // mapTo() needs w to be a descendant of window. The size is w's own, and only the corner is
    // translated.
    return QRect(w.mapTo(&window, QPoint(0, 0)), w.size());
}

TEST_F(WindowTest, UpperChartKeeps400PixelsAndTheLowerTakesTheRest) {
    form().show();
    QApplication::processEvents();
    const int menu = form().menuBar()->height();
    ASSERT_GT(menu, 0);
    QSize client = form().size();
    EXPECT_EQ(inWindow(*form().Chart1, form()), QRect(0, menu, client.width(), 400));
    // With a client height of 770 and a menu of 22, for example, the lower chart starts at 422 and
    // is 348 high, ending exactly at the bottom edge.
    EXPECT_EQ(inWindow(*form().Chart2, form()),
              QRect(0, menu + 400, client.width(), client.height() - menu - 400));

    // The window grows by 150 across and 200 down. Both charts get the width, but the whole 200
    // must go to the lower one.
    client += QSize(150, 200);
    form().resize(client);
    QApplication::processEvents();
    EXPECT_EQ(inWindow(*form().Chart1, form()), QRect(0, menu, client.width(), 400));
    EXPECT_EQ(inWindow(*form().Chart2, form()),
              QRect(0, menu + 400, client.width(), client.height() - menu - 400));
}

TEST_F(WindowTest, MenuHasFileWithSaveThenLoadFirst) {
    QMenuBar* bar = form().menuBar();
    EXPECT_EQ(bar, form().MainMenu1);
    const QList<QAction*> top = bar->actions();
    // This has to be an ASSERT, as top[0] is read next.
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&File"));
    QMenu* file = top[0]->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file, form().File1);

    const QList<QAction*> all = file->actions();
    // The count takes in the separator and the submenu, as both are actions of the menu too.
    ASSERT_EQ(all.size(), 7);
    const QList<QAction*> items = all.mid(0, 2);
    EXPECT_EQ(items[0], form().Save1);
    EXPECT_EQ(items[1], form().Load1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Save"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Load"));
    for (QAction* item : items) {
        EXPECT_FALSE(item->isSeparator());
        EXPECT_TRUE(item->shortcuts().isEmpty()) << item->text().toStdString();
        EXPECT_EQ(item->menu(), nullptr);
    }
    // Then the commands for any delimited text file.
    EXPECT_TRUE(all[2]->isSeparator());
    EXPECT_EQ(all[3], form().Open1);
    EXPECT_EQ(all[3]->text(), QStringLiteral("Open\u2026"));
    EXPECT_EQ(all[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // A submenu stands in the list as an action of its own, so it is recognised by its menu() and
    // not by comparing the action.
    EXPECT_EQ(all[4]->menu(), form().OpenRecent1);
    EXPECT_EQ(all[5], form().Reload1);
    EXPECT_EQ(all[5]->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(all[6], form().Follow1);
    EXPECT_TRUE(all[6]->isCheckable());
}

TEST_F(WindowTest, UpperChartHoldsTheFilledCurvesBeforeTheFirstShow) {
    TChart& chart = *form().Chart1;
    // The window has not been shown yet, so the curves must come from its construction.
    ASSERT_EQ(chart.SeriesCount(), 3);
    TFastLineSeries* const series[] = {form().Series1, form().Series2, form().Series3};
    const char* const names[] = {"Series1", "Series2", "Series3"};
    const TColor colors[] = {clRed, clGreen, clYellow};
    const int widths[] = {2, 1, 3};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(names[k]);
        TChartSeries* s = series[k];
        EXPECT_EQ(chart.Series(k), s);
        EXPECT_EQ(s->parent(), &form()) << "owned by the window";
        EXPECT_EQ(s->objectName(), QString::fromLatin1(names[k]));
        EXPECT_EQ(s->SeriesColor(), colors[k]);
        // The series colour and the pen colour are read separately; both must have been set.
        EXPECT_EQ(s->LinePen().Color, colors[k]);
        EXPECT_EQ(s->LinePen().Width, widths[k]);
        EXPECT_EQ(s->Count(), 301u);
    }
    EXPECT_EQ(form().Chart2->SeriesCount(), 0);

    form().show();  // the creation event does not run again
    EXPECT_EQ(form().Series1->Count(), 301u);
}

TEST_F(WindowTest, LocaleChangeReadsTheSeparatorAgain) {
    const char before = chartfile::DecimalSeparator;
    chartfile::DecimalSeparator = '#';  // never a locale's
    // The global and both charts get the mark separately, so each check below fails unless that
    // very place was written again.
    form().Chart1->setDecimalSeparator('#');
    form().Chart2->setDecimalSeparator('#');
    QEvent change(QEvent::LocaleChange);
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and the results can be read on the next line.
    QApplication::sendEvent(&form(), &change);
    EXPECT_EQ(chartfile::DecimalSeparator, chartfile::localeDecimalSeparator());
    EXPECT_EQ(form().Chart1->separators().Decimal, chartfile::DecimalSeparator);
    EXPECT_EQ(form().Chart2->separators().Decimal, chartfile::DecimalSeparator);
    chartfile::DecimalSeparator = before;
}

}  // namespace

// The charts write a value they read out, and a lone axis label, with the digits the chart file
// holds for it, also where those differ in the last digit from the exactly rounded value (the
// first value: exact rounding gives ...082), under any C library locale.
TEST_F(WindowTest, ALoneLabelShowsTheFileDigits) {
    // The function the window's own chart uses, so the test covers what is really drawn.
    const ValueText valueText = form().Chart2->scene().valueText;
    auto check = [&](double v) {
        // The label groups its digits with commas and the file does not, so they are removed
        // before comparing. A failing ASSERT leaves only this lambda, and the loop goes on with
        // the next value.
        QString label = formatAxisLabel(v, 0, {'.', ','}, valueText);
        label.remove(QLatin1Char(','));
        ASSERT_EQ(label.toStdString(), chartfile::numberToText(v, '.')) << std::hexfloat << v;
    };
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(locale);
        // setlocale() returns null for a locale that is not installed and leaves the current one
        // in force.
        if (!std::setlocale(LC_ALL, locale))
            continue;  // only "C" is sure to be there
        // The bit pattern names this one double exactly, with no rounding of a decimal literal in
        // between.
        check(std::bit_cast<double>(std::uint64_t{0x069B1B9E8B566EEE}));
        // Seeded anew inside the loop, so every locale is tried with the same values.
        std::mt19937_64 rng(20261222);
        std::uniform_real_distribution<double> mantissa(1, 10);
        std::uniform_int_distribution<int> exponent(-300, 300);
        for (int i = 0; i < 20000; ++i) {
            // Magnitudes lie between about 1e-300 and 1e301, inside the range of normal doubles,
            // so no zero, denormal or infinity comes up.
            const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
            check(i % 2 ? v : -v);
        }
    }
    std::setlocale(LC_ALL, "C");
}
