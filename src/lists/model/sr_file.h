// The SR file: a compact table of 35-byte items built from a file of 80-byte
// host records, with an index of the offsets where the item type changes.
// Portable: works on plain bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kwil::lists::srfile {

constexpr int32_t kRecordSize = 80;  // one input host record
constexpr int32_t kItemSize = 35;    // one item in the file
constexpr int32_t kTextSize = 32;    // text bytes of an item
constexpr int32_t kIndexSlots = 3;
constexpr int32_t kIndexSize = 4 * kIndexSlots; // the index at the head of the file
constexpr int32_t kMaxItemBytes = 2 * kItemSize; // items one record can yield

// Offsets in a host record of its two items (type, number, text).
constexpr int32_t kFirstItem = 4;
constexpr int32_t kSecondItem = 40;
// Offsets in an item.
constexpr int32_t kItemType = 0;
constexpr int32_t kItemNumber = 1;
constexpr int32_t kItemText = 2;
constexpr int32_t kItemEnd = 34;

// A two-character field read like a decimal integer text: leading white
// space skipped, an optional sign, then digits up to the first non-digit.
int FieldNumber(const uint8_t* field);

// The index rule: when an item's type differs from the type of the item
// before it (0 before the first), the slot numbered by that previous type
// receives the new item's offset; a previous type of 3 or more has no slot.
struct SrIndexRule {
    uint8_t previous = 0;
    uint32_t slots[kIndexSlots] = {0, 0, 0};
    void Item(uint8_t type, uint32_t offset)
    {
        if (type != previous) {
            if (previous < kIndexSlots)
                slots[previous] = offset;
            previous = type;
        }
    }
};

// Builds the items of the SR file record by record and keeps the index.
class SrBuilder {
public:
    // Appends the items of one host record to out (room for kMaxItemBytes)
    // and returns the bytes appended. The first item is always written; the
    // second only when its type is 1, 2 or 3.
    int32_t AddRecord(const uint8_t* record, uint8_t* out);
    // The same for count consecutive records (room for count * kMaxItemBytes).
    int32_t AddRecords(const uint8_t* records, int32_t count, uint8_t* out);

    // The index as it is stored: three little-endian 32-bit offsets.
    void IndexBytes(uint8_t* out) const;

private:
    void AddItem(int typeNumber, const uint8_t* fields, uint8_t* out);

    SrIndexRule index_;
    uint32_t end_ = kIndexSize;
};

// The least an SR file made from `inputBytes` of host records holds: the
// index and every whole record's first item, which is always written.
constexpr uint64_t LeastSrBytes(uint64_t inputBytes)
{
    return static_cast<uint64_t>(kIndexSize) + inputBytes / kRecordSize * kItemSize;
}

enum class ConvertEnd { Done, ReadError, WriteError };

// Writes of the SR file go out in whole multiples of this many bytes, the
// last one excepted, so that every write starts and ends on a memory page:
// copying 8 MB under Wine on ext4 in pieces of 65,520 bytes took 6.1 ms,
// in pieces of 65,536 bytes 4.3 ms.
constexpr uint32_t kWriteUnit = 4096;

// The room ConvertRecords needs at `out` for pieces of pieceRecords records
// and writes in multiples of writeUnit bytes.
constexpr uint32_t ConvertRoom(uint32_t pieceRecords, uint32_t writeUnit = kWriteUnit)
{
    return static_cast<uint32_t>(kIndexSize) + (writeUnit - 1) + pieceRecords * static_cast<uint32_t>(kMaxItemBytes);
}

// Converts a file of host records into its SR file, piece by piece: reads
// up to pieceRecords records into `records` through read (bool read(
// uint8_t* into, uint32_t count, uint32_t* got); fewer bytes than asked
// only at the end of the file), builds their items at `out` and hands the
// file's bytes to write (bool write(const uint8_t* bytes, uint32_t count))
// in multiples of writeUnit, the rest at the end. The file starts with the
// index as zeros. `out` must have ConvertRoom(pieceRecords, writeUnit)
// bytes. A trailing partial record is ignored. On Done the builder holds
// the index to put at the head of the file.
template <class Read, class Write>
ConvertEnd ConvertRecords(Read&& read, Write&& write, uint8_t* records, uint32_t pieceRecords, uint8_t* out,
                          SrBuilder& builder, uint32_t writeUnit = kWriteUnit)
{
    const uint32_t pieceBytes = pieceRecords * static_cast<uint32_t>(kRecordSize);
    uint32_t pending = kIndexSize; // bytes at `out` not yet written
    std::memset(out, 0, pending);
    for (;;) {
        uint32_t got = 0;
        if (!read(records, pieceBytes, &got))
            return ConvertEnd::ReadError;
        uint32_t whole = got / static_cast<uint32_t>(kRecordSize);
        pending += static_cast<uint32_t>(builder.AddRecords(records, static_cast<int32_t>(whole), out + pending));
        const bool last = got < pieceBytes;
        const uint32_t send = last ? pending : pending / writeUnit * writeUnit;
        if (send > 0 && !write(out, send))
            return ConvertEnd::WriteError;
        pending -= send;
        std::memmove(out, out + send, pending); // less than one unit, to the front
        if (last)
            return ConvertEnd::Done;
    }
}

} // namespace kwil::lists::srfile
