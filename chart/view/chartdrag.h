#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>
#include <optional>

#include "chart/view/chartmapping.h"
#include "chart/view/chartsettings.h"
#include "chart/view/zoompan.h"

// A mouse drag in a chart, from the press of its button to the release, as plain data. A left
// drag draws a zoom box that stays inside the plot; a right drag pans once the mouse has gone
// kMinDragPixels either way, and a right press released before that is a click (the chart menu).
class ChartDrag {
  public:
    enum class Kind { Box, Pan };

    // A box from `at`, on the plot of `m`.
    static ChartDrag box(QPoint at, const ChartMapping& m) { return {Kind::Box, at, m, false}; }
    // A right press at `at`; it pans only when `canPan` (on the plot of a chart with data that
    // may pan), else it can only be a click.
    static ChartDrag pan(QPoint at, const ChartMapping& m, bool canPan) {
        return {Kind::Pan, at, m, canPan};
    }

    Kind kind() const { return kind_; }
    Qt::MouseButton button() const { return kind_ == Kind::Box ? Qt::LeftButton : Qt::RightButton; }
    const ChartMapping& mapping() const { return mapping_; }

    void moveTo(QPoint at);

    // The box between the press and the mouse, its corners kept inside the plot.
    QRect box() const;
    // What a release now does with a box: zoom when the box inside the plot is at least
    // kMinDragPixels wide and high, restore when the mouse went that far left or up.
    DragKind outcome() const;
    // The ranges inside the box, for a release that zooms; X no narrower than `xFloor`.
    std::optional<ChartView> boxView(double xFloor = 0) const;

    // Whether the mouse has once gone kMinDragPixels from the press, either way.
    bool moved() const { return moved_; }
    // The view the pan shows now, the data under the press following the mouse; none for a box,
    // until the drag has moved, or where it may not pan.
    std::optional<ChartView> panView(TPanningMode mode) const;
    // The press and its release, the mouse never far from the press: a right click.
    bool click() const { return !moved_; }

  private:
    ChartDrag(Kind kind, QPoint at, const ChartMapping& m, bool canPan)
        : kind_(kind), from_(at), to_(at), mapping_(m), canPan_(canPan) {}

    Kind kind_;
    QPoint from_, to_;
    ChartMapping mapping_;
    bool canPan_;
    bool moved_ = false;
};

// `at` moved onto the nearest pixel of `plot`.
QPoint clampedTo(const QRect& plot, QPoint at);
