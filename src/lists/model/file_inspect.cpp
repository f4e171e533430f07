/*
 * Turns the bytes of EL, SORT and SR files into tables of offsets and notes each departure from
 * the expected layout as a problem. EL snapshots and SORT files share one walk over sorted
 * entries, with a gap of 1 and of 0 bytes; the SR reader replays the index rule over the items and
 * compares the result with the stored index. The results hold offsets, not copies, so the caller
 * needs the bytes to look at an entry.
 */
#include "lists/model/file_inspect.h"

#include <cstdio>
#include <string>

#include "lists/model/record_chain.h"
#include "lists/model/el_file.h"
#include "lists/model/merge_entries.h"
#include "lists/model/sr_file.h"

namespace kwil::lists {

using kwil::core::FileProblem;
using kwil::core::FileProblems;

const KindSize kListKindSizes[5] = {{'j', 12}, {'k', 16}, {'l', 19}, {'m', 36}, {'t', 70}};

std::int32_t EntrySizeOfKind(char kind)
{
    // An unknown letter gives 0, with which ReadElFile still locates snapshots but lists no
    // entries, and ReadSortFile returns an empty result.
    ListGeometry g{};
    return GeometryOfKind(kind, true, &g) ? g.entrySize : 0;
}

namespace {

std::string Number(std::uint64_t v) { return std::to_string(v); }
std::string Hex(unsigned v)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v & 0xFFu);
    return text;
}
void Add(FileProblems* problems, std::uint64_t offset, std::string field, std::string found,
         std::string expected)
{
    // With a null list the findings are dropped and the readers' results stay the same.
    if (problems)
        problems->push_back({offset, std::move(field), std::move(found), std::move(expected)});
}

// The entries of one sorted run of whole entries, each followed by `gap`
// separator bytes: the state of each entry's first byte, the separators and
// the ascending order that the merge and the EL readers rely on.
void CheckSortedRun(const std::uint8_t* bytes, std::uint32_t begin, std::uint32_t end, std::int32_t entrySize,
                    std::int32_t gap, std::vector<std::uint32_t>* entries, FileProblems* problems)
{
    // In 64 bits: an entry size near the top of its range plus the gap
    // overflows 32.
    const std::uint64_t stride = static_cast<std::uint64_t>(entrySize) + static_cast<std::uint64_t>(gap);
    std::uint32_t at = begin;
    const std::uint8_t* previous = nullptr;
    // Needs begin <= end and a stride above 0, since the unsigned difference would wrap and a zero
    // stride would never advance. With 12-byte entries, gap 1 and the range 120 to 150, entries
    // start at 120 and 133; the 4 bytes left at 146 are reported below and not listed.
    for (; end - at >= stride; at += static_cast<std::uint32_t>(stride)) {
        const std::uint8_t* entry = bytes + at;
        entries->push_back(at);
        if (entry[0] <= 0x20)
            Add(problems, at, "entry", "first byte " + Hex(entry[0]),
                "above 0x20: only valid entries are written (0x00 would end the list, 0x01-0x20 is a blank entry)");
        for (std::int32_t g = 0; g < gap; ++g)
            if (entry[entrySize + g] != 0)
                Add(problems, at + static_cast<std::uint32_t>(entrySize + g), "separator", Hex(entry[entrySize + g]),
                    "0x00");
        // Equal neighbours pass. Each entry is compared only with the one directly before it, so
        // in A, Z, B, C just B is reported.
        if (previous && CompareEntries(previous, entry, entrySize) > 0)
            Add(problems, at, "order", "entry below the one before it", "ascending order");
        previous = entry;
    }
    if (at != end)
        Add(problems, at, "entry", Number(end - at) + " bytes", Number(stride) + " bytes: a partial entry is dropped");
}

}  // namespace

