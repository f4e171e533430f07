#include "lists/model/merge_entries.h"

#include <cstring>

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

// Up to four bytes as a big-endian number, cleared from the first zero
// byte on; *ended tells whether that zero byte was met. Worked in 32 bits:
// the library runs as a 32-bit program, where that is half the work.
inline uint32_t KeyWord(const uint8_t* bytes, int32_t n, bool* ended)
{
    uint32_t word = 0;
    if (n == 4) {
        std::memcpy(&word, bytes, 4);
        word = __builtin_bswap32(word);
    } else {
        for (int32_t i = 0; i < n; ++i)
            word = word << 8 | bytes[i];
        word = n > 0 ? word << (8 * (4 - n)) : 0;
    }
    // 0x80 in every byte that is zero (exact: no carry crosses a byte).
    uint32_t zeros = ~(((word & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | word | 0x7F7F7F7Fu);
    if (n < 4)
        zeros &= n > 0 ? ~0u << (8 * (4 - n)) : 0; // the bytes past the length are no zero of the entry
    *ended = zeros != 0;
    if (!zeros)
        return word;
    int before = __builtin_clz(zeros) / 8; // bytes in front of the first zero
    return before == 0 ? 0 : word & ~0u << (32 - 8 * before);
}

inline EntryKey KeyOf(const uint8_t* entry, int32_t length)
{
    uint32_t words[4] = {0, 0, 0, 0};
    bool ended = false;
    for (int32_t w = 0; w < 4 && !ended && 4 * w < length; ++w) {
        int32_t left = length - 4 * w;
        words[w] = KeyWord(entry + 4 * w, left < 4 ? left : 4, &ended);
    }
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

// Up to kFew inputs with entries of at most 12 bytes: the keys alone decide
// and their last four bytes are always clear, so the tie rule rides there
// (0 for the file chosen last, otherwise the file number plus one). Every
// file keeps a slot, an exhausted one above every key, and the smallest is
// found by a tree of selections without guessed jumps.
struct TiedKey {
    uint64_t high, low;
};
inline bool Below(const TiedKey& a, const TiedKey& b)
{
    return (a.high < b.high) | ((a.high == b.high) & (a.low < b.low));
}

MergeOutcome MergeFewShort(const std::vector<EntryReader*>& inputs, RecordCursor& chain, int32_t entrySize,
                           int32_t entriesPerNode)
{
    MergeOutcome outcome{MergeEnd::Done, 0};
    const TiedKey spent{~0ull, ~0ull}; // an exhausted file (or none), above every entry
    TiedKey slots[kFew];
    const size_t count = inputs.size();
    for (size_t i = 0; i < kFew; ++i) {
        if (i < count && inputs[i]->HasEntry()) {
            EntryKey key = KeyOf(inputs[i]->Entry(), entrySize);
            slots[i] = {key.high, key.low | (static_cast<uint32_t>(i) + 1)};
        } else {
            slots[i] = spent;
        }
    }
    // Each file's current entry and the entries read ahead behind it, walked
    // here without a call into its reader.
    const uint8_t* current[kFew] = {};
    int32_t ahead[kFew] = {};
    int32_t taken[kFew] = {};
    for (size_t i = 0; i < count; ++i) {
        if (inputs[i]->HasEntry()) {
            current[i] = inputs[i]->Entry();
            ahead[i] = inputs[i]->AheadCount();
        }
    }
    auto tellReaders = [&] { // each reader back at the entry this merge stands on
        for (size_t i = 0; i < count; ++i) {
            if (taken[i] > 0)
                inputs[i]->SkipAhead(taken[i]);
            taken[i] = 0;
        }
    };
    const bool four = count <= 4;
    uint8_t* record = nullptr;
    int32_t position = entriesPerNode; // fetch the first node on first use
    size_t previous = 0;
    for (;;) {
        size_t a = Below(slots[1], slots[0]) ? 1 : 0;
        size_t b = Below(slots[3], slots[2]) ? 3 : 2;
        size_t best = Below(slots[b], slots[a]) ? b : a;
        if (!four) {
            size_t c = Below(slots[5], slots[4]) ? 5 : 4;
            size_t d = Below(slots[7], slots[6]) ? 7 : 6;
            c = Below(slots[d], slots[c]) ? d : c;
            best = Below(slots[c], slots[best]) ? c : best;
        }
        const TiedKey& top = slots[best];
        if ((top.high == spent.high) & (top.low == spent.low))
            return outcome; // every file exhausted
        // The file before goes back to its number (unless exhausted).
        uint64_t low = slots[previous].low;
        slots[previous].low = low == ~0ull ? low : low | (static_cast<uint32_t>(previous) + 1);
        previous = best;
        if (position == entriesPerNode) {
            record = chain.NextRecord();
            if (!record) {
                tellReaders();
                outcome.end = MergeEnd::ChainFull;
                return outcome;
            }
            position = 0;
        }
        CopyEntry(record + kRecordPrefixSize + position * entrySize, current[best], entrySize);
        ++outcome.merged;
        ++position;
        if (ahead[best] > 0) {
            // The next entry is already read ahead: taken here, the reader told later.
            current[best] += entrySize;
            --ahead[best];
            ++taken[best];
        } else {
            EntryReader& from = *inputs[best];
            if (taken[best] > 0)
                from.SkipAhead(taken[best]);
            taken[best] = 0;
            ReadResult read = from.Next();
            if (read == ReadResult::Error) {
                tellReaders();
                outcome.end = MergeEnd::ReadError;
                return outcome;
            }
            if (read != ReadResult::Entry) {
                slots[best] = spent;
                continue;
            }
            current[best] = from.Entry();
            ahead[best] = from.AheadCount();
        }
        EntryKey key = KeyOf(current[best], entrySize);
        slots[best] = {key.high, key.low}; // keeps its turn on ties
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
    if (inputs.size() <= kFew && entrySize <= 12)
        return MergeFewShort(inputs, chain, entrySize, entriesPerNode);
    if (inputs.size() <= kFew)
        return MergeWith<FewCandidates>(inputs, chain, entrySize, entriesPerNode);
    return MergeWith<HeapCandidates>(inputs, chain, entrySize, entriesPerNode);
}

int64_t EntriesInFiles(const std::vector<int64_t>& sizes, int32_t entrySize)
{
    int64_t total = 0;
    if (entrySize < 1)
        return 0;
    for (int64_t size : sizes)
        if (size > 0)
            total += size / entrySize;
    return total;
}

} // namespace kwil::lists::merge
