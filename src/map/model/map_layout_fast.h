// STDGraphicMap in one walk over the chain instead of one per successor
// group: the census walk writes the group codes, counts the groups, notes
// each group's first head and logs each member with its slot in its group;
// once the counts (and so the columns) are known, a pass over the log turns
// the slots into boxes. Before it a walk to the central node (the
// predecessors, if any, end on the way) places the centre and the fans.
// Should the log run out of memory, a second walk places the members it
// could not hold.
//
// Successor kinds come in no predictable order, so the walks are
// table-driven, branch only on what happens a few times per chain (a group's
// first node, its first head), and keep their work per node small. Every
// box, group code and flag comes out as in the client's own sequence of
// calls (DrawCentral, DrawPredisessors, GetSuccessorCount, one DrawSuccessor
// per group), which the tests check node by node.
#pragma once

#include <cstdint>
#include <new>

#include "map/model/map_layout.h"

namespace kwil::map {

namespace fast {

constexpr uint32_t kNone = 6;      // the group of a node that is in none
constexpr uint32_t kNotSucc = 15;  // the type slot of a node that is no successor

// What a node of a given successor type does once its group has been met
// before (the common case): its group, group code and the words below.
// The first node of a group and a head candidate of a group still without a
// head take a rare path instead.
constexpr int kCodeShift = 8, kAttentionShift = 16;
constexpr uint32_t kSuccessorBit = 1u << kAttentionShift;  // a group's first node needs attention
constexpr uint32_t kCandidateBit = 1u << (kAttentionShift + 8);  // so does a head candidate until a head is found

struct Tables {
    // SystemRecType: the class of name character 1 (0 "(", 1 ".", 2 "*",
    // 3 other) and the type by class and deciding character.
    uint8_t nameClass[256];
    uint8_t type[4][256];
    // By type (kNotSucc for a node that is no successor): group | code << 8 |
    // attention bits; and what it adds to its group's tally: count (low
    // half) and member slots (high half).
    uint32_t info[16];
    uint64_t delta[16];
};

constexpr Tables MakeTables()
{
    Tables t{};
    for (int c = 0; c < 256; ++c) {
        t.nameClass[c] = 3;
        for (int k = 0; k < 4; ++k)
            t.type[k][c] = 5;
    }
    t.nameClass[static_cast<unsigned char>('(')] = 0;
    t.nameClass[static_cast<unsigned char>('.')] = 1;
    t.nameClass[static_cast<unsigned char>('*')] = 2;
    const char members[] = "BSNAF";
    for (int g = 0; g < 5; ++g)
        t.type[0][static_cast<unsigned char>(members[g])] = static_cast<uint8_t>(g);
    t.type[1][static_cast<unsigned char>('B')] = 10;
    t.type[1][static_cast<unsigned char>('S')] = 11;
    t.type[1][static_cast<unsigned char>('F')] = 14;
    t.type[2][static_cast<unsigned char>('N')] = 12;
    t.type[2][static_cast<unsigned char>('A')] = 13;
    for (int ty = 0; ty < 16; ++ty)
        t.info[ty] = kNone;  // no successor: no group, code 0
    for (int ty = 0; ty <= 5; ++ty) {  // members count and take a slot each
        t.info[ty] = static_cast<uint32_t>(ty) | uint32_t{static_cast<uint8_t>(-ty)} << kCodeShift | kSuccessorBit;
        t.delta[ty] = 1 | uint64_t{1} << 32;
    }
    for (int ty = 10; ty <= 14; ++ty) {  // heads: F heads count each, the others once (rare path)
        t.info[ty] = static_cast<uint32_t>(ty - 10) | static_cast<uint32_t>(ty) << kCodeShift | kSuccessorBit |
                     kCandidateBit;
        t.delta[ty] = ty == 14;
    }
    return t;
}

inline constexpr Tables kTables = MakeTables();

inline uint32_t RecType(const unsigned char* name)
{
    const uint32_t cls = kTables.nameClass[name[0]];
    return kTables.type[cls][name[1 + (cls == 0)]];
}

// Division of a member's slot by its group's columns (1, 2 or 3) as a
// multiply and shift: exact for every 32-bit slot.
struct Divider {
    uint64_t magic = 1;
    int shift = 0;
    uint32_t operator()(uint32_t k) const { return static_cast<uint32_t>((k * magic) >> shift); }
};
inline Divider DividerFor(int32_t columns)
{
    if (columns == 2)
        return {1, 1};
    if (columns == 3)
        return {0xAAAAAAABull, 33};
    return {1, 0};
}

// The members to be placed, logged by the census walk with their group and
// slot in chain order, so that they are placed from the log instead of a
// second walk over their nodes. The first entries live in the log itself (a
// small map takes no heap); behind them come heap chunks, each twice the
// size of the one before, so that a chain of n members takes about log2(n /
// 8192) allocations and at most 2n entries. The walk ends a ring within a
// few times its distinct nodes (ChainWalk), so a ring takes little. Should
// memory run out, the log notes where: the members from there on are placed
// by a walk instead.
template <class Node>
class MemberLog {
public:
    struct Entry {
        Node node;
        uint32_t word;  // group << 29 | slot
    };

