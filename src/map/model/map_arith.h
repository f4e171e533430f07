// The map's arithmetic: 32-bit signed integers that wrap as the target's do
// (no undefined overflow even for absurd box sizes), and trunc() of real
// values toward zero. A real value outside the 32-bit range truncates to
// INT32_MIN, the x86 "integer indefinite", so the DLL and the native build
// agree on every input.
#pragma once

#include <cstdint>

namespace kwil::map {

inline int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }
inline int32_t Add(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t Sub(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t Mul(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
// Truncating division; b must not be 0. INT32_MIN / -1 wraps to INT32_MIN.
inline int32_t Div(int32_t a, int32_t b) { return b == -1 ? Sub(0, a) : a / b; }

inline int32_t Trunc(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Successor type of a host record from its name characters 1 to 3 (record
// bytes 4 to 6): 0..4 group members, 10..14 head candidates, 5 other.
int32_t SystemRecType(const unsigned char* record);

// Character cell for 27 characters in a box: height << 16 | width.
int32_t BuildMapFont(int32_t boxWidth, int32_t boxHeight);

// Box rows below the central box: (ch - bottom) / H, at least 1 (H != 0).
int32_t RowsBelow(int32_t clientHeight, int32_t centralBottom, int32_t boxHeight);

// Columns of a successor group of `count` boxes when `rows` rows fit.
int32_t GroupColumns(int32_t count, int32_t rows, int32_t centralBottom, int32_t boxHeight,
                     int32_t clientHeight);

}  // namespace kwil::map
