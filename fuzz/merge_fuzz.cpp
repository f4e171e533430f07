// The merge over arbitrary sort files: any geometry that fits a record, up to
// 36 files of any bytes (sorted or not, ending mid-entry, failing to read
// from some offset on), any read-ahead size and a chain of any length. The
// chain is compared byte for byte with a plain step-by-step merge.
#include <memory>
#include <vector>

#include "fuzz_bytes.h"
#include "lists/model/merge_entries.h"

namespace {

// A file in memory that fails every read reaching past failAt.
class MemorySource : public kwil::lists::merge::ByteSource {
public:
    MemorySource(const std::vector<std::uint8_t>& bytes, std::size_t failAt) : bytes_(bytes), failAt_(failAt) {}
    std::int32_t Read(std::uint8_t* into, std::int32_t count) override
    {
        FUZZ_CHECK(count > 0);
        if (pos_ + static_cast<std::size_t>(count) > failAt_ && pos_ + 1 <= bytes_.size())
            return -1;
        std::size_t n = bytes_.size() - pos_ < static_cast<std::size_t>(count) ? bytes_.size() - pos_
                                                                              : static_cast<std::size_t>(count);
        if (n)
            std::memcpy(into, bytes_.data() + pos_, n);
        pos_ += n;
        return static_cast<std::int32_t>(n);
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t failAt_;
    std::size_t pos_ = 0;
};

// Host records allocated one by one at their exact size.
class Records : public kwil::lists::merge::RecordCursor {
public:
    explicit Records(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            records_.emplace_back(new std::uint8_t[kwil::lists::kHostRecordSize]);
            std::memset(records_.back().get(), 0xA5, kwil::lists::kHostRecordSize);
        }
    }
    std::uint8_t* NextRecord() override { return next_ < records_.size() ? records_[next_++].get() : nullptr; }
    std::uint8_t* At(std::size_t i) { return records_[i].get(); }
    std::size_t Size() const { return records_.size(); }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> records_;
    std::size_t next_ = 0;
};

struct File {
    std::vector<std::uint8_t> bytes;
    std::size_t failAt;
};

// The merge step by step: every whole entry before the first failing read,
// smallest first, the previous file keeping its turn on a tie.
kwil::lists::merge::MergeOutcome Reference(const std::vector<File>& files, Records& chain, std::int32_t size, std::int32_t perNode)
{
    struct Head {
        std::size_t at;  // offset of the current entry
        bool live;
    };
    const auto entryOk = [&](const File& f, std::size_t at) { return at + size <= f.bytes.size(); };
    const auto readOk = [&](const File& f, std::size_t at) { return at + size <= f.failAt || at >= f.bytes.size(); };
    std::vector<Head> heads;
    for (const File& f : files)
        heads.push_back({0, entryOk(f, 0)});
    kwil::lists::merge::MergeOutcome out{kwil::lists::merge::MergeEnd::Done, 0};
    std::size_t previous = files.size();
    std::uint8_t* record = nullptr;
    std::int32_t position = perNode;
    for (;;) {
        std::size_t pick = files.size();
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!heads[i].live)
                continue;
            if (pick == files.size() ||
                kwil::lists::CompareEntries(&files[i].bytes[heads[i].at], &files[pick].bytes[heads[pick].at], size) < 0)
                pick = i;
        }
        if (pick == files.size())
            return out;
        if (previous < files.size() && heads[previous].live &&
            kwil::lists::CompareEntries(&files[previous].bytes[heads[previous].at], &files[pick].bytes[heads[pick].at],
                                  size) == 0)
            pick = previous;
        if (position == perNode) {
            record = chain.NextRecord();
            if (!record) {
                out.end = kwil::lists::merge::MergeEnd::ChainFull;
                return out;
            }
            position = 0;
        }
        const std::uint8_t* entry = &files[pick].bytes[heads[pick].at];
        std::uint8_t* to = record + kwil::lists::kRecordPrefixSize + position * size;
        std::int32_t i = 0;
        for (; i < size && entry[i]; ++i)
            to[i] = entry[i];
        to[i] = 0;
        ++out.merged;
        ++position;
        previous = pick;
        Head& h = heads[pick];
        h.at += size;
        if (!readOk(files[pick], h.at)) {
            out.end = kwil::lists::merge::MergeEnd::ReadError;
            return out;
        }
        h.live = entryOk(files[pick], h.at);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    const std::int32_t entrySize = 1 + in.Byte() % 76;
    const std::int32_t perNode = 1 + in.Byte() % 76;
    if (!kwil::lists::merge::GeometryFits(entrySize, perNode))
        return 0;
    const std::int32_t capacity = entrySize + in.Byte() % 200;
    const std::size_t nodes = in.Byte() % 32;
    // Entries of up to 16 bytes from up to 32 files are merged by a tree of
    // selections; longer ones from up to 8 files by a scan, past that by a
    // heap, as are short ones from more than 32 files.
    const std::size_t fileCount = 1 + in.Byte() % 36;
    std::vector<File> files(fileCount);
    for (File& f : files) {
        const std::uint8_t fail = in.Byte();
        f.bytes = in.Run();
        f.failAt = fail == 0 ? SIZE_MAX : fail - 1u;
    }

    // Readers moved to their first entry as the binding does; a first read
    // that fails refuses the merge before anything is written.
    std::vector<std::unique_ptr<MemorySource>> sources;
    std::vector<std::unique_ptr<std::uint8_t[]>> buffers;
    std::vector<std::unique_ptr<kwil::lists::merge::EntryReader>> readers;
    std::vector<kwil::lists::merge::EntryReader*> inputs;
    for (const File& f : files) {
        sources.push_back(std::make_unique<MemorySource>(f.bytes, f.failAt));
        buffers.emplace_back(new std::uint8_t[capacity]);
        readers.push_back(std::make_unique<kwil::lists::merge::EntryReader>(*sources.back(), entrySize, buffers.back().get(),
                                                               capacity));
        if (readers.back()->Next() == kwil::lists::merge::ReadResult::Error)
            return 0;
        inputs.push_back(readers.back().get());
    }

    Records chain(nodes), expected(nodes);
    const kwil::lists::merge::MergeOutcome got = kwil::lists::merge::MergeEntries(inputs, chain, entrySize, perNode);
    const kwil::lists::merge::MergeOutcome want = Reference(files, expected, entrySize, perNode);
    FUZZ_CHECK(got.end == want.end);
    FUZZ_CHECK(got.merged == want.merged);
    for (std::size_t i = 0; i < nodes; ++i)
        FUZZ_CHECK(std::memcmp(chain.At(i), expected.At(i), kwil::lists::kHostRecordSize) == 0);

    // A merge that ran to its end took every whole entry of every file.
    std::int64_t entries = 0;
    for (const File& f : files)
        entries += static_cast<std::int64_t>(f.bytes.size()) / entrySize;
    if (want.end == kwil::lists::merge::MergeEnd::Done)
        FUZZ_CHECK(got.merged == entries);
    return 0;
}
