/*
 * Maps a key event to the chart's action for it, or to none when the key belongs to the window.
 */
#include "chartkeys.h"

#include <QKeyEvent>

std::optional<ChartKey> chartKeyFor(const QKeyEvent& event) {
    // Tested first, so that a platform's copy shortcut counts even if it uses a modifier refused
    // below.
    if (event.matches(QKeySequence::Copy))
        return ChartKey::Copy;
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
        default:
            return std::nullopt;
    }
}
