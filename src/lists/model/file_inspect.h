// The list files read back for inspection: an EL file's index and snapshots,
// a SORT file's entries, an SR file's index and items. Each reader reports
// what the library's own readers and writers would refuse, drop or rely on,
// through the same rules they use (the index slot of the next snapshot, the
// merge's whole entries and order, the SR builder's index rule).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/file_problem.h"

namespace kwil::lists {

// Entry sizes of the list kinds, in the order a reader tries them.
struct KindSize {
    char kind;
    std::int32_t entrySize;
};
extern const KindSize kListKindSizes[5];
// The entry size of a kind letter ('j', 'k', 'l', 'm', 't'); 0 for another.
std::int32_t EntrySizeOfKind(char kind);

struct ElSnapshot {
    std::uint32_t begin = 0, end = 0;          // file offsets; end is where the next begins
    std::vector<std::uint32_t> entries;        // offset of each whole entry
};
struct ElFile {
    std::uint32_t slots[30] = {};
    int used = 0;                              // snapshots the index records
    std::vector<ElSnapshot> snapshots;
};
ElFile ReadElFile(const std::uint8_t* bytes, std::size_t size, std::int32_t entrySize,
                  kwil::core::FileProblems* problems);

struct SortFile {
    std::vector<std::uint32_t> entries;        // offset of each whole entry
};
SortFile ReadSortFile(const std::uint8_t* bytes, std::size_t size, std::int32_t entrySize,
                      kwil::core::FileProblems* problems);

struct SrItem {
    std::uint32_t offset;
    std::uint8_t type, number;
};
struct SrFile {
    std::uint32_t slots[3] = {};               // as stored
    std::uint32_t expectedSlots[3] = {};       // as the builder's rule gives them from the items
    std::vector<SrItem> items;
};
SrFile ReadSrFile(const std::uint8_t* bytes, std::size_t size, kwil::core::FileProblems* problems);

}  // namespace kwil::lists
