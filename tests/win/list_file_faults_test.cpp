// The list files under faults: SORT files written and merged, EL files
// appended to, SR files built, each met with files that are missing, are
// folders, are held open, read-only, empty, cut short, very large, random,
// have long names or deep paths, or are one file under two names. Nothing
// may crash or hang, every failure must come back as one, and no file that
// held data may lose it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../common/list_file_rules.h"
#include "../common/sr_reference.h"
#include "kwil.h"
#include "merge_cordex_spy.h"
#include "merge_message_boxes.h"
#include "record_chain.h"
#include "scratch_files.h"

namespace {

// The record is 4 + 36 + 36 + 4 = 80 bytes, with the item types at offsets 4 and 40 and the same
// text in both items.
std::string SrRecord(const char* type1, const char* type2, const std::string& text)
{
    std::string t = Padded(text, 32);
    return std::string("SR01") + type1 + "01" + t + type2 + "02" + t + "    ";
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and a
// failure can be repeated.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

// Sorted 12-byte entries, `count` of them, from a seed.
std::string SortFileBytes(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> entries(static_cast<size_t>(count));
    for (auto& e : entries) {
        char text[16];
        // T and eleven digits make exactly 12 bytes, and the leading zeros make byte order agree
        // with number order: 42 becomes T00000000042. Only 100000 values exist, so a large file is
        // bound to hold duplicates.
        std::snprintf(text, sizeof text, "T%011u", static_cast<unsigned>(random() % 100000u));
        e = text;
    }
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (auto& e : entries)
        out += e;
    return out;
}

// A list chain of 'j' nodes (12-byte entries, six to a node), each record
// full of '.' behind its prefix.
std::vector<RecordNode> MergeChain(size_t entries)
{
    // There is always at least one slot to spare: 40 entries give 7 nodes with 42 slots, and 12
    // entries give 3 nodes with the last one unused. The spare room shows whether a merge writes
    // past its entries.
    std::vector<RecordNode> nodes(entries / 6 + 1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::memset(&nodes[i], 0, sizeof nodes[i]);
        nodes[i].kind = 'j';
        std::memset(nodes[i].record, '.', sizeof nodes[i].record);
        // The links point into the vector's own storage, so the chain must not grow afterwards. A
        // copy keeps the links of the first chain, which is why a memcmp of the two can come out
        // equal.
        nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
    }
    return nodes;
}

// Reads the entries back in chain order. Entry 7 is in node 7 / 6 = 1 at offset 4 + 1 * 12 = 16,
// behind the 4-byte prefix and one entry.
std::string Merged(const std::vector<RecordNode>& nodes, size_t entries)
{
    std::string out;
    for (size_t i = 0; i < entries; ++i)
        out.append(nodes[i / 6].record + 4 + (i % 6) * 12, 12);
    return out;
}

// Every test starts in an empty working directory of its own program.
class ListFileFaults : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Clears whatever is in the current directory, not just files the tests name, so the program
    // must run in a working directory of its own. RemoveDirectoryA takes empty folders only; a
    // folder with contents stays.
    static void Clear()
    {
        WIN32_FIND_DATAA match;
        HANDLE search = FindFirstFileA("*", &match);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            if (!(match.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                RemoveFile(match.cFileName);
            else if (std::strcmp(match.cFileName, ".") && std::strcmp(match.cFileName, ".."))
                RemoveDirectoryA(match.cFileName);
        } while (FindNextFileA(search, &match));
        FindClose(search);
    }
    // Returns the bytes of the written file, or "(failed)" when the write is refused. The pointer
    // array is shared state between the three library calls, so they must run in this order with
    // no other list in between.
    std::string SortOf(RecordChain& chain, const std::vector<std::string>& entries, const char* name)
    {
        chain.fill('j', entries);
        int n = BuildPointerArray(chain.list());
        if (n > 0)
            CombSortList(12, n);
        return CopySortDataToFile(name, 0, 12) == 1 ? ReadWholeFile(name) : "(failed)";
    }
};

// ---- one file under two names ----------------------------------------------

TEST_F(ListFileFaults, SrFileWithTheInputAsItsOutputIsRefusedUntouched)
{
    std::string input = SrRecord("01", "02", "KEEP ME") + SrRecord("02", "03", "AND ME");
    char full[MAX_PATH];
    GetFullPathNameA("SAME.DAT", sizeof full, full, nullptr);
    // A relative name, one with a dot folder, one in other case and a full path all name the same
    // file, so comparing the strings as given would miss three of the four.
    const char* spellings[] = {"SAME.DAT", ".\\SAME.DAT", "same.dat", full};
    for (const char* output : spellings) {
        WriteWholeFile("SAME.DAT", input);
        // A successful conversion deletes the "*.$" files of the directory, so this one shows
        // whether the clean-up ran.
        WriteWholeFile("OTHER.$", "o");
        OpenErrorSpy spy;
        MessageBoxCloser boxes;
        EXPECT_EQ(BuildSRFile(nullptr, "SAME.DAT", output), 0) << output;
        EXPECT_EQ(ReadWholeFile("SAME.DAT"), input) << output;
        EXPECT_TRUE(FileExists("OTHER.$")) << output; // no clean-up after a refusal
        EXPECT_TRUE(spy.calls.empty()) << output;
    }
    // Two names of one file (a hard link) are one file too.
    WriteWholeFile("SAME.DAT", input);
    // Where the file system has no hard links, this part is passed over. Where it has them, even
    // the full paths differ, and only the identity of the file tells that input and output are
    // one.
    if (CreateHardLinkA("LINK.DAT", "SAME.DAT", nullptr)) {
        EXPECT_EQ(BuildSRFile(nullptr, "SAME.DAT", "LINK.DAT"), 0);
        EXPECT_EQ(ReadWholeFile("SAME.DAT"), input);
        RemoveFile("LINK.DAT");
    }
    // A "*.$" input named as its own output is not deleted either.
    WriteWholeFile("SAME.$", input);
    EXPECT_EQ(BuildSRFile(nullptr, "SAME.$", ".\\SAME.$"), 0);
    EXPECT_EQ(ReadWholeFile("SAME.$"), input);
}

// The output itself matches "*.$", so the clean-up has to spare it, and has to do so in either
// case of the name.
TEST_F(ListFileFaults, SrFileIntoADollarNameOutlivesTheCleanUp)
{
    WriteWholeFile("HOST.$", SrRecord("01", "02", "A"));
    WriteWholeFile("OLD.$", "o");
    for (const char* output : {"OUT.$", "out.$"}) {
        // Written again for each pass, because the clean-up of the pass before has deleted it.
        WriteWholeFile("HOST.$", SrRecord("01", "02", "A"));
        EXPECT_EQ(BuildSRFile(nullptr, "HOST.$", output), 1) << output;
        // One record makes two items: a 12-byte header and 2 * 35 bytes, 82 in all.
        EXPECT_EQ(ReadWholeFile(output).size(), 12u + 2 * 35) << output;
        EXPECT_FALSE(FileExists("HOST.$")) << output; // the other "*.$" files still go
        EXPECT_FALSE(FileExists("OLD.$")) << output;
        RemoveFile(output);
    }
}

TEST_F(ListFileFaults, SameSortFileListedTwiceIsNotMergedTwice)
{
    std::string bytes = SortFileBytes(20, 1);
    WriteWholeFile("SORT0", bytes);
    if (!CreateHardLinkA("SORT1", "SORT0", nullptr))
        GTEST_SKIP() << "no second name for one file here";
    // Room for 40 entries, the 20 of the file counted twice. A merge that took both names would
    // fit in the chain and show up in the memcmp as changed records.
    std::vector<RecordNode> chain = MergeChain(40);
    std::vector<RecordNode> before = chain;
    OpenErrorSpy spy;
    MessageBoxCloser boxes;
    // The 1 is the number of the last file, not how many there are: SORT0 and SORT1 are read, in
    // nodes of 6 entries of 12 bytes.
    EXPECT_EQ(MergeSortFiles(nullptr, &chain[0], 1, 6, 12), 0);
    EXPECT_EQ(std::memcmp(chain.data(), before.data(), chain.size() * sizeof chain[0]), 0);
    // A merge deletes its SORT files when it succeeds, so after a refusal both names must still be
    // there.
    EXPECT_EQ(ReadWholeFile("SORT0"), bytes);
    EXPECT_TRUE(FileExists("SORT1"));
}

// ---- files that cannot be opened -------------------------------------------

// How the name is made unusable, and what the call is then expected to say.
enum class Blocker { Missing, Folder, Held, ReadOnly };

struct Blocked {
    Blocker how;
    const char* label;
};
const Blocked kBlockers[] = {
    {Blocker::Missing, "missing"},
    {Blocker::Folder, "folder"},
    {Blocker::Held, "held open"},
    {Blocker::ReadOnly, "read-only"},
};

// Puts the blocker in place for name; the file (if any) holds `bytes`.
class Blocking {
public:
    // The file is written first and then locked or made read-only, since either state would stop
    // the write. Missing puts nothing in place.
    Blocking(Blocker how, const std::string& name, const std::string& bytes) : how_(how), name_(name)
    {
        if (how == Blocker::Folder)
            CreateDirectoryA(name.c_str(), nullptr);
        if (how == Blocker::Held || how == Blocker::ReadOnly)
            WriteWholeFile(name, bytes);
        if (how == Blocker::Held)
            lock_ = std::make_unique<LockedFile>(name);
        if (how == Blocker::ReadOnly)
            SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY);
    }
    ~Blocking()
    {
        // The lock has to go before the file can be deleted. Left to the member's own destructor,
        // it would be released only after this body had already tried.
        lock_.reset();
        if (how_ == Blocker::Folder)
            RemoveDirectoryA(name_.c_str());
        RemoveFile(name_);
    }

private:
    Blocker how_;
    std::string name_;
    std::unique_ptr<LockedFile> lock_;
};

TEST_F(ListFileFaults, SrFileOutputThatCannotBeWritten)
{
    std::string input = SrRecord("01", "02", "A");
    for (const Blocked& b : kBlockers) {
        if (b.how == Blocker::Missing)
            continue; // a missing output is simply created
        WriteWholeFile("HOST.IN", input);
        WriteWholeFile("KEEP.$", "k");
        {
            // The inner block ends the blocker's life before the next pass puts another one under
            // the same name.
            Blocking block(b.how, "OUT.SR", "old SR file");
            OpenErrorSpy spy;
            MessageBoxCloser boxes;
            EXPECT_EQ(BuildSRFile(nullptr, "HOST.IN", "OUT.SR"), 0) << b.label;
            // The failure is reported once, with 605, the template for a file that cannot be
            // written, and with a real error code.
            ASSERT_EQ(spy.calls.size(), 1u) << b.label;
            EXPECT_EQ(spy.calls[0].templateId, 605u) << b.label;
            EXPECT_NE(spy.calls[0].errorCode, 0) << b.label;
            if (b.how != Blocker::Folder) {
                SetFileAttributesA("OUT.SR", FILE_ATTRIBUTE_NORMAL);
                // A held file cannot be compared here, because its lock lasts as long as the
                // blocker. Only the read-only file's text is read back.
                if (b.how != Blocker::Held) {
                    EXPECT_EQ(ReadWholeFile("OUT.SR"), "old SR file") << b.label;
                }
            }
        }
        EXPECT_EQ(ReadWholeFile("HOST.IN"), input) << b.label;
        // The clean-up of "*.$" files belongs to success alone; after a failure they may be the
        // only copy of the data.
        EXPECT_TRUE(FileExists("KEEP.$")) << b.label;
    }
}

TEST_F(ListFileFaults, SrFileInputThatCannotBeRead)
{
    for (const Blocked& b : kBlockers) {
        if (b.how == Blocker::ReadOnly)
            continue; // reading a read-only file is fine (below)
        WriteWholeFile("OUT.SR", "old SR file");
        WriteWholeFile("KEEP.$", "k");
        Blocking block(b.how, "HOST.IN", SrRecord("01", "02", "A"));
        OpenErrorSpy spy;
        MessageBoxCloser boxes;
        EXPECT_EQ(BuildSRFile(nullptr, "HOST.IN", "OUT.SR"), 0) << b.label;
        ASSERT_EQ(spy.calls.size(), 1u) << b.label;
        EXPECT_EQ(spy.calls[0].templateId, 606u) << b.label;
        EXPECT_NE(spy.calls[0].errorCode, 0) << b.label;
        // The old output must keep its text, so the input has to be opened before the output is
        // emptied.
        EXPECT_EQ(ReadWholeFile("OUT.SR"), "old SR file") << b.label;
        EXPECT_TRUE(FileExists("KEEP.$")) << b.label;
    }
    // A read-only input converts; as a "*.$" file that cannot be deleted it
    // stays, silently.
    WriteWholeFile("HOST.$", SrRecord("01", "02", "A"));
    SetFileAttributesA("HOST.$", FILE_ATTRIBUTE_READONLY);
    MessageBoxCloser boxes;
    EXPECT_EQ(BuildSRFile(nullptr, "HOST.$", "OUT.SR"), 1);
    EXPECT_EQ(ReadWholeFile("OUT.SR").size(), 12u + 2 * 35);
    EXPECT_TRUE(boxes.boxes().empty());
    RemoveFile("HOST.$");
}

TEST_F(ListFileFaults, SortInputThatCannotBeRead)
{
    for (const Blocked& b : kBlockers) {
        // The blocked file is the middle one of three, so the files before and after it can both
        // be checked. Three files of three entries need the 9 slots of the chain.
        WriteWholeFile("SORT0", SortFileBytes(3, 2));
        WriteWholeFile("SORT2", SortFileBytes(3, 3));
        std::vector<RecordNode> chain = MergeChain(9);
        std::vector<RecordNode> before = chain;
        bool opens = b.how == Blocker::ReadOnly;
        {
            Blocking block(b.how, "SORT1", SortFileBytes(3, 4));
            OpenErrorSpy spy;
            MessageBoxCloser boxes;
            EXPECT_EQ(MergeSortFiles(nullptr, &chain[0], 2, 6, 12), opens ? 1 : 0) << b.label;
            ASSERT_EQ(spy.calls.size(), opens ? 0u : 1u) << b.label;
            if (!opens) {
                EXPECT_EQ(spy.calls[0].fileName, "SORT1");
                // An untouched chain means that nothing is copied until every file has been
                // opened; SORT0 alone could have been merged before SORT1 failed.
                EXPECT_EQ(std::memcmp(chain.data(), before.data(), chain.size() * sizeof chain[0]), 0) << b.label;
                EXPECT_TRUE(FileExists("SORT0")) << b.label;
                EXPECT_TRUE(FileExists("SORT2")) << b.label;
            } else {
                // Merged; the read-only file may stay behind, silently.
                std::vector<std::string> want;
                // The reference merge gets the files in the order of their numbers, SORT0, SORT1,
                // SORT2, just as the library reads them.
                plain::Merge({SortFileBytes(3, 2), SortFileBytes(3, 4), SortFileBytes(3, 3)}, 12, 6, want);
                for (size_t i = 0; i < want.size(); ++i)
                    EXPECT_EQ(std::string(chain[i].record, 100), want[i]) << i;
                EXPECT_TRUE(boxes.boxes().empty());
            }
        }
    }
}

TEST_F(ListFileFaults, SortOutputThatCannotBeWritten)
{
    for (const Blocked& b : kBlockers) {
        if (b.how == Blocker::Missing)
            continue; // created
        RecordChain chain;
        Blocking block(b.how, "LIST.SRT", "old sort file");
        EXPECT_EQ(SortOf(chain, {"B", "A"}, "LIST.SRT"), "(failed)") << b.label;
        // A folder has no text to compare, and a held file stays locked here, so only the
        // read-only file is read back.
        if (b.how == Blocker::ReadOnly) {
            EXPECT_EQ(ReadWholeFile("LIST.SRT"), "old sort file");
        }
    }
}

TEST_F(ListFileFaults, ElFileThatCannotBeWrittenIsReportedAndKept)
{
    for (const Blocked& b : kBlockers) {
        RecordChain chain;
        chain.fill('j', {"A"});
        // A count of 2 says that the file already holds two snapshots, so CatEL has to open it and
        // may not create it. That makes the missing file a failure here.
        chain.list()->elListCount = 2;
        std::strcpy(chain.list()->elBaseName, "LSTB");
        std::string kept = EmptyElIndex() + "old snapshot";
        Blocking block(b.how, "LSTB.EL", kept);
        OpenErrorSpy spy;
        MessageBoxCloser boxes;
        EXPECT_EQ(CatEL(nullptr, chain.list()), 0) << b.label;
        ASSERT_EQ(spy.calls.size(), 1u) << b.label;
        EXPECT_EQ(spy.calls[0].templateId, 605u);
        EXPECT_EQ(spy.calls[0].fileName, "LSTB.EL");
        // The count picks the index slot for the next snapshot, so raising it after a failed write
        // would leave a slot that was never filled.
        EXPECT_EQ(chain.list()->elListCount, 2) << b.label;
        if (b.how == Blocker::ReadOnly) {
            EXPECT_EQ(ReadWholeFile("LSTB.EL"), kept);
        }
        if (b.how == Blocker::Missing) {
            EXPECT_FALSE(FileExists("LSTB.EL")); // snapshots were there: not begun anew
        }
    }
}

TEST_F(ListFileFaults, ElFileWhoseCreationFailedIsCreatedOnTheNextCall)
{
    // The name was taken and stored, but the file never made (the list has
    // no snapshot yet): the next call creates it instead of failing for good.
    RecordChain chain;
    chain.fill('j', {"B", "A"});
    std::strcpy(chain.list()->elBaseName, "LSTC");
    // A count of 0 with a name already stored is the state after a failed creation. Compare the
    // test above, where a count of 2 forbids creating the file.
    chain.list()->elListCount = 0;
    EXPECT_EQ(CatEL(nullptr, chain.list()), 1);
    std::string bytes = ReadWholeFile("LSTC.EL");
    // The index takes 120 bytes, and each entry is 12 bytes and a null. Slot 0 holds 120, the
    // place where the first snapshot starts, and the entries given as B, A are stored sorted.
    ASSERT_EQ(bytes.size(), 120u + 2 * 13);
    EXPECT_EQ(Le32At(bytes, 0), 120u);
    EXPECT_EQ(bytes.substr(120), Padded("A", 12) + '\0' + Padded("B", 12) + '\0');
    EXPECT_EQ(chain.list()->elListCount, 1);
}

// ---- empty, random and very large files ------------------------------------

TEST_F(ListFileFaults, RandomAndOversizeSrInputsFollowTheRecordRules)
{
    std::string large;
    const char* types[] = {"01", "02", "03", "  ", "09"};
    // The first item's type changes every 100000 records through 01, 02 and 03, while the second
    // runs through all five, so blank and unknown types occur with each of them.
    for (int r = 0; r < 500000; ++r) // 40 MB
        large += SrRecord(types[(r / 100000) % 3], types[r % 5], "R" + std::to_string(r));
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The 17 bytes after the 1000 whole records are a cut-off record at the end of the input.
    const Case cases[] = {
        {"random", RandomBytes(80 * 1000 + 17, 5)},
        {"oversize", large},
    };
    for (const Case& c : cases) {
        WriteWholeFile("HOST.IN", c.bytes);
        ASSERT_EQ(BuildSRFile(nullptr, "HOST.IN", "OUT.SR"), 1) << c.label;
        std::string sr = ReadWholeFile("OUT.SR");
        std::vector<uint8_t> rule = SrFileByTheRule(c.bytes);
        std::string want(rule.begin(), rule.end());
        ASSERT_EQ(sr.size(), want.size()) << c.label;
        // Compared as a truth value, so that a failure does not print two strings of many
        // megabytes.
        EXPECT_TRUE(sr == want) << c.label;
        EXPECT_EQ(ReadWholeFile("HOST.IN").size(), c.bytes.size()) << c.label;
    }
    RemoveFile("HOST.IN");
}

TEST_F(ListFileFaults, RandomAndOversizeSortFilesMerge)
{
    // Random bytes are no sorted file, but the merge stays inside the chain
    // and copies every whole entry; a large file goes through in full.
    std::string random = RandomBytes(12 * 5000 + 5, 7);
    std::string large = SortFileBytes(1500000, 8); // 18 MB
    struct Case {
        const char* label;
        std::vector<std::string> files;
        size_t entries;
    };
    // The empty second file adds no entries, but it is part of the merge and is deleted with the
    // other.
    const Case cases[] = {
        {"random", {random, SortFileBytes(100, 9)}, 5100},
        {"oversize", {large, ""}, 1500000},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.files.size(); ++i)
            WriteWholeFile("SORT" + std::to_string(i), c.files[i]);
        std::vector<RecordNode> chain = MergeChain(c.entries);
        ASSERT_EQ(MergeSortFiles(nullptr, &chain[0], static_cast<LONG>(c.files.size()) - 1, 6, 12), 1) << c.label;
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_FALSE(FileExists("SORT" + std::to_string(i))) << c.label;
        std::vector<std::string> want;
        ASSERT_EQ(plain::Merge(c.files, 12, 6, want), c.entries) << c.label;
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(std::string(chain[i].record, 100), want[i]) << c.label << " node " << i;
        // Nothing behind the merged entries changed.
        for (size_t i = want.size(); i < chain.size(); ++i)
            EXPECT_EQ(std::string(chain[i].record, 100), std::string(100, '.')) << c.label << " node " << i;
    }
}

