#include <gtest/gtest.h>

#include <vector>

#include "lists/model/record_chain.h"
#include "test_chain.h"

using namespace kwil::lists;

namespace {

// Nodes visited by a walk from `first`, and whether it failed; `paired`:
// every other step taken by Skip(), as a walk two nodes a round does.
std::pair<std::uint32_t, bool> Walk(TestNode* first, bool paired = false)
{
    std::uint32_t visited = 0;
    ChainWalk<TestAccess> walk(first);
    while (walk) {
        ++visited;
        if (paired && visited % 2 == 1)
            walk.Skip();
        else
            walk.Next();
    }
    return {visited, walk.Failed()};
}

TEST(ChainWalk, EndsAtTheNullLink)
{
    EXPECT_EQ(Walk(nullptr), std::make_pair(0u, false));
    std::vector<TestNode> nodes(40);
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i].next = &nodes[i + 1];
    for (bool paired : {false, true}) {
        EXPECT_EQ(Walk(&nodes[0], paired), std::make_pair(40u, false));
        EXPECT_EQ(Walk(&nodes[1], paired), std::make_pair(39u, false));
        EXPECT_EQ(Walk(&nodes[39], paired), std::make_pair(1u, false));
    }
}

// Rings of every size up to 70 behind tails of every length up to 40: each
// walk fails, having visited every distinct node and no more than three
// times their number (six when it looks out for the ring every other step).
TEST(ChainWalk, FailsOnARingWithinThreeTimesItsNodes)
{
    for (bool paired : {false, true})
        for (std::uint32_t tail = 0; tail <= 40; ++tail)
            for (std::uint32_t ring = 1; ring <= 70; ++ring) {
                std::vector<TestNode> nodes(tail + ring);
                for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
                    nodes[i].next = &nodes[i + 1];
                nodes.back().next = &nodes[tail];
                const auto [visited, failed] = Walk(&nodes[0], paired);
                const std::string what = std::to_string(tail) + " + " + std::to_string(ring) + (paired ? " paired" : "");
                ASSERT_TRUE(failed) << what;
                ASSERT_GE(visited, tail + ring) << what;
                ASSERT_LE(visited, (paired ? 6 : 3) * (tail + ring)) << what;
            }
}

TEST(RecordBytes, LittleEndianFields)
{
    std::uint8_t b[5] = {0xEE, 0, 0, 0, 0xEE};
    PutLe32(0x0A0B0C0Du, b + 1);
    EXPECT_EQ(b[0], 0xEE);
    EXPECT_EQ(b[1], 0x0D);
    EXPECT_EQ(b[4], 0x0A);
    EXPECT_EQ(GetLe32(b + 1), 0x0A0B0C0Du);
    PutInt32(INT32_MIN, b + 1);
    EXPECT_EQ(GetInt32(b + 1), INT32_MIN);
    EXPECT_EQ(b[4], 0x80);
    PutInt32(-2, b);
    EXPECT_EQ(GetLe32(b), 0xFFFFFFFEu);
    EXPECT_EQ(b[4], 0x80);  // the byte behind stays
}

// The word-at-a-time comparison against the byte rule, on cases where the
// word that differs or holds the zero falls at every position.
TEST(CompareEntries, AgreesWithTheByteRule)
{
    auto byteRule = [](const std::uint8_t* a, const std::uint8_t* b, int length) {
        for (int i = 0; i < length; ++i) {
            if (a[i] != b[i])
                return a[i] < b[i] ? -1 : 1;
            if (a[i] == 0)
                return 0;
        }
        return 0;
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    const std::uint8_t values[] = {0x00, 0x01, 0x41, 0x7F, 0x80, 0xFF};
    for (int length = 0; length <= 10; ++length)
        for (int at = 0; at < 9; ++at)
            for (std::uint8_t x : values)
                for (std::uint8_t y : values) {
                    std::uint8_t a[9], b[9];
                    for (int i = 0; i < 9; ++i)
                        a[i] = b[i] = static_cast<std::uint8_t>('A' + i);
                    a[at] = x;
                    b[at] = y;
                    ASSERT_EQ(sign(CompareEntries(a, b, length < 9 ? length : 9)),
                              byteRule(a, b, length < 9 ? length : 9))
                        << "length " << length << " at " << at << " " << int(x) << "/" << int(y);
                }
    const std::uint8_t p[] = "AB\0X", q[] = "AB\0Y";
    EXPECT_EQ(CompareEntries(p, q, 4), 0);  // equal up to a zero in both
    const std::uint8_t r[] = "ABCDEFGH", s[] = "ABCDEFGX";
    EXPECT_EQ(CompareEntries(r, s, 7), 0);  // the difference lies past the length
    EXPECT_LT(CompareEntries(r, s, 8), 0);
}

}  // namespace
