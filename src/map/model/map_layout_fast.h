// STDGraphicMap in one census walk over the chain instead of one walk per
// successor group.
//
// A walk to the central node (the predecessors, if any, end on the way)
// places the centre and the fans (the predecessors at the head take their
// group codes there). The census walk then writes every other group code,
// counts the groups, notes each group's first head and logs every
// member that is to be placed; once the counts (and so the columns) are
// known, a pass over the log gives each member its box. Every box, group
// code and flag comes out as in the client's own sequence of calls
// (DrawCentral, DrawPredisessors, GetSuccessorCount, one DrawSuccessor per
// group), which the tests check node by node.
//
// The member log takes one of two forms:
// - Arrays, one per group, in a block the process keeps from one layout to
//   the next and sizes by what the last one took (the client lays out the
//   same network again and again as it redraws): a member's place is its
//   index, and the placing pass reads the arrays in order.
// - Lanes, which take no memory, for a network's first layout, a chain that
//   outgrew its arrays (a ring does), or a block that cannot be had. The
//   log then lives in the members themselves: a member's box is free until
//   the member is placed, so it holds the link to the member before it in
//   its lane. A group's members go into six lanes by their place modulo 6,
//   so that within a lane every box lies a fixed step above the next one
//   (1, 2 or 3 columns all divide 6). The placing pass follows all lanes
//   side by side from their last members back (the ones the census met
//   last, the likeliest to be still in the cache), reading each member's
//   link before overwriting it with the member's box: many independent
//   reads in flight.
//
// Successor kinds come in no predictable order, so the census is
// table-driven and does the same stores for every node: per node one lookup
// of the name's class, one of the (class, character) entry, then its
// bucket's array cursor, or its bucket's running state, its lane's last
// member and whether it is logged; it branches only on the rare first node
// of a bucket (and a full array). A second walk a few dozen nodes ahead
// fetches the lines the census will write to, which a long chain no longer
// keeps in the core's own cache.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "map/model/map_layout.h"

