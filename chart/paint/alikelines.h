#pragma once

#include <QLine>
#include <QPainter>
#include <QPen>
#include <vector>

// Lines of one pen through pixel centres, each from the centre of its first pixel to that of its
// last, as a grid draws them: on a raster device, where they are all horizontal and of one
// length, a dashed or dotted pen's line is drawn once and copied. The raster engine gives each
// dot a span of its own, a copy one span; the pixels are the same.
void drawAlikeLines(QPainter& painter, const QPen& pen, const std::vector<QLine>& lines);
