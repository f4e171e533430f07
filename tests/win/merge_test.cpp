// MergeSortFiles through the export, on chains laid out as kwil.h says and
// real sort files in the working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kwil.h"
#include "merge_cordex_spy.h"
#include "merge_message_boxes.h"
#include "scratch_files.h"

namespace {

std::string SortName(int i) { return "SORT" + std::to_string(i); }

// A list chain of n nodes of one kind, every record byte '.' but the prefix.
struct Chain {
    explicit Chain(size_t n, char kind = 'j') : nodes(n)
    {
        for (size_t i = 0; i < n; ++i) {
            RecordNode& node = nodes[i];
            std::memset(&node, 0x5A, sizeof node);
            node.kind = kind;
            std::memset(node.record, '.', sizeof node.record);
            std::memcpy(node.record, "PRFX", 4);
            node.next = i + 1 < n ? &nodes[i + 1] : nullptr;
        }
    }
    // The bytes of entry position pos of node i (size bytes).
    std::string At(size_t i, int pos, int size) const
    {
        return std::string(nodes[i].record + 4 + pos * size, static_cast<size_t>(size));
    }
    std::string Record(size_t i) const { return std::string(nodes[i].record, sizeof nodes[i].record); }
    std::vector<RecordNode> nodes;
};

class MergeSortFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 30; ++i)
            DeleteFileA(SortName(i).c_str());
    }
    void TearDown() override { SetUp(); }
};

std::string Entry12(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "ENTRY%07d", n);
    return text;
}

// A SORT file of entries 0 to count - 1.
std::string FirstEntries12(int count)
{
    std::string file;
    for (int i = 0; i < count; ++i)
        file += Entry12(i);
    return file;
}

} // namespace

TEST_F(MergeSortFilesTest, OneFileFillsTheChainAndIsDeleted)
{
    // Seven 12-byte entries, six to a node: the second position of the
    // second node begins with the zero byte that ends the list.
    const std::string file = FirstEntries12(7);
    WriteWholeFile("SORT0", file);
    Chain chain(3);
    EXPECT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], 0, 6, 12), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chain.At(0, i, 12), Entry12(i));
    EXPECT_EQ(chain.nodes[0].record[76], '\0'); // terminator in the record's spare byte
    EXPECT_EQ(chain.At(1, 0, 12), Entry12(6));
    EXPECT_EQ(chain.nodes[1].record[16], '\0');
    EXPECT_EQ(chain.Record(1).substr(17), std::string(83, '.'));
    EXPECT_EQ(chain.Record(2).substr(4), std::string(96, '.'));
    EXPECT_EQ(chain.Record(0).substr(0, 4), "PRFX");
    EXPECT_EQ(chain.nodes[1].kind, 'j');
    EXPECT_EQ(chain.nodes[1].tag, 0x5A5A5A5Au); // nothing of the node but its entries changes
    EXPECT_FALSE(FileExists("SORT0"));
}

TEST_F(MergeSortFilesTest, FilesMergeAscendingEmptyAndPartialFilesIncluded)
{
    // 'k' geometry: 16-byte entries, four to a node. File 1 is empty, file 2
    // ends with half an entry, which is dropped.
    auto e = [](char c) { return std::string(16, c); };
    WriteWholeFile("SORT0", e('A') + e('D') + e('F'));
    WriteWholeFile("SORT1", "");
    WriteWholeFile("SORT2", e('B') + e('C') + e('E') + "GGGGGGGG");
    Chain chain(2, 'k');
    EXPECT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], 2, 4, 16), 1);
    std::string merged;
    for (int i = 0; i < 4; ++i)
        merged += chain.At(0, i, 16).substr(0, 1);
    for (int i = 0; i < 2; ++i)
        merged += chain.At(1, i, 16).substr(0, 1);
    EXPECT_EQ(merged, "ABCDEF");
    EXPECT_EQ(chain.nodes[1].record[4 + 32], '\0');
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(FileExists(SortName(i))) << i;
}

