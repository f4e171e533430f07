// The list operations' view of the client's chains and the one library-wide
// pointer table that they share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kwil.h"
#include "lists/model/chain_layout.h"
#include "lists/model/el_file.h"
#include "lists/model/sort_table.h"

// The model reaches nodes through their bytes at these offsets.
static_assert(offsetof(RecordNode, recordClass) == lists::kNodeRecordClass, "record class offset");
static_assert(offsetof(RecordNode, kind) == lists::kNodeKind, "kind offset");
static_assert(offsetof(RecordNode, tag) == lists::kNodeTag, "tag offset");
static_assert(offsetof(RecordNode, record) == lists::kNodeRecord, "record offset");
static_assert(sizeof(RecordNode::record) == lists::kRecordAreaSize, "record area size");
static_assert(sizeof(RecordList::elBaseName) == lists::kElPathSize, "EL base name holds the EL path");

struct RecordNodeAccess {
    using Node = RecordNode*;
    static Node Next(Node n) { return n->next; }
    static std::uint8_t* Bytes(Node n) { return reinterpret_cast<std::uint8_t*>(n); }
};

// Filled by one list operation and used by the next (all on the client's
// user-interface thread).
lists::SortPointerTable& SortPointerTable();

// Header geometry as the model sees it.
inline lists::ListGeometry GeometryOf(const RecordList* list) { return {list->entrySize, list->entriesPerNode}; }
inline void StoreGeometry(RecordList* list, lists::ListGeometry g)
{
    list->entrySize = g.entrySize;
    list->entriesPerNode = g.entriesPerNode;
}

// Writes through an OpenFile handle; the model's sink for entry bytes.
struct HandleSink {
    HFILE file;
    bool operator()(const std::uint8_t* data, std::size_t size) const
    {
        return _lwrite(file, reinterpret_cast<LPCCH>(data), static_cast<UINT>(size)) == static_cast<UINT>(size);
    }
};
