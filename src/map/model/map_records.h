// The map's view of the client's records: the map fields of a list header
// and of the nodes of its chain, read and written as plain bytes at the
// chain layer's offsets (lists/model/record_chain.h).
#pragma once

#include <cstdint>

#include "lists/model/record_chain.h"

namespace kwil::map {

using lists::kListBoxHeight;
using lists::kListBoxWidth;
using lists::kListMapFlags;
using lists::kListMapFlags2;
using lists::kListSize;
using lists::kNodeBox;
using lists::kNodeGroupCode;
using lists::kNodeKind;
using lists::kNodeRecord;
using lists::kNodeRecordClass;
using lists::kNodeSize;
using lists::kRecordName;
using lists::NodeKind;
using lists::NodeRecord;

constexpr unsigned char kWrapFlag = 0x02;          // map flags
constexpr unsigned char kPresentMask = 0xF8;       // map flags: groups B, S, N, A, other
constexpr unsigned char kPresentMask2 = 0x01;      // map flags 2: group F

constexpr char kPredecessor = 'g';
constexpr char kCentral = 'd';
constexpr char kSuccessor = 'h';

struct MapPoint {
    int32_t x, y;
};
struct MapBox {
    int32_t left, top, right, bottom;
    bool operator==(const MapBox& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
// The map window's client area (its left and top are 0).
struct ClientSize {
    int32_t width, height;
};

// One node's fields.
inline unsigned char NodeClass(const unsigned char* node) { return node[kNodeRecordClass]; }
inline signed char NodeGroupCode(const unsigned char* node)
{
    return static_cast<signed char>(node[kNodeGroupCode]);
}
inline void SetNodeGroupCode(unsigned char* node, int code)
{
    node[kNodeGroupCode] = static_cast<unsigned char>(static_cast<signed char>(code));
}
inline MapBox NodeBox(const unsigned char* node)
{
    using lists::GetInt32;
    return {GetInt32(node + kNodeBox), GetInt32(node + kNodeBox + 4), GetInt32(node + kNodeBox + 8),
            GetInt32(node + kNodeBox + 12)};
}
inline void SetNodeBox(unsigned char* node, const MapBox& b)
{
    using lists::PutInt32;
    PutInt32(b.left, node + kNodeBox);
    PutInt32(b.top, node + kNodeBox + 4);
    PutInt32(b.right, node + kNodeBox + 8);
    PutInt32(b.bottom, node + kNodeBox + 12);
}

// The header's map fields.
inline int32_t BoxWidth(const unsigned char* list) { return lists::GetInt32(list + kListBoxWidth); }
inline int32_t BoxHeight(const unsigned char* list) { return lists::GetInt32(list + kListBoxHeight); }
inline void SetBoxHeight(unsigned char* list, int32_t h) { lists::PutInt32(h, list + kListBoxHeight); }
inline bool WrapFlag(const unsigned char* list) { return (list[kListMapFlags] & kWrapFlag) != 0; }

}  // namespace kwil::map
