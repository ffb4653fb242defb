/*
 * Stores one series' points, settings and colours, and tells its chart when they change. The body,
 * which holds the point store and optional settings, is made on the first write that needs it;
 * until then reads fall back on shared defaults. Points come singly, as spans or against a shared
 * X column, and are placed at the end or by X as the X list's order says. Once a series has labels
 * it keeps one per point, so additions then go point by point. Methods that end in changed()
 * notify the chart; the shared-column steps below AddSharedXYs do not, which leaves that to their
 * caller.
 */
#include "chart/tchartseries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "chart/data/segmentcolor.h"
#include "chart/serieshost.h"
#include "chart/tchart.h"

namespace {

// The chart overrides the host's calls as private members, so they can be reached only through the
// base class.
SeriesHost& hostOf(TChart& chart) {
    return chart;
}

}  // namespace

const TChartValueList::Settings& TChartValueList::settings() const {
    return x_ ? series_->settings().x : series_->settings().y;
}

TChartValueList::Settings& TChartValueList::settingsToChange() {
    return x_ ? series_->settingsToChange().x : series_->settingsToChange().y;
}

QString TChartValueList::Name() const {
    return settings().Name;
}

void TChartValueList::setName(const QString& name) {
    settingsToChange().Name = name;
}

double TChartValueList::Multiplier() const {
    return settings().Multiplier;
}

void TChartValueList::setMultiplier(double multiplier) {
    settingsToChange().Multiplier = multiplier;
}

bool TChartValueList::DateTime() const {
    return settings().DateTime;
}

void TChartValueList::setDateTime(bool dateTime) {
    settingsToChange().DateTime = dateTime;
}

TChartListOrder TChartValueList::Order() const {
    return settings().Order;
}

// Placement is looked up at each addition, so a new order governs later points and does not move
// those already stored.
void TChartValueList::setOrder(TChartListOrder order) {
    settingsToChange().Order = order;
}

std::size_t TChartValueList::Count() const {
    return series_->Count();
}

std::span<const double> TChartValueList::values() const {
    return x_ ? series_->Points().xs() : series_->Points().ys();
}

std::optional<PointStore::Bounds> TChartValueList::bounds() const {
    return x_ ? series_->Points().xBounds() : series_->Points().yBounds();
}

TChartSeries::TChartSeries(QObject* owner) : QObject(owner) {}

// Reading never makes the body or the settings: a series that was never changed reads the
// defaults.
const PointStore& TChartSeries::Points() const {
    static const PointStore none;
    return body_ ? body_->points : none;
}

// Makes one block: the body, then roomForYs doubles, so 3 doubles add 24 bytes where a double
// takes 8. The count must fit the narrow bodyRoom_; callers stay below kSmall, which the second
// assertion covers. Call it only while there is no body, since it replaces body_.
void TChartSeries::makeBody(std::size_t roomForYs) {
    static_assert(sizeof(Body) % alignof(double) == 0, "the room behind a body holds doubles");
    static_assert(PointStore::kSmall <= std::numeric_limits<decltype(bodyRoom_)>::max());
    void* const memory = ::operator new(sizeof(Body) + roomForYs * sizeof(double));
    body_ = BodyPtr(new (memory) Body);
    bodyRoom_ = static_cast<std::uint8_t>(roomForYs);
}

// The block came from the global operator new and may be larger than a Body, so it is destroyed
// and released in two steps rather than by a plain delete. The doubles behind it need no
// destructor.
void TChartSeries::BodyDelete::operator()(Body* body) const {
    body->~Body();
    ::operator delete(body);
}

PointStore& TChartSeries::store() {
    if (!body_)
        makeBody(0);
    return body_->points;
}

const TChartSeries::Settings& TChartSeries::settings() const {
    static const Settings defaults;
    return body_ && body_->settings ? *body_->settings : defaults;
}

