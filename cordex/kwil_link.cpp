#include "kwil_link.h"

#include "fallback_texts.h"

namespace {
using LoadStringFn = int(WINAPI*)(int, char*, int);
using LanguageFn = int(WINAPI*)();

HMODULE Kwil() { return GetModuleHandleA("KWIL.DLL"); }
} // namespace

int CurrentLanguage()
{
    HMODULE kwil = Kwil();
    auto language = kwil ? reinterpret_cast<LanguageFn>(reinterpret_cast<void*>(GetProcAddress(kwil, "GetLanguage"))) : nullptr;
    return language ? language() : 1;
}

bool TryCatalogText(int id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    buffer[0] = '\0';
    HMODULE kwil = Kwil();
    auto load = kwil ? reinterpret_cast<LoadStringFn>(reinterpret_cast<void*>(GetProcAddress(kwil, "MyLoadString"))) : nullptr;
    if (load && load(id, buffer, size) > 0)
        return true;
    buffer[0] = '\0';
    if (const char* text = FallbackText(id)) {
        lstrcpynA(buffer, text, size);
        return true;
    }
    return false;
}

void CatalogText(int id, char* buffer, int size)
{
    TryCatalogText(id, buffer, size);
}

void Caption(char* buffer, int size)
{
    CatalogText(kCaptionId, buffer, size);
}
