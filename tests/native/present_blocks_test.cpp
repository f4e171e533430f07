/*
 * Checks the fixed-size blocks handed to the event and task editors, the text line taken from a
 * raw record, and the placement of the raw window. Blocks are filled either from a chain of list
 * nodes or from a name, and the tests compare the bytes around the written parts as well. Several
 * buffers hold marker bytes or end exactly where reading must stop, so that a copy running too far
 * shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "list_chain.h"
#include "present/model/edit_blocks.h"
#include "present/model/raw_window.h"

using namespace kwil::present;

namespace {

// A chain of n nodes; node i's host record is 80 times the letter 'A' + i,
// and the 20 client bytes behind it are '#'.
TestChain Letters(int n)
{
    TestChain c;
    for (int i = 0; i < n; ++i) {
        TestNode* node = c.add('x');
        // Each node gets its own letter, so a slot shows which node it came from. A copy longer
        // than 80 bytes would bring in '#' characters.
        std::memset(node->record(), 'A' + i, 80);
        std::memset(node->record() + 80, '#', 20);
    }
    return c;
}

std::string Slot(const std::vector<std::uint8_t>& block, int slot)
{
    return std::string(reinterpret_cast<const char*>(block.data()) + slot * kEditSlotSize, kEditSlotSize);
}

struct ListCase {
    const EditBlockLayout* layout;
    int nodes;
    // Expected number of slots used: the node count, limited to the layout's slots, which makes 5
    // nodes give 4 for the event and 9 give 7 for the task.
    int filled;
};

TEST(EditBlocks, FromAListTheFirstNodesInChainOrder)
{
    const ListCase cases[] = {
        {&kEditEvent, 0, 0}, {&kEditEvent, 2, 2}, {&kEditEvent, 4, 4}, {&kEditEvent, 5, 4},
        {&kEditTask, 0, 0},  {&kEditTask, 3, 3},  {&kEditTask, 7, 7},  {&kEditTask, 9, 7},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout->size) + " bytes, " + std::to_string(c.nodes) + " nodes");
        TestChain chain = Letters(c.nodes);
        std::vector<std::uint8_t> block(c.layout->size, 0);
        EXPECT_EQ(FillEditFromList<TestAccess>(block.data(), *c.layout, chain.first()), c.filled);
        for (int s = 0; s < c.layout->slots; ++s)
            EXPECT_EQ(Slot(block, s), std::string(80, s < c.filled ? 'A' + s : '\0')) << "slot " << s;
        EXPECT_EQ(kwil::lists::GetLe32(block.data() + c.layout->codeAt), kEditFromList);
        // Everything else stays zero (the task's eighth slot, the event's tail).
        for (int at = c.layout->slots * kEditSlotSize; at < c.layout->size; ++at)
            if (at < c.layout->codeAt || at >= c.layout->codeAt + 4) {
                ASSERT_EQ(block[at], 0) << "byte " << at;
            }
    }
}

TEST(EditBlocks, TheLayoutsMatchTheBlocksTheEditorsTake)
{
    EXPECT_EQ(kEditEvent.size, 328);
    EXPECT_EQ(kEditEvent.codeAt, kEditEvent.slots * kEditSlotSize);
    EXPECT_EQ(kEditTask.size, 644);
    EXPECT_EQ(kEditTaskExtraSlot, kEditTask.slots * kEditSlotSize);
    EXPECT_EQ(kEditTask.codeAt, kEditTaskExtraSlot + kEditSlotSize);
}

TEST(EditBlocks, TaskExtraSlot)
{
    std::vector<std::uint8_t> block(kEditTask.size, 0);
    FillEditTaskExtra(block.data(), nullptr);
    EXPECT_EQ(Slot(block, 7), std::string(80, '\0'));
    // Exactly 80 bytes are read (a heap copy of that size, so a longer read
    // is an overflow).
    std::vector<std::uint8_t> record(80, 'R');
    FillEditTaskExtra(block.data(), record.data());
    EXPECT_EQ(Slot(block, 7), std::string(80, 'R'));
    // This byte lies directly behind the extra slot. It stays zero because filling that slot
    // neither runs past its 80 bytes nor sets the code.
    EXPECT_EQ(block[kEditTask.codeAt], 0);
}

struct NameCase {
    const EditBlockLayout* layout;
    int length;   // characters of the name; -1: null name
    // Characters expected in the block: the length, limited to 25 for the event and 16 for the
    // task.
    int stored;
};

TEST(EditBlocks, FromANameAtMostItsCharactersAreRead)
{
    const NameCase cases[] = {
        {&kEditEvent, -1, 0}, {&kEditEvent, 0, 0},  {&kEditEvent, 24, 24}, {&kEditEvent, 25, 25},
        {&kEditEvent, 26, 25}, {&kEditEvent, 30, 25}, {&kEditTask, -1, 0},   {&kEditTask, 15, 15},
        {&kEditTask, 16, 16}, {&kEditTask, 17, 16}, {&kEditTask, 20, 16},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout->size) + " bytes, name of " + std::to_string(c.length));
        for (bool terminated : {true, false}) {
            // An unterminated name of exactly the characters used: no more
            // may be read (the heap copy ends behind them).
            if (!terminated && c.length != c.layout->nameMax)
                continue;
            // The terminator counts only when there is one, so an unterminated event name gets
            // exactly 25 bytes and reading a 26th would leave the allocation. A null name still
            // allocates one byte, but nullptr is passed instead.
            const int size = c.length < 0 ? 0 : c.length + (terminated ? 1 : 0);
            std::unique_ptr<char[]> name(new char[size > 0 ? size : 1]);
            for (int i = 0; i < c.length; ++i)
                name[i] = static_cast<char>('a' + i % 26);
            if (terminated && c.length >= 0)
                name[c.length] = '\0';
            std::vector<std::uint8_t> block(c.layout->size, 0);
            FillEditFromName(block.data(), *c.layout, c.length < 0 ? nullptr : name.get());
            // The whole block is compared, so apart from the name and the code every byte must be
            // zero.
            std::string expected(c.layout->size, '\0');
            for (int i = 0; i < c.stored; ++i)
                expected[kEditName + i] = static_cast<char>('a' + i % 26);
            // The code is stored low byte first: 801 is 0x0321, which gives 0x21 and then 0x03.
            expected[c.layout->codeAt] = static_cast<char>(801 & 0xFF);
            expected[c.layout->codeAt + 1] = static_cast<char>(801 >> 8);
            EXPECT_EQ(std::string(block.begin(), block.end()), expected);
        }
    }
}

struct LineCase {
    int zeroAt;          // record byte set to 0; -1: none
    std::string line;
};

TEST(RawRecordLine, BytesFourToSeventyEightUpToAZero)
{
    // Record byte i holds the letter 'A' + i % 26; the prefix is ABCD.
    std::string all;
    for (int i = 4; i <= 78; ++i)
        all += static_cast<char>('A' + i % 26);
    // Bytes 4 to 78 make 75 characters. A zero at 10 leaves bytes 4 to 9, six characters, and a
    // zero at 78 leaves 74. Zeros at 3 and 79 lie outside the range and change nothing.
    const LineCase cases[] = {
        {-1, all}, {10, all.substr(0, 6)}, {4, ""}, {5, all.substr(0, 1)},
        {78, all.substr(0, 74)}, {79, all}, {3, all},
    };
    for (const LineCase& c : cases) {
        std::vector<std::uint8_t> record(80);
        for (int i = 0; i < 80; ++i)
            record[i] = static_cast<std::uint8_t>('A' + i % 26);
        if (c.zeroAt >= 0)
            record[c.zeroAt] = 0;
        char out[kRawLineSize + 4];
        // Without a terminator from RawRecordLine, the '#' bytes would appear in the compared
        // string.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(RawRecordLine(record.data(), out), static_cast<int>(c.line.size())) << c.zeroAt;
        EXPECT_EQ(std::string(out), c.line) << c.zeroAt;
    }
}

struct PlaceCase {
    int w, h, W, H, caption;
    RawWindowRect r;
};

TEST(RawWindowPlacement, CentredEightyCharactersWide)
{
    // The width is 80 characters and the height 8 lines plus the caption: 8 * 16 + 18 = 146.
    // Centring leaves the caption out, so top is (740 - 128) / 2 = 306. A window larger than the
    // area gets negative positions, and halves are cut toward zero: (101 - 640) / 2 gives -269.
    const PlaceCase cases[] = {
        {8, 16, 1024, 740, 18, {192, 306, 640, 146}},
        {8, 16, 1023, 741, 0, {191, 306, 640, 128}},    // .5 truncated
        {6, 10, 480, 80, 20, {0, 0, 480, 100}},          // exactly touching the edges
        {8, 16, 100, 20, 18, {-270, -54, 640, 146}},
        {8, 16, 101, 21, 18, {-269, -53, 640, 146}},     // toward zero, not down
        {0, 0, 1024, 740, 18, {512, 370, 0, 18}},        // no font measured
    };
    for (const PlaceCase& c : cases) {
        RawWindowRect r = RawWindowPlacement(c.w, c.h, c.W, c.H, c.caption);
        EXPECT_EQ(r.left, c.r.left) << c.W;
        EXPECT_EQ(r.top, c.r.top) << c.H;
        EXPECT_EQ(r.width, c.r.width);
        EXPECT_EQ(r.height, c.r.height);
    }
}

}  // namespace
