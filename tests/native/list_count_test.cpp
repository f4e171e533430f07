#include <gtest/gtest.h>

#include "list_chain.h"
#include "lists/model/chain_count.h"
#include "lists/model/el_file.h"
#include "lists/model/sort_table.h"

using namespace kwil::lists;

TEST(CountListEntries, CountsFullNodesAndMarksTheEnd)
{
    std::vector<std::string> entries(12, "FULL");
    for (const char* e : {"V1", "V2", "V3", "V4", " ", "V6"})
        entries.push_back(e);
    TestChain chain = TestChain::List('j', entries);
    ASSERT_EQ(chain.size(), 3u);
    chain.node(0)->entry(2, 12)[0] = ' '; // entries of full nodes are not looked at
    EXPECT_EQ(CountListEntries<TestAccess>(chain.first(), {12, 6}), 16);
    EXPECT_EQ(TextOf(chain.node(2)->entry(4, 12), 12), std::string(12, '\0'));
    EXPECT_EQ(TextOf(chain.node(2)->entry(5, 12), 2), "V6");
    EXPECT_EQ(chain.node(0)->entry(2, 12)[0], ' ');
}

TEST(CountListEntries, Cases)
{
    struct Case { char kind; std::vector<std::string> entries; ListGeometry g; std::int32_t count; int zeroed; };
    const Case cases[] = {
        {'k', {" ", "K2"}, {16, 4}, 0, 0},                    // one node, first entry blank
        {'k', {"K1", "K2", "K3", "K4"}, {16, 4}, 4, -1},      // full last node: nothing zeroed
        {'k', {"K1", "\x01", "K3"}, {16, 4}, 1, 1},           // any byte up to 0x20 ends it
        {'m', {"M1"}, {36, 2}, 1, 1},                         // the zero entry behind is zeroed again
        {'t', {"T1", "T2", "\x7F"}, {70, 1}, 3, -1},
        {'j', {"J1"}, {0, 0}, 0, -1},                         // no geometry: nothing changes
        {'j', {"J1", "J2", "J3"}, {12, 2}, 2, -1},            // the header's geometry, not the kind's
        // The bound is the entry's offset within the record, prefix included.
        {'j', {"ABCDEFGHIJK"}, {4, 2}, 1, -1},
        {'j', {"AB CDEF"}, {2, 3}, 1, -1},
    };
    for (const Case& c : cases) {
        TestChain chain = TestChain::List(c.kind, c.entries);
        TestNode* last = chain.node(chain.size() - 1);
        TestNode before = *last;
        EXPECT_EQ(CountListEntries<TestAccess>(chain.first(), c.g), c.count) << c.kind << c.entries.size();
        for (int i = 0; i < 188; ++i) {
            int at = i - kNodeRecord - kRecordPrefixSize;
            bool zero = c.zeroed >= 0 && at >= c.zeroed * c.g.entrySize && at < (c.zeroed + 1) * c.g.entrySize;
            EXPECT_EQ(last->bytes[i], zero ? 0 : before.bytes[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(CountListEntries<TestAccess>(nullptr, {12, 6}), 0);
}

TEST(CountListEntries, HeaderGeometryBeyondTheRecordArea)
{
    // A header that claims more than a node can hold: only entries that
    // begin inside the record area are looked at, and cleared only there.
    TestChain chain = TestChain::List('t', {"A", "B"});
    std::memset(chain.node(1)->record() + 4, 'x', 96);
    EXPECT_EQ(CountListEntries<TestAccess>(chain.first(), {50, 5}), 5 + 2);
    EXPECT_EQ(CountListEntries<TestAccess>(chain.first(), {200, 1}), 1 + 1);
    EXPECT_EQ(CountListEntries<TestAccess>(chain.first(), {-12, 6}), 6);

    std::memset(chain.node(1)->bytes + kNodeRecord + kRecordAreaSize, 'c', 188 - kNodeRecord - kRecordAreaSize);
    chain.node(1)->record()[54] = ' ';
    EXPECT_EQ(CountListEntries<TestAccess>(chain.first(), {50, 5}), 5 + 1);
    EXPECT_EQ(TextOf(chain.node(1)->record() + 54, 46), std::string(46, '\0'));
    EXPECT_EQ(chain.node(1)->bytes[kNodeRecord + kRecordAreaSize], 'c');
}

TEST(ElFile, IndexSlots)
{
    std::uint32_t at = 7;
    EXPECT_TRUE(ElIndexSlotOffset(0, &at));
    EXPECT_EQ(at, 0u);
    EXPECT_TRUE(ElIndexSlotOffset(29, &at));
    EXPECT_EQ(at, 116u);
    EXPECT_FALSE(ElIndexSlotOffset(30, &at));
    EXPECT_FALSE(ElIndexSlotOffset(-1, &at));
    EXPECT_EQ(at, 116u);

    std::uint8_t b[4];
    PutLe32(0x0A0B0C0Du, b);
    EXPECT_EQ(TextOf(b, 4), "\x0D\x0C\x0B\x0A");
    EXPECT_EQ(GetLe32(b), 0x0A0B0C0Du);
}

TEST(ElFile, PathFromBaseName)
{
    char out[kElPathSize];
    EXPECT_TRUE(FormatElPath("EL0001", 80, out));
    EXPECT_STREQ(out, "EL0001.EL");
    std::string longest(76, 'N');
    EXPECT_TRUE(FormatElPath(longest.c_str(), 80, out));
    EXPECT_EQ(std::string(out), longest + ".EL");
    std::string tooLong(77, 'N');
    EXPECT_FALSE(FormatElPath(tooLong.c_str(), 80, out));
    EXPECT_FALSE(FormatElPath("", 80, out));
    char unterminated[6] = {'A', 'B', 'C', 'D', 'E', 'F'};
    EXPECT_FALSE(FormatElPath(unterminated, sizeof unterminated, out));
}

// A ring has no last node: nothing is counted or marked, and the collection
// of a ring that never meets an end fails like one over the limit.
TEST(CountListEntries, RingCountsNothing)
{
    TestChain chain = TestChain::List('j', std::vector<std::string>(18, " "));
    chain.node(2)->next = chain.node(1);
    EXPECT_EQ(CountListEntries<TestAccess>(chain.first(), {12, 6}), 0);
    EXPECT_EQ(chain.node(2)->entry(0, 12)[0], ' ');
    static SortPointerTable t;  // 32 KB: not on the stack
    ListGeometry header{};
    EXPECT_EQ(BuildPointerArray<TestAccess>(chain.first(), &header, false, t), 0);
    EXPECT_FALSE(t.current);
    EXPECT_FALSE(t.terminated);
}
