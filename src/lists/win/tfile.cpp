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

int TFile::ForEachMatch(const char* pattern, const char* destination, int mode)
{
    WIN32_FIND_DATAA match;
    // Every kind of entry is admitted: read-only, hidden, system, directory...
    HANDLE search = FindFirstFileA(pattern, &match);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int handled = 0;
    do {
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
