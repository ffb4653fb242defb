#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <array>

// Widths of axis labels in one font. Labels are digits, signs and separators, whose advances add
// up, so a lookup per character stands for laying out each text: the choice of ticks measures
// the labels of every candidate it weighs.
class LabelWidths {
  public:
    explicit LabelWidths(const QFont& font) : metrics_(font) { advances_.fill(-1); }

    double width(const QString& label) const {
        double sum = 0;
        for (QChar ch : label) {
            if (ch.unicode() >= advances_.size())
                return metrics_.horizontalAdvance(label);
            double& advance = advances_[ch.unicode()];
            if (advance < 0)
                advance = metrics_.horizontalAdvance(ch);
            sum += advance;
        }
        return sum;
    }
    const QFontMetricsF& metrics() const { return metrics_; }

  private:
    QFontMetricsF metrics_;
    mutable std::array<double, 128> advances_;  // by character; -1 where not measured yet
};
