#include "chart/paint/chartqt.h"

#include <algorithm>
#include <cstdlib>

QColor toQColor(TColor c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

QPen toQPen(const TChartPen& pen, TColor color) {
    QPen p(toQColor(color));
    p.setWidth(std::max(1, pen.Width));
    p.setStyle(pen.Style);
    // Square ends: a line covers its end pixels, too.
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

QFont toQFont(const TChartFont& font) {
    QFont f(font.Name);
    f.setStyleHint(QFont::SansSerif);
    // Either sign: the character height in pixels (the point size plays no part on 96 ppi).
    f.setPixelSize(std::max(1, std::abs(font.Height)));
    f.setBold(font.Style == TFontStyle::fsBold);
    f.setItalic(font.Style == TFontStyle::fsItalic);
    return f;
}
