#pragma once

#include <QPoint>
#include <QPointF>
#include <optional>

#include "chart/paint/chartlayout.h"
#include "chart/view/chartdrag.h"
#include "chart/view/chartkeys.h"
#include "chart/view/chartsettings.h"
#include "chart/view/viewhistory.h"
#include "chart/view/zoompan.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// What the user does to a chart's view with the mouse and the keys: a drag from press to release
// (a zoom box, or a pan that shows its view while it lasts), the wheel, the keys, and the history
// of views, where a wheel roll at one spot or a held key is one step. The view changes through
// changeView alone, which records the step.
class ChartInteraction {
  public:
    // What the interaction needs of the chart it serves.
    class Host {
      public:
        // Where everything is drawn now.
        virtual ChartLayout currentLayout() const = 0;
        // The data's own view; none without finite data.
        virtual std::optional<ChartView> automaticView() const = 0;
        virtual bool allowsZoom() const = 0;
        virtual TPanningMode panning() const = 0;
        // The narrowest X span a view may have (a time axis stops at a few milliseconds).
        virtual double xFloor() const = 0;
        // A click on the legend, at `at`.
        virtual void clickLegend(const ChartLayout& layout, QPointF at) = 0;
        // The chart menu at `globalPos`, or where the keyboard opens it.
        virtual void openMenu(std::optional<QPoint> globalPos) = 0;
        virtual void copyPicture() = 0;
        // A pan moves the data under the mouse: the closed hand, until the pan ends.
        virtual void showPanCursor(bool shown) = 0;
        // The view or the drag changed: the chart is drawn again.
        virtual void viewChanged() = 0;

      protected:
        ~Host() = default;
    };

    explicit ChartInteraction(Host& host);

    // The zoomed or panned view, a pan's while it lasts; none for the automatic axes.
    const std::optional<ChartView>& view() const { return panned_ ? panned_ : view_; }
    // The view on screen, zoomed or automatic; none without finite data.
    std::optional<ChartView> shownView() const;
    bool canGoBack() const { return !history_.empty(); }
    // A drag in progress: from the press of its button to the release.
    const std::optional<ChartDrag>& drag() const { return drag_; }

    // Shows `view`; the view it replaces goes into the history for a new step, not when the
    // change continues the last one (the wheel turned on at the same place, a key held down) nor
    // when it goes back.
    enum class Step { New, Continued, Back };
    void changeView(const std::optional<ChartView>& view, Step step);
    // Back to the view shown before the last step; with none left, to the automatic axes.
    void goBack();
    // The automatic axes, an empty history and no drag, as for new data.
    void reset();

    // The events, each accepted or ignored as a widget would.
    void press(QMouseEvent& event);
    void doubleClick(QMouseEvent& event);
    void move(const QMouseEvent& event);
    void release(const QMouseEvent& event);
    void wheel(QWheelEvent& event);
    // False for a key the chart leaves to its window.
    bool key(const QKeyEvent& event);
    void keyRelease(const QKeyEvent& event);

  private:
    void startDrag(const ChartDrag& drag);
    void cancelDrag();
    void forgetLastStep();

    Host& host_;
    std::optional<ChartView> view_;  // set while zoomed or panned
    ViewHistory history_;
    // What made the last change, so that the next change of the same kind can continue it.
    std::optional<QPointF> lastWheelAt_;
    HeldKey heldKey_;

    std::optional<ChartDrag> drag_;
    // The view a pan in progress shows, once it has moved.
    std::optional<ChartView> panned_;
    // After a cancelled drag the buttons still down do nothing until they are released.
    bool ignoreButtons_ = false;
};
