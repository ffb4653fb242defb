#include "chart/tchart.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <new>

#include "chart/data/palette.h"
#include "chart/paint/charthit.h"
#include "chart/paint/chartpainter.h"
#include "chart/paint/readout.h"
#include "chart/paint/seriespainter.h"
#include "chart/view/autorange.h"

// A click or the Tab key gives the focus, so that the keys reach the chart without a mouse.
TChart::TChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

TChart::~TChart() {
    // The series outlive their chart when their owner is destroyed later; they must not call back.
    takeAllSeries();
}

std::deque<TChartSeries*> TChart::takeAllSeries() {
    std::deque<TChartSeries*> series;
    series.swap(series_);
    lineCaches_.clear();
    paletteInUse_ = {};
    takingAllSeries_ = true;
    for (TChartSeries* s : series)
        s->setParentChart(nullptr);
    takingAllSeries_ = false;
    resetView();  // as the last series' leaving does
    seriesChanged();
    return series;
}

void TChart::seriesAttached(TChartSeries& series) {
    if (series.SeriesColor() == clDefault) {
        // Counted in the palette as the series tells of its new colour.
        series.setSeriesColor(choosePaletteColor(paletteInUse_, Color, BackWall.Color));
    } else {
        seriesColorChanged(clDefault, series.SeriesColor());
    }
    series_.push_back(&series);
    seriesChanged();
}

void TChart::seriesDetached(TChartSeries& series) {
    if (takingAllSeries_)
        return;
    auto it = std::find(series_.begin(), series_.end(), &series);
    if (it == series_.end())
        return;
    series_.erase(it);
    lineCaches_.erase(&series);
    seriesColorChanged(series.SeriesColor(), clDefault);
    // The views shown belong to the data that has gone.
    if (series_.empty())
        resetView();
    seriesChanged();
}

void TChart::seriesColorChanged(TColor from, TColor to) {
    if (const int i = paletteIndex(from); i >= 0)
        --paletteInUse_[static_cast<std::size_t>(i)];
    if (const int i = paletteIndex(to); i >= 0)
        ++paletteInUse_[static_cast<std::size_t>(i)];
}

TChart::HeldChanges::~HeldChanges() {
    if (--chart_.changesHeld_ == 0 && chart_.changesPending_) {
        chart_.changesPending_ = false;
        chart_.seriesChanged();
    }
}

void TChart::seriesChanged() {
    if (changesHeld_ > 0) {
        changesPending_ = true;
        return;
    }
    // A series may have gone and another taken its place in memory.
    layouts_.forget();
    update();
}

void TChart::setDecimalSeparator(char c) {
    decimalSeparator_ = c;
    update();
}

void TChart::setThousandSeparator(char c) {
    thousandSeparator_ = c;
    update();
}

NumberSeparators TChart::separators() const {
    const char fallback = decimalSeparator_ == ',' ? '.' : ',';
    return {decimalSeparator_, thousandSeparator_.value_or(fallback)};
}

void TChart::setValueText(ValueText text) {
    valueText_ = std::move(text);
    layouts_.forget();
    update();
}

namespace {

QString nameOr(const QString& name, QLatin1StringView fallback) {
    return name.isEmpty() ? QString(fallback) : name;
}

}  // namespace

void TChart::setXAxisKind(AxisKind kind) {
    if (kind == xKind_)
        return;
    xKind_ = kind;
    update();
}

ChartScene TChart::scene() const {
    ChartScene scene{
        .look = {.Color = Color,
                 .BackWall = BackWall,
                 .Title = Title,
                 .BottomAxis = BottomAxis,
                 .LeftAxis = LeftAxis},
        .series = {},
        .x = bottomAxisRange(),
        .y = leftAxisRange(),
        .separators = separators(),
        .valueText = valueText_,
        .xKind = xKind_,
        .texts = &texts_,
    };
    scene.series.reserve(series_.size());
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const TChartSeries& s = *series_[i];
        scene.series.push_back({
            .points = &s.Points(),
            .ownName = s.objectName(),
            .position = i,
            .xName = nameOr(s.XValues().Name(), QLatin1StringView("X")),
            .yName = nameOr(s.YValues().Name(), QLatin1StringView("Y")),
            .color = s.SeriesColor(),
            .pen = s.LinePen(),
            .pointColors = s.UsesPointColors(),
            .ascending = s.XValues().Order() == TChartListOrder::loAscending,
            .visible = s.Visible(),
        });
    }
    return scene;
}

namespace {

// The range of the visible series' data along one axis; with every series hidden, of all of them,
// so that the axes keep their scale and labels and the view can still be zoomed, restored and
// taken back.
template <typename SeriesList>
std::optional<AxisRange> dataRange(const SeriesList& series,
                                   std::optional<AxisRange> (*range)(const PointStore&)) {
    std::optional<AxisRange> r;
    bool anyVisible = false;
    for (const TChartSeries* s : series) {
        if (s->Visible()) {
            anyVisible = true;
            r = unite(r, range(s->Points()));
        }
    }
    if (!anyVisible) {
        for (const TChartSeries* s : series)
            r = unite(r, range(s->Points()));
    }
    return r;
}

}  // namespace

std::optional<AxisRange> TChart::automaticBottomRange() const {
    return automaticRange(dataRange(series_, &finiteXRange));
}

std::optional<AxisRange> TChart::automaticLeftRange() const {
    return automaticRange(dataRange(series_, &finiteYRange));
}

std::optional<ChartView> TChart::automaticView() const {
    const auto x = automaticBottomRange(), y = automaticLeftRange();
    if (!x || !y)
        return std::nullopt;
    return ChartView{*x, *y};
}

