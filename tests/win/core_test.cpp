// The library core through its exports: language, catalog loads, templates.
#include <gtest/gtest.h>

#include <cstring>

#include "kwil.h"

namespace {
// The language is state of the loaded DLL and outlasts a test. Restoring it in TearDown also
// covers a test that stops at a failed assertion.
struct EnglishAfter : ::testing::Test {
    void TearDown() override { SetLanguage(KWIL_ENGLISH); }
};
} // namespace

// Runs first in this program: nothing has set the language yet.
TEST(LanguageStart, IsEnglishWithoutAnyCall)
{
    EXPECT_EQ(GetLanguage(), 1);
    char buf[80] = {};
    // A size of 0 sets no limit here: the whole text comes back, and the result is its length
    // without the terminator.
    EXPECT_EQ(MyLoadString(300, buf, 0), 5);
    EXPECT_STREQ(buf, "READY");
}

TEST_F(EnglishAfter, SetLanguageKeepsTheLowByte)
{
    // 0x102 is cut to 0x02, and the call returns the value it kept.
    EXPECT_EQ(SetLanguage(0x102), 2);
    EXPECT_EQ(GetLanguage(), 2);
    char buf[80] = {};
    EXPECT_EQ(MyLoadString(300, buf, 0), 4);
    EXPECT_STREQ(buf, "Pr\xEAt");
    // No check against the known languages is made, and the byte comes back as 255, not as -1.
    EXPECT_EQ(SetLanguage(0xFF), 0xFF);
    EXPECT_EQ(GetLanguage(), 0xFF);
}

TEST_F(EnglishAfter, UnknownLanguageFailsAndTouchesNothing)
{
    SetLanguage(3);
    EXPECT_EQ(GetLanguage(), 3);
    char buf[80];
    // The filler shows whether a failed load wrote even a terminator.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(MyLoadString(300, buf, 0), 0);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(GetTemplateMessage(nullptr, 300, 0, buf), 0);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(ShowTemplateMessage(nullptr, 300, 0, 0, 0), 0);
}

TEST(Catalog, NullBufferAndMissingEntries)
{
    char buf[80];
    EXPECT_EQ(MyLoadString(300, nullptr, 0), 0);
    EXPECT_EQ(GetTemplateMessage(nullptr, 300, 0, nullptr), 0);
    EXPECT_EQ(MyLoadString(1426, buf, 0), 0);
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(GetTemplateMessage(nullptr, 1426, 0, buf), 0);
    EXPECT_EQ(buf[0], 'x'); // a missing template leaves the buffer alone
    EXPECT_EQ(ShowTemplateMessage(nullptr, 1426, 0, 0, 0), 0);
}

TEST(Catalog, SmallBufferIsCutAndTerminated)
{
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // The size counts the terminator: 4 gives three letters and a zero in buf[3], so buf[4] keeps
    // its filler.
    EXPECT_EQ(MyLoadString(300, buf, 4), 3);
    EXPECT_STREQ(buf, "REA");
    EXPECT_EQ(buf[4], 'x');
}

TEST(Catalog, IdsBeyondTheStringTableLoadNothing)
{
    // 65836 and 55836 + 10000 share their low word with 300 and 10300;
    // -9700 + 10000 is 300.
    struct { int language; int id; } cases[] = {{1, 65836}, {2, 55836}, {1, 0}, {1, -65236},
                                                {2, -10000}, {2, -9700}, {2, 0x7FFFFFFF}};
    // French ids are looked up 10000 higher, so -10000 arrives at 0 and 0x7FFFFFFF would overflow
    // int. In English, -65236 has the low word 300, so an id cut to 16 bits would wrongly find
    // READY.
    for (auto c : cases) {
        SetLanguage(c.language);
        char buf[80];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(MyLoadString(c.id, buf, 0), 0) << c.language << ": " << c.id;
        EXPECT_EQ(buf[0], 'x');
        EXPECT_EQ(GetTemplateMessage(nullptr, c.id, 0, buf), 0);
    }
    SetLanguage(KWIL_ENGLISH);
}

TEST(EntryPoint, ReasonsAndResults)
{
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    ASSERT_TRUE(kwil);
    // The loader has attached the DLL already; these direct calls check that the process reasons
    // give 1 and the thread reasons 0.
    EXPECT_EQ(DllEntryPoint(kwil, DLL_PROCESS_ATTACH, nullptr), 1);
    EXPECT_EQ(DllEntryPoint(kwil, DLL_PROCESS_DETACH, nullptr), 1);
    EXPECT_EQ(DllEntryPoint(kwil, DLL_THREAD_ATTACH, nullptr), 0);
    EXPECT_EQ(DllEntryPoint(kwil, DLL_THREAD_DETACH, nullptr), 0);
    // Attach kept the module: its resources and its edit class still serve.
    char buf[80] = {};
    EXPECT_EQ(MyLoadString(300, buf, 0), 5);
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(kwil, "KWILEDIT", &wc));
}
