#include <gtest/gtest.h>

#include <vector>

#include "lists/model/record_chain.h"
#include "test_chain.h"

using namespace kwil::lists;

namespace {

// Nodes visited by a walk from `first`, and whether it failed.
std::pair<std::uint32_t, bool> Walk(TestNode* first)
{
    std::uint32_t visited = 0;
    ChainWalk<TestAccess> walk(first);
    for (; walk; walk.Next())
        ++visited;
    return {visited, walk.Failed()};
}

TEST(ChainWalk, EndsAtTheNullLinkOrFailsOnARing)
{
    EXPECT_EQ(Walk(nullptr), std::make_pair(0u, false));
    std::vector<TestNode> nodes(3);
    nodes[0].next = &nodes[1];
    nodes[1].next = &nodes[2];
    EXPECT_EQ(Walk(&nodes[0]), std::make_pair(3u, false));
    EXPECT_EQ(Walk(&nodes[2]), std::make_pair(1u, false));
    nodes[2].next = &nodes[0];  // a ring: as many nodes as the address space can hold, then failure
    EXPECT_EQ(Walk(&nodes[1]), std::make_pair(kMaxChainNodes, true));
    nodes[0].next = &nodes[0];  // a node linked to itself
    EXPECT_EQ(Walk(&nodes[0]), std::make_pair(kMaxChainNodes, true));
}

TEST(ChainWalk, TheBoundIsWhatA32BitAddressSpaceHolds)
{
    EXPECT_EQ(kMaxChainNodes, 4294967296ull / 188);
    EXPECT_GT(static_cast<std::uint64_t>(kMaxChainNodes + 1) * kNodeSize, 4294967296ull);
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