TChartSeries::Settings& TChartSeries::settingsToChange() {
    // Called for its side effect: it makes the body that the next lines dereference.
    store();
    if (!body_->settings)
        body_->settings = std::make_unique<Settings>();
    return *body_->settings;
}

TChartSeries::~TChartSeries() {
    // Leaves the chart while the members still exist, so the chart can still read the series as it
    // lets go of it.
    setParentChart(nullptr);
}

void TChartSeries::setParentChart(TChart* chart) {
    if (chart == chart_)
        return;
    TChart* const old = chart_;
    // Switched before either chart is told, so during seriesDetached the series already points to
    // its new chart, or to none. The old chart hears first, then the new one.
    chart_ = chart;
    if (old)
        hostOf(*old).seriesDetached(*this);
    if (chart_)
        hostOf(*chart_).seriesAttached(*this);
}

PointStore::Placement TChartSeries::placement() const {
    return settings().x.Order == TChartListOrder::loAscending ? PointStore::Placement::byX
                                                              : PointStore::Placement::atEnd;
}

QString TChartSeries::Label(std::size_t i) const {
    const std::vector<QString>& labels = settings().labels;
    // An empty list means that no point has a label. Otherwise i must be below Count(), which is
    // not checked here.
    return labels.empty() ? QString() : labels[i];
}

std::size_t TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
    const PointStore::Placement place = placement();
    const std::size_t at = store().add(x, y, color, place);
    if (Settings* const own = body_->settings.get(); own && !own->labels.empty()) {
        std::vector<QString>& labels = own->labels;
        // The label goes in at the index the store chose, so a point placed at 1 among three
        // pushes the labels from 1 on up by one, as it does the points.
        labels.insert(labels.begin() + static_cast<std::ptrdiff_t>(at), label);
    } else if (!label.isEmpty()) {
        std::vector<QString>& labels = settingsToChange().labels;
        // Count() already includes the new point: if the first label comes with the fourth point,
        // the list grows to 4 and the others get empty labels.
        labels.resize(Count());
        labels[at] = label;
    }
    changed();
    return at;
}

void TChartSeries::AddXYs(std::span<const double> xs, std::span<const double> ys, TColor color) {
    takeXYs(xs, ys, color);
    changed();
}

// Adds without notifying the chart. With labels present, the longer span's surplus is ignored.
void TChartSeries::takeXYs(std::span<const double> xs, std::span<const double> ys, TColor color) {
    const PointStore::Placement place = placement();
    PointStore& points = store();
    if (Settings* const own = body_->settings.get(); own && !own->labels.empty()) {
        std::vector<QString>& labels = own->labels;
        // Rare: only a series with labels needs to know where each point went.
        const std::size_t n = std::min(xs.size(), ys.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = points.add(xs[i], ys[i], color, place);
            labels.insert(labels.begin() + static_cast<std::ptrdiff_t>(at), QString());
        }
    } else {
        points.append(xs, ys, color, place);
    }
}

void TChartSeries::AddSharedXYs(const SharedColumn::Ref& xs, const SharedColumn::Appended& lines,
                                std::span<const double> ys, TColor color) {
    TakeSharedXYs(xs, lines, ys, color);
    changed();
}

void TChartSeries::TakeSharedXYs(const SharedColumn::Ref& xs, const SharedColumn::Appended& lines,
                                 std::span<const double> ys, TColor color) {
    if (body_ && body_->settings && !body_->settings->labels.empty()) {
        // A labelled series takes the column's values as plain X. With from 100, count 50 and 30
        // Ys, it reads values 100 to 129.
        takeXYs(xs->values().subspan(lines.from, std::min(ys.size(), lines.count)), ys, color);
        return;
    }
    const PointStore::Placement place = placement();
    // The first few points of a series that starts with the column: their Y go behind the body.
    const std::size_t n = std::min(ys.size(), lines.count);
    if (!body_ && lines.from == 0 && n > 0 && n < PointStore::kSmall)
        makeBody(n);
    PointStore::Room room{nullptr, 0};
    // The room starts right behind the body, where the assertion in makeBody keeps doubles
    // aligned. It may also stem from an earlier reserve().
    if (bodyRoom_ > 0)
        room = {reinterpret_cast<double*>(body_.get() + 1), bodyRoom_};
    store().appendShared(xs, lines, ys, color, place, room);
}

