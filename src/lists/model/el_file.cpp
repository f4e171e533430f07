#include "lists/model/el_file.h"

#include <cstring>

namespace lists {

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
    if (length == 0 || length == baseCapacity || length + sizeof kExtension > kElPathSize)
        return false;
    std::memcpy(out, base, length);
    std::memcpy(out + length, kExtension, sizeof kExtension);
    return true;
}

void PutLe32(std::uint32_t value, std::uint8_t out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLe32(const std::uint8_t in[4])
{
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

} // namespace lists
