/*
 * Checks the rule that decides whether a stored window place can still be reached on the screen,
 * and the place it gets if not. KeepOnScreen changes the place only when it returns true; then the
 * window becomes 200 by 200 and is centred. The tests take the limits one by one, then the
 * rounding, then values near the ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <climits>

#include "settings/model/keep_on_screen.h"

using kwil::settings::place::KeepOnScreen;
using kwil::settings::place::Place;

namespace {
// (1024 - 200) / 2 = 412 and (740 - 200) / 2 = 270.
const Place kCentred1024x740 = {412, 270, 200, 200};
}

TEST(KeepOnScreen, EachConditionAtItsBoundary)
{
    struct Case { const char* what; Place place; bool moved; };
    const Case cases[] = {
        {"well inside", {10, 10, 300, 200}, false},
        {"left - 5 one below W", {1028, 10, 300, 200}, false},
        {"left - 5 = W", {1029, 10, 300, 200}, true},
        {"top + 5 one below H", {10, 734, 300, 200}, false},
        {"top + 5 = H", {10, 735, 300, 200}, true},
        {"left + width - 5 = 0", {0, 10, 5, 200}, true},
        {"left + width - 5 = 1", {0, 10, 6, 200}, false},
        {"far left, wide enough", {-300, 10, 306, 200}, false},
        {"top + height - 5 = 50", {10, 0, 300, 55}, true},
        {"top + height - 5 = 51", {10, 0, 300, 56}, false},
        {"above the screen", {10, -500, 300, 556}, false},
        {"all zero", {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        Place p = c.place;
        EXPECT_EQ(KeepOnScreen(p, 1024, 740), c.moved) << c.what;
        // A place that is not moved must come back exactly as it went in.
        const Place& want = c.moved ? kCentred1024x740 : c.place;
        EXPECT_EQ(p.left, want.left) << c.what;
        EXPECT_EQ(p.top, want.top) << c.what;
        EXPECT_EQ(p.width, want.width) << c.what;
        EXPECT_EQ(p.height, want.height) << c.what;
    }
}

TEST(KeepOnScreen, CentreTruncatesTowardZero)
{
    struct Case { std::int32_t w, h; std::int32_t left, top; };
    // Division cuts toward zero: (199 - 200) / 2 gives 0, where a right shift would give -1. A
    // screen smaller than the window gives negative positions, and they are kept.
    const Case cases[] = {
        {1025, 741, 412, 270},  // 412.5, 270.5
        {199, 201, 0, 0},       // -0.5 and 0.5 both become 0
        {1, 3, -99, -98},       // -99.5, -98.5 toward zero
        {0, 0, -100, -100},
    };
    for (const Case& c : cases) {
        // A left of INT_MAX is off any of these screens, so the place is always centred.
        Place p = {INT_MAX, 0, 0, 0};
        ASSERT_TRUE(KeepOnScreen(p, c.w, c.h));
        EXPECT_EQ(p.left, c.left) << c.w;
        EXPECT_EQ(p.top, c.top) << c.h;
    }
}

// The client's values are taken as they come: sums past the 32-bit range
// must neither wrap into "on the screen" nor be undefined.
TEST(KeepOnScreen, ExtremeValuesDoNotOverflow)
{
    struct Case { Place place; bool moved; };
    // In the fourth case 10 + 2147483647 - 5 is 2147483652; held in 32 bits it would turn negative
    // and move a window that can be seen. The sums therefore need a wider type.
    const Case cases[] = {
        {{INT_MIN, 10, 300, 200}, true},         // left - 5 would wrap to a large positive
        {{10, INT_MAX, 300, 200}, true},         // top + 5 would wrap negative
        {{INT_MAX, 10, INT_MAX, 200}, true},
        {{10, 10, INT_MAX, INT_MAX}, false},     // sums beyond INT_MAX are still > 0 and > 50
        {{-10, -10, INT_MIN, 200}, true},
        {{10, 10, 300, INT_MIN}, true},
    };
    for (const Case& c : cases) {
        Place p = c.place;
        EXPECT_EQ(KeepOnScreen(p, 1024, 740), c.moved) << c.place.left << "," << c.place.top;
    }
}
