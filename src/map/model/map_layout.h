// The network map layout: the central box in the middle of the map window,
// the predecessors in a fan above it, the successors in groups below it.
//
// Every operation works on a chain of nodes given as plain bytes and is a
// template over the chain layer's access policy (lists/model/record_chain.h),
// so that the same code runs on the client's nodes in the DLL and on test
// nodes natively. The header is the list's bytes (map flags, box width and
// height). Nothing is read or written but the fields named in map_records.h
// of the header and of the nodes reached from `first`. A walk that goes round
// a ring ends as a failure (ChainWalk): the operation returns its value for
// "nothing placed".
#pragma once

#include <cstdint>

#include "map/model/map_arith.h"
#include "map/model/map_records.h"

namespace kwil::map {

constexpr int kGroups = 6;
constexpr int kOtherGroup = 5;
// Successor groups from left to right: B, S, other, N, A, F.
constexpr int kGroupOrder[kGroups] = {0, 1, kOtherGroup, 2, 3, 4};

inline void SetGroupPresent(unsigned char* list, int group)
{
    if (group == 4)
        list[kListMapFlags2] |= 0x01;
    else if (group == kOtherGroup)
        list[kListMapFlags] |= 0x80;
    else
        list[kListMapFlags] |= static_cast<unsigned char>(0x08 << group);
}

inline void ClearGroupsPresent(unsigned char* list)
{
    list[kListMapFlags] &= static_cast<unsigned char>(~kPresentMask);
    list[kListMapFlags2] &= static_cast<unsigned char>(~kPresentMask2);
}

// Group code of one successor of type `type` as GetSuccessorCount assigns it,
// with the counting: returns the code and updates counts and present bits.
inline int ClassifySuccessor(int32_t type, int32_t counts[kGroups], unsigned char* list)
{
    if (type >= 0 && type <= 4) {
        counts[type] = Add(counts[type], 1);
        SetGroupPresent(list, type);
        return -type;
    }
    if (type >= 10 && type <= 13) {
        int group = type - 10;
        if (counts[group] == 0)
            counts[group] = 1;  // a head before every member counts once
        SetGroupPresent(list, group);
        return type;
    }
    if (type == 14) {
        counts[4] = Add(counts[4], 1);  // every F head counts
        SetGroupPresent(list, 4);
        return 14;
    }
    // Type 5: the first one heads the other group.
    int code = counts[kOtherGroup] == 0 ? 15 : -kOtherGroup;
    counts[kOtherGroup] = Add(counts[kOtherGroup], 1);
    SetGroupPresent(list, kOtherGroup);
    return code;
}

constexpr int HeadCode(int group) { return group == kOtherGroup ? 15 : group + 10; }

// Places one group: its head centred over `columns` columns at (x0, y), and
// its members in rows of `columns` boxes below the head.
class GroupPlacer {
public:
    GroupPlacer() = default;
    GroupPlacer(int32_t w, int32_t h, int32_t columns, MapPoint at)
        : w_(w), h_(h), columns_(columns < 1 ? 1 : columns), x0_(at.x), x_(at.x)
    {
        int32_t headTop = HalfAdd(at.y, h);
        int32_t headLeft = HeadLeft(Mul(columns, w), w, at.x);
        head_ = {headLeft, headTop, Add(headLeft, w), Add(headTop, h)};
        top_ = Add(headTop, h);
    }
    void PlaceHead(unsigned char* node) const { SetNodeBox(node, head_); }
    void PlaceMember(unsigned char* node)
    {
        SetNodeBox(node, {x_, top_, Add(x_, w_), Add(top_, h_)});
        x_ = Add(x_, w_);
        if (++inRow_ == columns_) {
            inRow_ = 0;
            x_ = x0_;
            top_ = Add(top_, h_);
        }
    }

private:
    int32_t w_ = 0, h_ = 0;
    int32_t columns_ = 1;  // boxes per row; below 1 one box per row
    int32_t x0_ = 0, x_ = 0, top_ = 0, inRow_ = 0;
    MapBox head_{};
};

namespace detail {

// The central box for a map window of `client` size, moved by `offset`.
inline MapBox CentralBox(const unsigned char* list, ClientSize client, MapPoint offset)
{
    const int32_t w = BoxWidth(list), h = BoxHeight(list);
    int32_t x = CentralLeft(HalfAdd(0, client.width), w);
    int32_t y = HalfSub(HalfAdd(0, client.height), h);
    MapBox box;
    box.left = Add(offset.x, x);
    box.right = CentralRight(box.left, w);
    box.top = Add(offset.y, y);
    box.bottom = Add(box.top, h);
    return box;
}

// Places the predecessors in fans above the central box `rect`; `first` is a
// predecessor and the chain goes on past the predecessors (see
// DrawPredisessors). Returns the node after them. With `Codes` it also gives
// each of them group code 0, as the successor count does to every node that
// is no successor.
template <class Access, bool Codes = false>
typename Access::Node PlacePredecessorFans(typename Access::Node first, const unsigned char* list,
                                           ClientSize client, MapBox& rect, bool wrap, MapPoint offset)
{
    auto place = [](typename Access::Node n, const MapBox& box) {
        SetNodeBox(Access::NodeBytes(n), box);
        if (Codes)
            SetNodeGroupCode(Access::NodeBytes(n), 0);
    };
    auto isPredecessor = [&](typename Access::Node n) {
        return n && NodeKind(Access::NodeBytes(n)) == kPredecessor;
    };
    const int32_t w = BoxWidth(list), h = BoxHeight(list);
    const MapBox central = rect;
    const int32_t cx = HalfAdd(central.left, Sub(central.right, central.left));
    const int32_t firstLeft = HalfSub(cx, w);
    const int32_t top0 = offset.y < 0 ? offset.y : 0;
    const MapBox firstBox{firstLeft, top0, Add(firstLeft, w), Add(top0, h)};
    place(first, firstBox);

    int32_t fanLeft = firstLeft, fanRight = firstLeft;  // L, R: where the current fan started
    int32_t aLeft = firstLeft, bLeft = firstLeft;       // AL, BL
    int32_t row = 1;
    MapBox lastB = firstBox;
    auto node = first;
    for (auto a = Access::Next(node); isPredecessor(a); a = Access::Next(node)) {
        int32_t top = Add(Mul(Add(h, 2), row), 15);
        row = Add(row, 1);
        if (offset.y < 0)
            top = Add(top, offset.y);
        if (Add(top, h) > central.top) {
            // The row would reach the central box: a new fan, further out.
            fanLeft = Sub(fanLeft, Add(w, 5));
            fanRight = Add(fanRight, Add(w, 5));
            aLeft = fanLeft;
            bLeft = fanRight;
            top = top0;
            row = 1;
        } else {
            aLeft = FanStepLeft(aLeft, w);   // Trunc(aLeft - (w * 0.5 + 5))
            bLeft = FanStepRight(bLeft, w);  // Trunc(bLeft + w * 0.5 + 5)
        }
        const bool wrapped = wrap && aLeft < 0 && Add(aLeft, w) <= cx;
        if (wrapped) {
            aLeft = firstLeft;
            fanLeft = firstLeft;
        }
        place(a, {aLeft, top, Add(aLeft, w), Add(top, h)});
        node = a;
        if (wrapped)
            continue;  // this row takes no right-side box
        auto b = Access::Next(a);
        if (!isPredecessor(b))
            continue;
        if (wrap && client.width < bLeft + w * 0.75) {
            bLeft = firstLeft;
            fanRight = firstLeft;
        }
        lastB = {bLeft, top, Add(bLeft, w), Add(top, h)};
        place(b, lastB);
        node = b;
    }
    rect = {firstLeft, firstBox.bottom, lastB.right, lastB.bottom};
    return Access::Next(node);
}

}  // namespace detail

// Places the central node (the first 'd' node) and returns its record class;
// 0 without a central node.
template <class Access>
int32_t DrawCentral(typename Access::Node first, const unsigned char* list,
                    ClientSize client, MapPoint offset, MapBox* out)
{
    lists::ChainWalk<Access> walk(first);
    while (walk && NodeKind(walk.bytes()) != kCentral)
        walk.Next();
    if (!walk)
        return 0;  // no central node, or a ring without one
    const MapBox box = detail::CentralBox(list, client, offset);
    SetNodeBox(walk.bytes(), box);
    if (out)
        *out = box;
    return NodeClass(walk.bytes());
}

// Places the predecessors (the 'g' nodes at the head of the chain) in fans
// above the central box `rect`. On return rect holds the first predecessor's
// left, its bottom, and the right and bottom of the last right-side box (of
// the first predecessor when there is none); it is unchanged when nothing was
// placed. Returns whether anything was placed.
template <class Access>
bool DrawPredisessors(typename Access::Node first, const unsigned char* list,
                      ClientSize client, MapBox& rect, bool wrap, MapPoint offset)
{
    if (!first || NodeKind(Access::NodeBytes(first)) != kPredecessor)
        return false;
    lists::ChainWalk<Access> end(first);
    while (end && NodeKind(end.bytes()) == kPredecessor)
        end.Next();
    if (!end)
        return false;  // predecessors only (or a ring of them): nothing to place them around
    detail::PlacePredecessorFans<Access>(first, list, client, rect, wrap, offset);
    return true;
}

// Classifies the successors ('h' nodes) into groups: writes every node's
// group code, adds to counts and sets the groups' present bits.
template <class Access>
void GetSuccessorCount(typename Access::Node first, unsigned char* list,
                       int32_t counts[kGroups])
{
    for (lists::ChainWalk<Access> walk(first); walk; walk.Next()) {
        unsigned char* bytes = walk.bytes();
        int code = 0;
        if (NodeKind(bytes) == kSuccessor)
            code = ClassifySuccessor(SystemRecType(NodeRecord(bytes)), counts, list);
        SetNodeGroupCode(bytes, code);
    }
}

// Places one successor group (index 0..5) in `columns` columns from `at`;
// returns columns * W when the group has a head, else 0. An index outside
// 0..5 places nothing.
template <class Access>
int32_t DrawSuccessor(typename Access::Node first, const unsigned char* list,
                      int32_t columns, int32_t group, MapPoint at)
{
    if (group < 0 || group >= kGroups)
        return 0;
    const int32_t w = BoxWidth(list);
    GroupPlacer placer(w, BoxHeight(list), columns, at);
    const int headCode = HeadCode(group), memberCode = -group;
    bool head = false;
    lists::ChainWalk<Access> walk(first);
    for (; walk; walk.Next()) {
        unsigned char* bytes = walk.bytes();
        if (NodeKind(bytes) != kSuccessor)
            continue;
        const int code = NodeGroupCode(bytes);
        if (code == headCode) {
            if (!head)
                placer.PlaceHead(bytes);
            head = true;
        } else if (code == memberCode && (head || group != kOtherGroup)) {
            placer.PlaceMember(bytes);
        }
    }
    return head && !walk.Failed() ? Mul(columns, w) : 0;
}

// Extent of the boxes of `first` and every node after it:
// (max right - min left) << 16 | (max bottom - min(0, min top)); 0 for null
// and for a ring.
template <class Access>
int32_t GetMapDimentions(typename Access::Node first)
{
    if (!first)
        return 0;
    MapBox ext = NodeBox(Access::NodeBytes(first));
    if (ext.top > 0)
        ext.top = 0;
    lists::ChainWalk<Access> walk(first);
    for (walk.Next(); walk; walk.Next()) {
        const MapBox b = NodeBox(walk.bytes());
        if (b.left < ext.left) ext.left = b.left;
        if (b.top < ext.top) ext.top = b.top;
        if (b.right > ext.right) ext.right = b.right;
        if (b.bottom > ext.bottom) ext.bottom = b.bottom;
    }
    if (walk.Failed())
        return 0;  // a ring has no extent
    return Add(Mul(Sub(ext.right, ext.left), 65536), Sub(ext.bottom, ext.top));
}

namespace detail {

// What STDGraphicMap has once the central box and the predecessors are placed.
struct MapStart {
    int32_t recordClass;
    MapBox central;
};

// Each group's columns once the counts are known.
struct GroupPlan {
    int32_t columns[kGroups] = {};
};

inline int32_t BoxHeightForSuccessors(unsigned char* list)
{
    if (BoxHeight(list) == 0)
        SetBoxHeight(list, 4);
    return BoxHeight(list);
}

inline void ColumnsOf(const int32_t counts[kGroups], const MapStart& start, int32_t w, int32_t h,
                      ClientSize client, GroupPlan& plan, int32_t& total)
{
    const int32_t rows = RowsBelow(client.height, start.central.bottom, h);
    total = 0;
    for (int g = 0; g < kGroups; ++g) {
        plan.columns[g] = GroupColumns(counts[g], rows, start.central.bottom, h, client.height);
        total = Add(total, Mul(plan.columns[g], w));
    }
}

inline int32_t CentreX(const MapBox& c) { return HalfAdd(c.left, Sub(c.right, c.left)); }

}  // namespace detail

}  // namespace kwil::map
