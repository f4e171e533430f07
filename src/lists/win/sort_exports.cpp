// Sorting exports: node exchange and name sort over a chain, and the entry
// pointer table (collect, comb sort, write a SORT file).
#include "lists/win/sort_binding.h"
#include "lists/model/sort_records.h"
#include "core/win/dialog_toolkit.h"

namespace kwil::lists::win {

SortPointerTable& LibrarySortTable()
{
    static SortPointerTable table;  // all null at load
    return table;
}

}  // namespace kwil::lists::win

using namespace kwil::lists;
using namespace kwil::lists::win;

extern "C" void WINAPI InsertRecord(RecordNode* a, RecordNode* b)
{
    if (a && b)
        ExchangeNodeContents(RecordNodeAccess::NodeBytes(a), RecordNodeAccess::NodeBytes(b));
}

extern "C" void WINAPI SortByRecordName(RecordNode* first, int count, int mode)
{
    kwil::lists::SortByRecordName<RecordNodeAccess>(first, count, mode);
}

extern "C" int WINAPI BuildPointerArray(RecordList* list)
{
    if (!list)  // no list: nothing collected, like an empty one
        return kwil::lists::BuildPointerArray<RecordNodeAccess>(nullptr, nullptr, false, LibrarySortTable());
    ListGeometry g = GeometryOf(list);
    int n = kwil::lists::BuildPointerArray<RecordNodeAccess>(list->first, &g, false, LibrarySortTable());
    StoreGeometry(list, g);
    return n;
}

extern "C" int WINAPI CombSortList(int compareLength, int count)
{
    return kwil::lists::CombSortList(LibrarySortTable(), compareLength, count);
}

extern "C" int WINAPI CopySortDataToFile(const char* fileName, DWORD /*reserved*/, int entrySize)
{
    const SortPointerTable& table = LibrarySortTable();
    // A table left over the limit has no end, and one left by a refused list
    // holds another list's entries: refuse before touching the file.
    if (!fileName || !table.terminated || !table.current)
        return 0;
    OFSTRUCT record;
    HFILE file = kwil::core::win::OpenFileHere(fileName, &record, OF_CREATE | OF_WRITE); // the current directory only
    if (file == HFILE_ERROR)
        return 0;
    WriteTableEntries(table, table.filled, entrySize, false, HandleSink{file});  // a failed write just ends it
    _lclose(file);
    return 1;
}
