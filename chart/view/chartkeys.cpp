/*
 * Translates key presses into chart actions, and pan or zoom actions into a new view. chartKeyFor
 * looks only at the event; keyedView then works from the view shown and what the chart allows,
 * returning none for actions such as Copy or Restore, which are left to the caller. heldKeyWindow
 * supplies the time window that HeldKey is built with.
 */
#include "chart/view/chartkeys.h"

#include <QKeyEvent>

#include "chart/view/wheelzoom.h"

std::optional<ChartKey> chartKeyFor(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Copy))
        return ChartKey::Copy;
    // Shift must be the sole modifier here; with Ctrl added, F10 reaches the switch and gives no
    // key.
    if (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier)
        return ChartKey::Menu;
    // Shift, Ctrl and the keypad flag are let through, so a plus typed with Shift or on the keypad
    // still zooms.
    if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (event.key()) {
        case Qt::Key_Left:
            return ChartKey::PanLeft;
        case Qt::Key_Right:
            return ChartKey::PanRight;
        case Qt::Key_Up:
            return ChartKey::PanUp;
        case Qt::Key_Down:
            return ChartKey::PanDown;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return ChartKey::ZoomIn;
        case Qt::Key_Minus:
            return ChartKey::ZoomOut;
        case Qt::Key_Home:
            return ChartKey::Restore;
        case Qt::Key_Backspace:
            return ChartKey::Back;
        case Qt::Key_Escape:
            return ChartKey::Cancel;
        default:
            return std::nullopt;
    }
}

std::optional<ChartView> keyedView(ChartKey key, const ChartView& shown, bool zoom,
                                   TPanningMode panning, double xFloor) {
    constexpr double kPanFraction = 0.1;
    const auto zoomedBy = [&](int notches) -> std::optional<ChartView> {
        if (!zoom)
            return std::nullopt;
        // Each end is halved before adding, since the sum of two ends near the largest double
        // would overflow to infinity.
        const double cx = shown.x.Min / 2 + shown.x.Max / 2;
        const double cy = shown.y.Min / 2 + shown.y.Max / 2;
        return zoomedViewAbout(shown, cx, cy, wheelZoomScale(notches * kWheelNotch), ZoomAxes::Both,
                               xFloor);
    };
    switch (key) {
        case ChartKey::PanLeft:
            return shiftedView(shown, -kPanFraction, 0, panning);
        case ChartKey::PanRight:
            return shiftedView(shown, kPanFraction, 0, panning);
        case ChartKey::PanUp:
            return shiftedView(shown, 0, kPanFraction, panning);
        case ChartKey::PanDown:
            return shiftedView(shown, 0, -kPanFraction, panning);
        case ChartKey::ZoomIn:
            return zoomedBy(1);
        case ChartKey::ZoomOut:
            return zoomedBy(-1);
        default:
            return std::nullopt;
    }
}

// Whole milliseconds, rounded down: 30 repeats a second give 33, and a rate above 1000 gives 0. A
// zero or negative rate also gives 0, which avoids dividing by zero.
std::uint64_t heldKeyWindow(int rate) {
    return rate > 0 ? 1000 / static_cast<std::uint64_t>(rate) : 0;
}
