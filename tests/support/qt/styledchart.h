#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include "chart/tchart.h"
#include "chart/tchartseries.h"

// The look the program gives its charts: black panel, clear back wall (its colour left unset, so
// the palette skips only the panel's black), one empty title line, silver axes, white Arial
// labels, left labels turned.
void styleAsProgram(TChart& chart);

// A chart styled as the program's views (black panel, clear back wall, one empty title line,
// silver axes, white Arial labels, left labels turned), with helpers to render it.
struct StyledChart {
    QWidget owner;
    TChart* chart = new TChart(&owner);
    QSize size{592, 400};

    StyledChart();

    template <typename Series>
    Series* add(const QString& name = {}, TColor color = clDefault) {
        auto* s = new Series(&owner);
        s->setObjectName(name);
        if (color != clDefault)
            s->setSeriesColor(color);
        s->setParentChart(chart);
        return s;
    }

    // Renders into an image of size x dpr device pixels with antialiasing off.
    QImage render(qreal dpr = 1) const;
    // What the window shows of the chart (rubber band and focus frame included), scaled to one
    // device pixel per logical pixel.
    QImage shown() const;
    ChartLayout layout() const { return chart->layoutFor(QRect(QPoint(0, 0), size)); }
};

// The upper chart of the window: Series1..3 in red, green and yellow with the sample curves.
struct SampleChart : StyledChart {
    TFastLineSeries* series1 = add<TFastLineSeries>(QStringLiteral("Series1"), clRed);
    TFastLineSeries* series2 = add<TFastLineSeries>(QStringLiteral("Series2"), clGreen);
    TFastLineSeries* series3 = add<TFastLineSeries>(QStringLiteral("Series3"), clYellow);
    SampleChart();
};

TColor colorAt(const QImage& image, int x, int y);
// Device pixels of exactly `color` inside `rect` (device coordinates).
int countColor(const QImage& image, const QRect& rect, TColor color);
// Device pixels inside `rect` of any colour but `background`.
int countNot(const QImage& image, const QRect& rect, TColor background);
