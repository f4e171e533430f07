#include <gtest/gtest.h>

#include <array>
#include <random>
#include <thread>
#include <vector>

#include "map_net.h"

using kwil::map::MapBox;

namespace {

constexpr int32_t kMark = 777;  // a box the layout must leave alone

// Both ways of laying out a map: the one-pass layout and the per-group calls.
enum class Path { Fast, PerGroup };
int32_t Layout(Net& net, Path p) { return p == Path::Fast ? net.layout() : net.layoutPerGroup(); }

class BothPaths : public ::testing::TestWithParam<Path> {};
INSTANTIATE_TEST_SUITE_P(Map, BothPaths, ::testing::Values(Path::Fast, Path::PerGroup));

struct Expected {
    MapBox box;
    int code;
};

// Five predecessors, the central record, a B head with two members and one
// other successor, in an 800 x 600 window with 100 x 20 boxes.
TEST_P(BothPaths, WorkedExample)
{
    Net net(100, 20);
    for (int i = 0; i < 5; ++i)
        net.add('g', "PRE");
    net.add('d', "CEN", 1);
    net.add('h', ".B1");
    net.add('h', "(xB");
    net.add('h', "(yB");
    net.add('h', "TSK");
    const Expected want[] = {
        {{350, 0, 450, 20}, 0},    {{295, 37, 395, 57}, 0},   {{405, 37, 505, 57}, 0},
        {{240, 59, 340, 79}, 0},   {{460, 59, 560, 79}, 0},   {{325, 290, 475, 310}, 0},
        {{300, 320, 400, 340}, 10}, {{300, 340, 400, 360}, 0}, {{300, 360, 400, 380}, 0},
        {{400, 320, 500, 340}, 15},
    };
    ASSERT_EQ(Layout(net, GetParam()), 1);
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(BoxText(net.box(i)), BoxText(want[i].box)) << "node " << i;
        EXPECT_EQ(net.code(i), want[i].code) << "node " << i;
    }
    EXPECT_EQ(net.list[kwil::map::kListMapFlags], 0x88);
    EXPECT_EQ(net.list[kwil::map::kListMapFlags2], 0x00);
    EXPECT_EQ(kwil::map::GetMapDimentions<TestAccess>(net.first()), (560 - 240) * 65536 + 380);
}

struct FanCase {
    const char* what;
    kwil::map::ClientSize client;
    int32_t w, h;
    bool wrap;
    std::vector<kwil::map::MapPoint> corners;  // left, top of P1, P2, ...
    MapBox central;
};

TEST_P(BothPaths, PredecessorFans)
{
    const FanCase cases[] = {
        {"wrap on in a narrow window", {300, 600}, 100, 20, true,
         {{100, 0}, {45, 37}, {155, 37}, {100, 59}, {45, 81}, {100, 81}, {100, 103}}, {75, 290, 225, 310}},
        {"same without wrap", {300, 600}, 100, 20, false,
         {{100, 0}, {45, 37}, {155, 37}, {-10, 59}, {210, 59}, {-65, 81}, {265, 81}}, {75, 290, 225, 310}},
        {"rows reach the central box: new fans", {800, 200}, 100, 40, false,
         {{350, 0}, {245, 0}, {455, 0}, {140, 0}, {560, 0}}, {325, 80, 475, 120}},
    };
    for (const auto& c : cases) {
        Net net(c.w, c.h, c.client, c.wrap);
        for (size_t i = 0; i < c.corners.size(); ++i)
            net.add('g', "PRE");
        net.add('d', "CEN", 1);
        ASSERT_EQ(Layout(net, GetParam()), 1) << c.what;
        for (size_t i = 0; i < c.corners.size(); ++i) {
            MapBox want{c.corners[i].x, c.corners[i].y, c.corners[i].x + c.w, c.corners[i].y + c.h};
            EXPECT_EQ(BoxText(net.box(i)), BoxText(want)) << c.what << ": P" << i + 1;
        }
        EXPECT_EQ(BoxText(net.box(c.corners.size())), BoxText(c.central)) << c.what;
    }
}

// The predecessor fan called alone: its rectangle result and the chains on
// which it places nothing.
TEST(DrawPredisessors, RectangleAndChainsWithoutPlace)
{
    const MapBox central{325, 290, 475, 310};
    {
        Net net(100, 20);
        for (int i = 0; i < 5; ++i)
            net.add('g', "PRE");
        net.add('d', "CEN", 1);
        MapBox rect = central;
        EXPECT_TRUE(kwil::map::DrawPredisessors<TestAccess>(net.first(), net.list, net.client, rect, false, {0, 0}));
        EXPECT_EQ(BoxText(rect), "350,20,560,79");  // first's left and bottom, P5's right and bottom
    }
    {
        Net net(100, 20);  // one predecessor: no right-side box
        net.add('g', "PRE");
        net.add('h', "TSK");
        MapBox rect = central;
        EXPECT_TRUE(kwil::map::DrawPredisessors<TestAccess>(net.first(), net.list, net.client, rect, false, {0, 0}));
        EXPECT_EQ(BoxText(rect), "350,20,450,20");
    }
    {
        Net net(100, 20);  // a negative offset moves the rows up
        for (int i = 0; i < 3; ++i)
            net.add('g', "PRE");
        net.add('d', "CEN", 1);
        MapBox rect = central;
        kwil::map::DrawPredisessors<TestAccess>(net.first(), net.list, net.client, rect, false, {9, -30});
        EXPECT_EQ(BoxText(net.box(0)), "350,-30,450,-10");
        EXPECT_EQ(BoxText(net.box(1)), "295,7,395,27");
        EXPECT_EQ(BoxText(net.box(2)), "405,7,505,27");
    }
    const char* chains[] = {"ggg", "dgg", "hg", ""};  // predecessors only, or not at the head
    for (const char* kinds : chains) {
        Net net(100, 20);
        for (const char* k = kinds; *k; ++k)
            net.add(*k, "REC", 1);
        net.markBoxes(kMark);
        MapBox rect = central;
        EXPECT_FALSE(kwil::map::DrawPredisessors<TestAccess>(net.first(), net.list, net.client, rect, false, {0, 0}))
            << kinds;
        EXPECT_EQ(rect, central) << kinds;
        for (size_t i = 0; i < net.nodes.size(); ++i)
            EXPECT_EQ(net.box(i).left, kMark) << kinds << " node " << i;
    }
}

