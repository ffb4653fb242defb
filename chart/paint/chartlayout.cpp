#include "chart/paint/chartlayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/paint/charttexts.h"
#include "chart/view/numberformat.h"

namespace {

constexpr int kMargin = 4;         // between the panel's edge and anything drawn
constexpr int kGap = 3;            // between an axis (or its ticks) and its labels
constexpr double kLabelSpace = 8;  // at least between neighbouring labels
constexpr int kRightRoom = 12;     // right of a plot without legend, for the last label
constexpr int kLegendGap = 10;     // between the plot and the legend
constexpr int kLegendPad = 3;      // inside the legend's frame
constexpr int kSymbolLength = 16;
constexpr int kSymbolGap = 4;

// The extents of a turned text's bounding box along and across an axis.
struct Extent {
    double along = 0, across = 0;
};

Extent extentOf(QSizeF text, int angle, bool vertical) {
    const double a = angle * std::numbers::pi / 180;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const double w = text.width() * c + text.height() * s;  // horizontal extent
    const double h = text.width() * s + text.height() * c;  // vertical extent
    return vertical ? Extent{h, w} : Extent{w, h};
}

class AxisText {
  public:
    AxisText(FontTexts& font, const TChartAxis& axis, bool vertical)
        : font_(font), axis_(axis), vertical_(vertical) {}

    Extent extent(const QString& text) const {
        return extentOf(QSizeF(font_.width(text), font_.height()), axis_.LabelsAngle, vertical_);
    }
    double height() const { return font_.height(); }
    const FontTexts* font() const { return &font_; }
    int angle() const { return axis_.LabelsAngle; }
    bool vertical() const { return vertical_; }
    double width(const QString& text) const { return font_.width(text); }

    // A label's extent along the axis, with the space to the next label, for the choice of ticks.
    double alongExtent(const QString& label) const {
        return extentOf(QSizeF(font_.labelWidth(label), font_.height()), axis_.LabelsAngle,
                        vertical_)
                   .along +
               kLabelSpace;
    }
    double acrossExtent(const AxisTicks& t) const {
        double widest = 0;
        for (const QString& label : t.labels)
            widest = std::max(widest, extent(label).across);
        return widest;
    }