    // maxChunks bounds the heap chunks (tests use it to run out early).
    explicit MemberLog(int maxChunks = kMaxChunks) : chunksLeft_(maxChunks < kMaxChunks ? maxChunks : kMaxChunks) {}
    MemberLog(const MemberLog&) = delete;
    MemberLog& operator=(const MemberLog&) = delete;
    ~MemberLog()
    {
        for (int c = 1; c < chunks_; ++c)
            delete[] chunk_[c].entries;
    }

    // Room for the next entries once the last chunk holds `used`: the
    // entries and, in `capacity`, how many; each chunk has one scratch entry
    // behind them. Null once memory ran out.
    Entry* NewChunk(uint32_t used, uint32_t& capacity)
    {
        if (chunks_ > 0)
            chunk_[chunks_ - 1].used = used;
        if (chunks_ == 0) {
            chunk_[0] = {local_, 0, kLocalEntries};
        } else {
            const uint32_t size = chunks_ == 1 ? kFirstHeapEntries : 2 * chunk_[chunks_ - 1].capacity;
            Entry* e = chunksLeft_-- > 0 ? new (std::nothrow) Entry[size + 1] : nullptr;
            if (!e)
                return nullptr;
            chunk_[chunks_] = {e, 0, size};
        }
        capacity = chunk_[chunks_].capacity;
        return chunk_[chunks_++].entries;
    }
    void Close(uint32_t used)
    {
        if (chunks_ > 0)
            chunk_[chunks_ - 1].used = used;
    }
    template <class F>
    void ForEach(F f) const
    {
        for (int c = 0; c < chunks_; ++c)
            for (uint32_t i = 0; i < chunk_[c].used; ++i)
                f(chunk_[c].entries[i]);
    }

