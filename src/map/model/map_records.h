// The map's view of the client's records as plain bytes: a list header and
// the nodes of its chain. The offsets are those of RecordList and RecordNode
// (the binding checks them against the public header); how one node leads to
// the next is left to the chain type the layout is instantiated with.
#pragma once

#include <cstdint>
#include <cstring>

namespace netmap {

// Node fields.
constexpr int kNodeRecordClass = 4;  // unsigned byte
constexpr int kNodeKind = 5;         // kind letter
constexpr int kNodeBox = 16;         // four int32: left, top, right, bottom
constexpr int kNodeRecord = 32;      // 80-byte host record (+20 client bytes)
constexpr int kNodeGroupCode = 184;  // signed byte
constexpr int kNodeSize = 188;
// The record's name follows the 4-byte record prefix.
constexpr int kRecordName = 4;

// Header fields.
constexpr int kListMapFlags = 41;
constexpr int kListMapFlags2 = 42;
constexpr int kListBoxWidth = 44;
constexpr int kListBoxHeight = 48;
constexpr int kListSize = 208;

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

inline int32_t LoadInt(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void StoreInt(unsigned char* p, int32_t v) { std::memcpy(p, &v, sizeof v); }

// One node's fields.
inline char NodeKind(const unsigned char* node) { return static_cast<char>(node[kNodeKind]); }
inline unsigned char NodeClass(const unsigned char* node) { return node[kNodeRecordClass]; }
inline const unsigned char* NodeRecord(const unsigned char* node) { return node + kNodeRecord; }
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
    return {LoadInt(node + kNodeBox), LoadInt(node + kNodeBox + 4), LoadInt(node + kNodeBox + 8),
            LoadInt(node + kNodeBox + 12)};
}
inline void SetNodeBox(unsigned char* node, const MapBox& b)
{
    StoreInt(node + kNodeBox, b.left);
    StoreInt(node + kNodeBox + 4, b.top);
    StoreInt(node + kNodeBox + 8, b.right);
    StoreInt(node + kNodeBox + 12, b.bottom);
}

// The header's map fields.
inline int32_t BoxWidth(const unsigned char* list) { return LoadInt(list + kListBoxWidth); }
inline int32_t BoxHeight(const unsigned char* list) { return LoadInt(list + kListBoxHeight); }
inline bool WrapFlag(const unsigned char* list) { return (list[kListMapFlags] & kWrapFlag) != 0; }

}  // namespace netmap
