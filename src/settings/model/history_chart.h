// The history chart settings rules: the 112-byte record, which boxes the
// dialog checks for it, what OK makes of the checked boxes, the radio groups
// and the Include rule, and the divisions field. Portable: no platform
// headers.
#pragma once

#include <cstdint>
#include <set>

namespace kwil::settings::chart {

// Record layout (checked against kwil.h's HistoryChartSettings in the binding).
constexpr int kRecordSize = 112;
constexpr int kFlagOffset = 0;
constexpr int kCodeOffset = 4;
constexpr int kContentOffset = 8;
constexpr int kDivisionsOffset = 12;
constexpr int kSortColumnOffset = 16;
constexpr int kSortOrderOffset = 20;
constexpr int kShowValuesOffset = 24;
constexpr int kReservedOffset = 28;
constexpr int kColumnsAOffset = 32;
constexpr int kColumnsBOffset = 33;
constexpr int kReserved2Offset = 34;
constexpr int kClientOffset = 52;     // the client's last 60 bytes
constexpr int kClientSize = 60;

// Chart content bits.
constexpr std::uint32_t kLag = 0x01, kRun = 0x02, kCpu = 0x04, kUnshown = 0x08, kIo = 0x10,
                        kTimeScale = 0x20, k24Hour = 0x80;
constexpr std::uint8_t kColumnsAlways = 0x40; // list columns A, set by OK
constexpr std::uint8_t kStacked = 0x20;       // list columns B

constexpr int kDivisionsChars = 3;

// The fields the dialog reads and writes.
struct Values {
    std::uint32_t flag = 0;
    std::uint32_t code = 0;
    std::uint32_t content = 0;
    std::int32_t divisions = 0;
    std::uint32_t sortColumn = 0;
    std::uint32_t sortOrder = 0;
    std::uint32_t showValues = 0;
    std::uint32_t reserved = 0;
    std::uint8_t columnsA = 0;
    std::uint8_t columnsB = 0;
};
Values ReadValues(const unsigned char record[kRecordSize]);
// Writes the first 52 bytes (the 18 reserved bytes as zeros); the client's
// last 60 bytes are left as they are.
void WriteValues(const Values& values, unsigned char record[kRecordSize]);

// Every box of the dialog, each naming the bit it stands for.
enum class Field : std::uint8_t { Content, ColumnsA, ColumnsB };
struct BitBox {
    int id;
    Field field;
    std::uint32_t bit;
};
// Include boxes, then list columns A, then list columns B (Stacked last).
extern const BitBox kBitBoxes[];
extern const int kBitBoxCount;
// Every check box of the template (sort, order, types, includes, columns,
// show values, stacked).
extern const int kAllBoxes[];
extern const int kAllBoxCount;

// What the dialog shows when it opens.
struct Opening {
    std::set<int> checked;
    std::int32_t divisions;        // written with "%d"
    bool rewriteContent;           // the record's content becomes exactly 0x08 at once
};
Opening OpenWith(const Values& values);

// What OK stores: from the checked boxes and the divisions field's text.
Values ConfirmWith(const std::set<int>& checked, const char* divisionsText);

// Radio groups made from check boxes: the group of a box, as first..last;
// false for a box of no group.
bool RadioGroupOf(int id, int& first, int& last);
// The Include rule: after a click on an Include box, the box to check so that
// one time stays included (480), or 0.
int IncludeToRecheck(const std::set<int>& checked);

// The divisions field as the user types: a last character that is not a
// digit is dropped; a negative value becomes "3", one above 100 "100". text
// holds at most three characters; true when it was changed.
bool CorrectDivisionsText(char text[kDivisionsChars + 1]);

} // namespace kwil::settings::chart
