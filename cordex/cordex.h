/* CORDEX.DLL: the service library beside KWIL.DLL (help, message boxes,
   unique file names, file-error reports). Standard Windows calling
   convention, 32-bit arguments; KWIL.DLL ignores every result. */
#ifndef CORDEX_H
#define CORDEX_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Shows help for a topic and returns at once; the caller stays usable. */
int WINAPI MyHelp(HWND owner, DWORD topic);
/* Shows a message text. */
int WINAPI MyMessageBox(HWND owner, LPCSTR text, DWORD style);
/* Shows a message text with a face (icon and buttons) and an extra value. */
int WINAPI PopMessageFace(HWND owner, LPCSTR text, DWORD face, DWORD extra);
/* Writes into out a file-name stem, starting with prefix, that no file in the
   current directory starts with. */
int WINAPI GetUniqueFileName(LPCSTR prefix, LPSTR out);
/* Tells the user which file failed to open and why (the reason from the
   open-file record's error code), with the catalog template templateId. */
int WINAPI ShowOpenFileError(HWND owner, OFSTRUCT* record, DWORD templateId, LPCSTR fileName, DWORD style);

#ifdef __cplusplus
}
#endif

#endif
