// The map layout over arbitrary acyclic chains and header fields: the same
// chain laid out three ways (one walk, one walk whose member log runs out of
// memory, the client's call per successor group) must come out byte for byte
// the same; then the separate steps with any offsets, columns and groups,
// and the map's extent from any node.
#include <algorithm>

#include "chain_input.h"
#include "map/model/map_layout_fast.h"

namespace {

struct MapChain {
    using Node = FuzzNode*;
    Node next(Node n) const { return n->next; }
    unsigned char* bytes(Node n) const { return n->bytes.get(); }
};

// Kinds, name characters and record classes that steer the layout, and any
// other byte now and then.
std::uint8_t Pick(std::uint8_t b, const char* steering)
{
    const std::size_t n = std::strlen(steering);
    return b < 0xF0 ? static_cast<std::uint8_t>(steering[b % n]) : b;
}

std::int32_t Number(FuzzBytes& in)
{
    const std::uint8_t form = in.Byte();
    if (form & 0x80)
        return in.I32(); // any value, wrapping arithmetic included
    return static_cast<std::int32_t>(in.U16() % 2048) - (form & 1 ? 1024 : 0);
}

struct Map {
    FuzzChain chain;
    std::unique_ptr<unsigned char[]> list{new unsigned char[netmap::kListSize]()};

    void CopyFrom(const Map& o, std::size_t nodes)
    {
        for (std::size_t i = 0; i < nodes; ++i)
            std::memcpy(chain.Add()->bytes.get(), o.chain.At(i)->bytes.get(), FuzzNode::kSize);
        std::memcpy(list.get(), o.list.get(), netmap::kListSize);
    }
    bool operator==(const Map& o) const
    {
        if (std::memcmp(list.get(), o.list.get(), netmap::kListSize) != 0 || chain.Size() != o.chain.Size())
            return false;
        for (std::size_t i = 0; i < chain.Size(); ++i)
            if (std::memcmp(chain.At(i)->bytes.get(), o.chain.At(i)->bytes.get(), FuzzNode::kSize) != 0)
                return false;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    Map base;
    unsigned char* list = base.list.get();
    list[netmap::kListMapFlags] = in.Byte();
    list[netmap::kListMapFlags2] = in.Byte();
    netmap::StoreInt(list + netmap::kListBoxWidth, Number(in));
    netmap::StoreInt(list + netmap::kListBoxHeight, Number(in));
    const netmap::ClientSize client{Number(in), Number(in)};
    const int logChunks = in.Byte() % 3;

    const std::size_t count = in.Byte() % 48;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* b = base.chain.Add()->bytes.get();
        b[netmap::kNodeKind] = Pick(in.Byte(), "dgghhhhx");
        const std::uint8_t cls = in.Byte();
        b[netmap::kNodeRecordClass] = cls < 0xF0 ? cls % 4 : cls;
        unsigned char* name = b + netmap::kNodeRecord + netmap::kRecordName;
        name[0] = Pick(in.Byte(), "(.*x");
        name[1] = Pick(in.Byte(), "BSNAFx");
        name[2] = Pick(in.Byte(), "BSNAFx");
        b[netmap::kNodeGroupCode] = in.Byte();
        in.Fill(b + netmap::kNodeBox, 4); // a box the layout may leave alone
    }
    // Long chains: copies of the last node (member logs past a chunk).
    const std::size_t repeat = count ? in.U16() % 1500 : 0;
    for (std::size_t i = 0; i < repeat; ++i) {
        const unsigned char* last = base.chain.At(base.chain.Size() - 1)->bytes.get();
        std::memcpy(base.chain.Add()->bytes.get(), last, FuzzNode::kSize);
    }
    const std::size_t nodes = base.chain.Size();

    MapChain chain;
    Map fast, starved, perGroup;
    fast.CopyFrom(base, nodes);
    starved.CopyFrom(base, nodes);
    perGroup.CopyFrom(base, nodes);
    const std::int32_t a = netmap::STDGraphicMap(chain, fast.chain.First(), fast.list.get(), client);
    const std::int32_t b =
        netmap::fast::STDGraphicMapLogged(chain, starved.chain.First(), starved.list.get(), client, logChunks);
    const std::int32_t c = netmap::STDGraphicMapPerGroup(chain, perGroup.chain.First(), perGroup.list.get(), client);
    FUZZ_CHECK(a == c && b == c);
    FUZZ_CHECK(fast == perGroup);
    FUZZ_CHECK(starved == perGroup);

    // The extent from the first node and from any later one.
    netmap::GetMapDimentions(chain, fast.chain.First());
    if (nodes)
        netmap::GetMapDimentions(chain, fast.chain.At(in.U16() % nodes));

    // The steps as the client may call them, on the original chain.
    Map steps;
    steps.CopyFrom(base, nodes);
    FuzzNode* first = steps.chain.First();
    unsigned char* header = steps.list.get();
    const netmap::MapPoint offset{Number(in), Number(in)};
    netmap::MapBox box{};
    netmap::DrawCentral(chain, first, header, client, offset, &box);
    netmap::MapBox rect{Number(in), Number(in), Number(in), Number(in)};
    netmap::DrawPredisessors(chain, first, header, client, rect, in.Byte() & 1, offset);
    std::int32_t counts[netmap::kGroups] = {};
    for (auto& n : counts)
        n = Number(in);
    netmap::GetSuccessorCount(chain, first, header, counts);
    for (int k = 0; k < 3; ++k) {
        const std::int32_t columns = Number(in);
        const std::int32_t group = static_cast<std::int8_t>(in.Byte());
        netmap::DrawSuccessor(chain, first, header, columns, group, {Number(in), Number(in)});
    }
    return 0;
}
