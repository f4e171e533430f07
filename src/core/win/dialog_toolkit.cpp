#include "core/win/dialog_toolkit.h"

#include <cstring>

namespace kwil::core::win {

INT_PTR RunDialog(const char* name, HWND parent, DLGPROC procedure, LPARAM init)
{
    return LangDialogBoxParam(KwilInstance(), name, parent, procedure, init);
}

BOOL CancelDialog(HWND dialog)
{
    EndDialog(dialog, 0);
    return TRUE;
}

bool TakeBlock(HGLOBAL block, void* out, SIZE_T size)
{
    if (!block)
        return false;
    const void* data = GlobalLock(block);
    if (data) {
        std::memcpy(out, data, size);
        GlobalUnlock(block);
    }
    ReleaseGlobalBlock(block);
    return data != nullptr;
}

int TakeText(HGLOBAL block, char* out, SIZE_T outSize)
{
    if (!block)
        return -1;
    const char* data = static_cast<const char*>(GlobalLock(block));
    int length = -1;
    if (data) {
        SIZE_T limit = GlobalSize(block);
        if (limit > outSize)
            limit = outSize;
        SIZE_T n = 0;
        while (n + 1 < limit && data[n] != '\0')
            ++n;
        std::memcpy(out, data, n);
        out[n] = '\0';
        length = static_cast<int>(n);
        GlobalUnlock(block);
    }
    ReleaseGlobalBlock(block);
    return length;
}

PrivateCopy::PrivateCopy(const void* record, SIZE_T size, SIZE_T blockSize)
{
    if (!record)
        return;
    handle_ = AllocZeroBlock(blockSize > size ? blockSize : size);
    if (!handle_)
        return;
    void* data = GlobalLock(handle_);
    if (!data) {
        GlobalFree(handle_);
        handle_ = nullptr;
        return;
    }
    std::memcpy(data, record, size);
    GlobalUnlock(handle_);
}

PrivateCopy::~PrivateCopy()
{
    if (handle_)
        ReleaseGlobalBlock(handle_);
}

bool PrivateCopy::CopyBack(void* record, SIZE_T size) const
{
    BlockLock lock(handle_);
    if (!lock)
        return false;
    std::memcpy(record, lock.data(), size);
    return true;
}

INT_PTR RunOnPrivateCopy(const char* name, HWND parent, DLGPROC procedure, void* record, SIZE_T size,
                         SIZE_T blockSize)
{
    PrivateCopy copy(record, size, blockSize);
    if (!copy)
        return 0;
    INT_PTR result = RunDialog(name, parent, procedure, copy.init());
    if (result && !copy.CopyBack(record, size))
        return 0;
    return result;
}

void KeepDialogBlock(HWND dialog, HGLOBAL block)
{
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(block));
}

HGLOBAL DialogBlockOf(HWND dialog)
{
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(dialog, DWLP_USER));
}

BlockLock::BlockLock(HGLOBAL block)
    : handle_(block), data_(block ? static_cast<char*>(GlobalLock(block)) : nullptr)
{
}

BlockLock::~BlockLock()
{
    if (data_)
        GlobalUnlock(handle_);
}

void CheckOneOf(HWND dialog, int first, int last, int id)
{
    for (int other = first; other <= last; ++other)
        CheckDlgButton(dialog, other, other == id ? BST_CHECKED : BST_UNCHECKED);
}

void SetTextCaretAtEnd(HWND dialog, int id, const char* text)
{
    SetDlgItemTextA(dialog, id, text);
    const int end = static_cast<int>(std::strlen(text));
    SendDlgItemMessageA(dialog, id, EM_SETSEL, end, end);
}

int ReadField(HWND dialog, int id, char* out, int width)
{
    out[0] = '\0';
    GetDlgItemTextA(dialog, id, out, width + 1);
    out[width] = '\0';
    return static_cast<int>(std::strlen(out));
}

