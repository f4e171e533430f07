/*
 * Compares two records and swaps two nodes' contents, the steps SortByRecordName repeats over a
 * chain.
 */
#include "lists/model/sort_records.h"

#include <algorithm>

namespace kwil::lists {

namespace {
// Folds only a to z; bytes from 0x80 up keep their unsigned value.
inline int Upper(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }
} // namespace

int CompareRecords(const std::uint8_t* a, const std::uint8_t* b)
{
    for (int i = 0; i < 25; ++i) {
        int ca = Upper(a[i]);
        int cb = Upper(b[i]);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

void ExchangeNodeContents(std::uint8_t* a, std::uint8_t* b)
{
    // std::swap_ranges needs ranges that don't overlap, which one node given twice would break.
    if (a == b)
        return;
    std::swap(a[kNodeRecordClass], b[kNodeRecordClass]);
    std::swap(a[kNodeKind], b[kNodeKind]);
    std::swap_ranges(a + kNodeTag, a + kNodeTag + 4, b + kNodeTag);
    std::swap_ranges(a + kNodeRecord, a + kNodeRecord + kRecordAreaSize, b + kNodeRecord);
}

}  // namespace kwil::lists
