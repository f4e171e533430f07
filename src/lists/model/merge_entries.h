// The merge of sorted sort files into the entries of a list chain, over
// abstract readers. Portable: no platform headers; the binding supplies the
// files and the chain.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/model/record_chain.h"

namespace kwil::lists::merge {

// Merged entries and the zero byte behind the last of them stay inside the
// host record (kHostRecordSize) behind its prefix (kRecordPrefixSize).

// True when entries of entrySize bytes, entriesPerNode to a node, fit a host
// record behind its prefix with room for the terminating zero byte.
bool GeometryFits(int32_t entrySize, int32_t entriesPerNode);

// The bytes of one input file, in order.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to count bytes. Returns the bytes read (fewer than count only
    // at the end of the file), or -1 on an error, the position left where it
    // was before the call.
    virtual int32_t Read(uint8_t* into, int32_t count) = 0;
};

enum class ReadResult { Entry, End, Error };

// The entries of one input file. Reads ahead in pieces of whole entries;
// after a piece fails it reads one entry per call, so an error is met at the
// very entry that cannot be read, as with entry-by-entry reading.
class EntryReader {
public:
    // buffer holds capacity bytes (at least one entry) for the read-ahead.
    EntryReader(ByteSource& source, int32_t entrySize, uint8_t* buffer, int32_t capacity);

    // Moves to the next entry. A file that ends with less than a whole entry
    // is exhausted there (the partial entry is dropped).
    ReadResult Next()
    {
        if (pos_ + size_ <= have_) {
            current_ = buffer_ + pos_;
            pos_ += size_;
            return ReadResult::Entry;
        }
        return Refill();
    }
    // The entries behind the current one already read ahead (Next() returns
    // them without reading), and moving past count of them at once.
    int32_t AheadCount() const { return (have_ - pos_) / size_; }
    void SkipAhead(int32_t count)
    {
        pos_ += count * size_;
        current_ = buffer_ + pos_ - size_;
    }
    // The current entry (entrySize bytes) while HasEntry().
    const uint8_t* Entry() const { return current_; }
    bool HasEntry() const { return current_ != nullptr; }

private:
    ReadResult Refill();

    ByteSource& source_;
    int32_t size_;
    uint8_t* buffer_;
    int32_t capacity_;
    int32_t have_ = 0;
    int32_t pos_ = 0;
    bool ended_ = false;
    bool single_ = false;
    const uint8_t* current_ = nullptr;
};

// The output chain, one node's host record at a time.
class RecordCursor {
public:
    virtual ~RecordCursor() = default;
    // The host record (kHostRecordSize bytes) of the next node: the first
    // node on the first call; null past the last node.
    virtual uint8_t* NextRecord() = 0;
};

enum class MergeEnd {
    Done,      // every input exhausted
    ReadError, // an input could not be read; the entries copied so far stay
    ChainFull, // entries remained but the chain had no further position
};

struct MergeOutcome {
    MergeEnd end;
    int64_t merged; // entries copied into the chain
};

// Merges the inputs (each already moved to its first entry, or exhausted)
// into the chain in ascending order. At every step the smallest current
// entry is copied; of equal entries the file that supplied the previous one
// keeps its turn, otherwise the lowest-numbered file wins. An entry is
// copied as zero-terminated text: its bytes up to its first zero byte (at
// most entrySize), then one zero byte, which for a full entry is the first
// byte of the next position or, behind a node's last position, the first
// spare byte of the record. Nothing is written outside the records the
// cursor returns; the geometry must fit (GeometryFits).
MergeOutcome MergeEntries(const std::vector<EntryReader*>& inputs, RecordCursor& chain,
                          int32_t entrySize, int32_t entriesPerNode);

} // namespace kwil::lists::merge
