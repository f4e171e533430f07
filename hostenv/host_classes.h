// Internal: the stand-in classes' registration functions and the superclass
// helper they share.
#pragma once

#include <windows.h>

// The module instance of HOSTENV.DLL; every class is registered under it.
HINSTANCE HostInstance();

// A class built on a system class: its procedure forwards to the base one,
// and its own per-window value sits after the base class's extra bytes.
struct Superclass {
    WNDPROC base = nullptr;
    int extraOffset = 0; // offset of the stand-in's own 4-byte value
};

// Registers `name` as a global class on `baseName` with `proc` and 4 bytes
// of extra data after the base class's.
bool RegisterSuperclass(const char* baseName, const char* name, WNDPROC proc, Superclass& out);

// WM_PAINT and WM_PRINTCLIENT of a class that draws itself with `paint`:
// into the context given in wParam, or a paint context of its own.
LRESULT PaintInto(HWND window, HDC given, void (*paint)(HWND, HDC));

// Registration results: true when the class exists afterwards.
bool RegisterBorDlg();
bool RegisterBorBtn();
bool RegisterBorCheck();
bool RegisterBorShade();
bool RegisterMaskEdit();

// True when a registration failed only because the class already exists.
bool ClassAlreadyThere();
