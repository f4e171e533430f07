// Temporary: the service library's entry points until its real module lands.
#include "cordex.h"

extern "C" int WINAPI MyHelp(HWND, DWORD) { return 0; }
extern "C" int WINAPI MyMessageBox(HWND owner, LPCSTR text, DWORD) { return MessageBoxA(owner, text, "", MB_OK); }
extern "C" int WINAPI PopMessageFace(HWND owner, LPCSTR text, DWORD, DWORD) { return MessageBoxA(owner, text, "", MB_OK); }
extern "C" int WINAPI GetUniqueFileName(LPCSTR, LPSTR) { return 0; }
extern "C" int WINAPI ShowOpenFileError(HWND, OFSTRUCT*, DWORD, LPCSTR, DWORD) { return 0; }
