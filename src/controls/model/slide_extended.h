// The drag's value arithmetic in the x87 80-bit extended format (64-bit
// significand, round to nearest even), reproduced in integers so that the
// result does not depend on the caller's floating-point control word.
#pragma once

#include <cstdint>

namespace kwil::controls::slide {

// A finite extended value: significand x 2^exponent, the significand either 0
// or normalized (bit 63 set), as the x87 holds it.
struct Extended {
    bool negative = false;
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;
};

// An integer, exactly (every 32-bit integer fits a 64-bit significand).
Extended ExtendedFromInt(std::int64_t n);
// 0.01 rounded to the extended format: 0xA3D70A3D70A3D70A x 2^-70, just
// below 0.01.
Extended ExtendedHundredth();
// a x b rounded to 64 significant bits, nearest, ties to even.
Extended ExtendedMultiply(const Extended& a, const Extended& b);
// Truncation toward zero; magnitudes of 2^62 and more saturate there.
std::int64_t ExtendedTruncate(const Extended& x);

// distance x 0.01 x span, multiplied left to right in the extended format
// and truncated toward zero: the drag's offset from the minimum.
std::int32_t DragSteps(std::int32_t distance, std::int32_t span);

} // namespace kwil::controls::slide
