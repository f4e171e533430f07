/*
 * Checks Overlap with hand-placed pairs, each tried in both argument orders, then against the
 * closed-interval definition over a grid of small coordinates. Edges belong to the rectangle, so a
 * shared edge or corner counts as overlap. The expected result is the integer 1 or 0, and reversed
 * rectangles are not covered.
 */
#include <gtest/gtest.h>

#include "controls/model/rect_overlap.h"

using kwil::controls::rect::Overlap;
using kwil::controls::rect::Rect;

namespace {

struct Case {
    const char* what;
    // The four numbers are left, top, right, bottom, as the grid test below fills them.
    Rect a, b;
    int32_t result;
};

const Case kCases[] = {
    {"a inside b", {20, 20, 30, 30}, {10, 10, 50, 50}, 1},
    {"b inside a", {10, 10, 50, 50}, {20, 20, 30, 30}, 1},
    {"partly overlapping", {10, 10, 30, 30}, {20, 20, 40, 40}, 1},
    {"same rectangle", {10, 10, 30, 30}, {10, 10, 30, 30}, 1},
    {"right edge touches left edge", {0, 10, 10, 20}, {10, 15, 20, 30}, 1},
    {"bottom edge touches top edge", {5, 0, 15, 10}, {10, 10, 20, 20}, 1},
    {"corners touch", {0, 0, 10, 10}, {10, 10, 20, 20}, 1},
    {"one-unit gap on the right", {0, 10, 9, 20}, {10, 10, 20, 20}, 0},
    {"one-unit gap below", {10, 0, 20, 9}, {10, 10, 20, 20}, 0},
    {"entirely above", {10, 0, 20, 5}, {10, 10, 20, 20}, 0},
    {"entirely below", {10, 30, 20, 40}, {10, 10, 20, 20}, 0},
    {"entirely left", {0, 10, 5, 20}, {10, 10, 20, 20}, 0},
    {"entirely right", {30, 10, 40, 20}, {10, 10, 20, 20}, 0},
    {"spans vertically, overlaps horizontally", {15, 0, 25, 40}, {10, 10, 20, 20}, 1},
    {"spans vertically, left of it", {0, 0, 5, 40}, {10, 10, 20, 20}, 0},
    {"cross shape", {0, 12, 40, 18}, {12, 0, 18, 40}, 1},
    {"zero-size at the same point", {7, 7, 7, 7}, {7, 7, 7, 7}, 1},
    {"zero-size on an edge", {20, 15, 20, 15}, {10, 10, 20, 20}, 1},
    {"zero-size beside", {21, 15, 21, 15}, {10, 10, 20, 20}, 0},
    {"negative coordinates", {-30, -30, -10, -10}, {-15, -15, 5, 5}, 1},
    {"negative, apart", {-30, -30, -20, -20}, {-15, -15, 5, 5}, 0},
};

TEST(RectOverlap, Cases)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(Overlap(c.a, c.b), c.result) << c.what;
        // For well-formed rectangles the test is symmetric.
        EXPECT_EQ(Overlap(c.b, c.a), c.result) << c.what << " (swapped)";
    }
}

// Against the closed-interval definition over a grid of small rectangles.
TEST(RectOverlap, MatchesClosedIntervals)
{
    // Vertically these fall outside, on and inside b, whose top and bottom stay at 0 and 3.
    const int32_t v[] = {-2, 0, 1, 3, 4};
    int checked = 0;
    for (int32_t al : v) for (int32_t ar : v) for (int32_t bl : v) for (int32_t br : v) {
        // Equal edges pass this filter, so zero-width rectangles are compared too.
        if (ar < al || br < bl) continue;
        for (int32_t at : v) for (int32_t ab : v) {
            if (ab < at) continue;
            const Rect a{al, at, ar, ab};
            const Rect b{bl, 0, br, 3};
            // Two closed intervals meet when each starts no later than the other ends: 0..1 and
            // 1..3 meet at 1.
            const int32_t expected = (al <= br && bl <= ar && at <= 3 && 0 <= ab) ? 1 : 0;
            ASSERT_EQ(Overlap(a, b), expected) << al << ',' << at << ',' << ar << ',' << ab
                                               << " vs " << bl << ",0," << br << ",3";
            ++checked;
        }
    }
    // Fails if the filters ever skip every combination, which would leave nothing compared.
    EXPECT_GT(checked, 0);
}

} // namespace
