// The SR file built from host records: items, index slots, field numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "lists/model/sr_file.h"
#include "../common/sr_reference.h"

using namespace kwil::lists::srfile;

namespace {

// One 80-byte host record with two items (type, number, 32 text bytes each).
std::string Record(const char* type1, const char* number1, const std::string& text1,
                   const char* type2, const char* number2, const std::string& text2)
{
    auto text = [](const std::string& t) { return (t + std::string(32, ' ')).substr(0, 32); };
    std::string r = std::string("PRFX") + type1 + number1 + text(text1) + type2 + number2 + text(text2) + "TAIL";
    EXPECT_EQ(r.size(), 80u);
    return r;
}

// The SR file the builder makes of a whole input: its items behind the
// index, then the index (a trailing partial record is ignored).
std::vector<uint8_t> Build(const std::string& input)
{
    const int32_t records = static_cast<int32_t>(input.size() / kRecordSize);
    std::vector<uint8_t> image(kIndexSize + static_cast<size_t>(records) * kMaxItemBytes);
    SrBuilder builder;
    const int32_t written = builder.AddRecords(reinterpret_cast<const uint8_t*>(input.data()), records,
                                               image.data() + kIndexSize);
    image.resize(kIndexSize + static_cast<size_t>(written));
    builder.IndexBytes(image.data());
    return image;
}

uint32_t SlotOf(const std::vector<uint8_t>& image, int slot)
{
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b)
        v = (v << 8) | image[static_cast<size_t>(4 * slot + b)];
    return v;
}

// The item at index i: type, number and text as written.
struct Item { int type; int number; std::string text; int end; };
Item ItemAt(const std::vector<uint8_t>& image, size_t i)
{
    const uint8_t* p = image.data() + kIndexSize + i * kItemSize;
    return {p[0], p[1], std::string(reinterpret_cast<const char*>(p + 2), 32), p[34]};
}

} // namespace