namespace kwil::map {

namespace fast {

// -- The census ---------------------------------------------------------------

// The census's node visit is inlined into its walk, and its rare branch kept
// out of line: left to itself GCC called the visit (measured up to 18% slower).
#if defined(__GNUC__)
#define KWIL_MAP_INLINE __attribute__((always_inline))
#define KWIL_MAP_RARE __attribute__((noinline, cold))
#else
#define KWIL_MAP_INLINE
#define KWIL_MAP_RARE
#endif

// Buckets of the census: 0..5 the members of groups 0..5 (every node of type
// 5 until the first one is taken as the other group's head), 6..9 the heads
// of groups 0..3, 10 the F heads (they count in group 4), 11 the nodes that
// are no successors.
constexpr uint32_t kHeadBucket = 6, kFHeadBucket = 10, kRestBucket = 11, kBuckets = 12;

// A bucket's running state is q << 8 | low. Its low byte is one of a few
// dense values, so that the table indexed by it stays small and constant:
// - 0..35, a member bucket: the lane j = 6 * group + r of its next member,
//   whose place is 6q + r. Places are counted modulo 6 so that a member's box
//   follows from j and q without a division whatever its group's columns (1,
//   2 or 3 all divide 6).
// - kLaterHeads + 0..3: the heads of groups 0..3 once the first one is met,
//   the later ones counted in q (what the arrays' spare array takes).
// - kFHeads: the F heads, counted in q. kNoSuccessor: the rest, counted in q.
// - from kFirstFresh on: a bucket whose first node is still to come and
//   matters (the other group's head, each group's first head, the first F
//   head); only these take the census's one branch.
constexpr uint32_t kLaneClasses = 6 * kGroups;  // j of the members: 0..35
constexpr uint32_t kLaterHeads = kLaneClasses, kFHeads = kLaterHeads + 4, kNoSuccessor = kFHeads + 1;
constexpr uint32_t kFirstFresh = kNoSuccessor + 1;
constexpr uint32_t kFreshOther = kFirstFresh, kFreshHeads = kFreshOther + 1, kFreshFHeads = kFreshHeads + 4;
constexpr uint32_t kStates = kFreshFHeads + 1;

// A bucket's state before its first node.
constexpr uint32_t FirstState(uint32_t bucket)
{
    return bucket < kOtherGroup    ? 6 * bucket
           : bucket == kOtherGroup ? kFreshOther
           : bucket < kFHeadBucket ? kFreshHeads + bucket - kHeadBucket
           : bucket == kFHeadBucket ? kFreshFHeads
                                    : kNoSuccessor;
}
// The members a member bucket's state has counted.
constexpr uint32_t PlaceOf(uint32_t state)
{
    return (state & 0xFF) < kLaneClasses ? (state >> 8) * 6 + (state & 0xFF) % 6 : 0;
}

struct CensusTables {
    // By name character 1: its class (0 "(", 1 ".", 2 "*", 3 other) << 8 |
    // the bit at which the deciding character starts in the name's word (8
    // or 16: characters 2 or 3), a shift count as it stands.
    uint16_t nameClass[256];
    uint16_t entry[5 << 8];  // [class, 4: no successor][deciding character]: group code | bucket << 8
    uint32_t step[kStates];  // what a bucket's state moves by, by its low byte
};

constexpr CensusTables MakeCensusTables()
{
    CensusTables t{};
    for (int c = 0; c < 256; ++c)
        t.nameClass[c] = 3 << 8 | 8;
    t.nameClass[static_cast<unsigned char>('(')] = 0 << 8 | 16;
    t.nameClass[static_cast<unsigned char>('.')] = 1 << 8 | 8;
    t.nameClass[static_cast<unsigned char>('*')] = 2 << 8 | 8;
    auto entry = [](int code, uint32_t bucket) {
        return static_cast<uint16_t>(static_cast<uint8_t>(static_cast<int8_t>(code)) | bucket << 8);
    };
    auto at = [](int cls, char c) { return cls << 8 | static_cast<unsigned char>(c); };
    for (int i = 0; i < 4 << 8; ++i)  // SystemRecType 5 unless named below
        t.entry[i] = entry(-kOtherGroup, kOtherGroup);
    for (int c = 0; c < 256; ++c)
        t.entry[4 << 8 | c] = entry(0, kRestBucket);
    const char members[] = "BSNAF";
    for (uint32_t g = 0; g < 5; ++g)
        t.entry[at(0, members[g])] = entry(-static_cast<int>(g), g);
    t.entry[at(1, 'B')] = entry(10, kHeadBucket + 0);
    t.entry[at(1, 'S')] = entry(11, kHeadBucket + 1);
    t.entry[at(2, 'N')] = entry(12, kHeadBucket + 2);
    t.entry[at(2, 'A')] = entry(13, kHeadBucket + 3);
    t.entry[at(1, 'F')] = entry(14, kFHeadBucket);
    for (uint32_t j = 0; j < kLaneClasses; ++j)
        t.step[j] = j % 6 == 5 ? 256 - 5 : 1;  // r + 1, or q + 1 with r = 0
    t.step[kFHeads] = 256;
    t.step[kNoSuccessor] = 256;  // counted, for the spare array's room
    for (uint32_t g = 0; g < 4; ++g)
        t.step[kLaterHeads + g] = 256;
    t.step[kFreshOther] = 6 * kOtherGroup - kFreshOther;  // the head is no member: its lanes start after it
    for (uint32_t g = 0; g < 4; ++g)
        t.step[kFreshHeads + g] = kLaterHeads - kFreshHeads;
    t.step[kFreshFHeads] = 256 + kFHeads - kFreshFHeads;
    return t;
}

inline constexpr CensusTables kCensus = MakeCensusTables();

// A successor's census entry (group code | bucket << 8) from its name
// characters 1 to 3: SystemRecType's decision in two lookups. The name is
// read in one load and the deciding character shifted out of it: a load
// less on the way from a node to its bucket.
inline uint32_t CensusEntry(const unsigned char* name, bool successor = true)
{
    const uint32_t chars = lists::GetLe32(name);  // characters 1 to 4
    const uint32_t cls = successor ? kCensus.nameClass[chars & 0xFF] : 4 << 8 | 8;
    return kCensus.entry[(cls & 0xFF00) | ((chars >> (cls & 31)) & 0xFF)];
}

// -- The member log in the members' boxes --------------------------------------

// The members are logged in lanes, one per class j = 6 * group + r of the
// members of place 6q + r: each member's box holds the bytes of the one
// before it in its lane until the member is placed, so a lane is read from
// its last member back (the ones met last in the census, the likeliest to be
// still in the cache). Lane j ends in last[j].
struct MemberLanes {
    uint8_t* last[kLaneClasses] = {};
    uint32_t members[kGroups] = {};  // logged members of each group
};

inline void PutBytes(uint8_t* slot, uint8_t* node) { std::memcpy(slot, &node, sizeof node); }
inline uint8_t* GetBytes(const uint8_t* slot)
{
    uint8_t* node;
    std::memcpy(&node, slot, sizeof node);
    return node;
}
static_assert(sizeof(uint8_t*) <= 16, "a lane's link fits in a box");

// What the census walk learns.
template <class Node>
struct Census {
    uint32_t counts[kGroups] = {};  // as GetSuccessorCount counts
    Node heads[kGroups] = {};       // each group's first head
    uint32_t spare = 0;             // the most nodes of one bucket that are logged nowhere
};

// How far ahead of the census its look-ahead walk runs (16 to 64 measured
// alike at 10,000 nodes), and the hint it gives there. The hint is asm: GCC
// was seen to drop a builtin prefetch, and with it the whole walk that feeds
// it, from one census and not the other. Code for a processor without the
// instruction (32-bit code for any x86) still reads each node's link ahead.
constexpr uint32_t kLookAhead = 32;
inline void FetchForWriting(const uint8_t* p)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__SSE__))
    asm volatile("prefetcht0 %0" : : "m"(*p));