TEST_F(ListFileFaults, RandomAndOversizeElFilesTakeTheSnapshotAtTheirEnd)
{
    struct Case {
        const char* label;
        std::string bytes;
    };
    const Case cases[] = {
        {"random", RandomBytes(5000, 11)},
        {"oversize", EmptyElIndex() + std::string(30 * 1024 * 1024, 'x')},
    };
    for (const Case& c : cases) {
        WriteWholeFile("LSTD.EL", c.bytes);
        RecordChain chain;
        chain.fill('j', {"B", "A"});
        // Three snapshots are said to exist, so the new one goes into slot 3, which is bytes 12 to
        // 15 of the index.
        chain.list()->elListCount = 3;
        std::strcpy(chain.list()->elBaseName, "LSTD");
        ASSERT_EQ(CatEL(nullptr, chain.list()), 1) << c.label;
        std::string bytes = ReadWholeFile("LSTD.EL");
        ASSERT_EQ(bytes.size(), c.bytes.size() + 26) << c.label;
        // The slot holds the old length of the file, where the new snapshot begins: 5000 for the
        // random file. The checks that follow show that these four bytes are the only old ones to
        // change.
        EXPECT_EQ(Le32At(bytes, 12), c.bytes.size()) << c.label;
        EXPECT_EQ(bytes.substr(0, 12), c.bytes.substr(0, 12)) << c.label;
        EXPECT_EQ(bytes.substr(16, c.bytes.size() - 16), c.bytes.substr(16)) << c.label;
        EXPECT_EQ(bytes.substr(c.bytes.size()), Padded("A", 12) + '\0' + Padded("B", 12) + '\0') << c.label;
    }
}

