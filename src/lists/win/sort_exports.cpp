// Sorting exports: node exchange and name sort over a chain, and the entry
// pointer table (collect, comb sort, write a SORT file).
#include "lists/win/sort_binding.h"
#include "lists/model/sort_records.h"
#include "lists/win/tfile.h"

lists::SortPointerTable& SortPointerTable()
{
    static lists::SortPointerTable table; // all null at load
    return table;
}

extern "C" void WINAPI InsertRecord(RecordNode* a, RecordNode* b)
{
    if (a && b)
        lists::ExchangeNodeContents(RecordNodeAccess::Bytes(a), RecordNodeAccess::Bytes(b));
}

extern "C" void WINAPI SortByRecordName(RecordNode* first, int count, int mode)
{
    lists::SortByRecordName<RecordNodeAccess>(first, count, mode);
}

extern "C" int WINAPI BuildPointerArray(RecordList* list)
{
    if (!list) // no list: nothing collected, like an empty one
        return lists::BuildPointerArray<RecordNodeAccess>(nullptr, nullptr, false, SortPointerTable());
    lists::ListGeometry g = GeometryOf(list);
    int n = lists::BuildPointerArray<RecordNodeAccess>(list->first, &g, false, SortPointerTable());
    StoreGeometry(list, g);
    return n;
}

extern "C" int WINAPI CombSortList(int compareLength, int count)
{
    return lists::CombSortList(SortPointerTable(), compareLength, count);
}

extern "C" int WINAPI CopySortDataToFile(const char* fileName, DWORD /*reserved*/, int entrySize)
{
    const lists::SortPointerTable& table = SortPointerTable();
    // A table left over the limit has no end, and one left by a refused list
    // holds another list's entries: refuse before touching the file.
    if (!fileName || !table.terminated || !table.current)
        return 0;
    OFSTRUCT record;
    HFILE file = OpenListFile(fileName, &record, OF_CREATE | OF_WRITE); // the current directory only
    if (file == HFILE_ERROR)
        return 0;
    lists::WriteTableEntries(table, table.filled, entrySize, false, HandleSink{file}); // a failed write just ends it
    _lclose(file);
    return 1;
}