#elif defined(__GNUC__)
    asm volatile("" : : "r"(p));
#else
    (void)p;
#endif
}

// Where the look-ahead walk (below) starts: kLookAhead nodes past `first`,
// or null before that.
template <class Access>
inline typename Access::Node LookAheadStart(typename Access::Node first)
{
    typename Access::Node lead = first;
    for (uint32_t i = 0; i < kLookAhead && lead; ++i)
        lead = Access::Next(lead);
    return lead;
}

// One step of the look-ahead walk: fetches the line of the group code of the
// node it has reached, and moves on.
template <class Access>
KWIL_MAP_INLINE inline typename Access::Node FetchAhead(typename Access::Node lead)
{
    if (!lead)
        return lead;
    FetchForWriting(Access::NodeBytes(lead) + kNodeGroupCode);
    return Access::Next(lead);
}

// Visits every node from `first` in chain order, two a round, looking out
// for a ring once; false after a ring. A second walk runs kLookAhead nodes
// ahead, asking for the line each node's group code goes to (and reading the
// line of its link): without it the census waits for those lines once the
// chain no longer fits the core's own cache (10,000 nodes). It only reads
// links, so the census meets the nodes exactly as without it, ring or not.
template <class Access, class Visit>
KWIL_MAP_INLINE inline bool WalkLookingAhead(typename Access::Node first, Visit& visit)
{
    typename Access::Node lead = LookAheadStart<Access>(first);
    lists::ChainWalk<Access> walk(first);
    while (walk) {
        visit(walk.node());
        lead = FetchAhead<Access>(lead);
        walk.Skip();
        if (!walk)
            break;
        visit(walk.node());
        lead = FetchAhead<Access>(lead);
        walk.Next();
    }
    return !walk.Failed();
}

// The same walk without looking out for a ring, for a census that ends
// itself (visit returns false) within a bounded number of nodes; false when
// the census ended it.
template <class Access, class Visit>
KWIL_MAP_INLINE inline bool WalkAheadBounded(typename Access::Node first, Visit& visit)
{
    typename Access::Node lead = LookAheadStart<Access>(first);
    typename Access::Node node = first;
    while (node) {
        if (!visit(node))
            return false;
        lead = FetchAhead<Access>(lead);
        node = Access::Next(node);
        if (!node)
            break;
        if (!visit(node))
            return false;
        lead = FetchAhead<Access>(lead);
        node = Access::Next(node);
    }
    return true;
}

