// Spans gathered by column against the set of pixels they cover.

#include "chart/paint/columnspans.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;  // (column, row)

// Collects the rows of each span into a set, first checking that every span is one column wide.
// QRect's bottom() is the last row inside, so QRect(3, 2, 1, 8) gives rows 2 to 9. A set hides
// repeats, so this alone does not show whether two spans overlap.
Pixels pixelsOf(const std::vector<QRect>& spans) {
    Pixels p;
    for (const QRect& r : spans) {
        EXPECT_EQ(r.width(), 1);
        for (int y = r.top(); y <= r.bottom(); ++y)
            p.emplace(r.left(), y);
    }
    return p;
}

// Both rows are inclusive: {5, 1, 1} is a single pixel, expected back as a QRect of height 1.
struct Span {
    int x, top, bottom;
};

}  // namespace

TEST(ColumnSpans, JoinsWhatOverlapsOrTouchesAndKeepsWhatLiesApart) {
    struct Case {
        const char* name;
        std::vector<Span> added;
        std::vector<QRect> out;  // in this order
    };
    // Columns come out from left to right, but within one column the lower span comes first: rows
    // 7 to 8 precede rows 2 to 5. Rows 2 to 5 and 6 to 7 touch and join into height 6, while a
    // span starting at row 7 leaves row 6 bare and so stays apart.
    const std::vector<Case> cases = {
        {"overlapping", {{3, 2, 5}, {3, 4, 9}}, {QRect(3, 2, 1, 8)}},
        {"inside", {{3, 2, 9}, {3, 4, 5}}, {QRect(3, 2, 1, 8)}},
        {"touching below", {{3, 2, 5}, {3, 6, 7}}, {QRect(3, 2, 1, 6)}},
        {"touching above", {{3, 6, 7}, {3, 2, 5}}, {QRect(3, 2, 1, 6)}},
        {"one row apart", {{3, 2, 5}, {3, 7, 8}}, {QRect(3, 7, 1, 2), QRect(3, 2, 1, 4)}},
        {"columns in any order",
         {{5, 1, 1}, {2, 0, 3}, {4, 2, 2}},
         {QRect(2, 0, 1, 4), QRect(4, 2, 1, 1), QRect(5, 1, 1, 1)}},
        {"the edge columns", {{-2, -4, -3}, {6, 0, 0}}, {QRect(-2, -4, 1, 2), QRect(6, 0, 1, 1)}},
    };
    for (const Case& c : cases) {
        // Both bounds are usable columns; the last case adds one span at -2 and one at 6.
        ColumnSpans spans(-2, 6);
        for (const Span& s : c.added)
            spans.add(s.x, s.top, s.bottom);
        std::vector<QRect> out;
        spans.moveTo(out);
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(ColumnSpans, GivesThePixelsAddedAndForgetsThem) {
    std::mt19937 rng(27);
    // One object serves all 200 rounds, so a span that moveTo left behind would turn up as extra
    // pixels in a later round. A count of 0 also checks that an unused round gives nothing.
    ColumnSpans spans(-5, 40);
    for (int round = 0; round < 200; ++round) {
        Pixels expected;
        const int count = static_cast<int>(rng() % 30);
        for (int k = 0; k < count; ++k) {
            // The remainder is 0 to 45, so x runs over the whole range given to the constructor,
            // -5 to 40 inclusive.
            const int x = -5 + static_cast<int>(rng() % 46);
            const int top = static_cast<int>(rng() % 20) - 3;
            // Spans are 1 to 4 rows high within rows -3 to 19, close enough for many to overlap or
            // touch in a column.
            const int bottom = top + static_cast<int>(rng() % 4);
            spans.add(x, top, bottom);
            for (int y = top; y <= bottom; ++y)
                expected.emplace(x, y);
        }
        std::vector<QRect> out = {QRect(100, 0, 1, 1)};  // what was there stays first
        spans.moveTo(out);
        // Stops the test here if the vector is empty, since front() and erase() below need an
        // element.
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), QRect(100, 0, 1, 1));
        out.erase(out.begin());
        EXPECT_EQ(pixelsOf(out), expected) << "round " << round;
    }
}