double* TChartSeries::SharedRoom(const SharedColumn::Ref& xs, const SharedColumn::Appended& lines,
                                 TColor color) {
    // A series with labels places each point itself.
    if (body_ && body_->settings && !body_->settings->labels.empty())
        return nullptr;
    const PointStore::Placement place = placement();
    return store().sharedRoom(xs, lines, color, place);
}

void TChartSeries::SharedXYsTaken(const SharedColumn::Appended& lines, const ValueSummary& ys,
                                  TColor color, std::size_t runs) {
    store().sharedFilled(lines, ys, color, runs);
}

void TChartSeries::PopulatePoints(std::size_t from, std::size_t to) const {
    if (body_)
        body_->points.populate(from, to);
}

void TChartSeries::reserve(std::size_t points) {
    // Room for the few points of a small series that starts with a shared column goes behind its
    // body, where its first points' Y would go: one allocation instead of a body and two arrays.
    if (!body_ && points > 0 && points < PointStore::kSmall) {
        // The later shared addition finds this body and uses its room, whatever its own number of
        // points.
        makeBody(points);
        return;
    }
    store().reserve(points);
}

void TChartSeries::Clear() {
    if (body_) {
        body_->points.clear();
        // Swapping with a temporary frees the memory, which clear() would keep. The series then
        // counts as unlabelled again, while its name, order, pen and marks stay.
        if (body_->settings)
            std::vector<QString>().swap(body_->settings->labels);
    }
    changed();
}

void TChartSeries::setSeriesColor(TColor color) {
    if (chart_)
        hostOf(*chart_).seriesColorChanged(color_, color);
    color_ = color;
    penFollowsColor_ = true;
    changed();
}

TColor TChartSeries::penColor() const {
    return penFollowsColor_ ? color_ : settings().pen.Color;
}

TChartPen TChartSeries::LinePen() const {
    TChartPen pen = settings().pen;
    pen.Color = penColor();
    return pen;
}

// A pen like the default one in the series colour needs no settings of its own.
void TChartSeries::setLinePen(const TChartPen& pen) {
    penFollowsColor_ = pen.Color == color_;
    TChartPen kept = pen;
    // The colour is neutralised so that the comparison below sees only the pen's other properties;
    // penColor() supplies the series colour when the pen is read.
    if (penFollowsColor_)
        kept.Color = TChartPen{}.Color;
    // Existing settings are written even for a default pen, as they may hold an earlier one.
    // Without settings, a default pen on a series of another colour needs none either:
    // penFollowsColor_ is false and the defaults give its colour.
    if ((body_ && body_->settings) || kept != TChartPen{})
        settingsToChange().pen = kept;
    changed();
}

void TChartSeries::setLinePenWidth(int width) {
    if ((body_ && body_->settings) || width != TChartPen{}.Width)
        settingsToChange().pen.Width = width;
    changed();
}

TSeriesMarks TChartSeries::Marks() const {
    return settings().marks;
}

void TChartSeries::setMarks(const TSeriesMarks& marks) {
    settingsToChange().marks = marks;
}

void TChartSeries::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    changed();
}

TColor TChartSeries::SegmentColor(std::size_t i) const {
    return segmentColor(Points(), i, UsesPointColors(), penColor(), color_);
}

void TChartSeries::changed() {
    // A series without a chart changes silently. While the chart's HeldChanges is alive, the chart
    // gathers these calls.
    if (chart_)
        hostOf(*chart_).seriesChanged();
}
