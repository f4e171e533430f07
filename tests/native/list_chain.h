// Test chains for the list model: list nodes in a chain of their own.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "test_chain.h"

class TestChain {
public:
    TestNode* add(char kind)
    {
        nodes_.push_back(std::make_unique<TestNode>());
        TestNode* n = nodes_.back().get();
        n->bytes[kwil::lists::kNodeKind] = static_cast<std::uint8_t>(kind);
        if (nodes_.size() > 1)
            nodes_[nodes_.size() - 2]->next = n;
        return n;
    }
    // A list chain of `kind` holding `entries` in position order, each
    // blank-padded to the entry size; positions behind the last stay 0.
    static TestChain List(char kind, const std::vector<std::string>& entries)
    {
        kwil::lists::ListGeometry g{};
        kwil::lists::GeometryOfKind(kind, true, &g);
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
