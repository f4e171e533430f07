// Record chains with the client's layout (kwil.h) for tests of the list
// exports, and the bytes of the files those exports write.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../common/entry_texts.h"
#include "kwil.h"

struct KindGeometry {
    char kind;
    int entrySize;
    int entriesPerNode;
};
inline KindGeometry GeometryFor(char kind)
{
    switch (kind) {
    case 'j': return {kind, 12, 6};
    case 'k': return {kind, 16, 4};
    case 'l': return {kind, 19, 3};
    case 'm': return {kind, 36, 2};
    case 't': return {kind, 70, 1};
    default: return {kind, 12, 6};
    }
}

class RecordChain {
public:
    RecordChain() { std::memset(&list_, 0, sizeof list_); }
    RecordChain(const RecordChain&) = delete;
    RecordChain& operator=(const RecordChain&) = delete;

    RecordNode* add(char kind)
    {
        nodes_.push_back(std::make_unique<RecordNode>());
        RecordNode* n = nodes_.back().get();
        std::memset(n, 0, sizeof *n);
        n->kind = kind;
        if (nodes_.size() > 1)
            nodes_[nodes_.size() - 2]->next = n;
        list_.first = nodes_.front().get();
        return n;
    }
    // A list of `kind` with the entries in position order, each blank-padded
    // to the kind's entry size; positions behind the last entry stay 0.
    void fill(char kind, const std::vector<std::string>& entries)
    {
        KindGeometry g = GeometryFor(kind);
        std::size_t count = entries.empty() ? 1 : (entries.size() + g.entriesPerNode - 1) / g.entriesPerNode;
        for (std::size_t k = 0; k < count; ++k)
            add(kind);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            char* e = entry(i / g.entriesPerNode, static_cast<int>(i % g.entriesPerNode), g.entrySize);
            std::memset(e, ' ', g.entrySize);
            std::memcpy(e, entries[i].data(), std::min<std::size_t>(entries[i].size(), g.entrySize));
        }
    }
    char* entry(std::size_t node, int position, int size) { return nodes_[node]->record + 4 + position * size; }
    RecordNode* node(std::size_t i) { return nodes_[i].get(); }
    std::size_t size() const { return nodes_.size(); }
    RecordList* list() { return &list_; }

private:
    RecordList list_;
    std::vector<std::unique_ptr<RecordNode>> nodes_;
};

inline std::uint32_t Le32At(const std::string& bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        return 0xFFFFFFFFu;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// An EL file with an empty index: what the first CatEL of a list creates.
inline std::string EmptyElIndex() { return std::string(120, '\0'); }
