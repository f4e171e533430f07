// The client's RecordList and RecordNode as the chain layer sees them: the
// one set of checks that the layer's offsets are the public header's, and
// the access policy over the client's nodes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kwil.h"
#include "lists/model/record_chain.h"

namespace kwil::lists::win {

static_assert(offsetof(RecordNode, recordClass) == kNodeRecordClass, "record class");
static_assert(offsetof(RecordNode, kind) == kNodeKind, "kind");
static_assert(offsetof(RecordNode, tag) == kNodeTag, "tag");
static_assert(offsetof(RecordNode, box) == kNodeBox, "box");
static_assert(offsetof(RecordNode, record) == kNodeRecord, "record");
static_assert(sizeof(RecordNode::record) == kRecordAreaSize, "record area size");
static_assert(kHostRecordSize <= kRecordAreaSize, "host record inside the record area");
static_assert(offsetof(RecordNode, groupCode) == kNodeGroupCode, "group code");
static_assert(sizeof(RecordNode) == kNodeSize, "node size");
static_assert(offsetof(RecordList, entrySize) == kListEntrySize, "entry size");
static_assert(offsetof(RecordList, entriesPerNode) == kListEntriesPerNode, "entries per node");
static_assert(offsetof(RecordList, mapFlags) == kListMapFlags, "map flags");
static_assert(offsetof(RecordList, mapFlags2) == kListMapFlags2, "map flags 2");
static_assert(offsetof(RecordList, boxWidth) == kListBoxWidth, "box width");
static_assert(offsetof(RecordList, boxHeight) == kListBoxHeight, "box height");
static_assert(offsetof(RecordList, elListCount) == kListElCount, "EL list count");
static_assert(offsetof(RecordList, elBaseName) == kListElBaseName, "EL base name");
static_assert(sizeof(RecordList) == kListSize, "list size");
static_assert(sizeof(RECT) == 4 * sizeof(std::int32_t) && sizeof(LONG) == sizeof(std::int32_t), "box fields");

struct RecordNodeAccess {
    using Node = RecordNode*;
    static Node Next(Node n) { return n->next; }
    static std::uint8_t* NodeBytes(Node n) { return reinterpret_cast<std::uint8_t*>(n); }
};

// A header as bytes at the chain layer's list offsets.
inline std::uint8_t* HeaderBytes(RecordList* list) { return reinterpret_cast<std::uint8_t*>(list); }

}  // namespace kwil::lists::win
