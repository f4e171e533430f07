// Bytes that end exactly at an inaccessible page, so that a read of one byte
// more faults at once: for checking that a routine reads no further than it
// may.
#pragma once

#include <windows.h>

#include <cstring>

class GuardedBytes {
public:
    explicit GuardedBytes(SIZE_T size) : size_(size)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        pages_ = (size + si.dwPageSize - 1) / si.dwPageSize * si.dwPageSize;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, pages_ + si.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + pages_, si.dwPageSize, PAGE_NOACCESS, &old);
    }
    ~GuardedBytes() { VirtualFree(base_, 0, MEM_RELEASE); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    char* data() const { return base_ + pages_ - size_; }
    // The first byte that cannot be read.
    const char* end() const { return base_ + pages_; }

private:
    SIZE_T size_;
    SIZE_T pages_ = 0;
    char* base_ = nullptr;
};
