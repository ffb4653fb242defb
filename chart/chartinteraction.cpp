/*
 * Turns mouse, wheel and key events into changes of the chart's view. The settled view is view_,
 * and panned_ covers it while a pan lasts, so cancelling a pan only has to drop panned_. A press
 * starts a drag, moves update it, and the release clears it before its result goes to changeView,
 * which records the step and tells the host. changeView also forgets the last wheel turn and key,
 * so callers ask whether a step continues before the call and store the new mark after it.
 */
#include "chart/chartinteraction.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include "chart/paint/charthit.h"
#include "chart/view/chartkeys.h"
#include "chart/view/wheelzoom.h"

ChartInteraction::ChartInteraction(Host& host)
    : host_(host),
      heldKey_(heldKeyWindow(QGuiApplication::styleHints()->keyboardAutoRepeatRate())) {}

std::optional<ChartView> ChartInteraction::shownView() const {
    return view() ? view() : host_.automaticView();
}

void ChartInteraction::changeView(const std::optional<ChartView>& view, Step step) {
    forgetLastStep();
    // An unchanged view makes no step: restoring while the automatic axes are shown adds nothing
    // to the history. The last wheel turn or key is forgotten even then.
    if (view_ == view)
        return;
    if (step == Step::New)
        history_.leave(view_);
    view_ = view;
    host_.viewChanged();
}

void ChartInteraction::goBack() {
    // Step::Back keeps the view being left out of the history; recording it would make the next
    // step back return to it.
    changeView(history_.back(), Step::Back);
}

void ChartInteraction::reset() {
    cancelDrag();
    history_.clear();
    changeView(std::nullopt, Step::Back);
}

// The next wheel turn or key starts a step of its own.
void ChartInteraction::forgetLastStep() {
    lastWheelAt_.reset();
    heldKey_.forget();
}

void ChartInteraction::press(QMouseEvent& event) {
    event.accept();
    // Another button during a drag cancels it; so does Escape.
    if (drag_) {
        if (event.button() != drag_->button())
            cancelDrag();
        return;
    }
    // buttons() includes the button just pressed, so the two are equal only when no other is down.
    // Then the buttons of the cancelled drag are up again and this press counts as a new one.
    if (ignoreButtons_ && event.buttons() != event.button())
        return;
    ignoreButtons_ = false;
    if (event.button() == Qt::MiddleButton) {
        changeView(std::nullopt, Step::New);
        return;
    }
    const ChartLayout layout = host_.currentLayout();
    const QPointF at = event.position();
    const ChartPart part = chartPartAt(layout, at);
    const bool onData = part == ChartPart::Plot && shownView();
    if (event.button() == Qt::LeftButton && part == ChartPart::Legend) {
        host_.clickLegend(layout, at);
    } else if (event.button() == Qt::LeftButton && onData && host_.allowsZoom()) {
        startDrag(ChartDrag::box(at.toPoint(), layout.mapping));
    } else if (event.button() == Qt::RightButton) {
        // Anywhere a right click opens the menu; on the data a right drag pans.
        const bool pans = onData && host_.panning() != TPanningMode::pmNone;
        // Even with pans false the drag has to exist, because release opens the menu from it.
        startDrag(ChartDrag::pan(at.toPoint(), layout.mapping, pans));
    } else {
        event.ignore();
    }
}

void ChartInteraction::startDrag(const ChartDrag& drag) {
    drag_ = drag;
    panned_.reset();
}

// The first click of a double click has started a drag and ended it without a change; on a
// legend row the second click is one more click.
void ChartInteraction::doubleClick(QMouseEvent& event) {
    const bool restores = event.button() == Qt::LeftButton || event.button() == Qt::MiddleButton;
    // These cases need what a plain press does: a right double click, for instance, starts a drag
    // so that its release can open the menu again.
    if (drag_ || ignoreButtons_ || !restores ||
        (event.button() == Qt::LeftButton &&
         chartPartAt(host_.currentLayout(), event.position()) == ChartPart::Legend)) {
        press(event);
        return;
    }
    changeView(std::nullopt, Step::New);
    event.accept();
}

void ChartInteraction::move(const QMouseEvent& event) {
    if (!drag_)
        return;
    // Read before moveTo, which can change it, so that the cursor is not set again on each later
    // move.
    const bool wasMoving = drag_->moved();
    drag_->moveTo(event.position().toPoint());
    if (const auto v = drag_->panView(host_.panning())) {
        panned_ = *v;
        if (!wasMoving)
            host_.showPanCursor(true);
    }
    host_.viewChanged();
}

