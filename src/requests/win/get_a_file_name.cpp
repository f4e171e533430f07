// GetAFileName: the platform's open-file dialog for a text file, which puts
// the current directory back afterwards so that files opened by bare name
// stay where they were.
#include <windows.h>
#include <commdlg.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using Text = std::unique_ptr<char, FreeText>;

// The current directory, whatever its length; null when it cannot be read
// or there is no memory for it. Taken with malloc: operator new would throw
// (even its nothrow form throws and catches inside), and nothing may be
// thrown out of an export.
Text CurrentDirectory()
{
    DWORD need = GetCurrentDirectoryA(0, nullptr);
    if (!need)
        return nullptr;
    Text dir(static_cast<char*>(std::malloc(need)));
    if (!dir)
        return nullptr;
    DWORD got = GetCurrentDirectoryA(need, dir.get());
    if (!got || got >= need)
        return nullptr;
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
    // Without it remembered the directory could not be put back: no dialog.
    const Text directory = CurrentDirectory();
    if (!directory)
        return 0;

    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = sizeof fileTitle;
    ofn.lpstrInitialDir = directory.get();
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_SHOWHELP;
    BOOL chosen = GetOpenFileNameA(&ofn);
    SetCurrentDirectoryA(directory.get());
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
