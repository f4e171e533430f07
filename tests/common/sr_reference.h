// The SR file that a file of 80-byte host records gives, read straight from
// the file format as it is written down, as an oracle for the library's
// builder (plain C++: the native tests, the Win32 tests and the fuzz
// harnesses include it alike). It shares no code with the library: the
// two-character fields are read by the C library's decimal conversion, which
// is the format's rule (white space, an optional sign, digits).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// A two-character number field.
inline int SrFieldValue(const std::uint8_t* field)
{
    const char text[3] = {static_cast<char>(field[0]), static_cast<char>(field[1]), '\0'};
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// The whole SR file: a 12-byte index of three little-endian offsets, then
// for every whole record its first item, and its second when that item's
// type is 1, 2 or 3; each item type, number (low 8 bits), 32 text bytes and
// a zero. Slot t receives the offset of an item whose type differs from the
// type t of the item before it (0 before the first item).
inline std::vector<std::uint8_t> SrFileByTheRule(const std::uint8_t* input, std::size_t size)
{
    std::vector<std::uint8_t> out(12, 0);
    std::uint32_t slots[3] = {0, 0, 0};
    int previous = 0;
    for (std::size_t r = 0; r + 80 <= size; r += 80) {
        for (int second = 0; second < 2; ++second) {
            const std::uint8_t* fields = input + r + (second ? 40 : 4);
            const int type = SrFieldValue(fields);
            if (second && (type < 1 || type > 3))
                continue;
            const int stored = type & 0xFF;
            if (stored != previous) {
                if (previous < 3)
                    slots[previous] = static_cast<std::uint32_t>(out.size());
                previous = stored;
            }
            out.push_back(static_cast<std::uint8_t>(stored));
            out.push_back(static_cast<std::uint8_t>(SrFieldValue(fields + 2) & 0xFF));
            out.insert(out.end(), fields + 4, fields + 36);
            out.push_back(0);
        }
    }
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            out[static_cast<std::size_t>(4 * i + b)] = static_cast<std::uint8_t>(slots[i] >> (8 * b));
    return out;
}

inline std::vector<std::uint8_t> SrFileByTheRule(const std::string& input)
{
    return SrFileByTheRule(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}
