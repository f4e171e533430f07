#include "lists/model/sr_file.h"

#include <cstring>

namespace srfile {

int FieldNumber(const uint8_t* field)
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

int32_t SrBuilder::AddItem(const uint8_t* fields, uint8_t* out)
{
    uint8_t type = static_cast<uint8_t>(FieldNumber(fields) & 0xFF);
    if (type != previous_) {
        // A type without a slot (3 and above) marks nothing: the index has
        // three slots and the items begin right behind it.
        if (previous_ < kIndexSlots)
            slots_[previous_] = end_;
        previous_ = type;
    }
    out[kItemType] = type;
    out[kItemNumber] = static_cast<uint8_t>(FieldNumber(fields + 2) & 0xFF);
    std::memcpy(out + kItemText, fields + 4, kTextSize);
    out[kItemEnd] = 0;
    end_ += kItemSize;
    return kItemSize;
}

int32_t SrBuilder::AddRecord(const uint8_t* record, uint8_t* out)
{
    int32_t written = AddItem(record + kFirstItem, out);
    int second = FieldNumber(record + kSecondItem);
    if (second >= 1 && second <= 3)
        written += AddItem(record + kSecondItem, out + written);
    return written;
}

void SrBuilder::IndexBytes(uint8_t* out) const
{
    for (int i = 0; i < kIndexSlots; ++i)
        for (int b = 0; b < 4; ++b)
            out[4 * i + b] = static_cast<uint8_t>(slots_[i] >> (8 * b));
}

std::vector<uint8_t> BuildSrImage(const uint8_t* input, size_t size)
{
    size_t records = size / kRecordSize;
    std::vector<uint8_t> image(kIndexSize + records * kMaxItemBytes);
    SrBuilder builder;
    size_t end = kIndexSize;
    for (size_t r = 0; r < records; ++r)
        end += static_cast<size_t>(builder.AddRecord(input + r * kRecordSize, image.data() + end));
    image.resize(end);
    builder.IndexBytes(image.data());
    return image;
}

} // namespace srfile
