// The network map exports on the client's own chains, with a real window as
// the map window: its client rectangle drives the layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kwil.h"
#include "../common/map_export_calls.h"

namespace {

const LONG kMark = 777;  // a box the layout must leave alone

// Boxes are compared as text, so a failed expectation prints all four edges at once.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
std::string Text(const LONG* b) { return Text(RECT{b[0], b[1], b[2], b[3]}); }

// A window whose client area has a known size: a borderless top-level
// window, or a child of a framed one.
class MapWindow {
public:
    // The layout reads the client area, so the test needs windows whose client area equals the
    // size asked for. A popup or child style without a border gives that, while the frame of an
    // overlapped window would take some of it. The class is registered once and shared by all
    // later windows.
    MapWindow(int width, int height, bool child = false)
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "KwilMapTest";
            registered = RegisterClassA(&wc) != 0;
        }
        if (child) {
            parent_ = CreateWindowA("KwilMapTest", "map frame", WS_OVERLAPPEDWINDOW, 0, 0, width + 100, height + 100,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            window_ = CreateWindowA("KwilMapTest", "", WS_CHILD | WS_VISIBLE, 10, 10, width, height, parent_, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        } else {
            window_ = CreateWindowA("KwilMapTest", "map", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        }
    }
    ~MapWindow()
    {
        // Destroying the frame destroys its child too, so one call is enough in both cases.
        DestroyWindow(parent_ ? parent_ : window_);
    }
    HWND handle() const { return window_; }
    void resize(int width, int height)
    {
        // SWP_NOMOVE makes the call ignore the position 0, 0. Without a border, the new window
        // size is also the new client size.
        SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client() const
    {
        RECT r = {};
        GetClientRect(window_, &r);
        return r;
    }

private:
    HWND parent_ = nullptr;
    HWND window_ = nullptr;
};

// A chain of nodes, each allocated on its own as a client would, under a
// header for the given window and box size.
class MapChain {
public:
    MapChain(HWND window, LONG w, LONG h, bool wrap = false)
    {
        // Starts from a zeroed header, so flags, counts and names are empty unless a test sets
        // them.
        std::memset(&list, 0, sizeof list);
        list.mapWindow = window;
        list.boxWidth = w;
        list.boxHeight = h;
        if (wrap)
            list.mapFlags |= KWIL_MAP_WRAP;
    }
    ~MapChain()
    {
        // The nodes come from calloc and are not linked to any owner but this vector, so they are
        // freed here one by one.
        for (RecordNode* n : nodes)
            std::free(n);
    }
    // A copy would hold the same node pointers and free them a second time.
    MapChain(const MapChain&) = delete;
    MapChain& operator=(const MapChain&) = delete;

    // `name` is the record's name characters 1 to 3 (record bytes 4..6).
    RecordNode* add(char kind, const char* name = "", unsigned char recordClass = 0)
    {
        // The zeroed memory also gives a null next pointer, which ends the chain at the newest
        // node.
        auto n = static_cast<RecordNode*>(std::calloc(1, sizeof(RecordNode)));
        n->kind = kind;
        n->recordClass = recordClass;
        std::memcpy(n->record, "PFX ", 4);
        std::memcpy(n->record + 4, name, std::strlen(name));
        // A box the layout skips still reads 777,777,777,777 afterwards.
        for (LONG& v : n->box)
            v = kMark;
        if (nodes.empty())
            list.first = n;
        else
            nodes.back()->next = n;
        nodes.push_back(n);
        return n;
    }
    std::string box(size_t i) const { return Text(nodes[i]->box); }
    int code(size_t i) const { return nodes[i]->groupCode; }

    // Open to the tests, which pass its address to the exports and change its fields between
    // calls.
    RecordList list;
    std::vector<RecordNode*> nodes;
};

// Nodes 0 to 4 are predecessors and node 5 is the central one. Node 6 heads group B, nodes 7 and 8
// are its members, and node 9 falls into the group for other names. The expected tables of the
// tests use these positions.
void AddWorkedExample(MapChain& c)
{
    for (int i = 0; i < 5; ++i)
        c.add('g', "PRE");
    c.add('d', "CEN", 1);
    c.add('h', ".B1");
    c.add('h', "(xB");
    c.add('h', "(yB");
    c.add('h', "TSK");
}

// The client finds the exports by these names, letter for letter.
TEST(MapExports, ExportedUnderTheClientsNames)
{
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    ASSERT_TRUE(kwil);
    for (const char* name : {"STDGraphicMap", "DrawCentral", "DrawPredisessors", "SystemRecType", "GetSuccessorCount",
                             "DrawSuccessor", "BuildMapFont", "GetMapDimentions"})
        EXPECT_TRUE(GetProcAddress(kwil, name)) << name;
}

TEST(MapWindow, ClientAreaOfTheTestWindows)
{
    // The expected boxes below are worked out from these sizes, so a window that came out smaller
    // would show up here first.
    MapWindow popup(800, 600), child(300, 200, true);
    EXPECT_EQ(Text(popup.client()), "0,0,800,600");
    EXPECT_EQ(Text(child.client()), "0,0,300,200");
}

TEST(STDGraphicMap, WorkedExample)
{
    MapWindow window(800, 600);
    MapChain c(window.handle(), 100, 20);
    AddWorkedExample(c);
    ASSERT_EQ(STDGraphicMap(&c.list, nullptr), 1);
    // The central box is one and a half boxes wide and centred in the client area: 400 - 75 = 325
    // and 300 - 10 = 290. The predecessors fan out from 350 in steps of 55, giving 295 and 405,
    // then 240 and 460. The two successor groups take 100 each, centred on 400, and start half a
    // box height below the central box: 310 + 10 = 320.
    const char* boxes[] = {"350,0,450,20",    "295,37,395,57",   "405,37,505,57",   "240,59,340,79",
                           "460,59,560,79",   "325,290,475,310", "300,320,400,340", "300,340,400,360",
                           "300,360,400,380", "400,320,500,340"};
    // A group head has its group's number plus 10, a member the number itself: 10 for .B1, 0 for
    // its two members. TSK gets 15, and the nodes that are not successors stay at 0.
    const int codes[] = {0, 0, 0, 0, 0, 0, 10, 0, 0, 15};
    for (size_t i = 0; i < c.nodes.size(); ++i) {
        EXPECT_EQ(c.box(i), boxes[i]) << "node " << i;
        EXPECT_EQ(c.code(i), codes[i]) << "node " << i;
    }
    EXPECT_EQ(c.list.mapFlags, KWIL_MAP_GROUP_B | KWIL_MAP_GROUP_OTHER);
    EXPECT_EQ(c.list.mapFlags2, 0);
    // The high word is the width from the leftmost to the rightmost edge, and the low word is the
    // lowest bottom edge, not a height. Measuring starts at the node passed in, so from node 5 on
    // the predecessors no longer count and the width drops from 320 to 200.
    EXPECT_EQ(GetMapDimentions(c.list.first), (560 - 240) * 65536 + 380);
    EXPECT_EQ(GetMapDimentions(c.nodes[5]), (500 - 300) * 65536 + 380);
}

// The same chain follows the window: a narrow window wraps the fan, a wide
// one spreads it, a low one opens new fans; the map window may be a child.
TEST(STDGraphicMap, RelaysOutForTheWindowSize)
{
    MapWindow window(300, 600);
    MapChain c(window.handle(), 100, 20, true);
    for (int i = 0; i < 7; ++i)
        c.add('g', "PRE");
    c.add('d', "CEN", 1);
    ASSERT_EQ(STDGraphicMap(&c.list, nullptr), 1);
    // In this window P1 stands at 100. The worked example puts P4 110 to the left of P1, which
    // here would be -10 and outside the window, so it returns to the middle at 100, one row lower.
    const LONG wrapped[][2] = {{100, 0}, {45, 37}, {155, 37}, {100, 59}, {45, 81}, {100, 81}, {100, 103}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(c.box(i), Text(RECT{wrapped[i][0], wrapped[i][1], wrapped[i][0] + 100, wrapped[i][1] + 20}))
            << "P" << i + 1;
    EXPECT_EQ(c.box(7), "75,290,225,310");

    window.resize(800, 200);
    // With a height of 40 the central box starts at 80, which leaves too little room above it for
    // a second row. Each further pair starts again at the top, 105 farther out: 350 - 105 = 245,
    // then 350 - 210 = 140.
    c.list.boxHeight = 40;
    ASSERT_EQ(STDGraphicMap(&c.list, nullptr), 1);
    EXPECT_EQ(c.box(7), "325,80,475,120");
    const char* fans[] = {"350,0,450,40", "245,0,345,40", "455,0,555,40", "140,0,240,40", "560,0,660,40"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.box(i), fans[i]) << "P" << i + 1;

    MapWindow child(800, 200, true);
    c.list.mapWindow = child.handle();
    // Clears the wrap flag together with the group bits of the last layout; P4 lands in the same
    // place without it.
    c.list.mapFlags = 0;
    ASSERT_EQ(STDGraphicMap(&c.list, nullptr), 1);
    EXPECT_EQ(c.box(3), "140,0,240,40");
    EXPECT_EQ(c.box(5), "35,0,135,40");  // a third fan
    EXPECT_EQ(c.box(6), "665,0,765,40");
}

TEST(STDGraphicMap, RefusedMaps)
{
    MapWindow window(800, 600);
    EXPECT_EQ(STDGraphicMap(nullptr, nullptr), 0);
    {
        MapChain c(window.handle(), 100, 20);
        // An empty chain and one without a central node are refused before any box is written.
        EXPECT_EQ(STDGraphicMap(&c.list, nullptr), 0);  // empty chain
        c.add('g', "PRE");
        c.add('h', "TSK");
        EXPECT_EQ(STDGraphicMap(&c.list, nullptr), 0);  // no central node
        EXPECT_EQ(c.box(0), "777,777,777,777");
        EXPECT_EQ(c.box(1), "777,777,777,777");
    }
    {   // class 0: the central box is placed, the rest stays
        // The class is looked at only after the central box has been placed, so that box changes
        // although the call returns 0. Height 0 makes the box flat and also shows that the
        // header's height is not replaced on this path.
        MapChain c(window.handle(), 100, 0);
        // With all bits set, clearing any group bit would show.
        c.list.mapFlags = 0xFF;
        c.add('g', "PRE");
        c.add('d', "CEN", 0);
        c.add('h', "TSK")->groupCode = 9;
        EXPECT_EQ(STDGraphicMap(&c.list, nullptr), 0);
        EXPECT_EQ(c.box(1), "325,300,475,300");
        EXPECT_EQ(c.box(0), "777,777,777,777");
        EXPECT_EQ(c.box(2), "777,777,777,777");
        EXPECT_EQ(c.code(2), 9);
        EXPECT_EQ(c.list.mapFlags, 0xFF);
        EXPECT_EQ(c.list.boxHeight, 0);
    }
}

// Box height 0 lays out the central and predecessor boxes flat and the
// successors with 4; a handle that is no window counts as a 0 x 0 client.
TEST(STDGraphicMap, ZeroBoxHeightAndNoWindow)
{
    MapWindow window(800, 600);
    MapChain c(window.handle(), 100, 0);
    c.add('g', "PRE");
    c.add('d', "CEN", 1);
    c.add('h', "TSK");
    ASSERT_EQ(STDGraphicMap(&c.list, nullptr), 1);
    // The height of 0 is still in force for these two boxes. It becomes 4 only when the successors
    // are laid out, and the new value is written back to the header.
    EXPECT_EQ(c.box(0), "350,0,450,0");
    EXPECT_EQ(c.box(1), "325,300,475,300");
    EXPECT_EQ(c.list.boxHeight, 4);
    // Half the new height is the gap below the central box: 300 + 2 = 302.
    EXPECT_EQ(c.box(2), "350,302,450,306");

    // Relies on the window class that the MapWindow above has registered.
    HWND gone = CreateWindowA("KwilMapTest", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    c.list.mapWindow = gone;
    // The first layout left 4 in the header, so the height has to be set again.
    c.list.boxHeight = 20;
    ASSERT_EQ(STDGraphicMap(&c.list, nullptr), 1);
    // The centre of a 0 x 0 client area is the origin, so the central box reaches from -75 to 75
    // and from -10 to 10.
    EXPECT_EQ(c.box(1), "-75,-10,75,10");
    EXPECT_EQ(c.box(0), "-50,0,50,20");
    EXPECT_EQ(c.box(2), "-50,20,50,40");
}

// The layout writes the boxes, the group codes, the group bits and a zero box
// height, and not one byte of the client's own fields.
TEST(STDGraphicMap, LeavesTheClientsFieldsAlone)
{
    MapWindow window(800, 600);
    MapChain c(window.handle(), 100, 20);
    AddWorkedExample(c);
    // A node that is neither predecessor, central nor successor must pass through the layout as
    // well.
    c.add('x', "ODD");
    // The fill patterns are not zero, so a field that the layout clears would be noticed as well
    // as one that it sets.
    auto fill = [](void* p, size_t n, int v) { std::memset(p, v, n); };
    fill(c.list.client1, sizeof c.list.client1, 0xA5);
    fill(c.list.client2, sizeof c.list.client2, 0xA5);
    fill(c.list.client3, sizeof c.list.client3, 0xA5);
    fill(c.list.client4, sizeof c.list.client4, 0xA5);
    fill(c.list.client5, sizeof c.list.client5, 0xA5);
    fill(c.list.client6, sizeof c.list.client6, 0xA5);
    fill(c.list.elBaseName, sizeof c.list.elBaseName, 0xA5);
    c.list.entrySize = 0x5A5A5A5A;
    c.list.entriesPerNode = 0x5A5A5A5A;
    c.list.elListCount = 0x5A5A5A5A;
    c.list.mapFlags = 0x05;  // client bits 0 and 2
    c.list.mapFlags2 = 0xFE;
    for (RecordNode* n : c.nodes) {
        fill(n->client1, sizeof n->client1, 0xA5);
        fill(n->client2, sizeof n->client2, 0xA5);
        fill(n->client3, sizeof n->client3, 0xA5);
        // The first 8 record bytes keep their text, because the name at bytes 4 to 6 decides the
        // group.
        fill(n->record + 8, sizeof n->record - 8, 0xA5);
        n->tag = 0x5A5A5A5A;
    }
    // The copies are taken after the filling and before the call, so they hold exactly what the
    // client would have had.
    RecordList listBefore = c.list;
    std::vector<RecordNode> nodesBefore;
    for (RecordNode* n : c.nodes)
        nodesBefore.push_back(*n);
    ASSERT_EQ(STDGraphicMap(&c.list, nullptr), 1);

    // Only the group bits may be added: client bits 0 and 2 stay, and the box height of 20 needs
    // no replacement.
    listBefore.mapFlags = 0x05 | KWIL_MAP_GROUP_B | KWIL_MAP_GROUP_OTHER;
    EXPECT_EQ(0, std::memcmp(&listBefore, &c.list, sizeof c.list));
    for (size_t i = 0; i < c.nodes.size(); ++i) {
        // The two permitted results are copied into the old node, so a difference in any other
        // byte fails. Whether the boxes themselves are right is the matter of WorkedExample.
        RecordNode want = nodesBefore[i];
        std::memcpy(want.box, c.nodes[i]->box, sizeof want.box);
        want.groupCode = c.nodes[i]->groupCode;
        EXPECT_EQ(0, std::memcmp(&want, c.nodes[i], sizeof want)) << "node " << i;
    }
}

TEST(MapExports, CentralAndPredecessorsAlone)
{
    MapWindow window(800, 600);
    MapChain c(window.handle(), 100, 20);
    for (int i = 0; i < 5; ++i)
        c.add('g', "PRE");
    c.add('d', "CEN", 3);

    RECT central = {1, 2, 3, 4};
    POINT offset = {-5, 10};
    // Returns the class of the central node, here 3. The offset moves the box from 325, 290 to
    // 320, 300, and the same box is written to both the rectangle and the node.
    EXPECT_EQ(DrawCentral(&c.list, &central, &offset, 0, 0), 3);
    EXPECT_EQ(Text(central), "320,300,470,320");
    EXPECT_EQ(c.box(5), "320,300,470,320");
    // Rectangle and offset are both optional; the node's box is written without them.
    EXPECT_EQ(DrawCentral(&c.list, nullptr, nullptr, 0, 0), 3);
    EXPECT_EQ(c.box(5), "325,290,475,310");
    EXPECT_EQ(DrawCentral(nullptr, &central, nullptr, 0, 0), 0);

    RECT rect = {325, 290, 475, 310};
    DrawPredisessors(&c.list, &rect, 0, 0, 0, nullptr);
    // The rectangle goes in as the central box and comes back changed. It is not the fan's
    // bounding box, which would start at 240: left and top are the left and bottom edges of P1,
    // right and bottom are those of P5.
    EXPECT_EQ(Text(rect), "350,20,560,79");
    EXPECT_EQ(c.box(4), "460,59,560,79");
    POINT up = {0, -30};  // only y counts: the fan moves up
    // The call above has overwritten the rectangle, so the central box must be put back.
    rect = {325, 290, 475, 310};
    DrawPredisessors(&c.list, &rect, 0, 0, 1, &up);
    EXPECT_EQ(c.box(0), "350,-30,450,-10");
    EXPECT_EQ(c.box(1), "295,7,395,27");
    DrawPredisessors(&c.list, nullptr, 0, 0, 0, nullptr);  // no rectangle: nothing happens
    DrawPredisessors(nullptr, &rect, 0, 0, 0, nullptr);

    MapChain noCentral(window.handle(), 100, 20);
    noCentral.add('g', "PRE");
    central = {1, 2, 3, 4};
    // Without a central node both calls leave the caller's rectangle and the node boxes as they
    // were.
    EXPECT_EQ(DrawCentral(&noCentral.list, &central, nullptr, 0, 0), 0);
    EXPECT_EQ(Text(central), "1,2,3,4");
    rect = {325, 290, 475, 310};
    DrawPredisessors(&noCentral.list, &rect, 0, 0, 0, nullptr);  // predecessors only
    EXPECT_EQ(Text(rect), "325,290,475,310");
    EXPECT_EQ(noCentral.box(0), "777,777,777,777");
}

TEST(MapExports, SuccessorsAlone)
{
    MapWindow window(800, 600);
    MapChain c(window.handle(), 100, 20);
    c.list.mapFlags = 0x05;
    c.add('d', "CEN", 1);
    c.add('h', "(xB");
    c.add('h', ".B");
    c.add('h', "(yB");
    c.add('h', ".F");
    c.add('h', "OTH");
    c.add('h', "ER1");
    LONG counts[6] = {};
    GetSuccessorCount(&c.list, counts, 0);
    // Group B counts its two members and not its head, while the head .F, which has no members,
    // counts as 1. OTH and ER1 make up the 2 of the last group.
    const LONG wantCounts[6] = {2, 0, 0, 0, 1, 2};
    for (int g = 0; g < 6; ++g)
        EXPECT_EQ(counts[g], wantCounts[g]) << "group " << g;
    // The heads get 10 and 14, the members of group B get 0, and OTH gets 15. ER1 is counted with
    // the other names but has a code of its own, -5.
    const int codes[] = {0, 0, 10, 0, 14, 15, -5};
    for (size_t i = 0; i < c.nodes.size(); ++i)
        EXPECT_EQ(c.code(i), codes[i]) << "node " << i;
    EXPECT_EQ(c.list.mapFlags, 0x05 | KWIL_MAP_GROUP_B | KWIL_MAP_GROUP_OTHER);
    EXPECT_EQ(c.list.mapFlags2, KWIL_MAP2_GROUP_F);
    GetSuccessorCount(&c.list, nullptr, 0);  // no counters: the codes all the same
    EXPECT_EQ(c.code(5), 15);
    GetSuccessorCount(nullptr, counts, 0);

    POINT at = {0, 20};
    // Lays out group 0 in two columns and returns their width, 2 * 100. The head starts half a box
    // height below the given point, 20 + 10 = 30, and the members one box height under it at 50.
    EXPECT_EQ(DrawSuccessor(2, 0, &c.list, &at, 0, 0, 0, 0), 200);
    EXPECT_EQ(c.box(2), "50,30,150,50");   // head centred over two columns
    EXPECT_EQ(c.box(1), "0,50,100,70");    // members in chain order
    EXPECT_EQ(c.box(3), "100,50,200,70");
    EXPECT_EQ(DrawSuccessor(1, 1, &c.list, &at, 0, 0, 0, 0), 0);  // no S successors
    // A null point stands for 0, 0, so the first box starts at 10 and the next one at 30.
    EXPECT_EQ(DrawSuccessor(1, 5, &c.list, nullptr, 0, 0, 0, 0), 100);
    EXPECT_EQ(c.box(5), "0,10,100,30");
    EXPECT_EQ(c.box(6), "0,30,100,50");
    // Groups run from 0 to 5. A number past them gives width 0, just like a group without nodes.
    EXPECT_EQ(DrawSuccessor(1, 6, &c.list, &at, 0, 0, 0, 0), 0);
    EXPECT_EQ(DrawSuccessor(1, 0, nullptr, &at, 0, 0, 0, 0), 0);
}

TEST(MapExports, RecordTypesAndDimensions)
{
    // A name that opens with a bracket gives its group's number by its third character, and one
    // that opens with a dot or star gives that number plus 10. The letter must be a capital: (xb
    // falls under the other names, type 5.
    struct { const char* record; int type; } cases[] = {
        {"PFX (xB", 0}, {"PFX (xF", 4}, {"PFX .B", 10}, {"PFX *A", 13}, {"PFX .F", 14}, {"PFX TSK", 5},
        {"PFX (xb", 5},
    };
    for (const auto& t : cases) {
        // The record is padded with blanks and has no terminator, so the type must come from fixed
        // positions.
        char record[80];
        std::memset(record, ' ', sizeof record);
        std::memcpy(record, t.record, std::strlen(t.record));
        EXPECT_EQ(SystemRecType(record), t.type) << t.record;
    }
    EXPECT_EQ(SystemRecType(nullptr), 5);
    EXPECT_EQ(GetMapDimentions(nullptr), 0);
    // The low word is the character width, (112 - 4) / 27 = 4, and the high word is the height,
    // 14.
    EXPECT_EQ(BuildMapFont(112, 24), 14 * 65536 + 4);
}

// A font made from the proposed cell fits 27 characters into the box less
// 4 pixels, with the proposed height.
TEST(BuildMapFont, CellMakesAFontForTheBox)
{
    // Chosen so that the width comes out even: 193 - 4 = 189, and 189 / 27 = 7.
    const LONG w = 27 * 7 + 4, h = 24;
    LONG cell = BuildMapFont(w, h);
    int height = HIWORD(cell), width = LOWORD(cell);
    ASSERT_EQ(height, 14);
    ASSERT_EQ(width, 7);
    // A positive height asks GDI for the height of the character cell, which is what tmHeight
    // reports below.
    HFONT font = CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    ASSERT_TRUE(font);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    SIZE size = {};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0", 27, &size));
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    EXPECT_EQ(tm.tmHeight, height);
    EXPECT_LE(size.cx, w - 4);
    // The lower limit is 189 - 27 = 162, so each character may be at most one pixel narrower than
    // proposed.
    EXPECT_GE(size.cx, w - 4 - 27);  // the cell is used, not a much smaller font
}

// The client's own sequence of calls for a whole map.
int ClientSequence(RecordList* list)
{
    MapExportCalls calls{list};
    return LayOutGroupByGroup(calls);
}

// STDGraphicMap lays a map out in fewer passes than the client's sequence of
// calls: on long, mixed chains in windows of several sizes both must leave
// every byte of header and nodes the same.
TEST(STDGraphicMap, SameAsTheClientsSequenceOfCalls)
{
    // Covers heads and members of the groups, plain names and (xZ, whose letter belongs to no
    // group in the type table above.
    const char* names[] = {"(xB", "(xS", "(xN", "(xA", "(xF", ".B", ".S", "*N", "*A", ".F", "TSK", "EVT", "(xZ"};
    struct { int width, height, preds, successors; unsigned char recordClass; bool wrap; } cases[] = {
        {800, 600, 5, 4, 1, false},    {300, 200, 40, 3000, 1, true}, {1024, 768, 200, 9000, 2, false},
        {640, 480, 12, 2500, 3, true}, {200, 90, 3, 700, 1, false},
    };
    unsigned seed = 12345;
    // A small generator of its own gives the same chains on each run. The unsigned arithmetic
    // wraps around by definition, and the result has 15 bits.
    auto random = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (const auto& c : cases) {
        MapWindow window(c.width, c.height);
        MapChain one(window.handle(), 100, 20, c.wrap), two(window.handle(), 100, 20, c.wrap);
        for (MapChain* chain : {&one, &two}) {
            // Both chains start from the same seed, so they get the same nodes in the same order.
            // Without this the second chain would continue the sequence and differ.
            seed = 777;
            for (int i = 0; i < c.preds; ++i)
                chain->add('g', "PRE");
            chain->add('d', "CEN", c.recordClass);
            // About one node in fifty has a kind the map does not use, so both ways of laying out
            // must step over it.
            for (int i = 0; i < c.successors; ++i)
                chain->add(random() % 50 == 0 ? 'x' : 'h', names[random() % 13]);
        }
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                                 std::to_string(c.successors) + " successors";
        EXPECT_EQ(STDGraphicMap(&one.list, nullptr), 1) << what;
        EXPECT_EQ(ClientSequence(&two.list), 1) << what;
        RecordList a = one.list, b = two.list;
        // Each chain has nodes at its own addresses, so the links are cleared in the copies before
        // the bytes are compared. Both headers hold the same window handle, which can stay.
        a.first = b.first = nullptr;
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << what;
        for (size_t i = 0; i < one.nodes.size(); ++i) {
            RecordNode x = *one.nodes[i], y = *two.nodes[i];
            x.next = y.next = nullptr;
            if (std::memcmp(&x, &y, sizeof x) != 0) {
                ADD_FAILURE() << what << ": node " << i << " " << Text(x.box) << " against " << Text(y.box);
                // Stops at the first node that differs, because one misplaced box tends to shift
                // thousands after it.
                break;
            }
        }
    }
}

}  // namespace
