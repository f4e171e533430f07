// Dialogs opened in the current language, and the shared dialog utilities.
#include "core/win/core.h"

namespace kwil::core::win {

INT_PTR LangDialogBoxParam(HINSTANCE instance, const char* name, HWND parent,
                           DLGPROC procedure, LPARAM initValue)
{
    char built[64];
    if (!BuildTemplateName(name, KwilLanguage(), built))
        return 0;
    INT_PTR result = DialogBoxParamA(instance, built, parent, procedure, initValue);
    return result == -1 ? 0 : result;
}

INT_PTR LangDialogBox(HINSTANCE instance, const char* name, HWND parent, DLGPROC procedure)
{
    unsigned char language = KwilLanguage();
    if (language != 1 && language != 2)
        return 0;
    // A name that cannot be built names no template: the dialog cannot be created.
    char built[64];
    if (!BuildTemplateName(name, language, built))
        return -1;
    return DialogBoxParamA(instance, built, parent, procedure, 0);
}

int CheckedButtonInRange(HWND dialog, int first, int last)
{
    if (first > last)
        return 0;
    // Checked, not grayed; and id stops at last without stepping past it,
    // so that a range ending at the largest id ends.
    for (int id = first;; ++id) {
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            return id;
        if (id == last)
            return 0;
    }
}

int ReleaseGlobalBlock(HGLOBAL handle)
{
    if (!handle)
        return 0;
    for (int i = 0; i < 10; ++i) {
        // GlobalUnlock returns 0 once the count reaches zero or if the block was not locked.
        if (!GlobalUnlock(handle))
            break;
    }
    if (GlobalFlags(handle) & GMEM_LOCKCOUNT)
        return 0;
    return GlobalFree(handle) ? 0 : 1; // GlobalFree gives the handle back when it fails
}

} // namespace kwil::core::win
