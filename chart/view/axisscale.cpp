#include "chart/view/axisscale.h"

#include "chart/scale/tickchoice.h"

AxisTicks chooseAxisTicks(AxisRange range, double pixelLength, const LabelExtent& extent,
                          NumberSeparators separators, const ValueText& valueText) {
    const TickChoice c = chooseTicks(
        range.Min, range.Max, pixelLength,
        [&](const std::string& text) { return extent(QString::fromStdString(text)); },
        separators.Decimal);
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
