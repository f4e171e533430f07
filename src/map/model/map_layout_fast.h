// STDGraphicMap in one walk over the chain instead of one per successor
// group: the walk writes the group codes, counts the groups, notes each
// group's first head and logs each member with its slot in its group; once
// the counts (and so the columns) are known, a second pass over the log turns
// the slots into boxes.
//
// Successor kinds come in no predictable order, so the walk is table-driven,
// branches only on what happens a few times per chain (a group's first node,
// its first head), and keeps its work per node small. Every box, group code
// and flag comes out as in STDGraphicMapPerGroup (map_layout.h), the
// client's own sequence of calls.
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

// The members to be placed, from pass 1 to pass 2: each with its group and
// its slot in the group, in chain order. Kept beside the chain, so that pass
// 2 neither walks the chain again nor reads the nodes, and writes each box
// once. Grows in chunks; should memory run out, the log says so and the
// layout places the groups the way the client's own calls do.
template <class Node>
class MemberLog {
public:
    struct Entry {
        Node node;
        uint32_t word;  // group << 29 | slot
    };

    // maxChunks bounds the memory taken (tests use it to run out early).
    explicit MemberLog(int maxChunks = INT32_MAX) : chunksLeft_(maxChunks) {}
    MemberLog(const MemberLog&) = delete;
    MemberLog& operator=(const MemberLog&) = delete;
    ~MemberLog()
    {
        for (Chunk* c = first_.next; c;) {
            Chunk* next = c->next;
            delete[] c->entries;
            delete c;
            c = next;
        }
    }
    // Room for the next entries after `used` entries of the last chunk: the
    // first chunk lives in the log itself, so a small map takes no heap. Null
    // once memory ran out; `capacity` receives the room.
    Entry* NewChunk(int used, int& capacity)
    {
        if (tail_)
            tail_->used = used;
        if (failed_ || chunksLeft_-- <= 0) {
            failed_ = true;
            return nullptr;
        }
        if (!tail_) {
            tail_ = &first_;
            capacity = kLocalEntries;
            return first_.entries;
        }
        Chunk* c = new (std::nothrow) Chunk;
        Entry* e = c ? new (std::nothrow) Entry[kHeapEntries] : nullptr;
        if (!e) {
            delete c;
            failed_ = true;
            return nullptr;
        }
        c->entries = e;
        tail_->next = c;
        tail_ = c;
        capacity = kHeapEntries;
        return e;
    }
    void Close(int used)
    {
        if (tail_ && !failed_)
            tail_->used = used;
    }
    bool complete() const { return !failed_; }

    template <class F>
    void ForEach(F f) const
    {
        if (!tail_)
            return;  // nothing was logged
        for (const Chunk* c = &first_; c; c = c->next)
            for (int i = 0; i < c->used; ++i)
                f(c->entries[i]);
    }

private:
    static constexpr int kLocalEntries = 512, kHeapEntries = 8192;
    struct Chunk {
        Entry* entries = nullptr;
        int used = 0;
        Chunk* next = nullptr;
    };
    Entry local_[kLocalEntries];
    Chunk first_{local_, 0, nullptr};
    Chunk* tail_ = nullptr;
    int chunksLeft_;
    bool failed_ = false;
};

// What the first pass learns.
template <class Node>
struct Census {
    uint32_t counts[kNone + 1] = {};  // as GetSuccessorCount counts; [kNone]: unused
    Node heads[kNone + 1] = {};       // each group's first head
};

// Pass 1: writes every node's group code, counts the groups, notes each
// group's first head, and logs every member that will be placed (all of
// them, or in the single-group layout those of the other group).
template <class Access>
bool TakeCensus(typename Access::Node first, bool singleGroup,
                Census<typename Access::Node>& out, MemberLog<typename Access::Node>& log)
{
    using Log = MemberLog<typename Access::Node>;
    // Each group's count (low half) and next slot (high half) in one word.
    // (No chain holds 2^32 nodes, so the count never carries into the slot.)
    uint64_t tally[kNone + 1] = {};
    typename Access::Node heads[kNone + 1] = {};
    // Bit g: group g not met yet; bit 8 + g: group g without a head yet.
    // Group kNone never needs attention.
    uint32_t attention = 0x3F3F;
    // Groups whose members are logged, by bit; none once the log ran out.
    uint32_t logged = singleGroup ? 1u << kOtherGroup : 0x3Fu;
    // The log's write position in locals: stores into the nodes could alias
    // the log's own fields as far as the compiler knows.
    typename Log::Entry spare[1];
    typename Log::Entry *at = nullptr, *start = nullptr, *end = nullptr;
    lists::ChainWalk<Access> walk(first);
    for (; walk; walk.Next()) {
        const auto node = walk.node();
        if (at == end) {
            int capacity = 1;
            start = at = log.NewChunk(static_cast<int>(at - start), capacity);
            if (!at) {
                start = at = spare;  // the log is incomplete: keep counting, log nothing
                logged = 0;
            }
            end = at + capacity;
        }
        unsigned char* bytes = walk.bytes();
        const unsigned char* name = bytes + kNodeRecord + kRecordName;
        const uint32_t cls = kTables.nameClass[name[0]];
        const uint32_t recType = kTables.type[cls][name[1 + (cls == 0)]];
        const uint32_t type = NodeKind(bytes) == kSuccessor ? recType : kNotSucc;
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
                heads[g] = node;
                attention &= ~(1u << (8 + g));
            }
        }
        SetNodeGroupCode(bytes, code);
        const uint64_t both = tally[g];
        tally[g] = both + delta;
        at->node = node;
        at->word = g << 29 | static_cast<uint32_t>(both >> 32);
        at += static_cast<uint32_t>(delta >> 32) & (logged >> g);
    }
    log.Close(static_cast<int>(at - start));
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

// Pass 2: every logged member turns its slot into its box. A group with
// members always has columns, so no member is left without a place.
template <class Access>
void PlaceMembers(const MemberLog<typename Access::Node>& log, const MemberGrid& layout,
                  int32_t w, int32_t h)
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

}  // namespace fast

namespace fast {

// The layout with a member log of at most maxLogChunks chunks.
template <class Access>
int32_t STDGraphicMapLogged(typename Access::Node first, unsigned char* list,
                            ClientSize client, int maxLogChunks)
{
    detail::MapStart start;
    if (!detail::PlaceCentreAndPredecessors<Access>(first, list, client, start))
        return 0;
    const bool singleGroup = start.recordClass == 3;
    fast::Census<typename Access::Node> census;
    fast::MemberLog<typename Access::Node> log(maxLogChunks);
    if (!fast::TakeCensus<Access>(first, singleGroup, census, log))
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
    if (log.complete()) {
        fast::PlaceMembers<Access>(log, grid, w, h);
    } else {
        // Out of memory for the log: the groups one by one, as the client's calls place them.
        for (int g : kGroupOrder)
            if (plan.columns[g] > 0 && (!singleGroup || g == kOtherGroup))
                DrawSuccessor<Access>(first, list, plan.columns[g], g, {grid.x0[g], c.bottom});
    }
    return 1;
}

}  // namespace fast

template <class Access>
int32_t STDGraphicMap(typename Access::Node first, unsigned char* list,
                      ClientSize client)
{
    return fast::STDGraphicMapLogged<Access>(first, list, client, INT32_MAX);
}

}  // namespace kwil::map
