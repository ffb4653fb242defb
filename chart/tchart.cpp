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
#include "chart/view/chartkeys.h"
#include "chart/view/wheelzoom.h"

// A click or the Tab key gives the focus, so that the keys reach the chart without a mouse.
TChart::TChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

TChart::~TChart() {
    // The series outlive their chart when their owner is destroyed later; they must not call back.
    for (TChartSeries* s : series_)
        s->chart_ = nullptr;
}

void TChart::attach(TChartSeries* series) {
    if (series->color_ == clDefault) {
        const TColor c = choosePaletteColor(paletteInUse_, Color, BackWall.Color);
        series->color_ = c;
        series->pen_.Color = c;
    }
    seriesColorChanged(clDefault, series->color_);
    series_.push_back(series);
    seriesChanged();
}

void TChart::detach(TChartSeries* series) {
    auto it = std::find(series_.begin(), series_.end(), series);
    if (it == series_.end())
        return;
    series_.erase(it);
    lineCaches_.erase(series);
    seriesColorChanged(series->color_, clDefault);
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

void TChart::seriesChanged() {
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
        .texts = &texts_,
    };
    scene.series.reserve(series_.size());
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const TChartSeries& s = *series_[i];
        scene.series.push_back({
            .points = &s.Points(),
            .ownName = s.objectName(),
            .position = i,
            .xName = nameOr(s.XValues().Name, QLatin1StringView("X")),
            .yName = nameOr(s.YValues().Name, QLatin1StringView("Y")),
            .color = s.SeriesColor(),
            .pen = s.LinePen(),
            .pointColors = s.UsesPointColors(),
            .ascending = s.XValues().Order == TChartListOrder::loAscending,
            .visible = s.Visible(),
        });
    }
    return scene;
}

std::optional<AxisRange> TChart::automaticBottomRange() const {
    std::optional<AxisRange> r;
    for (const TChartSeries* s : series_) {
        if (s->Visible())
            r = unite(r, finiteXRange(s->Points()));
    }
    return r;
}

std::optional<AxisRange> TChart::automaticLeftRange() const {
    std::optional<AxisRange> r;
    for (const TChartSeries* s : series_) {
        if (s->Visible())
            r = unite(r, finiteYRange(s->Points()));
    }
    return r;
}

std::optional<AxisRange> TChart::bottomAxisRange() const {
    return view_ ? std::optional(view_->x) : automaticBottomRange();
}

std::optional<AxisRange> TChart::leftAxisRange() const {
    return view_ ? std::optional(view_->y) : automaticLeftRange();
}

void TChart::zoomTo(const ChartView& view) {
    auto ordered = [](AxisRange r) { return r.Min <= r.Max ? r : AxisRange{r.Max, r.Min}; };
    const bool finite = std::isfinite(view.x.Min) && std::isfinite(view.x.Max) &&
                        std::isfinite(view.y.Min) && std::isfinite(view.y.Max);
    if (!finite)
        return;
    changeView(ChartView{ordered(view.x), ordered(view.y)}, Step::New);
}

void TChart::restoreAutomaticAxes() {
    changeView(std::nullopt, Step::New);
}

void TChart::resetView() {
    cancelDrag();
    view_.reset();
    history_.clear();
    forgetLastStep();
    update();
}

// The next wheel turn or key starts a step of its own.
void TChart::forgetLastStep() {
    lastWheelAt_.reset();
    lastKey_ = 0;
}

void TChart::zoomBack() {
    view_ = history_.back();
    forgetLastStep();
    update();
}

std::optional<ChartView> TChart::shownView() const {
    const auto x = bottomAxisRange(), y = leftAxisRange();
    if (!x || !y)
        return std::nullopt;
    return ChartView{*x, *y};
}

void TChart::changeView(const std::optional<ChartView>& view, Step step) {
    forgetLastStep();
    if (view_ == view)
        return;
    if (step == Step::New)
        history_.leave(view_);
    view_ = view;
    update();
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
    paintChart(painter, s, layouts_.layout(s, bounds));
}

// The rubber band and the focus frame belong to the window, not to the chart's picture.
void TChart::paintEvent(QPaintEvent*) {
    try {
        QPainter painter(this);
        paint(painter, rect());
        if (drag_ && drag_->kind() == ChartDrag::Kind::Box)
            paintRubberBand(painter, Color, drag_->box());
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
    const auto point = !drag_ ? pointNear(s, layout.mapping, event.pos()) : std::nullopt;
    if (!point) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event.globalPos(), readoutText(s, *point), this);
    return true;
}

void TChart::copyPicture() const {
    QGuiApplication::clipboard()->setImage(picture());
}
