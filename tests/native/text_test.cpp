#include <gtest/gtest.h>

#include "core/model/text.h"

TEST(TrimBlanks, Cases)
{
    struct { const char* in; const char* out; } cases[] = {
        {"  AB  ", "AB"}, {"A", "A"}, {"   ", ""}, {"", ""}, {"AB\xC9", "AB"}, {"\tA", "\tA"},
    };
    for (auto& c : cases) {
        char buf[16];
        strcpy(buf, c.in);
        EXPECT_EQ(TrimBlanks(buf), (int)strlen(c.out)) << c.in;
        EXPECT_STREQ(buf, c.out);
    }
}
