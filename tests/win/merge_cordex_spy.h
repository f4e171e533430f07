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
    OpenErrorSpy() : patch_("CORDEX.DLL", "ShowOpenFileError", &Record) { active() = this; }
    ~OpenErrorSpy() { active() = nullptr; }
    OpenErrorSpy(const OpenErrorSpy&) = delete;
    OpenErrorSpy& operator=(const OpenErrorSpy&) = delete;

    bool Installed() const { return patch_.ok(); }
    std::vector<OpenErrorCall> calls;

private:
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
        return reinterpret_cast<Show>(spy->patch_.original())(owner, record, templateId, fileName, style);
    }

    ImportPatch patch_;
};
