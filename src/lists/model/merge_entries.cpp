#include "lists/model/merge_entries.h"

#include <cstring>
#include <utility>

namespace merge {

bool GeometryFits(int32_t entrySize, int32_t entriesPerNode)
{
    if (entrySize < 1 || entriesPerNode < 1)
        return false;
    // Room for every position and one terminating zero byte in the record.
    return static_cast<int64_t>(entrySize) * entriesPerNode < kHostRecordSize - kPrefixSize;
}

int CompareEntries(const uint8_t* a, const uint8_t* b, int32_t length)
{
    for (int32_t i = 0; i < length; ++i) {
        int x = a[i];
        int y = b[i];
        if (x != y)
            return x - y;
        if (x == 0)
            return 0;
    }
    return 0;
}

EntryReader::EntryReader(ByteSource& source, int32_t entrySize, uint8_t* buffer, int32_t capacity)
    : source_(source), size_(entrySize), buffer_(buffer),
      capacity_(capacity / entrySize * entrySize) // whole entries only
{
}

ReadResult EntryReader::Next()
{
    current_ = nullptr;
    if (pos_ + size_ <= have_) {
        current_ = buffer_ + pos_;
        pos_ += size_;
        return ReadResult::Entry;
    }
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
// and then by file number, so that ties go to the lowest-numbered file.
class Candidates {
public:
    Candidates(const std::vector<EntryReader*>& inputs, int32_t entrySize)
        : inputs_(inputs), size_(entrySize)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            if (inputs[i]->HasEntry())
                heap_.push_back(static_cast<int32_t>(i));
        for (size_t i = heap_.size() / 2; i-- > 0;)
            SiftDown(i);
    }

    bool Empty() const { return heap_.empty(); }
    int32_t Top() const { return heap_[0]; }

    int32_t Pop()
    {
        int32_t top = heap_[0];
        heap_[0] = heap_.back();
        heap_.pop_back();
        if (!heap_.empty())
            SiftDown(0);
        return top;
    }

    // Puts file in and takes the smallest out, in one sift.
    int32_t Exchange(int32_t file)
    {
        int32_t top = heap_[0];
        heap_[0] = file;
        SiftDown(0);
        return top;
    }

private:
    bool Before(int32_t a, int32_t b) const
    {
        int c = CompareEntries(inputs_[a]->Entry(), inputs_[b]->Entry(), size_);
        return c < 0 || (c == 0 && a < b);
    }

    void SiftDown(size_t at)
    {
        size_t n = heap_.size();
        for (;;) {
            size_t least = at;
            size_t left = 2 * at + 1;
            size_t right = left + 1;
            if (left < n && Before(heap_[left], heap_[least]))
                least = left;
            if (right < n && Before(heap_[right], heap_[least]))
                least = right;
            if (least == at)
                return;
            std::swap(heap_[at], heap_[least]);
            at = least;
        }
    }

    const std::vector<EntryReader*>& inputs_;
    int32_t size_;
    std::vector<int32_t> heap_;
};

// Copies an entry as zero-terminated text: up to its first zero byte, at most
// size bytes, then one zero byte.
inline void CopyEntry(uint8_t* to, const uint8_t* entry, int32_t size)
{
    const void* zero = std::memchr(entry, 0, static_cast<size_t>(size));
    size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - entry)
                         : static_cast<size_t>(size);
    std::memcpy(to, entry, length);
    to[length] = 0;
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
        CopyEntry(record + kPrefixSize + position * entrySize, from.Entry(), entrySize);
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
            if (others.Empty() || CompareEntries(from.Entry(), inputs[static_cast<size_t>(others.Top())]->Entry(), entrySize) <= 0)
                continue;
            chosen = others.Exchange(chosen);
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

} // namespace merge
