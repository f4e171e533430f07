// The real files the Win32 tests write, read and remove in their working
// directory.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <string>

// Writes the file anew, clearing a read-only attribute left on it; a file
// that cannot be written fails the test, which would otherwise prove nothing.
inline void WriteWholeFile(const std::string& name, const std::string& bytes)
{
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_TRUE(f) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The file's bytes; empty too when it cannot be opened (check FileExists
// where a missing file must be told from an empty one).
inline std::string ReadWholeFile(const std::string& name)
{
    std::string out;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return out;
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, got);
    std::fclose(f);
    return out;
}

inline bool FileExists(const std::string& name)
{
    return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void RemoveFile(const std::string& name)
{
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(name.c_str());
}

// Holds a file open without sharing, as another program can: opening it
// again fails. (Read-only attributes do not stop a process run as root
// under Wine, so tests use this to make a file unopenable.)
class LockedFile {
public:
    explicit LockedFile(const std::string& name)
        : handle_(CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~LockedFile() { if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool locked() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
