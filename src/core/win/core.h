// The library core as the rest of the binding sees it: the two library-wide
// values, the dialog launchers and the small dialog and memory utilities.
#pragma once

#include <windows.h>

#include "core/model/text.h"

namespace kwil::core::win {

// Module instance of KWIL.DLL: every resource is loaded from it.
HINSTANCE KwilInstance();
// Current language code: 1 English, 2 French, anything else fails.
unsigned char KwilLanguage();

// Runs a modal dialog from the template of the current language ("NAME" or
// "NAME_F"). 0 when the dialog cannot be created or the language is unknown.
INT_PTR LangDialogBoxParam(HINSTANCE instance, const char* name, HWND parent,
                           DLGPROC procedure, LPARAM initValue);
// As above with 0 as the value; -1 when the dialog cannot be created (also
// for a null name or one too long to build), 0 for an unknown language.
INT_PTR LangDialogBox(HINSTANCE instance, const char* name, HWND parent, DLGPROC procedure);

// First checked id from first to last (ascending), else 0.
int CheckedButtonInRange(HWND dialog, int first, int last);

// Unlocks a block up to 10 times, then frees it (1); 0 if still locked, for
// a null handle or when the block cannot be freed.
int ReleaseGlobalBlock(HGLOBAL handle);

// A zero-filled movable global block of `size` bytes, or 0.
inline HGLOBAL AllocZeroBlock(SIZE_T size) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size); }

} // namespace kwil::core::win
