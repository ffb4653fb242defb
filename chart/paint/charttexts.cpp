#include "chart/paint/charttexts.h"

#include "chart/paint/chartqt.h"

namespace {

// Zooming about shows ever new labels: past this many texts of one font the old ones go.
constexpr qsizetype kMaxTexts = 2048;

bool sameShape(const TChartFont& a, const TChartFont& b) {
    return a.Height == b.Height && a.Style == b.Style && a.Name == b.Name;
}

}  // namespace

FontTexts::FontTexts(const TChartFont& font)
    : font_(toQFont(font)), widths_(font_), height_(widths_.metrics().height()) {}

FontTexts::Text& FontTexts::entry(const QString& text) {
    auto it = texts_.find(text);
    if (it != texts_.end())
        return *it;
    if (texts_.size() >= kMaxTexts)
        texts_.clear();
    return *texts_.insert(text, Text{});
}

double FontTexts::width(const QString& text) {
    Text& t = entry(text);
    if (t.width < 0)
        t.width = metrics().horizontalAdvance(text);
    return t.width;
}

QStaticText FontTexts::laidOut(const QString& text) {
    Text& t = entry(text);
    if (!t.laidOut) {
        QStaticText s(text);
        s.setTextFormat(Qt::PlainText);
        s.prepare(QTransform(), font_);
        t.laidOut = s;
    }
    return *t.laidOut;
}

FontTexts& ChartTexts::of(const TChartFont& font) {
    for (Known& k : fonts_) {
        if (sameShape(k.font, font))
            return *k.texts;
    }
    fonts_.push_back({font, std::make_unique<FontTexts>(font)});
    return *fonts_.back().texts;
}
