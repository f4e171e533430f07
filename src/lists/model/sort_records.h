// Ordering the nodes of a chain by the names of their records: contents move
// between nodes, links stay.
#pragma once

#include <cstdint>

#include "lists/model/record_chain.h"

namespace kwil::lists {

// Case-insensitive comparison of two host records over their first 25 bytes
// (prefix and 21 name characters); stops at the first difference or at a
// zero byte in a. Returns the difference of the upper-cased bytes there.
int CompareRecords(const std::uint8_t* a, const std::uint8_t* b);

// Exchanges record class, kind, tag and the 100-byte record area of two
// nodes (given as their bytes). Everything else stays with its node.
void ExchangeNodeContents(std::uint8_t* a, std::uint8_t* b);

// The successor kind letter: as a sort mode it puts system records first.
constexpr std::int32_t kSuccessorMode = 'h';

// A system record's name starts with '.' or '*' (record byte 4).
inline bool IsSystemRecord(const std::uint8_t* record)
{
    return record[4] == '.' || record[4] == '*';
}

// Whether the record now at a later position goes in front of the one at an
// earlier position.
inline bool GoesInFront(const std::uint8_t* later, const std::uint8_t* earlier, std::int32_t mode)
{
    if (mode == kSuccessorMode) {
        if (IsSystemRecord(later))
            return true;
        if (IsSystemRecord(earlier))
            return false;
    }
    return CompareRecords(later, earlier) < 0;
}

// Exchange sort over chain positions 0 to count - 1 from first. Reads no node
// beyond position count - 1 and stops at the chain's end when the chain is
// shorter than count.
template <class Access>
void SortByRecordName(typename Access::Node first, std::int32_t count, std::int32_t mode)
{
    if (!first || count < 2)
        return;
    ChainWalk<Access> p(first);
    for (std::int32_t pi = 0; pi < count - 1 && p; ++pi, p.Next()) {
        ChainWalk<Access> q(p.node());
        q.Next();
        for (std::int32_t qi = pi + 1; qi < count && q; ++qi) {
            if (GoesInFront(NodeRecord(q.bytes()), NodeRecord(p.bytes()), mode))
                ExchangeNodeContents(p.bytes(), q.bytes());
            if (qi + 1 < count)
                q.Next();
        }
    }
}

}  // namespace kwil::lists
