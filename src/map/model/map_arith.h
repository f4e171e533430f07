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

// Trunc(num / den) for den 2 or 4, in integers: the map's real values are
// sums of 32-bit integers and their halves and quarters, all exact in a
// double (every one a multiple of 0.25 of less than 2^34), so the integer
// form gives the same result for every input without the round trips to and
// from floating point (in 32-bit code each conversion reloads the FPU
// control word twice: a tenth of a short map's layout).
inline int32_t TruncOver(int64_t num, int64_t den)
{
    if (!(num > -2147483649LL * den && num < 2147483648LL * den))
        return INT32_MIN;
    return static_cast<int32_t>(num / den);  // toward zero, as Trunc
}
inline int32_t TruncHalves(int64_t twice) { return TruncOver(twice, 2); }  // Trunc(twice / 2.0)

// The map's real expressions, each named by the double form it equals.
inline int32_t HalfAdd(int32_t a, int32_t b) { return TruncHalves(2 * int64_t{a} + b); }  // Trunc(a + b * 0.5)
inline int32_t HalfSub(int32_t a, int32_t b) { return TruncHalves(2 * int64_t{a} - b); }  // Trunc(a - b * 0.5)
// Trunc(m * 0.5 - w * 0.5 + x): a head's left over m = columns * w.
inline int32_t HeadLeft(int32_t m, int32_t w, int32_t x) { return TruncHalves(int64_t{m} - w + 2 * int64_t{x}); }
// Trunc(a + s * 0.5 - m * 0.5)
inline int32_t HalfAddSub(int32_t a, int32_t s, int32_t m) { return TruncHalves(2 * int64_t{a} + s - m); }
// The central box's left and right: Trunc(a - w * 1.5 * 0.5), Trunc(a + w * 1.5).
inline int32_t CentralLeft(int32_t a, int32_t w) { return TruncOver(4 * int64_t{a} - 3 * int64_t{w}, 4); }
inline int32_t CentralRight(int32_t a, int32_t w) { return TruncHalves(2 * int64_t{a} + 3 * int64_t{w}); }
// The predecessor fans' steps outwards: Trunc(a - (w * 0.5 + 5)) and
// Trunc(a + w * 0.5 + 5). The fans' row-to-row chain then takes no round
// trips through floating point (they were most of a fan's time).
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
