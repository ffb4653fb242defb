#include "chart/view/axisscale.h"

#include "chart/scale/tickchoice.h"
#include "chart/scale/timeticks.h"

AxisTicks chooseAxisTicks(AxisRange range, double pixelLength, const LabelExtent& extent,
                          NumberSeparators separators, const ValueText& valueText, AxisKind kind) {
    const TextExtent measure = [&](const std::string& text) {
        return extent(QString::fromStdString(text));
    };
    if (kind == AxisKind::Time && timeRangeFits(range.Min, range.Max)) {
        const TickChoice c = chooseTimeTicks(range.Min, range.Max, pixelLength, measure);
        AxisTicks t{c.step, c.values, {}, QString::fromStdString(c.labels.offset)};
        for (const std::string& text : c.labels.texts)
            t.labels.push_back(QString::fromStdString(text));
        return t;
    }
    const TickChoice c =
        chooseTicks(range.Min, range.Max, pixelLength, measure, separators.Decimal);
    AxisTicks t{c.step, c.values, {}, QString::fromStdString(scaleText(c.labels))};
    if (c.step == 0) {
        for (double v : c.values)
            t.labels.push_back(formatAxisLabel(v, 0, separators, valueText));
        return t;
    }
    for (const std::string& text : c.labels.texts)
        t.labels.push_back(QString::fromStdString(text));
    return t;
}
