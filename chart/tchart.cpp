#include "tchart.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "chartpainter.h"
#include "palette.h"

TChart::TChart(QWidget* parent) : QWidget(parent) {}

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
    seriesChanged();
}

void TChart::seriesColorChanged(TColor from, TColor to) {
    if (const int i = paletteIndex(from); i >= 0)
        --paletteInUse_[static_cast<std::size_t>(i)];
    if (const int i = paletteIndex(to); i >= 0)
        ++paletteInUse_[static_cast<std::size_t>(i)];
}

void TChart::seriesChanged() {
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

std::optional<AxisRange> TChart::automaticBottomRange() const {
    std::optional<AxisRange> r;
    for (const TChartSeries* s : series_)
        r = unite(r, finiteRange(s->XValues()));
    return r;
}

std::optional<AxisRange> TChart::automaticLeftRange() const {
    std::optional<AxisRange> r;
    for (const TChartSeries* s : series_)
        r = unite(r, finiteRange(s->YValues()));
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
    view_ = ChartView{ordered(view.x), ordered(view.y)};
    update();
}

void TChart::restoreAutomaticAxes() {
    view_.reset();
    update();
}

ChartLayout TChart::layoutFor(const QRect& bounds) const {
    return layOutChart(*this, bounds);
}

void TChart::paint(QPainter& painter, const QRect& bounds) const {
    const ChartLayout layout = layoutFor(bounds);
    paintChart(painter, *this, layout);
    if (drag_ == Drag::Zoom)
        paintRubberBand(painter, *this, QRect(dragFrom_, dragTo_).normalized());
}

void TChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect());
}

void TChart::mousePressEvent(QMouseEvent* event) {
    if (drag_ != Drag::None)
        return;
    const ChartLayout layout = layoutFor(rect());
    const QPoint at = event->position().toPoint();
    if (!layout.plot.contains(at) || !bottomAxisRange() || !leftAxisRange())
        return;
    if (event->button() == Qt::LeftButton && AllowZoom) {
        drag_ = Drag::Zoom;
    } else if (event->button() == Qt::RightButton && AllowPanning != TPanningMode::pmNone) {
        drag_ = Drag::Pan;
    } else {
        return;
    }
    dragFrom_ = dragTo_ = at;
    dragMapping_ = layout.mapping;
    event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::None)
        return;
    dragTo_ = event->position().toPoint();
    if (drag_ == Drag::Pan)
        pan();
    update();
}

void TChart::pan() {
    // A right click that does not move leaves the axes automatic.
    if (dragTo_ != dragFrom_ || view_)
        view_ = pannedView(dragMapping_, dragTo_ - dragFrom_, AllowPanning);
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton ends = drag_ == Drag::Zoom ? Qt::LeftButton : Qt::RightButton;
    if (drag_ == Drag::None || event->button() != ends)
        return;
    dragTo_ = event->position().toPoint();
    if (drag_ == Drag::Pan) {
        pan();
    } else if (leftDragKind(dragFrom_, dragTo_) == DragKind::Zoom) {
        if (auto v = zoomedView(dragMapping_, dragFrom_, dragTo_))
            view_ = v;
    } else if (leftDragKind(dragFrom_, dragTo_) == DragKind::Restore) {
        view_.reset();
    }
    drag_ = Drag::None;
    update();
}
