#pragma once

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <vector>

// A line of one pen as the raster engine draws it, from the centre of a pixel by `step` whole
// pixels: what a grid's lines of that pen and length each draw at their own place.
struct DrawnLine {
    QPen pen;
    QPoint step;
    QPoint corner;  // the strip's top left corner, from the line's first pixel
    QImage strip;   // the line in a transparent strip with room for its caps all round
    // Where every pixel of the strip is transparent or opaque: its opaque pixels, from the
    // strip's corner, and their values, which a dot's pixel takes whatever was there.
    bool opaque = false;
    std::vector<QPoint> dots;
    std::vector<QRgb> values;
};

// The lines a chart's grids and ticks drew, kept between frames: they stay of the same pen and
// length while the view moves, and drawing one costs more than writing its dots.
class DrawnLines {
  public:
    const DrawnLine& of(const QPen& pen, QPoint step);

  private:
    std::vector<DrawnLine> kept_;
};

// Lines of one pen through pixel centres, each from the centre of its first pixel to that of its
// last, as a grid, ticks or an axis line draw them: on a raster device, where they are all
// horizontal or all vertical and of one length, the pen's line is drawn once (or taken from `kept`)
// and its dots written into the image at each line's place, or, for a dashed or dotted pen, copied
// where the image cannot take them (horizontal lines only: a copy of a vertical one costs the
// engine a span per row, as its dots do). The pixels are the same.
void drawAlikeLines(QPainter& painter, const QPen& pen, const std::vector<QLine>& lines,
                    DrawnLines* kept = nullptr);
