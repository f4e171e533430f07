/*
 * Exercises the list exports of KWIL.DLL on small chains built in memory: exchanging two records,
 * sorting a chain by name, writing a sorted SORT file and counting entries. The SORT file tests
 * rest on a table that the library keeps between calls. BuildPointerArray fills it from a list,
 * CombSortList orders its pointers and CopySortDataToFile writes the entries they point to, so the
 * calls must come in that order. The last two take no list, so each works on whatever was
 * collected last.
 */
#include <gtest/gtest.h>

#include "kwil.h"
#include "record_chain.h"
#include "scratch_files.h"

namespace {

// Blanks the whole record first, so bytes behind the name are the same in each node. The name goes
// in at byte 4 without its terminator.
void SetName(RecordNode* n, const char* name)
{
    std::memset(n->record, ' ', sizeof n->record);
    std::memcpy(n->record, "0001", 4);
    std::memcpy(n->record + 4, name, std::strlen(name));
}

// Reads the names in chain order, three characters from byte 4 on, so a test that compares them
// must use names of exactly three characters.
std::vector<std::string> Names(RecordChain& c)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < c.size(); ++i)
        out.push_back(std::string(c.node(i)->record + 4, 3));
    return out;
}

} // namespace

// The exchange takes kind, class, tag and record across, while the links, client bytes, box and
// group code stay with their node. A pointer to a node therefore shows another record afterwards.
TEST(InsertRecord, ExchangesContentsAndKeepsLinks)
{
    RecordChain c;
    RecordNode* a = c.add('h');
    RecordNode* b = c.add('d');
    RecordNode* after = c.add('h');
    SetName(a, "AAA");
    SetName(b, "BBB");
    a->recordClass = 1; b->recordClass = 2;
    a->tag = 0x11111111; b->tag = 0x22222222;
    std::memset(a->client1, 'a', 6); std::memset(b->client1, 'b', 6);
    a->box[0] = 10; b->box[0] = 20;
    // Byte 99 lies far behind the name, so an exchange of the name alone would fail here.
    a->record[99] = 'x'; b->record[99] = 'y';
    std::memset(a->client2, 'c', 52); std::memset(b->client2, 'd', 52);
    a->groupCode = 3; b->groupCode = 4;

    InsertRecord(a, b);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, after);
    EXPECT_EQ(std::string(a->record + 4, 3), "BBB");
    EXPECT_EQ(std::string(b->record + 4, 3), "AAA");
    EXPECT_EQ(a->recordClass, 2); EXPECT_EQ(b->recordClass, 1);
    EXPECT_EQ(a->kind, 'd'); EXPECT_EQ(b->kind, 'h');
    EXPECT_EQ(a->tag, 0x22222222u); EXPECT_EQ(b->tag, 0x11111111u);
    EXPECT_EQ(a->record[99], 'y'); EXPECT_EQ(b->record[99], 'x');
    EXPECT_EQ(a->client1[0], 'a'); EXPECT_EQ(b->client1[5], 'b');
    EXPECT_EQ(a->box[0], 10); EXPECT_EQ(b->box[0], 20);
    EXPECT_EQ(a->client2[51], 'c'); EXPECT_EQ(b->client2[0], 'd');
    EXPECT_EQ(a->groupCode, 3); EXPECT_EQ(b->groupCode, 4);

    InsertRecord(a, nullptr); // no node, no change
    InsertRecord(nullptr, b);
    EXPECT_EQ(std::string(a->record + 4, 3), "BBB");
}

TEST(SortByRecordName, ModesOnTheClientsChain)
{
    struct Case { std::vector<const char*> names; int count; int mode; std::vector<std::string> out; };
    // Names compare without regard to case, and equal names keep their order: abc stays before
    // ABC. The count limits the sort to the first nodes, so ccc, BBB, aaa with count 2 gives BBB,
    // ccc, aaa. A count of 1 or 0 changes nothing.
    const Case cases[] = {
        {{".S1", "*S2", "RRR"}, 3, 104, {"*S2", ".S1", "RRR"}},
        {{"RRR", ".S1", "bbb", "*S2", "AAA"}, 5, 104, {"*S2", ".S1", "AAA", "bbb", "RRR"}},
        {{"ccc", "BBB", "aaa"}, 3, 0, {"aaa", "BBB", "ccc"}},
        {{"ccc", "BBB", "aaa"}, 2, 0, {"BBB", "ccc", "aaa"}},
        {{"ccc", "BBB", "aaa"}, 1, 0, {"ccc", "BBB", "aaa"}},
        {{"ccc", "BBB", "aaa"}, 0, 104, {"ccc", "BBB", "aaa"}},
        {{"abc", "ABC"}, 2, 0, {"abc", "ABC"}},
    };
    for (const Case& k : cases) {
        RecordChain c;
        for (const char* name : k.names)
            SetName(c.add('h'), name);
        SortByRecordName(c.node(0), k.count, k.mode);
        EXPECT_EQ(Names(c), k.out) << k.names[0] << " count " << k.count << " mode " << k.mode;
    }
    SortByRecordName(nullptr, 5, 0);
}

