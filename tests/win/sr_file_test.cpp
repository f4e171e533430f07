// BuildSRFile through the export, on real files in the working directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "import_patch.h"
#include "kwil.h"
#include "merge_cordex_spy.h"
#include "merge_message_boxes.h"
#include "scratch_files.h"

// The format read straight from its description: the oracle for whole files.
#include "../common/sr_reference.h"

namespace {

// Builds one 80-byte input record: the 4-byte tag, two halves of type (2), number (2) and text
// (32), and 4 blanks. Types and numbers must be passed exactly two characters long, as they are
// not padded.
std::string Record(const char* type1, const char* number1, const char* text1,
                   const char* type2, const char* number2, const char* text2)
{
    // Pads with blanks to 32 characters and cuts longer text: "FIRST" gets 27 blanks.
    auto text = [](const char* t) { return (std::string(t) + std::string(32, ' ')).substr(0, 32); };
    return std::string("SR01") + type1 + number1 + text(text1) + type2 + number2 + text(text2) + "    ";
}

// Reads one of the three 4-byte offsets at the head of an SR file. Slot i gives where the items of
// type i + 1 begin, or 0 if there are none. The bytes are copied because the string's data need
// not be aligned for an integer.
uint32_t Slot(const std::string& file, int i)
{
    uint32_t v;
    std::memcpy(&v, file.data() + 4 * i, 4);
    return v;
}

// Items follow the 12-byte index without gaps, 35 bytes each, so item 1 starts at byte 47. The
// result points into `file` and is valid only as long as that string is unchanged.
const SRItem& Item(const std::string& file, size_t i)
{
    return *reinterpret_cast<const SRItem*>(file.data() + 12 + i * sizeof(SRItem));
}

// Each test starts in an emptied working directory, because a successful build deletes "*.$" files
// and the tests check which files remain. SetUp removes every file there that it can delete, so
// the tests must run in a directory of their own; subdirectories are left alone.
class BuildSRFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        WIN32_FIND_DATAA match;
        HANDLE search = FindFirstFileA("*", &match);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            if (!(match.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(match.cFileName);
        } while (FindNextFileA(search, &match));
        FindClose(search);
    }
};

} // namespace

// Two whole records hold four halves. The half with the blank type is skipped and the 5-byte tail
// is dropped, which leaves three items: 12 + 3 x 35 = 117 bytes.
TEST_F(BuildSRFileTest, ItemsAndSlotsThenTheDollarFilesGo)
{
    WriteWholeFile("HOST.$", Record("01", "07", "FIRST", "01", "08", "SECOND") +
                             Record("02", "09", "THIRD", "  ", "10", "SKIPPED") + "SHORT");
    WriteWholeFile("A.$", "a");
    WriteWholeFile("KEEP.TXT", "k");
    WriteWholeFile("B.$X", "b");
    MessageBoxCloser boxes;
    EXPECT_EQ(BuildSRFile(nullptr, "HOST.$", "SR.DAT"), 1);
    std::string sr = ReadWholeFile("SR.DAT");
    ASSERT_EQ(sr.size(), 117u);
    EXPECT_EQ(Slot(sr, 0), 12u);
    // The first type 2 item comes after two items of type 1: 12 + 2 x 35 = 82. Type 3 has none, so
    // its slot stays 0.
    EXPECT_EQ(Slot(sr, 1), 82u);
    EXPECT_EQ(Slot(sr, 2), 0u);
    EXPECT_EQ(Item(sr, 0).type, 1);
    EXPECT_EQ(Item(sr, 0).number, 7);
    EXPECT_EQ(std::string(Item(sr, 0).text, 32), "FIRST" + std::string(27, ' '));
    EXPECT_EQ(Item(sr, 0).zero, 0);
    EXPECT_EQ(Item(sr, 1).number, 8);
    EXPECT_EQ(Item(sr, 2).type, 2);
    EXPECT_EQ(std::string(Item(sr, 2).text, 5), "THIRD");
    // Every "*.$" file is deleted, the input among them; others stay.
    EXPECT_FALSE(FileExists("HOST.$"));
    EXPECT_FALSE(FileExists("A.$"));
    EXPECT_TRUE(FileExists("KEEP.TXT"));
    EXPECT_TRUE(FileExists("B.$X"));
    EXPECT_TRUE(boxes.boxes().empty());
}

