// The file inspector run as a support person runs it (kwilfile.exe beside
// the library) on the files the library's exports write, on damaged copies,
// and on the network map the demo client shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kwil.h"
#include "map_text.h"
#include "record_chain.h"
#include "scratch_files.h"

namespace {

std::string BesideMe(const char* name)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of('\\') + 1) + name;
}

// Runs kwilfile.exe with the arguments; its exit status, and what it printed
// on both streams in *out.
int RunKwilfile(const std::string& arguments, std::string* out)
{
    // TRUE makes both pipe ends inheritable; the child can write to its end only if it inherits
    // the handle.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return -1;
    // The read end stays with this process alone.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::string command = "\"" + BesideMe("kwilfile.exe") + "\" " + arguments;
    // CreateProcessA takes a pointer to non-const characters, so the command goes into a writable
    // buffer with its own terminating null.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    // This process has to give up its write end before it reads. ReadFile reports the end of a
    // pipe only when the last write handle is closed, so with this one open the loop below would
    // never finish.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return -1;
    }
    // The output is drained before the wait. A pipe holds a limited amount, and a child that
    // filled it would block in its write while this side waited for it to exit.
    out->clear();
    char buffer[4096];
    DWORD got;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        out->append(buffer, got);
    CloseHandle(readEnd);
    // A child still running after 30 seconds yields STILL_ACTIVE (259) as its code, which matches
    // none of the statuses 0, 1 and 2 that the tests expect.
    WaitForSingleObject(pi.hProcess, 30000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return static_cast<int>(code);
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// Host records of two items each (type, number, 32 text bytes).
std::string SrRecords()
{
    // Each record is 4 + 36 + 36 + 4 = 80 bytes, an item being 2 of type, 2 of number and 32 of
    // text.
    auto record = [](const char* t1, const char* t2) {
        return std::string("PRFX") + t1 + "01" + Padded("FIRST", 32) + t2 + "02" + Padded("SECOND", 32) + "TAIL";
    };
    return record("01", "01") + record("02", "  ") + record("03", "03");
}

class KwilfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests share these names, so whatever an earlier test or an aborted run left is
        // removed first.
        for (const char* f : {"SORT0", "SORT1", "RECORDS.DAT", "LIST.SR", "BAD.SR"})
            RemoveFile(f);
    }
};

TEST_F(KwilfileTest, FilesTheLibraryWritesAreSound)
{
    RecordChain chain;
    chain.fill('j', {"PAYROLL", "ACCOUNTS", "BILLING", "ZETA", "ALPHA", "MIDDLE", "NINTH"});
    ASSERT_EQ(CatEL(nullptr, chain.list()), 1);
    ASSERT_EQ(CatEL(nullptr, chain.list()), 1);
    // The base name is read from the list after CatEL has run, because the file on disk goes by
    // the name the list then holds.
    const std::string el = std::string(chain.list()->elBaseName) + ".EL";
    // The three sort calls depend on their order: the pointers are gathered, then sorted by
    // 12-byte entries, then written. CopySortDataToFile is given no list and works on what the two
    // calls before it left.
    const int n = BuildPointerArray(chain.list());
    ASSERT_EQ(n, 7);
    CombSortList(12, n);
    ASSERT_EQ(CopySortDataToFile("SORT0", 0, 12), 1);
    WriteWholeFile("RECORDS.DAT", SrRecords());
    ASSERT_EQ(BuildSRFile(nullptr, "RECORDS.DAT", "LIST.SR"), 1);

    std::string out;
    EXPECT_EQ(RunKwilfile("check " + el + " SORT0 LIST.SR", &out), 0) << out;
    EXPECT_EQ(Count(out, ": sound ("), 3u) << out;
    // Two CatEL calls made two snapshots, and each takes one slot of the index at the head of the
    // EL file.
    EXPECT_NE(out.find("2 of 30 index slots used"), std::string::npos) << out;

    EXPECT_EQ(RunKwilfile("show --kind j SORT0", &out), 0) << out;
    EXPECT_NE(out.find("7 entries, in ascending order"), std::string::npos) << out;
    EXPECT_LT(out.find("\"ACCOUNTS    \""), out.find("\"ZETA        \"")) << out;
    EXPECT_EQ(RunKwilfile("show LIST.SR --json", &out), 0) << out;
    EXPECT_NE(out.find("\"format\":\"sr\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"sound\":true"), std::string::npos) << out;
    RemoveFile(el);
}

