/*
 * Redirects a function that a loaded module imports by overwriting the address in its import
 * table, and puts an address back on destruction. The slot is looked up by DLL and function name,
 * first in the ordinary import directory, then by scanning the sections for delay-load
 * descriptors. Only calls made through that module's slot are caught; other modules and addresses
 * fetched with GetProcAddress are unaffected. When nothing is found slot_ stays null and nothing
 * is written.
 */
#include "import_patch.h"

#include <cstring>

namespace {

// The slot of function in a table of names and its table of addresses.
void** InTables(BYTE* base, IMAGE_THUNK_DATA* names, IMAGE_THUNK_DATA* slots, const char* function)
{
    // Both tables run in parallel, so an import by ordinal, which has no name to compare, is
    // skipped in both.
    for (; names->u1.AddressOfData; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
            continue;
        auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<char*>(byName->Name), function) == 0)
            return reinterpret_cast<void**>(&slots->u1.Function);
    }
    return nullptr;
}

// GNU ld does not enter delay-import descriptors in the data directory, so
// look for them in the sections: an RVA-based descriptor naming dll.
void** InDelayImports(BYTE* base, const char* dll, const char* function)
{
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const DWORD imageSize = nt->OptionalHeader.SizeOfImage;
    const size_t nameLength = std::strlen(dll);
    IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        DWORD begin = section->VirtualAddress;
        DWORD end = begin + section->Misc.VirtualSize;
        // Tries every DWORD-aligned offset as a possible descriptor; the bound keeps the whole
        // structure within the section.
        for (DWORD at = begin; at + sizeof(IMAGE_DELAYLOAD_DESCRIPTOR) <= end; at += 4) {
            auto* d = reinterpret_cast<IMAGE_DELAYLOAD_DESCRIPTOR*>(base + at);
            // Most offsets hold unrelated data, so every RVA is checked against the image size
            // before it is followed. Attributes of 1 mark a descriptor that uses RVAs. Adding
            // nameLength leaves room for the terminator: the 10 letters of "CORDEX.DLL" may start
            // 11 bytes before the image's end, but not 10.
            if (d->Attributes.AllAttributes != 1 || d->DllNameRVA == 0 || d->DllNameRVA + nameLength >= imageSize
                || d->ImportAddressTableRVA == 0 || d->ImportAddressTableRVA >= imageSize
                || d->ImportNameTableRVA == 0 || d->ImportNameTableRVA >= imageSize)
                continue;
            if (lstrcmpiA(reinterpret_cast<char*>(base + d->DllNameRVA), dll) != 0)
                continue;
            if (void** slot = InTables(base, reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->ImportNameTableRVA),
                                       reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->ImportAddressTableRVA), function))
                return slot;
        }
    }
    return nullptr;
}

} // namespace

void** FindImport(HMODULE module, const char* dll, const char* function)
{
    if (!module || !dll || !function)
        return nullptr;
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress) {
        for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
            if (lstrcmpiA(reinterpret_cast<char*>(base + imp->Name), dll) != 0)
                continue;
            // The loader overwrites FirstThunk with addresses, so the names are taken from the
            // separate table where there is one.
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
                base + (imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk));
            // A miss does not end the search, since another descriptor may name the same DLL.
            if (void** slot = InTables(base, names,
                    reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk), function))
                return slot;
        }
    }
    return InDelayImports(base, dll, function);
}

ImportPatch::ImportPatch(const char* dll, const char* function, void* replacement, const char* module)
    : slot_(FindImport(GetModuleHandleA(module), dll, function))
{
    if (slot_) {
        old_ = *slot_;
        // A delay-loaded import not yet bound holds a binding stub inside the
        // module itself, which would write the real address over the spy:
        // keep (and later restore) the real function instead.
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(module));
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        auto* held = static_cast<BYTE*>(old_);
        // An address within the module's own image is taken for the stub. If the real function
        // cannot be resolved, old_ keeps the stub.
        if (held >= base && held < base + nt->OptionalHeader.SizeOfImage) {
            HMODULE target = GetModuleHandleA(dll);
            if (!target)
                target = LoadLibraryA(dll);
            if (void* real = target ? reinterpret_cast<void*>(GetProcAddress(target, function)) : nullptr)
                old_ = real;
        }
        Write(replacement);
    }
}

// Two patches on one slot must be destroyed in reverse order: the second saved the first one's
// replacement as its old value.
ImportPatch::~ImportPatch()
{
    if (slot_)
        Write(old_);
}

void ImportPatch::Write(void* value)
{
    DWORD protect;
    // Import tables may be read-only, so the slot is made writable just for the store.
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protect);
    *slot_ = value;
    // The last argument must not be null even when the old protection is of no interest, so
    // protect is reused.
    VirtualProtect(slot_, sizeof *slot_, protect, &protect);
}
