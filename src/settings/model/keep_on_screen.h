// The screen rule of the tool windows: a remembered place that would leave a
// window out of reach is replaced by a 200 x 200 place in the middle of the
// screen. Portable: no platform headers.
#pragma once

#include <cstdint>

namespace kwil::settings::place {

// The client's remembered place, in screen pixels.
struct Place {
    std::int32_t left, top, width, height;
};

constexpr int kMargin = 5;       // of the window that must stay on the screen
constexpr int kTopReach = 50;    // the bottom must come below this
constexpr std::int32_t kRecentredSize = 200;

// Keeps the place when all hold, with W x H the full-screen area:
// left - 5 < W, top + 5 < H, left + width - 5 > 0, top + height - 5 > 50.
// Otherwise rewrites it centred (left = W / 2 - 100, top = H / 2 - 100, each
// truncated toward zero; 200 x 200). True when it rewrote the place. The sums
// are taken wide: no value of the client's overflows them.
bool KeepOnScreen(Place& place, std::int32_t screenWidth, std::int32_t screenHeight);

} // namespace kwil::settings::place
