// The library-wide table of entry pointers and the operations that fill,
// sort and write it. Entries are never copied into the table: each slot
// points at an entry inside a node's record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lists/model/record_chain.h"

namespace kwil::lists {

// One entry of the keyed sort: its cached key, the eight bytes behind the
// prefix every entry shares, big-endian as two words (the library runs as
// 32-bit code), and where the entry is.
struct KeyedEntry {
    std::uint32_t high, low;
    const std::uint8_t* entry;
};

struct SortPointerTable {
    static constexpr std::int32_t kSlots = 4010;
    // A list with this many valid entries or more is refused.
    static constexpr std::int32_t kLimit = 4000;

    const std::uint8_t* slot[kSlots] = {};
    // Pointers stored by the last collection; slot[filled] is null when
    // `terminated`. A collection over the limit leaves terminated false.
    std::int32_t filled = 0;
    bool terminated = true;
    // Whether the slots are the entries of the list last offered: false
    // after a collection over the limit, and after a refused list, whose
    // table still points into whatever list was collected before.
    bool current = true;
    // Bytes that can be read from every collected entry: up to the end of
    // the record area of the node that holds it.
    std::int32_t readable = kRecordAreaSize - kRecordPrefixSize;
    // Room for the keyed sort: the entries and as many again.
    KeyedEntry keyed[2 * kSlots];
};

// Collects pointers to the valid entries of a chain of the given geometry:
// walks the nodes and their entry positions, stops at an entry whose first
// byte is 0x00, skips first bytes 0x01..0x20, and stops after the node in
// which the limit was reached. Returns the count (slot count then null), or
// 0 over the limit (slots hold what was stored, no null behind). A walk that
// goes round a ring without meeting the end or the limit fails like a list
// over the limit.
template <class Access>
std::int32_t CollectEntries(typename Access::Node first, ListGeometry g, SortPointerTable& t)
{
    std::int32_t stored = 0;
    std::int32_t readable = kRecordAreaSize - kRecordPrefixSize;
    // Only entries that lie wholly inside the record area are reachable.
    std::int32_t positions = 0;
    if (g.entrySize > 0 && g.entriesPerNode > 0) {
        positions = (kRecordAreaSize - kRecordPrefixSize) / g.entrySize;
        if (g.entriesPerNode < positions)
            positions = g.entriesPerNode;
    }
    bool ended = false;
    ChainWalk<Access> walk(first);
    for (; walk && !ended; walk.Next()) {
        std::uint8_t* record = NodeRecord(walk.bytes());
        for (std::int32_t i = 0; i < positions; ++i) {
            std::int32_t at = kRecordPrefixSize + i * g.entrySize;
            const std::uint8_t* entry = record + at;
            if (entry[0] == 0x00) {
                ended = true;
                break;
            }
            if (entry[0] > 0x20 && stored < SortPointerTable::kSlots) {
                t.slot[stored++] = entry;
                if (kRecordAreaSize - at < readable)
                    readable = kRecordAreaSize - at;
            }
        }
        if (stored >= SortPointerTable::kLimit)
            break;
    }
    t.readable = readable;
    t.filled = stored;
    if (stored >= SortPointerTable::kLimit || walk.Failed()) {
        t.terminated = false;
        t.current = false;
        return 0;
    }
    t.slot[stored] = nullptr;
    t.terminated = true;
    t.current = true;
    return stored;
}

// The collection of the client's pointer table: the kind of the first node
// gives the geometry ('t' only when acceptTable), which is stored in
// *header. A missing first node is an empty list: the table is emptied. A
// refused kind returns 0 and changes neither header nor slots; the table is
// then no longer current.
template <class Access>
std::int32_t BuildPointerArray(typename Access::Node first, ListGeometry* header, bool acceptTable,
                               SortPointerTable& t)
{
    if (!first)
        return CollectEntries<Access>(first, ListGeometry{0, 0}, t);
    ListGeometry g;
    if (!GeometryOfKind(static_cast<char>(Access::NodeBytes(first)[kNodeKind]), acceptTable, &g)) {
        t.current = false;
        return 0;
    }
    *header = g;
    return CollectEntries<Access>(first, g, t);
}

// The comb sort itself over n pointers: gap = n; while an exchange happened
// or gap > 1, gap = (gap * 10 + 3) / 13 and every pair gap apart that
// compares above 0 (CompareEntries over length bytes) is exchanged.
void CombSortPlain(const std::uint8_t** s, std::int32_t n, std::int32_t length);

// Comb sort of slots 0..count-1 (gap shrinks as (gap * 10 + 3) / 13; equal
// entries are never exchanged). Sorts no slot beyond those the last
// collection stored and compares no byte beyond an entry's record area.
// Returns count - 1. The result is CombSortPlain's, pointer for pointer; it
// is reached faster (sort_table.cpp says how).
std::int32_t CombSortList(SortPointerTable& t, std::int32_t compareLength, std::int32_t count);

// Writes the first `count` collected entries in table order through sink
// (bool sink(const std::uint8_t*, std::size_t)), each as entrySize bytes
// (bytes past the entry's record area as zeros), each followed by a 0x00
// separator when `separator`. Stops at the first failed write; returns
// false then.
template <class Sink>
bool WriteTableEntries(const SortPointerTable& t, std::int32_t count, std::int32_t entrySize, bool separator,
                       Sink&& sink)
{
    if (count > t.filled)
        count = t.filled;
    if (entrySize < 0)
        entrySize = 0;
    std::int32_t fromEntry = entrySize < t.readable ? entrySize : t.readable;
    std::uint8_t buffer[16384];
    std::size_t used = 0;
    auto put = [&](const std::uint8_t* data, std::size_t size, bool zeros) {
        while (size > 0) {
            if (used == sizeof buffer) {
                if (!sink(buffer, used))
                    return false;
                used = 0;
            }
            std::size_t part = sizeof buffer - used;
            if (part > size)
                part = size;
            for (std::size_t k = 0; k < part; ++k)
                buffer[used + k] = zeros ? 0 : data[k];
            used += part;
            size -= part;
            if (!zeros)
                data += part;
        }
        return true;
    };
    static const std::uint8_t kSeparator = 0x00;
    for (std::int32_t i = 0; i < count && t.slot[i]; ++i) {
        if (!put(t.slot[i], static_cast<std::size_t>(fromEntry), false) ||
            !put(nullptr, static_cast<std::size_t>(entrySize - fromEntry), true) ||
            (separator && !put(&kSeparator, 1, false)))
            return false;
    }
    return used == 0 || sink(buffer, used);
}

}  // namespace kwil::lists
