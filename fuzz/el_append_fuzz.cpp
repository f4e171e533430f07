// The EL appender: any chain collected, sorted and written as a snapshot the
// way an append does it, twice in a row over one pointer table (the first
// chain freed before the second is collected); and any base name and
// snapshot count for the file's name and index slot.
#include <algorithm>
#include <string>

#include "chain_input.h"
#include "lists/model/el_file.h"
#include "lists/model/record_chain.h"
#include "lists/model/sort_table.h"

namespace {

// The valid entries of a chain as the collection defines them, each as many
// bytes as can be read from it.
std::vector<std::string> ValidEntries(const FuzzChain& chain, kwil::lists::ListGeometry g, std::int32_t readable)
{
    std::vector<std::string> out;
    const std::int32_t positions = std::min(g.entriesPerNode, (kwil::lists::kRecordAreaSize - kwil::lists::kRecordPrefixSize) / g.entrySize);
    for (FuzzNode* n = chain.First(); n; n = n->next) {
        const std::uint8_t* record = kwil::lists::NodeRecord(n->bytes.get());
        for (std::int32_t i = 0; i < positions; ++i) {
            const std::uint8_t* e = record + kwil::lists::kRecordPrefixSize + i * g.entrySize;
            if (e[0] == 0)
                return out;
            if (e[0] > 0x20)
                out.emplace_back(reinterpret_cast<const char*>(e), static_cast<std::size_t>(readable));
        }
    }
    return out;
}

void Append(FuzzBytes& in, kwil::lists::SortPointerTable& table)
{
    FuzzChain chain;
    chain.Read(in, 12, kwil::lists::kNodeRecord - 28, 28 + kwil::lists::kRecordAreaSize, 1000);
    if (!chain.First())
        return;
    kwil::lists::ListGeometry g{};
    const std::int32_t n = kwil::lists::BuildPointerArray<FuzzNodeAccess>(chain.First(), &g, true, table);
    if (!table.current)
        return; // a kind that is no list, or too many entries: nothing written
    FUZZ_CHECK(table.terminated && n == table.filled && table.slot[n] == nullptr);
    if (n > 0) {
        // The library's comb sort exchanges exactly as the plain rule does.
        std::vector<const std::uint8_t*> plain(table.slot, table.slot + n);
        kwil::lists::CombSortPlain(plain.data(), n, std::min(g.entrySize, table.readable));
        FUZZ_CHECK(kwil::lists::CombSortList(table, g.entrySize, n) == n - 1);
        FUZZ_CHECK(std::equal(plain.begin(), plain.end(), table.slot));
    }

    std::vector<std::uint8_t> snapshot;
    const bool written = kwil::lists::WriteTableEntries(table, n, g.entrySize, true,
                                                  [&](const std::uint8_t* p, std::size_t k) {
                                                      snapshot.insert(snapshot.end(), p, p + k);
                                                      return true;
                                                  });
    FUZZ_CHECK(written);
    const std::size_t step = static_cast<std::size_t>(g.entrySize) + 1;
    FUZZ_CHECK(snapshot.size() == static_cast<std::size_t>(n) * step);

    // The snapshot holds the valid entries, each followed by a zero, in order
    // over the bytes that can be read from every entry; bytes past them zero.
    const std::int32_t readable = std::min(g.entrySize, table.readable);
    std::vector<std::string> want = ValidEntries(chain, g, readable);
    FUZZ_CHECK(want.size() == static_cast<std::size_t>(n));
    std::vector<std::string> got;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        const std::uint8_t* e = snapshot.data() + i * step;
        FUZZ_CHECK(e[g.entrySize] == 0);
        for (std::int32_t k = readable; k < g.entrySize; ++k)
            FUZZ_CHECK(e[k] == 0);
        if (i > 0)
            FUZZ_CHECK(kwil::lists::CompareEntries(e - step, e, readable) <= 0);
        got.emplace_back(reinterpret_cast<const char*>(e), static_cast<std::size_t>(readable));
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    FUZZ_CHECK(got == want);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);

    // The file's name from a base read over exactly its capacity.
    std::vector<std::uint8_t> base = in.Run();
    std::unique_ptr<char[]> field(new char[base.size() + 1]);
    if (!base.empty())
        std::memcpy(field.get(), base.data(), base.size());
    char path[kwil::lists::kElPathSize];
    std::memset(path, 0x5A, sizeof path);
    if (kwil::lists::FormatElPath(field.get(), base.size(), path)) {
        const std::size_t length = strnlen(path, sizeof path);
        FUZZ_CHECK(length < sizeof path && length >= 4);
        FUZZ_CHECK(std::memcmp(path + length - 3, ".EL", 3) == 0);
        FUZZ_CHECK(std::memcmp(path, field.get(), length - 3) == 0);
    }
    std::uint32_t slot = 0xFFFFFFFF;
    const std::int32_t count = in.I32();
    if (kwil::lists::ElIndexSlotOffset(count, &slot))
        FUZZ_CHECK(slot + 4 <= kwil::lists::kElIndexSize && slot % 4 == 0);
    std::uint8_t le[4];
    kwil::lists::PutLe32(static_cast<std::uint32_t>(count), le);
    FUZZ_CHECK(kwil::lists::GetLe32(le) == static_cast<std::uint32_t>(count));

    auto table = std::make_unique<kwil::lists::SortPointerTable>();
    Append(in, *table);
    Append(in, *table);
    return 0;
}
