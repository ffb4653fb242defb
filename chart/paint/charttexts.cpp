/*
 * Keeps text widths, laid-out texts and legend value texts from frame to frame, so that a repeated
 * text costs a hash lookup. A font's settings lead to its store, which then measures and lays out
 * texts on first request. The text caches are emptied whole at their limit, with no record of
 * which entries were used last.
 */
#include "chart/paint/charttexts.h"

#include <bit>

#include "chart/paint/chartqt.h"

namespace {

// Zooming about shows ever new labels: past this many texts of one font the old ones go.
constexpr qsizetype kMaxTexts = 2048;
// A chart draws with four fonts or so.
constexpr std::size_t kMaxFonts = 16;

bool sameShape(const TChartFont& a, const TChartFont& b) {
    return a.Height == b.Height && a.Style == b.Style && a.Name == b.Name;
}

}  // namespace

FontTexts::FontTexts(const TChartFont& font)
    : font_(toQFont(font)), labelWidths_(font_), height_(labelWidths_.metrics().height()) {}

double FontTexts::width(const QString& text) {
    if (const auto it = widths_.constFind(text); it != widths_.constEnd())
        return *it;
    if (widths_.size() >= kMaxTexts)
        widths_.clear();
    const double w = metrics().horizontalAdvance(text);
    widths_.insert(text, w);
    return w;
}

QStaticText FontTexts::laidOut(const QString& text, int angle) {
    const std::pair<QString, int> key(text, angle);
    if (const auto it = laidOut_.constFind(key); it != laidOut_.constEnd())
        return *it;
    if (laidOut_.size() >= kMaxTexts)
        laidOut_.clear();
    QStaticText s(text);
    s.setTextFormat(Qt::PlainText);
    // Qt turns clockwise for positive angles as y points down, so 90 degrees counter-clockwise is
    // passed as -90.
    s.prepare(QTransform().rotate(-angle), font_);
    laidOut_.insert(key, s);
    return s;
}

FontTexts& ChartTexts::of(const TChartFont& font) {
    for (Known& k : fonts_) {
        if (sameShape(k.font, font))
            return *k.texts;
    }
    // The store lives on the heap, so references handed out earlier survive when the vector grows
    // and moves its elements.
    fonts_.push_back({font, std::make_unique<FontTexts>(font)});
    return *fonts_.back().texts;
}

QString ChartTexts::legendRowText(double y, NumberSeparators separators) {
    if (!(separators == legendSeparators_) || legendTexts_.size() >= kMaxTexts) {
        legendTexts_.clear();
        legendSeparators_ = separators;
    }
    // Keyed by bits, a NaN finds its own entry again, which comparing by value would not, and 0.0
    // and -0.0 stay apart.
    const auto bits = std::bit_cast<quint64>(y);
    if (const auto it = legendTexts_.constFind(bits); it != legendTexts_.constEnd())
        return *it;
    QString text = formatLegendValue(y, separators) + QLatin1Char(' ');
    legendTexts_.insert(bits, text);
    return text;
}

void ChartTexts::trim() {
    // Sixteen fonts stay; a seventeenth drops them all.
    if (fonts_.size() > kMaxFonts) {
        fonts_.clear();
        // Their fonts are gone, and a new one may take the same address.
        keptTicks_[0] = keptTicks_[1] = {};
    }
}
