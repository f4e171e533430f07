// InvertBitmap: a copy of a bitmap with every pixel inverted in the device
// format (the button's picture for a disabled state without its own bitmap).
#include <windows.h>

#include "kwil.h"

extern "C" HBITMAP WINAPI InvertBitmap(HBITMAP source)
{
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(from);
    BITMAP bm = {};
    HBITMAP copy = nullptr;
    if (from && to && source && GetObjectType(source) == OBJ_BITMAP && GetObjectA(source, sizeof bm, &bm)) {
        // A bitmap selected into another DC cannot be selected here: no copy.
        HGDIOBJ oldFrom = SelectObject(from, source);
        if (oldFrom) {
            copy = CreateCompatibleBitmap(from, bm.bmWidth, bm.bmHeight);
            if (copy) {
                HGDIOBJ oldTo = SelectObject(to, copy);
                BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, NOTSRCCOPY);
                SelectObject(to, oldTo);
            }
            SelectObject(from, oldFrom);
        }
    }
    if (to) DeleteDC(to);
    if (from) DeleteDC(from);
    return copy;
}