// The census walk: writes every node's group code, counts the groups, notes
// each group's first head and logs the members of the groups to be placed
// (group 5 only, or all). False when the walk went round a ring.
template <class Access>
bool TakeCensus(typename Access::Node first, bool allLogged, Census<typename Access::Node>& out,
                MemberLanes& lanes)
{
    using Node = typename Access::Node;
    uint32_t state[kBuckets];
    for (uint32_t k = 0; k < kBuckets; ++k)
        state[k] = FirstState(k);
    Node heads[kGroups] = {};
    bool headFirst[4] = {};  // a head before every member: the group counts it once
    // Every node does the same two stores, with no branch: it puts the last
    // node of its state's lane into its own box, and becomes that lane's
    // last. A node that is not logged puts it into a spare slot instead: its
    // box is chosen or not by its bucket's mask (GCC turns a plain select
    // into an unpredictable branch). By the bucket rather than the state, so
    // that the store's address is known early; the other group's mask is
    // set by its head.
    uint8_t* last[kStates] = {};
    uint8_t* spareSlot;
    const uintptr_t spare = reinterpret_cast<uintptr_t>(&spareSlot);
    uintptr_t logged[kBuckets] = {};
    for (uint32_t g = 0; g < kOtherGroup; ++g)
        logged[g] = allLogged ? ~uintptr_t{0} : 0;
    auto visit = [&](Node node) KWIL_MAP_INLINE {
        uint8_t* bytes = Access::NodeBytes(node);
        const uint8_t* name = bytes + kNodeRecord + kRecordName;
        const uint32_t e = CensusEntry(name, NodeKind(bytes) == kSuccessor);
        bytes[kNodeGroupCode] = static_cast<uint8_t>(e);
        const uint32_t k = e >> 8;
        const uint32_t s = state[k], low = s & 0xFF;
        state[k] = s + kCensus.step[low];
        const uintptr_t box = reinterpret_cast<uintptr_t>(bytes + kNodeBox);
        PutBytes(reinterpret_cast<uint8_t*>(spare + ((box - spare) & logged[k])), last[low]);
        last[low] = bytes;
        if (low >= kFirstFresh) {  // a bucket's first node that matters: at most once per bucket and chain
            if (k == kOtherGroup) {
                heads[kOtherGroup] = node;  // the first node of the other group heads it
                bytes[kNodeGroupCode] = 15;
                logged[kOtherGroup] = ~uintptr_t{0};  // and the next ones are its members
            } else if (k < kFHeadBucket) {
                heads[k - kHeadBucket] = node;
                headFirst[k - kHeadBucket] = state[k - kHeadBucket] == FirstState(k - kHeadBucket);
            } else {
                heads[4] = node;
            }
        }
    };
    const bool walked = WalkLookingAhead<Access>(first, visit);
    for (uint32_t g = 0; g < kGroups; ++g)
        lanes.members[g] = allLogged || g == kOtherGroup ? PlaceOf(state[g]) : 0;
    for (uint32_t j = 0; j < kLaneClasses; ++j)
        lanes.last[j] = last[j];
    for (uint32_t k = 0; k < 4; ++k)
        out.counts[k] = PlaceOf(state[k]) + headFirst[k];
    out.counts[4] = PlaceOf(state[4]) + (state[kFHeadBucket] >> 8);
    out.counts[5] = PlaceOf(state[5]) + (heads[kOtherGroup] ? 1 : 0);
    for (int g = 0; g < kGroups; ++g)
        out.heads[g] = heads[g];
    out.spare = state[kRestBucket] >> 8;
    for (uint32_t k = kHeadBucket; k < kFHeadBucket; ++k)
        out.spare = std::max(out.spare, (state[k] & 0xFF) == kLaterHeads + k - kHeadBucket ? state[k] >> 8 : 0);
    return walked;
}

// -- Placing the logged members -----------------------------------------------

// Where the members of lane j = 6 * group + r go: the member of place 6q + r
// gets {left, top + q * step, right, bottom + q * step}. The fields are kept
// as unsigned words, so that they wrap as the client's arithmetic does.
struct LaneGrid {
    uint32_t left[kLaneClasses] = {}, top[kLaneClasses] = {}, right[kLaneClasses] = {}, bottom[kLaneClasses] = {};
    uint32_t step[kLaneClasses] = {};  // down a row of the lane
};

// The grid of one group in `columns` columns (1, 2 or 3) whose members start
// at (x0, top0): place p in column p mod columns, row p / columns.
inline void SetGroupGrid(LaneGrid& grid, int group, int32_t columns, int32_t x0, int32_t top0, int32_t w,
                         int32_t h)
{
    const uint32_t step = static_cast<uint32_t>(Mul(6 / columns, h));
    int32_t left = x0, top = top0;
    for (int r = 0, column = 0; r < 6; ++r) {  // counted, not divided: six divisions a group were a tenth of a short map
        const int j = 6 * group + r;
        grid.left[j] = static_cast<uint32_t>(left);
        grid.top[j] = static_cast<uint32_t>(top);
        grid.right[j] = static_cast<uint32_t>(Add(left, w));
        grid.bottom[j] = static_cast<uint32_t>(Add(top, h));
        grid.step[j] = step;
        left = Add(left, w);
        if (++column == columns) {
            column = 0;
            left = x0;
            top = Add(top, h);
        }
    }
}

// One lane being placed from its last member back: the member at hand and
// its lane's first box. A member q rows down the lane gets that box moved
// down by q times the group's step; the placing pass gives each member that
// distance, the same for all six lanes of a group in a round, so that from
// member to member a lane moves nothing but its node. Two forms of the same box, one for each kind
// of code; the tests hold each against the plain layout:
// - PairLane, for 64-bit code: the box as two words of two fields, low field
//   first (left | top << 32, right | bottom << 32), so that a member is two
//   stores; the distance is added to the high fields, which wrap apart.
// - TopLane, for 32-bit code, where such a word takes two registers and a
//   carry: four fields, the bottom the moved top + the height.
struct PairLane {
    uint8_t* node;
    uint64_t leftTop, rightBottom;

