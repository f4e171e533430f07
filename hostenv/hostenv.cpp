// HOSTENV.DLL: entry point, registration of the stand-in classes.
#include <initializer_list>

#include "hostenv.h"
#include "host_classes.h"

namespace {
HINSTANCE g_instance = nullptr;
} // namespace

HINSTANCE HostInstance() { return g_instance; }

bool ClassAlreadyThere() { return GetLastError() == ERROR_CLASS_ALREADY_EXISTS; }

bool RegisterSuperclass(const char* baseName, const char* name, WNDPROC proc, Superclass& out)
{
    WNDCLASSA wc = {};
    if (!GetClassInfoA(nullptr, baseName, &wc))
        return false;
    out.base = wc.lpfnWndProc;
    out.extraOffset = wc.cbWndExtra;
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra += sizeof(LONG);
    wc.hInstance = g_instance;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) || ClassAlreadyThere();
}

LRESULT PaintInto(HWND window, HDC given, void (*paint)(HWND, HDC))
{
    PAINTSTRUCT ps;
    HDC dc = given ? given : BeginPaint(window, &ps);
    paint(window, dc);
    if (!given)
        EndPaint(window, &ps);
    return 0;
}

// A dialog class: the dialog manager's own procedure, grey 3D face.
bool RegisterBorDlg()
{
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = g_instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "BorDlg";
    return RegisterClassA(&wc) || ClassAlreadyThere();
}

extern "C" int WINAPI RegisterHostClasses(void)
{
    // Every class is tried, so that one failure does not hide the others.
    bool ok = RegisterBorDlg();
    ok = RegisterBorBtn() && ok;
    ok = RegisterBorCheck() && ok;
    ok = RegisterBorShade() && ok;
    ok = RegisterMaskEdit() && ok;
    return ok ? 1 : 0;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        DisableThreadLibraryCalls(instance);
    }
    // Freed by the client (not process exit): global classes outlive their
    // module unless removed, and their procedures would be gone.
    if (reason == DLL_PROCESS_DETACH && !reserved)
        for (const char* name : {"BorDlg", "BorBtn", "BorShade", "BorCheck", "MaskEdit"})
            UnregisterClassA(name, instance);
    return TRUE;
}
