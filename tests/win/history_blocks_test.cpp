// History titles and edit-request blocks through the exports, on the
// client's own chains; the blocks read back byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "guarded_bytes.h"
#include "kwil.h"
#include "record_chain.h"

namespace {

// A chain of n nodes whose host records are 80 times 'A' + i, with the
// client's 20 bytes behind each record set to '#'.
void Letters(RecordChain& chain, int n)
{
    // Node 2, for example, holds 80 times 'C', so a slot in a block shows which node it came from.
    // A '#' in a block would mean that more than the 80 record bytes were copied.
    for (int i = 0; i < n; ++i) {
        RecordNode* node = chain.add('x');
        std::memset(node->record, 'A' + i, 80);
        std::memset(node->record + 80, '#', 20);
    }
}

// The block's bytes; checks on the way that it is movable and unlocked.
std::string BlockBytes(HGLOBAL block, SIZE_T size)
{
    EXPECT_TRUE(block);
    // Ends here on a null block, because the calls below need a valid handle; the failure is
    // already recorded.
    if (!block)
        return {};
    EXPECT_EQ(GlobalSize(block), size);
    // A lock count of zero shows that the builder released its own lock before handing the block
    // over.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "left locked";
    const char* p = static_cast<const char*>(GlobalLock(block));
    // For a fixed block the handle and the pointer are the same value, so a difference proves the
    // block movable.
    EXPECT_NE(static_cast<const void*>(p), static_cast<const void*>(block)) << "a fixed block";
    std::string bytes(p, size);
    GlobalUnlock(block);
    // The helper takes over the block and frees it, so a handle can be passed in only once. The
    // bytes were copied out while it was locked.
    GlobalFree(block);
    return bytes;
}

// Gives the code's four bytes in memory order, low byte first on Windows: a code of 1 would become
// 01 00 00 00.
std::string Code(DWORD code) { return std::string(reinterpret_cast<const char*>(&code), 4); }

// An expected block: slots of letters for the first `filled` records.
std::string Slots(int size, int filled)
{
    // Starts as all zeros, so slots without a record are expected to be zero and not left over
    // memory. Slot 1 covers bytes 80 to 159 with 'B'.
    std::string b(size, '\0');
    for (int i = 0; i < filled; ++i)
        b.replace(i * 80, 80, std::string(80, 'A' + i));
    return b;
}

TEST(GetHistoryTitle, TitlesFromTheFirstNodeWhichStaysAsItWas)
{
    RecordChain chain;
    RecordNode* first = chain.add('x');
    first->recordClass = 192;
    std::memset(first->record, ' ', 80);
    // The name stands at offset 5 with blanks behind it, and the title must end at its last
    // letter: 12 characters of "HISTORY FOR " plus 7 make 19.
    std::memcpy(first->record + 5, "PAYROLL", 7);
    first->record[62] = '7';
    RecordNode before = *first;
    char title[KWIL_HISTORY_TITLE_SIZE + 2];
    std::memset(title, '#', sizeof title);
    EXPECT_EQ(GetHistoryTitle(chain.list(), title), 19);
    EXPECT_STREQ(title, "HISTORY FOR PAYROLL");
    EXPECT_EQ(std::memcmp(&before, first, sizeof before), 0);

    // PAYROLL is still in the record, but with class 191 and '2' at offset 62 the title no longer
    // uses it.
    first->recordClass = 191;
    first->record[62] = '2';
    EXPECT_EQ(GetHistoryTitle(chain.list(), title), 23);
    EXPECT_STREQ(title, "LAST RUN SYSTEM HISTORY");
    SetLanguage(KWIL_FRENCH);  // the same English titles
    EXPECT_EQ(GetHistoryTitle(chain.list(), title), 23);
    EXPECT_STREQ(title, "LAST RUN SYSTEM HISTORY");
    SetLanguage(KWIL_ENGLISH);
}

TEST(GetHistoryTitle, NoTitleWritesNothing)
{
    char title[KWIL_HISTORY_TITLE_SIZE] = "untouched";
    RecordChain empty;
    // No list, a list without nodes and a node of class 193 each return 0 and leave the buffer
    // alone. The last call has class 194 and no buffer at all.
    EXPECT_EQ(GetHistoryTitle(nullptr, title), 0);
    EXPECT_EQ(GetHistoryTitle(empty.list(), title), 0);
    RecordChain other;
    other.add('x')->recordClass = 193;
    EXPECT_EQ(GetHistoryTitle(other.list(), title), 0);
    EXPECT_STREQ(title, "untouched");
    other.node(0)->recordClass = 194;
    EXPECT_EQ(GetHistoryTitle(other.list(), nullptr), 0);
}

TEST(BuildEditEventData, FromAList)
{
    for (int nodes : {0, 2, 4, 5}) {
        RecordChain chain;
        Letters(chain, nodes);
        // The block has four record slots: two nodes leave two slots zero, and the fifth of five
        // nodes is dropped. An empty list still gets the list code.
        std::string expected = Slots(EDIT_EVENT_DATA_SIZE, nodes < 4 ? nodes : 4);
        expected.replace(EDIT_EVENT_CODE, 4, Code(EDIT_FROM_LIST));
        // A list takes precedence over a name.
        EXPECT_EQ(BlockBytes(BuildEditEventData(chain.list(), "NAME"), EDIT_EVENT_DATA_SIZE), expected) << nodes;
    }
}

TEST(BuildEditEventData, FromANameOrNothing)
{
    std::string expected(EDIT_EVENT_DATA_SIZE, '\0');
    expected.replace(EDIT_EVENT_CODE, 4, Code(EDIT_FROM_NAME));
    // A null name and an empty name give the same block, zero except for the code.
    EXPECT_EQ(BlockBytes(BuildEditEventData(nullptr, nullptr), EDIT_EVENT_DATA_SIZE), expected);
    EXPECT_EQ(BlockBytes(BuildEditEventData(nullptr, ""), EDIT_EVENT_DATA_SIZE), expected);
    std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    // The name goes to offset 4 and is cut at 25 characters, so of these 30 only A to Y arrive.
    expected.replace(4, 25, thirty.substr(0, 25));
    EXPECT_EQ(BlockBytes(BuildEditEventData(nullptr, thirty.c_str()), EDIT_EVENT_DATA_SIZE), expected);
    // 25 characters right before an unreadable page, without a terminator.
    GuardedBytes name(25);
    std::memcpy(name.data(), thirty.data(), 25);
    EXPECT_EQ(BlockBytes(BuildEditEventData(nullptr, name.data()), EDIT_EVENT_DATA_SIZE), expected);
}

TEST(BuildEditTaskData, FromAListWithTheCallersRecord)
{
    std::string record(80, 'R');
    for (int nodes : {0, 3, 7, 9}) {
        RecordChain chain;
        Letters(chain, nodes);
        // Here seven slots are available, so 9 nodes give the same slots as 7. The caller's record
        // and the code have places of their own.
        std::string expected = Slots(EDIT_TASK_DATA_SIZE, nodes < 7 ? nodes : 7);
        expected.replace(EDIT_TASK_RECORD, 80, record);
        expected.replace(EDIT_TASK_CODE, 4, Code(EDIT_FROM_LIST));
        // The record is read for exactly its 80 bytes.
        GuardedBytes guarded(80);
        std::memcpy(guarded.data(), record.data(), 80);
        EXPECT_EQ(BlockBytes(BuildEditTaskData(chain.list(), guarded.data(), "NAME"), EDIT_TASK_DATA_SIZE), expected)
            << nodes;
    }
    // With a list but no record, the record's place in the block stays zero.
    RecordChain two;
    Letters(two, 2);
    std::string expected = Slots(EDIT_TASK_DATA_SIZE, 2);
    expected.replace(EDIT_TASK_CODE, 4, Code(EDIT_FROM_LIST));
    EXPECT_EQ(BlockBytes(BuildEditTaskData(two.list(), nullptr, nullptr), EDIT_TASK_DATA_SIZE), expected);
}

TEST(BuildEditTaskData, FromANameTheRecordIsNotRead)
{
    GuardedBytes unreadable(0);  // its first byte is already on the unreadable page
    std::string expected(EDIT_TASK_DATA_SIZE, '\0');
    expected.replace(EDIT_TASK_CODE, 4, Code(EDIT_FROM_NAME));
    EXPECT_EQ(BlockBytes(BuildEditTaskData(nullptr, unreadable.end(), nullptr), EDIT_TASK_DATA_SIZE), expected);
    std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // In this block the name is cut at 16 characters, A to P. The second call below passes just
    // those 16 bytes with no terminator, so the reader must stop by count.
    expected.replace(4, 16, twenty.substr(0, 16));
    EXPECT_EQ(BlockBytes(BuildEditTaskData(nullptr, unreadable.end(), twenty.c_str()), EDIT_TASK_DATA_SIZE), expected);
    GuardedBytes name(16);
    std::memcpy(name.data(), twenty.data(), 16);
    EXPECT_EQ(BlockBytes(BuildEditTaskData(nullptr, unreadable.end(), name.data()), EDIT_TASK_DATA_SIZE), expected);
}

}  // namespace
