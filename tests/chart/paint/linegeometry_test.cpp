// The thinned drawing of big series against drawing every segment, pixel by pixel.

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "chart/data/clipsegment.h"
#include "chart/paint/chartqt.h"
#include "chart/paint/linegeometry.h"
#include "tests/support/doublebits.h"
#include "tests/support/qt/styledchart.h"

namespace {

// 4 sin(i degrees): a solid band once many points share a pixel column.
double band(int i, int) {
    return 4 * std::sin(i * std::numbers::pi / 180);
}
// One period over all points: a few rows of rise per column.
double smooth(int i, int n) {
    return std::sin(2 * std::numbers::pi * i / n);
}

template <typename Series>
Series* addCurve(StyledChart& f, double (*y)(int, int), int n, TColor color = clAqua) {
    auto* s = f.add<Series>(QString(), color);
    std::vector<double> xs(static_cast<std::size_t>(n)), ys(xs.size());
    for (int i = 0; i < n; ++i) {
        xs[static_cast<std::size_t>(i)] = i;
        ys[static_cast<std::size_t>(i)] = y(i, n);
    }
    s->AddXYs(xs, ys);
    return s;
}

// The frame of `f` again, with its one series' every segment drawn: as one polyline for a thin
// pen, as separate segments with round ends for a wide one, which is the same and much faster.
QImage drawEverySegment(const StyledChart& f, const TChartSeries& s, qreal dpr) {
    QImage image = f.render(dpr);
    const ChartLayout l = f.layout();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(l.plot, Qt::black);
    p.setClipRect(l.plot);
    p.translate(0.5, 0.5);  // through pixel centres, as the chart draws
    QPen pen(toQColor(s.SeriesColor()), s.LinePen().Width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPolygonF line;
    for (std::size_t i = 0; i < s.Count(); ++i) {
        line << QPointF(static_cast<double>(l.mapping.pixelX(s.XValues()[i])),
                        static_cast<double>(l.mapping.pixelY(s.YValues()[i])));
    }
    if (s.LinePen().Width <= 1) {
        p.drawPolyline(line);
    } else {
        std::vector<QLineF> segments;
        for (qsizetype i = 1; i < line.size(); ++i)
            segments.emplace_back(line[i - 1], line[i]);
        p.drawLines(segments.data(), static_cast<int>(segments.size()));
    }
    return image;
}

struct Difference {
    int pixels = 0;    // of the colour in one image only
    int columns = 0;   // whose topmost or bottommost pixel of the colour differs
    int worstEnd = 0;  // by this many rows at most
};

Difference compare(const QImage& a, const QImage& b, const QRect& area, TColor color) {
    Difference d;
    for (int x = area.left(); x <= area.right(); ++x) {
        int top[2] = {-1, -1}, bottom[2] = {-1, -1};
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const bool in[2] = {colorAt(a, x, y) == color, colorAt(b, x, y) == color};
            d.pixels += in[0] != in[1];
            for (int k = 0; k < 2; ++k) {
                if (in[k]) {
                    top[k] = top[k] < 0 ? y : top[k];
                    bottom[k] = y;
                }
            }
        }
        if (top[0] != top[1] || bottom[0] != bottom[1]) {
            ++d.columns;
            d.worstEnd =
                std::max({d.worstEnd, std::abs(top[0] - top[1]), std::abs(bottom[0] - bottom[1])});
        }
    }
    return d;
}

QRect devicePlot(const StyledChart& f, qreal dpr) {
    const QRect p = f.layout().plot;
    return QRect(p.topLeft() * dpr, p.size() * dpr);
}

}  // namespace

struct ThinnedCase {
    const char* name;
    double (*y)(int, int);
    int width;
    qreal dpr;
    int plotWidth;
    int endRows;  // how far a column's ends may lie from the full drawing's
};