// Removes the file before and after each test, so a result left by an earlier run cannot satisfy
// an expectation.
class SortFile : public ::testing::Test {
protected:
    const std::string name = "LIST.SRT";
    void SetUp() override { RemoveFile(name); }
    void TearDown() override { RemoveFile(name); }
};

TEST_F(SortFile, CollectSortWrite)
{
    struct Case { char kind; std::vector<std::string> entries; std::vector<std::string> sorted; };
    // Entries that start with a blank or with byte 1 are skipped, and a zero byte ends the list,
    // so M0 behind it is not collected. Unlike the record names, entries compare by case and as
    // unsigned bytes: k1 follows K3, and \xE9T follows ZZ.
    const Case cases[] = {
        {'j', {"TASKC", "TASKA", "TASKB"}, {"TASKA", "TASKB", "TASKC"}},
        {'k', {"K3", "k1", " ", "K2", "K0"}, {"K0", "K2", "K3", "k1"}},
        {'l', {"\xE9T", "ZZ", "AA", "\x01skip", "MM"}, {"AA", "MM", "ZZ", "\xE9T"}},
        {'m', {"M2", "M1", std::string(1, '\0'), "M0"}, {"M1", "M2"}},
    };
    for (const Case& k : cases) {
        RecordChain c;
        c.fill(k.kind, k.entries);
        KindGeometry g = GeometryFor(k.kind);
        // Collecting also writes the entry size and entries per node of the list's kind into its
        // header.
        int n = BuildPointerArray(c.list());
        ASSERT_EQ(n, static_cast<int>(k.sorted.size())) << k.kind;
        EXPECT_EQ(c.list()->entrySize, g.entrySize);
        EXPECT_EQ(c.list()->entriesPerNode, g.entriesPerNode);
        // The sort returns one less than the number of entries, so three entries give 2.
        EXPECT_EQ(CombSortList(g.entrySize, n), n - 1);
        EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, g.entrySize), 1);
        std::string want;
        // The file holds the entries back to back at full width, with no separators.
        for (const auto& e : k.sorted)
            want += Padded(e, g.entrySize);
        EXPECT_EQ(ReadWholeFile(name), want) << k.kind;
        // The list itself keeps its order: only pointers were sorted.
        EXPECT_EQ(std::string(c.entry(0, 0, g.entrySize), k.entries[0].size()), k.entries[0]);
    }
}

TEST_F(SortFile, RefusedAndEmptyLists)
{
    RecordChain before;
    before.fill('j', {"B1", "B2"});
    ASSERT_EQ(BuildPointerArray(before.list()), 2);

    // A refused list leaves the table to the list collected before: no SORT
    // file is written from it.
    RecordChain table;
    table.fill('t', {"T1", "T2"});
    // Values that fit no real layout show whether a refused list has its header rewritten.
    table.list()->entrySize = 77;
    table.list()->entriesPerNode = 5;
    EXPECT_EQ(BuildPointerArray(table.list()), 0);
    EXPECT_EQ(table.list()->entrySize, 77);
    EXPECT_EQ(table.list()->entriesPerNode, 5);
    // The old text shows that a refused copy does not even truncate the file.
    WriteWholeFile(name, "old contents");
    EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, 12), 0);
    EXPECT_EQ(ReadWholeFile(name), "old contents");

    // A header without nodes is an empty list: an empty SORT file.
    ASSERT_EQ(BuildPointerArray(before.list()), 2);
    RecordChain none;
    EXPECT_EQ(BuildPointerArray(none.list()), 0);
    EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, 12), 1);
    EXPECT_EQ(ReadWholeFile(name), "");
    EXPECT_EQ(BuildPointerArray(nullptr), 0);

    // A list that ends at its first entry: an empty SORT file.
    RecordChain empty;
    empty.fill('k', {std::string(1, '\0'), "K2"});
    WriteWholeFile(name, "old contents");
    EXPECT_EQ(BuildPointerArray(empty.list()), 0);
    // One less than the count holds for an empty table too: 0 entries give -1.
    EXPECT_EQ(CombSortList(16, 0), -1);
    EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, 16), 1);
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(ReadWholeFile(name), "");
}