TEST_F(MergeSortFilesTest, ManyEntriesAcrossReadPiecesComeOutSorted)
{
    // Files larger than one read-ahead piece, with many equal entries.
    std::mt19937 random(3);
    std::vector<std::string> all;
    for (int f = 0; f < 5; ++f) {
        std::vector<std::string> entries(4001 + f * 700); // 27005 in all: the last node half full
        for (auto& entry : entries)
            entry = Entry12(static_cast<int>(random() % 3000));
        std::sort(entries.begin(), entries.end());
        std::string bytes;
        for (auto& entry : entries)
            bytes += entry;
        WriteWholeFile(SortName(f), bytes);
        all.insert(all.end(), entries.begin(), entries.end());
    }
    std::sort(all.begin(), all.end());
    Chain chain(all.size() / 6 + 1);
    ASSERT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], 4, 6, 12), 1);
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(chain.At(i / 6, static_cast<int>(i % 6), 12), all[i]) << i;
    EXPECT_EQ(chain.At(all.size() / 6, static_cast<int>(all.size() % 6), 12)[0], '\0');
}

TEST_F(MergeSortFilesTest, MissingFileIsReportedAndNothingIsDeleted)
{
    WriteWholeFile("SORT0", Entry12(1));
    WriteWholeFile("SORT1", Entry12(2));
    WriteWholeFile("SORT3", Entry12(3));
    Chain chain(2);
    std::string before = chain.Record(0);
    HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    OpenErrorSpy spy;
    ASSERT_TRUE(spy.Installed());
    MessageBoxCloser boxes;
    EXPECT_EQ(MergeSortFiles(owner, &chain.nodes[0], 3, 6, 12), 0);
    ASSERT_EQ(spy.calls.size(), 1u);
    const OpenErrorCall& call = spy.calls[0];
    EXPECT_EQ(call.owner, owner);
    EXPECT_EQ(call.templateId, 606u);
    EXPECT_EQ(call.fileName, "SORT2");
    EXPECT_EQ(call.errorCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(call.style, 0x1030u);
    // The service library's box names the file and the reason.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text.rfind("CANNOT OPEN SORT2 FOR READING REASON: ", 0), 0u) << boxes.boxes()[0].text;
    DestroyWindow(owner);
    EXPECT_EQ(chain.Record(0), before);
    EXPECT_TRUE(FileExists("SORT0"));
    EXPECT_TRUE(FileExists("SORT1"));
    EXPECT_TRUE(FileExists("SORT3"));
    // The files opened before are closed again: they can be deleted now.
    EXPECT_TRUE(DeleteFileA("SORT0"));
    EXPECT_TRUE(DeleteFileA("SORT1"));
}

TEST_F(MergeSortFilesTest, ShortChainIsFilledToItsEndAndTheFileKept)
{
    // 13 entries for 12 positions: the two nodes are filled (the last
    // terminator in the second record's spare byte), the merge stops there,
    // nothing behind the last node is touched, and the file stays whole.
    const std::string file = FirstEntries12(13);
    WriteWholeFile("SORT0", file);
    Chain chain(3);
    chain.nodes[1].next = nullptr;
    const std::string beyond = chain.Record(2);
    OpenErrorSpy spy;
    EXPECT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], 0, 6, 12), 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(chain.At(static_cast<size_t>(i / 6), i % 6, 12), Entry12(i)) << i;
    EXPECT_EQ(chain.Record(1).substr(76), std::string(1, '\0') + std::string(23, '.'));
    EXPECT_EQ(chain.Record(2), beyond);
    EXPECT_EQ(ReadWholeFile("SORT0"), file);
    EXPECT_TRUE(spy.calls.empty());
    // With the third node linked the same call merges everything.
    chain.nodes[1].next = &chain.nodes[2];
    EXPECT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], 0, 6, 12), 1);
    EXPECT_EQ(chain.At(2, 0, 12), Entry12(12));
    EXPECT_FALSE(FileExists("SORT0"));
}

