// A service library that records each call KWIL.DLL makes into cordex.log
// in the current directory, one line per call (a report also notes whether
// the wait cursor is up), and shows nothing. File stems: the value of
// CORDEX_TEST_STEM when that is set (even empty), otherwise prefix + 4
// digits that no file in the current directory starts with.
#include <cstdio>
#include <cstring>

#include "cordex.h"

namespace {

void Log(const char* line)
{
    FILE* f = std::fopen("cordex.log", "ab");
    if (f) {
        std::fputs(line, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

bool AnyFileStartsWith(const char* stem)
{
    char pattern[MAX_PATH];
    std::snprintf(pattern, sizeof pattern, "%s*", stem);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern, &found);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

} // namespace

extern "C" int WINAPI MyHelp(HWND, DWORD topic)
{
    char line[64];
    std::snprintf(line, sizeof line, "MyHelp %lu", static_cast<unsigned long>(topic));
    Log(line);
    return 0;
}

extern "C" int WINAPI MyMessageBox(HWND, LPCSTR text, DWORD)
{
    char line[600];
    std::snprintf(line, sizeof line, "MyMessageBox %s", text ? text : "(null)");
    Log(line);
    return IDOK;
}

extern "C" int WINAPI PopMessageFace(HWND, LPCSTR text, DWORD face, DWORD extra)
{
    char line[600];
    std::snprintf(line, sizeof line, "PopMessageFace %s|%lu|%lu", text ? text : "(null)",
                  static_cast<unsigned long>(face), static_cast<unsigned long>(extra));
    Log(line);
    return IDOK;
}

extern "C" int WINAPI GetUniqueFileName(LPCSTR prefix, LPSTR out)
{
    char stem[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA("CORDEX_TEST_STEM", stem, sizeof stem);
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        for (int i = 1; i < 10000; ++i) {
            std::snprintf(stem, sizeof stem, "%s%04d", prefix, i);
            if (!AnyFileStartsWith(stem))
                break;
        }
    }
    std::strcpy(out, stem);
    char line[600];
    std::snprintf(line, sizeof line, "GetUniqueFileName %s -> %s", prefix, stem);
    Log(line);
    return 1;
}

extern "C" int WINAPI ShowOpenFileError(HWND owner, OFSTRUCT* record, DWORD templateId, LPCSTR fileName, DWORD style)
{
    char line[600];
    std::snprintf(line, sizeof line, "ShowOpenFileError owner=%p error=%s id=%lu file=%s style=%lu cursor=%s",
                  static_cast<void*>(owner), record && record->nErrCode != 0 ? "set" : "none",
                  static_cast<unsigned long>(templateId), fileName ? fileName : "(null)",
                  static_cast<unsigned long>(style), GetCursor() == LoadCursorA(nullptr, IDC_WAIT) ? "wait" : "other");
    Log(line);
    return 0;
}
