// Dialogs opened in the current language, and the shared dialog utilities.
#include "core/win/core.h"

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
    char built[64];
    if (!BuildTemplateName(name, KwilLanguage(), built))
        return 0;
    return DialogBoxParamA(instance, built, parent, procedure, 0);
}

int CheckedButtonInRange(HWND dialog, int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(dialog, id))
            return id;
    return 0;
}

int ReleaseGlobalBlock(HGLOBAL handle)
{
    for (int i = 0; i < 10; ++i) {
        // GlobalUnlock returns 0 once the count reaches zero or if the block was not locked.
        if (!GlobalUnlock(handle))
            break;
    }
    if (GlobalFlags(handle) & GMEM_LOCKCOUNT)
        return 0;
    GlobalFree(handle);
    return 1;
}
