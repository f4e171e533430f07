// The SR builder over arbitrary records: any bytes as the input file (with a
// trailing partial record), built whole and record by record, and every
// two-character number field read against the rule it follows.
#include <memory>

#include "fuzz_bytes.h"
#include "lists/model/sr_file.h"
#include "../tests/common/sr_reference.h"

namespace {

// Leading white space, an optional sign, then digits, within two characters.
int FieldRule(const std::uint8_t* f)
{
    int i = 0;
    while (i < 2 && (f[i] == ' ' || (f[i] >= '\t' && f[i] <= '\r')))
        ++i;
    int sign = 1;
    if (i < 2 && (f[i] == '+' || f[i] == '-'))
        sign = f[i++] == '-' ? -1 : 1;
    int v = 0;
    for (; i < 2 && f[i] >= '0' && f[i] <= '9'; ++i)
        v = v * 10 + (f[i] - '0');
    return sign * v;
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input exactly as long as it is.
    std::unique_ptr<std::uint8_t[]> input(new std::uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(input.get(), data, size);
    const std::vector<std::uint8_t> image = SrFileByTheRule(input.get(), size);

    // Item by item: the first of every record, the second when its type is 1..3.
    const std::size_t records = size / kwil::lists::srfile::kRecordSize;
    std::size_t at = kwil::lists::srfile::kIndexSize;
    for (std::size_t r = 0; r < records; ++r) {
        const std::uint8_t* rec = input.get() + r * kwil::lists::srfile::kRecordSize;
        for (int item = 0; item < 2; ++item) {
            const std::uint8_t* fields = rec + (item == 0 ? kwil::lists::srfile::kFirstItem : kwil::lists::srfile::kSecondItem);
            const int type = FieldRule(fields);
            FUZZ_CHECK(kwil::lists::srfile::FieldNumber(fields) == type);
            FUZZ_CHECK(kwil::lists::srfile::FieldNumber(fields + 2) == FieldRule(fields + 2));
            if (item == 1 && (type < 1 || type > 3))
                break;
            FUZZ_CHECK(at + kwil::lists::srfile::kItemSize <= image.size());
            const std::uint8_t* out = image.data() + at;
            FUZZ_CHECK(out[kwil::lists::srfile::kItemType] == static_cast<std::uint8_t>(type));
            FUZZ_CHECK(out[kwil::lists::srfile::kItemNumber] == static_cast<std::uint8_t>(FieldRule(fields + 2)));
            FUZZ_CHECK(std::memcmp(out + kwil::lists::srfile::kItemText, fields + 4, kwil::lists::srfile::kTextSize) == 0);
            FUZZ_CHECK(out[kwil::lists::srfile::kItemEnd] == 0);
            at += kwil::lists::srfile::kItemSize;
        }
    }
    FUZZ_CHECK(at == image.size());

    // Each slot is 0 or the offset of an item whose type differs from the
    // one before it (the first item counts as following type 0).
    for (int i = 0; i < kwil::lists::srfile::kIndexSlots; ++i) {
        const std::uint32_t slot = Le32(image.data() + 4 * i);
        if (slot == 0)
            continue;
        FUZZ_CHECK(slot >= static_cast<std::uint32_t>(kwil::lists::srfile::kIndexSize) && slot < image.size());
        FUZZ_CHECK((slot - kwil::lists::srfile::kIndexSize) % kwil::lists::srfile::kItemSize == 0);
        const std::uint8_t before = slot == static_cast<std::uint32_t>(kwil::lists::srfile::kIndexSize)
                                        ? 0
                                        : image[slot - kwil::lists::srfile::kItemSize + kwil::lists::srfile::kItemType];
        FUZZ_CHECK(before == i && image[slot + kwil::lists::srfile::kItemType] != i);
    }

    // Record by record into a block of exactly the room the builder asks for.
    const std::int32_t count = static_cast<std::int32_t>(records);
    std::unique_ptr<std::uint8_t[]> items(new std::uint8_t[records * kwil::lists::srfile::kMaxItemBytes + 1]);
    kwil::lists::srfile::SrBuilder builder;
    const std::int32_t written = builder.AddRecords(input.get(), count, items.get());
    FUZZ_CHECK(static_cast<std::size_t>(written) + kwil::lists::srfile::kIndexSize == image.size());
    FUZZ_CHECK(std::memcmp(items.get(), image.data() + kwil::lists::srfile::kIndexSize, static_cast<std::size_t>(written)) == 0);
    std::uint8_t index[kwil::lists::srfile::kIndexSize];
    builder.IndexBytes(index);
    FUZZ_CHECK(std::memcmp(index, image.data(), sizeof index) == 0);

    // Piece by piece as the export converts a file, at a piece size and a
    // write unit taken from the input, with reads that hand out what a file
    // would.
    const std::uint32_t piece = 1 + (size ? data[0] % 7 : 0);
    std::unique_ptr<std::uint8_t[]> pieceRecords(new std::uint8_t[piece * kwil::lists::srfile::kRecordSize]);
    const std::uint32_t unit = 1 + (size > 1 ? data[1] % 100 : 0);
    std::unique_ptr<std::uint8_t[]> pieceOut(new std::uint8_t[kwil::lists::srfile::ConvertRoom(piece, unit)]);
    std::size_t readAt = 0;
    std::vector<std::uint8_t> file;
    auto read = [&](std::uint8_t* into, std::uint32_t count, std::uint32_t* got) {
        std::size_t n = size - readAt < count ? size - readAt : count;
        if (n)
            std::memcpy(into, input.get() + readAt, n);
        readAt += n;
        *got = static_cast<std::uint32_t>(n);
        return true;
    };
    auto write = [&](const std::uint8_t* bytes, std::uint32_t count) {
        file.insert(file.end(), bytes, bytes + count);
        return true;
    };
    kwil::lists::srfile::SrBuilder pieces;
    FUZZ_CHECK(kwil::lists::srfile::ConvertRecords(read, write, pieceRecords.get(), piece, pieceOut.get(), pieces,
                                                   unit) == kwil::lists::srfile::ConvertEnd::Done);
    FUZZ_CHECK(file.size() == image.size());
    pieces.IndexBytes(file.data());
    FUZZ_CHECK(file == image);
    return 0;
}