// An empty input counts as success: 12 zero bytes remain of the 500 old ones, and the "*.$" files
// are still deleted. The input survives because its own name does not match.
TEST_F(BuildSRFileTest, EmptyInputGivesTheBareIndexAndReplacesAnOldFile)
{
    WriteWholeFile("EMPTY.IN", "");
    WriteWholeFile("OLD.$", "o");
    WriteWholeFile("SR.DAT", std::string(500, 'x'));
    EXPECT_EQ(BuildSRFile(nullptr, "EMPTY.IN", "SR.DAT"), 1);
    EXPECT_EQ(ReadWholeFile("SR.DAT"), std::string(12, '\0'));
    EXPECT_FALSE(FileExists("OLD.$"));
    EXPECT_TRUE(FileExists("EMPTY.IN"));
}

TEST_F(BuildSRFileTest, LargeInputMatchesTheRecordRulesOverAnyOldFile)
{
    // 3001 records over several read pieces, types in runs, a partial tail.
    std::string input;
    // The first halves walk through the first five spellings in runs of 700 records, so their
    // types only rise from 1 to 3. The second halves step through all eight, since 7 and 8 share
    // no factor, and mix in blank, zero and out-of-range types.
    const char* types[] = {"01", " 1", "02", "2 ", "03", "00", "  ", "04"};
    for (int r = 0; r < 3001; ++r) {
        // Two digits and the terminator; the remainder by 100 keeps the number from growing
        // longer.
        char number[3];
        std::snprintf(number, sizeof number, "%02d", r % 100);
        const char* t1 = types[(r / 700) % 5];
        const char* t2 = types[(r * 7) % 8];
        input += Record(t1, number, ("TEXT" + std::to_string(r)).c_str(), t2, number, "SECOND");
    }
    input += "PARTIAL";
    WriteWholeFile("BIG.IN", input);
    const std::vector<uint8_t> expected = SrFileByTheRule(input);
    // No SR file yet, and an old one written over: longer than the new one
    // (its tail must go), shorter, exactly as long, one byte longer.
    const struct {
        const char* label;
        long oldBytes; // -1: none
    } cases[] = {{"none", -1},
                 {"longer", static_cast<long>(expected.size()) + 70000},
                 {"shorter", 100},
                 {"as long", static_cast<long>(expected.size())},
                 {"one byte longer", static_cast<long>(expected.size()) + 1}};
    // BIG.IN does not match "*.$", so one input serves all five builds.
    for (const auto& c : cases) {
        DeleteFileA("BIG.SR");
        // The old file is filled with a single byte value, so anything left of it shows up in the
        // comparison.
        if (c.oldBytes >= 0)
            WriteWholeFile("BIG.SR", std::string(static_cast<size_t>(c.oldBytes), '\xA5'));
        ASSERT_EQ(BuildSRFile(nullptr, "BIG.IN", "BIG.SR"), 1) << c.label;
        std::string sr = ReadWholeFile("BIG.SR");
        ASSERT_EQ(sr.size(), expected.size()) << c.label;
        EXPECT_TRUE(std::memcmp(sr.data(), expected.data(), sr.size()) == 0) << c.label;
        EXPECT_EQ(Slot(sr, 0), 12u) << c.label;
        EXPECT_NE(Slot(sr, 1), 0u) << c.label;
        EXPECT_NE(Slot(sr, 2), 0u) << c.label;
    }
}

namespace {

// The library's reads, of which the first `readsLeft` succeed.
int readsLeft;
// Stands in for ReadFile in the library's imports. Once the count is used up, it fails as a device
// would: no bytes reported, FALSE returned and an error code set. readsLeft must be set before the
// patch goes in.
BOOL WINAPI ReadThatFailsLater(HANDLE file, LPVOID into, DWORD count, LPDWORD got, LPOVERLAPPED overlapped)
{
    if (readsLeft-- > 0)
        return ReadFile(file, into, count, got, overlapped);
    if (got)
        *got = 0;
    SetLastError(ERROR_READ_FAULT);
    return FALSE;
}

} // namespace

