// CORDEX.DLL entry point.
#include <windows.h>

// Prepares the help window's lock at process attach, before MyHelp can enter it.
void InitHelp();

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        InitHelp();
    }
    return TRUE;
}
