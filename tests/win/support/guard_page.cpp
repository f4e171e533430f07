/*
 * Places each block against the end of its committed pages and makes the page behind it
 * inaccessible, so that an overrun faults at the instruction that makes it. Live blocks are
 * entered in a shared table, which the exception handler searches to name the block before it ends
 * the process. Faults outside the recorded guard pages are passed on.
 */
#include "guard_page.h"

#include <cstdio>

namespace {

// The inaccessible pages of the live blocks, for the fault report.
struct GuardRecord {
    const unsigned char* guard;
    const char* what;
    std::size_t size;
};
GuardRecord g_guards[1024];
PVOID g_handler = nullptr;

LONG CALLBACK ReportGuardFault(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    if (r->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || r->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const auto* at = reinterpret_cast<const unsigned char*>(r->ExceptionInformation[1]);
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    for (const GuardRecord& g : g_guards) {
        if (g.guard && at >= g.guard && at < g.guard + si.dwPageSize) {
            // The first byte of the guard page counts as 1 past the end, hence the + 1.
            std::fprintf(stderr, "guard page: %s %u bytes past the end of a %s of %u bytes\n",
                         r->ExceptionInformation[0] ? "write" : "read", static_cast<unsigned>(at - g.guard + 1),
                         g.what, static_cast<unsigned>(g.size));
            std::fflush(stderr);
            // Stop here: left to the system, a fault can wait for a debugger.
            TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

GuardedBlock::GuardedBlock(std::size_t size, unsigned char fill, const char* what) : fill_(fill)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const std::size_t page = si.dwPageSize;
    const std::size_t room = size ? size : 1;
    // Rounds up to whole pages. With 4096-byte pages, 10 bytes take one page and data_ lies at
    // offset 4086; 4097 bytes take two. For size 0, data_ is the guard page itself.
    const std::size_t pages = (room + page - 1) / page;
    base_ = VirtualAlloc(nullptr, (pages + 1) * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!base_)
        return;
    auto* guard = static_cast<unsigned char*>(base_) + pages * page;
    DWORD old;
    VirtualProtect(guard, page, PAGE_NOACCESS, &old);
    size_ = size;
    data_ = guard - size;
    std::memset(data_, fill, size);
    // Registered once for all blocks and placed first, so it sees a fault before any handler on
    // the library's stack.
    if (!g_handler)
        g_handler = AddVectoredExceptionHandler(1, ReportGuardFault);
    for (GuardRecord& g : g_guards) {
        // With all 1024 entries taken the block still faults on an overrun, but no report names
        // it.
        if (!g.guard) {
            g = {guard, what, size};
            break;
        }
    }
}

GuardedBlock::~GuardedBlock()
{
    if (!base_)
        return;
    for (GuardRecord& g : g_guards)
        if (g.guard == data_ + size_)
            g = {};
    VirtualFree(base_, 0, MEM_RELEASE);
}

bool GuardedBlock::untouched() const
{
    for (std::size_t i = 0; i < size_; ++i)
        if (data_[i] != fill_)
            return false;
    return true;
}
