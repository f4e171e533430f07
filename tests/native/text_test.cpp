/*
 * Pins down the edge cases of three text helpers: trimming a string in place, blanking a
 * fixed-length field and building a template's name for a language.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/model/text.h"

using namespace kwil::core;

TEST(TrimBlanks, TrailingControlsAndHighBytesGoLeadingBlanksGo)
{
    struct { const char* in; const char* out; } cases[] = {
        {"  AB  ", "AB"},   {"A", "A"},         {"   ", ""},         {"", ""},
        {"AB\xC9", "AB"},   {"\tA", "\tA"},     {"A B \r\n", "A B"}, {" \xE9", ""},
        {"  PAY", "PAY"},   {"X\x01\x80 ", "X"},
    };
    for (auto& c : cases) {
        char buf[16];
        std::strcpy(buf, c.in);
        EXPECT_EQ(TrimBlanks(buf), static_cast<int>(std::strlen(c.out))) << c.in;
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

TEST(BlankFill, ReplacesZeroAndHighBytesOverExactLength)
{
    // Six bytes are covered: the two zeros and the high byte become blanks, while the zero at
    // index 6 lies past the length and stays.
    char field[8] = {'A', 'B', 0, 0, '\xE9', 'D', 0, 'Z'};
    EXPECT_EQ(BlankFill(field, 6), 1);
    EXPECT_EQ(std::string(field, 8), std::string("AB   D\0Z", 8)); // bytes past the length untouched
    EXPECT_EQ(BlankFill(nullptr, 6), 0);
    EXPECT_EQ(BlankFill(field, 0), 0);
    EXPECT_EQ(BlankFill(field, -1), 0);
}

TEST(BuildTemplateName, LanguagesAndLimits)
{
    char out[64];
    ASSERT_EQ(BuildTemplateName("HOST_INFO", 1, out), 1);
    EXPECT_STREQ(out, "HOST_INFO");
    ASSERT_EQ(BuildTemplateName("HOST_INFO", 2, out), 1);
    EXPECT_STREQ(out, "HOST_INFO_F");
    EXPECT_EQ(BuildTemplateName("HOST_INFO", 3, out), 0);
    EXPECT_EQ(BuildTemplateName("HOST_INFO", 0, out), 0);
    // 61 characters, the two of _F and the terminator fill the 64 bytes exactly. With 62 the
    // French form would need 65, while language 1 adds nothing and still fits.
    std::string longest(61, 'N');
    EXPECT_EQ(BuildTemplateName(longest.c_str(), 2, out), 1);
    EXPECT_EQ(std::strlen(out), 63u);
    std::string tooLong(62, 'N');
    EXPECT_EQ(BuildTemplateName(tooLong.c_str(), 2, out), 0);
    EXPECT_EQ(BuildTemplateName(tooLong.c_str(), 1, out), 1);
}
