/* CORDEX.DLL: the service library beside KWIL.DLL (help, message boxes,
   unique file names, file-error reports). Standard Windows calling
   convention, 32-bit arguments; KWIL.DLL ignores every result.

   Texts come from KWIL's catalog in KWIL's current language, read at run
   time (MyLoadString, GetLanguage of a loaded KWIL.DLL); with a language
   KWIL serves no text in, the catalog's English text, which CORDEX reads
   from KWIL.DLL's file when the library is not loaded.
   Every message box has the caption of catalog entry 4051 ("VISUAL ORVA"). */
#ifndef CORDEX_H
#define CORDEX_H

#include <windows.h>

/* Faces of PopMessageFace: icon and buttons. Any other value is 1. */
#define CORDEX_FACE_INFORMATION 1 /* information icon, OK */
#define CORDEX_FACE_EXCLAMATION 2 /* exclamation icon, OK */
#define CORDEX_FACE_QUESTION 3    /* question icon, Yes and No */
#define CORDEX_FACE_STOP 4        /* stop icon, OK */

#ifdef __cplusplus
extern "C" {
#endif

/* Shows help for a dialog's topic (700 Request Monitor, 100 Host information,
   280 System history, 110 Command builder, 210 Monitor setup, 200 History
   chart settings, 270 Filter setup; any other topic says there is no help
   for it) in the current language, and returns at once: 1 when the help
   window shows the topic. The help window (class "CordexHelp") runs on a
   thread of its own beside the owner, which stays usable; one window at a
   time, a new topic replaces the open one (a help window too busy to answer
   at once shows it when it is free); it closes with Escape, its close
   box, or by itself once the owner window is gone. */
int WINAPI MyHelp(HWND owner, DWORD topic);
/* Shows a message text in a message box of the given MessageBox style
   (0: an OK button, no icon). Returns the box's answer (IDOK...). */
int WINAPI MyMessageBox(HWND owner, LPCSTR text, DWORD style);
/* Shows a message text with a face (CORDEX_FACE_*: icon and buttons).
   extra is the catalog id of the caption; 0, or an id without text, gives
   the product's caption. Returns the box's answer (IDOK, IDYES, IDNO). */
int WINAPI PopMessageFace(HWND owner, LPCSTR text, DWORD face, DWORD extra);
/* Writes into out a file-name stem that no file in the current directory
   starts with, so stem + any extension is free: prefix and a zero-padded
   counter from 1, the counter as wide as makes an 8-character stem (at least
   one digit), wider only when every stem of that width is taken: "EL000001",
   "EL000002"... out must hold the stem and what the caller appends (13
   bytes for "EL" + ".EL"). Returns the stem's length; 0 (out empty) for a
   null out, a prefix over 64 characters, a prefix with a character that a
   file name cannot hold (\ / : * ? " < > | or a control character), or a
   current directory that cannot be searched. One search of the directory
   however many stems are taken. */
int WINAPI GetUniqueFileName(LPCSTR prefix, LPSTR out);
/* Tells the user which file failed to open and why: catalog template
   templateId (605 writing, 606 reading: "CANNOT OPEN %s FOR READING REASON:
   %s") with the file name and the reason text of entry 1412 + the record's
   nErrCode (1412 "Unknown" for a code without an entry, a code above 88 or a
   null record), in a message box of the given style (0x1030: system-modal,
   exclamation). A template that does not take exactly two texts is replaced
   by 606. A null fileName uses the record's path. Returns the box's answer. */
int WINAPI ShowOpenFileError(HWND owner, OFSTRUCT* record, DWORD templateId, LPCSTR fileName, DWORD style);

#ifdef __cplusplus
}
#endif

#endif
