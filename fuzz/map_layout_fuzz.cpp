// The map layout over arbitrary acyclic chains and header fields: the same
// chain laid out two ways (the census walk, the client's call per successor
// group) must come out byte for byte the same; closed into a ring, it must
// fail; then the separate steps with any offsets, columns and groups, and
// the map's extent from any node.
#include <algorithm>

#include "chain_input.h"
#include "map/model/map_layout_fast.h"
#include "../tests/common/map_model_calls.h"

namespace {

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
    std::unique_ptr<unsigned char[]> list{new unsigned char[kwil::map::kListSize]()};

    void CopyFrom(const Map& o, std::size_t nodes)
    {
        for (std::size_t i = 0; i < nodes; ++i)
            std::memcpy(chain.Add()->bytes.get(), o.chain.At(i)->bytes.get(), FuzzNode::kSize);
        std::memcpy(list.get(), o.list.get(), kwil::map::kListSize);
    }
    bool operator==(const Map& o) const
    {
        if (std::memcmp(list.get(), o.list.get(), kwil::map::kListSize) != 0 || chain.Size() != o.chain.Size())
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
    list[kwil::map::kListMapFlags] = in.Byte();
    list[kwil::map::kListMapFlags2] = in.Byte();
    kwil::lists::PutInt32(Number(in), list + kwil::map::kListBoxWidth);
    kwil::lists::PutInt32(Number(in), list + kwil::map::kListBoxHeight);
    const kwil::map::ClientSize client{Number(in), Number(in)};

    const std::size_t count = in.Byte() % 48;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* b = base.chain.Add()->bytes.get();
        b[kwil::map::kNodeKind] = Pick(in.Byte(), "dgghhhhx");
        const std::uint8_t cls = in.Byte();
        b[kwil::map::kNodeRecordClass] = cls < 0xF0 ? cls % 4 : cls;
        unsigned char* name = b + kwil::map::kNodeRecord + kwil::map::kRecordName;
        name[0] = Pick(in.Byte(), "(.*x");
        name[1] = Pick(in.Byte(), "BSNAFx");
        name[2] = Pick(in.Byte(), "BSNAFx");
        b[kwil::map::kNodeGroupCode] = in.Byte();
        in.Fill(b + kwil::map::kNodeBox, 4); // a box the layout may leave alone
    }
    // Long chains: copies of the last node (long lanes and arrays).
    const std::size_t repeat = count ? in.U16() % 1500 : 0;
    for (std::size_t i = 0; i < repeat; ++i) {
        const unsigned char* last = base.chain.At(base.chain.Size() - 1)->bytes.get();
        std::memcpy(base.chain.Add()->bytes.get(), last, FuzzNode::kSize);
    }
    const std::size_t nodes = base.chain.Size();

    // Both forms of placing lane (64-bit code places with one, 32-bit code
    // with the other), the members logged in lanes, and the layout as
    // shipped, whose arrays are sized by the last input's layout (a longer
    // chain outgrows them and takes the lanes), against the per-group calls.
    Map fast, top, shipped, perGroup;
    fast.CopyFrom(base, nodes);
    top.CopyFrom(base, nodes);
    shipped.CopyFrom(base, nodes);
    perGroup.CopyFrom(base, nodes);
    const std::int32_t a = kwil::map::fast::LayOutMap<FuzzNodeAccess, kwil::map::fast::PairLane>(
        fast.chain.First(), fast.list.get(), client, nullptr);
    const std::int32_t b = kwil::map::fast::LayOutMap<FuzzNodeAccess, kwil::map::fast::TopLane>(
        top.chain.First(), top.list.get(), client, nullptr);
    const std::int32_t d = kwil::map::STDGraphicMap<FuzzNodeAccess>(shipped.chain.First(), shipped.list.get(), client);
    const std::int32_t c = MapGroupByGroup<FuzzNodeAccess>(perGroup.chain.First(), perGroup.list.get(), client);
    FUZZ_CHECK(a == c && b == c && d == c);
    FUZZ_CHECK(fast == perGroup);
    FUZZ_CHECK(top == perGroup);
    FUZZ_CHECK(shipped == perGroup);

    // The same chain closed into a ring (its last node linked back to any
    // node): the layout as shipped fails, twice over (the second time with
    // arrays sized by a layout, which the ring runs full), and so does the
    // extent; the sanitizers watch the walks end.
    if (nodes && (in.Byte() & 1)) {
        Map ring;
        ring.CopyFrom(base, nodes);
        ring.chain.At(nodes - 1)->next = ring.chain.At(in.U16() % nodes);
        for (int i = 0; i < 2; ++i)
            FUZZ_CHECK(kwil::map::STDGraphicMap<FuzzNodeAccess>(ring.chain.First(), ring.list.get(), client) == 0);
        FUZZ_CHECK(kwil::map::GetMapDimentions<FuzzNodeAccess>(ring.chain.First()) == 0);
    }

    // The extent from the first node and from any later one.
    kwil::map::GetMapDimentions<FuzzNodeAccess>(fast.chain.First());
    if (nodes)
        kwil::map::GetMapDimentions<FuzzNodeAccess>(fast.chain.At(in.U16() % nodes));

    // The steps as the client may call them, on the original chain.
    Map steps;
    steps.CopyFrom(base, nodes);
    FuzzNode* first = steps.chain.First();
    unsigned char* header = steps.list.get();
    const kwil::map::MapPoint offset{Number(in), Number(in)};
    kwil::map::MapBox box{};
    kwil::map::DrawCentral<FuzzNodeAccess>(first, header, client, offset, &box);
    kwil::map::MapBox rect{Number(in), Number(in), Number(in), Number(in)};
    kwil::map::DrawPredisessors<FuzzNodeAccess>(first, header, client, rect, in.Byte() & 1, offset);
    std::int32_t counts[kwil::map::kGroups] = {};
    for (auto& n : counts)
        n = Number(in);
    kwil::map::GetSuccessorCount<FuzzNodeAccess>(first, header, counts);
    for (int k = 0; k < 3; ++k) {
        const std::int32_t columns = Number(in);
        const std::int32_t group = static_cast<std::int8_t>(in.Byte());
        kwil::map::DrawSuccessor<FuzzNodeAccess>(first, header, columns, group, {Number(in), Number(in)});
    }
    return 0;
}
