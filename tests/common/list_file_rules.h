// The merge of sort files written the plain way, step by step as it is
// stated, with nothing made fast: the oracle that the library's merges are
// held against, in both test layers (the SR file's is sr_reference.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plain {

// The entry comparison: unsigned bytes, over at most length, stopping at a
// zero byte in both or at the first difference.
inline int CompareEntries(const unsigned char* a, const unsigned char* b, int length)
{
    for (int i = 0; i < length; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

// The merge of files of entrySize-byte entries into a chain of host records
// (entries from byte 4, entriesPerNode to a record), every step scanning
// every file: the smallest entry is copied as zero-terminated text; of equal
// entries the file chosen last keeps its turn, otherwise the lowest-numbered
// file wins. Records are extended as the merge needs them (each starts as
// `fill`); returns the entries merged.
inline size_t Merge(const std::vector<std::string>& files, int entrySize, int entriesPerNode,
                    std::vector<std::string>& records, char fill = '.')
{
    std::vector<size_t> at(files.size(), 0);
    auto live = [&](size_t f) { return at[f] + static_cast<size_t>(entrySize) <= files[f].size(); };
    auto entry = [&](size_t f) { return reinterpret_cast<const unsigned char*>(files[f].data() + at[f]); };
    size_t previous = 0;
    while (previous < files.size() && !live(previous))
        ++previous;
    size_t merged = 0;
    for (;;) {
        size_t best = files.size();
        for (size_t f = 0; f < files.size(); ++f) {
            if (!live(f))
                continue;
            if (best == files.size()) {
                best = f;
                continue;
            }
            int c = CompareEntries(entry(f), entry(best), entrySize);
            if (c < 0 || (c == 0 && f == previous))
                best = f;
        }
        if (best == files.size())
            return merged;
        size_t node = merged / static_cast<size_t>(entriesPerNode);
        size_t position = merged % static_cast<size_t>(entriesPerNode);
        while (records.size() <= node)
            records.push_back(std::string(100, fill));
        char* to = &records[node][4 + position * static_cast<size_t>(entrySize)];
        const unsigned char* e = entry(best);
        int n = 0;
        for (; n < entrySize && e[n]; ++n)
            to[n] = static_cast<char>(e[n]);
        to[n] = '\0';
        previous = best;
        at[best] += static_cast<size_t>(entrySize);
        ++merged;
    }
}

} // namespace plain
