/*
 * Checks the two ways a list is put in order: exchanging the contents of chain nodes by record
 * name, and collecting pointers to entries into a table that is then comb sorted and written out.
 * The tests build a chain from texts, run the library on it and read the order back from the nodes
 * or through the table's slots. In the pointer tests collecting comes first, since it sets the
 * entry geometry and the slots that sorting and writing use. The slots point into the chain's
 * nodes, so a chain must outlive the use of its table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "../common/entry_texts.h"
#include "list_chain.h"
#include "lists/model/sort_records.h"
#include "lists/model/sort_table.h"

using namespace kwil::lists;

namespace {

// A node whose host record starts with prefix "0001" and the given name.
void SetName(TestNode* n, const std::string& name)
{
    // Blanks go in first, so that a short name is followed by the same bytes in all records and
    // the compare sees no leftovers. The name must fit behind the 4-byte prefix.
    std::memset(n->record(), ' ', kRecordAreaSize);
    std::memcpy(n->record(), "0001", 4);
    std::memcpy(n->record() + 4, name.data(), name.size());
}
std::string NameOf(TestNode* n, std::size_t length) { return TextOf(n->record() + 4, length); }

TestChain NamedChain(const std::vector<std::string>& names, char kind = 'h')
{
    TestChain c;
    for (const auto& name : names)
        SetName(c.add(kind), name);
    return c;
}

// The order is read from the nodes' contents, because sorting by name leaves the nodes themselves
// where they are. The length of 3 matches the names used in these tests.
std::vector<std::string> Names(const TestChain& c, std::size_t length = 3)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < c.size(); ++i)
        out.push_back(NameOf(c.node(i), length));
    return out;
}

} // namespace

TEST(RecordCompare, CaseInsensitiveOverTwentyFiveBytes)
{
    struct Case { const char* a; const char* b; int sign; };
    // A record is compared over its first 25 bytes. The X and Y rows have 4 + 21 characters in
    // front, so the letters stand at byte 25 and are ignored; in the second of them the 0 and 1 at
    // byte 24 are the last that can decide.
    const Case cases[] = {
        {"0001abc", "0001ABC", 0},
        {"0001ABC", "0001ABD", -1},
        {"0001ABD", "0001abc", 1},
        {"0001\xE9", "0001Z", 1},                                  // bytes are unsigned
        {"0001123456789012345678901X", "0001123456789012345678901Y", 0}, // byte 25 not compared
        {"0001123456789012345678900X", "0001123456789012345678901Y", -1},
        {"0001AB", "0001ABC", -1},                                 // a's zero byte against 'C'
        {"0001", "0001", 0},
    };
    for (const Case& c : cases) {
        std::uint8_t a[30] = {}, b[30] = {};
        std::memcpy(a, c.a, std::strlen(c.a));
        std::memcpy(b, c.b, std::strlen(c.b));
        int r = CompareRecords(a, b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(RecordExchange, MovesRecordContentsNotLinks)
{
    TestChain c;
    TestNode* a = c.add('h');
    TestNode* b = c.add('g');
    // The two patterns run in opposite directions and agree at byte 100 alone (200 - 100), so at
    // the other positions a byte that wrongly moves or stays is noticed.
    for (int i = 0; i < 188; ++i) {
        a->bytes[i] = static_cast<std::uint8_t>(i);
        b->bytes[i] = static_cast<std::uint8_t>(200 - i);
    }
    TestNode before_a = *a, before_b = *b;
    ExchangeNodeContents(a->bytes, b->bytes);
    for (int i = 0; i < 188; ++i) {
        // Class, kind, the four tag bytes and the record area belong to the record. The remaining
        // bytes, such as the box, belong to the position and must not change.
        bool moves = i == kNodeRecordClass || i == kNodeKind || (i >= kNodeTag && i < kNodeTag + 4) ||
                     (i >= kNodeRecord && i < kNodeRecord + kRecordAreaSize);
        EXPECT_EQ(a->bytes[i], moves ? before_b.bytes[i] : before_a.bytes[i]) << "byte " << i;
        EXPECT_EQ(b->bytes[i], moves ? before_a.bytes[i] : before_b.bytes[i]) << "byte " << i;
    }
    EXPECT_EQ(a->next, b);
}

TEST(SortByRecordName, OrdersByMode)
{
    struct Case { std::vector<std::string> in; std::int32_t mode; std::vector<std::string> out; };
    // '*' is 0x2A and '.' is 0x2E, so both sort below letters. In these rows *S2 ahead of .S1 is
    // byte order and also the reverse of their order on entry, so they cannot tell the two rules
    // apart; the next test does.
    const Case cases[] = {
        {{"CCC", "aaa", "BBB"}, 0, {"aaa", "BBB", "CCC"}},
        {{".S1", "*S2", "RRR"}, 'h', {"*S2", ".S1", "RRR"}},
        {{".S1", "*S2", "RRR"}, 0, {"*S2", ".S1", "RRR"}},           // plain order of the bytes
        {{"ZZZ", ".S1", "AAA", "*S2", "MMM"}, 'h', {"*S2", ".S1", "AAA", "MMM", "ZZZ"}},
        {{"ZZZ", ".S1", "AAA", "*S2", "MMM"}, 'g', {"*S2", ".S1", "AAA", "MMM", "ZZZ"}},
        {{"RRR", "AAA"}, 'h', {"AAA", "RRR"}},
        {{"abc", "ABC"}, 0, {"abc", "ABC"}},                           // case only: order kept
        {{"ABC", "abc"}, 'h', {"ABC", "abc"}},
    };
    for (const Case& c : cases) {
        TestChain chain = NamedChain(c.in);
        SortByRecordName<TestAccess>(chain.first(), static_cast<std::int32_t>(c.in.size()), c.mode);
        EXPECT_EQ(Names(chain), c.out) << "mode " << c.mode << " first " << c.in[0];
    }
}

TEST(SortByRecordName, SystemRecordsReversedUnderSuccessorRule)
{
    // Names beginning with '*' or '.' come out ahead of the rest, in the reverse of their incoming
    // order. Byte order would give *A1, *A3, .A2, .A4 instead. The other names are sorted as
    // usual, AAA before BBB.
    TestChain chain = NamedChain({"*A1", "BBB", ".A2", "*A3", "AAA", ".A4"});
    SortByRecordName<TestAccess>(chain.first(), 6, kSuccessorMode);
    EXPECT_EQ(Names(chain), (std::vector<std::string>{".A4", "*A3", ".A2", "*A1", "AAA", "BBB"}));
}

TEST(SortByRecordName, StaysInsideTheCountedPositions)
{
    TestChain chain = NamedChain({"EEE", "DDD", "CCC", "BBB", "AAA"});
    SortByRecordName<TestAccess>(chain.first(), 0, 0);
    SortByRecordName<TestAccess>(chain.first(), 1, 0);
    SortByRecordName<TestAccess>(nullptr, 5, 0);
    EXPECT_EQ(Names(chain), (std::vector<std::string>{"EEE", "DDD", "CCC", "BBB", "AAA"}));

    // Only the first three positions take part, so EEE, DDD, CCC are turned round while BBB and
    // AAA stay behind them although they are lower.
    SortByRecordName<TestAccess>(chain.first(), 3, 0);
    EXPECT_EQ(Names(chain), (std::vector<std::string>{"CCC", "DDD", "EEE", "BBB", "AAA"}));

    // A count beyond the chain ends at the chain's last node.
    SortByRecordName<TestAccess>(chain.first(), 99, 0);
    EXPECT_EQ(Names(chain), (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD", "EEE"}));
}

TEST(SortByRecordName, TagAndClassTravelWithTheRecord)
{
    // One exchange is enough here. BBB's class, tag and kind are set to values its neighbour does
    // not have, so finding them at node 1 proves that they moved with the name.
    TestChain chain = NamedChain({"BBB", "AAA"});
    chain.node(0)->bytes[kNodeRecordClass] = 7;
    chain.node(0)->bytes[kNodeTag] = 0x42;
    chain.node(0)->bytes[kNodeKind] = 'd';
    chain.node(1)->bytes[16] = 0x55; // box: stays
    SortByRecordName<TestAccess>(chain.first(), 2, 0);
    EXPECT_EQ(NameOf(chain.node(1), 3), "BBB");
    EXPECT_EQ(chain.node(1)->bytes[kNodeRecordClass], 7);
    EXPECT_EQ(chain.node(1)->bytes[kNodeTag], 0x42);
    EXPECT_EQ(chain.node(1)->bytes[kNodeKind], 'd');
    EXPECT_EQ(chain.node(0)->bytes[kNodeKind], 'h');
    EXPECT_EQ(chain.node(1)->bytes[16], 0x55);
}

// --- the pointer table ------------------------------------------------------

namespace {

// Follows the slots rather than the chain, so it shows the table's order. n must not exceed the
// collected entries, since the slot behind them is null.
std::vector<std::string> Collected(const SortPointerTable& t, std::int32_t n, int size)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < n; ++i)
        out.push_back(TextOf(t.slot[i], size));
    return out;
}

} // namespace

TEST(BuildPointerArray, GeometryFromTheFirstNodesKind)
{
    struct Case { char kind; bool ok; int size; int per; };
    const Case cases[] = {{'j', true, 12, 6}, {'k', true, 16, 4}, {'l', true, 19, 3}, {'m', true, 36, 2},
                          {'t', false, 0, 0}, {'h', false, 0, 0}, {'\0', false, 0, 0}};
    for (const Case& c : cases) {
        TestChain chain;
        TestNode* node = chain.add(c.kind);
        // Filling the record behind its prefix makes each position non-blank and non-zero, so the
        // count returned is the number of entries per node.
        std::memset(node->record() + kRecordPrefixSize, 'Q', kRecordAreaSize - kRecordPrefixSize);
        static SortPointerTable t;
        // The marker's address and the negative sizes are values the call would not produce, so
        // for a refused kind they show that slots and header are untouched. The table is shared by
        // all cases, so current being false must come from the call itself, not from a fresh
        // table.
        std::uint8_t marker = 1;
        t.slot[0] = &marker;
        ListGeometry header{-5, -6};
        std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &header, false, t);
        if (c.ok) {
            EXPECT_EQ(n, c.per) << c.kind;
            EXPECT_EQ(header.entrySize, c.size);
            EXPECT_EQ(header.entriesPerNode, c.per);
        } else {
            EXPECT_EQ(n, 0) << c.kind;
            EXPECT_EQ(header.entrySize, -5);
            EXPECT_EQ(header.entriesPerNode, -6);
            EXPECT_EQ(t.slot[0], &marker); // table untouched
            EXPECT_FALSE(t.current);       // but no longer this list's
        }
    }
}

TEST(BuildPointerArray, TablesGivenToCollect)
{
    // The entire table given to the collection: how entry first bytes and
    // chain positions decide what is collected.
    struct Case { char kind; std::vector<std::string> entries; std::vector<std::string> collected; };
    const std::string blank(" "), ctl("\x01"), end(std::string(1, '\0'));
    // A first byte of 0x01 or 0x20 skips that entry, and 0x21 is the lowest shown to be kept. A
    // zero first byte ends the whole list: in the 'l' row L6 and L7 are lost, the latter in the
    // third node.
    const Case cases[] = {
        {'k', {"K1", "K2", blank, "K4", "K5"}, {"K1", "K2", "K4", "K5"}},
        {'j', {"A", ctl, "\x21", "\xFF"}, {"A", "\x21", "\xFF"}},
        {'l', {"L1", "L2", "L3", "L4", end, "L6", "L7"}, {"L1", "L2", "L3", "L4"}},
        {'m', {end, "M2", "M3"}, {}},
        {'m', {blank, blank, blank, "M4"}, {"M4"}},
    };
    for (const Case& c : cases) {
        TestChain chain = TestChain::List(c.kind, c.entries);
        static SortPointerTable t;
        ListGeometry header{};
        std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &header, false, t);
        ASSERT_EQ(n, static_cast<std::int32_t>(c.collected.size())) << c.kind;
        std::vector<std::string> want;
        for (const auto& s : c.collected)
            want.push_back(Padded(s, header.entrySize));
        EXPECT_EQ(Collected(t, n, header.entrySize), want);
        EXPECT_EQ(t.slot[n], nullptr);
        EXPECT_TRUE(t.terminated);
    }
}

TEST(BuildPointerArray, LimitOfOneSortPass)
{
    static SortPointerTable t;
    ListGeometry header{};
    {
        // 3999 is the largest list that can be sorted: with the closing null it takes 4000 slots.
        TestChain chain = TestChain::List('j', NumberedEntries(3999));
        EXPECT_EQ(BuildPointerArray<TestAccess>(chain.first(), &header, false, t), 3999);
        EXPECT_EQ(t.slot[3999], nullptr);
        EXPECT_EQ(TextOf(t.slot[3998], 6), "E03998");
    }
    {
        TestChain chain = TestChain::List('j', NumberedEntries(4000));
        EXPECT_EQ(BuildPointerArray<TestAccess>(chain.first(), &header, false, t), 0);
        EXPECT_FALSE(t.terminated);
        EXPECT_EQ(t.filled, 4000);
    }
    {
        // The node in which the 4000th pointer lands is finished: 4002 stored.
        TestChain chain = TestChain::List('j', NumberedEntries(5000));
        // Each node gives six pointers: 666 nodes store 3996, and the next one brings the total to
        // 4002. The table therefore needs slots past 4000, and a caller must go by the returned 0,
        // not by filled.
        EXPECT_EQ(BuildPointerArray<TestAccess>(chain.first(), &header, false, t), 0);
        EXPECT_EQ(t.filled, 4002);
        EXPECT_EQ(TextOf(t.slot[4001], 6), "E04001");
    }
    {
        // Blank entries do not count toward the limit.
        std::vector<std::string> entries = NumberedEntries(3999);
        entries.insert(entries.begin() + 10, 50, " ");
        TestChain chain = TestChain::List('j', entries);
        EXPECT_EQ(BuildPointerArray<TestAccess>(chain.first(), &header, false, t), 3999);
    }
}

TEST(BuildPointerArray, TableListsOnlyWhenAsked)
{
    TestChain chain = TestChain::List('t', {"T2", "T1"});
    static SortPointerTable t;
    ListGeometry header{};
    // The flag admits kind 't', which the geometry test above sees refused without it.
    EXPECT_EQ(BuildPointerArray<TestAccess>(chain.first(), &header, true, t), 2);
    EXPECT_EQ(header.entrySize, 70);
    EXPECT_EQ(header.entriesPerNode, 1);
    // No first node: an empty list, the table is emptied.
    EXPECT_EQ(BuildPointerArray<TestAccess>(nullptr, &header, true, t), 0);
    EXPECT_EQ(t.slot[0], nullptr);
    EXPECT_EQ(t.filled, 0);
    EXPECT_TRUE(t.terminated && t.current);
    EXPECT_EQ(header.entrySize, 70);
}

TEST(CombSortList, SortsByTheComparedBytes)
{
    // The fixed seed gives the same lists in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (char kind : {'j', 'k', 'l', 'm'}) {
        for (int count : {2, 3, 10, 100, 1000, 3999}) {
            std::vector<std::string> entries;
            for (int i = 0; i < count; ++i) {
                std::string e;
                for (int k = 0; k < 8; ++k)
                    e += static_cast<char>("AB\xE9z"[rng() % 4]);
                entries.push_back(e);
            }
            TestChain chain = TestChain::List(kind, entries);
            static SortPointerTable t;
            ListGeometry g{};
            std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &g, false, t);
            ASSERT_EQ(n, count);
            EXPECT_EQ(CombSortList(t, g.entrySize, n), n - 1);
            std::vector<std::string> got = Collected(t, n, g.entrySize);
            std::vector<std::string> want = entries;
            for (auto& s : want)
                s = Padded(s, g.entrySize);
            // Compares as unsigned bytes so that 0xE9 sorts behind z, as in the library; where
            // char is signed, a plain char compare would put it in front of A.
            std::sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
                return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
            });
            EXPECT_EQ(got, want) << kind << count;
        }
    }
}

TEST(CombSortList, GapShrinksByTenThirteenths)
{
    // Ten entries equal in pairs over the compared byte: where each ends
    // depends on the gaps 7, 5, 4, 3, 2, 1 (gap / 1.3 truncated would give
    // 7, 5, 3, 2, 1 and another order).
    std::vector<std::string> in = {"B2", "B0", "B4", "A9", "B6", "A7", "A1", "A5", "A3", "B8"};
    TestChain chain = TestChain::List('k', in);
    static SortPointerTable t;
    ListGeometry g{};
    ASSERT_EQ(BuildPointerArray<TestAccess>(chain.first(), &g, false, t), 10);
    // With one compared byte, gap 7 exchanges B2 with A5 and B0 with A3, gap 4 exchanges B4 with
    // A1, and gap 1 exchanges B6 with A7; gaps 5, 3 and 2 find nothing to do. Without gap 4, gap 3
    // would exchange B4 with A7 instead.
    EXPECT_EQ(CombSortList(t, 1, 10), 9);
    EXPECT_EQ(Collected(t, 10, 2),
              (std::vector<std::string>{"A5", "A3", "A1", "A9", "A7", "B6", "B4", "B2", "B0", "B8"}));
}

TEST(CombSortList, EqualEntriesStayPut)
{
    // Equal over the compared length: nothing is exchanged, whatever follows.
    TestChain chain = TestChain::List('k', {"AAx9", "AAx1", "AAx5", "AAx3", "AAx2", "AAx8", "AAx0"});
    static SortPointerTable t;
    ListGeometry g{};
    std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &g, false, t);
    std::vector<const std::uint8_t*> before(t.slot, t.slot + n);
    CombSortList(t, 3, n);
    EXPECT_EQ(std::vector<const std::uint8_t*>(t.slot, t.slot + n), before);
    // A zero byte in both ends the comparison.
    std::memcpy(chain.node(0)->entry(0, 16), "Z\0q", 3);
    std::memcpy(chain.node(0)->entry(1, 16), "Z\0a", 3);
    n = BuildPointerArray<TestAccess>(chain.first(), &g, false, t);
    before.assign(t.slot, t.slot + n);
    CombSortList(t, 16, n);
    EXPECT_EQ(TextOf(t.slot[n - 2], 3), std::string("Z\0q", 3));
    EXPECT_EQ(TextOf(t.slot[n - 1], 3), std::string("Z\0a", 3));
}

TEST(CombSortList, CountsAndBounds)
{
    TestChain chain = TestChain::List('m', {"B", "A", "C"});
    static SortPointerTable t;
    ListGeometry g{};
    std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &g, false, t);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(CombSortList(t, 36, 0), -1);
    EXPECT_EQ(TextOf(t.slot[0], 1), "B");
    EXPECT_EQ(CombSortList(t, 36, 1), 0);
    EXPECT_EQ(TextOf(t.slot[0], 1), "B");
    // More slots than were collected, and more bytes than a node holds: only
    // the collected entries, only inside their record areas.
    EXPECT_EQ(CombSortList(t, 5000, 4010), 4009);
    EXPECT_EQ(Collected(t, 3, 1), (std::vector<std::string>{"A", "B", "C"}));
    // The result is the count less one even where nothing is sorted, and the subtraction wraps:
    // INT32_MIN less one becomes INT32_MAX.
    EXPECT_EQ(CombSortList(t, 36, INT32_MIN), INT32_MAX);
}

// The library's comb sort against the plain rule, pointer for pointer, on
// tables of real list chains: entries rich in ties (few letters, short
// compare lengths), long shared prefixes, zero bytes inside entries, every
// kind, compare lengths around the key's 8 bytes and past the record area,
// sorted, reversed and random inputs of 1, 2, 3, 17 and 3999 entries.
TEST(CombSortList, SameExchangesAsThePlainRule)
{
    std::mt19937 rng(12);
    static SortPointerTable t;
    const int counts[] = {1, 2, 3, 17, 3999};
    const std::int32_t lengths[] = {0, 1, 2, 7, 8, 9, 12, 15, 16, 17, 19, 36, 70, 5000};
    int rounds = 0, withTies = 0;
    for (char kind : {'j', 'k', 'l', 'm', 't'}) {
        for (int count : counts) {
            for (int shape = 0; shape < 6; ++shape) {
                // The size of 4 keeps the zero and 0xFF in the alphabet; without it the text would
                // end after the A.
                const std::string alphabet = shape % 3 == 0 ? "AB" : shape % 3 == 1 ? "ABCDEFGHIJKLMNOP" : std::string("A\0B\xFF", 4);
                const std::size_t prefix = shape < 3 ? 0 : 3 + rng() % 10;  // shared by every entry
                std::vector<std::string> entries;
                for (int i = 0; i < count; ++i) {
                    std::string e = std::string(prefix, 'P');
                    const std::size_t size = 1 + rng() % 14;
                    for (std::size_t k = 0; k < size; ++k)
                        e += alphabet[rng() % alphabet.size()];
                    e[0] = e[0] == '\0' ? 'Q' : e[0];  // a first byte of 0 would end the list
                    entries.push_back(e);
                }
                if (shape == 1)
                    std::sort(entries.begin(), entries.end());
                if (shape == 4)
                    std::sort(entries.rbegin(), entries.rend());
                TestChain chain = TestChain::List(kind, entries);
                ListGeometry g{};
                const std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &g, true, t);
                ASSERT_EQ(n, count);
                const std::vector<const std::uint8_t*> original(t.slot, t.slot + n);
                for (std::int32_t length : lengths) {
                    std::vector<const std::uint8_t*> plain = original;
                    // CombSortPlain takes bare pointers and no table, so the length is capped here
                    // at what can be read of an entry; the library call below is given the full
                    // length and must come to the same order.
                    CombSortPlain(plain.data(), n, std::min(length, t.readable));
                    // Sorting for the previous length reordered the slots, and the order of ties
                    // depends on the starting order, so both sorts start again from the collected
                    // one.
                    std::copy(original.begin(), original.end(), t.slot);
                    EXPECT_EQ(CombSortList(t, length, n), n - 1);
                    ASSERT_EQ(std::vector<const std::uint8_t*>(t.slot, t.slot + n), plain)
                        << kind << " count " << count << " shape " << shape << " length " << length;
                    ++rounds;
                    for (std::int32_t i = 1; i < n; ++i)
                        if (CompareEntries(plain[i - 1], plain[i], std::min(length, t.readable)) == 0) {
                            ++withTies;
                            break;
                        }
                }
            }
        }
    }
    // There are 5 x 5 x 6 x 14 = 2100 rounds, so more than 525 must contain a tie. The 420 rounds
    // with a single entry can never have one.
    EXPECT_GT(withTies, rounds / 4);  // the equal entries' own order is checked often
    EXPECT_LT(withTies, rounds);      // and so is the order without ties
}

// The keyed path without ties: entries that all differ, so that the radix
// sort alone decides. They part in bytes at the key's edges: a key holds the
// eight bytes behind the shared prefix, in two words.
TEST(CombSortList, DistinctEntriesPartingAtTheKeysEdges)
{
    std::mt19937 rng(7);
    static SortPointerTable t;
    const struct {
        const char* label;
        std::size_t same;  // bytes alike behind the first, before three that part
    } cases[] = {{"parting at once", 0}, {"in key bytes 3 to 5", 2}, {"in key bytes 4 to 6", 3},
                 {"in key bytes 7 to 9", 6}, {"past the key", 7}, {"far past the key", 20}};
    for (const auto& c : cases) {
        for (int count : {17, 300, 3999}) {
            // The set drops duplicates, and the loop can end because 2 x 17 x 17 x 17 = 9826
            // different texts are possible, more than the 3999 asked for.
            std::set<std::string> distinct;
            while (static_cast<int>(distinct.size()) < count) {
                std::string e(1, "AB"[rng() % 2]);
                e += std::string(c.same, 'M');
                for (int k = 0; k < 3; ++k)
                    e += "0123456789:;<=>?@"[rng() % 17];
                distinct.insert(e);
            }
            std::vector<std::string> entries(distinct.begin(), distinct.end());
            // The set hands the texts over in ascending order, so without shuffling there would be
            // nothing to sort.
            std::shuffle(entries.begin(), entries.end(), rng);
            TestChain chain = TestChain::List('m', entries);
            ListGeometry g{};
            const std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &g, true, t);
            ASSERT_EQ(n, count);
            const std::vector<const std::uint8_t*> original(t.slot, t.slot + n);
            std::vector<const std::uint8_t*> plain = original;
            CombSortPlain(plain.data(), n, g.entrySize);
            EXPECT_EQ(CombSortList(t, g.entrySize, n), n - 1);
            EXPECT_EQ(std::vector<const std::uint8_t*>(t.slot, t.slot + n), plain) << c.label << ", " << count;
        }
    }
}

TEST(WriteTableEntries, SortAndSnapshotLayouts)
{
    TestChain chain = TestChain::List('j', {"CC", "AA", "BB"});
    static SortPointerTable t;
    ListGeometry g{};
    std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &g, false, t);
    CombSortList(t, g.entrySize, n);
    std::string out;
    auto sink = [&](const std::uint8_t* p, std::size_t size) { out += TextOf(p, size); return true; };

    EXPECT_TRUE(WriteTableEntries(t, n, 12, false, sink));
    EXPECT_EQ(out, Padded("AA", 12) + Padded("BB", 12) + Padded("CC", 12));

    out.clear();
    EXPECT_TRUE(WriteTableEntries(t, n, 12, true, sink));
    EXPECT_EQ(out.size(), 39u);
    EXPECT_EQ(out, Padded("AA", 12) + '\0' + Padded("BB", 12) + '\0' + Padded("CC", 12) + '\0');

    // Past the record area (the last entry of a 'j' node has 36 bytes left)
    // only zeros are written; more entries than collected are not written.
    TestChain full = TestChain::List('j', {"A1", "A2", "A3", "A4", "A5", "A6"});
    n = BuildPointerArray<TestAccess>(full.first(), &g, false, t);
    out.clear();
    // Six entries were collected, so 4010 is cut to 6. The last begins at 4 + 5 x 12 = 64 of the
    // 100-byte record area, which leaves 36 bytes; the rest of the 40 is filled with zeros.
    EXPECT_TRUE(WriteTableEntries(t, 4010, 40, false, sink));
    ASSERT_EQ(out.size(), 6u * 40);
    EXPECT_EQ(out.substr(5 * 40, 2), "A6");
    EXPECT_EQ(out.substr(5 * 40 + 36), std::string(4, '\0'));
    // Every entry reads as far as the last entry could: 36 bytes.
    EXPECT_EQ(out.substr(0, 40), Padded("A1", 12) + Padded("A2", 12) + Padded("A3", 12) + std::string(4, '\0'));
}

TEST(WriteTableEntries, FailedWriteStops)
{
    TestChain chain = TestChain::List('m', NumberedEntries(2000));
    static SortPointerTable t;
    ListGeometry g{};
    std::int32_t n = BuildPointerArray<TestAccess>(chain.first(), &g, false, t);
    int calls = 0;
    // The first refusal must end the writing, or calls would grow past 1. The table is still
    // usable afterwards: the second pass writes 2000 entries of 36 bytes plus a zero, 74000 bytes.
    EXPECT_FALSE(WriteTableEntries(t, n, 36, true, [&](const std::uint8_t*, std::size_t) { ++calls; return false; }));
    EXPECT_EQ(calls, 1);
    std::size_t total = 0;
    EXPECT_TRUE(WriteTableEntries(t, n, 36, true, [&](const std::uint8_t*, std::size_t s) { total += s; return true; }));
    EXPECT_EQ(total, 2000u * 37);
}
