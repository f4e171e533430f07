// Every allocation KWIL.DLL and CORDEX.DLL make, through their imports: the
// global and local heaps, the process heap and the C runtime's malloc family
// (which operator new uses). The n-th allocation from a point on can be made
// to fail, and the blocks the two libraries still hold are known, so a call
// can be run with each of its allocations failing in turn and checked for
// leaks. Built on ImportPatch; one instance at a time.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "import_patch.h"

class AllocationFaults {
public:
    AllocationFaults();
    ~AllocationFaults();
    AllocationFaults(const AllocationFaults&) = delete;
    AllocationFaults& operator=(const AllocationFaults&) = delete;

    // Whether KWIL.DLL's global allocations are watched (the least a sweep needs).
    bool installed() const;
    // "KWIL.DLL GlobalAlloc", ... for every import that is watched.
    std::vector<std::string> watched() const;

    // From now on the n-th allocation fails (1: the next); 0: none fails.
    // Counting starts again at each call.
    void FailNumber(int n);
    // Allocations counted since FailNumber, and whether the n-th was met.
    int counted() const;
    bool failedOne() const;

    // Blocks the two libraries allocated while watched and have not freed.
    std::size_t liveBlocks() const;

private:
    std::vector<std::unique_ptr<ImportPatch>> patches_;
    std::vector<std::string> names_;
};

// GDI objects that exist in the process now.
int GdiObjectCount();

// Closes every dialog box (message boxes included) that opens on this thread
// while it lives, and counts them: a box that should not appear is seen.
class BoxWatch {
public:
    BoxWatch();
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;
    int boxes() const;
    // Texts of the boxes' message lines, in order.
    const std::vector<std::string>& texts() const;
    void Clear();

private:
    HHOOK hook_;
};
