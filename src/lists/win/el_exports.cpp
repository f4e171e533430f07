// The EL file (sorted snapshots of a list appended behind a 30-slot index)
// and the list entry count.
#include <cstring>

#include "cordex.h"
#include "core/win/dialog_toolkit.h"
#include "lists/win/sort_binding.h"
#include "lists/model/chain_count.h"
#include "lists/model/el_file.h"
#include "resources/catalog/catalog_ids.h"

using namespace kwil::lists;
using namespace kwil::lists::win;

namespace {

constexpr DWORD kCannotOpenForWriting = MSG_CANNOT_OPEN_FOR_WRITING;
constexpr DWORD kErrorStyle = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;

// The hourglass while a snapshot is built; the previous cursor comes back on
// every return.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

HFILE OpenOrReport(HWND owner, const char* path, UINT mode)
{
    OFSTRUCT record;
    HFILE file = kwil::core::win::OpenFileHere(path, &record, mode);
    if (file == HFILE_ERROR)
        ShowOpenFileError(owner, &record, kCannotOpenForWriting, path, kErrorStyle);
    return file;
}

// A new EL file of an empty index; false (reported) when it cannot be made.
bool CreateIndexOnly(HWND owner, const char* path)
{
    HFILE file = OpenOrReport(owner, path, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR)
        return false;
    char index[kElIndexSize] = {};
    _lwrite(file, index, sizeof index);
    _lclose(file);
    return true;
}

// Names the list's new EL file through the service library and creates it
// with an empty index. False when no name could be had or the file not made.
bool CreateElFile(HWND owner, RecordList* list, char path[kElPathSize])
{
    list->elListCount = 0;
    char stem[MAX_PATH + 1] = {};
    GetUniqueFileName("EL", stem);
    stem[MAX_PATH] = '\0';
    if (!FormatElPath(stem, sizeof stem, path))
        return false; // empty or too long for the header
    std::memcpy(list->elBaseName, stem, std::strlen(stem) + 1);
    return CreateIndexOnly(owner, path);
}

// A stored name whose file was never made (its creation failed, so no
// snapshot was appended) is made now: the list must not fail for good. A
// file that held snapshots and is gone stays gone (reported by the open).
bool CreateIfNeverMade(HWND owner, const RecordList* list, const char* path)
{
    if (list->elListCount != 0 || GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ||
        GetLastError() != ERROR_FILE_NOT_FOUND)
        return true;
    return CreateIndexOnly(owner, path);
}

} // namespace

extern "C" int WINAPI CatEL(HWND owner, RecordList* list)
{
    if (!list || !list->first)
        return 0;
    ListGeometry g;
    if (!GeometryOfKind(list->first->kind, true, &g))
        return 0;

    // An existing file needs a usable name and a free index slot; with 30
    // snapshots the list is refused and the file stays as it is. Every
    // refusal leaves the header as it was; the geometry is stored once the
    // list is taken.
    char path[kElPathSize] = {};
    std::uint32_t slot = 0;
    bool exists = list->elBaseName[0] != '\0';
    if (exists && (!FormatElPath(list->elBaseName, sizeof list->elBaseName, path) ||
                   !ElIndexSlotOffset(list->elListCount, &slot)))
        return 0;

    WaitCursor wait;
    SortPointerTable& table = LibrarySortTable();
    int n = kwil::lists::BuildPointerArray<RecordNodeAccess>(list->first, &g, true, table);
    if (!table.terminated)
        return 0; // too many entries for one pass: appending nothing would lose them
    StoreGeometry(list, g);
    if (n > 0)
        kwil::lists::CombSortList(table, g.entrySize, n);

    if (exists ? !CreateIfNeverMade(owner, list, path) : !CreateElFile(owner, list, path))
        return 0;

    HFILE file = OpenOrReport(owner, path, OF_WRITE);
    if (file == HFILE_ERROR)
        return 0;
    LONG end = _llseek(file, 0, FILE_END);
    std::uint8_t at[4];
    PutLe32(static_cast<std::uint32_t>(end), at);
    // A file shorter than its index is not an EL file: leave it alone.
    if (end < static_cast<LONG>(kElIndexSize) ||
        _llseek(file, static_cast<LONG>(slot), FILE_BEGIN) != static_cast<LONG>(slot) ||
        _lwrite(file, reinterpret_cast<LPCCH>(at), sizeof at) != sizeof at) {
        _lclose(file);
        return 0;
    }
    _llseek(file, 0, FILE_END);
    WriteTableEntries(table, n, g.entrySize, true, HandleSink{file}); // a failed write ends the snapshot
    _lclose(file);
    ++list->elListCount;
    return 1;
}

extern "C" int WINAPI CountTL01Nodes(RecordList* list)
{
    if (!list)
        return 0;
    return CountListEntries<RecordNodeAccess>(list->first, GeometryOf(list));
}
