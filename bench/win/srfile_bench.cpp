// BuildSRFile on 100,000 host records against reading the input and writing
// as many bytes as the SR file holds, with large reads and writes: over the
// files of the last run (the client rebuilds its SR file under one name),
// and into files made new. Scratch directory; medians of runs taken side by
// side, in turns.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kwil.h"

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Now()
{
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return double(t.QuadPart) / double(f.QuadPart);
}

DWORD SizeOf(const char* name)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(name, GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

// The plain copy a program would make; `create` CREATE_ALWAYS (what most
// would write: it empties a file that is there), CREATE_NEW (a file made
// new, as the library makes a missing output: under Wine CREATE_ALWAYS
// empties even the file it creates, which the file system then writes out
// at close) or OPEN_ALWAYS (a file that is there written over in place and
// cut at the end, as the library writes an existing output).
void ReadAndWrite(const char* in, const char* out, DWORD outBytes, DWORD create)
{
    std::vector<char> buf(65536);
    HANDLE r = CreateFileA(in, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE w = CreateFileA(out, GENERIC_WRITE, 0, nullptr, create, 0, nullptr);
    DWORD got, written, left = outBytes;
    while (ReadFile(r, buf.data(), static_cast<DWORD>(buf.size()), &got, nullptr) && got) {
        DWORD n = std::min(got, left);
        WriteFile(w, buf.data(), n, &written, nullptr);
        left -= n;
    }
    if (create == OPEN_ALWAYS)
        SetEndOfFile(w);
    CloseHandle(r);
    CloseHandle(w);
}

struct Times {
    std::vector<double> ours, replaced, madeNew, inPlace;
};

} // namespace

int main()
{
    CreateDirectoryA("srfile_bench_scratch", nullptr);
    SetCurrentDirectoryA("srfile_bench_scratch");
    const int records = 100000;
    std::string input;
    const char* types[] = {"01", "02", "03", "  "};
    for (int r = 0; r < records; ++r) {
        char rec[81];
        std::snprintf(rec, sizeof rec, "SR01%s%02d%-32.32s%s%02d%-32.32s    ", types[(r * 3 / records) % 3], r % 100,
                      ("ITEM TEXT " + std::to_string(r)).c_str(), types[r % 4], (r + 1) % 100, "SECOND ITEM");
        input.append(rec, 80);
    }
    HANDLE h = CreateFileA("HOST.IN", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    WriteFile(h, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(h);

    Times over, fresh; // over the last run's files; into files made new
    DWORD srBytes = 0;
    auto build = [&](std::vector<double>& into) {
        double t0 = Now();
        int result = BuildSRFile(nullptr, "HOST.IN", "OUT.SR");
        into.push_back(Now() - t0);
        if (result != 1)
            std::printf("  BuildSRFile returned %d\n", result);
        srBytes = SizeOf("OUT.SR");
    };
    auto copy = [&](std::vector<double>& into, DWORD create) {
        double t0 = Now();
        ReadAndWrite("HOST.IN", "REF.OUT", srBytes, create);
        into.push_back(Now() - t0);
    };
    build(over.ours); // the files of a last run
    copy(over.replaced, CREATE_ALWAYS);
    for (int run = 0; run < 31; ++run) {
        build(over.ours);
        copy(over.replaced, CREATE_ALWAYS);
        copy(over.inPlace, OPEN_ALWAYS);
        DeleteFileA("OUT.SR");
        build(fresh.ours);
        DeleteFileA("REF.OUT");
        copy(fresh.replaced, CREATE_ALWAYS);
        DeleteFileA("REF.OUT");
        copy(fresh.madeNew, CREATE_NEW);
    }
    over.ours.erase(over.ours.begin());
    over.replaced.erase(over.replaced.begin());
    std::printf("BuildSRFile, %d records (%u bytes in, %u out), medians of %zu runs\n", records,
                static_cast<unsigned>(input.size()), static_cast<unsigned>(srBytes), fresh.ours.size());
    double t = Median(over.ours);
    std::printf(" over the last run's files: %.1f ms, %.2f M records/s\n", t * 1e3, records / t / 1e6);
    std::printf("   reading and writing the same bytes %.1f ms: ratio %.2fx\n", Median(over.replaced) * 1e3,
                t / Median(over.replaced));
    std::printf("   the same written over in place %.1f ms: ratio %.2fx\n", Median(over.inPlace) * 1e3,
                t / Median(over.inPlace));
    t = Median(fresh.ours);
    std::printf(" into files made new: %.1f ms, %.2f M records/s\n", t * 1e3, records / t / 1e6);
    std::printf("   reading and writing the same bytes %.1f ms: ratio %.2fx\n", Median(fresh.replaced) * 1e3,
                t / Median(fresh.replaced));
    std::printf("   the same into a file made new %.1f ms: ratio %.2fx\n", Median(fresh.madeNew) * 1e3,
                t / Median(fresh.madeNew));
    DeleteFileA("HOST.IN");
    DeleteFileA("OUT.SR");
    DeleteFileA("REF.OUT");
    SetCurrentDirectoryA("..");
    RemoveDirectoryA("srfile_bench_scratch");
    return 0;
}
