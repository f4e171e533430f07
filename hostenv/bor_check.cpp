// BorCheck: a check box of the French dialogs. Whatever button style the
// template gives it, it becomes an automatic check box, so BM_GETCHECK,
// BM_SETCHECK, IsDlgButtonChecked, CheckDlgButton, CheckRadioButton and
// BN_CLICKED work exactly as with a standard one (a dialog procedure that
// wants radio behaviour gives it itself).
#include "host_classes.h"

namespace {
Superclass g_check;

LRESULT Base(HWND check, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(g_check.base, check, message, wParam, lParam);
}

// WM_NCCREATE and WM_CREATE: the template's style becomes an automatic check box.
LRESULT OnCreate(HWND check, UINT message, WPARAM wParam, const CREATESTRUCTA* create)
{
    if (!create)
        return message == WM_CREATE ? -1 : FALSE; // no creation record: no check box
    CREATESTRUCTA cs = *create;
    cs.style = (cs.style & ~BS_TYPEMASK) | BS_AUTOCHECKBOX;
    SetWindowLongA(check, GWL_STYLE, cs.style);
    return Base(check, message, wParam, reinterpret_cast<LPARAM>(&cs));
}

// Keeps it a check box.
LRESULT OnSetStyle(HWND check, WPARAM style, LPARAM redraw)
{
    return Base(check, BM_SETSTYLE, (style & ~BS_TYPEMASK) | BS_AUTOCHECKBOX, redraw);
}

LRESULT CALLBACK BorCheckProc(HWND check, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE: return OnCreate(check, message, wParam, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case BM_SETSTYLE: return OnSetStyle(check, wParam, lParam);
    default: return Base(check, message, wParam, lParam);
    }
}
} // namespace

bool RegisterBorCheck() { return RegisterSuperclass("BUTTON", "BorCheck", BorCheckProc, g_check); }