// ---- long names and deep folders -------------------------------------------

TEST_F(ListFileFaults, NamesOfOneHundredAndTwentyEightCharactersAndMore)
{
    // The lengths lie on both sides of the 128 bytes that an OFSTRUCT has for a path. The
    // extension counts: 127 is 124 letters and ".IN".
    for (size_t length : {127u, 128u, 129u, 200u}) {
        std::string in = std::string(length - 3, 'I') + ".IN";
        std::string out = std::string(length - 3, 'O') + ".SR";
        WriteWholeFile(in, SrRecord("01", "02", "A"));
        EXPECT_EQ(BuildSRFile(nullptr, in.c_str(), out.c_str()), 1) << length;
        EXPECT_EQ(ReadWholeFile(out).size(), 12u + 2 * 35) << length;

        std::string sort = std::string(length - 4, 'S') + ".SRT";
        RecordChain chain;
        EXPECT_EQ(SortOf(chain, {"B", "A"}, sort.c_str()), Padded("A", 12) + Padded("B", 12)) << length;
        RemoveFile(in);
        RemoveFile(out);
        RemoveFile(sort);
    }
}

TEST_F(ListFileFaults, EveryListFileOperationWorksInADeepFolder)
{
    // A current directory well past OpenFile's 128 characters, as a long
    // user profile path gives.
    char start[MAX_PATH];
    GetCurrentDirectoryA(sizeof start, start);
    std::vector<std::string> made;
    std::string deep = start;
    // Each round adds 30 characters, so the path ends between 170 and 199: past 128, but short of
    // MAX_PATH with room for file names. From 50 characters it takes four folders.
    while (deep.size() < 170) {
        deep += "\\FOLDER_OF_A_DEEP_PROFILE_PATH";
        // A folder left by an aborted run is accepted, since Clear cannot remove one that still
        // has folders in it.
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        made.push_back(deep);
    }
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    OpenErrorSpy spy;
    MessageBoxCloser boxes;

    RecordChain sorted;
    EXPECT_EQ(SortOf(sorted, {"B", "C", "A"}, "SORT0"), Padded("A", 12) + Padded("B", 12) + Padded("C", 12));
    WriteWholeFile("SORT1", Padded("AB", 12));
    std::vector<RecordNode> chain = MergeChain(4);
    // Merging deletes SORT0 and SORT1, which the removal of the folder at the end depends on.
    EXPECT_EQ(MergeSortFiles(nullptr, &chain[0], 1, 6, 12), 1);
    EXPECT_EQ(Merged(chain, 4), Padded("A", 12) + Padded("AB", 12) + Padded("B", 12) + Padded("C", 12));
    EXPECT_FALSE(FileExists("SORT0"));

    WriteWholeFile("HOST.$", SrRecord("01", "02", "A"));
    EXPECT_EQ(BuildSRFile(nullptr, "HOST.$", "OUT.SR"), 1);
    EXPECT_EQ(ReadWholeFile("OUT.SR").size(), 12u + 2 * 35);
    EXPECT_FALSE(FileExists("HOST.$"));

    RecordChain list;
    list.fill('j', {"Y", "X"});
    EXPECT_EQ(CatEL(nullptr, list.list()), 1);
    std::string name = list.list()->elBaseName;
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(ReadWholeFile(name + ".EL").size(), 120u + 26);
    EXPECT_EQ(CatEL(nullptr, list.list()), 1);
    // The second call appends another 2 * 13 bytes to the same file; the index keeps its 120.
    EXPECT_EQ(ReadWholeFile(name + ".EL").size(), 120u + 52);
    EXPECT_TRUE(spy.calls.empty());
    RemoveFile(name + ".EL");
    RemoveFile("OUT.SR");

    // Windows does not remove a folder that is a process's current directory, so the test leaves
    // it first.
    SetCurrentDirectoryA(start);
    // Innermost first, because a folder must be empty to be removed. A file left behind by one of
    // the calls above would therefore fail here.
    for (auto d = made.rbegin(); d != made.rend(); ++d)
        EXPECT_TRUE(RemoveDirectoryA(d->c_str())) << *d;
}

