// Counting the entries of a list chain from its header geometry, and marking
// the end of the list in its last node.
#pragma once

#include <cstdint>

#include "lists/model/record_chain.h"

namespace kwil::lists {

// Every node that has a next node counts entriesPerNode entries unseen. In
// the last node the entries are looked at in position order, from behind
// the prefix, while the entry's offset within the record stays below
// entrySize * entriesPerNode (and inside the record area): the first whose
// first byte is at most 0x20 is zeroed (as far as the record area goes) and
// ends the count; every other counts 1. A chain that has no last node (a
// ring) counts 0 and is left untouched.
template <class Access>
std::int32_t CountListEntries(typename Access::Node first, ListGeometry g)
{
    if (!first)
        return 0;
    std::uint32_t count = 0;  // wraps like the client's 32-bit arithmetic
    auto last = first;
    ChainWalk<Access> walk(first);
    for (walk.Next(); walk; walk.Next()) {
        count += static_cast<std::uint32_t>(g.entriesPerNode);
        last = walk.node();
    }
    if (walk.Failed())
        return 0;

    if (g.entrySize > 0 && g.entriesPerNode > 0) {
        std::int64_t span = static_cast<std::int64_t>(g.entrySize) * g.entriesPerNode;
        std::uint8_t* record = NodeRecord(Access::NodeBytes(last));
        for (std::int64_t at = kRecordPrefixSize; at < span && at < kRecordAreaSize; at += g.entrySize) {
            std::uint8_t* entry = record + at;
            if (entry[0] <= 0x20) {
                std::int64_t size = g.entrySize < kRecordAreaSize - at ? g.entrySize : kRecordAreaSize - at;
                for (std::int64_t k = 0; k < size; ++k)
                    entry[k] = 0x00;
                break;
            }
            ++count;
        }
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace kwil::lists