    // Where the log ran out (null while it did not), and each group's
    // members logged before that node.
    Node resume{};
    uint32_t slotsBefore[kNone + 1] = {};

private:
    // 512 local entries, then chunks of 8192 * 2^k: 20 chunks hold more
    // members than a 32-bit address space holds nodes.
    static constexpr uint32_t kLocalEntries = 512, kFirstHeapEntries = 8192;
    static constexpr int kMaxChunks = 20;
    struct Chunk {
        Entry* entries;
        uint32_t used, capacity;
    };
    Entry local_[kLocalEntries + 1];
    Chunk chunk_[kMaxChunks + 1] = {};
    int chunks_ = 0;
    int chunksLeft_;
};

// What the census walk learns.
template <class Node>
struct Census {
    uint32_t counts[kNone + 1] = {};  // as GetSuccessorCount counts; [kNone]: unused
    Node heads[kNone + 1] = {};       // each group's first head
};

// The census walk: writes every node's group code, counts the groups, notes
// each group's first head and logs the members of the groups in `logged`
// (by bit). False when the walk went round a ring.
template <class Access>
bool TakeCensus(typename Access::Node first, uint32_t logged, Census<typename Access::Node>& out,
                MemberLog<typename Access::Node>& log)
{
    using Entry = typename MemberLog<typename Access::Node>::Entry;
    // Each group's count (low half) and next member slot (high half) in one
    // word. (No chain holds 2^32 nodes, so the count never carries.)
    uint64_t tally[kNone + 1] = {};
    typename Access::Node heads[kNone + 1] = {};
    // Bit g: group g not met yet; bit 8 + g: group g without a head yet.
    // Group kNone never needs attention.
    uint32_t attention = 0x3F3F;
    // The log's write position in locals: stores into the nodes could alias
    // the log's own fields as far as the compiler knows. Every node is
    // written at `at`; a member is kept by moving on.
    Entry spare[1];
    Entry *at = nullptr, *start = nullptr, *end = nullptr;
    lists::ChainWalk<Access> walk(first);
    for (; walk; walk.Next()) {
        if (at == end) {
            uint32_t capacity = 0;
            start = at = log.NewChunk(static_cast<uint32_t>(at - start), capacity);
            end = at + capacity;
            if (!at) {  // out of memory: the members from here on are left to a walk
                log.resume = walk.node();
                for (uint32_t k = 0; k <= kNone; ++k)
                    log.slotsBefore[k] = static_cast<uint32_t>(tally[k] >> 32);
                logged = 0;
                start = at = spare;
                end = nullptr;  // never asks again
            }
        }
        unsigned char* bytes = walk.bytes();
        const uint32_t type = NodeKind(bytes) == kSuccessor ? RecType(bytes + kNodeRecord + kRecordName) : kNotSucc;
        const uint32_t info = kTables.info[type];
        uint64_t delta = kTables.delta[type];
        const uint32_t g = info & 7u;
        int code = static_cast<int8_t>(info >> kCodeShift);
        // Taken at most twice per group and chain.
        if ((attention >> g) & (info >> kAttentionShift) & 0x101u) {
            if (attention >> g & 1u) {  // the group's first node
                if (type == 5) {
                    code = 15;  // heads the other group: counts, but is no member
                    delta = 1;
                } else if (type >= 10 && type <= 13) {
                    delta = 1;  // a head before every member counts once
                }
                attention &= ~(1u << g);
            }
            if ((code == 15 || type >= 10) && (attention >> (8 + g) & 1u)) {
                heads[g] = walk.node();
                attention &= ~(1u << (8 + g));
            }
        }
        SetNodeGroupCode(bytes, code);
        const uint64_t both = tally[g];
        tally[g] = both + delta;
        at->node = walk.node();
        at->word = g << 29 | static_cast<uint32_t>(both >> 32);
        at += static_cast<uint32_t>(delta >> 32) & (logged >> g);
    }
    if (!log.resume)
        log.Close(static_cast<uint32_t>(at - start));
    for (uint32_t g = 0; g <= kNone; ++g) {
        out.counts[g] = static_cast<uint32_t>(tally[g]);
        out.heads[g] = heads[g];
    }
    return !walk.Failed();
}

// Where each placed group's members go.
struct MemberGrid {
    int32_t x0[kNone + 1] = {}, top0[kNone + 1] = {}, columns[kNone + 1] = {1, 1, 1, 1, 1, 1, 1};
    Divider divide[kNone + 1];
};

// Every logged member turns its slot into its box.
template <class Access>
void PlaceLogged(const MemberLog<typename Access::Node>& log, const MemberGrid& layout, int32_t w, int32_t h)
{
    const MemberGrid grid = layout;  // a local copy: no store into a node can touch it
    log.ForEach([&](const typename MemberLog<typename Access::Node>::Entry& e) {
        const uint32_t g = e.word >> 29, slot = e.word & 0x1FFFFFFFu;
        const uint32_t row = grid.divide[g](slot);
        const uint32_t col = slot - row * static_cast<uint32_t>(grid.columns[g]);
        const int32_t left = Add(grid.x0[g], Mul(Wrap(col), w));
        const int32_t top = Add(grid.top0[g], Mul(Wrap(row), h));
        SetNodeBox(Access::NodeBytes(e.node), {left, top, Add(left, w), Add(top, h)});
    });
}

// Where the next member of one group goes: the rows of `columns` boxes
// below the group's head, filled left to right (GroupPlacer's rule, without
// a branch per node).
struct MemberCursor {
    int32_t x = 0, top = 0, x0 = 0;
    uint32_t inRow = 0, columns = 1;
};

// The placing walk: every member of a group in `placed` (by bit) gets the
// next box of its group. A member is a successor whose group code (written
// by the census) is 0 to -5. So that the kinds' unpredictable order costs no
// branch, every node goes through the same steps: a node that is no member
// moves a spare cursor and writes into a spare box instead of its own.
template <class Access>
void PlaceMembers(typename Access::Node first, const MemberCursor (&start)[kNone + 1], uint32_t placed,
                  int32_t w, int32_t h)
{
    MemberCursor cursor[kNone + 1];  // a local copy: no store into a node can touch it
    for (uint32_t g = 0; g <= kNone; ++g)
        cursor[g] = start[g];
    unsigned char spare[kNodeSize];
    for (lists::ChainWalk<Access> walk(first); walk; walk.Next()) {
        unsigned char* bytes = walk.bytes();
        const uint32_t g = static_cast<uint32_t>(-static_cast<int32_t>(NodeGroupCode(bytes)));
        const bool member = NodeKind(bytes) == kSuccessor && g <= 5 && (placed >> g & 1u);
        MemberCursor& c = cursor[member ? g : kNone];
        SetNodeBox(member ? bytes : spare, {c.x, c.top, Add(c.x, w), Add(c.top, h)});
        const uint32_t next = c.inRow + 1;
        const bool rowFull = next == c.columns;
        c.x = rowFull ? c.x0 : Add(c.x, w);
        c.top = rowFull ? Add(c.top, h) : c.top;
        c.inRow = rowFull ? 0 : next;
    }
}

}  // namespace fast

// STDGraphicMap with a member log of at most maxLogChunks heap chunks (tests
// run it out of memory early, so that members are placed by the walk).
template <class Access>
int32_t STDGraphicMapWithLog(typename Access::Node first, unsigned char* list, ClientSize client,
                             int maxLogChunks)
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
    if (NodeKind(Access::NodeBytes(first)) == kPredecessor) {
        MapBox copy = start.central;
        detail::PlacePredecessorFans<Access>(first, list, client, copy, WrapFlag(list), {0, 0});
    }
    ClearGroupsPresent(list);

