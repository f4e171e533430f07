// The client's record chains as every list, file and map operation sees
// them: the byte offsets of a node and of a list header, the little-endian
// reads and writes of their fields, the one way to walk a chain, and the
// comparison of list entries. Portable: a chain is reached through an access
// policy, so the same code runs on the client's nodes and on test chains.
//
// An access policy is a type with
//   using Node = ...;                          // a node handle, convertible to bool
//   static Node Next(Node n);                  // following node, or a null handle
//   static std::uint8_t* NodeBytes(Node n);    // the node's bytes, offsets below
//
// The binding checks every offset here against the public header's records.
#pragma once

#include <cstdint>
#include <cstring>

namespace kwil::lists {

// -- Offsets within one node ------------------------------------------------
constexpr int kNodeRecordClass = 4;  // unsigned byte
constexpr int kNodeKind = 5;         // kind letter
constexpr int kNodeTag = 12;         // 4 bytes, moves with the record
constexpr int kNodeBox = 16;         // four int32: left, top, right, bottom
constexpr int kNodeRecord = 32;      // the record area
constexpr int kNodeGroupCode = 184;  // signed byte
constexpr int kNodeSize = 188;

// The record area: the host record and the client's bytes behind it.
constexpr int kRecordAreaSize = 100;
constexpr int kHostRecordSize = 80;
constexpr int kRecordPrefixSize = 4;  // list entries start behind it
constexpr int kRecordName = 4;        // in a map node the name follows the prefix

// -- Offsets within a list header -------------------------------------------
constexpr int kListEntrySize = 24;
constexpr int kListEntriesPerNode = 28;
constexpr int kListMapFlags = 41;
constexpr int kListMapFlags2 = 42;
constexpr int kListBoxWidth = 44;
constexpr int kListBoxHeight = 48;
constexpr int kListElCount = 80;
constexpr int kListElBaseName = 128;
constexpr int kListSize = 208;

// -- Little-endian fields -----------------------------------------------------
// On a little-endian host (the DLL's, and the native tests') a field is one
// plain load or store; elsewhere it is put together byte by byte.
inline std::uint32_t GetLe32(const std::uint8_t* p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
#else
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
#endif
}
inline void PutLe32(std::uint32_t value, std::uint8_t* p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(p, &value, sizeof value);
#else
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
#endif
}
inline std::int32_t GetInt32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetLe32(p)); }
inline void PutInt32(std::int32_t value, std::uint8_t* p) { PutLe32(static_cast<std::uint32_t>(value), p); }

// The record area of a node, given as its bytes.
inline std::uint8_t* NodeRecord(std::uint8_t* node) { return node + kNodeRecord; }
inline const std::uint8_t* NodeRecord(const std::uint8_t* node) { return node + kNodeRecord; }
inline char NodeKind(const std::uint8_t* node) { return static_cast<char>(node[kNodeKind]); }

// -- Walking a chain ----------------------------------------------------------

// A walk from a first node to the chain's end:
//   for (ChainWalk<A> w(first); w; w.Next()) ... w.node() ...
// After the loop Failed() tells whether it ended because the chain turned
// out to be a ring rather than at a null next pointer. It takes no memory
// and no second walk: it marks the node it reached after 1, 3, 7, 15, ...
// steps and fails when it meets the marked node again, which in a ring
// happens within three times the ring's distinct nodes (tail included).
// Node handles compare with ==.
template <class Access>
class ChainWalk {
public:
    using Node = typename Access::Node;

    explicit ChainWalk(Node first) : node_(first), mark_(first) {}
    explicit operator bool() const { return static_cast<bool>(node_); }
    Node node() const { return node_; }
    std::uint8_t* bytes() const { return Access::NodeBytes(node_); }
    void Next()
    {
        node_ = Access::Next(node_);
        if (node_ == mark_) {  // back at a node passed before: a ring
            failed_ = true;
            node_ = Node();
            return;
        }
        if (--left_ == 0) {
            mark_ = node_;
            span_ *= 2;
            left_ = span_;
        }
    }
    // Moves on without looking out for a ring, for a walk that takes every
    // other step with Next(): a ring then still ends within six times its
    // distinct nodes (tail included), one look per two steps.
    void Skip() { node_ = Access::Next(node_); }
    bool Failed() const { return failed_; }

private:
    Node node_;
    Node mark_;
    std::uint32_t span_ = 1, left_ = 1;
    bool failed_ = false;
};

// -- List entries -------------------------------------------------------------

// Entry size and entries per node of a list chain.
struct ListGeometry {
    std::int32_t entrySize;
    std::int32_t entriesPerNode;
};

// The geometry of a list kind: 'j', 'k', 'l', 'm', and 't' when acceptTable
// is set. False (out untouched) for any other letter.
bool GeometryOfKind(char kind, bool acceptTable, ListGeometry* out);

// The entry comparison of sorted lists: bytes as unsigned values, case
// sensitive, over at most length bytes, stopping at the first difference or
// at a zero byte in both. Only the sign counts. Four bytes at a time while
// they are equal and hold no zero byte; the word that differs or holds a
// zero is settled byte by byte.
inline int CompareEntries(const std::uint8_t* a, const std::uint8_t* b, std::int32_t length)
{
    std::int32_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const std::uint32_t x = GetLe32(a + i);
        if (x != GetLe32(b + i))
            break;
        if ((x - 0x01010101u) & ~x & 0x80808080u)
            return 0;  // equal up to a zero byte in both
    }
    for (; i < length; ++i) {
        const int x = a[i], y = b[i];
        if (x != y)
            return x - y;
        if (x == 0)
            return 0;
    }
    return 0;
}

}  // namespace kwil::lists