TEST(SystemRecType, NameCharacters)
{
    struct { const char* name; int type; } cases[] = {
        {"(xB", 0}, {"(xS", 1}, {"(xN", 2}, {"(xA", 3}, {"(xF", 4}, {"(Bx", 5}, {"(xb", 5}, {"(x ", 5},
        {".B", 10}, {".S", 11}, {"*N", 12}, {"*A", 13}, {".F", 14}, {".N", 5}, {".A", 5}, {"*B", 5},
        {"*F", 5}, {".b", 5}, {"ABC", 5}, {"", 5}, {"x.B", 5},
    };
    for (const auto& c : cases) {
        unsigned char record[80] = {'P', 'R', 'E', 'F'};
        std::memcpy(record + 4, c.name, std::strlen(c.name));
        EXPECT_EQ(kwil::map::SystemRecType(record), c.type) << '"' << c.name << '"';
    }
}

// Group codes, counts and present bits for successors in chain order.
TEST(GetSuccessorCount, CodesCountsAndBits)
{
    struct Case {
        std::vector<const char*> names;
        std::vector<int> codes;
        int32_t counts[6];
        unsigned char flags, flags2;
    } cases[] = {
        {{"(xB", ".B", "(xB"}, {0, 10, 0}, {2, 0, 0, 0, 0, 0}, 0x08, 0},  // head after a member
        {{".B", "(xB", "(xB"}, {10, 0, 0}, {3, 0, 0, 0, 0, 0}, 0x08, 0},  // head first counts once
        {{".B", ".B"}, {10, 10}, {1, 0, 0, 0, 0, 0}, 0x08, 0},
        {{".F", ".F", "(xF"}, {14, 14, -4}, {0, 0, 0, 0, 3, 0}, 0, 0x01},  // every F head counts
        {{"AAA", "BBB", "(xQ"}, {15, -5, -5}, {0, 0, 0, 0, 0, 3}, 0x80, 0},
        {{".S", "*N", "*A", "(xS", "(xN", "(xA"}, {11, 12, 13, -1, -2, -3}, {0, 2, 2, 2, 0, 0}, 0x70, 0},
    };
    for (const auto& c : cases) {
        Net net(100, 20);
        net.list[kwil::map::kListMapFlags] = 0x05;  // the client's bits stay
        net.list[kwil::map::kListMapFlags2] = 0xFE;
        net.add('g', "PRE");
        net.add('d', "CEN", 1);
        for (const char* n : c.names)
            net.add('h', n);
        for (auto& n : net.nodes)
            kwil::map::SetNodeGroupCode(n.bytes, 7);
        int32_t counts[6] = {};
        kwil::map::GetSuccessorCount<TestAccess>(net.first(), net.list, counts);
        EXPECT_EQ(net.code(0), 0);
        EXPECT_EQ(net.code(1), 0);
        for (size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(net.code(i + 2), c.codes[i]) << c.names[0] << " node " << i;
        for (int g = 0; g < 6; ++g)
            EXPECT_EQ(counts[g], c.counts[g]) << c.names[0] << " group " << g;
        EXPECT_EQ(net.list[kwil::map::kListMapFlags], 0x05 | c.flags) << c.names[0];
        EXPECT_EQ(net.list[kwil::map::kListMapFlags2], 0xFE | c.flags2) << c.names[0];
    }
}

TEST(GroupColumns, RowsThatFit)
{
    struct { int32_t count, rows, bottom, h, ch, columns; } cases[] = {
        {0, 14, 310, 20, 600, 0}, {1, 14, 310, 20, 600, 1}, {13, 14, 310, 20, 600, 1},
        {2, 2, 60, 20, 100, 1},   {3, 2, 60, 20, 100, 2},   {3, 3, 60, 20, 100, 2},
        {5, 2, 60, 20, 100, 3},   {5, 2, 70, 20, 120, 2},   {4, 1, 60, 20, 100, 2},
        {4, 1, 61, 20, 100, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kwil::map::GroupColumns(c.count, c.rows, c.bottom, c.h, c.ch), c.columns)
            << c.count << " in " << c.rows << " rows";
    EXPECT_EQ(kwil::map::RowsBelow(600, 310, 20), 14);
    EXPECT_EQ(kwil::map::RowsBelow(300, 310, 20), 1);
    EXPECT_EQ(kwil::map::RowsBelow(INT32_MIN, 0, -1), 1);  // wraps, never traps
}

// A group of five below which two rows fit: three columns when half its height
// passes the window bottom, otherwise two.
TEST_P(BothPaths, WideGroupColumns)
{
    struct { int32_t ch; std::vector<std::string> boxes; } cases[] = {
        {100, {"350,70,450,90", "250,90,350,110", "350,90,450,110", "450,90,550,110", "250,110,350,130"}},
        {120, {"350,80,450,100", "300,100,400,120", "400,100,500,120", "300,120,400,140", "400,120,500,140"}},
    };
    for (const auto& c : cases) {
        Net net(100, 20, {800, c.ch});
        net.add('d', "CEN", 1);
        net.add('h', ".B");
        for (int i = 0; i < 4; ++i)
            net.add('h', "(xB");
        ASSERT_EQ(Layout(net, GetParam()), 1);
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(BoxText(net.box(i + 1)), c.boxes[i]) << "height " << c.ch << " node " << i + 1;
    }
}

TEST_P(BothPaths, GroupsWithoutOrWithTwoHeads)
{
    {   // B has members but no head: S starts at the same x and overlaps it
        Net net(100, 20);
        net.add('d', "CEN", 1);
        net.add('h', "(xB");
        net.add('h', "(yB");
        net.add('h', ".S");
        net.add('h', "(xS");
        ASSERT_EQ(Layout(net, GetParam()), 1);
        EXPECT_EQ(BoxText(net.box(1)), "300,340,400,360");
        EXPECT_EQ(BoxText(net.box(2)), "300,360,400,380");
        EXPECT_EQ(BoxText(net.box(3)), "300,320,400,340");
        EXPECT_EQ(BoxText(net.box(4)), "300,340,400,360");
        EXPECT_EQ(net.list[kwil::map::kListMapFlags], 0x18);
    }
    {   // of two B heads only the first is placed
        Net net(100, 20);
        net.add('d', "CEN", 1);
        net.add('h', ".B1");
        net.add('h', ".B2");
        net.add('h', "(xB");
        net.markBoxes(kMark);
        ASSERT_EQ(Layout(net, GetParam()), 1);
        EXPECT_EQ(BoxText(net.box(1)), "350,320,450,340");
        EXPECT_EQ(net.box(2).left, kMark);
        EXPECT_EQ(net.code(2), 10);
        EXPECT_EQ(BoxText(net.box(3)), "350,340,450,360");
    }
}

TEST_P(BothPaths, SingleGroupLayoutForClassThree)
{
    Net net(100, 20);
    net.add('d', "CEN", 3);
    net.add('h', "(xB");
    net.add('h', "T1");
    net.add('h', "(yB");
    net.add('h', "T2");
    net.add('h', "T3");
    net.markBoxes(kMark);
    ASSERT_EQ(Layout(net, GetParam()), 1);
    EXPECT_EQ(net.box(1).left, kMark);
    EXPECT_EQ(net.box(3).left, kMark);
    EXPECT_EQ(BoxText(net.box(2)), "350,320,450,340");
    EXPECT_EQ(BoxText(net.box(4)), "350,340,450,360");
    EXPECT_EQ(BoxText(net.box(5)), "350,360,450,380");
    EXPECT_EQ(net.list[kwil::map::kListMapFlags], 0x88);  // counted all the same
}

TEST_P(BothPaths, BoxHeightZero)
{
    Net net(100, 0);
    net.add('g', "PRE");
    net.add('d', "CEN", 1);
    net.add('h', "TSK");
    ASSERT_EQ(Layout(net, GetParam()), 1);
    EXPECT_EQ(BoxText(net.box(0)), "350,0,450,0");
    EXPECT_EQ(BoxText(net.box(1)), "325,300,475,300");
    EXPECT_EQ(kwil::map::BoxHeight(net.list), 4);
    EXPECT_EQ(BoxText(net.box(2)), "350,302,450,306");
}

TEST_P(BothPaths, MapsThatAreNotLaidOut)
{
    {
        Net net(100, 20);
        EXPECT_EQ(Layout(net, GetParam()), 0);
    }
    {   // no central node: nothing changes
        Net net(100, 20);
        net.add('g', "PRE");
        net.add('h', "TSK");
        net.markBoxes(kMark);
        const Net before = net;
        EXPECT_EQ(Layout(net, GetParam()), 0);
        for (size_t i = 0; i < net.nodes.size(); ++i)
            EXPECT_EQ(0, std::memcmp(net.nodes[i].bytes, before.nodes[i].bytes, kwil::map::kNodeSize));
    }
    {   // class 0: the central box is placed, nothing else
        Net net(100, 0);
        net.list[kwil::map::kListMapFlags] = 0xFF;
        net.add('g', "PRE");
        net.add('d', "CEN", 0);
        net.add('h', "TSK");
        net.markBoxes(kMark);
        kwil::map::SetNodeGroupCode(net.nodes[2].bytes, 9);
        EXPECT_EQ(Layout(net, GetParam()), 0);
        EXPECT_EQ(BoxText(net.box(1)), "325,300,475,300");
        EXPECT_EQ(net.box(0).left, kMark);
        EXPECT_EQ(net.box(2).left, kMark);
        EXPECT_EQ(net.code(2), 9);
        EXPECT_EQ(net.list[kwil::map::kListMapFlags], 0xFF);
        EXPECT_EQ(kwil::map::BoxHeight(net.list), 0);
    }
}

TEST(DrawCentral, OffsetAndFirstCentralNode)
{
    Net net(100, 20);
    net.add('h', "TSK");
    net.add('d', "ONE", 7);
    net.add('d', "TWO", 8);
    net.markBoxes(kMark);
    MapBox out{};
    EXPECT_EQ(kwil::map::DrawCentral<TestAccess>(net.first(), net.list, {801, 601}, {-5, 10}, &out), 7);
    EXPECT_EQ(BoxText(out), "320,300,470,320");
    EXPECT_EQ(net.box(1), out);
    EXPECT_EQ(net.box(2).left, kMark);
    Net odd(101, 21);  // every half truncates toward zero, also below 0
    odd.add('d', "ONE", 1);
    EXPECT_EQ(kwil::map::DrawCentral<TestAccess>(odd.first(), odd.list, {800, 600}, {0, 0}, &out), 1);
    EXPECT_EQ(BoxText(out), "324,289,475,310");
    EXPECT_EQ(kwil::map::DrawCentral<TestAccess>(odd.first(), odd.list, {100, 10}, {0, 0}, &out), 1);
    EXPECT_EQ(BoxText(out), "-25,-5,126,16");
}

// One group alone: head over the columns, members in rows, the result.
TEST(DrawSuccessor, GridsAndResults)
{
    struct Case {
        const char* what;
        int32_t columns, group;
        std::vector<int> codes;
        int32_t result;
        std::vector<const char*> boxes;  // "" where the node keeps its box
    } cases[] = {
        {"two columns, member before the head", 2, 0, {0, 10, 0, 0}, 200,
         {"0,50,100,70", "50,30,150,50", "100,50,200,70", "0,70,100,90"}},
        {"no head", 1, 1, {-1, -1}, 0, {"0,50,100,70", "0,70,100,90"}},
        {"other members only behind the head", 1, 5, {-5, 15, -5, 15}, 100,
         {"", "0,30,100,50", "0,50,100,70", ""}},
        {"no columns: one member per row", 0, 2, {12, -2, -2}, 0,
         {"-50,30,50,50", "0,50,100,70", "0,70,100,90"}},
        {"group index outside 0..5", 1, 6, {16, -6}, 0, {"", ""}},
        {"negative group index", 1, -10, {0, 10}, 0, {"", ""}},
    };
    for (const auto& c : cases) {
        Net net(100, 20);
        net.add('d', "CEN", 1);
        kwil::map::SetNodeGroupCode(net.nodes[0].bytes, 10);  // not a successor: never placed
        for (int code : c.codes)
            kwil::map::SetNodeGroupCode(net.add('h', "TSK")->bytes, code);
        net.markBoxes(kMark);
        EXPECT_EQ(kwil::map::DrawSuccessor<TestAccess>(net.first(), net.list, c.columns, c.group, {0, 20}), c.result)
            << c.what;
        EXPECT_EQ(net.box(0).left, kMark) << c.what;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            std::string want = *c.boxes[i] ? c.boxes[i] : BoxText({kMark, kMark, kMark, kMark});
            EXPECT_EQ(BoxText(net.box(i + 1)), want) << c.what << " node " << i + 1;
        }
    }
}

TEST(GetMapDimentions, Extent)
{
    Net net(100, 20);
    EXPECT_EQ(kwil::map::GetMapDimentions<TestAccess>(net.first()), 0);
    net.add('g', "A");
    net.add('d', "B");
    net.add('h', "C");
    kwil::map::SetNodeBox(net.nodes[0].bytes, {10, 5, 110, 25});
    kwil::map::SetNodeBox(net.nodes[1].bytes, {-20, 30, 80, 50});
    kwil::map::SetNodeBox(net.nodes[2].bytes, {0, 40, 40, 45});
    // every top positive: the height counts from 0
    EXPECT_EQ(kwil::map::GetMapDimentions<TestAccess>(net.first()), 130 * 65536 + 50);
    EXPECT_EQ(kwil::map::GetMapDimentions<TestAccess>(&net.nodes[1]), 100 * 65536 + 50);
    kwil::map::SetNodeBox(net.nodes[2].bytes, {0, -15, 40, 45});
    EXPECT_EQ(kwil::map::GetMapDimentions<TestAccess>(net.first()), 130 * 65536 + 65);
}

TEST(BuildMapFont, CharacterCell)
{
    struct { int32_t w, h, result; } cases[] = {
        {112, 24, 14 * 65536 + 4}, {31, 8, 2 * 65536 + 1}, {30, 8, 2 * 65536 + 0},
        {3, 5, 0},  // 0.75 * 5 - 4 = -0.25 truncates to 0; -1 / 27 to 0
        {4, 4, -65536}, {0, 0, -4 * 65536}, {-50, 20, 11 * 65536 - 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kwil::map::BuildMapFont(c.w, c.h), c.result) << c.w << " x " << c.h;
}

TEST(MapArithmetic, TruncAndWrap)
{
    EXPECT_EQ(kwil::map::Trunc(-2.5), -2);
    EXPECT_EQ(kwil::map::Trunc(2.99), 2);
    EXPECT_EQ(kwil::map::Trunc(2147483647.9), INT32_MAX);
    EXPECT_EQ(kwil::map::Trunc(2147483648.0), INT32_MIN);
    EXPECT_EQ(kwil::map::Trunc(-2147483648.9), INT32_MIN);
    EXPECT_EQ(kwil::map::Trunc(-1e300), INT32_MIN);
    EXPECT_EQ(kwil::map::Add(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(kwil::map::Mul(65536, 65536), 0);
    EXPECT_EQ(kwil::map::Div(INT32_MIN, -1), INT32_MIN);
}

// The map's real expressions in integers against the same expressions in
// doubles: odd and even values, results at and just past the 32-bit range
// either way, and a sample.
TEST(MapArithmetic, IntegerFormsAsInDoubles)
{
    using kwil::map::Trunc;
    namespace m = kwil::map;
    std::vector<std::array<int32_t, 3>> cases;
    const int32_t edges[] = {INT32_MIN, INT32_MIN + 1, INT32_MIN + 5, -2147483000, -11, -10, -6, -5, -4, -3, -1, 0, 1,
                             3, 4, 5, 6, 10, 11, 2147483000, INT32_MAX - 5, INT32_MAX - 1, INT32_MAX};
    for (int32_t a : edges)
        for (int32_t b : edges)
            for (int32_t c : edges)
                cases.push_back({a, b, c});
    std::mt19937 rng(7);
    auto any = [&](int i) { return i % 2 ? static_cast<int32_t>(rng()) : static_cast<int32_t>(rng() % 400) - 200; };
    for (int i = 0; i < 200000; ++i)
        cases.push_back({static_cast<int32_t>(rng()), any(i), any(i / 2)});
    int mismatches = 0;
    for (auto [a, w, x] : cases) {
        mismatches += m::FanStepLeft(a, w) != Trunc(a - (w * 0.5 + 5));
        mismatches += m::FanStepRight(a, w) != Trunc(a + w * 0.5 + 5);
        mismatches += m::HalfAdd(a, w) != Trunc(a + w * 0.5);
        mismatches += m::HalfSub(a, w) != Trunc(a - w * 0.5);
        mismatches += m::CentralLeft(a, w) != Trunc(a - w * 1.5 * 0.5);
        mismatches += m::CentralRight(a, w) != Trunc(a + w * 1.5);
        mismatches += m::HeadLeft(a, w, x) != Trunc(a * 0.5 - w * 0.5 + x);
        mismatches += m::HalfAddSub(a, w, x) != Trunc(a + w * 0.5 - x * 0.5);
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(m::CentralLeft(-1, 1), -1);              // -1.75 toward zero
    EXPECT_EQ(m::CentralLeft(INT32_MIN, 1), INT32_MIN);  // past the range
    EXPECT_EQ(m::CentralRight(INT32_MAX - 1, 0), INT32_MAX - 1);
    EXPECT_EQ(m::HalfAdd(INT32_MAX, 1), INT32_MAX);  // 2147483647.5: still in the range
    EXPECT_EQ(m::HalfAdd(INT32_MAX, 2), INT32_MIN);  // 2^31: past it
    EXPECT_EQ(kwil::map::FanStepLeft(INT32_MIN, 0), INT32_MIN);   // -2147483653: past the range
    EXPECT_EQ(kwil::map::FanStepLeft(INT32_MIN + 5, 1), INT32_MIN);  // -2147483648.5: truncates to INT32_MIN
    EXPECT_EQ(kwil::map::FanStepRight(INT32_MAX - 5, 0), INT32_MAX);      // exactly the top
    EXPECT_EQ(kwil::map::FanStepRight(INT32_MAX - 4, 0), INT32_MIN);      // 2^31: past the range
    EXPECT_EQ(kwil::map::FanStepRight(INT32_MAX - 6, 1), INT32_MAX - 1);  // 2147483646.5
    EXPECT_EQ(kwil::map::FanStepLeft(3, 1), -2);                     // -2.5 toward zero
}

// The census tables against the plain rules: every name of three
// characters gets SystemRecType's group code and bucket, and a bucket's
// state counts its nodes with their places as 6q + r.
TEST(MapLayoutPaths, CensusTablesAgreeWithTheRules)
{
    namespace fast = kwil::map::fast;
    unsigned char record[8] = {'P', 'F', 'X', ' '};
    int mismatches = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c) {
                record[4] = static_cast<unsigned char>(a);
                record[5] = static_cast<unsigned char>(b);
                record[6] = static_cast<unsigned char>(c);
                const int32_t type = kwil::map::SystemRecType(record);
                // type 5 starts as a member; its first node is taken as head by the census
                const int code = type <= 5 ? -type : type;
                const uint32_t bucket = type <= 5 ? type : type == 14 ? fast::kFHeadBucket : fast::kHeadBucket + type - 10;
                const uint32_t e = fast::CensusEntry(record + 4);
                mismatches += static_cast<int8_t>(e & 0xFF) != code || (e >> 8) != bucket;
                // a node that is no successor: code 0 whatever its name
                mismatches += fast::CensusEntry(record + 4, false) != fast::kRestBucket << 8;
            }
    EXPECT_EQ(mismatches, 0);
    // Member buckets count places 6q + r in lane j = 6 * group + r; the other
    // group's first node and every group's first head take the one branch.
    for (uint32_t k = 0; k < fast::kBuckets; ++k) {
        uint32_t s = fast::FirstState(k);
        for (uint32_t n = 0; n < 2000; ++n) {
            const uint32_t low = s & 0xFF;
            ASSERT_LT(low, fast::kStates) << k << " " << n;
            ASSERT_EQ(low >= fast::kFirstFresh, n == 0 && k >= kwil::map::kOtherGroup && k < fast::kRestBucket)
                << k << " " << n;
            const uint32_t place = k == kwil::map::kOtherGroup ? n - 1 : n;  // after the head
            if (k < kwil::map::kOtherGroup || (k == kwil::map::kOtherGroup && n > 0)) {
                ASSERT_EQ(fast::PlaceOf(s), place) << k;
                ASSERT_EQ(low, 6 * k + place % 6) << k << " " << place;
                ASSERT_EQ(s >> 8, place / 6) << k << " " << place;
            } else {
                ASSERT_EQ(fast::PlaceOf(s), 0u) << k << " " << n;
                if (k == fast::kFHeadBucket) {
                    ASSERT_EQ(s >> 8, n) << n;  // every F head counts
                }
            }
            s += fast::kCensus.step[low];
        }
    }
}

// A random network of every node kind, with the successor names of every
// type, in windows and boxes of ordinary and absurd sizes.
Net RandomNet(std::mt19937& rng)
{
    auto pick = [&](auto const& values) { return values[rng() % std::size(values)]; };
    const int32_t widths[] = {0, 1, 7, 100, 150, -30, INT32_MAX, INT32_MIN, 40000};
    const int32_t heights[] = {0, 1, 20, 40, 13, -5, INT32_MAX, INT32_MIN, 70000};
    const int32_t sizes[] = {0, 1, 100, 120, 300, 600, 800, 1024, 65535, INT32_MAX};
    const bool ordinary = rng() % 4 != 0;
    Net net(ordinary ? 20 + int32_t(rng() % 200) : pick(widths),
            ordinary ? int32_t(rng() % 60) : pick(heights),
            {ordinary ? int32_t(rng() % 1200) : pick(sizes), ordinary ? int32_t(rng() % 900) : pick(sizes)},
            rng() % 2 != 0);
    net.list[kwil::map::kListMapFlags] |= static_cast<unsigned char>(rng() & 0xFD);
    net.list[kwil::map::kListMapFlags2] = static_cast<unsigned char>(rng());
    const char* names[] = {"(xB", "(xS", "(xN", "(xA", "(xF", ".B", ".S", "*N", "*A", ".F", "ABC", "(xZ", ".Q"};
    const unsigned char classes[] = {0, 1, 2, 3, 3, 4, 255};
    const int preds = int(rng() % 40);
    for (int i = 0; i < preds; ++i)
        net.add('g', "PRE");
    const int rest = int(rng() % 120);
    const int central = rng() % 8 == 0 ? -1 : int(rng() % (rest + 1));
    for (int i = 0; i <= rest; ++i) {
        if (i == central)
            net.add('d', "CEN", pick(classes));
        else if (rng() % 10 == 0)
            net.add(rng() % 2 ? 'g' : (rng() % 2 ? 'd' : 'x'), pick(names), pick(classes));
        else
            net.add('h', pick(names));
    }
    for (auto& n : net.nodes) {
        kwil::map::SetNodeBox(n.bytes, {int32_t(rng()), int32_t(rng()), int32_t(rng()), int32_t(rng())});
        kwil::map::SetNodeGroupCode(n.bytes, int(rng() % 256) - 128);
    }
    return net;
}

// A copy of a test network whose nodes link to each other.
Net Relinked(const Net& net)
{
    Net copy = net;
    for (size_t i = 0; i + 1 < copy.nodes.size(); ++i)
        copy.nodes[i].next = &copy.nodes[i + 1];
    return copy;
}

// The layout against the per-group calls, byte for byte over header and
// nodes, placing with one form of lane, the members logged in lanes (no
// block) or in the arrays of `block`.
template <class Lane>
int32_t ExpectSameLayout(Net& net, const std::string& what, kwil::map::fast::MemberBlock* block = nullptr)
{
    Net perGroup = Relinked(net);
    const int32_t r = kwil::map::fast::LayOutMap<TestAccess, Lane>(net.first(), net.list, net.client, block);
    EXPECT_EQ(r, perGroup.layoutPerGroup()) << what;
    EXPECT_EQ(0, std::memcmp(net.list, perGroup.list, kwil::map::kListSize)) << what;
    for (size_t i = 0; i < net.nodes.size(); ++i)
        if (std::memcmp(net.nodes[i].bytes, perGroup.nodes[i].bytes, kwil::map::kNodeSize) != 0) {
            ADD_FAILURE() << what << ": node " << i << " differs";
            break;
        }
    return r;
}

// Every way of laying out one network, each on a copy of `net`: in lanes
// with both forms of lane (64-bit code places with one, 32-bit code with the
// other), then in arrays sized for one member each (too small for all but
// short chains: the layout then takes the lanes), then in arrays sized by
// that layout (they fit). The first result, and whether the arrays sized for
// one member were outgrown.
std::pair<int32_t, bool> ExpectSameLayoutEveryWay(const Net& net, const std::string& what)
{
    using kwil::map::fast::PairLane;
    using kwil::map::fast::TopLane;
    Net pair = Relinked(net), top = Relinked(net), small = Relinked(net), sized = Relinked(net);
    const int32_t r = ExpectSameLayout<PairLane>(pair, what);
    ExpectSameLayout<TopLane>(top, what + ", top lanes");
    kwil::map::fast::MemberBlock block;
    for (auto& e : block.entries)
        e = 1;
    ExpectSameLayout<PairLane>(small, what + ", arrays sized for one member", &block);
    const uint32_t outgrown = block.outgrown;
    ExpectSameLayout<TopLane>(sized, what + ", arrays sized by the last layout", &block);
    EXPECT_EQ(block.outgrown, outgrown) << what << ": sized by the last layout, the arrays fit";
    return {r, outgrown != 0};
}

TEST(MapLayoutPaths, TwoWalksEqualPerGroupCalls)
{
    std::mt19937 rng(20261222);
    int laidOut = 0, outgrown = 0;
    for (int round = 0; round < 3000; ++round) {
        const auto [r, o] = ExpectSameLayoutEveryWay(RandomNet(rng), "round " + std::to_string(round));
        laidOut += r;
        outgrown += o;
        if (HasFailure())
            break;
    }
    EXPECT_GT(laidOut, 1500);  // most networks are laid out, not refused
    EXPECT_GT(outgrown, 100);  // and many outgrow arrays sized for one member
}

// Networks long enough for every group's lanes and arrays to take many
// members.
TEST(MapLayoutPaths, LongNetworks)
{
    std::mt19937 rng(7);
    const char* names[] = {"(xB", "(xS", "(xN", "(xA", "(xF", ".B", ".S", "*N", "*A", ".F", "TSK", "EVT"};
    for (kwil::map::ClientSize client : {kwil::map::ClientSize{1024, 768}, kwil::map::ClientSize{300, 100000}}) {
        for (unsigned char cls : {1, 3}) {
            Net net(100, 20, client);
            for (int i = 0; i < 300; ++i)
                net.add('g', "PRE");
            net.add('d', "CEN", cls);
            for (int i = 0; i < 30000; ++i)
                net.add('h', names[rng() % std::size(names)]);
            const std::string what = "client height " + std::to_string(client.height) + " class " + std::to_string(cls);
            EXPECT_TRUE(ExpectSameLayoutEveryWay(net, what).second) << what;
        }
    }
}

// A chain that grows past what its arrays were sized for: the first layout
// takes the lanes and sizes the arrays; exactly their room fits; one entry
// more goes to the lanes, and the next layout fits again. Members fill their
// group's array; the nodes logged nowhere (heads after a group's first one,
// nodes that are no successors) fill the spare array, which bounds the
// census as the others do.
TEST(MapLayoutPaths, ArraysOutgrownByOneEntry)
{
    using kwil::map::fast::kSpareArray;
    const struct {
        char kind;
        const char* name;
        uint32_t array;
        int offset;  // run length - array entries: the first head is no later head, and the
                     // central node, in the census, is no successor
    } cases[] = {{'h', "(xB", 0, 0}, {'h', ".B", kSpareArray, 1}, {'x', "REST", kSpareArray, -1}};
    for (const auto& c : cases) {
        const std::string what = c.name;
        Net net(100, 20);
        net.add('d', "CEN", 1);
        for (int i = 0; i < 3000 + c.offset; ++i)
            net.add(c.kind, c.name);
        kwil::map::fast::MemberBlock forRoom, forMore;
        for (auto* block : {&forRoom, &forMore}) {
            Net first = Relinked(net);
            ExpectSameLayout<kwil::map::fast::HostLane>(first, what + ": 3000 entries", block);  // in lanes
            ASSERT_EQ(block->entries[c.array], 3000u) << what;
            ASSERT_EQ(block->capacity, 0u) << what;
        }
        // The room the arrays take for 3000 entries: 3000 + 375 + 8.
        while (net.nodes.size() < size_t{1 + 3000 + 375 + 8} + c.offset)
            net.add(c.kind, c.name);
        Net room = Relinked(net);
        ExpectSameLayout<kwil::map::fast::HostLane>(room, what + ": exactly the room", &forRoom);
        EXPECT_EQ(forRoom.outgrown, 0u) << what;
        EXPECT_EQ(forRoom.entries[c.array], 3000u + 375 + 8) << what;
        net.add(c.kind, c.name);
        Net more = Relinked(net);
        ExpectSameLayout<kwil::map::fast::HostLane>(more, what + ": one entry more", &forMore);
        EXPECT_EQ(forMore.outgrown, 1u) << what;
        Net again = Relinked(net);
        ExpectSameLayout<kwil::map::fast::HostLane>(again, what + ": sized by the last layout", &forMore);
        EXPECT_EQ(forMore.outgrown, 1u) << what;
    }
}

// A central node and `successors` successors named `most`, every `every`-th
// one (the first included) named `some` instead.
Net CentralAndSuccessors(int successors, const char* most, const char* some, int every)
{
    Net net(100, 20);
    net.add('d', "CEN", 1);
    for (int i = 0; i < successors; ++i)
        net.add('h', i % every ? most : some);
    return net;
}

// Layouts on two threads at once, each of its own network, as the client's
// map windows may: each takes the process's block or makes its own, and
// every layout comes out as the per-group calls lay it out.
TEST(MapLayoutPaths, LayoutsOnTwoThreads)
{
    const Net nets[2] = {CentralAndSuccessors(3000, "(xB", "TSK", 3), CentralAndSuccessors(7000, "(xS", ".F", 3)};
    Net want[2] = {Relinked(nets[0]), Relinked(nets[1])};
    for (Net& w : want)
        ASSERT_EQ(w.layoutPerGroup(), 1);
    int differ[2] = {};
    auto run = [&](int t) {
        for (int i = 0; i < 300; ++i) {
            Net net = Relinked(nets[t]);
            if (net.layout() != 1 || std::memcmp(net.list, want[t].list, kwil::map::kListSize) != 0)
                ++differ[t];
            for (size_t n = 0; n < net.nodes.size(); ++n)
                if (std::memcmp(net.nodes[n].bytes, want[t].nodes[n].bytes, kwil::map::kNodeSize) != 0) {
                    ++differ[t];
                    break;
                }
        }
    };
    std::thread other(run, 1);
    run(0);
    other.join();
    EXPECT_EQ(differ[0], 0);
    EXPECT_EQ(differ[1], 0);
}

// The block follows the chains laid out: it grows with a longer chain, two
// networks laid out in turns both fit once each has been met, and a chain
// more than four times shorter, laid out again and again, has the block made
// anew for it.
TEST(MapLayoutPaths, BlockFollowsTheChains)
{
    auto network = [](int members) { return CentralAndSuccessors(members, "(xB", "TSK", 2); };
    kwil::map::fast::MemberBlock block;
    const Net big = network(20000), half = network(10000), small = network(2000);
    auto layOut = [&](const Net& net, const std::string& what) {
        Net copy = Relinked(net);
        ExpectSameLayout<kwil::map::fast::HostLane>(copy, what, &block);
    };
    layOut(half, "10000 members");  // in lanes: no sizes yet
    layOut(big, "20000 members");   // outgrows the arrays sized for 10000
    EXPECT_EQ(block.outgrown, 1u);
    for (int i = 0; i < 20; ++i) {
        layOut(half, "10000 members, in turns");
        layOut(big, "20000 members, in turns");
    }
    EXPECT_EQ(block.outgrown, 1u);
    const size_t bigCapacity = block.capacity;
    EXPECT_GT(bigCapacity, 20000u);
    for (int i = 0; i < 40; ++i)
        layOut(small, "2000 members");
    EXPECT_LT(block.capacity, bigCapacity / 4);
    EXPECT_GT(block.capacity, 2000u);
    EXPECT_EQ(block.outgrown, 1u);
}
}  // namespace

// A ring (the last node linked back into the chain): every walk ends, the
// layout and the extent report failure, and the members' boxes, which held
// the layout's log, are cleared rather than left holding it.
TEST(MapLayoutPaths, RingsEndAsFailures)
{
    // 7: the ring leaves out the other group's head (node 6), met once: its
    // box stays as it was.
    for (size_t back : {0u, 1u, 5u, 6u, 7u}) {
        {
            Net net(100, 20);
            for (int i = 0; i < 5; ++i)
                net.add('g', "PRE");
            net.add('d', "CEN", 1);
            for (int i = 0; i < 3000; ++i)
                net.add('h', i % 2 ? "(xB" : "TSK");
            // Laid out once before the ring is closed, the next layout takes
            // arrays sized for the chain: the ring runs them full, and the
            // lanes then end it.
            kwil::map::fast::MemberBlock block;
            Net inArrays = Relinked(net);
            ExpectSameLayout<kwil::map::fast::HostLane>(inArrays, "before the ring", &block);
            net.markBoxes(kMark);
            inArrays = Relinked(net);
            inArrays.nodes.back().next = &inArrays.nodes[back];
            auto expectNoLogLeft = [&](const Net& n) {
                for (size_t i = 6; i < n.nodes.size(); ++i) {
                    const std::string box = BoxText(n.box(i));
                    ASSERT_TRUE(box == "0,0,0,0" || box == BoxText({kMark, kMark, kMark, kMark}))
                        << back << " node " << i << ": " << box;
                }
            };
            EXPECT_EQ((kwil::map::fast::LayOutMap<TestAccess>(inArrays.first(), inArrays.list, inArrays.client, &block)),
                      0)
                << back;
            expectNoLogLeft(inArrays);
            EXPECT_EQ(block.outgrown, 1u);
            // The shipped layout, in whichever log it takes.
            net.nodes.back().next = &net.nodes[back];
            EXPECT_EQ(net.layout(), 0) << back;
            expectNoLogLeft(net);
            EXPECT_EQ(kwil::map::GetMapDimentions<TestAccess>(net.first()), 0) << back;
            EXPECT_EQ(kwil::map::DrawSuccessor<TestAccess>(net.first(), net.list, 1, 5, {0, 0}), 0) << back;
            int32_t counts[kwil::map::kGroups] = {};
            kwil::map::GetSuccessorCount<TestAccess>(net.first(), net.list, counts);
            EXPECT_LE(counts[0], 3 * 3006) << back;  // ended within a few rounds
        }
    }
}