TEST_F(MergeSortFilesTest, NoChainOrOversizeGeometryIsRefusedUntouched)
{
    const std::string file = FirstEntries12(13);
    WriteWholeFile("SORT0", file);
    Chain chain(3);
    std::string first = chain.Record(0), second = chain.Record(1);
    OpenErrorSpy spy;
    struct { RecordNode* node; LONG perNode, size; } refused[] = {
        {&chain.nodes[0], 6, 70},  // entries would run past the record
        {&chain.nodes[0], 0, 12},
        {&chain.nodes[0], 6, 0},
        {nullptr, 6, 12},          // no position at all
    };
    for (auto& r : refused) {
        EXPECT_EQ(MergeSortFiles(nullptr, r.node, 0, r.perNode, r.size), 0) << r.perNode << "x" << r.size;
        EXPECT_EQ(chain.Record(0), first);
        EXPECT_EQ(chain.Record(1), second);
        EXPECT_EQ(ReadWholeFile("SORT0"), file);
    }
    EXPECT_TRUE(spy.calls.empty());
}

TEST_F(MergeSortFilesTest, MissingFileIsReportedWhateverTheChain)
{
    // The files are looked for before the chain and the geometry are judged.
    WriteWholeFile("SORT0", Entry12(1));
    Chain chain(2);
    std::string before = chain.Record(0);
    struct { RecordNode* node; LONG perNode, size; } calls[] = {
        {nullptr, 6, 12}, {&chain.nodes[0], 6, 70}, {&chain.nodes[0], 0, 12}, {&chain.nodes[0], 6, 0},
    };
    for (auto& c : calls) {
        OpenErrorSpy spy;
        ASSERT_TRUE(spy.Installed());
        MessageBoxCloser boxes;
        EXPECT_EQ(MergeSortFiles(nullptr, c.node, 1, c.perNode, c.size), 0) << c.perNode << "x" << c.size;
        ASSERT_EQ(spy.calls.size(), 1u) << c.perNode << "x" << c.size;
        EXPECT_EQ(spy.calls[0].templateId, 606u);
        EXPECT_EQ(spy.calls[0].fileName, "SORT1");
        EXPECT_EQ(chain.Record(0), before);
        EXPECT_TRUE(FileExists("SORT0"));
    }
}

TEST_F(MergeSortFilesTest, NoFilesToMerge)
{
    Chain chain(1);
    std::string before = chain.Record(0);
    EXPECT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], -1, 6, 12), 1);
    EXPECT_EQ(chain.Record(0), before);
    // An empty file merges nothing: the chain keeps its entries.
    WriteWholeFile("SORT0", "");
    EXPECT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], 0, 6, 12), 1);
    EXPECT_EQ(chain.Record(0), before);
    EXPECT_FALSE(FileExists("SORT0"));
    // Nothing to write needs no chain.
    WriteWholeFile("SORT0", "");
    EXPECT_EQ(MergeSortFiles(nullptr, nullptr, 0, 6, 12), 1);
    EXPECT_FALSE(FileExists("SORT0"));
}

TEST_F(MergeSortFilesTest, FileThatCannotBeDeletedStaysSilently)
{
    WriteWholeFile("SORT0", Entry12(1));
    WriteWholeFile("SORT1", Entry12(2));
    // Held open by someone who allows reading but not deleting.
    HANDLE held = CreateFileA("SORT1", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Chain chain(1);
    MessageBoxCloser boxes;
    EXPECT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], 1, 6, 12), 1);
    CloseHandle(held);
    EXPECT_EQ(chain.At(0, 1, 12), Entry12(2));
    EXPECT_FALSE(FileExists("SORT0"));
    EXPECT_TRUE(FileExists("SORT1"));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(MergeSortFilesTest, FilesAreLookedForInTheCurrentDirectoryOnly)
{
    // A sort file beside the program (first on OpenFile's search path) is
    // neither merged nor deleted.
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string beside = std::string(program).substr(0, std::string(program).find_last_of('\\') + 1) + "SORT0";
    WriteWholeFile(beside, Entry12(9));
    Chain chain(1);
    OpenErrorSpy spy;
    MessageBoxCloser boxes;
    EXPECT_EQ(MergeSortFiles(nullptr, &chain.nodes[0], 0, 6, 12), 0);
    EXPECT_EQ(spy.calls.size(), 1u);
    EXPECT_TRUE(FileExists(beside));
    DeleteFileA(beside.c_str());
}

TEST(MergeExports, ExportedUndecorated)
{
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    EXPECT_TRUE(GetProcAddress(kwil, "MergeSortFiles"));
    EXPECT_TRUE(GetProcAddress(kwil, "BuildSRFile"));
}
