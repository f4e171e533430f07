// Chains that go round a ring (a client's error): every export that walks a
// chain ends, reports failure where it has a result, and takes no memory
// for it.
#include <gtest/gtest.h>

#include <windows.h>
#define PSAPI_VERSION 2  // GetProcessMemoryInfo from kernel32
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "kwil.h"

namespace {

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters.PrivateUsage;
}

// Nodes of the given kinds linked in order, the last back to node `back`.
class Ring {
public:
    Ring(const char* kinds, std::size_t back) : nodes_(std::strlen(kinds))
    {
        std::memset(&list_, 0, sizeof list_);
        std::memset(nodes_.data(), 0, nodes_.size() * sizeof(RecordNode));
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            nodes_[i].kind = kinds[i];
            nodes_[i].recordClass = 1;
            std::memcpy(nodes_[i].record, "PFX TSK", 7);
            nodes_[i].next = i + 1 < nodes_.size() ? &nodes_[i + 1] : &nodes_[back];
        }
        list_.first = &nodes_[0];
        list_.mapWindow = GetDesktopWindow();
        list_.boxWidth = 100;
        list_.boxHeight = 20;
    }
    RecordList* list() { return &list_; }
    RecordNode* node(std::size_t i) { return &nodes_[i]; }

private:
    RecordList list_;
    std::vector<RecordNode> nodes_;
};

TEST(Rings, MapExportsEndAndFail)
{
    const SIZE_T before = PrivateBytes();
    struct Case { const char* kinds; std::size_t back; };
    const Case cases[] = {{"gdh", 0}, {"gdhhh", 1}, {"h", 0}, {"gg", 0}, {"hhd", 2}};
    for (const Case& c : cases) {
        Ring ring(c.kinds, c.back);
        EXPECT_EQ(STDGraphicMap(ring.list(), nullptr), 0) << c.kinds;
        EXPECT_EQ(GetMapDimentions(ring.node(0)), 0) << c.kinds;
        LONG counts[6] = {};
        GetSuccessorCount(ring.list(), counts, 0);  // ends
        POINT at = {0, 0};
        EXPECT_EQ(DrawSuccessor(1, 5, ring.list(), &at, 0, 0, 0, 0), 0) << c.kinds;
        RECT rect = {1, 2, 3, 4};
        DrawPredisessors(ring.list(), &rect, 0, 0, 0, &at);  // ends
    }
    Ring noCentre("ghh", 1);
    RECT out = {5, 6, 7, 8};
    EXPECT_EQ(DrawCentral(noCentre.list(), &out, nullptr, 0, 0), 0);
    EXPECT_EQ(out.left, 5);
    Ring predecessors("ggg", 0);
    RECT rect = {1, 2, 3, 4};
    DrawPredisessors(predecessors.list(), &rect, 0, 0, 0, nullptr);
    EXPECT_EQ(rect.left, 1);  // nothing placed: a ring of predecessors surrounds no central box
    EXPECT_LT(PrivateBytes() - before, SIZE_T{1} << 20);
}

TEST(Rings, ListExportsEndAndFail)
{
    Ring blanks("jjj", 0);  // every entry blank: the collection never meets the end
    for (int i = 0; i < 3; ++i)
        std::memset(blanks.node(i)->record + 4, ' ', 72);
    EXPECT_EQ(BuildPointerArray(blanks.list()), 0);
    EXPECT_EQ(CopySortDataToFile("RING.SRT", 0, 12), 0);  // the failed collection leaves nothing to write
    EXPECT_EQ(GetFileAttributesA("RING.SRT"), INVALID_FILE_ATTRIBUTES);
    blanks.list()->entrySize = 12;
    blanks.list()->entriesPerNode = 6;
    EXPECT_EQ(CountTL01Nodes(blanks.list()), 0);
    EXPECT_EQ(blanks.node(2)->record[4], ' ');  // no last node: nothing marked
    SortByRecordName(blanks.node(0), 10, 0);  // ends
}

// A merge into a ring: it stops where the walk notices the ring (or, when
// the entries end first, looks on far enough to notice it), writes only entry
// positions, and fails with the sort file kept whole: the entries may have
// gone round the ring, but the file still holds every one of them.
TEST(Rings, MergeIntoARingFailsAndKeepsTheFile)
{
    for (int count : {30, 8}) {  // more than one round; less than one
        HANDLE file = CreateFileA("SORT0", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        char entries[30 * 12 + 1];  // 12-byte entries; snprintf's last zero behind them
        for (int i = 0; i < count; ++i)
            std::snprintf(entries + 12 * i, 13, "E%010d", i);
        DWORD written = 0;
        WriteFile(file, entries, static_cast<DWORD>(count) * 12, &written, nullptr);
        CloseHandle(file);
        ASSERT_EQ(written, static_cast<DWORD>(count) * 12);

        Ring ring("jj", 0);  // 12 positions round and round
        EXPECT_EQ(MergeSortFiles(nullptr, ring.node(0), 0, 6, 12), 0) << count;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(std::memcmp(ring.node(i)->record, "PFX ", 4), 0) << count;  // the prefix stays
            EXPECT_EQ(ring.node(i)->record[4], 'E') << count;
        }
        char back[30 * 12] = {};
        file = CreateFileA("SORT0", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << count;
        DWORD got = 0;
        ReadFile(file, back, sizeof back, &got, nullptr);
        CloseHandle(file);
        EXPECT_EQ(got, written) << count;
        EXPECT_EQ(std::memcmp(back, entries, got), 0) << count;
        DeleteFileA("SORT0");
    }
}

}  // namespace
