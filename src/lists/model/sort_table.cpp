#include "lists/model/sort_table.h"

#include <utility>

namespace kwil::lists {

std::int32_t CombSortList(SortPointerTable& t, std::int32_t compareLength, std::int32_t count)
{
    std::int32_t result = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) - 1u);
    std::int32_t n = count < 0 ? 0 : count;
    if (n > t.filled)
        n = t.filled;
    std::int32_t length = compareLength < t.readable ? compareLength : t.readable;
    const std::uint8_t** s = t.slot;

    std::int32_t gap = n;
    bool swapped = true;
    while (swapped || gap > 1) {
        gap = (gap * 10 + 3) / 13;
        swapped = false;
        for (std::int32_t i = 0; i < n - gap; ++i) {
            if (CompareEntries(s[i], s[i + gap], length) > 0) {
                std::swap(s[i], s[i + gap]);
                swapped = true;
            }
        }
    }
    return result;
}

}  // namespace kwil::lists
