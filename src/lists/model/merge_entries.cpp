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

// The inputs that still hold an entry, as a binary min-heap ordered by entry
// and then by file number, so that ties go to the lowest-numbered file. The
// file chosen last is kept out of the heap: only its entry changes, and the
// entries of the files in the heap stay where their readers hold them.
class Candidates {
public:
    struct Slot {
        const uint8_t* entry;
        int32_t file;
    };

    Candidates(const std::vector<EntryReader*>& inputs, int32_t entrySize) : size_(entrySize)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            if (inputs[i]->HasEntry())
                heap_.push_back({inputs[i]->Entry(), static_cast<int32_t>(i)});
        for (size_t i = heap_.size() / 2; i-- > 0;)
            SiftDown(i);
    }

    bool Empty() const { return heap_.empty(); }
    const Slot& Top() const { return heap_[0]; }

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
    int32_t Exchange(const uint8_t* entry, int32_t file)
    {
        int32_t top = heap_[0].file;
        heap_[0] = {entry, file};
        SiftDown(0);
        return top;
    }

private:
    bool Before(const Slot& a, const Slot& b) const
    {
        int c = CompareEntries(a.entry, b.entry, size_);
        return c < 0 || (c == 0 && a.file < b.file);
    }

    void SiftDown(size_t at)
    {
        size_t n = heap_.size();
        Slot moving = heap_[at];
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
    std::vector<Slot> heap_;
};

// Copies an entry as zero-terminated text: up to its first zero byte, at most
// size bytes, then one zero byte.
inline void CopyEntry(uint8_t* to, const uint8_t* entry, int32_t size)
{
    int32_t i = 0;
    for (; i < size && entry[i]; ++i)
        to[i] = entry[i];
    to[i] = 0;
}

} // namespace

MergeOutcome MergeEntries(const std::vector<EntryReader*>& inputs, RecordCursor& chain,
                          int32_t entrySize, int32_t entriesPerNode)
{
    MergeOutcome outcome{MergeEnd::Done, 0};
    Candidates others(inputs, entrySize);
    if (others.Empty())
        return outcome;
    // Before the first step the lowest-numbered file with an entry counts as
    // the previous one; of equal entries the heap yields exactly that file.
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
            if (others.Empty() || CompareEntries(from.Entry(), others.Top().entry, entrySize) <= 0)
                continue;
            chosen = others.Exchange(from.Entry(), chosen);
        } else {
            if (others.Empty())
                return outcome;
            chosen = others.Pop();
        }
    }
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
