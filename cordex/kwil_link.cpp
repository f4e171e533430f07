#include "kwil_link.h"

#include "resources/catalog/catalog_ids.h"

namespace {
using LoadStringFn = int(WINAPI*)(int, char*, int);
using LanguageFn = int(WINAPI*)();

HMODULE Kwil() { return GetModuleHandleA("KWIL.DLL"); }

// The module whose string table is the catalog: the loaded library, or else
// its file mapped as data (once, for the life of CORDEX).
HMODULE CatalogModule()
{
    if (HMODULE kwil = Kwil())
        return kwil;
    static const HMODULE data = LoadLibraryExA("KWIL.DLL", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return data;
}

template <typename Fn>
Fn KwilExport(const char* name)
{
    HMODULE kwil = Kwil();
    return kwil ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(kwil, name))) : nullptr;
}
} // namespace

int CurrentLanguage()
{
    auto language = KwilExport<LanguageFn>("GetLanguage");
    return language ? language() : 1;
}

bool TryCatalogText(int id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    buffer[0] = '\0';
    auto load = KwilExport<LoadStringFn>("MyLoadString");
    if (load && load(id, buffer, size) > 0)
        return true;
    // The English entry itself; ids past the English range are not entries.
    buffer[0] = '\0';
    HMODULE catalog = CatalogModule();
    if (catalog && id > 0 && id < CATALOG_FRENCH_OFFSET && LoadStringA(catalog, static_cast<UINT>(id), buffer, size) > 0)
        return true;
    buffer[0] = '\0';
    return false;
}

void CatalogText(int id, char* buffer, int size)
{
    TryCatalogText(id, buffer, size);
}

void Caption(char* buffer, int size)
{
    CatalogText(MSG_CAPTION, buffer, size);
}