void PrintTo(const ThinnedCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case draws a million segments twice: one test each, so that they run side by side.
class ThinnedLine : public ::testing::TestWithParam<ThinnedCase> {};

TEST_P(ThinnedLine, DrawsWhatEverySegmentDraws) {
    // Where a column's line is nearly flat, the rasteriser's rounding of the sub-pixel segments
    // in between decides its end pixels, which no per-column summary can know: the smooth curve
    // may end a column a row or two off.
    const ThinnedCase& c = GetParam();
    StyledChart f;
    f.size = {c.plotWidth, 400};
    TChartSeries* s = addCurve<TFastLineSeries>(f, c.y, 1000000);
    s->setLinePenWidth(c.width);
    const QImage thinned = f.render(c.dpr);
    const QImage full = drawEverySegment(f, *s, c.dpr);
    const QRect plot = devicePlot(f, c.dpr);
    const Difference d = compare(thinned, full, plot, clAqua);
    EXPECT_LE(d.pixels, plot.width() * plot.height() / 1000);
    EXPECT_LE(d.worstEnd, c.endRows) << d.columns << " columns";
    if (c.endRows == 0) {
        EXPECT_EQ(d.columns, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PaintExact, ThinnedLine,
                         ::testing::Values(ThinnedCase{"Band", band, 1, 1, 600, 0},
                                           ThinnedCase{"BandOn592", band, 1, 1, 592, 0},
                                           ThinnedCase{"BandWidth2", band, 2, 1, 600, 0},
                                           ThinnedCase{"BandWidth3", band, 3, 1, 600, 0},
                                           ThinnedCase{"BandAt2x", band, 1, 2, 600, 1},
                                           ThinnedCase{"BandWidth3At2x", band, 3, 2, 600, 0},
                                           ThinnedCase{"Smooth", smooth, 1, 1, 600, 2},
                                           ThinnedCase{"SmoothWidth2", smooth, 2, 1, 600, 2},
                                           ThinnedCase{"SmoothWidth3", smooth, 3, 1, 600, 2},
                                           ThinnedCase{"SmoothAt2x", smooth, 1, 2, 600, 2},
                                           ThinnedCase{"SmoothWidth3At2x", smooth, 3, 2, 600, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaintExact, ColourChangesAtEveryPointDrawEachSegmentInItsColour) {
    StyledChart f;
    auto* s = f.add<TLineSeries>();
    for (int i = 0; i < 100000; ++i)
        s->AddXY(i, band(i, 0), {}, i % 2 ? clLime : clBlue);
    const QImage image = f.render();
    const QRect plot = f.layout().plot;
    // Both colours fill the band; the series colour leads no segment.
    EXPECT_GT(countColor(image, plot, clLime), plot.width() * plot.height() / 4);
    EXPECT_GT(countColor(image, plot, clBlue), plot.width() * plot.height() / 4);
    EXPECT_EQ(countColor(image, plot, s->SeriesColor()), 0);
}

TEST(PaintExact, PanAndZoomAfterAFrameDrawWhatAFreshChartDraws) {
    struct Move {
        const char* name;
        ChartView (*view)(const ChartMapping&);
    };
    const std::vector<Move> moves = {
        {"pan by 10 px",
         [](const ChartMapping& m) {
             return pannedView(m, {10, 0}, TPanningMode::pmBoth);
         }},
        {"zoom by 2",
         [](const ChartMapping& m) {
             const QRect& p = m.plot();
             return *zoomedView(m, p.topLeft() + QPoint(p.width() / 4, p.height() / 4),
                                p.center() + QPoint(p.width() / 4, p.height() / 4));
         }},
    };
    for (const Move& move : moves) {
        for (int width : {1, 3}) {
            StyledChart drawn, fresh;
            addCurve<TFastLineSeries>(drawn, band, 1000000)->setLinePenWidth(width);
            addCurve<TFastLineSeries>(fresh, smooth, 1000)->setLinePenWidth(width);
            drawn.render();  // fills the cache of the first view
            const ChartView view = move.view(drawn.layout().mapping);
            drawn.chart->zoomTo(view);
            const QImage moved = drawn.render();

            // The fresh chart gets the same points only now, and draws the view once.
            fresh.chart->Series(0)->Clear();
            std::vector<double> xs(1000000), ys(xs.size());
            for (std::size_t i = 0; i < xs.size(); ++i) {
                xs[i] = static_cast<double>(i);
                ys[i] = band(static_cast<int>(i), 0);
            }
            fresh.chart->Series(0)->AddXYs(xs, ys);
            fresh.chart->zoomTo(view);
            SCOPED_TRACE(testing::Message() << move.name << ", width " << width);
            EXPECT_EQ(moved, fresh.render());
        }
    }
}

TEST(LineGeometry, ASpikeTooShortForASpanKeepsItsColumnsHighestPoint) {
    // Ten columns of a hundred points on a flat line, each with a spike two rows high: too short
    // to fill the column as a span, so the line must go through the lowest and the highest point.
    constexpr int kColumns = 10, kPerColumn = 100, kRows = 100;
    PointStore points;
    for (int i = 0; i < kColumns * kPerColumn; ++i)
        points.add(i, i % kPerColumn == 30 ? 2 : 0, clDefault, PointStore::Placement::byX);
    // Device column k holds X 100 k to 100 k + 99.
    const ChartMapping mapping({kPerColumn / 2, (kColumns - 0.5) * kPerColumn}, {0, kRows - 1},
                               QRect(0, 0, kColumns, kRows));
    const LineGeometry g =
        buildLineGeometry(points, {{.first = 0, .last = points.size() - 1, .color = clAqua}},
                          {.mapping = mapping, .dpr = 1, .penWidth = 1, .solid = true});
    ASSERT_EQ(g.runs.size(), 1u);
    EXPECT_TRUE(g.runs[0].spans.empty());
    const double baseline = mapping.toPixelF(0, 0).y(), spike = mapping.toPixelF(0, 2).y();
    ASSERT_EQ(baseline - spike, 2);
    std::vector<int> spikesPerColumn(kColumns);
    for (const QPolygonF& line : g.runs[0].polylines) {
        for (const QPointF& p : line) {
            if (p.y() < baseline)
                ++spikesPerColumn.at(static_cast<std::size_t>(p.x()));
        }
    }
    EXPECT_EQ(spikesPerColumn, std::vector<int>(kColumns, 1));
}

namespace {

// The polylines a line of few points must give: each segment between consecutive points of a
// run in device pixels (pixel centres at halves, times dpr), cut at the device clip, and each
// segment that starts where the one before it ended, in the same run, going on from it.
std::vector<LineRun> everySegmentClipped(const PointStore& points,
                                         const std::vector<PointRun>& runs, const LineTarget& t) {
    const QRect& plot = t.mapping.plot();
    const qreal dpr = t.dpr, margin = (t.penWidth + 2) * dpr;
    const QRectF clip = t.cutAtPlot ? QRectF(QPointF(plot.left(), plot.top()) * dpr,
                                             QPointF(plot.right(), plot.bottom()) * dpr)
                                    : QRectF(plot.left() * dpr, plot.top() * dpr,
                                             plot.width() * dpr, plot.height() * dpr)
                                          .adjusted(-margin, -margin, margin, margin);
    const auto device = [&](std::size_t i) {
        const PixelPoint p = t.mapping.toPixel(points.xs()[i], points.ys()[i]);
        const long double d = dpr;
        return PixelPoint{(p.x + 0.5L) * d, (p.y + 0.5L) * d};
    };
    std::vector<LineRun> out;
    for (const PointRun& run : runs) {
        if (out.empty() || out.back().color != run.color)
            out.emplace_back().color = run.color;
        std::vector<QPolygonF>& lines = out.back().polylines;
        bool joined = false;
        for (std::size_t i = run.first + 1; i <= run.last; ++i) {
            const auto s = clipSegment(device(i - 1), device(i),
                                       {clip.left(), clip.top(), clip.right(), clip.bottom()});
            if (!s) {
                joined = false;
                continue;
            }
            const QPointF from(s->from.x, s->from.y), to(s->to.x, s->to.y);
            if (joined && lines.back().back() == from) {
                lines.back().append(to);
            } else {
                lines.push_back(QPolygonF{from, to});
            }
            joined = true;
        }
    }
    return out;
}

std::string describe(const QPolygonF& line) {
    std::string s;
    for (const QPointF& p : line)
        s += " (" + testsupport::describe(p.x()) + ", " + testsupport::describe(p.y()) + ")";
    return s;
}

}  // namespace

// A line of at most four points per device column keeps every segment: drawn as polylines (a
// thin pen, a dashed one, a wide one on a device that is not a raster), its points must be the
// clipped segments themselves, joined where they meet, bit for bit, so that they draw the pixels
// that drawing every segment draws. Points inside the clip go into the polylines a stretch at a
// time, which the cases cross at every edge: the line leaves the plot at either side, at the top
// and bottom, and comes back, with gaps and colour runs between.
TEST(LineGeometry, FewPointsPerColumnGiveEverySegmentCutAtTheClip) {
    struct Shape {
        const char* name;
        double (*y)(int, int);
    };
    const Shape shapes[] = {
        {"band", band},
        {"smooth", smooth},
        {"steps", [](int i, int) { return static_cast<double>((i / 7) % 5) - 2; }},
    };
    struct View {
        const char* name;
        double x0, x1, y0, y1;  // as parts of the points' X span and of [-4, 4]
    };
    const View views[] = {
        {"all", 0, 1, 0, 1},
        {"zoomed", 0.25, 0.75, 0, 1},
        {"left out", 0.3, 1.3, 0, 1},
        {"right out", -0.4, 0.6, 0, 1},
        {"cut top and bottom", 0.1, 0.9, 0.3, 0.55},
    };
    struct Pen {
        int width;
        qreal dpr;
        bool solid, raster, cutAtPlot;
    };
    const Pen pens[] = {
        // A solid pen wider than a device pixel on a raster fills its segments' spans instead.
        {1, 1, true, true, false},  {1, 2, true, false, false}, {1, 1.5, false, true, false},
        {2, 1, false, true, false}, {3, 2, false, true, false}, {3, 1, true, false, false},
        {1, 1, true, false, true},  {5, 2, true, false, true},
    };
    const QRect plot(41, 17, 300, 200);
    int checked = 0;
    for (const Shape& shape : shapes) {
        for (int n : {2, 3, 5, 40, 299, 300, 301, 1000, 1199, 1200}) {
            PointStore points;
            for (int i = 0; i < n; ++i)
                points.add(i, shape.y(i, n), clDefault, PointStore::Placement::byX);
            const std::size_t last = static_cast<std::size_t>(n - 1);
            // The whole line; runs of 13 points in two colours; runs of 36 with a gap between.
            std::vector<std::vector<PointRun>> runSets = {{{0, last, clAqua}}, {}, {}};
            for (std::size_t a = 0; a < last; a += 13)
                runSets[1].push_back({a, std::min(last, a + 13), (a / 13) % 2 ? clLime : clAqua});
            for (std::size_t a = 0; a + 1 < last + 1; a += 37) {
                if (std::min(last, a + 35) > a)
                    runSets[2].push_back({a, std::min(last, a + 35), clAqua});
            }
            for (const View& v : views) {
                const double span = std::max(1, n - 1);
                const ChartMapping mapping({v.x0 * span, v.x1 * span},
                                           {-4 + 8 * v.y0, -4 + 8 * v.y1}, plot);
                for (const Pen& pen : pens) {
                    const LineTarget target{.mapping = mapping,
                                            .dpr = pen.dpr,
                                            .penWidth = pen.width,
                                            .solid = pen.solid,
                                            .cutAtPlot = pen.cutAtPlot,
                                            .raster = pen.raster};
                    for (const std::vector<PointRun>& runs : runSets) {
                        SCOPED_TRACE(testing::Message()
                                     << shape.name << ", " << n << " points, " << v.name
                                     << ", width " << pen.width << " at " << pen.dpr << "x, "
                                     << runs.size() << " runs");
                        const LineGeometry g = buildLineGeometry(points, runs, target);
                        const std::vector<LineRun> want = everySegmentClipped(points, runs, target);
                        ASSERT_EQ(g.runs.size(), want.size());
                        for (std::size_t r = 0; r < want.size(); ++r) {
                            EXPECT_EQ(g.runs[r].color, want[r].color);
                            EXPECT_TRUE(g.runs[r].spans.empty());
                            ASSERT_EQ(g.runs[r].polylines.size(), want[r].polylines.size());
                            for (std::size_t k = 0; k < want[r].polylines.size(); ++k) {
                                ASSERT_EQ(g.runs[r].polylines[k], want[r].polylines[k])
                                    << "polyline " << k << ":" << describe(g.runs[r].polylines[k])
                                    << "\n wanted:" << describe(want[r].polylines[k]);
                            }
                        }
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_EQ(checked, 3 * 10 * 5 * 8 * 3);
}

// roundEndRow against the plain long double arithmetic, on ends whose edges fall on, a hair off
// and far from the row boundaries, at and about the edge of their reach, with centres and pens
// inside and beyond where it decides in doubles.
TEST(LineGeometry, RoundEndRowsAreThoseOfTheLongDoubleArithmetic) {
    const auto plain = [](long double x, const PixelPoint& c, long double half, bool up) {
        const long double dx = x + 0.5L - c.x;
        const long double r = std::abs(dx) <= half ? std::sqrt(half * half - dx * dx) : 0.0L;
        return up ? std::ceil(c.y - r - 0.5L) : std::floor(c.y + r - 0.5L);
    };
    const long double halves[] = {0.5L, 1, 1.5L, 1.875L, 2.25L, 3, 16, 20};
    const long double hairs[] = {0,       0x1p-62L, -0x1p-62L, 1e-17L, -1e-17L, 1e-15L,
                                 -1e-15L, 1e-12L,   -1e-12L,   1e-9L,  -1e-9L,  1e-7L,
                                 -1e-7L,  0x1p-20L, -0x1p-20L, 0.25L,  -0.3L};
    const long double columns[] = {0, 1, 37, 599, 1199, 4094, 4096, 70000, -3};
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (const long double half : halves) {
        for (const long double x : columns) {
            // Offsets of the centre from the column's: at, a hair inside and beyond the reach,
            // and anywhere about it.
            std::vector<long double> offsets = {0, half, -half, 0.5L, -0.5L};
            for (const long double hair : hairs) {
                offsets.push_back(half + hair);
                offsets.push_back(-half - hair);
            }
            for (int k = 0; k < 8; ++k)
                offsets.push_back(static_cast<long double>(unit(random)) * (half + 1));
            for (const long double offset : offsets) {
                const long double cx = x + 0.5L - offset;
                const long double dx = x + 0.5L - cx;
                const long double r =
                    std::abs(dx) <= half ? std::sqrt(half * half - dx * dx) : 0.0L;
                for (const long double row : {0.0L, 12.0L, 399.0L, -7.0L, 4095.0L, 1e7L}) {
                    for (const long double hair : hairs) {
                        // Centres whose top or bottom edge lies a hair from a row's boundary.
                        for (const long double cy :
                             {row + 0.5L + r + hair, row + 0.5L - r + hair, row + hair}) {
                            const PixelPoint c{cx, cy};
                            for (const bool up : {true, false}) {
                                ASSERT_EQ(roundEndRow(x, c, half, up), plain(x, c, half, up))
                                    << "x " << static_cast<double>(x) << " centre "
                                    << static_cast<double>(cx) << ", " << static_cast<double>(cy)
                                    << " half " << static_cast<double>(half) << " up " << up;
                            }
                        }
                    }
                }
            }
        }
    }
}

// In dense stretches a wide line's segment from one tall column to the next adds no pixels where
// the two columns' spans hold all of them: bands whose joins run through the middle, graze their
// tops and bottoms, and step between columns of different heights, at pens of 2 to 5 pixels and
// three pixel ratios. Every pixel centre within half the pen's width of each joining segment is
// filled (the spans' own exactness against the stroked line is tested above).
TEST(LineGeometry, DenseWideLinesFillWhatTheSegmentsBetweenTheirColumnsCover) {
    const QRect plot(23, 9, 160, 120);
    const auto step = [](int i) { return (i / 700) % 2 == 0 ? 0.0 : 0.6; };
    const std::vector<double (*)(int)> shapes = {
        [](int i) { return 4 * std::sin(i * std::numbers::pi / 180); },
        [](int i) { return std::sin(i * 0.37) * (1 + 0.5 * std::sin(i * 0.001)); },
        [](int i) { return (i / 700) % 2 == 0 ? std::sin(i * 0.5) : 0.3 * std::sin(i * 0.5); },
        // Noise: joins a hair below a column's top where its highest point lies far from them.
        [](int i) {
            const double v = std::sin(i * 12.9898) * 43758.5453;
            return 3 * (v - std::floor(v)) - 1.5;
        },
    };
    for (std::size_t shape = 0; shape < shapes.size(); ++shape) {
        PointStore points;
        constexpr int n = 60000;
        for (int i = 0; i < n; ++i)
            points.add(i, shapes[shape](i) + (shape == 2 ? step(i) : 0), clAqua,
                       PointStore::Placement::atEnd);
        for (const int width : {2, 3, 5}) {
            for (const qreal dpr : {1.0, 1.25, 2.0}) {
                const AxisRange ys = shape == 0 ? AxisRange{-4.2, 4.2} : AxisRange{-1.6, 1.9};
                const ChartMapping mapping({100.25, n - 300.5}, ys, plot);
                const LineTarget target{
                    .mapping = mapping, .dpr = dpr, .penWidth = width, .raster = true};
                const LineGeometry g = buildLineGeometry(
                    points, {PointRun{.first = 0, .last = n - 1, .color = clAqua}}, target);
                ASSERT_EQ(g.runs.size(), 1u);
                const QRect device(plot.topLeft() * dpr, plot.size() * dpr);
                std::vector<std::vector<bool>> filled(
                    static_cast<std::size_t>(device.right() + 1),
                    std::vector<bool>(static_cast<std::size_t>(device.bottom() + 1)));
                for (const QRect& r : g.runs[0].spans)
                    for (int x = std::max(r.left(), 0); x <= std::min(r.right(), device.right());
                         ++x)
                        for (int y = std::max(r.top(), 0);
                             y <= std::min(r.bottom(), device.bottom()); ++y)
                            filled[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
                const auto at = [&](int i) {
                    return QPointF(
                        (mapping.pixelX(i) + 0.5L) * dpr,
                        (mapping.pixelY(points.ys()[static_cast<std::size_t>(i)]) + 0.5L) * dpr);
                };
                const double half = width * dpr / 2 - 1e-6;
                int joins = 0;
                for (int i = 1; i < n; ++i) {
                    const QPointF a = at(i - 1), b = at(i);
                    if (std::floor(a.x()) == std::floor(b.x()) || !device.contains(a.toPoint()) ||
                        !device.contains(b.toPoint()))
                        continue;
                    ++joins;
                    const QPointF d = b - a;
                    const double length2 = QPointF::dotProduct(d, d);
                    for (int x = static_cast<int>(std::min(a.x(), b.x()) - half) - 1;
                         x <= static_cast<int>(std::max(a.x(), b.x()) + half) + 1; ++x) {
                        for (int y = static_cast<int>(std::min(a.y(), b.y()) - half) - 1;
                             y <= static_cast<int>(std::max(a.y(), b.y()) + half) + 1; ++y) {
                            if (!device.contains(x, y))
                                continue;
                            const QPointF c(x + 0.5, y + 0.5);
                            const double t = std::clamp(
                                length2 > 0 ? QPointF::dotProduct(c - a, d) / length2 : 0.0, 0.0,
                                1.0);
                            const QPointF off = c - (a + t * d);
                            if (QPointF::dotProduct(off, off) > half * half)
                                continue;
                            ASSERT_TRUE(
                                filled[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)])
                                << "shape " << shape << " width " << width << " dpr " << dpr
                                << " segment to point " << i << " pixel " << x << ", " << y;
                        }
                    }
                }
                ASSERT_GT(joins, 100);
            }
        }
    }
}

// joinCovered claims a segment between two tall columns only where every pixel centre within half
// the pen's width of it lies in one of the columns' boxes as their spans cover them (without the
// round ends): random columns and segments about each of its bounds.
TEST(LineGeometry, AJoinIsLeftOutOnlyWhereTheColumnsCoverItsPixels) {
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto pick = [&](std::initializer_list<long double> choices) {
        return *(choices.begin() + static_cast<std::ptrdiff_t>(random() % choices.size()));
    };
    int claimed = 0;
    for (int round = 0; round < 100000; ++round) {
        const long double half = pick({1, 1.25L, 1.5L, 2.5L});
        const long double u = unit(random), tiny = 1e-7L;
        PixelPoint end{100 + unit(random), 0}, start{0, 0};
        start.x = end.x + pick({0, 1e-3L, u * 2 * half, 2 * half - tiny, 2 * half + tiny});
        const ColumnBox before{end.x - pick({0, tiny, 0.3L, u}), end.x, 50 + 3 * unit(random),
                               60 + 3 * unit(random)};
        const ColumnBox box{start.x, start.x + pick({0, tiny, 0.4L, u}), 50 + 3 * unit(random),
                            60 + 3 * unit(random)};
        const auto near = [&](const ColumnBox& b, bool top) {
            return (top ? b.top + half : b.bottom - half) +
                   pick({-0.2L, -tiny, 0, tiny, 0.2L, static_cast<long double>(unit(random))}) *
                       (top ? 1 : -1);
        };
        end.y = pick({near(before, true), near(before, false), near(box, true), 55});
        start.y = pick({near(box, true), near(box, false), near(before, false), 56});
        if (!joinCovered(before, box, end, start, half))
            continue;
        ++claimed;
        const auto covers = [&](const ColumnBox& b, long double x, long double y) {
            return x >= b.left - half && x <= b.right + half && y >= b.top && y <= b.bottom;
        };
        const long double dx = start.x - end.x, dy = start.y - end.y;
        const long double length2 = dx * dx + dy * dy;
        for (long double x = std::floor(end.x - half) + 0.5L; x <= start.x + half; ++x) {
            for (long double y = std::floor(std::min(end.y, start.y) - half) + 0.5L;
                 y <= std::max(end.y, start.y) + half; ++y) {
                const long double t =
                    length2 > 0
                        ? std::clamp(((x - end.x) * dx + (y - end.y) * dy) / length2, 0.0L, 1.0L)
                        : 0.0L;
                const long double ox = x - end.x - t * dx, oy = y - end.y - t * dy;
                if (ox * ox + oy * oy > half * half)
                    continue;
                ASSERT_TRUE(covers(before, x, y) || covers(box, x, y))
                    << "round " << round << " pixel centre " << static_cast<double>(x) << ", "
                    << static_cast<double>(y);
            }
        }
    }
    ASSERT_GT(claimed, 1000);
}
