// Which exports of KWIL.DLL the demo reaches. Every slot of the demo's
// import table that points into the library is redirected through a small
// thunk that marks its export and jumps on, so any page, present or future,
// is counted without doing anything. The library's window and dialog
// procedures are entered by the system, not through the import table: a
// hook on this thread's sent messages marks them when a window of the
// demo's has one of them as its procedure.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "demo.h"

namespace {

struct Watch {
    HMODULE library = nullptr;
    std::vector<std::string> names;   // the export table's names, in order
    std::vector<void*> addresses;     // where each export is
    unsigned char* reached = nullptr; // one flag each, written by the thunks
    HHOOK hook = nullptr;
};

Watch& W()
{
    static Watch w;
    return w;
}

#pragma pack(push, 1)
// mov byte ptr [flag], 1 ; jmp dword ptr [target]
struct Thunk {
    std::uint8_t mov[2];
    std::uint32_t flag;
    std::uint8_t one;
    std::uint8_t jmp[2];
    std::uint32_t target;
};
#pragma pack(pop)

const IMAGE_NT_HEADERS* Headers(HMODULE module)
{
    auto base = reinterpret_cast<const BYTE*>(module);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
}

void ReadExportTable(Watch& w)
{
    auto base = reinterpret_cast<const BYTE*>(w.library);
    const IMAGE_DATA_DIRECTORY& dir = Headers(w.library)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char* name = reinterpret_cast<const char*>(base + names[i]);
        w.names.push_back(name);
        w.addresses.push_back(reinterpret_cast<void*>(GetProcAddress(w.library, name)));
    }
}

int IndexOf(const Watch& w, const char* name)
{
    for (size_t i = 0; i < w.names.size(); ++i)
        if (w.names[i] == name)
            return static_cast<int>(i);
    return -1;
}

int IndexOfAddress(const Watch& w, const void* address)
{
    if (!address)
        return -1;
    for (size_t i = 0; i < w.addresses.size(); ++i)
        if (w.addresses[i] == address)
            return static_cast<int>(i);
    return -1;
}

void RedirectImports(Watch& w)
{
    HMODULE self = GetModuleHandleA(nullptr);
    auto base = reinterpret_cast<BYTE*>(self);
    const IMAGE_DATA_DIRECTORY& dir = Headers(self)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* thunks = static_cast<Thunk*>(
        VirtualAlloc(nullptr, w.names.size() * sizeof(Thunk) * 2 + 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    auto* targets = static_cast<std::uint32_t*>(VirtualAlloc(nullptr, w.names.size() * 8 + 4096, MEM_COMMIT | MEM_RESERVE,
                                                             PAGE_READWRITE));
    if (!thunks || !targets)
        return;
    size_t used = 0;
    for (auto imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + imp->Name), "KWIL.DLL") != 0 || !imp->OriginalFirstThunk)
            continue;
        auto* lookup = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; lookup->u1.AddressOfData; ++lookup, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(lookup->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + lookup->u1.AddressOfData);
            int k = IndexOf(w, reinterpret_cast<const char*>(byName->Name));
            if (k < 0 || used >= w.names.size() * 2)
                continue;
            Thunk& t = thunks[used];
            targets[used] = static_cast<std::uint32_t>(slots->u1.Function);
            t.mov[0] = 0xC6;
            t.mov[1] = 0x05;
            t.flag = static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(&w.reached[k]));
            t.one = 1;
            t.jmp[0] = 0xFF;
            t.jmp[1] = 0x25;
            t.target = static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(&targets[used]));
            ++used;
            DWORD old;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            slots->u1.Function = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(&t));
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
        }
    }
    FlushInstructionCache(GetCurrentProcess(), thunks, used * sizeof(Thunk));
}

void MarkProcedureOf(HWND window)
{
    Watch& w = W();
    int k = IndexOfAddress(w, reinterpret_cast<void*>(GetWindowLongPtrA(window, GWLP_WNDPROC)));
    if (k >= 0)
        w.reached[k] = 1;
    // Dialogs keep their procedure in the dialog extra bytes.
    if (GetClassLongPtrA(window, GCL_CBWNDEXTRA) >= DLGWINDOWEXTRA) {
        k = IndexOfAddress(w, reinterpret_cast<void*>(GetWindowLongPtrA(window, DWLP_DLGPROC)));
        if (k >= 0)
            w.reached[k] = 1;
    }
}

LRESULT CALLBACK SentMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION)
        MarkProcedureOf(reinterpret_cast<const CWPSTRUCT*>(lParam)->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The library's process attach registers its edit class: seen, the entry
// point ran when the library was loaded.
bool EntryPointRan(const Watch& w)
{
    WNDCLASSA wc;
    int edit = IndexOf(w, "MyEditProc");
    return edit >= 0 && GetClassInfoA(w.library, "KWILEDIT", &wc) &&
           reinterpret_cast<void*>(wc.lpfnWndProc) == w.addresses[edit];
}

}  // namespace

void DemoWatchExports()
{
    Watch& w = W();
    if (w.library || !(w.library = GetModuleHandleA("KWIL.DLL")))
        return;
    ReadExportTable(w);
    w.reached = new unsigned char[w.names.size() + 1]();  // lives as long as the thunks
    RedirectImports(w);
    w.hook = SetWindowsHookExA(WH_CALLWNDPROC, SentMessageHook, nullptr, GetCurrentThreadId());
}

std::vector<std::pair<std::string, bool>> DemoExportsReached()
{
    Watch& w = W();
    std::vector<std::pair<std::string, bool>> out;
    int entry = IndexOf(w, "DllEntryPoint");
    if (entry >= 0 && EntryPointRan(w))
        w.reached[entry] = 1;
    for (size_t i = 0; i < w.names.size(); ++i)
        out.emplace_back(w.names[i], w.reached[i] != 0);
    return out;
}