    static uint64_t Pair(uint32_t low, uint32_t high) { return low | uint64_t{high} << 32; }
    PairLane() = default;
    PairLane(uint8_t* last, const LaneGrid& g, uint32_t j)
        : node(last), leftTop(Pair(g.left[j], g.top[j])), rightBottom(Pair(g.right[j], g.bottom[j]))
    {
    }
    void PlaceAt(uint32_t down)
    {
        uint8_t* box = node + kNodeBox;
        node = GetBytes(box);  // the member before; read before the box is overwritten
        Put(box, down);
    }
    // The lane's box moved `down`, into `box`.
    void Put(uint8_t* box, uint32_t down) const
    {
        const uint64_t d = uint64_t{down} << 32;
        PutPair(leftTop + d, box);
        PutPair(rightBottom + d, box + 8);
    }

private:
    // Two fields at p, the low one first: one store on a little-endian host.
    static void PutPair(uint64_t v, uint8_t* p)
    {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::memcpy(p, &v, sizeof v);
#else
        lists::PutLe32(static_cast<uint32_t>(v), p);
        lists::PutLe32(static_cast<uint32_t>(v >> 32), p + 4);
#endif
    }
};

struct TopLane {
    uint8_t* node;
    uint32_t left, top, right, height;

    TopLane() = default;
    TopLane(uint8_t* last, const LaneGrid& g, uint32_t j)
        : node(last), left(g.left[j]), top(g.top[j]), right(g.right[j]), height(g.bottom[j] - g.top[j])
    {
    }
    void PlaceAt(uint32_t down)
    {
        uint8_t* box = node + kNodeBox;
        node = GetBytes(box);  // the member before; read before the box is overwritten
        Put(box, down);
    }
    void Put(uint8_t* box, uint32_t down) const
    {
        const uint32_t t = top + down;
        lists::PutLe32(left, box);
        lists::PutLe32(t, box + 4);
        lists::PutLe32(right, box + 8);
        lists::PutLe32(t + height, box + 12);
    }
};

// The form this build places with (measured: each ahead of the other in its
// own kind of code, by up to about 10%).
using HostLane = std::conditional_t<(sizeof(void*) >= 8), PairLane, TopLane>;

// Every logged member gets its box. A group's lanes hold F or F + 1 members
// (F = members / 6, the first members % 6 lanes one more): those last ones
// first, then all lanes side by side, one member of each per round, the
// groups with most rounds first so that the lanes still going are always the
// first ones: many independent reads in flight, no sorting of lanes.
template <class Lane>
void PlaceLogged(const MemberLanes& lanes, const LaneGrid& grid)
{
    uint32_t order[kGroups], rounds[kGroups], used = 0;
    for (uint32_t g = 0; g < kGroups; ++g) {
        const uint32_t f = lanes.members[g] / 6;
        uint32_t i = used++;
        for (; i > 0 && rounds[i - 1] < f; --i) {
            order[i] = order[i - 1];
            rounds[i] = rounds[i - 1];
        }
        order[i] = g;
        rounds[i] = f;
    }
    Lane lane[kLaneClasses];
    uint32_t step[kGroups];
    for (uint32_t i = 0; i < kGroups; ++i) {
        const uint32_t g = order[i], extra = lanes.members[g] % 6;
        step[i] = grid.step[6 * g];
        for (uint32_t r = 0; r < 6; ++r) {
            const uint32_t j = 6 * g + r;
            lane[6 * i + r] = Lane(lanes.last[j], grid, j);
            if (r < extra)  // row F
                lane[6 * i + r].PlaceAt(rounds[i] * step[i]);
        }
    }
    while (used > 0 && rounds[used - 1] == 0)
        --used;
    for (uint32_t round = 1; used > 0; ++round) {  // row F - round
        for (uint32_t i = 0; i < used; ++i) {
            const uint32_t down = (rounds[i] - round) * step[i];
#pragma GCC unroll 6
            for (uint32_t r = 0; r < 6; ++r)
                lane[6 * i + r].PlaceAt(down);
        }
        while (used > 0 && rounds[used - 1] <= round)
            --used;
    }
}

// After a ring: the boxes that hold log entries are cleared (the walk ends a
// ring within a few rounds).
template <class Access>
void ClearLoggedBoxes(typename Access::Node first, bool allLogged)
{
    for (lists::ChainWalk<Access> walk(first); walk; walk.Next()) {
        uint8_t* bytes = walk.bytes();
        const int code = NodeGroupCode(bytes);
        if (NodeKind(bytes) == kSuccessor && code <= 0 && code >= -kOtherGroup &&
            (allLogged || code == -kOtherGroup))
            SetNodeBox(bytes, {0, 0, 0, 0});
    }
}


// -- The member arrays ---------------------------------------------------------

