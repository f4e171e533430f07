// MergeSortFiles against a plain k-way merge doing the same work (same chain,
// same tie rule, large reads, inputs deleted) and against reading the input
// files once and deleting them. Files live in a scratch directory; times are
// medians of runs taken side by side, in turns.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kwil.h"
#include "lists/model/merge_entries.h"

namespace {

// The list kinds merged: entry size, entries per node, kind letter.
struct ListKind {
    int entry, perNode;
    char kind;
};

// Takes a copy, so the caller's samples keep their order. The list must not be empty; of nine
// values it returns the fifth smallest.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Seconds on the performance counter, whose zero point is arbitrary: only the difference of two
// calls means anything.
double Now()
{
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return double(t.QuadPart) / double(f.QuadPart);
}

// A relative name, so the files land in the current directory, which main first points at the
// scratch folder.
std::string Name(int i) { return "SORT" + std::to_string(i); }

// Sorted files of random entries of the kind's size, with many equal entries.
std::vector<std::string> MakeFiles(const ListKind& g, int files, int total, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> out(static_cast<size_t>(files));
    for (int f = 0; f < files; ++f) {
        // The first total % files files take one entry more: 10 entries over 4 files make 3, 3, 2
        // and 2.
        int count = total / files + (f < total % files ? 1 : 0);
        std::vector<std::string> entries(static_cast<size_t>(count));
        for (auto& e : entries) {
            char text[40];
            // The letter and zero-padded digits fill the entry exactly: with 12 bytes, 345 becomes
            // T00000000345. Drawing total numbers out of twice as many values makes repeats
            // common, so the tie rule gets used.
            std::snprintf(text, sizeof text, "T%0*u", g.entry - 1, static_cast<unsigned>(random() % (total * 2u)));
            e = text;
        }
        // A merge needs each input in order. The fixed width makes text order the same as numeric
        // order.
        std::sort(entries.begin(), entries.end());
        for (auto& e : entries)
            out[static_cast<size_t>(f)] += e;
    }
    return out;
}

// Each file made new, as CopySortDataToFile makes a SORT file that is not
// there yet (a file created over, under Wine, costs its deletion ten times
// more, on both sides alike).
void WriteFiles(const std::vector<std::string>& files)
{
    for (size_t i = 0; i < files.size(); ++i) {
        // CREATE_NEW fails on a file that exists, so anything left under this name has to go
        // first.
        DeleteFileA(Name(static_cast<int>(i)).c_str());
        HANDLE h = CreateFileA(Name(static_cast<int>(i)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD written;
        WriteFile(h, files[i].data(), static_cast<DWORD>(files[i].size()), &written, nullptr);
        CloseHandle(h);
    }
}

std::vector<RecordNode> MakeChain(const ListKind& g, size_t entries)
{
    // The added node takes the remainder: 1,000,000 entries at 6 to a node need 166,667. When the
    // division is exact, it stays as a spare empty node at the end.
    std::vector<RecordNode> nodes(entries / g.perNode + 1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Zeroed so that bytes no merge writes are equal in both chains when the records are
        // compared.
        std::memset(&nodes[i], 0, sizeof nodes[i]);
        nodes[i].kind = g.kind;
        // The links point into the vector's own storage: moving the vector keeps them valid,
        // copying or growing it would not.
        nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
    }
    return nodes;
}

// The reference: per file a 64 KiB read buffer, every step scans all files.
void ReferenceMerge(const ListKind& g, int files, RecordNode* first)
{
    const int kEntry = g.entry, kPerNode = g.perNode;
    struct In {
        // The buffer holds a whole number of entries, 65532 bytes for entries of 12, so no entry
        // is split between two full reads.
        explicit In(int entry) : size(static_cast<DWORD>(entry)), buf(65536 / entry * entry) {}
        HANDLE h = nullptr;
        DWORD size;
        std::vector<uint8_t> buf;
        DWORD have = 0, pos = 0;
        bool live = false;
        const uint8_t* cur() const { return buf.data() + pos; }
        void next()
        {
            // Steps to the next entry and reads from the file only when no whole entry is left in
            // the buffer. This may overwrite the bytes cur() pointed to.
            pos += size;
            if (pos + size <= have)
                return;
            DWORD got = 0;
            ReadFile(h, buf.data(), static_cast<DWORD>(buf.size()), &got, nullptr);
            have = got;
            pos = 0;
            // Less than one entry read, as at the end of the file or after a failed read, takes
            // this input out of the merge.
            live = have >= size;
        }
    };
    std::vector<In> in(static_cast<size_t>(files), In(kEntry));
    for (int i = 0; i < files; ++i) {
        in[i].h = CreateFileA(Name(i).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // One entry before the start, as a wrapped unsigned value: next() adds the size back,
        // arrives at 0, finds nothing buffered and does the first read.
        in[i].pos = static_cast<DWORD>(-kEntry);
        in[i].have = 0;
        in[i].next();
    }
    // No entry has been taken yet, so the first file with data stands in as the previous one. If
    // all are empty, the loop below ends at once.
    int previous = 0;
    while (previous < files && !in[previous].live)
        ++previous;
    RecordNode* node = first;
    int position = 0;
    for (;;) {
        int best = -1;
        for (int i = 0; i < files; ++i) {
            if (!in[i].live)
                continue;
            if (best < 0) {
                best = i;
                continue;
            }
            int c = kwil::lists::CompareEntries(in[i].cur(), in[best].cur(), kEntry);
            // On a tie the file that gave the last entry wins, otherwise the lowest number. With
            // files 0, 1 and 2 equal and previous at 1, file 1 replaces 0 and file 2 does not
            // replace it.
            if (c < 0 || (c == 0 && i == previous))
                best = i;
        }
        if (best < 0)
            break;
        char* to = node->record + 4 + position * kEntry;
        const uint8_t* e = in[best].cur();
        int n = 0;
        while (n < kEntry && e[n]) {
            to[n] = static_cast<char>(e[n]);
            ++n;
        }
        // The terminator falls on the first byte of the next slot, which the next entry
        // overwrites. After the sixth entry of 12 bytes it stays, at byte 76 of the record.
        to[n] = 0;
        previous = best;
        // Only now may the input advance, since e points into its buffer.
        in[best].next();
        if (++position == kPerNode) {
            node = node->next;
            position = 0;
        }
    }
    for (int i = 0; i < files; ++i) {
        // Closed before deleting: the handle was opened without delete sharing, so DeleteFileA
        // would fail while it is open.
        CloseHandle(in[i].h);
        DeleteFileA(Name(i).c_str());
    }
}

// The floor: every input read once and deleted.
void ReadAndDelete(int files)
{
    std::vector<char> buf(65536);
    for (int i = 0; i < files; ++i) {
        HANDLE h = CreateFileA(Name(i).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD got;
        // Ends on a failed read or on one that yields no bytes, which marks the end of the file.
        while (ReadFile(h, buf.data(), static_cast<DWORD>(buf.size()), &got, nullptr) && got)
            ;
        CloseHandle(h);
        DeleteFileA(Name(i).c_str());
    }
}

void Case(const ListKind& g, int files, int total)
{
    std::vector<std::string> data = MakeFiles(g, files, total, 11u + static_cast<unsigned>(files));
    // Each merge has its own chain, so that the results can be compared after the runs.
    std::vector<RecordNode> ours = MakeChain(g, static_cast<size_t>(total));
    std::vector<RecordNode> theirs = MakeChain(g, static_cast<size_t>(total));
    std::vector<double> vOurs, vRef, vRead;
    for (int run = 0; run < 9; ++run) {
        // Each of the three contestants deletes its inputs, so the files are written again before
        // each one, outside the timed span.
        WriteFiles(data);
        double t0 = Now();
        // The third argument is the number of the last file, not the count: 3 for SORT0 to SORT3.
        int result = MergeSortFiles(nullptr, &ours[0], files - 1, g.perNode, g.entry);
        vOurs.push_back(Now() - t0);
        if (result != 1)
            std::printf("  MergeSortFiles returned %d\n", result);
        WriteFiles(data);
        t0 = Now();
        ReferenceMerge(g, files, &theirs[0]);
        vRef.push_back(Now() - t0);
        WriteFiles(data);
        t0 = Now();
        ReadAndDelete(files);
        vRead.push_back(Now() - t0);
    }
    double tOurs = Median(vOurs), tRef = Median(vRef), tRead = Median(vRead);
    bool same = true;
    // Compares whole records, terminators and unused bytes included, as the last run left them.
    for (size_t i = 0; i < ours.size(); ++i)
        same = same && std::memcmp(ours[i].record, theirs[i].record, sizeof ours[i].record) == 0;
    std::printf("%2d files, %7d entries of %d bytes: MergeSortFiles %.1f ms, %.2f M entries/s\n", files, total, g.entry,
                tOurs * 1e3, total / tOurs / 1e6);
    std::printf("   reference k-way merge %.1f ms: ratio %.2fx   read and delete the files %.1f ms: ratio %.2fx   chains %s\n",
                tRef * 1e3, tOurs / tRef, tRead * 1e3, tOurs / tRead, same ? "equal" : "DIFFER");
}

} // namespace

int main()
{
    CreateDirectoryA("merge_bench_scratch", nullptr);
    SetCurrentDirectoryA("merge_bench_scratch");
    const ListKind twelve{12, 6, 'j'}, sixteen{16, 4, 'k'};
    // Few long inputs against many short ones: 4 files of 250,000 entries, then 25 files of 4,000,
    // where the reference's scan of all files weighs more per entry.
    Case(twelve, 4, 1000000);
    Case(twelve, 25, 100000);
    Case(sixteen, 4, 1000000);
    Case(sixteen, 25, 100000);
    // Windows does not remove a process's current directory, so step out first; RemoveDirectoryA
    // also needs the folder to be empty.
    SetCurrentDirectoryA("..");
    RemoveDirectoryA("merge_bench_scratch");
    return 0;
}
