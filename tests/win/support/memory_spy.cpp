/*
 * Stands in for the library's GlobalAlloc, GlobalFree and GlobalLock while a MemorySpy lives. The
 * replacements are plain functions with no object behind them, so they share one state with the
 * spy's methods, reset when a spy is made and again when it ends. The Global calls made here go
 * through the test's own imports, so they reach the real functions and do not recurse.
 */
#include "memory_spy.h"

namespace {

struct State {
    std::set<HGLOBAL> live;
    std::vector<SIZE_T> allocations;
    SIZE_T failSize = 0;
    int failLeft = 0;
    int failNumber = 0; // counts down to the allocation that fails
    int failed = 0;
    SIZE_T lockSize = 0;
    int lockFailsAt = 0;
    int locks = 0;
} g_state;

HGLOBAL WINAPI SpyGlobalAlloc(UINT flags, SIZE_T size)
{
    g_state.allocations.push_back(size);
    bool fail = false;
    // With 2, the next call leaves 1 and goes on; the one after reaches 0 and fails.
    if (g_state.failNumber > 0 && --g_state.failNumber == 0)
        fail = true;
    if (size == g_state.failSize && g_state.failLeft != 0) {
        // A negative count is left as it is, so -1 keeps failing.
        if (g_state.failLeft > 0)
            --g_state.failLeft;
        fail = true;
    }
    if (fail) {
        ++g_state.failed;
        return nullptr;
    }
    HGLOBAL block = GlobalAlloc(flags, size);
    if (block)
        g_state.live.insert(block);
    return block;
}

HGLOBAL WINAPI SpyGlobalFree(HGLOBAL block)
{
    HGLOBAL result = GlobalFree(block);
    if (!result)
        g_state.live.erase(block);
    return result;
}

LPVOID WINAPI SpyGlobalLock(HGLOBAL block)
{
    if (g_state.lockSize && GlobalSize(block) == g_state.lockSize) {
        ++g_state.locks;
        // Equality fails the n-th lock alone; later ones pass.
        if (g_state.locks == g_state.lockFailsAt)
            return nullptr;
    }
    return GlobalLock(block);
}

} // namespace

MemorySpy::MemorySpy()
    : alloc_("KERNEL32.dll", "GlobalAlloc", SpyGlobalAlloc), free_("KERNEL32.dll", "GlobalFree", SpyGlobalFree),
      lock_("KERNEL32.dll", "GlobalLock", SpyGlobalLock)
{
    g_state = State();
}

MemorySpy::~MemorySpy() { g_state = State(); }

void MemorySpy::FailAllocations(SIZE_T size, int times)
{
    g_state.failSize = size;
    g_state.failLeft = times;
    g_state.failed = 0;
}

void MemorySpy::FailAllocationNumber(int n) { g_state.failNumber = n; }

void MemorySpy::FailLock(SIZE_T size, int n)
{
    g_state.lockSize = size;
    g_state.lockFailsAt = n;
    g_state.locks = 0;
}

const std::set<HGLOBAL>& MemorySpy::live() const { return g_state.live; }
const std::vector<SIZE_T>& MemorySpy::allocations() const { return g_state.allocations; }
int MemorySpy::failedAllocations() const { return g_state.failed; }
int MemorySpy::locksOf(SIZE_T size) const { return size == g_state.lockSize ? g_state.locks : 0; }
