// A word of an entry's cached key, shared by the sort and the merge: both
// compare entries by such numbers first and by the full comparison only
// where the numbers are equal.
#pragma once

#include <cstdint>
#include <cstring>

namespace kwil::lists {

// Up to four bytes (n, 0..4) as a big-endian number, cleared from the first
// zero byte on; *ended tells whether that zero byte was met. Worked in 32
// bits: the library runs as a 32-bit program, where that is half the work.
inline std::uint32_t KeyWord(const std::uint8_t* bytes, std::int32_t n, bool* ended)
{
    std::uint32_t word = 0;
    if (n == 4) {
        std::memcpy(&word, bytes, 4);
        word = __builtin_bswap32(word);
    } else {
        for (std::int32_t i = 0; i < n; ++i)
            word = word << 8 | bytes[i];
        word = n > 0 ? word << (8 * (4 - n)) : 0;
    }
    // 0x80 in every byte that is zero (exact: no carry crosses a byte).
    std::uint32_t zeros = ~(((word & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | word | 0x7F7F7F7Fu);
    if (n < 4)
        zeros &= n > 0 ? ~0u << (8 * (4 - n)) : 0;  // the bytes past the length are no zero of the entry
    *ended = zeros != 0;
    if (!zeros)
        return word;
    const int before = __builtin_clz(zeros) / 8;  // bytes in front of the first zero
    return before == 0 ? 0 : word & ~0u << (32 - 8 * before);
}

// The first `count` words of the key of the `length` bytes at `bytes`: word
// w from bytes 4w on, every byte from the first zero byte on 0.
inline void KeyWords(const std::uint8_t* bytes, std::int32_t length, std::uint32_t* words, int count)
{
    bool ended = false;
    for (int w = 0; w < count; ++w) {
        const std::int32_t left = length - 4 * w;
        words[w] = ended || left <= 0 ? 0 : KeyWord(bytes + 4 * w, left < 4 ? left : 4, &ended);
    }
}

}  // namespace kwil::lists
