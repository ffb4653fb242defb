#pragma once

#include <QCursor>
#include <QPoint>
#include <QPointF>
#include <QWidget>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "chart/data/tcolor.h"
#include "chart/paint/chartlayout.h"
#include "chart/paint/scene.h"
#include "chart/tchartseries.h"
#include "chart/view/chartmapping.h"
#include "chart/view/chartsettings.h"
#include "chart/view/numberformat.h"
#include "chart/view/viewhistory.h"
#include "chart/view/zoompan.h"

class QHelpEvent;
class QPainter;
class SeriesLineCache;

// A two-dimensional chart view: axes around a plot of an ordered list of series, addressed by
// position from 0. The chart does not own its series; their owner (the window) does.
//
// The axes scale themselves to the data (smallest to largest value, no margin) until the user
// zooms or pans: a left drag towards the lower right zooms into the box, one towards the upper
// left returns to the automatic axes, a right drag pans, the wheel zooms about the mouse (Ctrl:
// X only, Shift: Y only), a double or middle click restores the automatic axes. With the focus
// (a click gives it) the arrow keys pan, + and - zoom, Home restores, Backspace goes back one
// view and Ctrl+C copies the picture. Hovering near a point shows its values in a tooltip.
// Sizes are logical pixels; the device pixel ratio keeps lines and text sharp on dense screens.
class TChart : public QWidget {
    Q_OBJECT
  public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    int SeriesCount() const { return static_cast<int>(series_.size()); }
    TChartSeries* Series(int index) const { return series_[static_cast<std::size_t>(index)]; }

    // The look, set by the window's description before the chart is shown.
    TColor Color = clWhite;  // the panel
    TChartWall BackWall;
    TChartTitle Title;
    bool View3D = true;  // kept for the description; the view is always drawn flat
    TChartAxis BottomAxis;
    TChartAxis LeftAxis;
    bool AllowZoom = true;
    TPanningMode AllowPanning = TPanningMode::pmBoth;

    // The characters of the numbers in the legend and on the axes. Unless set, the thousands
    // separator is ',' or, while the decimal separator is ',', '.'.
    void setDecimalSeparator(char c);
    void setThousandSeparator(char c);
    NumberSeparators separators() const;
    // How the read-out writes a point's values (and a lone axis label its value); unless set, with
    // 15 significant digits.
    void setValueText(ValueText text);

    // What a frame draws, as values.
    ChartScene scene() const;

    // Draws the whole view into `bounds` of any paint device, with the painter's render hints.
    void paint(QPainter& painter, const QRect& bounds) const;
    // Where paint() puts everything inside `bounds`.
    ChartLayout layoutFor(const QRect& bounds) const;

    // The ranges the axes show: zoomed or panned, else the data's; none without finite data.
    std::optional<AxisRange> bottomAxisRange() const;
    std::optional<AxisRange> leftAxisRange() const;
    std::optional<AxisRange> automaticBottomRange() const;
    std::optional<AxisRange> automaticLeftRange() const;
    bool zoomed() const { return view_.has_value(); }
    // Shows these ranges, as a zoom does, until the automatic axes are restored; a range that is
    // not finite leaves the view as it is.
    void zoomTo(const ChartView& view);
    void restoreAutomaticAxes();
    // Returns to the view shown before the last zoom or pan, and at the first one since the axes
    // were restored, to the automatic axes.
    void zoomBack();

  signals:
    // Drawing or handling an event ran out of memory; the chart dropped what it keeps between
    // frames. Sent once, after the event, so that the receiver may show a box or empty the chart.
    void outOfMemory();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    friend class TChartSeries;
    friend void destroyAllSeries(TChart& chart);
    void attach(TChartSeries* series);
    void detach(TChartSeries* series);
    // Takes every series off the chart at once, in chart order.
    std::deque<TChartSeries*> detachAll();
    void seriesColorChanged(TColor from, TColor to);
    void seriesChanged();
    void pan();
    void endPan();
    void forgetLastStep();

    // The view on screen, zoomed or automatic; none without finite data.
    std::optional<ChartView> shownView() const;
    // Shows `view`; the view it replaces goes into the history unless the change continues the
    // last one (the wheel turned on at the same place, a key held down).
    enum class Step { New, Continued };
    void changeView(const ChartView& view, Step step);
    bool handleKey(const QKeyEvent& event);
    bool showReadout(const QHelpEvent& event);
    void copyPicture() const;
    void ranOutOfMemory();

    // Loading destroys series from position 0, where a deque removes in constant time.
    std::deque<TChartSeries*> series_;
    std::array<int, 16> paletteInUse_{};  // how many series hold each palette colour

    char decimalSeparator_ = '.';
    std::optional<char> thousandSeparator_;
    ValueText valueText_ = valueText15;

    std::optional<ChartView> view_;  // set while zoomed or panned
    // What the painting keeps of each series' line between frames.
    mutable std::unordered_map<const TChartSeries*, std::unique_ptr<SeriesLineCache>> lineCaches_;
    ViewHistory history_;
    // What made the last change, so that the next change of the same kind can continue it.
    std::optional<QPointF> lastWheelAt_;
    int lastKey_ = 0;

    // A drag in progress: where it started and the mapping of the view it started from.
    enum class Drag { None, Zoom, Pan };
    Drag drag_ = Drag::None;
    QPoint dragFrom_, dragTo_;
    ChartMapping dragMapping_;
    std::optional<ChartView> dragStartView_;
    std::optional<QCursor> cursorBeforePan_;  // none when the chart had no cursor of its own
    bool outOfMemorySent_ = false;            // queued and not yet delivered
};
