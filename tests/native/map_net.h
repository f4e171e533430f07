// Test networks for the map layout: nodes as plain bytes in a chain of their
// own, and a header, laid out as the client's records.
#pragma once

#include <cstring>
#include <deque>
#include <string>

#include "map/model/map_layout_fast.h"
#include "test_chain.h"
#include "../common/map_model_calls.h"

struct Net {
    std::deque<TestNode> nodes;  // stable addresses while growing
    unsigned char list[kwil::map::kListSize] = {};
    kwil::map::ClientSize client{800, 600};

    Net(int32_t w, int32_t h, kwil::map::ClientSize size = {800, 600}, bool wrap = false) : client(size)
    {
        kwil::lists::PutInt32(w, list + kwil::map::kListBoxWidth);
        kwil::lists::PutInt32(h, list + kwil::map::kListBoxHeight);
        if (wrap)
            list[kwil::map::kListMapFlags] |= kwil::map::kWrapFlag;
    }
    // Appends a node; `name` gives name characters 1 to 3 (record bytes 4..6).
    TestNode* add(char kind, const char* name = "", unsigned char recordClass = 0)
    {
        nodes.emplace_back();
        TestNode* n = &nodes.back();
        n->bytes[kwil::map::kNodeKind] = static_cast<unsigned char>(kind);
        n->bytes[kwil::map::kNodeRecordClass] = recordClass;
        std::memcpy(n->bytes + kwil::map::kNodeRecord + kwil::map::kRecordName, name, std::strlen(name));
        if (nodes.size() > 1)
            nodes[nodes.size() - 2].next = n;
        return n;
    }
    TestNode* first() { return nodes.empty() ? nullptr : &nodes.front(); }
    kwil::map::MapBox box(size_t i) const { return kwil::map::NodeBox(nodes[i].bytes); }
    int code(size_t i) const { return kwil::map::NodeGroupCode(nodes[i].bytes); }
    int32_t layout() { return kwil::map::STDGraphicMap<TestAccess>(first(), list, client); }
    int32_t layoutPerGroup() { return MapGroupByGroup<TestAccess>(first(), list, client); }
    // Marks every box so that a box the layout leaves alone is recognisable.
    void markBoxes(int32_t v)
    {
        for (auto& n : nodes)
            kwil::map::SetNodeBox(n.bytes, {v, v, v, v});
    }
};

inline std::string BoxText(const kwil::map::MapBox& b)
{
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
           std::to_string(b.bottom);
}
