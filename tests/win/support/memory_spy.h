// KWIL.DLL's global memory, watched through its imports of GlobalAlloc,
// GlobalFree and GlobalLock: which blocks it still holds, and allocations or
// locks made to fail on purpose. One spy at a time.
#pragma once

#include <windows.h>

#include <set>
#include <vector>

#include "import_patch.h"

class MemorySpy {
public:
    MemorySpy();
    ~MemorySpy();
    MemorySpy(const MemorySpy&) = delete;
    MemorySpy& operator=(const MemorySpy&) = delete;

    bool installed() const { return alloc_.ok() && free_.ok() && lock_.ok(); }

    // Allocations of `size` bytes fail `times` times from now (-1: always;
    // 0 ends it).
    void FailAllocations(SIZE_T size, int times);
    // The n-th allocation from now (1: the next), whatever its size, fails once.
    void FailAllocationNumber(int n);
    // The n-th lock from now of a block of `size` bytes fails.
    void FailLock(SIZE_T size, int n);

    // Blocks the library allocated and has not freed.
    const std::set<HGLOBAL>& live() const;
    // Sizes of the library's allocations, in order (failed ones too).
    const std::vector<SIZE_T>& allocations() const;
    int failedAllocations() const;
    // Locks of blocks of `size` bytes seen since FailLock (or the start).
    int locksOf(SIZE_T size) const;

private:
    ImportPatch alloc_;
    ImportPatch free_;
    ImportPatch lock_;
};
