#include <gtest/gtest.h>

#include "kwil.h"

TEST(Language, StartsEnglishAndLoadsTwins)
{
    EXPECT_EQ(GetLanguage(), 1);
    char buf[80] = {};
    EXPECT_EQ(MyLoadString(300, buf, 0), 5);
    EXPECT_STREQ(buf, "READY");
    EXPECT_EQ(SetLanguage(0x102), 2);
    EXPECT_EQ(MyLoadString(300, buf, 0), 4);
    EXPECT_STREQ(buf, "Pr\xEAt");
    SetLanguage(1);
}