  private:
    FontTexts& font_;
    const TChartAxis& axis_;
    bool vertical_;
};

double titleHeight(ChartTexts& texts, const TAxisTitle& title) {
    if (title.Caption.isEmpty())
        return 0;
    return texts.of(title.Font).height() + kGap;
}

// The labels of the axis' ticks, each box placed by `place` from its extent and the tick's pixel,
// then shifted into [lo, hi] along the axis; one that would overlap the last kept is left out.
template <typename Place>
std::vector<PlacedText> placeLabels(const AxisText& text, const AxisLayout& axis, double lo,
                                    double hi, Place place) {
    std::vector<PlacedText> out;
    QRectF last;
    for (std::size_t i = 0; i < axis.ticks.values.size(); ++i) {
        PlacedText t{axis.ticks.labels[i], {}, axis.settings.LabelsAngle};
        const Extent e = text.extent(t.text);
        QRectF box = place(e, axis.tickPixels[i]);
        if (axis.vertical) {
            box.moveTop(std::clamp(box.top(), lo, std::max(lo, hi - box.height())));
        } else {
            box.moveLeft(std::clamp(box.left(), lo, std::max(lo, hi - box.width())));
        }
        if (!out.empty() && box.intersects(last))
            continue;
        t.box = last = box;
        out.push_back(t);
    }
    return out;
}

// Title lines, an empty one included, each take a line of the title font; returns the top of
// what comes below them.
double layOutTitle(ChartTexts& texts, const TChartTitle& title, ChartLayout& l) {
    double top = l.bounds.top() + kMargin;
    const double line = texts.of(title.Font).height();
    for (const QString& text : title.Text) {
        l.titleLines.push_back({text, QRectF(l.bounds.left(), top, l.bounds.width(), line), 0});
        top += line;
    }
    if (!title.Text.isEmpty())
        top += kGap;
    return top;
}

void layOutLegend(const ChartScene& scene, ChartTexts& texts, ChartLayout& l, int top) {
    FontTexts& font = texts.of(scene.look.BottomAxis.LabelsFont);
    const int rowHeight = static_cast<int>(std::ceil(font.height())) + 1;
    const int room = l.bounds.bottom() - kMargin - top - 2 * kLegendPad + 1;
    const std::vector<LegendEntry> entries = legendEntries(scene, room / rowHeight);
    if (entries.empty())
        return;

    double textWidth = 0;
    for (const LegendEntry& e : entries)
        textWidth = std::max(textWidth, font.width(e.text));
    const int natural =
        2 * kLegendPad + kSymbolLength + kSymbolGap + static_cast<int>(std::ceil(textWidth));
    const int width = std::min(natural, l.bounds.width() / 2);
    const int height = 2 * kLegendPad + static_cast<int>(entries.size()) * rowHeight;
    l.legend = QRect(l.bounds.right() - kMargin - width + 1, top, width, height);

    int y = top + kLegendPad;
    for (const LegendEntry& e : entries) {
        const int x = l.legend.left() + kLegendPad;
        const int mid = y + rowHeight / 2;
        l.legendRows.push_back({e, QLine(x, mid, x + kSymbolLength - 1, mid),
                                QRectF(x + kSymbolLength + kSymbolGap, y, textWidth, rowHeight)});
        y += rowHeight;
    }
}

// The bottom labels' height depends on their text only when they are turned.
double bottomLabelHeight(const AxisText& text, const TChartAxis& axis, const AxisTicks& ticks) {
    if (axis.LabelsAngle % 180 == 0)
        return text.height();
    return text.acrossExtent(ticks);
}

// The ticks of an axis `length` pixels long, its labels measured in this text (the scored choice
// of chart/scale, through chooseAxisTicks). A number axis reuses the chart's last choice for it
// while what that was chosen from is the same.
AxisTicks ticksAlong(const AxisText& text, const ChartScene& scene, std::optional<AxisRange> range,
                     double length, AxisKind kind = AxisKind::Number) {
    if (!range || length <= 0)
        return {};
    KeptTicks* kept = scene.texts && kind == AxisKind::Number
                          ? &scene.texts->keptTicks(text.vertical())
                          : nullptr;
    if (kept && kept->font == text.font() && kept->angle == text.angle() && kept->range == *range &&
        kept->length == length && kept->separators == scene.separators)
        return kept->ticks;
    AxisTicks ticks = chooseAxisTicks(
        *range, length, [&](const QString& label) { return text.alongExtent(label); },
        scene.separators, scene.valueText, kind);
    if (kept && ticks.step != 0)
        *kept = {text.font(), text.angle(), *range, length, scene.separators, ticks};
    return ticks;
}

// A line of text for the ticks' factor and offset, where the axis has them.
double scaleLineHeight(const AxisText& text, const AxisTicks& ticks) {
    return ticks.scale.isEmpty() ? 0 : text.height();
}

void layOutBottomAxis(AxisLayout& bottom, const AxisText& text, const ChartLayout& l,
                      double labelTop) {
    for (double v : bottom.ticks.values)
        bottom.tickPixels.push_back(static_cast<double>(l.mapping.pixelX(v)));
    const double labelRight = l.legend.isEmpty() ? l.bounds.right() + 1 : l.legend.left();
    bottom.labels = placeLabels(
        text, bottom, l.bounds.left(), labelRight,
        [&](Extent e, double px) { return QRectF(px - e.along / 2, labelTop, e.along, e.across); });
    // Below the labels, ending where the axis ends.
    if (!bottom.ticks.scale.isEmpty()) {
        const double w = text.width(bottom.ticks.scale);
        const double top = labelTop + bottomLabelHeight(text, bottom.settings, bottom.ticks);
        bottom.scale = {bottom.ticks.scale, QRectF(l.plot.right() + 1 - w, top, w, text.height()),
                        0};
    }
}

void layOutLeftAxis(AxisLayout& left, const AxisText& text, const ChartLayout& l, double labelTop) {
    for (double v : left.ticks.values)
        left.tickPixels.push_back(static_cast<double>(l.mapping.pixelY(v)));
    const double labelEnd = l.plot.left() - std::max(0, left.settings.TickLength) - kGap;
    // Above the bottom labels, which reach left of the plot's corner.
    left.labels = placeLabels(text, left, l.bounds.top(), labelTop, [&](Extent e, double py) {
        return QRectF(labelEnd - e.across, py - e.along / 2, e.across, e.along);
    });
    // Above the plot's top left corner, right of the labels' column.
    if (!left.ticks.scale.isEmpty()) {
        const double w = text.width(left.ticks.scale), h = text.height();
        left.scale = {left.ticks.scale, QRectF(l.plot.left(), l.plot.top() - kGap - h, w, h), 0};
    }
}

void layOutAxisTitles(ChartTexts& texts, AxisLayout& bottom, AxisLayout& left,
                      const ChartLayout& l) {
    if (!bottom.settings.Title.Caption.isEmpty()) {
        const double h = titleHeight(texts, bottom.settings.Title) - kGap;
        bottom.title = {
            bottom.settings.Title.Caption,
            QRectF(l.plot.left(), l.bounds.bottom() - kMargin - h + 1, l.plot.width(), h), 0};
    }
    if (!left.settings.Title.Caption.isEmpty()) {
        const double w = titleHeight(texts, left.settings.Title) - kGap;
        left.title = {left.settings.Title.Caption,
                      QRectF(l.bounds.left() + kMargin, l.plot.top(), w, l.plot.height()), 90};
    }
}

// A chart without series also has a top and a right axis, drawn with the bottom and left axes'
// settings.
void addFrameAxes(const ChartLook& look, ChartLayout& l) {
    l.axes.push_back({.settings = look.BottomAxis,
                      .vertical = false,
                      .line = QLine(l.plot.topLeft(), l.plot.topRight())});
    l.axes.push_back({.settings = look.LeftAxis,
                      .vertical = true,
                      .line = QLine(l.plot.topRight(), l.plot.bottomRight())});
}

}  // namespace

