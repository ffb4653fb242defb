#include "chart/paint/chartpainter.h"

#include <QStaticText>
#include <optional>
#include <span>
#include <vector>

#include "chart/paint/alikelines.h"
#include "chart/paint/chartqt.h"
#include "chart/paint/charttexts.h"
#include "chart/paint/keptlegend.h"
#include "chart/paint/paintersaver.h"
#include "chart/paint/seriespainter.h"

namespace {

// A hidden series' legend row: grey shows on a light and on a dark panel alike.
constexpr TColor kHiddenColor = clGray;

// Where the texts' pixels may be kept, for the whole frame (the clip stays).
using TextTarget = std::optional<KeptLabels::Target>;

// Texts of one font, each centred in its box and turned about the box's centre, or copied where
// the font kept its pixels. The font and the colour are set once and each text is placed by the
// painter's transform alone: saving and restoring the painter's whole state for each costs more
// than drawing the text.
void paintTexts(QPainter& p, ChartTexts& texts, std::span<const PlacedText> placed,
                const TChartFont& font, const TextTarget& target) {
    FontTexts* f = nullptr;
    const QTransform base = p.transform();
    for (const PlacedText& t : placed) {
        if (t.text.isEmpty())
            continue;
        if (!f) {
            f = &texts.of(font);
            p.setFont(f->font());
            p.setPen(toQColor(font.Color));
        }
        QTransform at = base;
        at.translate(t.box.center().x(), t.box.center().y());
        at.rotate(-t.angle);
        p.setTransform(at);
        const double width = f->width(t.text);
        const QRectF laidOut(-width / 2, -f->height() / 2, width, f->height());
        const auto draw = [&] { p.drawStaticText(laidOut.topLeft(), f->laidOut(t.text, t.angle)); };
        if (target) {
            f->kept().paint(p, *target, t.text, toQColor(font.Color).rgba(), laidOut, draw);
        } else {
            draw();
        }
    }
    if (f)
        p.setTransform(base);
}
void paintText(QPainter& p, ChartTexts& texts, const PlacedText& t, const TChartFont& font,
               const TextTarget& target) {
    paintTexts(p, texts, std::span(&t, 1), font, target);
}

void paintGrid(QPainter& p, const AxisLayout& axis, const QRect& plot, DrawnLines* kept) {
    const TChartPen& grid = axis.settings.Grid;
    if (!grid.Visible)
        return;
    std::vector<QLine> lines;
    lines.reserve(axis.tickPixels.size());
    for (double at : axis.tickPixels) {
        const int i = qRound(at);
        if (axis.vertical) {
            lines.emplace_back(plot.left(), i, plot.right(), i);
        } else {
            lines.emplace_back(i, plot.top(), i, plot.bottom());
        }
    }
    drawAlikeLines(p, toQPen(grid), lines, kept);
}

// `length` pixels of tick from the axis line towards `direction` (+1 or -1 across the axis).
void paintTicks(QPainter& p, const AxisLayout& axis, const TChartPen& pen, int length,
                int direction, DrawnLines* kept) {
    if (!pen.Visible || length <= 0)
        return;
    const int from = direction, to = direction * length;
    std::vector<QLine> lines;
    lines.reserve(axis.tickPixels.size());
    for (double at : axis.tickPixels) {
        const int i = qRound(at);
        if (axis.vertical) {
            lines.emplace_back(axis.line.x1() + from, i, axis.line.x1() + to, i);
        } else {
            lines.emplace_back(i, axis.line.y1() + from, i, axis.line.y1() + to);
        }
    }
    drawAlikeLines(p, toQPen(pen), lines, kept);
}

void paintAxis(QPainter& p, ChartTexts& texts, const AxisLayout& axis, const TextTarget& target,
               DrawnLines* kept) {
    const TChartAxis& s = axis.settings;
    // Away from the plot is -x for a vertical axis, +y for a horizontal one.
    const int away = axis.vertical ? -1 : 1;
    paintTicks(p, axis, s.Ticks, s.TickLength, away, kept);
    paintTicks(p, axis, s.TicksInner, s.TickInnerLength, -away, kept);
    if (s.Axis.Visible)
        drawAlikeLines(p, toQPen(s.Axis), {axis.line}, kept);
    paintTexts(p, texts, axis.labels, s.LabelsFont, target);
    paintText(p, texts, axis.scale, s.LabelsFont, target);
    paintText(p, texts, axis.title, s.Title.Font, target);
}

// The legend rows' short lines, left of their texts. Neighbouring rows of one solid pen no wider
// than a pixel go to the engine in one drawLines call, which strokes each line as drawLine
// would: a call costs more than the few pixels of its line, and a legend may show a row per
// point.
void paintLegendSymbols(QPainter& p, const std::vector<LegendRowLayout>& rows) {
    std::vector<QLineF> lines;
    lines.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size();) {
        const LegendEntry& e = rows[i].entry;
        const TColor color = e.hidden ? kHiddenColor : e.color;
        const bool alike = e.pen.Style == Qt::SolidLine && e.pen.Width <= 1;
        std::size_t end = i + 1;
        while (alike && end < rows.size()) {
            const LegendEntry& next = rows[end].entry;
            if (next.pen != e.pen || (next.hidden ? kHiddenColor : next.color) != color)
                break;
            ++end;
        }
        QPen symbol = toQPen(e.pen, color);
        symbol.setCapStyle(Qt::FlatCap);  // exactly the symbol's length, whatever the width
        p.setPen(symbol);
        lines.clear();
        for (; i < end; ++i) {
            const QLine& s = rows[i].symbol;
            lines.emplace_back(s.x1(), s.y1() + kPixelCentre, s.x2() + 1, s.y2() + kPixelCentre);
        }
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
}

void drawLegend(QPainter& p, ChartTexts& texts, const ChartLook& look, const ChartLayout& l) {
    p.setBrush(Qt::NoBrush);
    p.setPen(toQPen(TChartPen{.Color = look.BottomAxis.Axis.Color}));
    p.drawRect(QRectF(l.legend).adjusted(kPixelCentre, kPixelCentre, -kPixelCentre, -kPixelCentre));
    paintLegendSymbols(p, l.legendRows);
    const TChartFont& font = look.BottomAxis.LabelsFont;
    FontTexts& f = texts.of(font);
    p.setFont(f.font());
    std::optional<TColor> textColor;
    for (const LegendRowLayout& row : l.legendRows) {
        const TColor color = row.entry.hidden ? kHiddenColor : font.Color;
        if (textColor != color) {
            p.setPen(toQColor(color));
            textColor = color;
        }
        // Left in its row, centred across it.
        const QPointF at(row.text.left(), row.text.top() + (row.text.height() - f.height()) / 2);
        p.drawStaticText(at, f.laidOut(row.entry.text));
    }
}

// The legend, from the pixels the chart kept of it where they are certainly the same.
void paintLegend(QPainter& p, const ChartScene& scene, ChartTexts& texts, const ChartLayout& l,
                 bool plainPainter) {
    if (l.legendRows.empty()) {
        if (scene.legend)
            scene.legend->discard();
        return;
    }
    PainterSaver saver(p);
    p.setClipRect(l.legend);
    const auto draw = [&] { drawLegend(p, texts, scene.look, l); };
    if (scene.legend) {
        scene.legend->paint(p, scene, l, plainPainter, draw);
    } else {
        draw();
    }
}

}  // namespace