ElFile ReadElFile(const std::uint8_t* bytes, std::size_t size, std::int32_t entrySize, FileProblems* problems)
{
    ElFile file;
    if (size < kElIndexSize) {
        Add(problems, 0, "index", Number(size) + " bytes",
            "at least " + Number(kElIndexSize) + " bytes: a shorter file is refused");
        return file;
    }
    if (size > 0xFFFFFFFFu) {
        Add(problems, 0, "file", Number(size) + " bytes", "at most 4294967295 bytes: offsets are 32-bit");
        return file;
    }
    const std::uint32_t fileSize = static_cast<std::uint32_t>(size);
    for (int i = 0; i < kElIndexSlots; ++i)
        file.slots[i] = GetLe32(bytes + 4 * i);
    // Only the unbroken run of nonzero slots counts: 120, 250, 0, 400 gives 2, and slot 3 is
    // reported below.
    while (file.used < kElIndexSlots && file.slots[file.used] != 0)
        ++file.used;
    for (int i = file.used; i < kElIndexSlots; ++i)
        if (file.slots[i] != 0)
            Add(problems, 4u * i, "index slot " + Number(i), Number(file.slots[i]),
                "0: slot " + Number(file.used) + " is empty, so no later snapshot is recorded");
    // The first snapshot cannot begin inside the index. An offset equal to the previous one or to
    // the file size is accepted and makes an empty snapshot.
    std::uint32_t previous = kElIndexSize;
    for (int i = 0; i < file.used; ++i) {
        std::uint32_t begin = file.slots[i];
        if (begin < previous || begin > fileSize) {
            Add(problems, 4u * i, "index slot " + Number(i), Number(begin),
                "between " + Number(previous) + " and the file size " + Number(fileSize));
            file.used = i;  // the snapshots behind a bad slot cannot be located
            break;
        }
        previous = begin;
    }
    for (int i = 0; i < file.used; ++i) {
        ElSnapshot snapshot;
        snapshot.begin = file.slots[i];
        // The last counted snapshot runs to the end of the file, also when a bad slot cut the
        // count: slots 120 and 5000 in a 400-byte file leave one snapshot, 120 to 400. The check
        // above guarantees begin <= end here.
        snapshot.end = i + 1 < file.used ? file.slots[i + 1] : fileSize;
        if (entrySize > 0)
            CheckSortedRun(bytes, snapshot.begin, snapshot.end, entrySize, 1, &snapshot.entries, problems);
        file.snapshots.push_back(std::move(snapshot));
    }
    // This also applies when slot 0 itself was out of range and brought the count down to 0.
    if (file.used == 0 && fileSize > kElIndexSize)
        Add(problems, kElIndexSize, "snapshots", Number(fileSize - kElIndexSize) + " bytes",
            "none: the index records no snapshot");
    return file;
}

SortFile ReadSortFile(const std::uint8_t* bytes, std::size_t size, std::int32_t entrySize, FileProblems* problems)
{
    SortFile file;
    // Besides having no entries to find, a size of 0 with gap 0 would make the stride 0 and the
    // walk endless.
    if (entrySize <= 0)
        return file;
    if (size > 0xFFFFFFFFu) {
        Add(problems, 0, "file", Number(size) + " bytes", "at most 4294967295 bytes");
        return file;
    }
    CheckSortedRun(bytes, 0, static_cast<std::uint32_t>(size), entrySize, 0, &file.entries, problems);
    return file;
}

SrFile ReadSrFile(const std::uint8_t* bytes, std::size_t size, FileProblems* problems)
{
    SrFile file;
    if (size < static_cast<std::size_t>(srfile::kIndexSize)) {
        Add(problems, 0, "index", Number(size) + " bytes", "at least " + Number(srfile::kIndexSize) + " bytes");
        return file;
    }
    if (size > 0xFFFFFFFFu) {
        Add(problems, 0, "file", Number(size) + " bytes", "at most 4294967295 bytes");
        return file;
    }
    for (int i = 0; i < srfile::kIndexSlots; ++i)
        file.slots[i] = GetLe32(bytes + 4 * i);
    srfile::SrIndexRule rule;
    std::uint32_t at = srfile::kIndexSize;
    const std::uint32_t fileSize = static_cast<std::uint32_t>(size);
    for (; fileSize - at >= static_cast<std::uint32_t>(srfile::kItemSize); at += srfile::kItemSize) {
        const std::uint8_t* item = bytes + at;
        file.items.push_back({at, item[srfile::kItemType], item[srfile::kItemNumber]});
        // The rule sees every whole item in file order, also one whose type is reported just
        // below, so the expected slots are complete only after this loop.
        rule.Item(item[srfile::kItemType], at);
        if (item[srfile::kItemType] < 1 || item[srfile::kItemType] > 3)
            Add(problems, at + srfile::kItemType, "item type", Number(item[srfile::kItemType]), "1, 2 or 3");
        if (item[srfile::kItemEnd] != 0)
            Add(problems, at + srfile::kItemEnd, "item end", Hex(item[srfile::kItemEnd]), "0x00");
    }
    if (at != fileSize)
        Add(problems, at, "item", Number(fileSize - at) + " bytes", Number(srfile::kItemSize) + " bytes");
    for (int i = 0; i < srfile::kIndexSlots; ++i) {
        file.expectedSlots[i] = rule.slots[i];
        if (file.slots[i] != rule.slots[i])
            Add(problems, 4u * i, "index slot " + Number(i), Number(file.slots[i]),
                Number(rule.slots[i]) + " (from the items' types)");
    }
    return file;
}

}  // namespace kwil::lists
