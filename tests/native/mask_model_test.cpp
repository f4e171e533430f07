// The masked-edit text model of the host stand-ins (its own library, apart
// from KWIL's model).
#include <gtest/gtest.h>

#include "mask_model.h"

using hostenv::MaskModel;

namespace {
// Types every character of keys from the caret; returns what was accepted.
std::string TypeAll(MaskModel& m, size_t& caret, const std::string& keys)
{
    std::string accepted;
    for (char c : keys)
        if (m.type(caret, c))
            accepted += c;
    return accepted;
}
} // namespace

TEST(MaskModel, StartsWithLiteralsAndEmptySlots)
{
    MaskModel date("####-##-##");
    EXPECT_EQ(date.text('_'), "____-__-__");
    EXPECT_EQ(date.value(), "    -  -  ");
    MaskModel none("");
    EXPECT_EQ(none.value(), "");
    size_t caret = 0;
    EXPECT_FALSE(none.type(caret, '1'));
}

TEST(MaskModel, TypingFillsSlotsSkipsLiteralsRefusesNonDigits)
{
    MaskModel date("####-##-##");
    size_t caret = 0;
    EXPECT_EQ(TypeAll(date, caret, "2026"), "2026");
    EXPECT_EQ(caret, 5u); // past the literal '-'
    EXPECT_EQ(TypeAll(date, caret, "x-/ 1a2"), "12");
    EXPECT_EQ(date.value(), "2026-12-  ");
    EXPECT_EQ(TypeAll(date, caret, "06999"), "06"); // no slot left for the surplus
    EXPECT_EQ(date.value(), "2026-12-06");
    EXPECT_EQ(caret, 10u);
}

TEST(MaskModel, TypingPastTheLastSlotFillsTheFirstEmptyOne)
{
    MaskModel date("####-##-##");
    size_t caret = 10; // a click right of the text
    EXPECT_EQ(TypeAll(date, caret, "2026"), "2026");
    EXPECT_EQ(date.value(), "2026-  -  ");
    EXPECT_EQ(caret, 5u);
    date.setValue("2026-  -06");
    caret = 10;
    EXPECT_TRUE(date.type(caret, '1'));
    EXPECT_EQ(date.value(), "2026-1 -06");
}

TEST(MaskModel, TypingOnALiteralGoesToTheNextSlot)
{
    MaskModel time("##:##");
    size_t caret = 2; // on ':'
    EXPECT_TRUE(time.type(caret, '3'));
    EXPECT_EQ(time.value(), "  :3 ");
    EXPECT_EQ(caret, 4u);
}

TEST(MaskModel, BackspaceEmptiesThePreviousSlotAcrossLiterals)
{
    MaskModel time("##:##");
    time.setValue("08:30");
    size_t caret = 3; // just after ':'
    EXPECT_TRUE(time.backspace(caret));
    EXPECT_EQ(time.value(), "0 :30");
    EXPECT_EQ(caret, 1u);
    caret = 0;
    EXPECT_FALSE(time.backspace(caret));
}

TEST(MaskModel, ClearEmptiesARange)
{
    MaskModel date("####-##-##");
    date.setValue("2026-12-06");
    date.clear(3, 6);
    EXPECT_EQ(date.value(), "202 - 2-06");
    date.clear(8, 100);
    EXPECT_EQ(date.value(), "202 - 2-  ");
}

TEST(MaskModel, SetValueTable)
{
    struct Case {
        const char* mask;
        const char* in;
        const char* value;
    } cases[] = {
        {"####-##-##", "2026-12-06", "2026-12-06"}, // a value read back
        {"####-##-##", "2026-1 -0 ", "2026-1 -0 "}, // partly filled, positions kept
        {"####-##-##", "20261206", "2026-12-06"},   // digits only
        {"####-##-##", "2026/12/06", "2026-12-06"}, // other separators: digits in order
        {"####-##-##", "####-##-##", "    -  -  "}, // the mask itself: empty
        {"####-##-##", "", "    -  -  "},
        {"##:##", "8:30", "83:0 "},                 // not positional: digits in order
        {"##:##", "123456", "12:34"},               // surplus dropped
        {"##:##", "ab:cd", "  :  "},
    };
    for (const Case& c : cases) {
        MaskModel m(c.mask);
        m.setValue(c.in);
        EXPECT_EQ(m.value(), c.value) << c.mask << " <- \"" << c.in << "\"";
    }
}
