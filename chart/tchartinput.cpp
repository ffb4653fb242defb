// The chart's mouse, wheel and keys: drags, clicks on the legend, the wheel over the plot or an
// axis, and the keys with the focus.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "chart/paint/charthit.h"
#include "chart/tchart.h"
#include "chart/view/chartkeys.h"
#include "chart/view/wheelzoom.h"

void TChart::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Another button during a drag cancels it; so does Escape.
    if (drag_) {
        if (event->button() != drag_->button())
            cancelDrag();
        return;
    }
    if (ignoreButtons_ && event->buttons() != event->button())
        return;
    ignoreButtons_ = false;
    if (event->button() == Qt::MiddleButton) {
        restoreAutomaticAxes();
        return;
    }
    const ChartLayout layout = layoutFor(rect());
    const QPointF at = event->position();
    const ChartPart part = chartPartAt(layout, at);
    const bool onData = part == ChartPart::Plot && bottomAxisRange() && leftAxisRange();
    if (event->button() == Qt::LeftButton && part == ChartPart::Legend) {
        toggleLegendRow(layout, at);
    } else if (event->button() == Qt::LeftButton && onData && AllowZoom) {
        startDrag(ChartDrag::box(at.toPoint(), layout.mapping));
    } else if (event->button() == Qt::RightButton) {
        // Anywhere a right click opens the menu; on the data a right drag pans.
        const bool pans = onData && AllowPanning != TPanningMode::pmNone;
        startDrag(ChartDrag::pan(at.toPoint(), layout.mapping, pans));
    } else {
        event->ignore();
    }
}

void TChart::startDrag(const ChartDrag& drag) {
    drag_ = drag;
    dragStartView_ = view_;
}

// Shows or hides the series of the legend row under the mouse.
void TChart::toggleLegendRow(const ChartLayout& layout, QPointF at) {
    if (const auto row = legendRowAt(layout, at)) {
        TChartSeries* s = series_[layout.legendRows[*row].entry.series];
        s->setVisible(!s->Visible());
    }
}

// The first click of a double click has started a drag and ended it without a change; on a
// legend row the second click is one more click.
void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
    const bool restores = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton;
    if (drag_ || ignoreButtons_ || !restores ||
        (event->button() == Qt::LeftButton &&
         chartPartAt(layoutFor(rect()), event->position()) == ChartPart::Legend)) {
        mousePressEvent(event);
        return;
    }
    restoreAutomaticAxes();
    event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_)
        return;
    const bool wasMoving = drag_->moved();
    drag_->moveTo(event->position().toPoint());
    if (const auto v = drag_->panView(AllowPanning)) {
        view_ = *v;
        if (!wasMoving) {
            cursorBeforePan_ =
                testAttribute(Qt::WA_SetCursor) ? std::optional(cursor()) : std::nullopt;
            setCursor(Qt::ClosedHandCursor);
            handShown_ = true;
        }
    }
    update();
}

// The cursor the chart had before a pan showed the closed hand.
void TChart::restoreCursor() {
    if (!handShown_)
        return;
    if (cursorBeforePan_) {
        setCursor(*cursorBeforePan_);
    } else {
        unsetCursor();
    }
    cursorBeforePan_.reset();
    handShown_ = false;
}

// The whole drag is one step back.
void TChart::endPan() {
    if (view_ != dragStartView_)
        history_.leave(dragStartView_);
    forgetLastStep();
    restoreCursor();
}

// Back to where the drag started, as if it had not been.
void TChart::cancelDrag() {
    if (!drag_)
        return;
    if (drag_->kind() == ChartDrag::Kind::Pan && drag_->moved())
        view_ = dragStartView_;
    restoreCursor();
    drag_.reset();
    ignoreButtons_ = true;
    update();
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    if (ignoreButtons_ && event->buttons() == Qt::NoButton)
        ignoreButtons_ = false;
    if (!drag_ || event->button() != drag_->button())
        return;
    drag_->moveTo(event->position().toPoint());
    const ChartDrag ended = *drag_;
    drag_.reset();
    if (ended.kind() == ChartDrag::Kind::Pan) {
        if (const auto v = ended.panView(AllowPanning))
            view_ = *v;
        endPan();
        if (ended.click())
            openChartMenu(event->globalPosition().toPoint());
    } else if (ended.outcome() == DragKind::Zoom) {
        if (const auto v = ended.boxView(xFloor()))
            changeView(*v, Step::New);
    } else if (ended.outcome() == DragKind::Restore) {
        restoreAutomaticAxes();
    }
    update();
}

void TChart::wheelEvent(QWheelEvent* event) {
    // Some systems turn Shift and the wheel into a sideways turn.
    const QPoint turn = event->angleDelta();
    const int delta =
        turn.y() != 0 || !(event->modifiers() & Qt::ShiftModifier) ? turn.y() : turn.x();
    const QPointF at = event->position();
    const ChartLayout layout = layoutFor(rect());
    const std::optional<ChartView> shown = shownView();
    // Over an axis' labels the wheel zooms that axis alone.
    const ChartPart part = chartPartAt(layout, at);
    const ZoomAxes axes = part == ChartPart::BottomAxis ? ZoomAxes::X
                          : part == ChartPart::LeftAxis ? ZoomAxes::Y
                                                        : zoomAxesFor(event->modifiers());
    const bool zooms =
        part == ChartPart::Plot || part == ChartPart::BottomAxis || part == ChartPart::LeftAxis;
    if (!AllowZoom || drag_ || delta == 0 || !shown || !zooms) {
        event->ignore();
        return;
    }
    const ChartMapping& m = layout.mapping;
    const ChartView v = zoomedViewAbout(*shown, m.dataX(at.x()), m.dataY(at.y()),
                                        wheelZoomScale(delta), axes, xFloor());
    if (v != *shown) {
        const bool sameTurn = lastWheelAt_ == at;
        changeView(v, sameTurn ? Step::Continued : Step::New);
        lastWheelAt_ = at;
    }
    event->accept();
}

void TChart::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(*event))
        QWidget::keyPressEvent(event);
}

bool TChart::handleKey(const QKeyEvent& event) {
    const std::optional<ChartKey> key = chartKeyFor(event);
    if (key == ChartKey::Cancel) {
        if (!drag_)
            return false;
        cancelDrag();
        return true;
    }
    if (key == ChartKey::Menu && !drag_) {
        openChartMenu(mapToGlobal(rect().center()));
        return true;
    }
    if (key == ChartKey::Copy) {
        copyPicture();
        return true;
    }
    const std::optional<ChartView> shown = shownView();
    if (!key || drag_ || !shown)
        return false;
    if (key == ChartKey::Restore) {
        restoreAutomaticAxes();
    } else if (key == ChartKey::Back) {
        zoomBack();
    } else if (const auto next = keyedView(*key, *shown, AllowZoom, AllowPanning, xFloor());
               next && *next != *shown) {
        const bool held = event.isAutoRepeat() && lastKey_ == event.key();
        changeView(*next, held ? Step::Continued : Step::New);
        lastKey_ = event.key();
    }
    return true;
}
