#include "lists/model/merge_entries.h"

#include "lists/model/entry_key.h"

#include <cstring>
#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace kwil::lists::merge {

bool GeometryFits(int32_t entrySize, int32_t entriesPerNode)
{
    if (entrySize < 1 || entriesPerNode < 1)
        return false;
    // Room for every position and one terminating zero byte in the record.
    return static_cast<int64_t>(entrySize) * entriesPerNode < kHostRecordSize - kRecordPrefixSize;
}

EntryReader::EntryReader(ByteSource& source, int32_t entrySize, uint8_t* buffer, int32_t capacity)
    : source_(source), size_(entrySize), buffer_(buffer),
      capacity_(capacity / entrySize * entrySize) // whole entries only
{
}

ReadResult EntryReader::Refill()
{
    current_ = nullptr;
    if (ended_)
        return ReadResult::End;
    int32_t want = single_ ? size_ : capacity_;
    int32_t got = source_.Read(buffer_, want);
    if (got < 0 && want > size_) {
        // The piece failed somewhere; go on entry by entry from here so that
        // the entries before the bad one still come through.
        single_ = true;
        want = size_;
        got = source_.Read(buffer_, want);
    }
    if (got < 0) {
        ended_ = true;
        have_ = pos_ = 0;
        return ReadResult::Error;
    }
    have_ = got;
    pos_ = 0;
    if (got < want)
        ended_ = true; // a short read is the end of the file
    if (size_ <= have_) {
        current_ = buffer_;
        pos_ = size_;
        return ReadResult::Entry;
    }
    return ReadResult::End;
}

namespace {

// The order of an entry's first sixteen bytes as two numbers: read
// big-endian, bytes behind the first zero byte and past the compare length
// cleared. Two entries whose keys differ compare as their keys do (up to
// the first difference or a zero in both, the comparison sees exactly these
// bytes); equal keys leave the decision to the full comparison, which for
// entries of up to 16 bytes agrees. Comparing cached numbers instead of
// walking bytes through two pointers is most of the merge's speed.
struct EntryKey {
    uint64_t high, low;
};

inline EntryKey KeyOf(const uint8_t* entry, int32_t length)
{
    uint32_t words[4];
    KeyWords(entry, length, words, 4);
    return {static_cast<uint64_t>(words[0]) << 32 | words[1], static_cast<uint64_t>(words[2]) << 32 | words[3]};
}

// a before b in the merge's order: by entry, then by file number.
struct Keyed {
    EntryKey key;
    const uint8_t* entry;
    int32_t file;
};
inline int CompareKeyed(const Keyed& a, const Keyed& b, int32_t size)
{
    if (a.key.high != b.key.high)
        return a.key.high < b.key.high ? -1 : 1;
    if (a.key.low != b.key.low)
        return a.key.low < b.key.low ? -1 : 1;
    return size <= 16 ? 0 : CompareEntries(a.entry, b.entry, size);
}

// The inputs that still hold an entry, as a binary min-heap ordered by entry
// and then by file number, so that ties go to the lowest-numbered file. The
// file chosen last is kept out of the heap: only its entry changes, and the
// entries of the files in the heap stay where their readers hold them.
class HeapCandidates {
public:
    HeapCandidates(const std::vector<EntryReader*>& inputs, int32_t entrySize) : size_(entrySize)
    {
        heap_.reserve(inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            if (inputs[i]->HasEntry())
                heap_.push_back({KeyOf(inputs[i]->Entry(), size_), inputs[i]->Entry(), static_cast<int32_t>(i)});
        for (size_t i = heap_.size() / 2; i-- > 0;)
            SiftDown(i);
    }

    bool Empty() const { return heap_.empty(); }
    const Keyed& Top() const { return heap_[0]; }

    int32_t Pop()
    {
        int32_t top = heap_[0].file;
        heap_[0] = heap_.back();
        heap_.pop_back();
        if (!heap_.empty())
            SiftDown(0);
        return top;
    }

    // Puts file in and takes the smallest out, in one sift.
    int32_t Exchange(const Keyed& entry)
    {
        int32_t top = heap_[0].file;
        heap_[0] = entry;
        SiftDown(0);
        return top;
    }

private:
    bool Before(const Keyed& a, const Keyed& b) const
    {
        int c = CompareKeyed(a, b, size_);
        return c < 0 || (c == 0 && a.file < b.file);
    }

    void SiftDown(size_t at)
    {
        size_t n = heap_.size();
        Keyed moving = heap_[at];
        for (;;) {
            size_t child = 2 * at + 1;
            if (child >= n)
                break;
            if (child + 1 < n && Before(heap_[child + 1], heap_[child]))
                ++child;
            if (!Before(heap_[child], moving))
                break;
            heap_[at] = heap_[child];
            at = child;
        }
        heap_[at] = moving;
    }

    int32_t size_;
    std::vector<Keyed> heap_;
};

// The same for up to kFew inputs, without a heap: the others in a small
// array and the smallest of them found by one scan after each change. With
// so few files a scan does no more comparisons than a sift, and its choices
// are made without jumps that the processor must guess.
constexpr size_t kFew = 8;
class FewCandidates {
public:
    FewCandidates(const std::vector<EntryReader*>& inputs, int32_t entrySize) : size_(entrySize)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            if (inputs[i]->HasEntry())
                slots_[count_++] = {KeyOf(inputs[i]->Entry(), size_), inputs[i]->Entry(), static_cast<int32_t>(i)};
        FindSmallest();
    }

