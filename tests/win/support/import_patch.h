// Redirects one import of a loaded DLL (by default KWIL.DLL) to a function
// of the test, for as long as the patch lives: a spy on what the library
// calls, or a failure it could meet (GlobalAlloc running out of memory,
// WinExec caught before it starts a program).
#pragma once

#include <windows.h>

// The import slot of `function` from `dll` in module's import tables: its
// load-time imports, then its delay-loaded ones (KWIL.DLL binds CORDEX.DLL
// at its first call); null when the module does not import it by name.
void** FindImport(HMODULE module, const char* dll, const char* function);

class ImportPatch {
public:
    ImportPatch(const char* dll, const char* function, void* replacement, const char* module = "KWIL.DLL");
    template <class F>
    ImportPatch(const char* dll, const char* function, F* replacement, const char* module = "KWIL.DLL")
        : ImportPatch(dll, function, reinterpret_cast<void*>(replacement), module) {}
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    bool ok() const { return slot_ != nullptr; }
    // What the slot held before: the real function.
    void* original() const { return old_; }

private:
    void Write(void* value);
    void** slot_;
    void* old_ = nullptr;
};
