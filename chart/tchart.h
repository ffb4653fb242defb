#pragma once

#include <QCursor>
#include <QPoint>
#include <QPointF>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "chart/chartinteraction.h"
#include "chart/data/tcolor.h"
#include "chart/paint/alikelines.h"
#include "chart/paint/chartlayout.h"
#include "chart/paint/charttexts.h"
#include "chart/paint/keptlegend.h"
#include "chart/paint/layoutcache.h"
#include "chart/paint/scene.h"
#include "chart/paint/seriespainter.h"
#include "chart/picturefile.h"
#include "chart/serieshost.h"
#include "chart/tchartseries.h"
#include "chart/view/chartsettings.h"
#include "chart/view/numberformat.h"
#include "chart/view/zoompan.h"

class QHelpEvent;
class QImage;
class QMenu;
class QPainter;

// A two-dimensional chart view: axes around a plot of an ordered list of series, addressed by
// position from 0. The chart does not own its series; their owner (the window) does.
//
// The axes scale themselves to the data of the visible series (smallest to largest value, no
// margin; a single value gets a unit of its leading digit on either side) until the user zooms or
// pans: a left drag towards the lower right zooms into the box (kept inside the plot), one towards
// the upper left returns to the automatic axes, Escape or the other button cancels a drag, a right
// drag pans, a right click opens the chart menu, the wheel zooms about the mouse (Ctrl: X only,
// Shift: Y only; over an axis' labels that axis only), a double or middle click restores the
// automatic axes, a click on a legend row hides or shows its series. With the focus (a click or Tab
// gives it, a frame shows it) the arrow keys pan, + and - zoom, Home restores, Backspace goes back
// one view, and Ctrl+C copies the picture. Hovering near a point shows its values in a tooltip.
// Sizes are logical pixels; the device pixel ratio keeps lines and text sharp on dense screens.
class TChart : public QWidget, public SeriesHost, private ChartInteraction::Host {
    Q_OBJECT
  public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    int SeriesCount() const { return static_cast<int>(series_.size()); }
    TChartSeries* Series(int index) const { return series_[static_cast<std::size_t>(index)]; }
    // Takes every series off the chart at once, in chart order, and hands them over, as each
    // leaving on its own would but in time linear in their number.
    std::deque<TChartSeries*> takeAllSeries();

    // While one is held, the changes of the chart's series (joining it, new points, a colour) are
    // gathered, and the chart is told of them once, as the last one ends: a Load's thousands of
    // series ask for one new layout and one repaint, not one each. Nothing may draw the chart or
    // ask it where things are meanwhile.
    class HeldChanges {
      public:
        explicit HeldChanges(TChart& chart) : chart_(chart) { ++chart_.changesHeld_; }
        ~HeldChanges();
        HeldChanges(const HeldChanges&) = delete;
        HeldChanges& operator=(const HeldChanges&) = delete;

      private:
        TChart& chart_;
    };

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
    // How the chart runs the commands of its menu that can fail (writing a picture file): the
    // window runs them as it runs its own handlers, so that an error shows in its error box.
    // Unless set, the chart shows the error in a message box of its own.
    using CommandRunner = std::function<void(const std::function<void()>&)>;
    void setCommandRunner(CommandRunner runner);
    // What writes a picture file's bytes (see chart/picturefile.h): the window's file writer keeps
    // an old picture's other names and attributes. Unless set, a new file replaces the old one.
    void setFileWriter(FileWriter writer);

    // What the bottom axis' values are: numbers, or times in seconds since 1970-01-01 UTC, with
    // calendar ticks, X read out as the local date and time, and views no narrower than
    // kNarrowestTimeSpan. Numbers unless set. The menu's "X as time" offers the choice where
    // `offered`, and tells the window of it by xAxisKindChosen.
    void setXAxisKind(AxisKind kind);
    AxisKind xAxisKind() const { return xKind_; }
    void offerTimeAxis(bool offered) { timeAxisOffered_ = offered; }

    // What a frame draws, as values.
    ChartScene scene() const;

    // Draws the whole view into `bounds` of any paint device, with the painter's render hints.
    void paint(QPainter& painter, const QRect& bounds) const;
    // Where paint() puts everything inside `bounds`.
    ChartLayout layoutFor(const QRect& bounds) const;
    // The chart as paint() draws it at its size, at the screen's pixel density.
    QImage picture() const;
    // Writes the picture to a PNG file, or to an SVG or PDF file where the name ends in ".svg" or
    // ".pdf"; an error (std::runtime_error) names the file and the reason, the old file then stays
    // as it was.
    void savePicture(const QString& fileName) const;

