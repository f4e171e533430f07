// The library core through its exports: language, catalog loads, templates.
#include <gtest/gtest.h>

#include <cstring>

#include "kwil.h"

namespace {
struct EnglishAfter : ::testing::Test {
    void TearDown() override { SetLanguage(KWIL_ENGLISH); }
};
} // namespace

// Runs first in this program: nothing has set the language yet.
TEST(LanguageStart, IsEnglishWithoutAnyCall)
{
    EXPECT_EQ(GetLanguage(), 1);
    char buf[80] = {};
    EXPECT_EQ(MyLoadString(300, buf, 0), 5);
    EXPECT_STREQ(buf, "READY");
}

TEST_F(EnglishAfter, SetLanguageKeepsTheLowByte)
{
    EXPECT_EQ(SetLanguage(0x102), 2);
    EXPECT_EQ(GetLanguage(), 2);
    char buf[80] = {};
    EXPECT_EQ(MyLoadString(300, buf, 0), 4);
    EXPECT_STREQ(buf, "Pr\xEAt");
    EXPECT_EQ(SetLanguage(0xFF), 0xFF);
    EXPECT_EQ(GetLanguage(), 0xFF);
}

TEST_F(EnglishAfter, UnknownLanguageFailsAndTouchesNothing)
{
    SetLanguage(3);
    EXPECT_EQ(GetLanguage(), 3);
    char buf[80];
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
    EXPECT_EQ(MyLoadString(300, buf, 4), 3);
    EXPECT_STREQ(buf, "REA");
    EXPECT_EQ(buf[4], 'x');
}
