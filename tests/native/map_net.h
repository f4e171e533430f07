// Test networks for the map layout: nodes as plain bytes in a chain of their
// own, and a header, laid out as the client's records.
#pragma once

#include <cstring>
#include <deque>
#include <string>

#include "map/model/map_layout_fast.h"

struct TestNode {
    TestNode* next = nullptr;
    unsigned char bytes[netmap::kNodeSize] = {};
};

struct TestChain {
    using Node = TestNode*;
    Node next(Node n) const { return n->next; }
    unsigned char* bytes(Node n) const { return n->bytes; }
};

struct Net {
    std::deque<TestNode> nodes;  // stable addresses while growing
    unsigned char list[netmap::kListSize] = {};
    netmap::ClientSize client{800, 600};
    TestChain chain;

    Net(int32_t w, int32_t h, netmap::ClientSize size = {800, 600}, bool wrap = false) : client(size)
    {
        netmap::StoreInt(list + netmap::kListBoxWidth, w);
        netmap::StoreInt(list + netmap::kListBoxHeight, h);
        if (wrap)
            list[netmap::kListMapFlags] |= netmap::kWrapFlag;
    }
    // Appends a node; `name` gives name characters 1 to 3 (record bytes 4..6).
    TestNode* add(char kind, const char* name = "", unsigned char recordClass = 0)
    {
        nodes.emplace_back();
        TestNode* n = &nodes.back();
        n->bytes[netmap::kNodeKind] = static_cast<unsigned char>(kind);
        n->bytes[netmap::kNodeRecordClass] = recordClass;
        std::memcpy(n->bytes + netmap::kNodeRecord + netmap::kRecordName, name, std::strlen(name));
        if (nodes.size() > 1)
            nodes[nodes.size() - 2].next = n;
        return n;
    }
    TestNode* first() { return nodes.empty() ? nullptr : &nodes.front(); }
    netmap::MapBox box(size_t i) const { return netmap::NodeBox(nodes[i].bytes); }
    int code(size_t i) const { return netmap::NodeGroupCode(nodes[i].bytes); }
    int32_t layout() { return netmap::STDGraphicMap(chain, first(), list, client); }
    int32_t layoutPerGroup() { return netmap::STDGraphicMapPerGroup(chain, first(), list, client); }
    // Marks every box so that a box the layout leaves alone is recognisable.
    void markBoxes(int32_t v)
    {
        for (auto& n : nodes)
            netmap::SetNodeBox(n.bytes, {v, v, v, v});
    }
};

inline std::string BoxText(const netmap::MapBox& b)
{
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
           std::to_string(b.bottom);
}