// ---- the program's folder is not searched ------------------------------------

TEST_F(ListFileFaults, ElAndSortFilesAreLookedForInTheCurrentDirectoryOnly)
{
    // Files beside the program come first on OpenFile's search path: neither
    // is written to, the files of the current directory are.
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string folder = std::string(program).substr(0, std::string(program).find_last_of('\\') + 1);
    // The index is valid, so CatEL could use this file if it looked here; its failure below shows
    // that it did not.
    WriteWholeFile(folder + "LSTE.EL", EmptyElIndex());
    WriteWholeFile(folder + "BESIDE.SRT", "beside");

    RecordChain list;
    list.fill('j', {"A"});
    std::strcpy(list.list()->elBaseName, "LSTE");
    // With a count of 1 CatEL looks for an existing file. With 0 it would create one in the
    // current directory, and the call would prove nothing.
    list.list()->elListCount = 1;
    OpenErrorSpy spy;
    MessageBoxCloser boxes;
    EXPECT_EQ(CatEL(nullptr, list.list()), 0); // not in the current directory
    EXPECT_EQ(spy.calls.size(), 1u);
    EXPECT_EQ(ReadWholeFile(folder + "LSTE.EL"), EmptyElIndex());

    RecordChain sorted;
    EXPECT_EQ(SortOf(sorted, {"A"}, "BESIDE.SRT"), Padded("A", 12));
    EXPECT_EQ(ReadWholeFile(folder + "BESIDE.SRT"), "beside");
    // Clear empties the current directory only, so the files beside the program are deleted by
    // their full paths.
    DeleteFileA((folder + "LSTE.EL").c_str());
    DeleteFileA((folder + "BESIDE.SRT").c_str());
}

} // namespace
