/*
 * Turns an axis range and its pixel length into tick values and label strings. A tick chooser, for
 * times or for numbers, picks the step and values and calls back into a measuring function to
 * learn how much room each candidate label needs. Its narrow strings are then converted to
 * QString, with the shared date or the factor and offset going into the scale text.
 */
#include "chart/view/axisscale.h"

#include <algorithm>

#include "chart/scale/tickchoice.h"
#include "chart/scale/timeticks.h"

namespace {

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A label's UTF-8 text; ASCII, the common case, read as Latin-1 is the same and quicker.
QString labelText(const std::string& text) {
    if (isAscii(text))
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromStdString(text);
}

}  // namespace

AxisTicks chooseAxisTicks(AxisRange range, double pixelLength, const LabelExtent& extent,
                          NumberSeparators separators, const ValueText& valueText, AxisKind kind) {
    // The labels are ASCII: they are widened into one reused string, without allocating.
    QString label;
    label.reserve(32);
    const TextExtent measure = [&](const std::string& text) {
        label.resize(static_cast<qsizetype>(text.size()));
        QChar* out = label.data();
        // Gathers the bits of every byte, so one test after the loop tells whether any was outside
        // ASCII. If so, the widened buffer holds wrong characters and the text is decoded as UTF-8
        // instead.
        unsigned char high = 0;
        for (char c : text) {
            high |= static_cast<unsigned char>(c);
            *out++ = QLatin1Char(c);
        }
        return high < 0x80 ? extent(label) : extent(QString::fromStdString(text));
    };
    // A time axis whose range does not fit falls through to the number ticks below.
    if (kind == AxisKind::Time && timeRangeFits(range.Min, range.Max)) {
        TickChoice c = chooseTimeTicks(range.Min, range.Max, pixelLength, measure);
        AxisTicks t{c.step, std::move(c.values), {}, QString::fromStdString(c.labels.offset)};
        t.labels.reserve(c.labels.texts.size());
        for (const std::string& text : c.labels.texts)
            t.labels.push_back(labelText(text));
        return t;
    }
    TickChoice c = chooseTicks(range.Min, range.Max, pixelLength, measure, separators.Decimal);
    AxisTicks t{c.step, std::move(c.values), {}, QString::fromStdString(scaleText(c.labels))};
    // Step 0 marks a range too narrow to divide: its value is written whole by formatAxisLabel,
    // and the chooser's own texts are not used.
    if (c.step == 0) {
        for (double v : t.values)
            t.labels.push_back(formatAxisLabel(v, 0, separators, valueText));
        return t;
    }
    t.labels.reserve(c.labels.texts.size());
    for (const std::string& text : c.labels.texts)
        t.labels.push_back(labelText(text));
    return t;
}