// Back to where the drag started, as if it had not been.
void ChartInteraction::cancelDrag() {
    if (!drag_)
        return;
    panned_.reset();
    host_.showPanCursor(false);
    drag_.reset();
    ignoreButtons_ = true;
    host_.viewChanged();
}

void ChartInteraction::release(const QMouseEvent& event) {
    if (ignoreButtons_ && event.buttons() == Qt::NoButton)
        ignoreButtons_ = false;
    if (!drag_ || event.button() != drag_->button())
        return;
    drag_->moveTo(event.position().toPoint());
    // The result is taken from a copy, so that a host called from changeView finds no drag in
    // progress.
    const ChartDrag ended = *drag_;
    drag_.reset();
    if (ended.kind() == ChartDrag::Kind::Pan) {
        // The whole pan is one step.
        const std::optional<ChartView> v = ended.panView(host_.panning());
        const std::optional<ChartView> panned = v ? v : panned_;
        // Cleared before changeView, because view() prefers panned_ and would go on returning the
        // pan's view after later changes.
        panned_.reset();
        if (panned)
            changeView(*panned, Step::New);
        else
            forgetLastStep();
        host_.showPanCursor(false);
        if (ended.click())
            host_.openMenu(event.globalPosition().toPoint());
    } else if (ended.outcome() == DragKind::Zoom) {
        if (const auto v = ended.boxView(host_.xFloor()))
            changeView(*v, Step::New);
    } else if (ended.outcome() == DragKind::Restore) {
        changeView(std::nullopt, Step::New);
    }
    // The zoom box has to leave the screen even when the view stays as it was.
    host_.viewChanged();
}

void ChartInteraction::wheel(QWheelEvent& event) {
    // Some systems turn Shift and the wheel into a sideways turn.
    const QPoint turn = event.angleDelta();
    // With Shift, turns of (0, 120) and (120, 0) both give 120; without it, (120, 0) gives 0 and
    // the event is ignored below.
    const int delta =
        turn.y() != 0 || !(event.modifiers() & Qt::ShiftModifier) ? turn.y() : turn.x();
    const QPointF at = event.position();
    const ChartLayout layout = host_.currentLayout();
    const std::optional<ChartView> shown = shownView();
    // Over an axis' labels the wheel zooms that axis alone.
    const ChartPart part = chartPartAt(layout, at);
    const ZoomAxes axes = part == ChartPart::BottomAxis ? ZoomAxes::X
                          : part == ChartPart::LeftAxis ? ZoomAxes::Y
                                                        : zoomAxesFor(event.modifiers());
    const bool zooms =
        part == ChartPart::Plot || part == ChartPart::BottomAxis || part == ChartPart::LeftAxis;
    if (!host_.allowsZoom() || drag_ || delta == 0 || !shown || !zooms) {
        event.ignore();
        return;
    }
    const ChartMapping& m = layout.mapping;
    const ChartView v = zoomedViewAbout(*shown, m.dataX(at.x()), m.dataY(at.y()),
                                        wheelZoomScale(delta), axes, host_.xFloor());
    if (v != *shown) {
        // Three turns at one point are New, Continued, Continued, and so leave one view in the
        // history. The comparison comes before changeView, which clears lastWheelAt_.
        const bool sameTurn = lastWheelAt_ == at;
        changeView(v, sameTurn ? Step::Continued : Step::New);
        lastWheelAt_ = at;
    }
    event.accept();
}

bool ChartInteraction::key(const QKeyEvent& event) {
    const std::optional<ChartKey> key = chartKeyFor(event);
    if (key == ChartKey::Cancel) {
        if (!drag_)
            return false;
        cancelDrag();
        return true;
    }
    if (key == ChartKey::Menu && !drag_) {
        host_.openMenu(std::nullopt);
        return true;
    }
    if (key == ChartKey::Copy) {
        host_.copyPicture();
        return true;
    }
    // During a drag the remaining keys are refused, the menu key included; only cancelling and
    // copying work then.
    if (!key || drag_)
        return false;
    // Restoring and going back need no data on screen.
    if (key == ChartKey::Restore) {
        changeView(std::nullopt, Step::New);
        return true;
    }
    if (key == ChartKey::Back) {
        goBack();
        return true;
    }
    const std::optional<ChartView> shown = shownView();
    if (!shown)
        return false;
    if (const auto next =
            keyedView(*key, *shown, host_.allowsZoom(), host_.panning(), host_.xFloor());
        next && *next != *shown) {
        const bool held = heldKey_.continues(event.key(), event.isAutoRepeat(), event.timestamp());
        changeView(*next, held ? Step::Continued : Step::New);
        heldKey_.pressed(event.key());
    }
    return true;
}

void ChartInteraction::keyRelease(const QKeyEvent& event) {
    heldKey_.released(event.key(), event.timestamp());
}
