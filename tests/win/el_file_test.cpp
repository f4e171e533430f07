// CatEL on real files in the working directory, with the shipped service
// library (its message boxes are answered by the ModalDriver).
#include <gtest/gtest.h>

#include "cordex.h"
#include "kwil.h"
#include "modal_driver.h"
#include "record_chain.h"
#include "scratch_files.h"

namespace {

// Whether the service library in use names files (the placeholder module
// that stands in until the real one is merged does not).
bool CordexNamesFiles()
{
    // The buffer starts zeroed, so a module that writes nothing leaves the stem empty, which is
    // the sign tested for.
    char stem[MAX_PATH] = {};
    GetUniqueFileName("EL", stem);
    return stem[0] != '\0';
}

// Each test fills a chain, usually attaches an EL file to it, calls CatEL and then checks both the
// file's bytes and the list header. Both matter, because the next call picks its index slot from
// the header's count.
class ElFile : public ::testing::Test {
protected:
    // The list header holds the name without its extension, while CatEL works on that name with
    // ".EL" behind it, so these two strings must stay in step.
    const std::string base = "LSTA";
    const std::string path = "LSTA.EL";
    RecordChain chain;

    void SetUp() override
    {
        // Both removals are needed: one test makes a directory of this name, and if an aborted run
        // left it there, later tests could not write the file.
        RemoveFile(path);
        RemoveDirectoryA(path.c_str());
    }
    void TearDown() override
    {
        RemoveFile(path);
        RemoveDirectoryA(path.c_str());
    }
    // The list already has an EL file with `count` snapshots.
    void Attach(const std::string& bytes, int count)
    {
        // The count is passed apart from the bytes, so a test can pair a file with a count that
        // does not match what it holds.
        WriteWholeFile(path, bytes);
        chain.list()->elListCount = count;
        std::strcpy(chain.list()->elBaseName, base.c_str());
    }
    std::string Snapshot(const std::vector<std::string>& sorted, int size)
    {
        // An entry takes its padded size plus a closing NUL, so three entries of size 12 make 3 *
        // 13 = 39 bytes.
        std::string out;
        for (const auto& e : sorted)
            out += Padded(e, size) + '\0';
        return out;
    }
};

TEST_F(ElFile, AppendsSortedSnapshotsBehindTheIndex)
{
    // The blank stands for an unused entry and must not reach the file. Three of the four are
    // written: 120 + 3 * 13 = 159 bytes.
    chain.fill('j', {"CC", " ", "AA", "BB"});
    Attach(EmptyElIndex(), 0);
    EXPECT_EQ(CatEL(nullptr, chain.list()), 1);
    std::string bytes = ReadWholeFile(path);
    ASSERT_EQ(bytes.size(), 159u);
    // The index is 30 little-endian offsets of four bytes, 120 bytes in all. Slot n tells where
    // snapshot n begins, and slot 1 is still zero after one call.
    EXPECT_EQ(Le32At(bytes, 0), 120u);
    EXPECT_EQ(Le32At(bytes, 4), 0u);
    EXPECT_EQ(bytes.substr(120), Snapshot({"AA", "BB", "CC"}, 12));
    EXPECT_EQ(chain.list()->elListCount, 1);
    EXPECT_EQ(chain.list()->entrySize, 12);
    EXPECT_EQ(chain.list()->entriesPerNode, 6);

    // This fills the entry that was blank. The second snapshot has four names, 4 * 13 = 52 bytes,
    // which also shows that the first call sorted without moving entries in the chain.
    std::memcpy(chain.entry(0, 1, 12), "AB", 2); // the list changed meanwhile
    EXPECT_EQ(CatEL(nullptr, chain.list()), 1);
    bytes = ReadWholeFile(path);
    ASSERT_EQ(bytes.size(), 159u + 52);
    EXPECT_EQ(Le32At(bytes, 0), 120u);
    // The new snapshot begins where the file ended before the call, and the first one keeps its
    // offset.
    EXPECT_EQ(Le32At(bytes, 4), 159u);
    EXPECT_EQ(bytes.substr(159), Snapshot({"AA", "AB", "BB", "CC"}, 12));
    EXPECT_EQ(chain.list()->elListCount, 2);
}

TEST_F(ElFile, EveryKindItsEntrySize)
{
    struct Case { char kind; std::vector<std::string> entries; std::vector<std::string> sorted; };
    // In the 'm' case the entry that starts with a NUL ends the list, so M1 behind it is not
    // taken, whereas a blank entry is merely skipped.
    const Case cases[] = {
        {'k', {"K2", "K1"}, {"K1", "K2"}},
        {'l', {"L2", "L3", "L1", "L0"}, {"L0", "L1", "L2", "L3"}},
        {'m', {"M9", std::string(1, '\0'), "M1"}, {"M9"}},
        {'t', {"T3", "T1", "T2"}, {"T1", "T2", "T3"}}, // table lists are appended too
    };
    for (const Case& k : cases) {
        // A new chain for each kind, so that the count from the case before does not move the
        // snapshot to a later slot.
        RecordChain c;
        c.fill(k.kind, k.entries);
        WriteWholeFile(path, EmptyElIndex());
        std::strcpy(c.list()->elBaseName, base.c_str());
        EXPECT_EQ(CatEL(nullptr, c.list()), 1) << k.kind;
        int size = GeometryFor(k.kind).entrySize;
        EXPECT_EQ(c.list()->entrySize, size);
        EXPECT_EQ(c.list()->entriesPerNode, GeometryFor(k.kind).entriesPerNode);
        EXPECT_EQ(ReadWholeFile(path).substr(120), Snapshot(k.sorted, size)) << k.kind;
    }
}

TEST_F(ElFile, BlankListAppendsAnEmptySnapshot)
{
    // The control character counts as blank like the spaces, so nothing is left to write.
    chain.fill('k', {" ", "\x01", " "});
    Attach(EmptyElIndex(), 0);
    EXPECT_EQ(CatEL(nullptr, chain.list()), 1);
    EXPECT_EQ(CatEL(nullptr, chain.list()), 1);
    std::string bytes = ReadWholeFile(path);
    ASSERT_EQ(bytes.size(), 120u);
    EXPECT_EQ(Le32At(bytes, 0), 120u);
    // Equal offsets in neighbouring slots mark an empty snapshot: the file does not grow, yet a
    // slot is used and the count goes up.
    EXPECT_EQ(Le32At(bytes, 4), 120u);
    EXPECT_EQ(chain.list()->elListCount, 2);
}

TEST_F(ElFile, ThirtySnapshotsFillTheIndex)
{
    chain.fill('m', {"ONE"});
    Attach(EmptyElIndex(), 0);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(CatEL(nullptr, chain.list()), 1) << i;
    std::string full = ReadWholeFile(path);
    // One 'm' entry takes 36 bytes and its NUL, so the file ends at 120 + 30 * 37 = 1230.
    ASSERT_EQ(full.size(), 120u + 30 * 37);
    EXPECT_EQ(Le32At(full, 116), 120u + 29 * 37);

    // No 31st slot: refused, the file and the header stay as they are.
    chain.list()->entrySize = 5;
    EXPECT_EQ(CatEL(nullptr, chain.list()), 0);
    EXPECT_EQ(ReadWholeFile(path), full);
    EXPECT_EQ(chain.list()->elListCount, 30);
    EXPECT_EQ(chain.list()->entrySize, 5);
    // Counts outside 0 to 29 have no slot in the index; using one would write into the snapshots
    // or in front of the file.
    for (int count : {31, 1000, -1}) {
        chain.list()->elListCount = count;
        EXPECT_EQ(CatEL(nullptr, chain.list()), 0) << count;
        EXPECT_EQ(chain.list()->elListCount, count);
    }
    EXPECT_EQ(ReadWholeFile(path), full);
}

TEST_F(ElFile, TooManyEntriesForOnePassAreRefused)
{
    chain.fill('j', NumberedEntries(4000));
    Attach(EmptyElIndex(), 0);
    // Marker values: for this kind a successful call would set 12 and 6, so finding 5 and 7
    // afterwards proves that the header was not touched.
    chain.list()->entrySize = 5;
    chain.list()->entriesPerNode = 7;
    EXPECT_EQ(CatEL(nullptr, chain.list()), 0);
    EXPECT_EQ(ReadWholeFile(path), EmptyElIndex());
    EXPECT_EQ(chain.list()->elListCount, 0);
    EXPECT_EQ(chain.list()->entrySize, 5); // the header as it was
    EXPECT_EQ(chain.list()->entriesPerNode, 7);

    // Without an EL file yet: none is made, the base name stays empty.
    RecordChain fresh;
    // With an empty base name CatEL would make a new file, so the entry limit has to be checked
    // before a name is chosen.
    fresh.fill('j', NumberedEntries(4010));
    EXPECT_EQ(CatEL(nullptr, fresh.list()), 0);
    EXPECT_EQ(fresh.list()->elBaseName[0], '\0');

    // One fewer fits.
    RecordChain fits;
    fits.fill('j', NumberedEntries(3999));
    WriteWholeFile(path, EmptyElIndex());
    std::strcpy(fits.list()->elBaseName, base.c_str());
    EXPECT_EQ(CatEL(nullptr, fits.list()), 1);
    std::string bytes = ReadWholeFile(path);
    ASSERT_EQ(bytes.size(), 120u + 3999 * 13);
    // The last of the 3999 entries begins at 120 + 3998 * 13, so its place and its NUL show that
    // none was lost.
    EXPECT_EQ(bytes.substr(120 + 3998 * 13, 13), Padded("E03998", 12) + '\0');
}

TEST_F(ElFile, RefusedListsTouchNothing)
{
    EXPECT_EQ(CatEL(nullptr, nullptr), 0);
    EXPECT_EQ(CatEL(nullptr, chain.list()), 0); // no first node

    // A kind that CatEL does not append: it is refused although the file and the count are usable.
    chain.fill('h', {"H1"});
    Attach(EmptyElIndex(), 3);
    chain.list()->entrySize = 5;
    chain.list()->entriesPerNode = 7;
    EXPECT_EQ(CatEL(nullptr, chain.list()), 0);
    EXPECT_EQ(chain.list()->entrySize, 5);
    EXPECT_EQ(chain.list()->entriesPerNode, 7);
    EXPECT_EQ(chain.list()->elListCount, 3);
    EXPECT_EQ(ReadWholeFile(path), EmptyElIndex());
}

TEST_F(ElFile, TruncatedFiles)
{
    // Shorter than its index: no EL file, left as it is.
    chain.fill('j', {"A"});
    Attach("not an EL file", 0);
    EXPECT_EQ(CatEL(nullptr, chain.list()), 0);
    EXPECT_EQ(ReadWholeFile(path), "not an EL file");
    EXPECT_EQ(chain.list()->elListCount, 0);

    // A last snapshot cut inside an entry keeps its bytes; the new snapshot
    // begins behind them.
    std::string index = EmptyElIndex();
    // The low byte of slot 0 is enough, as the other three are zero, and the index now points at
    // the first snapshot.
    index[0] = 120;
    std::string cut = index + Padded("X", 12) + '\0' + "PART";
    Attach(cut, 1);
    EXPECT_EQ(CatEL(nullptr, chain.list()), 1);
    std::string bytes = ReadWholeFile(path);
    EXPECT_EQ(bytes.substr(120, 17), cut.substr(120));
    // The old file has 120 + 13 + 4 = 137 bytes, and slot 1 gets exactly that, with no rounding to
    // a whole entry.
    EXPECT_EQ(Le32At(bytes, 4), cut.size());
    EXPECT_EQ(bytes.substr(cut.size()), Padded("A", 12) + '\0');
}

TEST_F(ElFile, UnopenableFileIsReportedAndKept)
{
    chain.fill('j', {"A"});
    chain.list()->elListCount = 2;
    std::strcpy(chain.list()->elBaseName, base.c_str());
    bool reports = CordexNamesFiles(); // the real service library shows a box

    // A cursor set beforehand shows whether CatEL puts back the one it found, also when it fails.
    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    SetCursor(cross);

    // A directory of the EL file's name.
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    {
        ModalDriver driver;
        // The step is queued before the call because CatEL does not return while its box is open.
        driver.then([](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); });
        EXPECT_EQ(CatEL(nullptr, chain.list()), 0);
        if (reports) {
            EXPECT_EQ(driver.stepsRun(), 1); // one box, answered
            for (const std::string& text : driver.messageTexts())
                EXPECT_NE(text.find(path), std::string::npos) << text;
        }
    }
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    RemoveDirectoryA(path.c_str());
    EXPECT_EQ(chain.list()->elListCount, 2);
    EXPECT_EQ(GetCursor(), cross);

