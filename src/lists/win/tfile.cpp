#include "lists/win/tfile.h"

#include <cstring>
#include <new>

namespace {
// Appends text to out (capacity bytes, kept terminated), cutting what does
// not fit.
void Append(char* out, size_t capacity, const char* text)
{
    size_t used = std::strlen(out);
    while (text && *text && used + 1 < capacity)
        out[used++] = *text++;
    out[used] = '\0';
}
} // namespace

TFile::~TFile()
{
    delete[] errorText_;
}

bool TFile::Copy(const char* source, const char* destination)
{
    fileName_ = source ? source : "";
    if (CopyFileA(source, destination, FALSE))
        return true;
    ReportError("Copy file");
    return false;
}

bool TFile::Delete(const char* name)
{
    fileName_ = name ? name : "";
    if (DeleteFileA(name))
        return true;
    ReportError("Delete file");
    return false;
}

void TFile::ReportError(const char* operation)
{
    DWORD code = GetLastError(); // before anything else can change it
    if (!errorText_) {
        errorText_ = new (std::nothrow) char[kErrorTextSize];
        if (!errorText_)
            return;
    }
    errorText_[0] = '\0';
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), errorText_, kErrorTextSize, nullptr);
    errorText_[kErrorTextSize - 1] = '\0';
    if (!reportErrors_)
        return;
    char* text = new (std::nothrow) char[kMessageSize];
    if (!text)
        return;
    text[0] = '\0';
    Append(text, kMessageSize, "Error ");
    Append(text, kMessageSize, operation);
    Append(text, kMessageSize, "\rFilename:\"");
    Append(text, kMessageSize, fileName_.c_str());
    Append(text, kMessageSize, "\"\rReason: ");
    Append(text, kMessageSize, errorText_);
    // Owned by the application: modal to all of its windows on this thread.
    MessageBoxA(nullptr, text, "File Error", MB_OK | MB_TASKMODAL);
    delete[] text;
}

int TFile::ForEachMatch(const char* pattern, const char* destination, int mode, HANDLE keep)
{
    WIN32_FIND_DATAA match;
    // Every kind of entry is admitted: read-only, hidden, system, directory...
    HANDLE search = FindFirstFileA(pattern, &match);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int handled = 0;
    do {
        if (keep && IsOpenFile(match.cFileName, keep))
            continue;
        bool done = true;
        if (mode == DeleteMatches)
            done = Delete(match.cFileName);
        else if (mode == CopyMatches)
            done = Copy(match.cFileName, destination);
        if (!done) {
            FindClose(search);
            return 0;
        }
        ++handled;
    } while (FindNextFileA(search, &match));
    FindClose(search);
    return handled;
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

// The record as a failed OpenFile leaves it: the reason and as much of the
// full path as its field takes, for the file-error report.
void FillRecord(OFSTRUCT* record, const char* name, DWORD code)
{
    record->nErrCode = static_cast<WORD>(code);
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(name, sizeof full, full, nullptr);
    const char* path = length > 0 && length < sizeof full ? full : name;
    lstrcpynA(record->szPathName, path, sizeof record->szPathName);
}

} // namespace

HFILE OpenListFile(const char* name, OFSTRUCT* record, UINT style)
{
    std::memset(record, 0, sizeof *record);
    record->cBytes = sizeof *record;
    if (!name || !*name) {
        record->nErrCode = name ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER;
        return HFILE_ERROR;
    }
    // CreateFileA takes any path the platform takes (OpenFile stops at 128
    // characters, so deep folders failed), and a bare name means the current
    // directory only: no search along the program's folder and the path.
    DWORD access = (style & 3) == OF_WRITE ? GENERIC_WRITE
                 : (style & 3) == OF_READWRITE ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD disposition = (style & OF_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
    if (access & GENERIC_WRITE) {
        // A read-only file is not opened for writing, whoever runs the
        // program (a process with every right would otherwise replace it).
        DWORD attributes = GetFileAttributesA(name);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (attributes & FILE_ATTRIBUTE_READONLY)) {
            FillRecord(record, name, ERROR_ACCESS_DENIED);
            return HFILE_ERROR;
        }
    }
    HANDLE file = CreateFileA(name, access, ShareOfStyle(style), nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        FillRecord(record, name, GetLastError());
        return HFILE_ERROR;
    }
    FillRecord(record, name, 0);
    return static_cast<HFILE>(reinterpret_cast<INT_PTR>(file));
}

namespace {

// The file's index on its volume, asked of the system directly: the full
// file information also asks for the volume, which costs about a hundred
// times more (measured under Wine: 0.2-0.9 ms against 2 us), and files
// compared are nearly always told apart by the index alone.
bool FileIndexOf(HANDLE file, ULONGLONG* index)
{
    struct IoStatus {
        LONG_PTR status;
        ULONG_PTR information;
    };
    using Query = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
    static Query query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile")));
    const int kInternalInformation = 6; // the file's index
    IoStatus io = {};
    LARGE_INTEGER value;
    if (query && query(file, &io, &value, sizeof value, kInternalInformation) == 0) {
        *index = static_cast<ULONGLONG>(value.QuadPart);
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return false;
    *index = static_cast<ULONGLONG>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return true;
}

} // namespace

bool SameFile(HANDLE a, HANDLE b)
{
    ULONGLONG x, y;
    if (!FileIndexOf(a, &x) || !FileIndexOf(b, &y) || x != y)
        return false;
    // The same index: the same file when on the same volume.
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

bool IsOpenFile(const char* name, HANDLE file)
{
    // Attributes only: a file held open by others can still be told.
    HANDLE other = CreateFileA(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (other == INVALID_HANDLE_VALUE)
        return false;
    bool same = SameFile(other, file);
    CloseHandle(other);
    return same;
}