namespace {

// The sharing that an open-file style asks for; the compatibility mode
// shares reading and writing, as OpenFile does.
DWORD ShareOfStyle(UINT style)
{
    switch (style & 0x70) {
    case OF_SHARE_EXCLUSIVE: return 0;
    case OF_SHARE_DENY_WRITE: return FILE_SHARE_READ;
    case OF_SHARE_DENY_READ: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

// The record as OpenFile leaves it: the reason and as much of the full path
// as its field takes, for the file-error report.
void FillRecord(OFSTRUCT* record, const char* name, DWORD code)
{
    record->nErrCode = static_cast<WORD>(code);
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(name, sizeof full, full, nullptr);
    const char* path = length > 0 && length < sizeof full ? full : name;
    lstrcpynA(record->szPathName, path, sizeof record->szPathName);
}

} // namespace

namespace {

// A bare name for CreateFileA: refused when missing or empty.
bool NameGiven(const char* name, OFSTRUCT* record)
{
    std::memset(record, 0, sizeof *record);
    record->cBytes = sizeof *record;
    if (name && *name)
        return true;
    record->nErrCode = name ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER;
    return false;
}

// A read-only file is not opened for writing, whoever runs the program (a
// process with every right would otherwise replace it). The attributes,
// or INVALID_FILE_ATTRIBUTES when there is no such file.
bool ReadOnlyRefused(const char* name, OFSTRUCT* record, DWORD* attributes)
{
    *attributes = GetFileAttributesA(name);
    if (*attributes != INVALID_FILE_ATTRIBUTES && !(*attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (*attributes & FILE_ATTRIBUTE_READONLY)) {
        FillRecord(record, name, ERROR_ACCESS_DENIED);
        return true;
    }
    return false;
}

HANDLE CreateHere(const char* name, DWORD access, UINT style, DWORD disposition)
{
    return CreateFileA(name, access, ShareOfStyle(style), nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HFILE Opened(HANDLE file, const char* name, OFSTRUCT* record)
{
    if (file == INVALID_HANDLE_VALUE) {
        FillRecord(record, name, GetLastError());
        return HFILE_ERROR;
    }
    FillRecord(record, name, 0);
    return static_cast<HFILE>(reinterpret_cast<INT_PTR>(file));
}

} // namespace

HFILE OpenFileHere(const char* name, OFSTRUCT* record, UINT style)
{
    if (!NameGiven(name, record))
        return HFILE_ERROR;
    // Requests other than reading, writing and creating stay OpenFile's,
    // with a bare name held to the current directory.
    if ((style & ~(3u | 0x70u | static_cast<UINT>(OF_CREATE))) != 0) {
        char path[OFS_MAXPATHNAME + 2];
        if (!std::strpbrk(name, "\\/:") && std::strlen(name) + 3 <= sizeof path) {
            std::strcpy(path, ".\\");
            std::strcat(path, name);
            return OpenFile(path, record, style);
        }
        return OpenFile(name, record, style);
    }
    // CreateFileA takes any path the platform takes (OpenFile stops at 128
    // characters, so every file in a deep folder failed), and opens a bare
    // name in the current directory only, never along the search path.
    DWORD access = (style & 3) == OF_WRITE ? GENERIC_WRITE
                 : (style & 3) == OF_READWRITE ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if ((access & GENERIC_WRITE) && ReadOnlyRefused(name, record, &attributes))
        return HFILE_ERROR;
    if (!(style & OF_CREATE))
        return Opened(CreateHere(name, access, style, OPEN_EXISTING), name, record);
    // A file that is not there (as far as the attributes read for writing
    // tell) is made new rather than created over: Wine empties the file it
    // creates, and a file system that sees a file emptied writes its data
    // out at close (about a millisecond for a few MB) and frees real blocks
    // when it is deleted (ten times that). An existing file, or any failure,
    // takes the replacing create as before, so its reason is the one
    // reported.
    HANDLE file = INVALID_HANDLE_VALUE;
    if (attributes == INVALID_FILE_ATTRIBUTES)
        file = CreateHere(name, access, style, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE)
        file = CreateHere(name, access, style, CREATE_ALWAYS);
    return Opened(file, name, record);
}

HFILE OpenOrMakeHere(const char* name, OFSTRUCT* record, bool* made)
{
    *made = false;
    if (!NameGiven(name, record))
        return HFILE_ERROR;
    DWORD attributes;
    if (ReadOnlyRefused(name, record, &attributes))
        return HFILE_ERROR;
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return Opened(CreateHere(name, GENERIC_WRITE, OF_WRITE, OPEN_EXISTING), name, record);
    HANDLE file = CreateHere(name, GENERIC_WRITE, OF_WRITE, CREATE_NEW);
    *made = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) // made meanwhile by another
        file = CreateHere(name, GENERIC_WRITE, OF_WRITE, OPEN_EXISTING);
    return Opened(file, name, record);
}

} // namespace kwil::core::win