TEST_F(KwilfileTest, DamageAndUnreadableFilesSetTheExitStatus)
{
    // E2 stands before E1, so the order breaks at the second entry, which starts at byte 12.
    WriteWholeFile("SORT1", Padded("E2", 12) + Padded("E1", 12));
    WriteWholeFile("RECORDS.DAT", SrRecords());
    ASSERT_EQ(BuildSRFile(nullptr, "RECORDS.DAT", "LIST.SR"), 1);
    std::string sr = ReadWholeFile("LIST.SR");
    // An SR file is a 12-byte header followed by 35-byte items, so the second item starts at 12 +
    // 35 = 47, the offset the message must give.
    sr[12 + 35] = 9;  // the second item's type
    WriteWholeFile("BAD.SR", sr);

    std::string out;
    EXPECT_EQ(RunKwilfile("check SORT1", &out), 1) << out;
    EXPECT_NE(out.find("SORT1: offset 12: order:"), std::string::npos) << out;
    EXPECT_EQ(RunKwilfile("check --as sr BAD.SR", &out), 1) << out;
    EXPECT_NE(out.find("BAD.SR: offset 47: item type: found 9, expected 1, 2 or 3"), std::string::npos) << out;

    // LIST.SR is sound, yet one file that cannot be read is enough for status 2. Status 1 is kept
    // for files that were read and found damaged.
    EXPECT_EQ(RunKwilfile("check LIST.SR NO_SUCH_FILE", &out), 2) << out;
    EXPECT_NE(out.find("NO_SUCH_FILE: no such file"), std::string::npos) << out;
    CreateDirectoryA("AFOLDER", nullptr);
    EXPECT_EQ(RunKwilfile("show AFOLDER", &out), 2) << out;
    EXPECT_NE(out.find("AFOLDER: is a folder"), std::string::npos) << out;
    RemoveDirectoryA("AFOLDER");
    EXPECT_EQ(RunKwilfile("check --as nothing LIST.SR", &out), 2) << out;
}

// The demo's network, laid out by the library in a real window of 800 x 600
// and by kwilfile from the same description: the same box for every node.
TEST_F(KwilfileTest, MapPictureAgreesWithTheLibrarysLayout)
{
    // The source folder is reached through drive Z:, so the test needs a system where that drive
    // shows it, as Wine's default Z: shows the root of the host's files.
    const std::string path = std::string("Z:") + KWIL_SOURCE_DIR + "/examples/acctmain.map";
    const std::string text = ReadWholeFile(path);
    ASSERT_FALSE(text.empty()) << path;
    std::vector<kwil::tools::MapLine> lines;
    std::string error;
    ASSERT_TRUE(kwil::tools::ParseMapText(text, &lines, &error)) << error;

    // A WS_POPUP window without border or caption has a client area as large as the window, so the
    // library lays out in exactly the 800x600 passed to kwilfile below.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    RecordChain chain;
    for (const auto& line : lines) {
        RecordNode* node = chain.add(line.kind);
        node->recordClass = line.recordClass;
        // The record is blanks, a 4-byte prefix and then the name from byte 4. The name gets no
        // terminating null; blanks end it.
        std::memset(node->record, ' ', 80);
        std::memcpy(node->record, "0001", 4);
        std::memcpy(node->record + 4, line.name.data(), line.name.size());
    }
    RecordList* list = chain.list();
    list->mapWindow = window;
    // Box size and window size must equal the --box and --size arguments below, or the two layouts
    // cannot agree.
    list->boxWidth = 140;
    list->boxHeight = 28;
    list->mapFlags = KWIL_MAP_WRAP;
    ASSERT_EQ(STDGraphicMap(list, nullptr), 1);
    DestroyWindow(window);

    std::string out;
    ASSERT_EQ(RunKwilfile("map \"" + path + "\" --json --size 800x600 --box 140x28 -o map.svg", &out), 0) << out;
    // The search position moves on through the output, so the i-th box in the JSON is compared
    // with the i-th node. This relies on kwilfile listing nodes in the order of the map file.
    size_t at = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        at = out.find("\"box\":[", at);
        ASSERT_NE(at, std::string::npos) << "node " << i;
        // Seven characters are the length of the text just found, which leaves the position on the
        // first number.
        at += 7;
        long box[4];
        ASSERT_EQ(std::sscanf(out.c_str() + at, "%ld,%ld,%ld,%ld", &box[0], &box[1], &box[2], &box[3]), 4);
        const LONG* expected = chain.node(i)->box;
        EXPECT_TRUE(box[0] == expected[0] && box[1] == expected[1] && box[2] == expected[2] && box[3] == expected[3])
            << lines[i].name << ": kwilfile " << box[0] << "," << box[1] << "," << box[2] << "," << box[3]
            << ", library " << expected[0] << "," << expected[1] << "," << expected[2] << "," << expected[3];
    }
    const std::string svg = ReadWholeFile("map.svg");
    EXPECT_NE(svg.find(">ACCTMAIN</text>"), std::string::npos);
    EXPECT_EQ(Count(svg, "<rect "), chain.size() + 1);  // every box and the window's client area
}

}  // namespace
