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

// Asked of the system directly: the full file information also asks for
// the volume, which costs about a hundred times more (measured under Wine:
// 0.2-0.9 ms against 2 us), and files compared are nearly always told apart
// by the index alone.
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
