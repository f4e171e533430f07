// Client node chains built from a fuzz input: every node its own heap block
// of exactly the 32-bit node's 188 bytes (so a read past a node is caught),
// linked by a native pointer beside it.
#pragma once

#include <memory>
#include <vector>

#include "fuzz_bytes.h"

struct FuzzNode {
    static constexpr std::size_t kSize = 188;
    FuzzNode* next = nullptr;
    std::unique_ptr<std::uint8_t[]> bytes{new std::uint8_t[kSize]()};
};

struct FuzzNodeAccess {
    using Node = FuzzNode*;
    static Node Next(Node n) { return n->next; }
    static std::uint8_t* NodeBytes(Node n) { return n->bytes.get(); }
};

class FuzzChain {
public:
    // A count byte, then per node the bytes from `from` for `length` bytes
    // (the rest zero); then a repeat count of the last node, for long chains.
    void Read(FuzzBytes& in, std::size_t maxNodes, std::size_t from, std::size_t length, std::size_t maxRepeat)
    {
        std::size_t count = in.Byte() % (maxNodes + 1);
        for (std::size_t i = 0; i < count; ++i) {
            FuzzNode* n = Add();
            in.Fill(n->bytes.get() + from, length);
        }
        std::size_t repeat = nodes_.empty() ? 0 : in.U16() % (maxRepeat + 1);
        for (std::size_t i = 0; i < repeat; ++i) {
            const std::uint8_t* last = nodes_.back()->bytes.get();
            FuzzNode* n = Add();
            std::memcpy(n->bytes.get(), last, FuzzNode::kSize);
        }
    }
    FuzzNode* Add()
    {
        nodes_.push_back(std::make_unique<FuzzNode>());
        if (nodes_.size() > 1)
            nodes_[nodes_.size() - 2]->next = nodes_.back().get();
        return nodes_.back().get();
    }
    FuzzNode* First() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }
    FuzzNode* At(std::size_t i) const { return nodes_[i].get(); }
    std::size_t Size() const { return nodes_.size(); }

private:
    std::vector<std::unique_ptr<FuzzNode>> nodes_;
};