    // A file another program holds open.
    std::string kept = EmptyElIndex() + "old snapshot";
    WriteWholeFile(path, kept);
    {
        LockedFile lock(path);
        ASSERT_TRUE(lock.locked());
        ModalDriver driver;
        driver.then([](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); });
        EXPECT_EQ(CatEL(nullptr, chain.list()), 0);
        if (reports) {
            EXPECT_EQ(driver.stepsRun(), 1);
        }
    }
    EXPECT_EQ(ReadWholeFile(path), kept);
    EXPECT_EQ(chain.list()->elListCount, 2);

    // Once it can be opened again the list goes on where it was.
    EXPECT_EQ(CatEL(nullptr, chain.list()), 1);
    std::string bytes = ReadWholeFile(path);
    // With a count of 2 the next offset goes to slot 2, at byte 8: 120 + 12 = 132. The failed
    // calls used no slot.
    EXPECT_EQ(Le32At(bytes, 8), kept.size());
    EXPECT_EQ(bytes.substr(0, 8), kept.substr(0, 8));
    EXPECT_EQ(bytes.substr(kept.size()), Padded("A", 12) + '\0');
    EXPECT_EQ(GetCursor(), cross);
}

TEST_F(ElFile, FirstCallCreatesAUniquelyNamedFile)
{
    if (!CordexNamesFiles())
        GTEST_SKIP() << "the service library in use gives no file names";
    chain.fill('j', {"CC", "AA", "BB"});
    // A stale count: with no base name a new file is begun, and the count restarts, ending at 1
    // instead of 10.
    chain.list()->elListCount = 9;
    EXPECT_EQ(CatEL(nullptr, chain.list()), 1);
    std::string name = chain.list()->elBaseName;
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.compare(0, 2, "EL"), 0) << name;
    std::string bytes = ReadWholeFile(name + ".EL");
    ASSERT_EQ(bytes.size(), 159u);
    EXPECT_EQ(Le32At(bytes, 0), 120u);
    EXPECT_EQ(bytes.substr(120), Snapshot({"AA", "BB", "CC"}, 12));
    EXPECT_EQ(chain.list()->elListCount, 1);
    // TearDown only knows LSTA.EL, so the test removes the file with the generated name itself.
    RemoveFile(name + ".EL");
}

} // namespace
