#include "kwil_link.h"

#include "resources/catalog/catalog_ids.h"

namespace {
using LoadStringFn = int(WINAPI*)(int, char*, int);
using LanguageFn = int(WINAPI*)();

HMODULE Kwil() { return GetModuleHandleA("KWIL.DLL"); }

HMODULE g_catalogFile = nullptr; // KWIL.DLL mapped as data, kept for the life of CORDEX

// The module whose string table is the catalog: the loaded library, or else
// its file mapped as data (once; a thread that maps it second lets its copy
// go). No function-local static: CORDEX carries no C++ runtime.
HMODULE CatalogModule()
{
    if (HMODULE kwil = Kwil())
        return kwil;
    PVOID* slot = reinterpret_cast<PVOID*>(&g_catalogFile);
    if (PVOID data = InterlockedCompareExchangePointer(slot, nullptr, nullptr))
        return static_cast<HMODULE>(data);
    HMODULE mapped = LoadLibraryExA("KWIL.DLL", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!mapped)
        return nullptr;
    if (PVOID first = InterlockedCompareExchangePointer(slot, mapped, nullptr)) {
        FreeLibrary(mapped);
        return static_cast<HMODULE>(first);
    }
    return mapped;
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
