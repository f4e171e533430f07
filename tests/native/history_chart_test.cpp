/*
 * Checks the settings of a history chart on their way from a stored record to the checked boxes of
 * a dialog and back. OpenWith turns values into box ids, ConfirmWith builds new values from the
 * checked ids and the divisions text, and ReadValues and WriteValues move them out of and into the
 * record bytes. The last tests cover the radio groups and the corrections made to the divisions
 * field. Confirming starts from the boxes alone, so what has no box is lost or gets a constant.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "settings/model/history_chart.h"
#include "resources/dialogs/history_chart_ids.h"

using namespace kwil::settings::chart;

namespace {

Values Base()
{
    // A valid sort column and order, whose boxes 101 and 110 lie in the range that Shown strips;
    // tests that compare the other boxes can start from here.
    Values v;
    v.code = 1;
    v.sortColumn = 101;
    v.sortOrder = 110;
    return v;
}

// The boxes of the chart type, the Include group and the two column sets
// that an opening checks, apart from sort and order.
std::set<int> Shown(const Opening& o)
{
    std::set<int> s = o.checked;
    for (int id = 100; id <= 110; ++id)
        s.erase(id);
    return s;
}

} // namespace

// Every bit of every field, from the record to the boxes and back.
TEST(HistoryChartBits, EachBitOpensItsBoxAndOkStoresIt)
{
    struct Case { Field field; std::uint32_t bit; int box; };
    // The ids do not follow the bits: content bit 0x04 belongs to 483 and 0x10 to 482, and the
    // last bit of the second column set opens 302, far from 708 to 712.
    const Case cases[] = {
        {Field::Content, 0x01, 480}, {Field::Content, 0x02, 481}, {Field::Content, 0x04, 483},
        {Field::Content, 0x10, 482},
        {Field::ColumnsA, 0x01, 700}, {Field::ColumnsA, 0x02, 701}, {Field::ColumnsA, 0x04, 702},
        {Field::ColumnsA, 0x08, 703}, {Field::ColumnsA, 0x10, 704}, {Field::ColumnsA, 0x20, 705},
        {Field::ColumnsA, 0x80, 707},
        {Field::ColumnsB, 0x01, 708}, {Field::ColumnsB, 0x02, 709}, {Field::ColumnsB, 0x04, 710},
        {Field::ColumnsB, 0x08, 711}, {Field::ColumnsB, 0x10, 712}, {Field::ColumnsB, 0x20, 302},
    };
    for (const Case& c : cases) {
        Values v = Base();
        switch (c.field) {
        case Field::Content: v.content = c.bit; break;
        case Field::ColumnsA: v.columnsA = static_cast<std::uint8_t>(c.bit); break;
        case Field::ColumnsB: v.columnsB = static_cast<std::uint8_t>(c.bit); break;
        }
        // 486 is expected as well, because content without a chart type bit opens as the normal
        // chart.
        std::set<int> want = {c.box, 486};
        EXPECT_EQ(Shown(OpenWith(v)), want) << c.box;

        Values ok = ConfirmWith({c.box, 486}, "");
        switch (c.field) {
        case Field::Content: EXPECT_EQ(ok.content, c.bit) << c.box; break;
        // 0x40 has no box; confirming adds it itself, whatever is checked.
        case Field::ColumnsA: EXPECT_EQ(ok.columnsA, 0x40 | c.bit) << c.box; break;
        case Field::ColumnsB: EXPECT_EQ(ok.columnsB, c.bit) << c.box; break;
        }
    }
}

TEST(HistoryChartBits, BitsWithoutBoxesAreNotShownAndNotKept)
{
    Values v = Base();
    v.columnsA = 0x40;
    v.columnsB = 0xC0;
    v.content = 0x40 | 0x100;
    EXPECT_EQ(Shown(OpenWith(v)), (std::set<int>{486}));
    Values ok = ConfirmWith({486, 481}, "");
    // Not carried over from the old value: the call never sees v, and 0x40 is the constant it
    // adds.
    EXPECT_EQ(ok.columnsA, 0x40);
    EXPECT_EQ(ok.columnsB, 0);
    EXPECT_EQ(ok.content, 0x02u);
}

TEST(HistoryChartOpening, ChartTypeAndTheUnshownBit)
{
    struct Case { std::uint32_t content; std::set<int> shown; bool rewrite; };
    // Bit 0x20 selects 488, 0x80 selects 487, and neither selects 486. Bit 0x08 overrides them:
    // 0x0B also holds 0x01 and 0x02, yet no box is checked for those either, and the opening asks
    // for the content to be rewritten.
    const Case cases[] = {
        {0x00, {486}, false},
        {0x20, {488}, false},
        {0x80, {487}, false},
        {0xA0, {488}, false},          // the time scale wins
        {0x23, {488, 480, 481}, false},
        {0x08, {}, true},
        {0x0B, {}, true},              // neither type nor times shown
        {0xBF, {}, true},
    };
    for (const Case& c : cases) {
        Values v = Base();
        v.content = c.content;
        Opening o = OpenWith(v);
        EXPECT_EQ(Shown(o), c.shown) << std::hex << c.content;
        EXPECT_EQ(o.rewriteContent, c.rewrite) << std::hex << c.content;
    }
}

TEST(HistoryChartOpening, SortOrderShowValuesDivisionsAndCode)
{
    struct Case { std::uint32_t sort, order; std::set<int> checked; };
    // A sort column outside 100 to 108 checks nothing, while an order other than 109 falls back to
    // 110. So 109 as a sort column does not check box 109.
    const Case cases[] = {
        {100, 109, {100, 109}}, {108, 110, {108, 110}}, {0, 109, {109}}, {99, 0, {110}},
        {109, 111, {110}}, {104, 108, {104, 110}},
    };
    for (const Case& c : cases) {
        Values v = Base();
        v.sortColumn = c.sort;
        v.sortOrder = c.order;
        std::set<int> got;
        for (int id : OpenWith(v).checked)
            if (id >= 100 && id <= 110)
                got.insert(id);
        EXPECT_EQ(got, c.checked) << c.sort << "/" << c.order;
    }
    Values v = Base();
    // Any value but zero should check the box, not just 1.
    v.showValues = 7;
    v.divisions = -12;
    v.code = 80; // 400 + 80: the box "Lag Time"
    Opening o = OpenWith(v);
    EXPECT_TRUE(o.checked.count(602));
    EXPECT_TRUE(o.checked.count(480));
    EXPECT_EQ(o.divisions, -12);
    // 400 plus this unsigned value wraps around to 101. The box of the code has to be set before
    // the sort group is filled in, or 101 would stay checked.
    v.code = static_cast<std::uint32_t>(-299); // 101: then cleared by the sort group
    v.sortColumn = 0;
    EXPECT_FALSE(OpenWith(v).checked.count(101));
}

TEST(HistoryChartConfirm, ContentRules)
{
    struct Case { std::set<int> boxes; std::uint32_t content; };
    // The bits add up: 480, 482 and 483 give 0x01 + 0x10 + 0x04 = 0x15. Run time, 0x02, is put in
    // only for a normal chart without an included time; 487 alone stays 0x80.
    const Case cases[] = {
        {{486}, 0x02},                 // nothing included: a normal chart of run time
        {{}, 0x02},
        {{487}, 0x80},
        {{488, 481}, 0x22},
        {{486, 480, 482, 483}, 0x15},
        {{487, 488}, 0x20},            // time scale first
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfirmWith(c.boxes, "").content, c.content);
}

TEST(HistoryChartConfirm, ConstantFieldsSortAndDivisions)
{
    Values ok = ConfirmWith({}, "");
    EXPECT_EQ(ok.flag, 0u);
    EXPECT_EQ(ok.code, 1u);
    EXPECT_EQ(ok.reserved, 0u);
    EXPECT_EQ(ok.sortColumn, 101u);
    EXPECT_EQ(ok.sortOrder, 110u);
    EXPECT_EQ(ok.showValues, 0u);
    EXPECT_EQ(ok.divisions, 0);
    EXPECT_EQ(ok.columnsA, 0x40);
    // With two boxes of the group checked, the lowest id wins, not the first in the list.
    EXPECT_EQ(ConfirmWith({105, 103, 109, 602}, "").sortColumn, 103u);
    EXPECT_EQ(ConfirmWith({105, 103, 109, 602}, "").sortOrder, 109u);
    EXPECT_EQ(ConfirmWith({602}, "").showValues, 1u);
    struct D { const char* text; std::int32_t value; };
    // At most three characters are read, so 1234 gives 123. Nothing is limited to 100 here, and -5
    // passes unchanged; the range is the business of CorrectDivisionsText.
    for (const D& d : {D{"100", 100}, D{"0", 0}, D{"1234", 123}, D{"999", 999}, D{"-5", -5}, D{"12a", 12}})
        EXPECT_EQ(ConfirmWith({}, d.text).divisions, d.value) << d.text;
}

TEST(HistoryChartRecord, WriteThenReadAndTheClientBytes)
{
    unsigned char record[kRecordSize];
    // A fill that is not zero shows which bytes WriteValues sets, zeros included, and which it
    // leaves alone.
    std::memset(record, 0xA5, sizeof record);
    Values v = ConfirmWith({488, 481, 700, 712, 302, 106, 109, 602}, "42");
    WriteValues(v, record);
    // The numbers are stored with the low byte first. Near the end 0x41 is the constant 0x40 plus
    // box 700, and 0x30 is 0x10 for box 712 plus 0x20 for 302. The entries not listed are zero by
    // the rules of the language, so the record must hold zeros there up to byte 52.
    const unsigned char want[52] = {
        0, 0, 0, 0, 1, 0, 0, 0, 0x22, 0, 0, 0, 42, 0, 0, 0, 106, 0, 0, 0, 109, 0, 0, 0, 1, 0, 0, 0,
        0, 0, 0, 0, 0x41, 0x30,
    };
    EXPECT_EQ(std::memcmp(record, want, sizeof want), 0);
    // The bytes from kClientOffset on belong to someone else and must keep their fill.
    for (int i = kClientOffset; i < kRecordSize; ++i)
        ASSERT_EQ(record[i], 0xA5) << i;
    Values back = ReadValues(record);
    EXPECT_EQ(back.content, 0x22u);
    EXPECT_EQ(back.sortColumn, 106u);
    EXPECT_EQ(back.columnsB, 0x30);
    EXPECT_EQ(back.divisions, 42);
}

TEST(HistoryChartGroups, RadioGroupsAndIncludeRule)
{
    struct Case { int id; bool in; int first, last; };
    // Both ends of the groups and the ids just outside them, where an off-by-one would show.
    const Case cases[] = {{100, true, 100, 108}, {108, true, 100, 108}, {109, true, 109, 110},
                          {110, true, 109, 110}, {486, true, 486, 488}, {488, true, 486, 488},
                          {99, false, 0, 0},     {111, false, 0, 0},    {485, false, 0, 0},
                          {489, false, 0, 0},    {480, false, 0, 0}};
    for (const Case& c : cases) {
        int first = 0, last = 0;
        EXPECT_EQ(RadioGroupOf(c.id, first, last), c.in) << c.id;
        if (c.in) {
            EXPECT_EQ(first, c.first) << c.id;
            EXPECT_EQ(last, c.last) << c.id;
        }
    }
    // At least one of 480 to 483 has to stay checked: with none left, 480 is named to be checked
    // again. The chart type and column boxes do not count, and 0 means nothing to do.
    EXPECT_EQ(IncludeToRecheck({}), 480);
    EXPECT_EQ(IncludeToRecheck({486, 700, 302}), 480);
    for (int id : {480, 481, 482, 483})
        EXPECT_EQ(IncludeToRecheck({id}), 0) << id;
}

TEST(HistoryChartDivisions, FieldCorrections)
{
    struct Case { const char* typed; const char* shown; bool changed; };
    // A last character that is no digit is dropped, a value above 100 becomes 100 and a negative
    // one 3. A lone minus therefore ends up empty, and -0 stays because its value is zero.
    const Case cases[] = {
        {"", "", false},       {"0", "0", false},     {"100", "100", false}, {"101", "100", true},
        {"250", "100", true},  {"999", "100", true},  {"12a", "12", true},   {"-5", "3", true},
        {"-", "", true},       {"-0", "-0", false},   {"-1", "3", true},     {"a", "", true},
        {"99", "99", false},   {"1a0", "1a0", false}, // only the last character is checked
    };
    for (const Case& c : cases) {
        char text[4] = {};
        std::strncpy(text, c.typed, 3);
        EXPECT_EQ(CorrectDivisionsText(text), c.changed) << c.typed;
        EXPECT_STREQ(text, c.shown) << c.typed;
    }
}
