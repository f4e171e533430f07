#include "controls/model/rect_overlap.h"

namespace kwil::controls::rect {

int32_t Overlap(const Rect& a, const Rect& b)
{
    // The vertical spans first: a's top or bottom inside b's span, or a
    // straddling b's top.
    const bool vertical = (b.top <= a.top && a.top <= b.bottom) ||
                          (b.top <= a.bottom && a.bottom <= b.bottom) ||
                          (a.top < b.top && a.bottom >= b.top);
    if (!vertical) return 0;
    if (a.left >= b.left) return a.left <= b.right ? 1 : 0;
    return a.right >= b.left ? 1 : 0;
}

} // namespace kwil::controls::rect
