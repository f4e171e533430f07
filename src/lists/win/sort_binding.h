// The list operations' view of the client's chains and the one library-wide
// pointer table that they share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kwil.h"
#include "lists/model/el_file.h"
#include "lists/model/sort_table.h"
#include "lists/win/record_access.h"

namespace kwil::lists::win {

static_assert(sizeof(RecordList::elBaseName) == kElPathSize, "EL base name holds the EL path");

// Filled by one list operation and used by the next (all on the client's
// user-interface thread).
SortPointerTable& LibrarySortTable();

// Header geometry as the model sees it.
inline ListGeometry GeometryOf(const RecordList* list) { return {list->entrySize, list->entriesPerNode}; }
inline void StoreGeometry(RecordList* list, ListGeometry g)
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

}  // namespace kwil::lists::win
