/*
 * Computes the value offset of a slide drag with integer-only floating-point arithmetic. DragSteps
 * turns distance and span into normalized significand and exponent pairs, multiplies them by 0.01
 * with a rounding after each product, and truncates the last one. Those roundings decide whether a
 * result lands on a whole number or just below it, so the order of the factors must stay.
 */
#include "controls/model/slide_extended.h"

namespace kwil::controls::slide {

namespace {

// 64 x 64 -> 128-bit product from 32-bit halves (no 128-bit type on i686).
void Multiply64(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low)
{
    const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    // The sum of three 32-bit values cannot overflow 64 bits; its upper half carries into high.
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    low = (middle << 32) | (ll & 0xFFFFFFFFu);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

} // namespace

Extended ExtendedFromInt(std::int64_t n)
{
    Extended x;
    // Zero has no set bit, so the normalizing loop would never end on it.
    if (n == 0)
        return x;
    x.negative = n < 0;
    // Negated as unsigned because the magnitude of the lowest value, 2^63, does not fit int64.
    std::uint64_t m = x.negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    int shift = 0;
    while (!(m & (std::uint64_t(1) << 63))) {
        m <<= 1;
        ++shift;
    }
    x.significand = m;
    x.exponent = -shift;
    return x;
}

Extended ExtendedHundredth()
{
    Extended x;
    x.significand = 0xA3D70A3D70A3D70Aull;
    x.exponent = -70;
    return x;
}

Extended ExtendedMultiply(const Extended& a, const Extended& b)
{
    Extended r;
    if (a.significand == 0 || b.significand == 0)
        return r; // the sign of a zero does not matter to the truncation
    r.negative = a.negative != b.negative;
    std::uint64_t high, low;
    Multiply64(a.significand, b.significand, high, low);
    // The product lies in [2^126, 2^128): keep its top 64 bits.
    std::int32_t exponent = a.exponent + b.exponent;
    std::uint64_t kept, rest;   // rest: the dropped bits, left-aligned
    if (high & (std::uint64_t(1) << 63)) {
        kept = high;
        rest = low;
        exponent += 64;
    } else {
        kept = (high << 1) | (low >> 63);
        rest = low << 1;
        exponent += 63;
    }
    const std::uint64_t half = std::uint64_t(1) << 63;
    if (rest > half || (rest == half && (kept & 1))) {
        ++kept;
        // 50 x 0.01 gets here: kept is all ones and rest above half, so the increment wraps to 0
        // and the result becomes 2^63 x 2^-64, exactly 0.5.
        if (kept == 0) { // carried out of the significand: 2^64
            kept = half;
            ++exponent;
        }
    }
    r.significand = kept;
    r.exponent = exponent;
    return r;
}

std::int64_t ExtendedTruncate(const Extended& x)
{
    // At exponent -64 or lower the value is below 1, and a shift by 64 or more would be undefined.
    if (x.significand == 0 || x.exponent <= -64)
        return 0;
    // Callers keep |x| below 2^62 (exponent <= -2); saturate beyond that.
    const std::uint64_t magnitude = x.exponent >= -1 ? (std::uint64_t(1) << 62) : x.significand >> -x.exponent;
    const auto value = static_cast<std::int64_t>(magnitude);
    return x.negative ? -value : value;
}

std::int32_t DragSteps(std::int32_t distance, std::int32_t span)
{
    // With distance 2 and span 50, the first product is just below 0.02, but the second rounds to
    // exactly 1; distance -3 gives about -1.5 and so -1.
    const Extended product =
        ExtendedMultiply(ExtendedMultiply(ExtendedFromInt(distance), ExtendedHundredth()), ExtendedFromInt(span));
    return static_cast<std::int32_t>(ExtendedTruncate(product));
}

} // namespace kwil::controls::slide
