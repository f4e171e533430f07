#include "lists/model/sr_file.h"

#include <cstring>

#include "lists/model/record_chain.h"

namespace kwil::lists::srfile {

namespace {
// The general reading of a two-character number field.
constexpr int FieldNumberSlow(const uint8_t* field)
{
    int i = 0;
    auto space = [](uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < 2 && space(field[i]))
        ++i;
    bool negative = false;
    if (i < 2 && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    int value = 0;
    while (i < 2 && field[i] >= '0' && field[i] <= '9')
        value = value * 10 + (field[i++] - '0');
    return negative ? -value : value;
}

// Every two-character field's number, by its two bytes: one lookup where
// the general reading branches on every character (a type field of two
// blanks took the slow way on every record).
struct FieldNumbers {
    int8_t value[1 << 16];
};

constexpr FieldNumbers MakeFieldNumbers()
{
    FieldNumbers t{};
    for (int first = 0; first < 256; ++first)
        for (int second = 0; second < 256; ++second) {
            const uint8_t field[2] = {static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
            t.value[first << 8 | second] = static_cast<int8_t>(FieldNumberSlow(field)); // -9 to 99
        }
    return t;
}

constexpr FieldNumbers kFieldNumbers = MakeFieldNumbers();

inline int FieldNumberFast(const uint8_t* field)
{
    return kFieldNumbers.value[field[0] << 8 | field[1]];
}
} // namespace

int FieldNumber(const uint8_t* field)
{
    return FieldNumberFast(field);
}

inline void SrBuilder::AddItem(int typeNumber, const uint8_t* fields, uint8_t* out)
{
    uint8_t type = static_cast<uint8_t>(typeNumber & 0xFF);
    // Work on copies: out may alias anything, so members would be reloaded.
    uint32_t end = end_;
    index_.Item(type, end);
    end_ = end + kItemSize;
    uint8_t number = static_cast<uint8_t>(FieldNumberFast(fields + 2) & 0xFF);
    out[kItemType] = type;
    out[kItemNumber] = number;
    std::memcpy(out + kItemText, fields + 4, kTextSize);
    out[kItemEnd] = 0;
}

int32_t SrBuilder::AddRecord(const uint8_t* record, uint8_t* out)
{
    AddItem(FieldNumberFast(record + kFirstItem), record + kFirstItem, out);
    int second = FieldNumberFast(record + kSecondItem);
    if (second < 1 || second > 3)
        return kItemSize;
    AddItem(second, record + kSecondItem, out + kItemSize);
    return 2 * kItemSize;
}

int32_t SrBuilder::AddRecords(const uint8_t* records, int32_t count, uint8_t* out)
{
    // The same rules as AddRecord, kept in locals for the whole run: through
    // `out` the compiler must assume every member changed, and reloading them
    // per item cost as much as the items themselves.
    SrIndexRule index = index_;
    const uint32_t base = end_;
    uint8_t* at = out;
    auto item = [&](int typeNumber, const uint8_t* fields) {
        uint8_t type = static_cast<uint8_t>(typeNumber & 0xFF);
        index.Item(type, base + static_cast<uint32_t>(at - out));
        at[kItemType] = type;
        at[kItemNumber] = static_cast<uint8_t>(FieldNumberFast(fields + 2) & 0xFF);
        std::memcpy(at + kItemText, fields + 4, kTextSize);
        at[kItemEnd] = 0;
        at += kItemSize;
    };
    for (int32_t r = 0; r < count; ++r) {
        const uint8_t* record = records + static_cast<size_t>(r) * kRecordSize;
        item(FieldNumberFast(record + kFirstItem), record + kFirstItem);
        int second = FieldNumberFast(record + kSecondItem);
        if (second >= 1 && second <= 3)
            item(second, record + kSecondItem);
    }
    int32_t written = static_cast<int32_t>(at - out);
    index_ = index;
    end_ = base + static_cast<uint32_t>(written);
    return written;
}

void SrBuilder::IndexBytes(uint8_t* out) const
{
    for (int i = 0; i < kIndexSlots; ++i)
        PutLe32(index_.slots[i], out + 4 * i);
}

} // namespace kwil::lists::srfile
