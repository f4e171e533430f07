// The EL file: a 120-byte index of 30 little-endian 32-bit offsets (slot i:
// where snapshot i begins, 0 while not written) followed by the snapshots,
// each the list's sorted entries, every entry followed by one 0x00 byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kwil::lists {

constexpr std::int32_t kElIndexSlots = 30;
constexpr std::uint32_t kElIndexSize = kElIndexSlots * 4;
// The EL path (base name + ".EL" + zero) fits in the header's 80 bytes.
constexpr std::size_t kElPathSize = 80;

// File offset of the index slot for the next snapshot of a list that has
// appended `listCount` so far; false when there is no such slot (30 or
// more snapshots, or a count below 0).
bool ElIndexSlotOffset(std::int32_t listCount, std::uint32_t* offset);

// Builds "<base>.EL" into out (kElPathSize bytes). The base name is read
// over at most baseCapacity bytes; false when it is empty, unterminated
// there or too long for the path.
bool FormatElPath(const char* base, std::size_t baseCapacity, char out[kElPathSize]);

}  // namespace kwil::lists
