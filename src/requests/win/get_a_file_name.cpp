// GetAFileName: the platform's open-file dialog for a text file, which puts
// the current directory back afterwards so that files opened by bare name
// stay where they were.
#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// The current directory, whatever its length.
std::string CurrentDirectory()
{
    DWORD need = GetCurrentDirectoryA(0, nullptr);
    std::string dir(need, '\0');
    DWORD got = need ? GetCurrentDirectoryA(need, &dir[0]) : 0;
    dir.resize(got < need ? got : 0);
    return dir;
}

} // namespace

extern "C" int WINAPI GetAFileName(HWND owner, char* buffer, int size, const char* extension, const char* title,
                                   int /*reserved*/)
{
    if (!buffer || size <= 0)
        return 0;
    // "Text(*.TXT)|*.TXT|" with each separator made a zero byte.
    static const char kFilter[] = "Text(*.TXT)\0*.TXT\0";
    char file[200] = {};
    char fileTitle[200] = {};
    std::string directory;
    try {
        directory = CurrentDirectory();
    } catch (const std::bad_alloc&) { // no memory to keep the directory: nothing is shown
        return 0;
    }

    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = sizeof fileTitle;
    ofn.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_SHOWHELP;
    BOOL chosen = GetOpenFileNameA(&ofn);
    if (!directory.empty())
        SetCurrentDirectoryA(directory.c_str());
    if (!chosen)
        return 0;

    size_t length = std::strlen(file);
    bool addExtension = length > 0 && !std::strchr(file, '.') && extension && *extension;
    size_t need = length + (addExtension ? 1 + std::strlen(extension) : 0);
    // The path, with its extension when it gets one, and the terminator must
    // fit; otherwise nothing is copied.
    if (need >= static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, file, length + 1);
    if (addExtension)
        wsprintfA(buffer + length, ".%s", extension);
    return 1;
}