namespace {

// Every pixel of `rects`, and how many times they cover one.
Pixels coveredBy(const std::vector<QRect>& rects, int& overlaps) {
    // emplace reports false for a pixel already present, so each cover after the first counts one.
    // The squares QRect(0, 0, 2, 2) and QRect(1, 1, 2, 2) share only pixel (1, 1) and give 1.
    Pixels p;
    overlaps = 0;
    for (const QRect& r : rects) {
        for (int x = r.left(); x <= r.right(); ++x) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                overlaps += !p.emplace(x, y).second;
        }
    }
    return p;
}

}  // namespace

TEST(RowsOf, GiveTheSamePixelsInRectanglesApart) {
    struct Case {
        const char* name;
        std::vector<QRect> rects;
        std::vector<QRect> rows;  // in this order
    };
    // Rectangles come out by top row, then from left to right, and rows with the same columns join
    // into one. With column 3 on rows 2 to 6 and column 4 on rows 0 to 8, the result is column 4
    // alone for two rows, both for five, then column 4 alone for two.
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"one", {QRect(3, 2, 1, 5)}, {QRect(3, 2, 1, 5)}},
        {"columns of a block", {QRect(3, 2, 1, 5), QRect(4, 2, 1, 5)}, {QRect(3, 2, 2, 5)}},
        {"one column longer",
         {QRect(3, 2, 1, 5), QRect(4, 0, 1, 9)},
         {QRect(4, 0, 1, 2), QRect(3, 2, 2, 5), QRect(4, 7, 1, 2)}},
        {"overlapping",
         {QRect(0, 0, 2, 2), QRect(1, 1, 2, 2)},
         {QRect(0, 0, 2, 1), QRect(0, 1, 3, 1), QRect(1, 2, 2, 1)}},
        {"columns apart",
         {QRect(0, 0, 1, 3), QRect(2, 0, 1, 3)},
         {QRect(0, 0, 1, 3), QRect(2, 0, 1, 3)}},
        {"a gap filled below",
         {QRect(0, 0, 1, 4), QRect(2, 0, 1, 4), QRect(1, 2, 1, 2)},
         {QRect(0, 0, 1, 2), QRect(2, 0, 1, 2), QRect(0, 2, 3, 2)}},
        {"one ends where the next begins",
         {QRect(-3, -5, 1, 2), QRect(-3, -3, 1, 2)},
         {QRect(-3, -5, 1, 4)}},
        {"empty ones", {QRect(1, 1, 0, 3), QRect(2, 2, 1, 1)}, {QRect(2, 2, 1, 1)}},
    };
    for (const Case& c : cases) {
        const std::vector<QRect> rows = rowsOf(c.rects);
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST(RowsOf, GiveThePixelsOfAnyRectanglesOnceEach) {
    std::mt19937 rng(31);
    for (int round = 0; round < 400; ++round) {
        std::vector<QRect> rects;
        const int count = static_cast<int>(rng() % 60);
        // Narrow columns, tall and short, with wider ones among them, across words of columns.
        const int columns = 1 + static_cast<int>(rng() % 200);
        for (int k = 0; k < count; ++k) {
            // Left edges lie between -70 and 129 at the widest, so negative columns are covered
            // too; about a quarter of the rectangles draw a width of up to 70.
            const int x = -70 + static_cast<int>(rng() % static_cast<unsigned>(columns));
            const int width = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 70) : 1;
            const int top = static_cast<int>(rng() % 40) - 10;
            const int height = 1 + static_cast<int>(rng() % 30);
            rects.emplace_back(x, top, width, height);
        }
        int overlaps = 0, rowOverlaps = 0;
        const Pixels want = coveredBy(rects, overlaps);
        const std::vector<QRect> rows = rowsOf(rects);
        // Equal pixel sets show that nothing is lost or added, and zero overlaps that no pixel is
        // given twice. The input may overlap freely, so its own count is not checked.
        EXPECT_EQ(coveredBy(rows, rowOverlaps), want) << "round " << round;
        EXPECT_EQ(rowOverlaps, 0) << "round " << round;
    }
}
