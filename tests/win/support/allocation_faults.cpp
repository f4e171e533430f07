/*
 * Counts the memory allocations that KWIL.DLL and CORDEX.DLL make, fails a chosen one and keeps a
 * list of the blocks not yet freed. AllocationFaults redirects the two libraries' imports to the
 * On... functions, which share g_state under g_lock; a test calls FailNumber, runs the library and
 * reads the counters. The hooks' own calls use this program's imports, so they reach the real
 * functions and are not counted. GdiObjectCount and BoxWatch help such tests by counting GDI
 * objects and by recording and dismissing dialog boxes.
 */
#include "allocation_faults.h"

#include <set>

namespace {

struct State {
    int failAt = 0;  // the allocation that fails, counted from FailNumber; 0: none
    int count = 0;
    bool failed = false;
    std::set<void*> live;
};
State g_state;
// The libraries allocate on threads of their own too (the help window's).
CRITICAL_SECTION g_lock;
// The section may be entered again by the thread that holds it. It is initialized by the
// AllocationFaults constructor, so nothing may lock it earlier.
struct Locked {
    Locked() { EnterCriticalSection(&g_lock); }
    ~Locked() { LeaveCriticalSection(&g_lock); }
};

// Whether this allocation is the one that fails; counts it.
bool Fails()
{
    Locked l;
    ++g_state.count;
    // The count was raised first, so 1 means the next allocation. With failAt 3, two succeed, the
    // third fails and later ones succeed again.
    if (g_state.failAt && g_state.count == g_state.failAt) {
        g_state.failed = true;
        return true;
    }
    return false;
}
void Took(void* p)
{
    Locked l;
    if (p)
        g_state.live.insert(p);
}
void Gave(void* p)
{
    Locked l;
    // An address that is not listed is ignored, so blocks allocated before the patches went in can
    // be freed normally.
    g_state.live.erase(p);
}

HGLOBAL WINAPI OnGlobalAlloc(UINT flags, SIZE_T size)
{
    if (Fails())
        return nullptr;
    HGLOBAL h = GlobalAlloc(flags, size);
    Took(h);
    return h;
}
HGLOBAL WINAPI OnGlobalReAlloc(HGLOBAL block, SIZE_T size, UINT flags)
{
    if (Fails())
        return nullptr;
    HGLOBAL h = GlobalReAlloc(block, size, flags);
    // A failed resize leaves the old block alive, so it stays listed. On success the old handle is
    // removed before the new one is added; they can be equal, and the other order would drop a
    // live block.
    if (h) {
        Gave(block);
        Took(h);
    }
    return h;
}
HGLOBAL WINAPI OnGlobalFree(HGLOBAL block)
{
    HGLOBAL result = GlobalFree(block);
    // GlobalFree and LocalFree answer null on success; a block they did not free stays listed.
    if (!result)
        Gave(block);
    return result;
}
HLOCAL WINAPI OnLocalAlloc(UINT flags, SIZE_T size)
{
    if (Fails())
        return nullptr;
    HLOCAL h = LocalAlloc(flags, size);
    Took(h);
    return h;
}
HLOCAL WINAPI OnLocalFree(HLOCAL block)
{
    HLOCAL result = LocalFree(block);
    if (!result)
        Gave(block);
    return result;
}
LPVOID WINAPI OnHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size)
{
    if (Fails())
        return nullptr;
    LPVOID p = HeapAlloc(heap, flags, size);
    Took(p);
    return p;
}
LPVOID WINAPI OnHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size)
{
    if (Fails())
        return nullptr;
    LPVOID p = HeapReAlloc(heap, flags, block, size);
    if (p) {
        Gave(block);
        Took(p);
    }
    return p;
}
BOOL WINAPI OnHeapFree(HANDLE heap, DWORD flags, LPVOID block)
{
    BOOL ok = HeapFree(heap, flags, block);
    if (ok)
        Gave(block);
    return ok;
}
void* __cdecl OnMalloc(size_t size)
{
    if (Fails())
        return nullptr;
    void* p = malloc(size);
    Took(p);
    return p;
}
void* __cdecl OnCalloc(size_t n, size_t size)
{
    if (Fails())
        return nullptr;
    void* p = calloc(n, size);
    Took(p);
    return p;
}
void* __cdecl OnRealloc(void* block, size_t size)
{
    if (Fails())
        return nullptr;
    // Held through the call: once realloc frees the old block another thread
    // may be given its address, which must not then be taken off the list.
    Locked l;
    void* p = realloc(block, size);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"  // the old address is only a key of the list
    // A null result means failure and an old block still alive, except for size 0, where realloc
    // has freed it.
    if (p || size == 0)
        g_state.live.erase(block);
#pragma GCC diagnostic pop
    if (p)
        g_state.live.insert(p);
    return p;
}
void __cdecl OnFree(void* block)
{
    // Taken off the list before it is freed: afterwards another thread could receive the same
    // address and list it.
    Gave(block);
    free(block);
}

