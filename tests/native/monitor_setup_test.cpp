/*
 * Checks how stored monitor settings become the dialog's opening state, how its boxes and interval
 * text become stored values again, and how the interval field is corrected during entry. Further
 * tests cover the number parser's limits and the tables that link button ids, status rows and
 * colour slots. The interval has two upper limits, 60 in the field and 32 when stored, so the two
 * interval tables differ on purpose.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/model/field_text.h"
#include "settings/model/monitor_setup.h"

using namespace kwil::settings;
using namespace kwil::settings::monitor;

TEST(MonitorSetupOpening, ModeChoosesButtonAndEnablesSingleListOptions)
{
    struct Case { std::int32_t mode; int checked; bool options; };
    // Only exactly 400 selects the single list and enables its options; the other values here,
    // negative ones included, fall back to 401.
    const Case cases[] = {{400, 400, true}, {401, 401, false}, {0, 401, false}, {399, 401, false},
                          {-400, 401, false}, {INT32_MIN, 401, false}};
    for (const Case& c : cases) {
        Opening o = OpenWith(c.mode, 7, 0, 0);
        EXPECT_EQ(o.checkedMode, c.checked) << c.mode;
        EXPECT_EQ(o.singleListOptions, c.options) << c.mode;
    }
    // Flags count as set when they are not 1 too: 2, and 0x80000000 with nothing but its top bit.
    // The interval is passed on unclamped, so -3 stays -3.
    Opening o = OpenWith(400, -3, 2, 0x80000000u);
    EXPECT_TRUE(o.includeTitles);
    EXPECT_TRUE(o.autoCenter);
    EXPECT_EQ(o.interval, -3);
    EXPECT_FALSE(OpenWith(400, 0, 0, 0).includeTitles);
}

TEST(MonitorSetupConfirm, IntervalFromFirstTwoCharactersClampedTo0Through32)
{
    struct Case { const char* text; std::int32_t stored; };
    // Parsing stops at the first character that does not fit, so "7x" gives 7, and only two
    // characters are read, so "123" gives 12. The clamp follows: "45" and "60" are accepted by the
    // field correction but are stored as 32, and "-5" becomes 0.
    const Case cases[] = {
        {"", 0}, {"0", 0}, {"9", 9}, {"31", 31}, {"32", 32}, {"33", 32}, {"45", 32}, {"60", 32},
        {"99", 32}, {"-5", 0}, {"-", 0}, {"x", 0}, {"7x", 7}, {" 7", 7}, {"123", 12}, {"+8", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfirmWith(true, false, false, c.text).interval, c.stored) << '"' << c.text << '"';
}

TEST(MonitorSetupConfirm, ModeAndFlagsFromBoxes)
{
    Confirmed single = ConfirmWith(true, true, false, "5");
    EXPECT_EQ(single.displayMode, 400);
    EXPECT_EQ(single.includeTitles, 1u);
    EXPECT_EQ(single.autoCenter, 0u);
    // Both flags are the reverse of the first call, so swapped arguments would fail.
    Confirmed separate = ConfirmWith(false, false, true, "5");
    EXPECT_EQ(separate.displayMode, 401);
    EXPECT_EQ(separate.includeTitles, 0u);
    EXPECT_EQ(separate.autoCenter, 1u);
}

TEST(MonitorSetupInterval, FieldCorrections)
{
    struct Case { const char* typed; const char* shown; bool changed; };
    const Case cases[] = {
        {"", "", false},   {"7", "7", false},   {"7x", "7", true},  {"x", "", true},
        {"60", "60", false}, {"61", "60", true}, {"75", "60", true}, {"99", "60", true},
        {"x7", "x7", false}, // only the last character is checked
        {"-", "", true},  {"-5", "-5", false},
    };
    for (const Case& c : cases) {
        char text[3] = {};
        // strncpy adds no terminator after two full characters; the zeroed third byte supplies it.
        std::strncpy(text, c.typed, 2);
        EXPECT_EQ(CorrectIntervalText(text), c.changed) << c.typed;
        EXPECT_STREQ(text, c.shown) << c.typed;
    }
}

TEST(FieldText, LeadingValueNeverOverflows)
{
    EXPECT_EQ(LeadingValue("99999999999", 11), INT32_MAX);
    // The negative limit is -2147483647, one above INT32_MIN, so the result can be negated without
    // overflow.
    EXPECT_EQ(LeadingValue("-99999999999", 12), -INT32_MAX);
    EXPECT_EQ(LeadingValue(nullptr, 3), 0);
    EXPECT_EQ(LeadingValue("12", 0), 0);
}

TEST(MonitorSetupRows, ColourButtonsChooseTheirSlotsAndRepaint)
{
    struct Case { int id; bool text; int slot; std::string repaint; bool always; };
    // Rows 503 to 505 share background slot 3, so changing one repaints all three. Text colours
    // have a slot per row: 554 uses slot 4 and repaints only 504.
    const Case cases[] = {
        {500, false, 0, "500", false}, {501, false, 1, "501", false}, {502, false, 2, "502", false},
        {503, false, 3, "503 504 505", false}, {504, false, 3, "503 504 505", false},
        {505, false, 3, "503 504 505", false},
        {550, true, 0, "500", true}, {553, true, 3, "503", true}, {554, true, 4, "504", true},
        {555, true, 5, "505", true},
    };
    for (const Case& c : cases) {
        ColourChoice choice;
        ASSERT_TRUE(ColourChoiceOf(c.id, choice)) << c.id;
        EXPECT_EQ(choice.text, c.text) << c.id;
        EXPECT_EQ(choice.slot, c.slot) << c.id;
        std::string repaint;
        // Zero entries are unused places in the repaint list and are skipped.
        for (int r : choice.repaint)
            if (r)
                repaint += (repaint.empty() ? "" : " ") + std::to_string(r);
        EXPECT_EQ(repaint, c.repaint) << c.id;
        EXPECT_EQ(choice.repaintCancelled, c.always) << c.id;
    }
    ColourChoice none;
    for (int id : {499, 506, 549, 556, 403})
        EXPECT_FALSE(ColourChoiceOf(id, none)) << id;
}

TEST(MonitorSetupRows, LabelsAndSlots)
{
    EXPECT_EQ(RowOf(499), nullptr);
    EXPECT_EQ(RowOf(506), nullptr);
    for (int i = 0; i < kRowCount; ++i) {
        const StatusRow* row = RowOf(500 + i);
        // Stops the test before a null row is dereferenced below.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->catalogId, 4076 + i);
        EXPECT_EQ(row->textSlot, i);
        // The first three rows have their own background slot and later ones share slot 3, in
        // agreement with the button table above. For i = 4, row 504 has text slot 4, background
        // slot 3 and text button 554.
        EXPECT_EQ(row->backgroundSlot, i < 3 ? i : 3);
        EXPECT_EQ(row->textButton, 550 + i);
    }
}