// The census's other log: the nodes of each member bucket in an array of
// their own, in chain order. A node costs one cursor step where the lanes
// cost a lane state, a link and a mask, and the placing pass reads the
// arrays in order instead of following links (measured 10-20% faster).
// Every other node goes into a spare array too, so that the arrays bound the
// walk: it then needs no look-out for a ring (measured 2-4% faster).
constexpr uint32_t kArrays = kGroups + 2;  // the groups' members, the F heads (only counted), the rest
constexpr uint32_t kFHeadArray = kGroups, kSpareArray = kGroups + 1;

// The arrays' block and what the arrays of the last layouts took.
struct MemberBlock {
    uint32_t entries[kArrays] = {};
    uint32_t outgrown = 0;  // layouts whose chain outgrew the arrays
    size_t capacity = 0;    // entries in `slots`
    std::unique_ptr<uint8_t*[]> slots;

    // What array a took in this layout. A smaller figure is taken in only a
    // sixteenth at a time, so that two networks laid out in turns (two map
    // windows) both fit, and a shorter chain still shrinks the block in time.
    void Remember(uint32_t a, uint32_t taken)
    {
        const uint32_t e = entries[a];
        entries[a] = taken > e - e / 16 ? taken : e - e / 16;
    }
};

// The block a process keeps between layouts. A layout takes it for its call
// and gives it back, so that layouts on two threads never share one (the
// second one makes its own).
class KeptBlock {
public:
    ~KeptBlock() { delete kept_.load(); }
    MemberBlock* Take() { return kept_.exchange(nullptr); }
    void Give(MemberBlock* block) { delete kept_.exchange(block); }

private:
    std::atomic<MemberBlock*> kept_{nullptr};
};
inline KeptBlock& ProcessBlock()
{
    static KeptBlock block;
    return block;
}

// Each array's room in the block, sized by what it took last time, an eighth
// and a few more to spare, and a slot more, so that an array runs full (its
// cursor reaches `limit`) only with an entry past its room.
struct ArrayRoom {
    static constexpr size_t kMost = size_t{1} << 26;  // entries; a longer chain takes the lanes
    uint8_t** start[kArrays];
    uint8_t** limit[kArrays];

    // False when no layout has left sizes yet (or they are all 0), for a
    // chain too long, or when the block cannot be had. The block is made
    // anew when too small, or more than four times too big (it stays bounded
    // by the chains laid out).
    bool Take(MemberBlock& block)
    {
        size_t room[kArrays], total = 0, taken = 0;
        for (uint32_t a = 0; a < kArrays; ++a) {
            const size_t e = block.entries[a];
            taken += e;
            room[a] = e + e / 8 + 8;
            total += room[a] + 1;
        }
        if (taken == 0 || total > kMost)
            return false;
        if (block.capacity < total || block.capacity / 4 > total) {
            block.slots.reset();  // the old slots go first: never both at once
            block.capacity = 0;
            block.slots.reset(new (std::nothrow) uint8_t*[total]);
            if (!block.slots)
                return false;
            block.capacity = total;
        }
        uint8_t** p = block.slots.get();
        for (uint32_t a = 0; a < kArrays; ++a) {
            start[a] = p;
            p += room[a] + 1;
            limit[a] = p;
        }
        return true;
    }
};

// The arrays' entries once the census has filled them.
struct MemberArrays {
    uint8_t** start[kArrays];
    uint8_t** end[kArrays];
};

enum class ArrayCensus { kTaken, kNoRoom };

