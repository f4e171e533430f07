/* A minimal DLL that runs the monitor request's template with a procedure
   that does nothing but close on Cancel: what the platform itself costs. */
#include <windows.h>

static HINSTANCE g_instance;

static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)
            EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR WINAPI OpenMonitorTemplate(HWND parent)
{
    return DialogBoxParamA(g_instance, "MONITOR_COMMAND", parent, Procedure, 0);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        g_instance = instance;
    return TRUE;
}
