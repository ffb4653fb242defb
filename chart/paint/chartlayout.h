#pragma once

#include <QLine>
#include <QRect>
#include <QRectF>
#include <QString>
#include <vector>

#include "chart/paint/legend.h"
#include "chart/paint/scene.h"
#include "chart/view/axisscale.h"
#include "chart/view/chartmapping.h"
#include "chart/view/chartsettings.h"

// A text to draw turned by `angle` degrees (counter-clockwise) about the centre of `box`, the
// bounding box of the turned text.
struct PlacedText {
    QString text;
    QRectF box;
    int angle = 0;
};

struct AxisLayout {
    TChartAxis settings{};  // pens and fonts
    bool vertical = false;
    QLine line{};
    AxisTicks ticks{};
    std::vector<double> tickPixels{};  // where each tick meets the axis, along it
    std::vector<PlacedText> labels{};  // never overlapping; a label that would is left out
    PlacedText scale{};  // the ticks' factor and offset beside the axis' end; empty without
    PlacedText title{};  // empty text without a caption
};

struct LegendRowLayout {
    LegendEntry entry;
    QLine symbol;
    QRectF text;
};

// Where everything of a chart goes inside `bounds`, in logical pixels.
struct ChartLayout {
    QRect bounds;
    std::vector<PlacedText> titleLines;
    QRect plot;  // empty when the chart is too small for one
    ChartMapping mapping;
    // Bottom and left; a chart without series also has a top and a right axis, drawn with the
    // bottom and left axes' settings.
    std::vector<AxisLayout> axes;
    QRect legend;  // empty without legend
    std::vector<LegendRowLayout> legendRows;
};

ChartLayout layOutChart(const ChartScene& scene, const QRect& bounds);