// The census into arrays: as TakeCensus, but each member goes into its
// group's array (the other group's head first in its own), each F head into
// theirs, and every other node into the spare array, which every bucket not
// logged writes over from its start. Every node does the same three stores
// and a cursor step; only a bucket's first node that matters and an array
// that runs full take a branch. An array that runs full ends the census
// (kNoRoom): every node moves a cursor on, so a ring ends it too, and the
// lanes, which look out for rings, then take the layout.
template <class Access>
ArrayCensus TakeCensusInArrays(typename Access::Node first, const ArrayRoom& room,
                               Census<typename Access::Node>& out, MemberArrays& arrays)
{
    using Node = typename Access::Node;
    uint8_t* headSlot[4];
    uint8_t** cursor[kBuckets];
    uint8_t** stop[kBuckets];  // a cursor reaching it takes the branch
    auto arrayOf = [](uint32_t k) { return k < kGroups ? k : k == kFHeadBucket ? kFHeadArray : kSpareArray; };
    for (uint32_t k = 0; k < kBuckets; ++k) {
        const uint32_t a = arrayOf(k);
        if (k >= kHeadBucket && k < kFHeadBucket) {  // the heads of groups 0..3: the first one is noted
            cursor[k] = &headSlot[k - kHeadBucket];
            stop[k] = cursor[k] + 1;
        } else {
            cursor[k] = room.start[a];
            // The other group's first node is its head; the first F head is noted.
            stop[k] = k == kOtherGroup || k == kFHeadBucket ? cursor[k] + 1 : room.limit[a];
        }
    }
    Node heads[kGroups] = {};
    bool headFirst[4] = {};  // a head before every member: the group counts it once
    // False when the array ran full.
    auto branch = [&](Node node, uint8_t* bytes, uint32_t k) KWIL_MAP_RARE {
        if (k >= kHeadBucket && k < kFHeadBucket) {
            const uint32_t g = k - kHeadBucket;
            if (cursor[k] == &headSlot[g] + 1) {
                heads[g] = node;
                headFirst[g] = cursor[g] == room.start[g];
                cursor[k] = room.start[kSpareArray];  // the later heads are logged nowhere
                stop[k] = room.limit[kSpareArray];
                return true;
            }
            return false;
        }
        const uint32_t a = arrayOf(k);
        if ((k == kOtherGroup || k == kFHeadBucket) && cursor[k] == room.start[a] + 1) {
            heads[k == kOtherGroup ? kOtherGroup : 4] = node;
            if (k == kOtherGroup)
                bytes[kNodeGroupCode] = 15;  // the first node of the other group heads it
            if (cursor[k] != room.limit[a]) {
                stop[k] = room.limit[a];
                return true;
            }
        }
        return false;
    };
    auto visit = [&](Node node) KWIL_MAP_INLINE {
        uint8_t* bytes = Access::NodeBytes(node);
        const uint32_t e = CensusEntry(bytes + kNodeRecord + kRecordName, NodeKind(bytes) == kSuccessor);
        bytes[kNodeGroupCode] = static_cast<uint8_t>(e);
        const uint32_t k = e >> 8;
        uint8_t** c = cursor[k];
        *c++ = bytes;
        cursor[k] = c;
        return c != stop[k] || branch(node, bytes, k);
    };
    if (!WalkAheadBounded<Access>(first, visit))
        return ArrayCensus::kNoRoom;
    for (uint32_t a = 0; a < kSpareArray; ++a) {
        arrays.start[a] = room.start[a];
        arrays.end[a] = cursor[a < kGroups ? a : kFHeadBucket];
    }
    // The spare array's end: the furthest its buckets went (each from its start).
    arrays.start[kSpareArray] = room.start[kSpareArray];
    arrays.end[kSpareArray] = cursor[kRestBucket];
    for (uint32_t g = 0; g < 4; ++g)
        if (heads[g] && cursor[kHeadBucket + g] > arrays.end[kSpareArray])
            arrays.end[kSpareArray] = cursor[kHeadBucket + g];
    auto entries = [&](uint32_t a) { return static_cast<uint32_t>(arrays.end[a] - arrays.start[a]); };
    for (uint32_t g = 0; g < 4; ++g)
        out.counts[g] = entries(g) + headFirst[g];
    out.counts[4] = entries(4) + entries(kFHeadArray);
    out.counts[kOtherGroup] = entries(kOtherGroup);  // its head included
    for (int g = 0; g < kGroups; ++g)
        out.heads[g] = heads[g];
    return ArrayCensus::kTaken;
}

// Group g's members from its array: place p = 6q + r goes to lane 6g + r, q
// rows down.
template <class Lane>
void PlaceArray(uint8_t* const* m, uint8_t* const* end, const LaneGrid& grid, uint32_t g)
{
    Lane lane[6];
    for (uint32_t r = 0; r < 6; ++r)
        lane[r] = Lane(nullptr, grid, 6 * g + r);
    const uint32_t step = grid.step[6 * g];
    uint32_t down = 0;
    for (; end - m >= 6; m += 6, down += step) {
#pragma GCC unroll 6
        for (uint32_t r = 0; r < 6; ++r)
            lane[r].Put(m[r] + kNodeBox, down);
    }
    for (uint32_t r = 0; m + r < end; ++r)
        lane[r].Put(m[r] + kNodeBox, down);
}

}  // namespace fast

