// Test chains for the list model: nodes with the 32-bit node layout's bytes
// (188 of them, so a read past a node is a heap overflow) and a separate
// native next pointer.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lists/model/chain_layout.h"

struct TestNode {
    TestNode* next = nullptr;
    std::uint8_t bytes[188] = {};
    std::uint8_t* record() { return bytes + lists::kNodeRecord; }
    std::uint8_t* entry(int i, int size) { return record() + lists::kRecordPrefixSize + i * size; }
};

struct TestAccess {
    using Node = TestNode*;
    static Node Next(Node n) { return n->next; }
    static std::uint8_t* Bytes(Node n) { return n->bytes; }
};

class TestChain {
public:
    TestNode* add(char kind)
    {
        nodes_.push_back(std::make_unique<TestNode>());
        TestNode* n = nodes_.back().get();
        n->bytes[lists::kNodeKind] = static_cast<std::uint8_t>(kind);
        if (nodes_.size() > 1)
            nodes_[nodes_.size() - 2]->next = n;
        return n;
    }
    // A list chain of `kind` holding `entries` in position order, each
    // blank-padded to the entry size; positions behind the last stay 0.
    static TestChain List(char kind, const std::vector<std::string>& entries)
    {
        lists::ListGeometry g{};
        lists::GeometryOfKind(kind, true, &g);
        TestChain c;
        std::size_t nodes = entries.empty() ? 1 : (entries.size() + g.entriesPerNode - 1) / g.entriesPerNode;
        for (std::size_t k = 0; k < nodes; ++k)
            c.add(kind);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::uint8_t* e = c.node(i / g.entriesPerNode)->entry(static_cast<int>(i % g.entriesPerNode), g.entrySize);
            std::memset(e, ' ', g.entrySize);
            std::memcpy(e, entries[i].data(), std::min<std::size_t>(entries[i].size(), g.entrySize));
        }
        return c;
    }
    TestNode* first() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }
    TestNode* node(std::size_t i) const { return nodes_[i].get(); }
    std::size_t size() const { return nodes_.size(); }

private:
    std::vector<std::unique_ptr<TestNode>> nodes_;
};

inline std::string Bytes(const std::uint8_t* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
