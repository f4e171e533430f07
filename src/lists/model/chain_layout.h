// Byte layout of the client's record chains as the list operations see it:
// offsets into one node (its 32-bit layout) and the list entry geometry of
// each node kind. Portable: chains are reached through an access policy, so
// the same rules run on the client's nodes and on test chains.
//
// An access policy is a type with
//   using Node = ...;                     // a node handle, convertible to bool
//   static Node Next(Node n);              // following node, or a null handle
//   static std::uint8_t* Bytes(Node n);    // the node's bytes, offsets below
#pragma once

#include <cstdint>

namespace lists {

// Offsets within one node.
constexpr int kNodeRecordClass = 4;  // 1 byte
constexpr int kNodeKind = 5;         // 1 byte
constexpr int kNodeTag = 12;         // 4 bytes
constexpr int kNodeRecord = 32;      // the record area
constexpr int kRecordAreaSize = 100; // host record (80) and 20 client bytes
constexpr int kRecordPrefixSize = 4; // list entries start behind it

// Entry size and entries per node of a list chain.
struct ListGeometry {
    std::int32_t entrySize;
    std::int32_t entriesPerNode;
};

// The geometry of a list kind: 'j', 'k', 'l', 'm', and 't' when acceptTable
// is set. False (out untouched) for any other letter.
bool GeometryOfKind(char kind, bool acceptTable, ListGeometry* out);

// Record bytes of an entry start: entry i of a node begins at
// kRecordPrefixSize + i * entrySize.
inline std::uint8_t* RecordOf(std::uint8_t* node) { return node + kNodeRecord; }

} // namespace lists
