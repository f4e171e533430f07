// RectInRect: whether two rectangles share a point (touching counts).
#include <windows.h>

#include "controls/model/rect_overlap.h"
#include "kwil.h"

extern "C" int WINAPI RectInRect(const RECT* first, const RECT* second)
{
    if (!first || !second) return 0;
    const kwil::controls::rect::Rect a{first->left, first->top, first->right, first->bottom};
    const kwil::controls::rect::Rect b{second->left, second->top, second->right, second->bottom};
    return kwil::controls::rect::Overlap(a, b);
}
