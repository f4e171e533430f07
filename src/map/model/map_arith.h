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

// The predecessor fans' steps outwards, Trunc(a - (w * 0.5 + 5)) and
// Trunc(a + w * 0.5 + 5), in integers. Every value on the way is a multiple
// of 0.5 of less than 2^33, exact in a double, so the result is the same for
// every input; the fans' row-to-row chain then takes no round trips to and
// from floating point (they were most of a fan's time).
inline int32_t TruncHalves(int64_t twice)  // Trunc(twice / 2.0)
{
    if (!(twice > -4294967298LL && twice < 4294967296LL))
        return INT32_MIN;
    return static_cast<int32_t>(twice / 2);  // toward zero, as Trunc
}
inline int32_t FanStepLeft(int32_t a, int32_t w) { return TruncHalves(2 * int64_t{a} - int64_t{w} - 10); }
inline int32_t FanStepRight(int32_t a, int32_t w) { return TruncHalves(2 * int64_t{a} + int64_t{w} + 10); }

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
