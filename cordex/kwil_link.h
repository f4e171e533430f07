// CORDEX reads the catalog and the language of KWIL.DLL at run time (a static
// import would be circular). For a language KWIL serves no text in, the
// English entry is read from KWIL.DLL's own string table; without KWIL.DLL
// loaded, that table is read from its file.
#pragma once

#include <windows.h>

// 1 English, 2 French, or KWIL's other value; 1 without KWIL.DLL.
int CurrentLanguage();
// The catalog text of English id `id` in the current language, else its
// English text, else an empty text. Always terminated.
void CatalogText(int id, char* buffer, int size);
// As above, but false (and an empty text) when the catalog has no such entry.
bool TryCatalogText(int id, char* buffer, int size);
// The message box caption (MSG_CAPTION, "VISUAL ORVA").
void Caption(char* buffer, int size);
