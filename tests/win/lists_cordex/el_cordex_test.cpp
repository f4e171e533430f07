// The EL file's use of the service library, against a recording CORDEX.DLL:
// the unique name of a new file and the report of a failed open.
#include <gtest/gtest.h>

#include "kwil.h"
#include "record_chain.h"

namespace {

// Splits the log at its line ends; text after the last line end would be dropped. No log at all
// gives an empty list.
std::vector<std::string> CordexCalls()
{
    std::vector<std::string> lines;
    std::string all = ReadWholeFile("cordex.log"), line;
    for (char c : all) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// Formats the handle with %p as the recording library does, so the expected line matches its text.
std::string Owner(HWND owner)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(owner));
    return text;
}

class ElCordex : public ::testing::Test {
protected:
    RecordChain chain;
    // Not a real window: the value only has to turn up unchanged in the log.
    HWND owner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));

    void SetUp() override
    {
        RemoveFile("cordex.log");
        // A null value deletes the variable, which makes the recording library fall back to
        // numbered stems.
        SetEnvironmentVariableA("CORDEX_TEST_STEM", nullptr);
        chain.fill('j', {"CC", "AA", "BB"});
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("CORDEX_TEST_STEM", nullptr);
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA("*.EL", &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                // Tests leave both files and directories with this ending, so both removals are
                // tried on each name. A leftover EL0001.EL would make the next test's first name
                // EL0002.
                RemoveFile(found.cFileName);
                RemoveDirectoryA(found.cFileName);
            } while (FindNextFileA(h, &found));
            FindClose(h);
        }
    }
};

TEST_F(ElCordex, FirstCallNamesAndCreatesTheFile)
{
    // A stale count: creating the file must reset it before the first list is added, so 1 is
    // expected and not 13.
    chain.list()->elListCount = 12;
    EXPECT_EQ(CatEL(owner, chain.list()), 1);
    EXPECT_STREQ(chain.list()->elBaseName, "EL0001");
    EXPECT_EQ(chain.list()->elListCount, 1);
    std::string bytes = ReadWholeFile("EL0001.EL");
    // A header of 120 bytes, then 13 bytes for each 12-byte entry: 120 + 3 * 13 = 159. The
    // header's first number is the offset of the first list, 120, and the rest is still zero.
    ASSERT_EQ(bytes.size(), 159u);
    EXPECT_EQ(Le32At(bytes, 0), 120u);
    EXPECT_EQ(bytes.substr(4, 116), std::string(116, '\0'));

    EXPECT_EQ(CatEL(owner, chain.list()), 1);
    bytes = ReadWholeFile("EL0001.EL");
    // The second call appends another 39 bytes and notes their start, 159, in the next header
    // slot.
    EXPECT_EQ(bytes.size(), 198u);
    EXPECT_EQ(Le32At(bytes, 4), 159u);
    // One request for two calls: the second call reuses the name kept in elBaseName.
    EXPECT_EQ(CordexCalls(), (std::vector<std::string>{"GetUniqueFileName EL -> EL0001"}));

    // A second list gets a name of its own.
    RecordChain other;
    other.fill('k', {"K1"});
    EXPECT_EQ(CatEL(owner, other.list()), 1);
    EXPECT_STREQ(other.list()->elBaseName, "EL0002");
}

TEST_F(ElCordex, FailedOpenIsReportedForWriting)
{
    // A name already in the header means that no new one is requested. The directory of that name
    // makes the open fail, and the list count stays at 4.
    std::strcpy(chain.list()->elBaseName, "LSTB");
    chain.list()->elListCount = 4;
    ASSERT_TRUE(CreateDirectoryA("LSTB.EL", nullptr));
    EXPECT_EQ(CatEL(owner, chain.list()), 0);
    EXPECT_EQ(CordexCalls(), (std::vector<std::string>{
                                 "ShowOpenFileError owner=" + Owner(owner) + " error=set id=605 file=LSTB.EL style=4144 cursor=wait"}));
    EXPECT_EQ(chain.list()->elListCount, 4);

    // A missing file is not created again: it must exist.
    RemoveDirectoryA("LSTB.EL");
    // Clears the first report, so the count below covers the second call alone.
    RemoveFile("cordex.log");
    EXPECT_EQ(CatEL(owner, chain.list()), 0);
    EXPECT_FALSE(FileExists("LSTB.EL"));
    EXPECT_EQ(CordexCalls().size(), 1u);
}

TEST_F(ElCordex, FailedCreationKeepsTheNewName)
{
    // The stem and the zeroed count are stored before the file is created, so both remain after
    // the failure.
    SetEnvironmentVariableA("CORDEX_TEST_STEM", "BUSY");
    ASSERT_TRUE(CreateDirectoryA("BUSY.EL", nullptr));
    chain.list()->elListCount = 3;
    EXPECT_EQ(CatEL(owner, chain.list()), 0);
    EXPECT_STREQ(chain.list()->elBaseName, "BUSY");
    EXPECT_EQ(chain.list()->elListCount, 0);
    EXPECT_EQ(CordexCalls(), (std::vector<std::string>{
                                 "GetUniqueFileName EL -> BUSY",
                                 "ShowOpenFileError owner=" + Owner(owner) + " error=set id=605 file=BUSY.EL style=4144 cursor=wait"}));
    RemoveDirectoryA("BUSY.EL");
}

TEST_F(ElCordex, UnusableNamesAreRefused)
{
    for (const std::string& stem : {std::string(), std::string(77, 'N')}) {
        // Starts a new log for each stem, so exactly one line is expected each time.
        RemoveFile("cordex.log");
        SetEnvironmentVariableA("CORDEX_TEST_STEM", stem.empty() ? "" : stem.c_str());
        RecordChain c;
        c.fill('j', {"A"});
        EXPECT_EQ(CatEL(owner, c.list()), 0) << stem.size();
        EXPECT_EQ(c.list()->elBaseName[0], '\0');
        EXPECT_EQ(CordexCalls().size(), 1u); // the name was asked for, nothing reported
    }
    // The longest stem whose path fits the header is taken (whether the
    // open then succeeds depends on the full path's length for OpenFile).
    SetEnvironmentVariableA("CORDEX_TEST_STEM", std::string(76, 'N').c_str());
    CatEL(owner, chain.list());
    EXPECT_EQ(std::string(chain.list()->elBaseName), std::string(76, 'N'));
    SetEnvironmentVariableA("CORDEX_TEST_STEM", std::string(20, 'N').c_str());
    RecordChain c;
    c.fill('j', {"A"});
    EXPECT_EQ(CatEL(owner, c.list()), 1);
    // One entry: 120 + 13 = 133 bytes.
    EXPECT_EQ(ReadWholeFile(std::string(20, 'N') + ".EL").size(), 133u);
}

// Too many entries and an unsuitable kind are both turned down before a name is requested, so the
// log stays empty.
TEST_F(ElCordex, RefusalsComeBeforeTheServiceLibrary)
{
    RecordChain big;
    big.fill('j', NumberedEntries(4000));
    EXPECT_EQ(CatEL(owner, big.list()), 0);
    RecordChain map;
    map.fill('d', {"D"});
    EXPECT_EQ(CatEL(owner, map.list()), 0);
    EXPECT_TRUE(CordexCalls().empty());
}

} // namespace
