#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <functional>
#include <optional>
#include <vector>

#include "chart/paint/chartlayout.h"
#include "chart/paint/scene.h"

// The legend's finished pixels from the last frame that drew it onto an image, with everything
// those pixels came from. The legend does not depend on the view: while the chart is zoomed or
// panned, the same legend is drawn again and again, and with a row per point its texts cost
// more than the rest of a small frame.
//
// The pixels are the target's own, read back right after the legend was drawn there, so a copy
// is the drawing itself only where everything that reached them is the same: the legend (rows,
// frame, fonts, colours), what lies under it (the panel's fill and the title before it), the
// image's format and device pixel ratio, where the painter's device transform puts it (a scale
// of exactly the ratio, then whole device pixels) and how the painter draws (render hints, no
// clip, composition or opacity of the caller's). Elsewhere (SVG, PDF, printers, scaled painters,
// other formats) the legend is drawn each time and nothing is kept.
class KeptLegend {
  public:
    // Draws the legend of `layout` with `draw`, or copies its pixels from the last frame where
    // they are certainly the same. The painter clips to the legend; `plainPainter` says that the
    // caller gave it no clip, composition, opacity or background mode of its own.
    void paint(QPainter& painter, const ChartScene& scene, const ChartLayout& layout,
               bool plainPainter, const std::function<void()>& draw);
    // Drops the pixels, as when the legend has gone.
    void discard();
    // Whether anything is kept, and whether the last legend painted was copied.
    bool holds() const { return key_.has_value(); }
    bool lastCopied() const { return lastCopied_; }

  private:
    struct Device {
        QImage::Format format = QImage::Format_Invalid;
        qreal ratio = 1;
        qreal dx = 0, dy = 0;  // the device transform's whole pixels, after the scale by `ratio`
        QPainter::RenderHints hints;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QRect pixels;  // the legend's device pixels on the image
        bool operator==(const Device&) const = default;
    };
    struct Key {
        Device device;
        ChartLook look;  // panel, outline, legend font, title font
        QRect legend;
        std::vector<LegendRowLayout> rows;
        std::vector<PlacedText> titleLines;
    };

    // The image the painter draws on, where the legend's pixels can be kept; none elsewhere.
    // `whole` tells whether every one of the legend's pixels is drawn this frame (no system clip
    // leaves some out, all of them inside the chart's fill).
    static std::optional<Device> deviceOf(QPainter& p, const ChartLayout& l, bool& whole);
    bool keeps(const Device& device, const ChartScene& scene, const ChartLayout& l) const;
    bool copyBack(QPainter& p) const;

    std::optional<Key> key_;
    QImage pixels_;  // device pixels, ratio 1, of the target's format
    bool lastCopied_ = false;
};