void paintChart(QPainter& p, const ChartScene& scene, const ChartLayout& l) {
    const ChartLook& look = scene.look;
    ChartTexts frameTexts;
    ChartTexts& texts = scene.texts ? *scene.texts : frameTexts;
    // Whether the caller's painter draws as a fresh one does, a condition of the kept legend.
    const bool plainPainter = !p.hasClipping() && p.opacity() == 1 &&
                              p.compositionMode() == QPainter::CompositionMode_SourceOver &&
                              p.backgroundMode() == Qt::TransparentMode;
    PainterSaver saver(p);
    p.setClipRect(l.bounds, Qt::IntersectClip);  // labels and text wider than a tiny chart
    p.fillRect(l.bounds, toQColor(look.Color));
    // Kept only in a chart's own texts: a frame's own are gone with it.
    const TextTarget target = scene.texts ? KeptLabels::targetOf(p) : std::nullopt;
    paintTexts(p, texts, l.titleLines, look.Title.Font, target);
    paintLegend(p, scene, texts, l, plainPainter);
    if (l.plot.isEmpty())
        return;

    if (look.BackWall.Brush.Style == TBrushStyle::bsSolid) {
        p.fillRect(l.plot, toQColor(look.BackWall.Brush.Color));
    }
    for (const AxisLayout& axis : l.axes)
        paintGrid(p, axis, l.plot, scene.gridLines);
    for (const AxisLayout& axis : l.axes)
        paintAxis(p, texts, axis, target, scene.gridLines);
    for (const SceneSeries& s : scene.series) {
        if (s.visible)
            paintSeries(p, s, l.mapping);
    }
}

void paintFocusFrame(QPainter& p, const QRect& bounds, const QColor& color) {
    PainterSaver saver(p);
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(bounds).adjusted(kPixelCentre, kPixelCentre, -kPixelCentre, -kPixelCentre));
}

void paintRubberBand(QPainter& p, TColor panel, const QRect& box) {
    PainterSaver saver(p);
    const int lightness = (redOf(panel) * 3 + greenOf(panel) * 6 + blueOf(panel)) / 10;
    QPen pen(lightness < 128 ? Qt::white : Qt::black);
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(box).translated(kPixelCentre, kPixelCentre));
}
