// CORDEX reads the catalog and the language of KWIL.DLL at run time (a static
// import would be circular). Without KWIL.DLL, or with a language it does not
// serve, CORDEX falls back to its own English texts.
#pragma once

#include <windows.h>

// 1 English, 2 French, or KWIL's other value; 1 without KWIL.DLL.
int CurrentLanguage();
// The catalog text of English id `id` in the current language, else the
// English fallback of CORDEX, else an empty text. Always terminated.
void CatalogText(int id, char* buffer, int size);
// As above, but false (and an empty text) when neither has the entry.
bool TryCatalogText(int id, char* buffer, int size);
// The message box caption: catalog entry 4051 ("VISUAL ORVA").
void Caption(char* buffer, int size);
