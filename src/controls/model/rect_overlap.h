// Whether two rectangles (left, top, right, bottom) share a point, edges
// included: touching counts, containment is not required.
#pragma once

#include <cstdint>

namespace kwil::controls::rect {

struct Rect { int32_t left, top, right, bottom; };

// 1 when they meet, else 0.
int32_t Overlap(const Rect& a, const Rect& b);

} // namespace kwil::controls::rect
