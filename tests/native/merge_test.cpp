// The merge of sort files over in-memory files and an in-memory chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../common/list_file_rules.h"
#include "lists/model/merge_entries.h"

using namespace kwil::lists;
using namespace kwil::lists::merge;

namespace {

// An input file in memory. A read that covers byte failAt fails; every read
// is logged with the file's number.
class MemoryFile : public ByteSource {
public:
    MemoryFile(std::vector<uint8_t> bytes, int number, std::vector<int>* log, int64_t failAt = -1)
        : bytes_(std::move(bytes)), number_(number), log_(log), failAt_(failAt) {}

    int32_t Read(uint8_t* into, int32_t count) override
    {
        if (log_)
            log_->push_back(number_);
        int64_t left = static_cast<int64_t>(bytes_.size()) - pos_;
        int32_t n = static_cast<int32_t>(std::min<int64_t>(count, left));
        if (failAt_ >= pos_ && failAt_ < pos_ + n)
            return -1;
        if (n > 0)
            std::memcpy(into, bytes_.data() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }

private:
    std::vector<uint8_t> bytes_;
    int number_;
    std::vector<int>* log_;
    int64_t failAt_;
    int64_t pos_ = 0;
};

// A chain of nodes, each record exactly the 80 host bytes (so that the
// sanitizer sees a write past one), prefilled with '.'.
class MemoryChain : public RecordCursor {
public:
    explicit MemoryChain(int nodes)
    {
        for (int i = 0; i < nodes; ++i)
            records_.push_back(std::make_unique<std::vector<uint8_t>>(kHostRecordSize, '.'));
    }
    uint8_t* NextRecord() override
    {
        if (next_ >= records_.size())
            return nullptr;
        return records_[next_++]->data();
    }
    std::string Record(size_t i) const { return std::string(records_[i]->begin(), records_[i]->end()); }
    size_t Fetched() const { return next_; }

private:
    std::vector<std::unique_ptr<std::vector<uint8_t>>> records_;
    size_t next_ = 0;
};

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Files, readers and their buffers for one merge.
struct Inputs {
    Inputs(const std::vector<std::string>& files, int32_t entrySize, int32_t capacity,
           std::vector<int>* log = nullptr, std::vector<int64_t> failAt = {})
    {
        for (size_t i = 0; i < files.size(); ++i) {
            sources.push_back(std::make_unique<MemoryFile>(Bytes(files[i]), static_cast<int>(i), log,
                                                          i < failAt.size() ? failAt[i] : -1));
            buffers.push_back(std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(capacity)));
            readers.push_back(std::make_unique<EntryReader>(*sources.back(), entrySize, buffers.back()->data(), capacity));
            first.push_back(readers.back()->Next());
            list.push_back(readers.back().get());
        }
    }
    std::vector<std::unique_ptr<MemoryFile>> sources;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> buffers;
    std::vector<std::unique_ptr<EntryReader>> readers;
    std::vector<ReadResult> first;
    std::vector<EntryReader*> list;
};

// A SORT file of these entries in the merge's order.
std::string SortedFile(std::vector<std::string> entries, int32_t size)
{
    std::sort(entries.begin(), entries.end(), [size](const std::string& a, const std::string& b) {
        return CompareEntries(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<const uint8_t*>(b.data()), size) < 0;
    });
    std::string file;
    for (auto& e : entries)
        file += e;
    return file;
}

// Entries of a record as written: the 80 bytes with '.' where untouched.
std::string Entries(const MemoryChain& chain, size_t node, int32_t size, int32_t perNode)
{
    return chain.Record(node).substr(kRecordPrefixSize, static_cast<size_t>(size * perNode + 1));
}

} // namespace