TEST(FieldNumber, ReadsLikeADecimalText)
{
    struct { const char* field; int value; } cases[] = {
        {"01", 1}, {" 1", 1}, {"  ", 0}, {" 3", 3}, {"3 ", 3}, {"12", 12}, {"99", 99},
        {"-1", -1}, {"+2", 2}, {"1A", 1}, {"A1", 0}, {"\t7", 7}, {"- ", 0}, {"\0" "5", 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(FieldNumber(reinterpret_cast<const uint8_t*>(c.field)), c.value) << '"' << c.field << '"';
    // Every two bytes a field can hold, against the C library's reading.
    for (int first = 0; first < 256; ++first)
        for (int second = 0; second < 256; ++second) {
            const uint8_t field[2] = {static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
            ASSERT_EQ(FieldNumber(field), SrFieldValue(field)) << first << " " << second;
        }
}

TEST(SrImage, TwoRecordsWithBlankSecondItem)
{
    std::string input = Record("01", "07", "FIRST", "01", "08", "SECOND") +
                        Record("02", "09", "THIRD", "  ", "10", "SKIPPED");
    std::vector<uint8_t> image = Build(input);
    ASSERT_EQ(image.size(), 117u);
    EXPECT_EQ(SlotOf(image, 0), 12u);
    EXPECT_EQ(SlotOf(image, 1), 82u);
    EXPECT_EQ(SlotOf(image, 2), 0u);
    Item first = ItemAt(image, 0), second = ItemAt(image, 1), third = ItemAt(image, 2);
    EXPECT_EQ(first.type, 1);
    EXPECT_EQ(first.number, 7);
    EXPECT_EQ(first.text, "FIRST" + std::string(27, ' '));
    EXPECT_EQ(first.end, 0);
    EXPECT_EQ(second.number, 8);
    EXPECT_EQ(third.type, 2);
    EXPECT_EQ(third.number, 9);
    EXPECT_EQ(third.text.substr(0, 5), "THIRD");
}

TEST(SrImage, TypesOneTwoThreeFillTheThreeSlots)
{
    std::string input = Record("01", "01", "A", " 1", "02", "B") + Record("2 ", "03", "C", " 3", "04", "D") +
                        Record("03", "05", "E", "00", "06", "x");
    std::vector<uint8_t> image = Build(input);
    ASSERT_EQ(image.size(), 12u + 5 * 35);
    EXPECT_EQ(SlotOf(image, 0), 12u);
    EXPECT_EQ(SlotOf(image, 1), 12u + 2 * 35);
    EXPECT_EQ(SlotOf(image, 2), 12u + 3 * 35);
    EXPECT_EQ(ItemAt(image, 3).type, 3);
    EXPECT_EQ(ItemAt(image, 4).number, 5);
}

TEST(SrImage, SecondItemOutsideOneToThreeIsSkippedFirstItemNever)
{
    std::string input = Record("00", "01", "ZERO", "00", "02", "x") + Record("04", "03", "FOUR", "04", "04", "x") +
                        Record("-1", "05", "MINUS", "-1", "06", "x");
    std::vector<uint8_t> image = Build(input);
    ASSERT_EQ(image.size(), 12u + 3 * 35);
    EXPECT_EQ(ItemAt(image, 0).type, 0);
    EXPECT_EQ(ItemAt(image, 1).type, 4);
    EXPECT_EQ(ItemAt(image, 2).type, 255); // low 8 bits of -1
    // Type 0 first is no change from the start value; 0 -> 4 fills slot 0;
    // 4 -> 255 would be slot 4, which does not exist.
    EXPECT_EQ(SlotOf(image, 0), 12u + 35);
    EXPECT_EQ(SlotOf(image, 1), 0u);
    EXPECT_EQ(SlotOf(image, 2), 0u);
}

TEST(SrImage, ChangeAfterATypeWithoutSlotWritesNoSlotAndKeepsItems)
{
    // A run of type 3, then type 1: slot 3 would be the first item's place.
    std::string input = Record("03", "01", "THREE", "03", "02", "THREE") + Record("01", "03", "ONE", "02", "04", "TWO");
    std::vector<uint8_t> image = Build(input);
    ASSERT_EQ(image.size(), 12u + 4 * 35);
    EXPECT_EQ(SlotOf(image, 0), 12u);           // 0 -> 3
    EXPECT_EQ(SlotOf(image, 1), 12u + 3 * 35);  // 1 -> 2
    EXPECT_EQ(SlotOf(image, 2), 0u);
    Item first = ItemAt(image, 0);
    EXPECT_EQ(first.type, 3);
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.text.substr(0, 5), "THREE");
    EXPECT_EQ(ItemAt(image, 2).type, 1);
}

TEST(SrImage, EmptyInputAndTrailingPartialRecord)
{
    EXPECT_EQ(Build(""), std::vector<uint8_t>(12, 0));
    std::string one = Record("01", "01", "A", "02", "02", "B");
    EXPECT_EQ(Build(one + one.substr(0, 79)), Build(one));
    EXPECT_EQ(Build(one.substr(0, 79)), std::vector<uint8_t>(12, 0));
}

// Record by record, and all records at once, against the format read
// straight from its description, over random records rich in the odd
// fields: signs, blanks, tabs, zero bytes, letters, runs of one type.
TEST(SrBuilder, AgreesWithTheFormatOnRandomRecords)
{
    std::mt19937 rng(35);
    const char* fields[] = {"01", " 1", "1 ", "02", "2 ", " 3", "03", "00", "  ", "04", "-1", "+2", "\t3",
                            "- ", "1A", "A1", "99", "\0" "5", "\xff" "1", "-9"};
    for (int round = 0; round < 200; ++round) {
        std::string input;
        const int records = static_cast<int>(rng() % 40);
        for (int r = 0; r < records; ++r) {
            std::string record(80, '\0');
            for (int at : {4, 6, 40, 42}) {
                const char* f = fields[rng() % (sizeof fields / sizeof *fields)];
                record[at] = f[0];
                record[at + 1] = f[0] ? f[1] : '5';
            }
            for (int at : {8, 44})
                for (int k = 0; k < 32; ++k)
                    record[at + k] = static_cast<char>(rng());
            input += record;
        }
        input += std::string(rng() % 80, 'P');  // a trailing partial record
        const std::vector<uint8_t> want = SrFileByTheRule(input);
        ASSERT_EQ(Build(input), want) << "round " << round;
        std::vector<uint8_t> one(kIndexSize + static_cast<size_t>(records) * kMaxItemBytes);
        SrBuilder builder;
        size_t end = kIndexSize;
        for (int r = 0; r < records; ++r)
            end += static_cast<size_t>(
                builder.AddRecord(reinterpret_cast<const uint8_t*>(input.data()) + 80 * r, one.data() + end));
        one.resize(end);
        builder.IndexBytes(one.data());
        ASSERT_EQ(one, want) << "round " << round;
    }
}

namespace {

// A record whose fields come from a small alphabet rich in the odd forms:
// signs, blanks, tabs, single digits, letters, zero bytes.
std::string RandomRecord(std::mt19937& random)
{
    static const char* fields[] = {"01", "02", "03", " 1", "2 ", " 3", "00", "04", "  ", "-1", "+2",
                                   "\t3", "99", "1x", "x1", "\x00" "1", "-0", "+ ", "07", "3\x00"};
    const size_t n = sizeof fields / sizeof fields[0];
    std::string r(80, ' ');
    for (int at : {4, 6, 40, 42})
        r.replace(static_cast<size_t>(at), 2, std::string(fields[random() % n], 2));
    for (int at : {8, 44})
        for (int i = 0; i < 32; ++i)
            r[static_cast<size_t>(at + i)] = static_cast<char>(random());
    return r;
}

std::string ByTheRule(const std::string& input)
{
    std::vector<uint8_t> file = SrFileByTheRule(input);
    return std::string(file.begin(), file.end());
}

// The SR file through ConvertRecords with reads and writes of a memory file,
// writes in multiples of `unit` bytes; the read numbered failRead (or the
// write numbered failWrite) fails.
struct Converted {
    ConvertEnd end;
    std::string file;
    bool wholeUnits = true; // every write but the last a multiple of the unit
};
Converted ConvertInPieces(const std::string& input, uint32_t pieceRecords, int failRead = -1, int failWrite = -1,
                          uint32_t unit = 1)
{
    std::vector<uint8_t> records(pieceRecords * 80);
    std::vector<uint8_t> out(ConvertRoom(pieceRecords, unit));
    uint32_t lastWrite = 0;
    size_t at = 0;
    int reads = 0, writes = 0;
    Converted result{ConvertEnd::Done, ""};
    auto read = [&](uint8_t* into, uint32_t count, uint32_t* got) {
        if (reads++ == failRead)
            return false;
        size_t n = std::min<size_t>(count, input.size() - at);
        std::memcpy(into, input.data() + at, n);
        at += n;
        *got = static_cast<uint32_t>(n);
        return true;
    };
    auto write = [&](const uint8_t* bytes, uint32_t count) {
        if (writes++ == failWrite)
            return false;
        result.wholeUnits = result.wholeUnits && lastWrite % unit == 0;
        lastWrite = count;
        result.file.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    };
    SrBuilder builder;
    result.end = ConvertRecords(read, write, records.data(), pieceRecords, out.data(), builder, unit);
    if (result.end == ConvertEnd::Done) {
        uint8_t index[12];
        builder.IndexBytes(index);
        result.file.replace(0, 12, reinterpret_cast<const char*>(index), 12);
    }
    return result;
}

} // namespace

TEST(ConvertRecords, MatchesThePlainRuleOnRandomRecordsAtEveryPieceSize)
{
    std::mt19937 random(17);
    for (int trial = 0; trial < 40; ++trial) {
        std::string input;
        size_t records = random() % 300;
        for (size_t r = 0; r < records; ++r)
            input += RandomRecord(random);
        input += std::string(random() % 80, 'P'); // a partial record or none
        std::string want = ByTheRule(input);
        for (uint32_t piece : {1u, 2u, 7u, 64u, 819u}) {
            // Units below, at and above one item and one piece of items.
            for (uint32_t unit : {1u, 34u, 35u, 36u, 512u, 4096u}) {
                Converted c = ConvertInPieces(input, piece, -1, -1, unit);
                ASSERT_EQ(c.end, ConvertEnd::Done);
                ASSERT_EQ(c.file.size(), want.size()) << trial << " piece " << piece << " unit " << unit;
                EXPECT_TRUE(c.file == want) << trial << " piece " << piece << " unit " << unit;
                EXPECT_TRUE(c.wholeUnits) << trial << " piece " << piece << " unit " << unit;
            }
        }
    }
}

TEST(ConvertRecords, ExactlyOnePieceAndEmptyInput)
{
    std::string one = Record("01", "01", "A", "02", "02", "B");
    struct Case { std::string input; uint32_t piece; };
    const Case cases[] = {
        {"", 4}, {one, 1}, {one + one, 2}, {one + one + one, 2}, {one.substr(0, 79), 1},
    };
    for (const Case& c : cases) {
        Converted out = ConvertInPieces(c.input, c.piece);
        EXPECT_EQ(out.end, ConvertEnd::Done);
        EXPECT_EQ(out.file, ByTheRule(c.input)) << c.input.size() << "/" << c.piece;
    }
}

TEST(ConvertRecords, FailingReadOrWriteIsReportedAndEndsTheConversion)
{
    std::string input;
    for (int r = 0; r < 10; ++r)
        input += Record("01", "01", "A", "02", "02", "B");
    // Three records a piece: four reads, four writes.
    for (int fail = 0; fail < 4; ++fail) {
        Converted read = ConvertInPieces(input, 3, fail, -1);
        EXPECT_EQ(read.end, ConvertEnd::ReadError) << fail;
        EXPECT_EQ(read.file.size(), fail == 0 ? 0u : 12u + fail * 3 * 70) << fail; // what went out before
        Converted write = ConvertInPieces(input, 3, -1, fail);
        EXPECT_EQ(write.end, ConvertEnd::WriteError) << fail;
        EXPECT_EQ(write.file.size(), fail == 0 ? 0u : 12u + fail * 3 * 70) << fail;
    }
    EXPECT_EQ(ConvertInPieces(input, 3, 4, 4).end, ConvertEnd::Done);
    // In units of 100 bytes the 712 bytes leave as 200, 200, 200 and 112
    // (222, 432 and 642 bytes built after the first three pieces): what went
    // out before a failed write is the file's head, its index still zero.
    std::string whole = ConvertInPieces(input, 3).file;
    for (int fail = 0; fail < 4; ++fail) {
        Converted write = ConvertInPieces(input, 3, -1, fail, 100);
        EXPECT_EQ(write.end, ConvertEnd::WriteError) << fail;
        std::string want = fail == 0 ? "" : std::string(12, '\0') + whole.substr(12, 200u * fail - 12);
        EXPECT_EQ(write.file, want) << fail;
    }
    EXPECT_EQ(ConvertInPieces(input, 3, -1, 4, 100).end, ConvertEnd::Done);
}