TEST_F(BuildSRFileTest, ReadFailingPartWayLeavesWhatWasWrittenAndNothingOld)
{
    // Two pieces of records: the first converts and goes out, the read of
    // the second fails. The old, longer SR file must not show through.
    std::string input;
    for (int r = 0; r < 3001; ++r)
        input += Record("01", "02", ("TEXT" + std::to_string(r)).c_str(), "02", "03", "SECOND");
    WriteWholeFile("BIG.IN", input);
    WriteWholeFile("KEEP.$", "k");
    const std::vector<uint8_t> expected = SrFileByTheRule(input);
    WriteWholeFile("BIG.SR", std::string(expected.size() + 70000, '\xA5'));
    // One successful read is less than the whole 240080-byte input, so the second read comes while
    // records are still due.
    readsLeft = 1;
    {
        // The inner block ends the patch before the test reads the output back.
        ImportPatch read{"KERNEL32.dll", "ReadFile", ReadThatFailsLater};
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(BuildSRFile(nullptr, "BIG.IN", "BIG.SR"), 0);
    }
    EXPECT_TRUE(FileExists("KEEP.$")); // nothing deleted
    std::string sr = ReadWholeFile("BIG.SR");
    // More than the bare index proves that the first piece was written; less than the expected
    // size proves that the longer old file was cut.
    ASSERT_GT(sr.size(), 12u);
    ASSERT_LT(sr.size(), expected.size());
    EXPECT_EQ(sr.substr(0, 12), std::string(12, '\0')); // the index is written only when built
    // The items written so far must already be right. The comparison skips the index, which is
    // filled in `expected` but still zero in the file.
    EXPECT_TRUE(std::memcmp(sr.data() + 12, expected.data() + 12, sr.size() - 12) == 0);
}

