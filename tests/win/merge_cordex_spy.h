// Records the library's calls of the service library's ShowOpenFileError by
// redirecting KWIL.DLL's import of it, and passes every call on to the real
// function (whose message box a ModalDriver closes).
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "cordex.h"
#include "import_patch.h"

struct OpenErrorCall {
    HWND owner;
    WORD errorCode; // the open-file record's reason
    DWORD templateId;
    std::string fileName;
    DWORD style;
};

class OpenErrorSpy {
public:
    OpenErrorSpy()
    {
        active() = this;
        real_ = GetProcAddress(Cordex(), "ShowOpenFileError");
        slot_ = real_ ? reinterpret_cast<FARPROC*>(
                    FindImport(GetModuleHandleA("KWIL.DLL"), "CORDEX.DLL", "ShowOpenFileError"))
                      : nullptr;
        if (slot_)
            Patch(reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&Record)));
    }
    ~OpenErrorSpy()
    {
        if (slot_)
            Patch(real_);
        active() = nullptr;
    }
    OpenErrorSpy(const OpenErrorSpy&) = delete;
    OpenErrorSpy& operator=(const OpenErrorSpy&) = delete;

    bool Installed() const { return slot_ != nullptr; }
    std::vector<OpenErrorCall> calls;

private:
    // CORDEX.DLL of this process: KWIL.DLL binds it at its first call, so
    // it may not be loaded yet; then the one beside the program (and the
    // tests' KWIL.DLL) is loaded now.
    static HMODULE Cordex()
    {
        HMODULE cordex = GetModuleHandleA("CORDEX.DLL");
        return cordex ? cordex : LoadLibraryA("CORDEX.DLL");
    }

    static OpenErrorSpy*& active()
    {
        static OpenErrorSpy* spy = nullptr;
        return spy;
    }

    static int WINAPI Record(HWND owner, OFSTRUCT* record, DWORD templateId, LPCSTR fileName, DWORD style)
    {
        OpenErrorSpy* spy = active();
        spy->calls.push_back({owner, record ? record->nErrCode : WORD(0xFFFF), templateId, fileName ? fileName : "(null)", style});
        using Show = int(WINAPI*)(HWND, OFSTRUCT*, DWORD, LPCSTR, DWORD);
        return reinterpret_cast<Show>(reinterpret_cast<void*>(spy->real_))(owner, record, templateId, fileName, style);
    }

    void Patch(FARPROC to)
    {
        DWORD old = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
        *slot_ = to;
        VirtualProtect(slot_, sizeof *slot_, old, &old);
    }

    FARPROC real_ = nullptr;
    FARPROC* slot_ = nullptr;
};