TEST(CompareEntries, Cases)
{
    struct { const char* a; const char* b; int length; int sign; } cases[] = {
        {"ABC", "ABC", 3, 0},
        {"ABC", "ABD", 3, -1},
        {"ABD", "ABC", 3, 1},
        {"ABC", "ABD", 2, 0},      // only the given length counts
        {"abc", "ABC", 3, 1},      // case sensitive
        {"\x80", "A", 1, 1},       // bytes are unsigned
        {"AB\0X", "AB\0Y", 4, 0},  // a zero in both ends the comparison
        {"AB\0X", "ABCX", 4, -1},  // a zero in one is a difference
    };
    for (auto& c : cases) {
        int r = CompareEntries(reinterpret_cast<const uint8_t*>(c.a), reinterpret_cast<const uint8_t*>(c.b), c.length);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST(CompareEntries, AgreesWithByteByByteOnRandomEntries)
{
    // Word-wise comparison against the plain rule, over bytes that stress
    // it: zeros, 0x01, 0x80 and 0xFF, lengths across word boundaries.
    auto plain = [](const uint8_t* a, const uint8_t* b, int n) {
        for (int i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return a[i] < b[i] ? -1 : 1;
            if (a[i] == 0)
                return 0;
        }
        return 0;
    };
    const uint8_t alphabet[] = {0x00, 0x01, 0x41, 0x80, 0xFF};
    std::mt19937 random(1);
    for (int round = 0; round < 20000; ++round) {
        uint8_t a[16], b[16];
        int n = static_cast<int>(random() % 14);
        for (int i = 0; i < 16; ++i) {
            a[i] = alphabet[random() % 5];
            b[i] = random() % 3 ? a[i] : alphabet[random() % 5];
        }
        int r = CompareEntries(a, b, n);
        ASSERT_EQ((r > 0) - (r < 0), plain(a, b, n)) << "round " << round;
    }
}

TEST(GeometryFits, EveryListKindFitsAndOversizeIsRefused)
{
    struct { int32_t size, perNode; bool fits; } cases[] = {
        {12, 6, true}, {16, 4, true}, {19, 3, true}, {36, 2, true}, {70, 1, true},
        {75, 1, true},   // the terminator takes the record's last byte
        {76, 1, false}, {38, 2, false}, {0, 6, false}, {12, 0, false}, {-12, 6, false},
        {0x7FFFFFFF, 2, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(GeometryFits(c.size, c.perNode), c.fits) << c.size << " x " << c.perNode;
}

TEST(MergeEntries, OneFileFillsNodesInOrderAndEndsTheList)
{
    // Seven 12-byte entries, six to a node: the first node full, then one
    // entry in the second node and a zero byte where the second would begin.
    std::string file;
    for (int i = 0; i < 7; ++i)
        file += "ENTRY-" + std::string(1, char('A' + i)) + "-ABCD";
    Inputs in({file}, 12, 4096);
    MemoryChain chain(3);
    MergeOutcome out = MergeEntries(in.list, chain, 12, 6);
    EXPECT_EQ(out.end, MergeEnd::Done);
    EXPECT_EQ(out.merged, 7);
    EXPECT_EQ(Entries(chain, 0, 12, 6), file.substr(0, 72) + std::string(1, '\0'));
    EXPECT_EQ(chain.Record(0).substr(0, 4), "....");                 // the prefix is not touched
    EXPECT_EQ(chain.Record(0).substr(77), "...");                    // nor the record behind the terminator
    EXPECT_EQ(chain.Record(1).substr(4, 13), file.substr(72) + std::string(1, '\0'));
    EXPECT_EQ(chain.Record(1).substr(17), std::string(63, '.'));     // the rest of the second position stays
    EXPECT_EQ(chain.Fetched(), 2u);                                  // the third node is never reached
}

TEST(MergeEntries, AscendingOrderAcrossFilesWithEmptyAndPartialFiles)
{
    // File 1 is empty; file 2 ends with half an entry, which is dropped.
    Inputs in({"AAAACCCCEEEE", "", "BBBBDDDDFF"}, 4, 4096);
    EXPECT_EQ(in.first[1], ReadResult::End);
    MemoryChain chain(2);
    MergeOutcome out = MergeEntries(in.list, chain, 4, 3);
    EXPECT_EQ(out.merged, 5);
    EXPECT_EQ(Entries(chain, 0, 4, 3), std::string("AAAABBBBCCCC") + '\0');
    EXPECT_EQ(chain.Record(1).substr(4, 9), std::string("DDDDEEEE") + '\0');
}

TEST(MergeEntries, ZeroByteInsideAnEntryEndsItsCopy)
{
    Inputs in({std::string("AB\0D", 4) + "EFGH"}, 4, 4096);
    MemoryChain chain(1);
    MergeEntries(in.list, chain, 4, 3);
    // "AB" and its zero; the position's fourth byte keeps its old value.
    EXPECT_EQ(Entries(chain, 0, 4, 3), std::string("AB\0.EFGH\0....", 13));
}

TEST(MergeEntries, PreviousFileKeepsItsTurnOnATie)
{
    // File 1 supplies A, then its B ties with file 0's B: file 1 goes on
    // while it ties, so both its Bs come before file 0's (read order shows it).
    std::vector<int> log;
    Inputs in({"BB", "ABB"}, 1, 1, &log);
    log.clear();
    MemoryChain chain(1);
    MergeOutcome out = MergeEntries(in.list, chain, 1, 6);
    EXPECT_EQ(out.merged, 5);
    EXPECT_EQ(Entries(chain, 0, 1, 6).substr(0, 6), std::string("ABBBB\0", 6));
    // Reads after the first entries: file 1 three times (B, B, end), then file 0 (B, end).
    EXPECT_EQ(log, (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST(MergeEntries, LowestNumberedFileWinsATieWhenThePreviousIsNotAmongThem)
{
    // After C from file 2, files 0 and 1 tie with D: file 0 supplies first.
    std::vector<int> log;
    Inputs in({"D", "D", "CE"}, 1, 1, &log);
    log.clear();
    MemoryChain chain(1);
    MergeEntries(in.list, chain, 1, 6);
    EXPECT_EQ(Entries(chain, 0, 1, 6).substr(0, 5), std::string("CDDE\0", 5));
    EXPECT_EQ(log, (std::vector<int>{2, 0, 1, 2}));
}

TEST(MergeEntries, ReadErrorEndsTheMergeBehindTheChosenEntry)
{
    // File 0 holds B and then an unreadable entry; file 1 holds A, B, C.
    // Read ahead in one piece or entry by entry, the error comes at that entry.
    for (int32_t capacity : {1, 4096}) {
        Inputs in({"BX", "ABC"}, 1, capacity, nullptr, {1});
        MemoryChain chain(1);
        MergeOutcome out = MergeEntries(in.list, chain, 1, 6);
        EXPECT_EQ(out.end, MergeEnd::ReadError) << capacity;
        // A (1), B (1, keeps its turn), then C is above file 0's B: B (0),
        // whose next read fails.
        EXPECT_EQ(out.merged, 3) << capacity;
        EXPECT_EQ(Entries(chain, 0, 1, 6).substr(0, 4), std::string("ABB\0", 4)) << capacity;
    }
}

TEST(MergeEntries, FirstReadErrorIsReportedByTheReader)
{
    Inputs in({"ABCD"}, 2, 4096, nullptr, {0});
    EXPECT_EQ(in.first[0], ReadResult::Error);
    EXPECT_FALSE(in.readers[0]->HasEntry());
}

TEST(MergeEntries, ShortChainStopsBeforeWritingPastItsLastNode)
{
    Inputs in({"AABBCCDDEE"}, 2, 4096);
    MemoryChain chain(1);
    MergeOutcome out = MergeEntries(in.list, chain, 2, 3);
    EXPECT_EQ(out.end, MergeEnd::ChainFull);
    EXPECT_EQ(out.merged, 3);
    EXPECT_EQ(Entries(chain, 0, 2, 3), std::string("AABBCC\0", 7));
}

TEST(MergeEntries, NoInputsOrOnlyEmptyFilesWriteNothing)
{
    Inputs none({}, 12, 4096);
    Inputs empty({"", "short"}, 12, 4096);
    for (Inputs* in : {&none, &empty}) {
        MemoryChain chain(1);
        MergeOutcome out = MergeEntries(in->list, chain, 12, 6);
        EXPECT_EQ(out.end, MergeEnd::Done);
        EXPECT_EQ(out.merged, 0);
        EXPECT_EQ(chain.Fetched(), 0u);
    }
}

namespace {
// The merge as the file format describes it: one entry per read, every step
// scanning all files, the previous file keeping its turn on a tie.
std::string ReferenceMerge(const std::vector<std::string>& files, int32_t size, int64_t failAt0)
{
    std::vector<size_t> pos(files.size(), 0);
    std::vector<bool> live(files.size());
    auto readNext = [&](size_t f, bool& error) {
        error = false;
        if (f == 0 && failAt0 >= 0 && static_cast<int64_t>(pos[f]) <= failAt0 && failAt0 < static_cast<int64_t>(pos[f] + size) &&
            failAt0 < static_cast<int64_t>(files[0].size())) {
            error = true;
            return;
        }
        live[f] = pos[f] + static_cast<size_t>(size) <= files[f].size();
    };
    for (size_t f = 0; f < files.size(); ++f) {
        bool e;
        readNext(f, e);
        if (e)
            return "first-read-error";
    }
    auto at = [&](size_t f) { return reinterpret_cast<const uint8_t*>(files[f].data() + pos[f]); };
    size_t previous = 0;
    while (previous < files.size() && !live[previous])
        ++previous;
    std::string out;
    for (;;) {
        long best = -1;
        for (size_t f = 0; f < files.size(); ++f) {
            if (!live[f])
                continue;
            if (best < 0) { best = static_cast<long>(f); continue; }
            int c = CompareEntries(at(f), at(static_cast<size_t>(best)), size);
            if (c < 0 || (c == 0 && f == previous))
                best = static_cast<long>(f);
        }
        if (best < 0)
            break;
        size_t b = static_cast<size_t>(best);
        std::string entry(files[b].data() + pos[b], static_cast<size_t>(size));
        out += entry.substr(0, entry.find('\0')) + '|';
        previous = b;
        pos[b] += static_cast<size_t>(size);
        bool e;
        readNext(b, e);
        if (e)
            return out + "error";
    }
    return out;
}
} // namespace

TEST(MergeEntries, ReadAheadMatchesEntryByEntryMergeOnRandomFiles)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        int32_t size = 1 + static_cast<int32_t>(random() % 5);
        size_t count = 1 + random() % 6;
        std::vector<std::string> files(count);
        for (auto& f : files) {
            std::vector<std::string> entries(random() % 12);
            for (auto& e : entries) {
                for (int32_t i = 0; i < size; ++i)
                    e += "\0AB"[random() % 3]; // few letters: many ties, some zeros
            }
            f = SortedFile(entries, size);
            if (random() % 4 == 0)
                f += std::string(static_cast<size_t>(random() % static_cast<unsigned>(size)), 'Z');
        }
        int64_t failAt = random() % 3 == 0 && !files[0].empty() ? static_cast<int64_t>(random() % files[0].size()) : -1;
        std::string expected = ReferenceMerge(files, size, failAt);
        for (int32_t capacity : {size, size * 3, 4096}) {
            Inputs in(files, size, capacity, nullptr, {failAt});
            std::string got;
            if (in.first[0] == ReadResult::Error) {
                got = "first-read-error";
            } else {
                MemoryChain chain(80);
                MergeOutcome out = MergeEntries(in.list, chain, size, 3);
                // Read the entries back from the chain.
                for (int64_t i = 0; i < out.merged; ++i) {
                    std::string rec = chain.Record(static_cast<size_t>(i / 3));
                    std::string pos = rec.substr(static_cast<size_t>(kRecordPrefixSize + (i % 3) * size), static_cast<size_t>(size));
                    got += pos.substr(0, pos.find('\0')) + '|';
                }
                if (out.end == MergeEnd::ReadError)
                    got += "error";
            }
            ASSERT_EQ(got, expected) << "round " << round << " capacity " << capacity;
        }
    }
}

TEST(MergeEntries, ChainsMatchThePlainMergeByteForByte)
{
    // The list geometries and more, with entries that share long prefixes,
    // hold zero bytes early and late, differ only past the eighth byte, or
    // are equal; from one file to more than eight, sorted or not.
    struct Geometry { int32_t size, perNode; };
    const Geometry geometries[] = {{12, 6}, {16, 4}, {19, 3}, {36, 2}, {8, 9}, {9, 7}, {1, 75}, {7, 10}};
    std::mt19937 random(29);
    for (int round = 0; round < 400; ++round) {
        Geometry g = geometries[round % 8];
        size_t count = 1 + random() % (round % 3 == 0 ? 12 : 5);
        std::vector<std::string> files(count);
        for (auto& f : files) {
            std::vector<std::string> entries(random() % 40);
            for (auto& e : entries) {
                e.assign(static_cast<size_t>(g.size), 'P');
                for (int32_t i = 0; i < g.size; ++i) {
                    unsigned r = random() % 16;
                    if (r < 3 && i > 5) // the shared prefix ends anywhere, mostly late
                        e[static_cast<size_t>(i)] = "AB\0"[r];
                    else if (r == 3)
                        e[static_cast<size_t>(i)] = static_cast<char>(random() % 256);
                }
            }
            if (random() % 4) // most files sorted, as the merge expects; some not
                std::sort(entries.begin(), entries.end(), [&](const std::string& a, const std::string& b) {
                    return plain::CompareEntries(reinterpret_cast<const unsigned char*>(a.data()),
                                                 reinterpret_cast<const unsigned char*>(b.data()), g.size) < 0;
                });
            for (auto& e : entries)
                f += e;
        }
        std::vector<std::string> want;
        size_t merged = plain::Merge(files, g.size, g.perNode, want);
        int32_t capacity = g.size * static_cast<int32_t>(1 + random() % 5);
        Inputs in(files, g.size, capacity);
        int nodes = static_cast<int>(want.size()) + 1;
        MemoryChain chain(nodes);
        MergeOutcome out = MergeEntries(in.list, chain, g.size, g.perNode);
        ASSERT_EQ(out.end, MergeEnd::Done) << round;
        ASSERT_EQ(out.merged, static_cast<int64_t>(merged)) << round;
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(chain.Record(i), want[i].substr(0, kHostRecordSize)) << "round " << round << " node " << i;
        EXPECT_EQ(chain.Record(want.size()), std::string(kHostRecordSize, '.')) << round;
    }
}

TEST(MergeEntries, ShortEntriesOfEdgeBytesMatchTheEntryByEntryMerge)
{
    // Entries of up to sixteen bytes made of the values at the edges of a
    // key word (zero, 0x01, 0x7F, 0x80, 0xFE, 0xFF; all 0xFF bytes sort as
    // high as a file can), long shared prefixes and many equal entries,
    // one to eight files (to 32 in every fifth round), some ending
    // mid-entry, file 0 sometimes failing to read, read ahead in pieces of
    // any size: the entries, and where a read error ends them, are the
    // entry-by-entry merge's; without an error the records are the plain
    // merge's byte for byte.
    const char edges[] = {'\0', '\x01', '\x7F', '\x80', '\xFE', '\xFF'};
    const int32_t sizes[] = {1, 4, 11, 12, 13, 16};
    std::mt19937 random(41);
    for (int round = 0; round < 1200; ++round) {
        const int32_t size = sizes[round % 6];
        const int32_t perNode = size == 16 ? 4 : size == 13 ? 5 : size >= 11 ? 6 : size == 4 ? 18 : 75;
        std::vector<std::string> files(1 + random() % (round % 5 == 0 ? 32 : 8));
        for (auto& f : files) {
            std::string base(static_cast<size_t>(size), '\xFF'); // a third of the files: all 0xFF
            if (random() % 3)
                for (auto& c : base)
                    c = random() % 3 ? '\xFF' : edges[random() % 6];
            std::vector<std::string> entries(random() % 24);
            for (auto& e : entries) {
                e = base;
                if (random() % 3) // else the entry is the file's base
                    for (int32_t i = static_cast<int32_t>(random() % static_cast<unsigned>(size)); i < size; ++i)
                        e[static_cast<size_t>(i)] = edges[random() % 6];
            }
            f = SortedFile(entries, size);
            if (random() % 5 == 0)
                f += std::string(static_cast<size_t>(random() % static_cast<unsigned>(size)), '\xFF');
        }
        const int64_t failAt = random() % 4 == 0 && !files[0].empty() ? static_cast<int64_t>(random() % files[0].size()) : -1;
        const std::string expected = ReferenceMerge(files, size, failAt);
        std::vector<std::string> records;
        plain::Merge(files, size, perNode, records);
        for (int32_t capacity : {size, size * static_cast<int32_t>(2 + random() % 6), 4096}) {
            Inputs in(files, size, capacity, nullptr, {failAt});
            if (in.first[0] == ReadResult::Error) {
                ASSERT_EQ(expected, "first-read-error") << "round " << round;
                continue;
            }
            MemoryChain chain(static_cast<int>(records.size()) + 1);
            MergeOutcome out = MergeEntries(in.list, chain, size, perNode);
            std::string got;
            for (int64_t i = 0; i < out.merged; ++i) {
                std::string pos = chain.Record(static_cast<size_t>(i / perNode))
                                      .substr(static_cast<size_t>(kRecordPrefixSize + (i % perNode) * size), static_cast<size_t>(size));
                got += pos.substr(0, pos.find('\0')) + '|';
            }
            if (out.end == MergeEnd::ReadError)
                got += "error";
            ASSERT_EQ(got, expected) << "round " << round << " capacity " << capacity;
            if (failAt < 0) {
                ASSERT_EQ(out.end, MergeEnd::Done) << round;
                for (size_t i = 0; i < records.size(); ++i)
                    ASSERT_EQ(chain.Record(i), records[i].substr(0, kHostRecordSize)) << "round " << round << " node " << i;
            }
        }
    }
}

TEST(MergeEntries, ChainFullLeavesEveryReaderAtItsNextEntry)
{
    // Four files of twelve-byte entries read ahead in one piece; the chain
    // ends after five entries. Each reader then stands at the entry it would
    // give next, so that nothing read ahead counts as merged.
    auto e = [](char c) { return std::string(12, c); };
    Inputs in({e('A') + e('E') + e('I'), e('B') + e('F') + e('J'), e('C') + e('G') + e('K'), e('D') + e('H') + e('L')},
              12, 4096);
    MemoryChain chain(1);
    MergeOutcome out = MergeEntries(in.list, chain, 12, 5);
    EXPECT_EQ(out.end, MergeEnd::ChainFull);
    EXPECT_EQ(out.merged, 5);
    const char next[] = {'I', 'F', 'G', 'H'};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(in.readers[i]->HasEntry()) << i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.readers[i]->Entry()), 12), e(next[i])) << i;
        // and goes on from there: file 0 was at its last entry.
        EXPECT_EQ(in.readers[i]->Next(), i == 0 ? ReadResult::End : ReadResult::Entry) << i;
        if (i > 0) {
            EXPECT_EQ(in.readers[i]->Entry()[0], next[i] + 4) << i;
        }
    }
}

TEST(MergeEntries, AnExhaustedFileNeverComesBeforeAll0xFFBytes)
{
    // An entry of all 0xFF bytes is the largest there is, yet an exhausted
    // file stays behind it: file 0 ends after its first entry, while the
    // smallest entry of the others is exactly that one. For both entry
    // sizes that are merged by whole words.
    for (int32_t size : {12, 16}) {
        const int32_t perNode = size == 12 ? 6 : 4;
        const std::string top(static_cast<size_t>(size), '\xFF');
        const std::string first(static_cast<size_t>(size), 'A');
        Inputs in({first, top, "", top + top}, size, 4096);
        MemoryChain chain(2);
        MergeOutcome out = MergeEntries(in.list, chain, size, perNode);
        EXPECT_EQ(out.end, MergeEnd::Done) << size;
        EXPECT_EQ(out.merged, 4) << size;
        EXPECT_EQ(Entries(chain, 0, size, perNode).substr(0, 4 * static_cast<size_t>(size) + 1),
                  first + top + top + top + std::string(1, '\0'))
            << size;
    }
}