struct Hook {
    const char* dll;
    const char* function;
    void* replacement;
};
// Only the two libraries' own imports are replaced. What the C runtime requests from the heap
// inside malloc is not seen, so such a call counts once.
const Hook kHooks[] = {
    {"KERNEL32.dll", "GlobalAlloc", reinterpret_cast<void*>(OnGlobalAlloc)},
    {"KERNEL32.dll", "GlobalReAlloc", reinterpret_cast<void*>(OnGlobalReAlloc)},
    {"KERNEL32.dll", "GlobalFree", reinterpret_cast<void*>(OnGlobalFree)},
    {"KERNEL32.dll", "LocalAlloc", reinterpret_cast<void*>(OnLocalAlloc)},
    {"KERNEL32.dll", "LocalFree", reinterpret_cast<void*>(OnLocalFree)},
    {"KERNEL32.dll", "HeapAlloc", reinterpret_cast<void*>(OnHeapAlloc)},
    {"KERNEL32.dll", "HeapReAlloc", reinterpret_cast<void*>(OnHeapReAlloc)},
    {"KERNEL32.dll", "HeapFree", reinterpret_cast<void*>(OnHeapFree)},
    {"msvcrt.dll", "malloc", reinterpret_cast<void*>(OnMalloc)},
    {"msvcrt.dll", "calloc", reinterpret_cast<void*>(OnCalloc)},
    {"msvcrt.dll", "realloc", reinterpret_cast<void*>(OnRealloc)},
    {"msvcrt.dll", "free", reinterpret_cast<void*>(OnFree)},
};

} // namespace

AllocationFaults::AllocationFaults()
{
    // Runs a single time however many objects are made, and before any patch can lead a library
    // thread to the lock.
    static bool once = (InitializeCriticalSection(&g_lock), true);
    (void)once;
    g_state = State();
    for (const char* module : {"KWIL.DLL", "CORDEX.DLL"}) {
        for (const Hook& h : kHooks) {
            auto patch = std::make_unique<ImportPatch>(h.dll, h.function, h.replacement, module);
            // A patch that did not take is dropped, so watched() names only functions that are
            // really redirected.
            if (!patch->ok())
                continue;
            names_.push_back(std::string(module) + " " + h.function);
            patches_.push_back(std::move(patch));
        }
    }
}

AllocationFaults::~AllocationFaults()
{
    // The patches go first, so that no library call is led to the hooks while the state is reset.
    patches_.clear();
    g_state = State();
}

// One import that must be there stands for the whole; without it a test could pass with no
// allocation ever failing.
bool AllocationFaults::installed() const
{
    for (const std::string& n : names_)
        if (n == "KWIL.DLL GlobalAlloc")
            return true;
    return false;
}

std::vector<std::string> AllocationFaults::watched() const { return names_; }

// Restarts the count but keeps the list of live blocks. With 0 nothing fails, so a first run gives
// counted(), say 5, and later runs can fail numbers 1 to 5 in turn.
void AllocationFaults::FailNumber(int n)
{
    Locked l;
    g_state.failAt = n;
    g_state.count = 0;
    g_state.failed = false;
}

int AllocationFaults::counted() const
{
    Locked l;
    return g_state.count;
}
bool AllocationFaults::failedOne() const
{
    Locked l;
    return g_state.failed;
}
// Includes blocks the libraries keep on purpose, so compare it before and after an action.
std::size_t AllocationFaults::liveBlocks() const
{
    Locked l;
    return g_state.live.size();
}

int GdiObjectCount()
{
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported)
        return static_cast<int>(reported);
    // Where the count is not kept (Wine), every handle index is asked for
    // its object: a handle with a zero high word names whatever lives there.
    int n = 0;
    for (UINT_PTR i = 1; i < 0x10000; ++i)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(i)))
            ++n;
    return n;
}

namespace {

struct BoxState {
    int boxes = 0;
    std::vector<std::string> texts;
    std::set<HWND> seen;
} g_boxes;

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND w = reinterpret_cast<HWND>(wParam);
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        // "#32770" is the system's class for dialogs, message boxes included. A box can be
        // activated more than once; inserting its handle makes it count only the first time.
        if (lstrcmpA(cls, "#32770") == 0 && g_boxes.seen.insert(w).second) {
            ++g_boxes.boxes;
            char text[256] = {};
            // 0xFFFF is the id of the text in a message box; a dialog without such a control
            // yields an empty string.
            GetDlgItemTextA(w, 0xFFFF, text, sizeof text);
            g_boxes.texts.push_back(text);
            // Posted, not sent, because the box is still being activated and must reach its own
            // message loop first. Cancel comes first; OK ends a box that has no use for it.
            PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            PostMessageA(w, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// The hook covers only the thread that creates the object, so boxes raised on other threads are
// not answered. The records are global and shared by all objects, and start empty here.
BoxWatch::BoxWatch() : hook_(SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId())) { Clear(); }
BoxWatch::~BoxWatch()
{
    if (hook_)
        UnhookWindowsHookEx(hook_);
}
int BoxWatch::boxes() const { return g_boxes.boxes; }
// Refers to the shared list, which Clear or a new BoxWatch empties.
const std::vector<std::string>& BoxWatch::texts() const { return g_boxes.texts; }
void BoxWatch::Clear() { g_boxes = BoxState(); }
