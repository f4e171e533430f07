/*
 * Finds where the next snapshot's offset goes in an EL index and builds the file's path; both
 * functions leave the output untouched when they return false.
 */
#include "lists/model/el_file.h"

#include <cstring>

namespace kwil::lists {

bool ElIndexSlotOffset(std::int32_t listCount, std::uint32_t* offset)
{
    if (listCount < 0 || listCount >= kElIndexSlots)
        return false;
    *offset = static_cast<std::uint32_t>(listCount) * 4u;
    return true;
}

bool FormatElPath(const char* base, std::size_t baseCapacity, char out[kElPathSize])
{
    static const char kExtension[] = ".EL";
    std::size_t length = 0;
    while (length < baseCapacity && base[length] != '\0')
        ++length;
    // sizeof kExtension counts the closing zero, so the longest base is 76 bytes: 76 + 4 = 80.
    if (length == 0 || length == baseCapacity || length + sizeof kExtension > kElPathSize)
        return false;
    std::memcpy(out, base, length);
    std::memcpy(out + length, kExtension, sizeof kExtension);
    return true;
}

}  // namespace kwil::lists
