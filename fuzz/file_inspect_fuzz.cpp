// The list file inspector over arbitrary files: an EL, SORT or SR file of any
// bytes with any entry size. Every offset it reports lies inside the file,
// and an SR file the builder made reads back with its index as stored.
#include <memory>

#include "fuzz_bytes.h"
#include "lists/model/file_inspect.h"
#include "lists/model/sr_file.h"
#include "../tests/common/sr_reference.h"

namespace {

using kwil::core::FileProblems;

void CheckProblems(const FileProblems& problems, std::size_t size)
{
    for (const auto& p : problems)
        FUZZ_CHECK(p.offset <= size && !p.field.empty() && !p.expected.empty());
}

std::int32_t EntrySize(FuzzBytes& in)
{
    const std::uint8_t form = in.Byte();
    if (form < 0xC0)
        return kwil::lists::kListKindSizes[form % 5].entrySize;
    return form < 0xF0 ? form - 0xC0 : in.I32(); // small, zero, negative or huge
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    const std::uint8_t which = in.Byte();
    const std::int32_t entrySize = EntrySize(in);
    // The file exactly as long as it is.
    const std::size_t length = in.Left();
    std::unique_ptr<std::uint8_t[]> file(new std::uint8_t[length ? length : 1]);
    in.Fill(file.get(), length);
    FileProblems problems;
    switch (which % 4) {
    case 0: {
        const kwil::lists::ElFile el = kwil::lists::ReadElFile(file.get(), length, entrySize, &problems);
        FUZZ_CHECK(el.used >= 0 && el.used <= 30 && el.snapshots.size() <= static_cast<std::size_t>(el.used));
        for (const auto& s : el.snapshots) {
            FUZZ_CHECK(s.begin <= s.end && s.end <= length);
            for (std::uint32_t e : s.entries)
                FUZZ_CHECK(e >= s.begin && e + static_cast<std::uint64_t>(entrySize) + 1 <= s.end);
        }
        break;
    }
    case 1: {
        const kwil::lists::SortFile sort = kwil::lists::ReadSortFile(file.get(), length, entrySize, &problems);
        for (std::uint32_t e : sort.entries)
            FUZZ_CHECK(e + static_cast<std::uint64_t>(entrySize) <= length);
        break;
    }
    case 2: {
        const kwil::lists::SrFile sr = kwil::lists::ReadSrFile(file.get(), length, &problems);
        for (const auto& item : sr.items)
            FUZZ_CHECK(item.offset + static_cast<std::uint64_t>(kwil::lists::srfile::kItemSize) <= length);
        break;
    }
    case 3: {
        // The bytes as host records: the SR file built from them reads back
        // with no index slot that differs from the rule.
        const std::vector<std::uint8_t> image = SrFileByTheRule(file.get(), length);
        const kwil::lists::SrFile sr = kwil::lists::ReadSrFile(image.data(), image.size(), &problems);
        for (int i = 0; i < 3; ++i)
            FUZZ_CHECK(sr.slots[i] == sr.expectedSlots[i]);
        FUZZ_CHECK(sr.items.size() == (image.size() - 12) / 35);
        CheckProblems(problems, image.size());
        return 0;
    }
    }
    CheckProblems(problems, length);
    return 0;
}
