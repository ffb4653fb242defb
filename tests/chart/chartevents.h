#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWheelEvent>
#include <cstdint>

#include "tests/support/qt/styledchart.h"

// Synthesized input for a chart view, delivered at once as the window would deliver it.

inline void send(TChart* chart, QEvent::Type type, QPointF at, Qt::MouseButton button,
                 Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, at, chart->mapToGlobal(at), button, held, mods);
    QCoreApplication::sendEvent(chart, &e);
}

inline void drag(TChart* chart, Qt::MouseButton button, QPoint from, QPoint to) {
    send(chart, QEvent::MouseButtonPress, from, button, button);
    send(chart, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    send(chart, QEvent::MouseMove, to, Qt::NoButton, button);
    send(chart, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

inline void click(TChart* chart, Qt::MouseButton button, QPoint at) {
    send(chart, QEvent::MouseButtonPress, at, button, button);
    send(chart, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// The events of a double click, in the order the window sends them.
inline void doubleClick(TChart* chart, QPoint at) {
    click(chart, Qt::LeftButton, at);
    send(chart, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    send(chart, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// `angle` in QWheelEvent::angleDelta() units: 120 a notch, positive away from the user.
inline void wheel(TChart* chart, QPointF at, int angle, Qt::KeyboardModifiers mods = {}) {
    QWheelEvent e(at, chart->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chart, &e);
}

// A key's press and release at `at` ms, as the system times them.
inline void keyAt(TChart* chart, std::uint64_t at, int k, Qt::KeyboardModifiers mods = {},
                  bool autoRepeat = false, bool release = true) {
    QKeyEvent press(QEvent::KeyPress, k, mods, QString(), autoRepeat);
    press.setTimestamp(at);
    QCoreApplication::sendEvent(chart, &press);
    if (!release)
        return;
    QKeyEvent up(QEvent::KeyRelease, k, mods, QString(), autoRepeat);
    up.setTimestamp(at + 100);
    QCoreApplication::sendEvent(chart, &up);
}

// Key presses a second apart, as a hand makes them; `autoRepeat` flags a press as the system's
// repeat of a held key. Each chart keeps its own clock (a property of its own), so that no test
// depends on which tests ran before it.
inline void key(TChart* chart, int k, Qt::KeyboardModifiers mods = {}, bool autoRepeat = false) {
    const char* const clock = "testKeyClock";
    const std::uint64_t at = chart->property(clock).toULongLong() + 1000;
    chart->setProperty(clock, QVariant(static_cast<qulonglong>(at)));
    keyAt(chart, at, k, mods, autoRepeat);
}

// The sample chart with positions given as fractions of its plot, in logical pixels.
struct MouseChart : SampleChart {
    ChartLayout before = layout();
    QPoint at(double fx, double fy) const {
        const QRect& p = before.plot;
        return QPoint(p.left() + qRound(fx * (p.width() - 1)),
                      p.top() + qRound(fy * (p.height() - 1)));
    }
};