    bool Empty() const { return count_ == 0; }
    const Keyed& Top() const { return slots_[smallest_]; }

    int32_t Pop()
    {
        int32_t top = slots_[smallest_].file;
        slots_[smallest_] = slots_[--count_];
        FindSmallest();
        return top;
    }

    int32_t Exchange(const Keyed& entry)
    {
        int32_t top = slots_[smallest_].file;
        slots_[smallest_] = entry;
        FindSmallest();
        return top;
    }

private:
    void FindSmallest()
    {
        size_t best = 0;
        for (size_t i = 1; i < count_; ++i) {
            const Keyed& a = slots_[i];
            const Keyed& b = slots_[best];
            bool before;
            if (a.key.high == b.key.high && a.key.low == b.key.low) {
                int c = size_ <= 16 ? 0 : CompareEntries(a.entry, b.entry, size_);
                before = c < 0 || (c == 0 && a.file < b.file);
            } else {
                before = (a.key.high < b.key.high) | ((a.key.high == b.key.high) & (a.key.low < b.key.low));
            }
            best = before ? i : best;
        }
        smallest_ = best;
    }

    int32_t size_;
    Keyed slots_[kFew];
    size_t count_ = 0;
    size_t smallest_ = 0;
};

// Copies an entry as zero-terminated text: up to its first zero byte, at most
// size bytes, then one zero byte. Four bytes at a time while they hold no
// zero (the library calls for a search and a copy of a few bytes cost more
// than the copy itself).
inline void CopyEntry(uint8_t* to, const uint8_t* entry, int32_t size)
{
    int32_t i = 0;
    for (; i + 4 <= size; i += 4) {
        uint32_t word;
        std::memcpy(&word, entry + i, 4);
        if ((word - 0x01010101u) & ~word & 0x80808080u)
            break; // a zero byte in this word: byte by byte from here
        std::memcpy(to + i, &word, 4);
    }
    for (; i < size && entry[i]; ++i)
        to[i] = entry[i];
    to[i] = 0;
}

// Up to 32 inputs with entries of at most 16 bytes (the list kinds with 12-
// and 16-byte entries): the same merge as MergeWith, worked in a way the
// 32-bit processor does quickly (there it runs about three times as fast).
//
// Each file keeps a slot with the key of its current entry as four
// big-endian words (all sixteen bytes: the key alone decides) and, below
// them, its rank: the file number + 1, all ones for an exhausted file (above
// every entry, also one of sixteen 0xFF bytes). Keys with ranks never tie, and their
// order is the entries' with the lowest-numbered file first. A tree of
// selections keeps the smallest slot of every pair, of every four, and so
// on; only the file just copied changes its key, so only its path is looked
// at again.
// The tie rule is one comparison: the file chosen last goes on while its new
// entry is at most the smallest of the others (its key with rank 0 before
// theirs), else the smallest of the others, lowest-numbered on ties, follows.
struct ShortKey {
    uint32_t rank, w3, w2, w1, w0; // least significant first
};
constexpr uint32_t kSpentRank = ~0u;

// a before b, as one 160-bit subtraction whose borrow is the answer: no
// guessed jumps, five words compared in five instructions.
[[gnu::always_inline]] inline bool Before(const ShortKey& a, const ShortKey& b)
{
#if defined(__i386__) || defined(__x86_64__)
    unsigned int ignored;
    unsigned char borrow = _subborrow_u32(0, a.rank, b.rank, &ignored);
    borrow = _subborrow_u32(borrow, a.w3, b.w3, &ignored);
    borrow = _subborrow_u32(borrow, a.w2, b.w2, &ignored);
    borrow = _subborrow_u32(borrow, a.w1, b.w1, &ignored);
    borrow = _subborrow_u32(borrow, a.w0, b.w0, &ignored);
    return borrow != 0;
#else
    if (a.w0 != b.w0)
        return a.w0 < b.w0;
    if (a.w1 != b.w1)
        return a.w1 < b.w1;
    if (a.w2 != b.w2)
        return a.w2 < b.w2;
    if (a.w3 != b.w3)
        return a.w3 < b.w3;
    return a.rank < b.rank;
#endif
}

// The key words of an entry of size <= 16 bytes (KeyOf's sixteen bytes);
// *whole tells that it holds no zero byte and is exactly 12 or 16 bytes, so
// that it copies as whole words. Such an entry, the usual one, is three or
// four loads and byte swaps, inline; the others take KeyOf out of line.
void ShortKeyByBytes(const uint8_t* entry, int32_t size, ShortKey* key, bool* whole)
{
    const EntryKey general = KeyOf(entry, size);
    key->w0 = static_cast<uint32_t>(general.high >> 32);
    key->w1 = static_cast<uint32_t>(general.high);
    key->w2 = static_cast<uint32_t>(general.low >> 32);
    key->w3 = static_cast<uint32_t>(general.low);
    *whole = false;
}
// Not 0 exactly when `word` holds a zero byte.
inline uint32_t ZeroBytes(uint32_t word) { return (word - 0x01010101u) & ~word & 0x80808080u; }
[[gnu::always_inline]] inline void ShortKeyOf(const uint8_t* entry, int32_t size, ShortKey* key, bool* whole)
{
    if (size == 12 || size == 16) {
        uint32_t a, b, c, d = 0x01010101u;  // d: no zero byte when there is no fourth word
        std::memcpy(&a, entry, 4);
        std::memcpy(&b, entry + 4, 4);
        std::memcpy(&c, entry + 8, 4);
        if (size == 16)
            std::memcpy(&d, entry + 12, 4);
        if ((ZeroBytes(a) | ZeroBytes(b) | ZeroBytes(c) | ZeroBytes(d)) == 0) {
            key->w0 = __builtin_bswap32(a);
            key->w1 = __builtin_bswap32(b);
            key->w2 = __builtin_bswap32(c);
            key->w3 = size == 16 ? __builtin_bswap32(d) : 0;
            *whole = true;
            return;
        }
    }
    ShortKeyByBytes(entry, size, key, whole);
}

// One file's read-ahead as this merge walks it: the current entry and the
// last entry already read; its reader is told how far it got only when it
// must read again (or the merge ends).
struct Lane {
    const uint8_t* at;
    const uint8_t* last;
};
inline void BringLevel(EntryReader& reader, const Lane& lane, int32_t size)
{
    if (reader.HasEntry())
        reader.SkipAhead(static_cast<int32_t>((lane.at - reader.Entry()) / size));
}

// Slots 2^Depth (2 to 32); the slots past the inputs stay exhausted.
template <int Depth>
MergeOutcome MergeFewShort(const std::vector<EntryReader*>& inputs, RecordCursor& chain, int32_t entrySize,
                           int32_t entriesPerNode)
{
    constexpr unsigned kSlots = 1u << Depth;
    MergeOutcome outcome{MergeEnd::Done, 0};
    ShortKey keys[kSlots];
    bool whole[kSlots] = {};
    Lane lanes[kSlots] = {};
    const unsigned count = static_cast<unsigned>(inputs.size());
    for (unsigned i = 0; i < kSlots; ++i) {
        if (i < count && inputs[i]->HasEntry()) {
            ShortKeyOf(inputs[i]->Entry(), entrySize, &keys[i], &whole[i]);
            keys[i].rank = i + 1;
            lanes[i] = {inputs[i]->Entry(), inputs[i]->Entry() + inputs[i]->AheadCount() * entrySize};
        } else {
            keys[i] = {kSpentRank, ~0u, ~0u, ~0u, ~0u};
        }
    }
    auto smaller = [&keys](unsigned a, unsigned b) { return Before(keys[a], keys[b]) ? a : b; };
    // winners[l - 1][i]: the smallest of the 2^l slots from i * 2^l on (the
    // smaller of a pair, the smallest of four, ...), for l = 1 .. Depth - 1.
    unsigned winners[Depth > 1 ? Depth - 1 : 1][kSlots / 2];
    auto play = [&](unsigned level, unsigned i) { // level >= 1
        winners[level - 1][i] = level == 1 ? smaller(2 * i, 2 * i + 1)
                                           : smaller(winners[level - 2][2 * i], winners[level - 2][2 * i + 1]);
    };
    for (unsigned level = 1; level < Depth; ++level)
        for (unsigned i = 0; i < kSlots >> level; ++i)
            play(level, i);
    // The smallest of every slot but `file`: its sibling, the winner of the
    // pair beside it, the winner of the four beside those, ...
    auto othersSmallest = [&](unsigned file) {
        unsigned m = file ^ 1u;
#pragma GCC unroll 8
        for (unsigned level = 1; level < Depth; ++level)
            m = smaller(m, winners[level - 1][(file >> level) ^ 1u]);
        return m;
    };
    // Before the first step the lowest-numbered file with an entry counts as
    // the previous one: of equal entries the smallest slot is exactly it.
    unsigned chosen = Depth == 1 ? smaller(0, 1) : smaller(winners[Depth - 2][0], winners[Depth - 2][1]);
    unsigned others = othersSmallest(chosen);
    auto tellReaders = [&] {
        for (unsigned i = 0; i < count; ++i)
            BringLevel(*inputs[i], lanes[i], entrySize);
    };

    uint8_t* to = nullptr; // the next entry position
    int32_t left = 0;      // positions left in the current node
    for (;;) {
        if (keys[chosen].rank == kSpentRank)
            return outcome; // every file exhausted
        if (left == 0) {
            uint8_t* record = chain.NextRecord();
            if (!record) {
                tellReaders();
                outcome.end = MergeEnd::ChainFull;
                return outcome;
            }
            to = record + kRecordPrefixSize;
            left = entriesPerNode;
        }
        Lane& lane = lanes[chosen];
        if (whole[chosen]) { // CopyEntry for twelve or sixteen bytes without a zero
            if (entrySize == 12)
                std::memcpy(to, lane.at, 12);
            else
                std::memcpy(to, lane.at, 16);
            to[entrySize] = 0;
        } else {
            CopyEntry(to, lane.at, entrySize);
        }
        to += entrySize;
        --left;
        ++outcome.merged;

        // The chosen file's next entry.
        const unsigned previous = chosen;
        ShortKey next = {kSpentRank, ~0u, ~0u, ~0u, ~0u};
        bool more = lane.at < lane.last;
        if (more) {
            lane.at += entrySize;
        } else {
            EntryReader& reader = *inputs[previous];
            BringLevel(reader, lane, entrySize);
            ReadResult read = reader.Next();
            if (read == ReadResult::Error) {
                tellReaders();
                outcome.end = MergeEnd::ReadError;
                return outcome;
            }
            more = read == ReadResult::Entry;
            if (more)
                lane = {reader.Entry(), reader.Entry() + reader.AheadCount() * entrySize};
        }
        if (more) {
            ShortKeyOf(lane.at, entrySize, &next, &whole[previous]);
            next.rank = 0;
        }
        // It keeps its turn while its entry ties for the smallest (rank 0
        // before every other rank; an exhausted file's all ones before none).
        chosen = Before(next, keys[others]) ? previous : others;
        if (next.rank == 0)
            next.rank = previous + 1;
        keys[previous] = next;
#pragma GCC unroll 8
        for (unsigned level = 1; level < Depth; ++level) // its path, the only one that changes
            play(level, previous >> level);
        others = othersSmallest(chosen);
    }
}

template <class Candidates>
MergeOutcome MergeWith(const std::vector<EntryReader*>& inputs, RecordCursor& chain, int32_t entrySize,
                       int32_t entriesPerNode)
{
    MergeOutcome outcome{MergeEnd::Done, 0};
    Candidates others(inputs, entrySize);
    if (others.Empty())
        return outcome;
    // Before the first step the lowest-numbered file with an entry counts as
    // the previous one; of equal entries the order by file number yields
    // exactly that file.
    int32_t chosen = others.Pop();
    uint8_t* record = nullptr;
    int32_t position = entriesPerNode; // fetch the first node on first use
    for (;;) {
        if (position == entriesPerNode) {
            record = chain.NextRecord();
            if (!record) {
                outcome.end = MergeEnd::ChainFull;
                return outcome;
            }
            position = 0;
        }
        EntryReader& from = *inputs[static_cast<size_t>(chosen)];
        CopyEntry(record + kRecordPrefixSize + position * entrySize, from.Entry(), entrySize);
        ++outcome.merged;
        ++position;
        ReadResult read = from.Next();
        if (read == ReadResult::Error) {
            outcome.end = MergeEnd::ReadError;
            return outcome;
        }
        if (read == ReadResult::Entry) {
            // The previous file keeps its turn while its entry ties for the
            // smallest.
            Keyed next{KeyOf(from.Entry(), entrySize), from.Entry(), chosen};
            if (others.Empty() || CompareKeyed(next, others.Top(), entrySize) <= 0)
                continue;
            chosen = others.Exchange(next);
        } else {
            if (others.Empty())
                return outcome;
            chosen = others.Pop();
        }
    }
}

} // namespace

MergeOutcome MergeEntries(const std::vector<EntryReader*>& inputs, RecordCursor& chain,
                          int32_t entrySize, int32_t entriesPerNode)
{
    if (entrySize <= 16) {
        if (inputs.size() <= 2)
            return MergeFewShort<1>(inputs, chain, entrySize, entriesPerNode);
        if (inputs.size() <= 4)
            return MergeFewShort<2>(inputs, chain, entrySize, entriesPerNode);
        if (inputs.size() <= 8)
            return MergeFewShort<3>(inputs, chain, entrySize, entriesPerNode);
        if (inputs.size() <= 16)
            return MergeFewShort<4>(inputs, chain, entrySize, entriesPerNode);
        if (inputs.size() <= 32)
            return MergeFewShort<5>(inputs, chain, entrySize, entriesPerNode);
    }
    if (inputs.size() <= kFew)
        return MergeWith<FewCandidates>(inputs, chain, entrySize, entriesPerNode);
    return MergeWith<HeapCandidates>(inputs, chain, entrySize, entriesPerNode);
}

} // namespace kwil::lists::merge