// 3999 entries is the most a list may have; with 4000 the whole list is refused instead of being
// cut short.
TEST_F(SortFile, OverTheLimitLeavesTheFileAlone)
{
    RecordChain fits;
    fits.fill('j', NumberedEntries(3999));
    EXPECT_EQ(BuildPointerArray(fits.list()), 3999);
    EXPECT_EQ(CombSortList(12, 3999), 3998);
    EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, 12), 1);
    EXPECT_EQ(ReadWholeFile(name).size(), 3999u * 12);

    RecordChain big;
    big.fill('j', NumberedEntries(4000));
    EXPECT_EQ(BuildPointerArray(big.list()), 0);
    // The table has no end now: no file is written from it.
    EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, 12), 0);
    // The size is still that of the first list, 3999 * 12 = 47988 bytes.
    EXPECT_EQ(ReadWholeFile(name).size(), 3999u * 12);
    CombSortList(12, 4010); // sorts at most what was collected
}

TEST_F(SortFile, FilesThatCannotBeCreated)
{
    RecordChain c;
    c.fill('j', {"B", "A"});
    ASSERT_EQ(BuildPointerArray(c.list()), 2);

    CreateDirectoryA("ADIR.SRT", nullptr);
    EXPECT_EQ(CopySortDataToFile("ADIR.SRT", 0, 12), 0);
    EXPECT_NE(GetFileAttributesA("ADIR.SRT") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    RemoveDirectoryA("ADIR.SRT");

    WriteWholeFile(name, "keep me");
    {
        // The lock lasts only for this block, so the file can be read again below and removed in
        // TearDown.
        LockedFile lock(name);
        ASSERT_TRUE(lock.locked());
        EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, 12), 0);
    }
    EXPECT_EQ(ReadWholeFile(name), "keep me");

    EXPECT_EQ(CopySortDataToFile(nullptr, 0, 12), 0);
    EXPECT_EQ(CopySortDataToFile("NO\\SUCH\\DIR\\X.SRT", 0, 12), 0);
}

TEST_F(SortFile, EntrySizeOtherThanTheLists)
{
    RecordChain c;
    c.fill('m', {"M2", "M1"});
    ASSERT_EQ(BuildPointerArray(c.list()), 2);
    CombSortList(36, 2);
    // The size given here decides how much of each entry is written: 2 bytes each give M1M2, and
    // 64 bytes each give 128.
    EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, 2), 1);
    EXPECT_EQ(ReadWholeFile(name), "M1M2");
    // Past an entry's record area the file gets zeros, not the node's other bytes.
    EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, 64), 1);
    std::string bytes = ReadWholeFile(name);
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(60, 4), std::string(4, '\0'));
    // A negative size still creates the file and returns 1, but writes nothing into it.
    EXPECT_EQ(CopySortDataToFile(name.c_str(), 0, -3), 1);
    EXPECT_EQ(ReadWholeFile(name), "");
}

TEST(CountTL01Nodes, CountsAndEndsTheList)
{
    RecordChain c;
    // With 6 entries to a node, the 18 entries fill three nodes. The blank one is slot 4 of node
    // 2, so the count is 12 + 4 = 16. That slot is zeroed over its full 12 bytes, which ends the
    // list there, and V6 behind it stays as it was.
    std::vector<std::string> entries(12, "FULL");
    for (const char* e : {"V1", "V2", "V3", "V4", " ", "V6"})
        entries.push_back(e);
    c.fill('j', entries);
    // This test does not call BuildPointerArray, so it must set the two header fields the count
    // depends on.
    c.list()->entrySize = 12;
    c.list()->entriesPerNode = 6;
    EXPECT_EQ(CountTL01Nodes(c.list()), 16);
    EXPECT_EQ(std::string(c.entry(2, 4, 12), 12), std::string(12, '\0'));
    EXPECT_EQ(std::string(c.entry(2, 5, 12), 2), "V6");

    RecordChain zero;
    zero.fill('j', {"A"});
    EXPECT_EQ(CountTL01Nodes(zero.list()), 0); // entry size and entries per node 0
    EXPECT_EQ(zero.entry(0, 0, 12)[0], 'A');

    RecordChain blank;
    blank.fill('k', {" ", "K2"});
    blank.list()->entrySize = 16;
    blank.list()->entriesPerNode = 4;
    EXPECT_EQ(CountTL01Nodes(blank.list()), 0);
    EXPECT_EQ(std::string(blank.entry(0, 0, 16), 16), std::string(16, '\0'));

    RecordChain none;
    EXPECT_EQ(CountTL01Nodes(none.list()), 0);
    EXPECT_EQ(CountTL01Nodes(nullptr), 0);
}

TEST(ListExports, UndecoratedNames)
{
    // GetModuleHandleA finds only a module that is already loaded, so the test program itself must
    // have brought KWIL.DLL in.
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    ASSERT_TRUE(kwil);
    for (const char* name : {"InsertRecord", "SortByRecordName", "BuildPointerArray", "CombSortList",
                             "CopySortDataToFile", "CatEL", "CountTL01Nodes"})
        EXPECT_TRUE(GetProcAddress(kwil, name)) << name;
}
