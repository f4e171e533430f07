// GetUniqueFileName in a folder that already holds many EL files, against
// the plain way of asking the file system about each stem in turn until one
// is free. Files live in a scratch directory; times are the best of a few
// runs, measured side by side.
#include <windows.h>

#include <cstdio>
#include <initializer_list>

namespace {

using UniqueFn = int(WINAPI*)(LPCSTR, LPSTR);

double Now()
{
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return double(t.QuadPart) / double(f.QuadPart);
}

// The reference: one search of the folder per candidate stem.
int StemByStem(const char* prefix, char* out)
{
    for (long n = 1; n < 1000000; ++n) {
        char pattern[80];
        wsprintfA(out, "%s%06ld", prefix, n);
        wsprintfA(pattern, "%s*", out);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search == INVALID_HANDLE_VALUE)
            return lstrlenA(out);
        FindClose(search);
    }
    return 0;
}

template <class F> double Best(F f, int rounds)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        double t = Now();
        f();
        t = Now() - t;
        if (t < best)
            best = t;
    }
    return best;
}

} // namespace

int main()
{
    // KWIL.DLL is not needed: CORDEX.DLL sits beside the benchmark.
    HMODULE cordex = LoadLibraryA("CORDEX.DLL");
    auto unique = cordex ? reinterpret_cast<UniqueFn>(reinterpret_cast<void*>(GetProcAddress(cordex, "GetUniqueFileName"))) : nullptr;
    if (!unique) {
        std::printf("CORDEX.DLL not found\n");
        return 1;
    }
    CreateDirectoryA("unique_name", nullptr);
    SetCurrentDirectoryA("unique_name");
    int status = 0;
    for (int files : {100, 1000, 3000}) {
        for (int i = 1; i <= files; ++i) {
            char name[32];
            wsprintfA(name, "EL%06d.EL", i);
            HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(h);
        }
        char ours[80] = {}, plain[80] = {};
        double tOurs = Best([&] { unique("EL", ours); }, 5);
        double tPlain = Best([&] { StemByStem("EL", plain); }, files > 1000 ? 1 : 3);
        if (lstrcmpA(ours, plain) != 0)
            status = 1;
        std::printf("%5d EL files taken: GetUniqueFileName %8.2f ms, stem by stem %9.2f ms, ratio %.3f (%s)\n", files,
                    tOurs * 1e3, tPlain * 1e3, tOurs / tPlain, ours);
    }
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA("EL*", &found);
    if (h != INVALID_HANDLE_VALUE) {
        do
            DeleteFileA(found.cFileName);
        while (FindNextFileA(h, &found));
        FindClose(h);
    }
    SetCurrentDirectoryA("..");
    RemoveDirectoryA("unique_name");
    return status;
}
