// The EL file's use of the service library, against the recording
// CORDEX.DLL: the unique name of a new file and the report of a failed open.
#include <gtest/gtest.h>

#include "kwil.h"
#include "record_chain.h"
#include "scratch_files.h"
#include "recording_cordex.h"

namespace {

constexpr DWORD kCannotOpenForWriting = 605;
constexpr DWORD kErrorStyle = 4144; // system-modal, exclamation icon

class ElCordex : public ::testing::Test {
protected:
    RecordChain chain;
    HWND owner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    CordexRecordingData* rec = nullptr;

    void SetUp() override
    {
        rec = CordexRecording();
        ASSERT_NE(rec, nullptr) << "not the recording CORDEX.DLL";
        ResetCordexRecording();
        chain.fill('j', {"CC", "AA", "BB"});
    }
    // The call asked for a name with the prefix "EL" and was given `stem`.
    void ExpectNameCall(int i, const char* stem)
    {
        const CordexCall& call = rec->calls[i];
        EXPECT_EQ(call.function, kGetUniqueFileName) << i;
        EXPECT_STREQ(call.text, "EL") << i;
        EXPECT_STREQ(call.out, stem) << i;
    }
    // The call reported a failed open of `file` for writing, under the hourglass.
    void ExpectOpenReport(int i, const char* file)
    {
        const CordexCall& call = rec->calls[i];
        EXPECT_EQ(call.function, kShowOpenFileError) << i;
        EXPECT_EQ(call.owner, owner) << i;
        EXPECT_TRUE(call.hasRecord && call.record.nErrCode != 0) << i;
        EXPECT_EQ(call.args[0], kCannotOpenForWriting) << i;
        EXPECT_STREQ(call.text, file) << i;
        EXPECT_EQ(call.args[1], kErrorStyle) << i;
        EXPECT_TRUE(call.waitCursor) << i;
    }
    void TearDown() override
    {
        ResetCordexRecording();
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA("*.EL", &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                RemoveFile(found.cFileName);
                RemoveDirectoryA(found.cFileName);
            } while (FindNextFileA(h, &found));
            FindClose(h);
        }
    }
};

TEST_F(ElCordex, FirstCallNamesAndCreatesTheFile)
{
    SetCordexStem("EL0001");
    chain.list()->elListCount = 12;
    EXPECT_EQ(CatEL(owner, chain.list()), 1);
    EXPECT_STREQ(chain.list()->elBaseName, "EL0001");
    EXPECT_EQ(chain.list()->elListCount, 1);
    std::string bytes = ReadWholeFile("EL0001.EL");
    ASSERT_EQ(bytes.size(), 159u);
    EXPECT_EQ(Le32At(bytes, 0), 120u);
    EXPECT_EQ(bytes.substr(4, 116), std::string(116, '\0'));

    EXPECT_EQ(CatEL(owner, chain.list()), 1);
    bytes = ReadWholeFile("EL0001.EL");
    EXPECT_EQ(bytes.size(), 198u);
    EXPECT_EQ(Le32At(bytes, 4), 159u);
    ASSERT_EQ(rec->count, 1);
    ExpectNameCall(0, "EL0001");

    // A second list gets a name of its own.
    SetCordexStem("EL0002");
    RecordChain other;
    other.fill('k', {"K1"});
    EXPECT_EQ(CatEL(owner, other.list()), 1);
    EXPECT_STREQ(other.list()->elBaseName, "EL0002");
    ASSERT_EQ(rec->count, 2);
    ExpectNameCall(1, "EL0002");
}

TEST_F(ElCordex, FailedOpenIsReportedForWriting)
{
    std::strcpy(chain.list()->elBaseName, "LSTB");
    chain.list()->elListCount = 4;
    ASSERT_TRUE(CreateDirectoryA("LSTB.EL", nullptr));
    EXPECT_EQ(CatEL(owner, chain.list()), 0);
    ASSERT_EQ(rec->count, 1);
    ExpectOpenReport(0, "LSTB.EL");
    EXPECT_EQ(chain.list()->elListCount, 4);

    // A missing file is not created again: it must exist.
    RemoveDirectoryA("LSTB.EL");
    ResetCordexRecording();
    EXPECT_EQ(CatEL(owner, chain.list()), 0);
    EXPECT_FALSE(FileExists("LSTB.EL"));
    EXPECT_EQ(rec->count, 1);
}

TEST_F(ElCordex, FailedCreationKeepsTheNewName)
{
    SetCordexStem("BUSY");
    ASSERT_TRUE(CreateDirectoryA("BUSY.EL", nullptr));
    chain.list()->elListCount = 3;
    EXPECT_EQ(CatEL(owner, chain.list()), 0);
    EXPECT_STREQ(chain.list()->elBaseName, "BUSY");
    EXPECT_EQ(chain.list()->elListCount, 0);
    ASSERT_EQ(rec->count, 2);
    ExpectNameCall(0, "BUSY");
    ExpectOpenReport(1, "BUSY.EL");
    RemoveDirectoryA("BUSY.EL");
}

TEST_F(ElCordex, UnusableNamesAreRefused)
{
    for (const std::string& stem : {std::string(), std::string(77, 'N')}) {
        ResetCordexRecording();
        SetCordexStem(stem.c_str());
        RecordChain c;
        c.fill('j', {"A"});
        EXPECT_EQ(CatEL(owner, c.list()), 0) << stem.size();
        EXPECT_EQ(c.list()->elBaseName[0], '\0');
        EXPECT_EQ(rec->count, 1); // the name was asked for, nothing reported
    }
    // The longest stem whose path fits the header is taken (whether the
    // open then succeeds depends on the full path's length for OpenFile).
    SetCordexStem(std::string(76, 'N').c_str());
    CatEL(owner, chain.list());
    EXPECT_EQ(std::string(chain.list()->elBaseName), std::string(76, 'N'));
    SetCordexStem(std::string(20, 'N').c_str());
    RecordChain c;
    c.fill('j', {"A"});
    EXPECT_EQ(CatEL(owner, c.list()), 1);
    EXPECT_EQ(ReadWholeFile(std::string(20, 'N') + ".EL").size(), 133u);
}

TEST_F(ElCordex, RefusalsComeBeforeTheServiceLibrary)
{
    RecordChain big;
    big.fill('j', NumberedEntries(4000));
    EXPECT_EQ(CatEL(owner, big.list()), 0);
    RecordChain map;
    map.fill('d', {"D"});
    EXPECT_EQ(CatEL(owner, map.list()), 0);
    EXPECT_EQ(rec->count, 0);
}

} // namespace