std::optional<AxisRange> TChart::bottomAxisRange() const {
    const std::optional<ChartView>& view = interaction_.view();
    return view ? std::optional(view->x) : automaticBottomRange();
}

std::optional<AxisRange> TChart::leftAxisRange() const {
    const std::optional<ChartView>& view = interaction_.view();
    return view ? std::optional(view->y) : automaticLeftRange();
}

void TChart::zoomTo(const ChartView& view) {
    auto ordered = [](AxisRange r) { return r.Min <= r.Max ? r : AxisRange{r.Max, r.Min}; };
    const bool finite = std::isfinite(view.x.Min) && std::isfinite(view.x.Max) &&
                        std::isfinite(view.y.Min) && std::isfinite(view.y.Max);
    if (!finite)
        return;
    interaction_.changeView(ChartView{ordered(view.x), ordered(view.y)},
                            ChartInteraction::Step::New);
}

void TChart::restoreAutomaticAxes() {
    interaction_.changeView(std::nullopt, ChartInteraction::Step::New);
}

void TChart::resetView() {
    interaction_.reset();
    update();
}

void TChart::zoomBack() {
    interaction_.goBack();
    update();
}

// Shows or hides the series of the legend row under the mouse.
void TChart::clickLegend(const ChartLayout& layout, QPointF at) {
    if (const auto row = legendRowAt(layout, at)) {
        TChartSeries* s = series_[layout.legendRows[*row].entry.series];
        s->setVisible(!s->Visible());
    }
}

// The cursor the chart had before a pan showed the closed hand comes back after it.
void TChart::showPanCursor(bool shown) {
    if (shown) {
        cursorBeforePan_ = testAttribute(Qt::WA_SetCursor) ? std::optional(cursor()) : std::nullopt;
        setCursor(Qt::ClosedHandCursor);
        handShown_ = true;
        return;
    }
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

// The mouse, the wheel and the keys go to the interaction.
void TChart::mousePressEvent(QMouseEvent* event) {
    interaction_.press(*event);
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
    interaction_.doubleClick(*event);
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
    interaction_.move(*event);
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    interaction_.release(*event);
}

void TChart::wheelEvent(QWheelEvent* event) {
    interaction_.wheel(*event);
}

void TChart::keyPressEvent(QKeyEvent* event) {
    if (!interaction_.key(*event))
        QWidget::keyPressEvent(event);
}

void TChart::keyReleaseEvent(QKeyEvent* event) {
    interaction_.keyRelease(*event);
    QWidget::keyReleaseEvent(event);
}

ChartLayout TChart::layoutFor(const QRect& bounds) const {
    return layouts_.layout(scene(), bounds);
}

void TChart::paint(QPainter& painter, const QRect& bounds) const {
    texts_.trim();
    ChartScene s = scene();
    // Only a line that is drawn keeps its geometry: a chart of many one-point series keeps none.
    for (std::size_t i = 0; i < series_.size(); ++i) {
        SceneSeries& series = s.series[i];
        if (series.visible && series.pen.Visible && series.points->size() >= 2)
            series.cache = &lineCaches_[series_[i]];
    }
    s.legend = &legend_;
    s.gridLines = &gridLines_;
    paintChart(painter, s, layouts_.layout(s, bounds));
}

// The rubber band and the focus frame belong to the window, not to the chart's picture.
void TChart::paintEvent(QPaintEvent*) {
    try {
        QPainter painter(this);
        paint(painter, rect());
        const std::optional<ChartDrag>& drag = interaction_.drag();
        if (drag && drag->kind() == ChartDrag::Kind::Box)
            paintRubberBand(painter, Color, drag->box());
        if (hasFocus())
            paintFocusFrame(painter, rect(), palette().color(QPalette::Highlight));
    } catch (const std::bad_alloc&) {
        ranOutOfMemory();
    }
}

// No exception may leave an event handler: running out of memory in any of them ends here.
bool TChart::event(QEvent* event) {
    try {
        if (event->type() == QEvent::ToolTip) {
            // Far from the data the window's own tooltip, if any, may show.
            event->setAccepted(showReadout(*static_cast<QHelpEvent*>(event)));
            return true;
        }
        return QWidget::event(event);
    } catch (const std::bad_alloc&) {
        ranOutOfMemory();
        return true;
    }
}

// The event in hand may be a paint, where no box can open: the signal waits for the event loop.
void TChart::ranOutOfMemory() {
    lineCaches_.clear();
    texts_ = {};
    legend_.discard();
    gridLines_ = {};
    layouts_.forget();
    if (outOfMemorySent_)
        return;
    // Posting needs a little memory too; without it the next failure tries again.
    try {
        QMetaObject::invokeMethod(
            this,
            [this] {
                outOfMemorySent_ = false;
                emit outOfMemory();
            },
            Qt::QueuedConnection);
        outOfMemorySent_ = true;
    } catch (const std::bad_alloc&) {
    }
}

// Qt asks for a tooltip only once the mouse rests, so the search runs rarely and the chart needs
// no mouse tracking.
bool TChart::showReadout(const QHelpEvent& event) {
    const ChartScene s = scene();
    const ChartLayout& layout = layouts_.layout(s, rect());
    const auto point =
        !interaction_.drag() ? pointNear(s, layout.mapping, event.pos()) : std::nullopt;
    if (!point) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event.globalPos(), readoutText(s, *point), this);
    return true;
}

void TChart::copyPicture() {
    QGuiApplication::clipboard()->setImage(picture());
}
