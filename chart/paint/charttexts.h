#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "chart/paint/keptlabels.h"
#include "chart/paint/labelwidths.h"
#include "chart/view/axisscale.h"
#include "chart/view/chartsettings.h"

// What a chart knows of one of its fonts between frames: the font, its metrics, and each text it
// has measured or drawn, shaped once. Shaping a text costs more than drawing a small chart, and
// from one frame to the next the labels mostly stay the same.
class FontTexts {
  public:
    explicit FontTexts(const TChartFont& font);

    const QFont& font() const { return font_; }
    const QFontMetricsF& metrics() const { return labelWidths_.metrics(); }
    double height() const { return height_; }
    // The text's advance, as the font's metrics give it.
    double width(const QString& text);
    // An axis label's width, from the advances of its characters (see LabelWidths).
    double labelWidth(const QString& label) const { return labelWidths_.width(label); }
    // The text laid out in this font, to draw with its top left corner at a point, turned by
    // `angle` degrees counter-clockwise: a text is laid out for the turn it is drawn with.
    QStaticText laidOut(const QString& text, int angle = 0);
    // The pixels of texts drawn in this font, kept between frames.
    KeptLabels& kept() { return kept_; }

  private:
    QFont font_;
    LabelWidths labelWidths_;
    double height_;
    QHash<QString, double> widths_;
    QHash<std::pair<QString, int>, QStaticText> laidOut_;  // by text and angle
    KeptLabels kept_;
};

// The ticks last chosen for a number axis and what they were chosen from. Without a lone tick
// (step 0, whose text the chart's value text writes) they depend on nothing else, and the search
// costs more than the rest of a layout: an axis whose range stays, as the Y axis while the view
// moves along X, keeps its ticks.
struct KeptTicks {
    const FontTexts* font = nullptr;  // none: nothing kept
    int angle = 0;
    AxisRange range;
    double length = 0;
    NumberSeparators separators;
    AxisTicks ticks;
};

// The fonts of one chart: title, axis labels, axis titles, legend. A font is known by what
// shapes its texts (the colour plays no part).
class ChartTexts {
  public:
    // Valid until the next trim().
    FontTexts& of(const TChartFont& font);
    // Forgets every font once more are known than a chart uses, as when its fonts keep changing;
    // between frames, while no one holds a font.
    void trim();
    // The last ticks of the chart's horizontal or vertical axis.
    KeptTicks& keptTicks(bool vertical) { return keptTicks_[vertical ? 1 : 0]; }
    // A legend row's text of a point value, formatLegendValue's and a space, written once: the
    // rows of a chart of one series, a row per point, stay while the view moves.
    QString legendRowText(double y, NumberSeparators separators);

  private:
    struct Known {
        TChartFont font;
        std::unique_ptr<FontTexts> texts;
    };
    std::vector<Known> fonts_;
    KeptTicks keptTicks_[2];
    NumberSeparators legendSeparators_;
    QHash<quint64, QString> legendTexts_;  // by the value's bits
};
