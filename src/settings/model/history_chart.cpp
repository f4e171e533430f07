/*
 * Translates the chart settings record into the set of boxes the dialog checks, and the checked
 * boxes back into a record. On opening, ReadValues unpacks the bytes and OpenWith picks the boxes;
 * on OK, ConfirmWith builds fresh values and WriteValues packs them. Both directions go through
 * kBitBoxes, so a box and its bit stay paired. The remaining functions serve the dialog while it
 * is open: they make check boxes act as radio groups, keep one Include box checked and correct the
 * divisions text.
 */
#include "settings/model/history_chart.h"

#include <cstring>

#include "resources/dialogs/history_chart_ids.h"
#include "settings/model/field_text.h"

namespace kwil::settings::chart {

namespace {

std::uint32_t Read32(const unsigned char* p)
{
    // Assembled byte by byte, lowest first, so neither the record's alignment nor the machine's
    // byte order matters.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void Write32(std::uint32_t v, unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool Has(const std::set<int>& checked, int id) { return checked.count(id) != 0; }

} // namespace

// A new box with a bit needs one row here and is then both shown and stored. Bit 0x40 of columns A
// has no row, because ConfirmWith sets it regardless of the boxes.
const BitBox kBitBoxes[] = {
    {IDC_CHART_LAG, Field::Content, kLag},
    {IDC_CHART_RUN, Field::Content, kRun},
    {IDC_CHART_IO, Field::Content, kIo},
    {IDC_CHART_CPU, Field::Content, kCpu},
    {IDC_CHART_COL_SCHED_DATE, Field::ColumnsA, 0x01},
    {IDC_CHART_COL_SCHED_TIME, Field::ColumnsA, 0x02},
    {IDC_CHART_COL_START_DATE, Field::ColumnsA, 0x04},
    {IDC_CHART_COL_START_TIME, Field::ColumnsA, 0x08},
    {IDC_CHART_COL_STOP_DATE, Field::ColumnsA, 0x10},
    {IDC_CHART_COL_STOP_TIME, Field::ColumnsA, 0x20},
    {IDC_CHART_COL_RUN, Field::ColumnsA, 0x80},
    {IDC_CHART_COL_LAG, Field::ColumnsB, 0x01},
    {IDC_CHART_COL_IO, Field::ColumnsB, 0x02},
    {IDC_CHART_COL_CPU, Field::ColumnsB, 0x04},
    {IDC_CHART_COL_COUNT, Field::ColumnsB, 0x08},
    {IDC_CHART_COL_MEMORY, Field::ColumnsB, 0x10},
    {IDC_CHART_STACKED, Field::ColumnsB, kStacked},
};
const int kBitBoxCount = sizeof kBitBoxes / sizeof kBitBoxes[0];

// OpenWith looks here for the box numbered after the record's code, so an id absent from this list
// cannot be checked that way.
const int kAllBoxes[] = {
    IDC_CHART_RUN, IDC_CHART_LAG, IDC_CHART_IO, IDC_CHART_CPU, IDC_CHART_SHOW_VALUES, IDC_CHART_STACKED,
    IDC_CHART_NORMAL, IDC_CHART_24_HOUR, IDC_CHART_TIME_SCALE,
    IDC_CHART_COL_SCHED_DATE, IDC_CHART_COL_SCHED_TIME, IDC_CHART_COL_START_DATE, IDC_CHART_COL_START_TIME,
    IDC_CHART_COL_STOP_DATE, IDC_CHART_COL_STOP_TIME, IDC_CHART_COL_MEMORY, IDC_CHART_COL_RUN,
    IDC_CHART_COL_LAG, IDC_CHART_COL_IO, IDC_CHART_COL_CPU, IDC_CHART_COL_COUNT,
    100, 101, 102, 103, 104, 105, 106, 107, 108, IDC_CHART_ASCENDING, IDC_CHART_DESCENDING,
};
const int kAllBoxCount = sizeof kAllBoxes / sizeof kAllBoxes[0];

Values ReadValues(const unsigned char record[kRecordSize])
{
    Values v;
    v.flag = Read32(record + kFlagOffset);
    v.code = Read32(record + kCodeOffset);
    v.content = Read32(record + kContentOffset);
    v.divisions = static_cast<std::int32_t>(Read32(record + kDivisionsOffset));
    v.sortColumn = Read32(record + kSortColumnOffset);
    v.sortOrder = Read32(record + kSortOrderOffset);
    v.showValues = Read32(record + kShowValuesOffset);
    v.reserved = Read32(record + kReservedOffset);
    v.columnsA = record[kColumnsAOffset];
    v.columnsB = record[kColumnsBOffset];
    return v;
}

void WriteValues(const Values& v, unsigned char record[kRecordSize])
{
    Write32(v.flag, record + kFlagOffset);
    Write32(v.code, record + kCodeOffset);
    Write32(v.content, record + kContentOffset);
    Write32(static_cast<std::uint32_t>(v.divisions), record + kDivisionsOffset);
    Write32(v.sortColumn, record + kSortColumnOffset);
    Write32(v.sortOrder, record + kSortOrderOffset);
    Write32(v.showValues, record + kShowValuesOffset);
    Write32(v.reserved, record + kReservedOffset);
    record[kColumnsAOffset] = v.columnsA;
    record[kColumnsBOffset] = v.columnsB;
    // Clears bytes 34 to 51 and stops short of the client's part.
    std::memset(record + kReserved2Offset, 0, kClientOffset - kReserved2Offset);
}

Opening OpenWith(const Values& v)
{
    Opening o;
    o.rewriteContent = false;
    // The box numbered after the code, where the template has one.
    const std::int64_t coded = 400 + std::int64_t(static_cast<std::int32_t>(v.code));
    // Code 80 gives 480 and checks the Include box for lag; code 1, which ConfirmWith stores,
    // gives 401, which matches no box. The sum is 64 bits wide so that a large code cannot
    // overflow.
    for (int i = 0; i < kAllBoxCount; ++i)
        if (kAllBoxes[i] == coded)
            o.checked.insert(kAllBoxes[i]);

    if (v.content & kUnshown) {
        // A content the dialog cannot show: it opens with no type and no time.
        o.rewriteContent = true;
    } else {
        // Time scale wins when both type bits are set, so 0xA0 opens as time scale. ConfirmWith
        // tests the boxes in the same order.
        o.checked.insert((v.content & kTimeScale) ? IDC_CHART_TIME_SCALE
                         : (v.content & k24Hour) ? IDC_CHART_24_HOUR
                                                 : IDC_CHART_NORMAL);
    }
    for (int i = 0; i < kBitBoxCount; ++i) {
        const BitBox& b = kBitBoxes[i];
        // An unshown content counts as 0 here, so its lag, run, I/O and CPU bits check nothing;
        // the list columns are still taken from the record.
        const std::uint32_t field = b.field == Field::Content ? ((v.content & kUnshown) ? 0 : v.content)
                                    : b.field == Field::ColumnsA ? v.columnsA
                                                                 : v.columnsB;
        if (field & b.bit)
            o.checked.insert(b.id);
    }
    if (v.showValues)
        o.checked.insert(IDC_CHART_SHOW_VALUES);
    // The sort column is one of a radio group: the others are cleared.
    for (int id = IDC_CHART_SORT_NAME; id <= IDC_CHART_SORT_COUNT; ++id)
        o.checked.erase(id);
    // A sort column outside 100 to 108 leaves the whole group unchecked, and ConfirmWith then
    // falls back to the schedule column unless the user picks one.
    if (v.sortColumn >= IDC_CHART_SORT_NAME && v.sortColumn <= IDC_CHART_SORT_COUNT)
        o.checked.insert(static_cast<int>(v.sortColumn));
    // Any stored order other than 109 opens as descending, 0 included.
    o.checked.insert(v.sortOrder == IDC_CHART_ASCENDING ? IDC_CHART_ASCENDING : IDC_CHART_DESCENDING);
    o.divisions = v.divisions;
    return o;
}

// Starts from zeroed values and not from the record that was opened, so bits without a box are not
// carried over.
Values ConfirmWith(const std::set<int>& checked, const char* divisionsText)
{
    Values v;
    v.showValues = Has(checked, IDC_CHART_SHOW_VALUES) ? 1 : 0;
    v.code = 1;
    // The type is stored first and the Include bits are added in the loop: time scale with run and
    // CPU becomes 0x20 | 0x02 | 0x04 = 0x26.
    v.content = Has(checked, IDC_CHART_TIME_SCALE) ? kTimeScale : Has(checked, IDC_CHART_24_HOUR) ? k24Hour : 0;
    v.columnsA = kColumnsAlways;
    for (int i = 0; i < kBitBoxCount; ++i) {
        const BitBox& b = kBitBoxes[i];
        if (!Has(checked, b.id))
            continue;
        switch (b.field) {
        case Field::Content: v.content |= b.bit; break;
        case Field::ColumnsA: v.columnsA |= static_cast<std::uint8_t>(b.bit); break;
        case Field::ColumnsB: v.columnsB |= static_cast<std::uint8_t>(b.bit); break;
        }
    }
    // Reached only for a normal chart with no Include box, since a normal chart has no bit of its
    // own; time scale alone stays 0x20.
    if (v.content == 0)
        v.content = kRun; // a normal chart of run time
    v.flag = 0;
    // An empty field or a null text stores 0.
    v.divisions = LeadingValue(divisionsText, kDivisionsChars);
    v.sortColumn = IDC_CHART_SORT_SCHEDULE;
    for (int id = IDC_CHART_SORT_NAME; id <= IDC_CHART_SORT_COUNT; ++id)
        if (Has(checked, id)) {
            v.sortColumn = static_cast<std::uint32_t>(id);
            // Should several sort boxes be checked, the lowest id wins.
            break;
        }
    v.sortOrder = Has(checked, IDC_CHART_ASCENDING) ? IDC_CHART_ASCENDING : IDC_CHART_DESCENDING;
    v.reserved = 0;
    return v;
}

// Relies on the ids of a group being consecutive. first and last are left untouched when the
// result is false.
bool RadioGroupOf(int id, int& first, int& last)
{
    static const int kGroups[][2] = {
        {IDC_CHART_SORT_NAME, IDC_CHART_SORT_COUNT},
        {IDC_CHART_ASCENDING, IDC_CHART_DESCENDING},
        {IDC_CHART_NORMAL, IDC_CHART_TIME_SCALE},
    };
    for (const auto& g : kGroups)
        if (id >= g[0] && id <= g[1]) {
            first = g[0];
            last = g[1];
            return true;
        }
    return false;
}

int IncludeToRecheck(const std::set<int>& checked)
{
    // Covers ids 480 to 483; one checked box is enough to satisfy the rule.
    for (int id = IDC_CHART_LAG; id <= IDC_CHART_CPU; ++id)
        if (Has(checked, id))
            return 0;
    return IDC_CHART_LAG;
}

bool CorrectDivisionsText(char text[kDivisionsChars + 1])
{
    bool changed = DropTrailingNonDigit(text, kDivisionsChars);
    // Read after the trim, so "12x" is judged as 12. A lone "-" has become empty, counts as 0 and
    // stays empty.
    const std::int32_t value = LeadingValue(text, kDivisionsChars);
    if (value < 0) {
        std::strcpy(text, "3");
        changed = true;
    } else if (value > 100) {
        // Three digits can reach 999; "100" with its terminator exactly fills the four bytes of
        // text.
        std::strcpy(text, "100");
        changed = true;
    }
    return changed;
}

} // namespace kwil::settings::chart
