// Test nodes for the model's chain operations: the 188 bytes of the client's
// node layout (so a read past a node is a heap overflow) with a separate
// native next pointer, reached through the chain layer's access policy.
#pragma once

#include <cstdint>
#include <string>

#include "lists/model/record_chain.h"

struct TestNode {
    TestNode* next = nullptr;
    std::uint8_t bytes[kwil::lists::kNodeSize] = {};
    // A list node's record area and its entry i of `size` bytes.
    std::uint8_t* record() { return kwil::lists::NodeRecord(bytes); }
    std::uint8_t* entry(int i, int size) { return record() + kwil::lists::kRecordPrefixSize + i * size; }
};

struct TestAccess {
    using Node = TestNode*;
    static Node Next(Node n) { return n->next; }
    static std::uint8_t* NodeBytes(Node n) { return n->bytes; }
};

// The bytes at p as text, for comparing in test messages.
inline std::string TextOf(const std::uint8_t* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
