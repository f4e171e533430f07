// CORDEX.DLL is delay-loaded: most calls of a session need none of its five
// services (only help, message boxes, unique names and file-error reports
// do), so the client does not load it and its runtime with KWIL.DLL. The
// platform's delay-load helper binds it at the first call of one of them;
// these hooks choose which CORDEX.DLL, and keep a missing one from faulting.
#include <cstring>

#include "core/win/core.h"

#include <delayimp.h> // after windows.h, which it needs

namespace kwil::core::win {
namespace {

bool IsCordex(const char* name) { return name && lstrcmpiA(name, "CORDEX.DLL") == 0; }

// The CORDEX.DLL the process already has; else the one beside KWIL.DLL
// (where the client ships it, wherever the program itself lives); else 0,
// and the helper goes on with the platform's own search.
HMODULE FindCordex()
{
    if (HMODULE loaded = GetModuleHandleA("CORDEX.DLL"))
        return loaded;
    char path[MAX_PATH + 16];
    DWORD n = GetModuleFileNameA(KwilInstance(), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return nullptr;
    char* slash = std::strrchr(path, '\\');
    if (!slash)
        return nullptr;
    std::strcpy(slash + 1, "CORDEX.DLL");
    return LoadLibraryA(path);
}

// Stands for a service when there is no CORDEX.DLL: nothing is shown, no
// name given (the library ignores every result of these services).
int WINAPI NoService2(DWORD, DWORD) { return 0; }
int WINAPI NoService3(DWORD, DWORD, DWORD) { return 0; }
int WINAPI NoService4(DWORD, DWORD, DWORD, DWORD) { return 0; }
int WINAPI NoService5(DWORD, DWORD, DWORD, DWORD, DWORD) { return 0; }

FARPROC StandIn(const char* function)
{
    const struct { const char* name; FARPROC stand_in; } kServices[] = {
        {"MyHelp", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(NoService2))},
        {"MyMessageBox", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(NoService3))},
        {"PopMessageFace", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(NoService4))},
        {"GetUniqueFileName", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(NoService2))},
        {"ShowOpenFileError", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(NoService5))},
    };
    for (const auto& s : kServices)
        if (std::strcmp(s.name, function) == 0)
            return s.stand_in;
    return nullptr;
}

FARPROC WINAPI OnDelayLoad(unsigned notify, PDelayLoadInfo info)
{
    if (notify == dliNotePreLoadLibrary && IsCordex(info->szDll))
        return reinterpret_cast<FARPROC>(FindCordex());
    return nullptr;
}

// No CORDEX.DLL anywhere: the helper is given KWIL.DLL itself as the module,
// which has none of the five entries, and then each entry's stand-in.
FARPROC WINAPI OnDelayLoadFailure(unsigned notify, PDelayLoadInfo info)
{
    if (!IsCordex(info->szDll))
        return nullptr;
    if (notify == dliFailLoadLib)
        return reinterpret_cast<FARPROC>(KwilInstance());
    if (notify == dliFailGetProc && info->dlp.fImportByName)
        return StandIn(info->dlp.szProcName);
    return nullptr;
}

} // namespace
} // namespace kwil::core::win

// The helper reads these two (set before any delay-loaded call can happen).
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = kwil::core::win::OnDelayLoad;
PfnDliHook __pfnDliFailureHook2 = kwil::core::win::OnDelayLoadFailure;
}
