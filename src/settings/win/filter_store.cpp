#include "settings/win/filter_store.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "core/win/dialog_toolkit.h"
#include "settings/model/filter_file.h"

namespace kwil::settings::win {

namespace {

constexpr int kReadLimit = filters::kMaxFileSize + 1;

bool WriteAll(HANDLE file, const std::string& bytes)
{
    DWORD written = 0;
    if (!bytes.empty() &&
        (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written != bytes.size()))
        return false;
    return FlushFileBuffers(file) != 0;
}

// Writes the new content over the old one in place, for a file that cannot
// be replaced but may be written (another program holds it open for reading
// and writing and does not let it be renamed over, or its folder lets no new
// file be made). The new bytes go over the start of the file before it is
// cut to their length, so a failed write can put the old bytes back: `old`
// holds the file, or its first bytes when it is longer than any filter file
// (the new content never reaches past them). False when it could not be
// written, with what became of the file.
bool RewriteInPlace(const std::string& path, const std::string& bytes, const std::string& old, WriteResult& failure)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failure = WriteResult::CannotCreate;
        return false;
    }
    DWORD written = 0;
    const bool ok = (bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                                 nullptr) &&
                                       written == bytes.size())) &&
                    SetEndOfFile(file) && FlushFileBuffers(file);
    if (!ok) {
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        if (!old.empty())
            WriteFile(file, old.data(), static_cast<DWORD>(old.size()), &written, nullptr);
        if (old.size() < static_cast<size_t>(kReadLimit))
            SetEndOfFile(file); // the whole old file is known: its own length
        FlushFileBuffers(file);
    }
    CloseHandle(file);
    failure = WriteResult::WriteFailed;
    return ok;
}

// Writes the new content to a new file beside the filter file and puts it in
// the filter file's place. False when that cannot be done, with what became
// of it: CannotCreate (nothing was written) or WriteFailed; the filter file
// is as it was either way.
bool ReplaceByNewFile(const std::string& folder, const std::string& here, const std::string& bytes,
                      WriteResult& failure)
{
    failure = WriteResult::CannotCreate;
    char temp[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "KWF", 0, temp))
        return false;
    HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        return false;
    }
    const bool written = WriteAll(file, bytes);
    CloseHandle(file);
    if (!written) {
        DeleteFileA(temp);
        failure = WriteResult::WriteFailed;
        return false;
    }
    if (!MoveFileExA(temp, here.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp);
        return false;
    }
    return true;
}

} // namespace

FileRead ReadFilterFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    OFSTRUCT record;
    HFILE file = core::win::OpenFileHere(path.c_str(), &record, OF_READ);
    if (file == HFILE_ERROR)
        return record.nErrCode == ERROR_FILE_NOT_FOUND || record.nErrCode == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                                                  : FileRead::Unreadable;
    char buffer[kReadLimit];
    const UINT got = _lread(file, buffer, sizeof buffer);
    _lclose(file);
    if (got == static_cast<UINT>(HFILE_ERROR))
        return FileRead::Unreadable;
    bytes.assign(buffer, got);
    return FileRead::Read;
}

FileRewrite PrepareRewrite(const std::string& path, std::string bytes)
{
    FileRewrite r;
    r.bytes = std::move(bytes);
    switch (ReadFilterFile(path, r.old)) {
    case FileRead::Unreadable: r.early = WriteResult::Untouched; return r;
    case FileRead::Missing: r.read = false; break;
    default: r.read = true; break;
    }
    r.here = filters::PathHere(path);
    r.folder = filters::FolderOf(path);
    return r;
}

WriteResult CarryOut(const FileRewrite& r)
{
    if (r.early == WriteResult::Untouched)
        return WriteResult::Untouched;
    const filters::Before before = r.read ? filters::Before::Read : filters::Before::Missing;

    // A read-only file is not replaced (the platform would refuse to write
    // it; a rename over it is not stopped everywhere).
    const DWORD attributes = GetFileAttributesA(r.here.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return WriteResult::CannotCreate;

    WriteResult failure;
    if (!ReplaceByNewFile(r.folder, r.here, r.bytes, failure)) {
        // A file that was read but cannot be replaced (no new file can be
        // made beside it, or it cannot be renamed over) is written in place.
        if (failure != WriteResult::CannotCreate || before != filters::Before::Read ||
            !RewriteInPlace(r.here, r.bytes, r.old, failure))
            return failure;
    }
    return filters::Changed(before, r.old, r.bytes) ? WriteResult::Changed : WriteResult::Unchanged;
}

WriteResult ReplaceFilterFile(const std::string& path, const std::string& bytes)
{
    return CarryOut(PrepareRewrite(path, bytes));
}

} // namespace kwil::settings::win