    // The ranges the axes show: zoomed or panned, else the data's; none without finite data.
    std::optional<AxisRange> bottomAxisRange() const;
    std::optional<AxisRange> leftAxisRange() const;
    std::optional<AxisRange> automaticBottomRange() const;
    std::optional<AxisRange> automaticLeftRange() const;
    bool zoomed() const { return interaction_.view().has_value(); }
    // Shows these ranges, as a zoom does, until the automatic axes are restored; a range that is
    // not finite leaves the view as it is.
    void zoomTo(const ChartView& view);
    // Returns to the automatic axes, as one step of the history.
    void restoreAutomaticAxes();
    // Returns to the view shown before the last zoom, pan or restore; with none left, to the
    // automatic axes.
    void zoomBack();
    bool canZoomBack() const { return interaction_.canGoBack(); }
    // The automatic axes and an empty history, as for new data: a chart that loses its last
    // series starts again so.
    void resetView();

    // The chart menu (a right click, the menu key or Shift+F10 opens it): copy and save the
    // picture, restore the automatic axes, back, and "X as time" where the chart offers it.
    void openChartMenu(QPoint globalPos);

  signals:
    // Drawing or handling an event ran out of memory; the chart dropped what it keeps between
    // frames. Sent once, after the event, so that the receiver may show a box or empty the chart.
    void outOfMemory();
    // The user chose numbers or times for X in the chart menu.
    void xAxisKindChosen(AxisKind kind);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // SeriesHost
    void seriesAttached(TChartSeries& series) override;
    void seriesDetached(TChartSeries& series) override;
    void seriesColorChanged(TColor from, TColor to) override;
    void seriesChanged() override;

    // ChartInteraction::Host
    ChartLayout currentLayout() const override { return layoutFor(rect()); }
    std::optional<ChartView> automaticView() const override;
    bool allowsZoom() const override { return AllowZoom; }
    TPanningMode panning() const override { return AllowPanning; }
    // The X axis' own narrowest view, beyond the doubles'.
    double xFloor() const override { return xKind_ == AxisKind::Time ? kNarrowestTimeSpan : 0; }
    void clickLegend(const ChartLayout& layout, QPointF at) override;
    void openMenu(std::optional<QPoint> globalPos) override;
    void copyPicture() override;
    void showPanCursor(bool shown) override;
    void viewChanged() override { update(); }

    bool showReadout(const QHelpEvent& event);
    void ranOutOfMemory();
    void savePictureAs();
    void runCommand(const std::function<void()>& command);

    // Loading destroys series from position 0, where a deque removes in constant time.
    std::deque<TChartSeries*> series_;
    std::array<int, 16> paletteInUse_{};  // how many series hold each palette colour
    // The series are leaving all at once: each one's leaving needs nothing more.
    bool takingAllSeries_ = false;
    // HeldChanges alive, and whether a series changed while one was.
    int changesHeld_ = 0;
    bool changesPending_ = false;

    char decimalSeparator_ = '.';
    std::optional<char> thousandSeparator_;
    ValueText valueText_ = valueText15;
    CommandRunner runCommand_;
    FileWriter writeFile_;
    AxisKind xKind_ = AxisKind::Number;
    bool timeAxisOffered_ = false;
    QMenu* menu_ = nullptr;  // made when first opened

    // What the painting keeps of each series' line between frames.
    mutable std::unordered_map<const TChartSeries*, SeriesLineCache> lineCaches_;
    // Its fonts and the texts they have shaped, for every layout and frame.
    mutable ChartTexts texts_;
    // The legend's pixels, drawn again as they were while the legend stays.
    mutable KeptLegend legend_;
    // The grids' dotted lines as drawn once, written at each line's place.
    mutable DrawnLines gridLines_;
    // The last layout, for the handlers that ask where things are after a frame.
    mutable LayoutCache layouts_;
    ChartInteraction interaction_{*this};

    std::optional<QCursor> cursorBeforePan_;  // none when the chart had no cursor of its own
    bool outOfMemorySent_ = false;            // queued and not yet delivered
    bool handShown_ = false;                  // a pan shows the closed hand
};
