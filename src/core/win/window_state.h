// The one shape of every window and dialog procedure in this library:
// - one state record per window, reached one way: each procedure kind has
//   one accessor (FooOf(window)), the first thing its procedure calls; where
//   the client's contract fixes where the record lives (the button's extra
//   slot 8, the edit field's user data, the slide table) the accessor hides it;
// - until WM_CREATE (WM_INITDIALOG) has made the record, and once WM_DESTROY
//   has freed it, every message goes to the default procedure: no handler
//   sees a missing record, and a second WM_CREATE cannot replace a live one;
// - the procedure is a flat switch; each case decodes wParam and lParam once
//   and calls one small handler On<Message>(window, state, typed arguments)
//   that returns the message's result; dialogs: OnInitDialog, and OnCommand
//   dispatching by control id to one handler per command (OnOk, OnHelp...);
// - the rules are the model's (no windows there); a model tells its window
//   what to do by returning an outcome record, which the handler carries out;
//   drawing is kept apart from the rules.
#pragma once

#include <windows.h>

namespace kwil::core::win {

// The state record kept in a pointer-sized slot of the window: an extra-byte
// offset, GWLP_USERDATA or DWLP_USER. Null until one is stored.
template <typename State>
State* WindowState(HWND window, int slot)
{
    return reinterpret_cast<State*>(GetWindowLongPtrA(window, slot));
}

// Stores (or, with null, clears) the record; false when the window has no
// such slot (a class registered with too few extra bytes).
template <typename State>
bool SetWindowState(HWND window, int slot, State* state)
{
    SetLastError(0);
    return SetWindowLongPtrA(window, slot, reinterpret_cast<LONG_PTR>(state)) != 0 || GetLastError() == 0;
}

} // namespace kwil::core::win