ChartLayout layOutChart(const ChartScene& scene, const QRect& bounds) {
    const ChartLook& look = scene.look;
    ChartLayout l;
    l.bounds = bounds;
    ChartTexts frameTexts;
    ChartTexts& texts = scene.texts ? *scene.texts : frameTexts;
    const AxisText bottomText(texts.of(look.BottomAxis.LabelsFont), look.BottomAxis, false);
    const AxisText leftText(texts.of(look.LeftAxis.LabelsFont), look.LeftAxis, true);

    // Room for the upper half of the top label.
    int plotTop =
        static_cast<int>(std::ceil(layOutTitle(texts, look.Title, l) + leftText.height() / 2));
    layOutLegend(scene, texts, l, plotTop);
    const int plotRight =
        l.legend.isEmpty() ? bounds.right() - kMargin - kRightRoom : l.legend.left() - kLegendGap;
    const int bottomTicks = std::max(0, look.BottomAxis.TickLength);
    const int leftTicks = std::max(0, look.LeftAxis.TickLength);
    const double leftTitle = titleHeight(texts, look.LeftAxis.Title);

    // The axes' lengths depend on each other's labels: a first choice on estimated lengths says
    // how high the bottom labels are and whether a line is needed for a factor or an offset.
    const auto plotLeftFor = [&](double leftAcross) {
        return static_cast<int>(
            std::ceil(bounds.left() + kMargin + leftTitle + leftAcross + kGap + leftTicks));
    };
    // Turned left labels are as wide as a line is high, whatever their text: then the guess holds.
    const int plotLeftGuess = plotLeftFor(leftText.extent(QStringLiteral("0")).across);
    const AxisTicks bottomFirst =
        ticksAlong(bottomText, scene, scene.x, plotRight - plotLeftGuess, scene.xKind);
    const int plotBottom = static_cast<int>(std::floor(
        bounds.bottom() - kMargin - titleHeight(texts, look.BottomAxis.Title) -
        scaleLineHeight(bottomText, bottomFirst) -
        bottomLabelHeight(bottomText, look.BottomAxis, bottomFirst) - kGap - bottomTicks));
    // The left labels' width sets where the plot starts; their factor and offset need a line
    // above it.
    AxisLayout left{.settings = look.LeftAxis, .vertical = true};
    left.ticks = ticksAlong(leftText, scene, scene.y, plotBottom - plotTop);
    const int scaleTop =
        static_cast<int>(std::ceil(bounds.top() + kMargin + leftText.height() + kGap));
    if (!left.ticks.scale.isEmpty() && plotTop < scaleTop) {
        plotTop = scaleTop;
        left.ticks = ticksAlong(leftText, scene, scene.y, plotBottom - plotTop);
    }
    const double leftAcross = left.ticks.values.empty() ? 0 : leftText.acrossExtent(left.ticks);
    const int plotLeft = plotLeftFor(leftAcross);

    if (plotRight <= plotLeft || plotBottom <= plotTop)
        return l;
    l.plot = QRect(QPoint(plotLeft, plotTop), QPoint(plotRight, plotBottom));
    l.mapping = ChartMapping(scene.x.value_or(AxisRange{}), scene.y.value_or(AxisRange{}), l.plot);

    AxisLayout bottom{.settings = look.BottomAxis,
                      .vertical = false,
                      .line = QLine(l.plot.bottomLeft(), l.plot.bottomRight())};
    bottom.ticks = plotLeft == plotLeftGuess
                       ? bottomFirst
                       : ticksAlong(bottomText, scene, scene.x, l.plot.width() - 1, scene.xKind);
    left.line = QLine(l.plot.topLeft(), l.plot.bottomLeft());
    const double labelTop = l.plot.bottom() + 1 + bottomTicks + kGap;
    layOutBottomAxis(bottom, bottomText, l, labelTop);
    layOutLeftAxis(left, leftText, l, labelTop);
    layOutAxisTitles(texts, bottom, left, l);

    l.axes.push_back(std::move(bottom));
    l.axes.push_back(std::move(left));
    if (scene.series.empty())
        addFrameAxes(look, l);
    return l;
}
