// BorCheck: a check box of the French dialogs. Whatever button style the
// template gives it, it becomes an automatic check box, so BM_GETCHECK,
// BM_SETCHECK, IsDlgButtonChecked, CheckDlgButton, CheckRadioButton and
// BN_CLICKED work exactly as with a standard one (a dialog procedure that
// wants radio behaviour gives it itself).
#include "host_classes.h"

namespace {
Superclass g_check;

LRESULT CALLBACK BorCheckProc(HWND check, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE || message == WM_CREATE) {
        CREATESTRUCTA cs = *reinterpret_cast<CREATESTRUCTA*>(lParam);
        cs.style = (cs.style & ~BS_TYPEMASK) | BS_AUTOCHECKBOX;
        SetWindowLongA(check, GWL_STYLE, cs.style);
        return CallWindowProcA(g_check.base, check, message, wParam, reinterpret_cast<LPARAM>(&cs));
    }
    if (message == BM_SETSTYLE) // keep it a check box
        wParam = (wParam & ~BS_TYPEMASK) | BS_AUTOCHECKBOX;
    return CallWindowProcA(g_check.base, check, message, wParam, lParam);
}
} // namespace

bool RegisterBorCheck() { return RegisterSuperclass("BUTTON", "BorCheck", BorCheckProc, g_check); }
