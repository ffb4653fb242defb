#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>
#include <array>

// Widths of axis labels in one font. Labels are digits, signs and separators, whose advances add
// up, so a lookup per character stands for laying out each text: the choice of ticks measures
// the labels of every candidate it weighs. A character's advance is the font metrics' own; the
// digits, signs and separators are asked of the font's glyphs all at once, which gives the same
// advances for a fraction of the cost of asking the metrics one character at a time.
class LabelWidths {
  public:
    explicit LabelWidths(const QFont& font) : font_(font), metrics_(font) { advances_.fill(-1); }

    double width(const QString& label) const {
        double sum = 0;
        for (QChar ch : label) {
            const char16_t c = ch.unicode();
            if (c >= advances_.size())
                return metrics_.horizontalAdvance(label);
            const double advance = advances_[c];
            sum += advance >= 0 ? advance : measure(ch);
        }
        return sum;
    }
    const QFontMetricsF& metrics() const { return metrics_; }

    // What a number or time label is mostly made of.
    static constexpr char kLabelCharacters[] = "0123456789-+.,: ";

  private:
    // The advance of a character not measured yet; the first asks for all label characters.
    [[gnu::noinline]] double measure(QChar ch) const {
        measureLabelCharacters();
        double& advance = advances_[ch.unicode()];
        if (advance < 0)
            advance = metrics_.horizontalAdvance(ch);
        return advance;
    }

    // The label characters' advances from the font's glyphs, once; a character without a glyph
    // of its own (drawn from another font) is left to the metrics.
    void measureLabelCharacters() const {
        if (glyphsAsked_)
            return;
        glyphsAsked_ = true;
        const QRawFont raw = QRawFont::fromFont(font_);
        if (!raw.isValid())
            return;
        constexpr int kCount = sizeof kLabelCharacters - 1;
        QChar chars[kCount];
        for (int i = 0; i < kCount; ++i)
            chars[i] = QLatin1Char(kLabelCharacters[i]);
        quint32 glyphs[kCount];
        int glyphCount = kCount;
        if (!raw.glyphIndexesForChars(chars, kCount, glyphs, &glyphCount) || glyphCount != kCount)
            return;
        QPointF advances[kCount];
        if (!raw.advancesForGlyphIndexes(glyphs, advances, kCount, QRawFont::SeparateAdvances))
            return;
        for (int i = 0; i < kCount; ++i) {
            if (glyphs[i] != 0)
                advances_[chars[i].unicode()] = advances[i].x();
        }
    }

    QFont font_;
    QFontMetricsF metrics_;
    mutable std::array<double, 128> advances_;  // by character; -1 where not measured yet
    mutable bool glyphsAsked_ = false;
};
