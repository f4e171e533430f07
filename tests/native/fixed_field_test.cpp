/*
 * Checks the helpers that move text and numbers in and out of fixed-width fields, which need not
 * end in a zero, and a small table that maps values to button ids and back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/model/button_table.h"
#include "core/model/fixed_field.h"

using namespace kwil::core;

TEST(CopyField, StopsAtZeroOrWidth)
{
    struct { std::string field; int width; const char* out; } cases[] = {
        {std::string("AB\0CD", 5), 5, "AB"},
        {"ABCDE", 5, "ABCDE"},  // no terminator: exactly the width
        {"ABCDEFG", 3, "ABC"},
        {std::string("\0AB", 3), 3, ""},
    };
    for (const auto& c : cases) {
        char out[16];
        // The fill makes a missing terminator show up, as x would follow the copied text.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(CopyField(c.field.data(), c.width, out), static_cast<int>(std::strlen(c.out)));
        EXPECT_STREQ(out, c.out);
    }
}

TEST(PadField, WritesExactlyTheWidth)
{
    char field[8];
    std::memset(field, 'x', sizeof field);
    PadField(field, 6, "PAY", ' ');
    EXPECT_EQ(std::string(field, 8), "PAY   xx");
    // Works on the field the first call left: four bytes are written, and the two blanks behind
    // them stay.
    PadField(field, 4, "PAYROLL", '\0');
    EXPECT_EQ(std::string(field, 8), "PAYR  xx");
    PadField(field, 3, nullptr, '\0');
    EXPECT_EQ(std::string(field, 3), std::string(3, '\0'));
}

TEST(FieldNumber, ConvertsExactlyCountCharacters)
{
    // Conversion ends at the count, at a zero or at the first character that is no digit, so 9X9
    // gives 9. The eleven nines give only nine of them, a value that still fits an int.
    struct { const char* text; int count; int value; } cases[] = {
        {"20261225", 4, 2026}, {"1225", 2, 12}, {"08:30", 2, 8}, {" 7", 2, 7},   {"-5", 2, -5},
        {"+9", 2, 9},          {"ab", 2, 0},    {"", 4, 0},      {"9X9", 3, 9}, {"11", 1, 1},
        {"0", 1, 0},           {"9", 1, 9},     {"99999999999", 11, 999999999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldNumber(c.text, c.count), c.value) << c.text << " " << c.count;
    EXPECT_EQ(FieldNumber(nullptr, 4), 0);
}

TEST(ButtonTable, BothWays)
{
    enum class Pick { A, B, None };
    constexpr ButtonChoice<Pick> table[] = {{Pick::A, 404}, {Pick::B, 405}};
    EXPECT_EQ(ButtonOf(table, Pick::B), 405);
    // A value without a row gives button 0; the other direction returns the fallback passed by the
    // caller.
    EXPECT_EQ(ButtonOf(table, Pick::None), 0);
    EXPECT_EQ(ValueOf(table, 404, Pick::None), Pick::A);
    EXPECT_EQ(ValueOf(table, 406, Pick::None), Pick::None);
}
