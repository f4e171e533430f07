// BuildSRFile on 100,000 host records against reading the input and writing
// as many bytes as the SR file holds, with large reads and writes. Scratch
// directory; medians of runs taken side by side, in turns.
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
// would write) or CREATE_NEW (a file made new, as the library makes its
// output: under Wine the first empties the file it creates, which the file
// system then writes out at close).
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
    CloseHandle(r);
    CloseHandle(w);
}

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

    std::vector<double> ours, ref, made;
    DWORD srBytes = 0;
    for (int run = 0; run < 31; ++run) {
        // Both sides write a new file: replacing a large one costs the
        // file system more than the work measured here.
        DeleteFileA("OUT.SR");
        DeleteFileA("REF.OUT");
        double t0 = Now();
        int result = BuildSRFile(nullptr, "HOST.IN", "OUT.SR");
        ours.push_back(Now() - t0);
        if (result != 1)
            std::printf("  BuildSRFile returned %d\n", result);
        srBytes = SizeOf("OUT.SR");
        t0 = Now();
        ReadAndWrite("HOST.IN", "REF.OUT", srBytes, CREATE_ALWAYS);
        ref.push_back(Now() - t0);
        DeleteFileA("REF.OUT");
        t0 = Now();
        ReadAndWrite("HOST.IN", "REF.OUT", srBytes, CREATE_NEW);
        made.push_back(Now() - t0);
    }
    double tOurs = Median(ours), tRef = Median(ref), tMade = Median(made);
    std::printf("BuildSRFile, %d records (%u bytes in, %u out): %.1f ms, %.2f M records/s\n", records,
                static_cast<unsigned>(input.size()), static_cast<unsigned>(srBytes), tOurs * 1e3, records / tOurs / 1e6);
    std::printf("   reading and writing the same bytes %.1f ms: ratio %.2fx (medians of %zu runs)\n", tRef * 1e3,
                tOurs / tRef, ours.size());
    std::printf("   the same into a file made new %.1f ms: ratio %.2fx\n", tMade * 1e3, tOurs / tMade);
    DeleteFileA("HOST.IN");
    DeleteFileA("OUT.SR");
    DeleteFileA("REF.OUT");
    SetCurrentDirectoryA("..");
    RemoveDirectoryA("srfile_bench_scratch");
    return 0;
}