    const bool singleGroup = start.recordClass == 3;
    fast::Census<typename Access::Node> census;
    fast::MemberLog<typename Access::Node> log(maxLogChunks);
    if (!fast::TakeCensus<Access>(first, singleGroup ? 1u << kOtherGroup : 0x3Fu, census, log))
        return 0;  // a ring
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
    fast::MemberGrid grid;
    uint32_t placed = 0;
    auto openGroup = [&](int g, MapPoint at) {
        const int32_t n = plan.columns[g];  // 1, 2 or 3
        const int32_t headTop = Trunc(at.y + h * 0.5);
        const int32_t headLeft = Trunc(Mul(n, w) * 0.5 - w * 0.5 + at.x);
        if (census.heads[g])
            SetNodeBox(Access::NodeBytes(census.heads[g]), {headLeft, headTop, Add(headLeft, w), Add(headTop, h)});
        grid.x0[g] = at.x;
        grid.top0[g] = Add(headTop, h);
        grid.columns[g] = n;
        grid.divide[g] = fast::DividerFor(n);
        placed |= 1u << g;
    };
    const MapBox& c = start.central;
    if (!singleGroup) {
        int32_t x = Sub(detail::CentreX(c), Trunc(total * 0.5));
        for (int g : kGroupOrder) {
            if (plan.columns[g] <= 0)
                continue;
            openGroup(g, {x, c.bottom});
            if (census.heads[g])
                x = Add(x, Mul(plan.columns[g], w));
        }
    } else if (plan.columns[kOtherGroup] > 0) {
        const int32_t cols = plan.columns[kOtherGroup];
        openGroup(kOtherGroup, {Trunc(c.left + Sub(c.right, c.left) * 0.5 - Mul(w, cols) * 0.5), c.bottom});
    }
    fast::PlaceLogged<Access>(log, grid, w, h);
    if (log.resume && placed) {
        // The members the log had no room for: each group goes on from the
        // slot behind its last logged member.
        fast::MemberCursor cursor[fast::kNone + 1];
        for (uint32_t g = 0; g < fast::kNone; ++g) {
            const uint32_t slot = log.slotsBefore[g], row = grid.divide[g](slot);
            const uint32_t col = slot - row * static_cast<uint32_t>(grid.columns[g]);
            cursor[g].x0 = grid.x0[g];
            cursor[g].x = Add(grid.x0[g], Mul(Wrap(col), w));
            cursor[g].top = Add(grid.top0[g], Mul(Wrap(row), h));
            cursor[g].inRow = col;
            cursor[g].columns = static_cast<uint32_t>(grid.columns[g]);
        }
        fast::PlaceMembers<Access>(log.resume, cursor, placed, w, h);
    }
    return 1;
}

// Lays out the whole map: the central box, the predecessors above it, the
// successor groups below it. 1 when laid out; 0 without a first node,
// without a central node, for a central record class 0 (the central box is
// placed then), and for a chain that goes round a ring.
template <class Access>
int32_t STDGraphicMap(typename Access::Node first, unsigned char* list, ClientSize client)
{
    return STDGraphicMapWithLog<Access>(first, list, client, INT32_MAX);
}

}  // namespace kwil::map