namespace fast {

// The whole layout (see STDGraphicMap), logging the members in the arrays of
// `block` (whose sizes it then updates) or, without one, in lanes.
template <class Access, class Lane = HostLane>
int32_t LayOutMap(typename Access::Node first, unsigned char* list, ClientSize client, MemberBlock* block)
{
    if (!first)
        return 0;
    // One walk to the central node; the predecessors at the head end on the way.
    lists::ChainWalk<Access> central(first);
    while (central && NodeKind(central.bytes()) != kCentral)
        central.Next();
    if (!central)
        return 0;
    detail::MapStart start;
    start.central = detail::CentralBox(list, client, {0, 0});
    SetNodeBox(central.bytes(), start.central);
    start.recordClass = NodeClass(central.bytes());
    if (start.recordClass == 0)
        return 0;
    // The predecessors at the head take their group codes with their boxes,
    // and the census starts after them.
    auto successors = first;
    if (NodeKind(Access::NodeBytes(first)) == kPredecessor) {
        MapBox copy = start.central;
        successors = detail::PlacePredecessorFans<Access, true>(first, list, client, copy, WrapFlag(list), {0, 0});
    }
    ClearGroupsPresent(list);

    const bool singleGroup = start.recordClass == 3;
    Census<typename Access::Node> census;
    ArrayRoom room;
    MemberArrays arrays;
    ArrayCensus inArrays = ArrayCensus::kNoRoom;
    if (block && room.Take(*block)) {
        inArrays = TakeCensusInArrays<Access>(successors, room, census, arrays);
        if (inArrays == ArrayCensus::kTaken) {
            for (uint32_t a = 0; a < kArrays; ++a)
                block->Remember(a, static_cast<uint32_t>(arrays.end[a] - arrays.start[a]));
        } else {
            ++block->outgrown;
        }
    }
    MemberLanes log;
    if (inArrays != ArrayCensus::kTaken) {
        // The lanes write every group code again, the same ones.
        if (!TakeCensus<Access>(successors, !singleGroup, census, log)) {
            ClearLoggedBoxes<Access>(first, !singleGroup);
            return 0;  // a ring
        }
        if (block) {  // the counts bound what the arrays will take
            for (uint32_t g = 0; g < kGroups; ++g)
                block->Remember(g, census.counts[g]);
            block->Remember(kFHeadArray, census.counts[4]);
            block->Remember(kSpareArray, census.spare);
        }
    }
    for (int g = 0; g < kGroups; ++g)
        if (census.counts[g] != 0)  // every successor counts in its group
            SetGroupPresent(list, g);

    const int32_t h = detail::BoxHeightForSuccessors(list), w = BoxWidth(list);
    int32_t counts[kGroups];
    for (int g = 0; g < kGroups; ++g)
        counts[g] = Wrap(census.counts[g]);
    detail::GroupPlan plan;
    int32_t total;
    detail::ColumnsOf(counts, start, w, h, client, plan, total);

    // Each placed group: its head's box, where its members start, its columns.
    fast::LaneGrid grid;
    auto openGroup = [&](int g, MapPoint at) {
        const int32_t n = plan.columns[g];  // 1, 2 or 3
        const int32_t headTop = HalfAdd(at.y, h);
        const int32_t headLeft = HeadLeft(Mul(n, w), w, at.x);
        if (census.heads[g])
            SetNodeBox(Access::NodeBytes(census.heads[g]), {headLeft, headTop, Add(headLeft, w), Add(headTop, h)});
        fast::SetGroupGrid(grid, g, n, at.x, Add(headTop, h), w, h);
    };
    const MapBox& c = start.central;
    if (!singleGroup) {
        int32_t x = Sub(detail::CentreX(c), HalfAdd(0, total));
        for (int g : kGroupOrder) {
            if (plan.columns[g] <= 0)
                continue;
            openGroup(g, {x, c.bottom});
            if (census.heads[g])
                x = Add(x, Mul(plan.columns[g], w));
        }
    } else if (plan.columns[kOtherGroup] > 0) {
        const int32_t cols = plan.columns[kOtherGroup];
        openGroup(kOtherGroup, {HalfAddSub(c.left, Sub(c.right, c.left), Mul(w, cols)), c.bottom});
    }
    if (inArrays == ArrayCensus::kTaken) {
        for (uint32_t g = 0; g < kGroups; ++g) {
            if (singleGroup && g != kOtherGroup)
                continue;  // counted, not placed
            uint8_t* const* m = arrays.start[g];
            if (g == kOtherGroup && arrays.end[g] != m)
                ++m;  // its head
            PlaceArray<Lane>(m, arrays.end[g], grid, g);
        }
    } else {
        PlaceLogged<Lane>(log, grid);
    }
    return 1;
}

}  // namespace fast

// Lays out the whole map: the central box, the predecessors above it, the
// successor groups below it. 1 when laid out; 0 without a first node,
// without a central node, for a central record class 0 (the central box is
// placed then), and for a chain that goes round a ring.
template <class Access, class Lane = fast::HostLane>
int32_t STDGraphicMap(typename Access::Node first, unsigned char* list, ClientSize client)
{
    // The process's block, or a new one when another layout holds it.
    fast::MemberBlock* block = fast::ProcessBlock().Take();
    if (!block)
        block = new (std::nothrow) fast::MemberBlock;
    const int32_t r = fast::LayOutMap<Access, Lane>(first, list, client, block);
    if (block)
        fast::ProcessBlock().Give(block);
    return r;
}


}  // namespace kwil::map