TEST_F(BuildSRFileTest, MappedOldFileThatCannotShrinkStaysWhole)
{
    // Another program has the old SR file mapped: it cannot be cut shorter,
    // and the new file would be shorter. The build fails before writing
    // over anything.
    std::string input;
    for (int r = 0; r < 300; ++r)
        input += Record("01", "02", "TEXT", "  ", "03", "SKIPPED");
    WriteWholeFile("HOST.IN", input);
    WriteWholeFile("KEEP.$", "k");
    // One item per record gives 12 + 300 x 35 = 10512 bytes; the old file is 5000 longer, so the
    // build has to shorten it.
    const std::string old(SrFileByTheRule(input).size() + 5000, '\x5A');
    WriteWholeFile("OUT.SR", old);
    // Sharing for writing lets the library open the file, so it is the mapping that stops the
    // build and not a sharing error.
    HANDLE file = CreateFileA("OUT.SR", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(BuildSRFile(nullptr, "HOST.IN", "OUT.SR"), 0);
    EXPECT_EQ(std::memcmp(view, old.data(), old.size()), 0);
    UnmapViewOfFile(view);
    // The file counts as mapped until both the view and the mapping are released; only then can
    // the second build below shorten it.
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(ReadWholeFile("OUT.SR"), old);
    EXPECT_TRUE(FileExists("KEEP.$"));
    // Unmapped, it is built.
    EXPECT_EQ(BuildSRFile(nullptr, "HOST.IN", "OUT.SR"), 1);
    EXPECT_EQ(ReadWholeFile("OUT.SR").size(), SrFileByTheRule(input).size());
}

// The input is good, so only the output's missing directory can fail. The report must carry the
// caller's window as owner, the output's name and the system's error code, and the "*.$" files
// stay.
TEST_F(BuildSRFileTest, OutputThatCannotBeCreatedIsReportedAndNothingIsTouched)
{
    WriteWholeFile("HOST.IN", Record("01", "01", "A", "02", "02", "B"));
    WriteWholeFile("KEEP.$", "k");
    HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    OpenErrorSpy spy;
    ASSERT_TRUE(spy.Installed());
    // A message box holds up its caller until it is answered, so this must exist before the build
    // that raises one.
    MessageBoxCloser boxes;
    EXPECT_EQ(BuildSRFile(owner, "HOST.IN", "NODIR\\SR.DAT"), 0);
    ASSERT_EQ(spy.calls.size(), 1u);
    EXPECT_EQ(spy.calls[0].owner, owner);
    EXPECT_EQ(spy.calls[0].templateId, 605u);
    EXPECT_EQ(spy.calls[0].fileName, "NODIR\\SR.DAT");
    EXPECT_EQ(spy.calls[0].errorCode, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(spy.calls[0].style, 0x1030u);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // Only the start is compared, since the rest is the reason for the failure. rfind with
    // position 0 matches at the beginning or not at all.
    EXPECT_EQ(boxes.boxes()[0].text.rfind("CANNOT OPEN NODIR\\SR.DAT FOR WRITING REASON: ", 0), 0u) << boxes.boxes()[0].text;
    DestroyWindow(owner);
    EXPECT_TRUE(FileExists("KEEP.$"));
    EXPECT_EQ(ReadWholeFile("HOST.IN").size(), 80u);
}

TEST_F(BuildSRFileTest, InputThatCannotBeOpenedIsReportedAndTheOutputKept)
{
    WriteWholeFile("KEEP.$", "k");
    WriteWholeFile("OLD.SR", "previous contents");
    OpenErrorSpy spy;
    ASSERT_TRUE(spy.Installed());
    MessageBoxCloser boxes;
    // An existing output keeps what it holds; a missing one is left empty.
    EXPECT_EQ(BuildSRFile(nullptr, "MISSING.IN", "OLD.SR"), 0);
    // The output is opened before the input, which is why a missing output exists, empty, after
    // this failure. An existing one is not cut when it is opened, so OLD.SR keeps its text.
    EXPECT_EQ(BuildSRFile(nullptr, "MISSING.IN", "NEW.SR"), 0);
    ASSERT_EQ(spy.calls.size(), 2u);
    for (const OpenErrorCall& call : spy.calls) {
        EXPECT_EQ(call.templateId, 606u);
        EXPECT_EQ(call.fileName, "MISSING.IN");
        EXPECT_EQ(call.errorCode, ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(call.style, 0x1030u);
    }
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text.rfind("CANNOT OPEN MISSING.IN FOR READING REASON: ", 0), 0u) << boxes.boxes()[1].text;
    EXPECT_EQ(ReadWholeFile("OLD.SR"), "previous contents");
    EXPECT_TRUE(FileExists("NEW.SR"));
    EXPECT_EQ(ReadWholeFile("NEW.SR"), "");
    EXPECT_TRUE(FileExists("KEEP.$"));
}

// Some ways of opening a file also look in the program's own directory. The input is placed there,
// and the build must still fail; this needs a working directory other than the program's.
TEST_F(BuildSRFileTest, InputIsLookedForInTheCurrentDirectoryOnly)
{
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    // Keeps everything up to and including the last backslash of the program's path and adds the
    // file name.
    std::string beside = std::string(program).substr(0, std::string(program).find_last_of('\\') + 1) + "SRTEST.IN";
    WriteWholeFile(beside, Record("01", "01", "A", "02", "02", "B"));
    OpenErrorSpy spy;
    MessageBoxCloser boxes;
    EXPECT_EQ(BuildSRFile(nullptr, "SRTEST.IN", "OUT.SR"), 0);
    EXPECT_EQ(spy.calls.size(), 1u);
    // SetUp clears only the working directory, so this file has to be removed here.
    DeleteFileA(beside.c_str());
}

TEST_F(BuildSRFileTest, DollarFileThatCannotBeDeletedStaysSilently)
{
    WriteWholeFile("HOST.IN", Record("01", "01", "A", "02", "02", "B"));
    WriteWholeFile("HELD.$", "h");
    // Without FILE_SHARE_DELETE, nobody can delete the file while this handle is open. The build
    // must still answer 1 and show no box.
    HANDLE held = CreateFileA("HELD.$", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    MessageBoxCloser boxes;
    EXPECT_EQ(BuildSRFile(nullptr, "HOST.IN", "SR.DAT"), 1);
    CloseHandle(held);
    EXPECT_TRUE(FileExists("HELD.$"));
    // One record with two used halves: 82 bytes.
    EXPECT_EQ(ReadWholeFile("SR.DAT").size(), 12u + 2 * 35);
    EXPECT_TRUE(boxes.boxes().empty());
}
