// MergeSortFiles: merges the sort files SORT0 .. SORTn of the current
// directory into the entries of a list chain, then deletes them.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "cordex.h"
#include "kwil.h"
#include "lists/model/merge_entries.h"
#include "lists/win/record_access.h"
#include "lists/win/tfile.h"
#include "resources/catalog/catalog_ids.h"

using namespace kwil::lists;
using kwil::lists::win::RecordNodeAccess;

namespace {

const DWORD kReadErrorTemplate = MSG_CANNOT_OPEN_FOR_READING;
const DWORD kErrorStyle = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;
// Read-ahead per input file, in bytes (rounded down to whole entries): large
// reads are few system calls, and all of them together stay a few MB.
const int64_t kReadAhead = 262144;

// Reads without asking for the position first: the position is known from
// the bytes read, and only a failed read puts it back.
class FileSource : public merge::ByteSource {
public:
    explicit FileSource(HFILE file) : file_(FileHandle(file)) {}
    int32_t Read(uint8_t* into, int32_t count) override
    {
        DWORD got = 0;
        if (!ReadFile(file_, into, static_cast<DWORD>(count), &got, nullptr)) {
            LARGE_INTEGER at;
            at.QuadPart = position_;
            SetFilePointerEx(file_, at, nullptr, FILE_BEGIN); // the next read retries from here
            return -1;
        }
        position_ += got;
        return static_cast<int32_t>(got);
    }

private:
    HANDLE file_;
    int64_t position_ = 0;
};

// One open input file, with its source and reader in place (one allocation
// per file; it never moves, so the reader's hold on the source stays good).
struct Input {
    char name[16] = {};
    HFILE file = HFILE_ERROR;
    int64_t size = 0;
    std::optional<FileSource> source;
    std::optional<merge::EntryReader> reader;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() { Close(); }
    void Close()
    {
        reader.reset();
        if (file != HFILE_ERROR)
            _lclose(file);
        file = HFILE_ERROR;
    }
};

// The chain, node by node, without a walk ahead: the merge stops where the
// chain ends (or where the walk notices a ring).
class NodeCursor : public merge::RecordCursor {
public:
    explicit NodeCursor(RecordNode* first) : walk_(first) {}
    uint8_t* NextRecord() override
    {
        if (started_) {
            walk_.Next();
            ++steps_;
        }
        started_ = true;
        return walk_ ? NodeRecord(walk_.bytes()) : nullptr;
    }
    // False when the chain turns out to be a ring close enough that the nodes
    // handed out may have come round again. The walk notices a ring at the
    // latest about three times its nodes (tail included) from the start, so
    // going on twice as far as the merge went settles it; a chain that ends
    // sooner (the usual one, made for its entries) costs a step or two.
    bool NoRingWithinTheMerged()
    {
        for (int64_t left = 2 * steps_ + 2; walk_ && left > 0; --left)
            walk_.Next();
        return !walk_.Failed();
    }

private:
    ChainWalk<RecordNodeAccess> walk_;
    bool started_ = false;
    int64_t steps_ = 0;
};

// True when two of the inputs are one file under two names: its entries
// would be merged twice and the file deleted under both. Each file's index
// is asked once; only files whose indexes agree (or could not be told) are
// compared in full.
bool AnyFileTwice(const std::vector<std::unique_ptr<Input>>& inputs)
{
    std::vector<ULONGLONG> index(inputs.size());
    std::vector<bool> known(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        known[i] = FileIndexOf(FileHandle(inputs[i]->file), &index[i]);
    for (size_t i = 0; i < inputs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if ((!known[i] || !known[j] || index[i] == index[j]) &&
                SameFile(FileHandle(inputs[i]->file), FileHandle(inputs[j]->file)))
                return true;
    return false;
}

// The read-ahead of one input: its whole entries up to kReadAhead, at least one.
int32_t ReadAheadOf(int64_t size, int32_t entrySize)
{
    int64_t bytes = size < kReadAhead ? size : kReadAhead;
    bytes = bytes / entrySize * entrySize;
    return static_cast<int32_t>(bytes > entrySize ? bytes : entrySize);
}

// Holds the one block that every input reads ahead into.
class ReadBlock {
public:
    ~ReadBlock()
    {
        if (block_)
            kwil::core::win::ReleaseGlobalBlock(block_);
    }
    uint8_t* Take(SIZE_T size)
    {
        block_ = kwil::core::win::AllocZeroBlock(size);
        bytes_ = block_ ? static_cast<uint8_t*>(GlobalLock(block_)) : nullptr;
        if (!bytes_ && block_) {
            kwil::core::win::ReleaseGlobalBlock(block_);
            block_ = nullptr;
        }
        return bytes_;
    }

private:
    HGLOBAL block_ = nullptr;
    uint8_t* bytes_ = nullptr;
};

int MergeSortFilesIntoChain(HWND owner, RecordNode* first, LONG last, int32_t entriesPerNode, int32_t entrySize)
{
    // A geometry that does not fit a host record is refused, but only after
    // every file has been looked for, so that a missing one is still reported.
    bool fits = merge::GeometryFits(entrySize, entriesPerNode);
    std::vector<std::unique_ptr<Input>> inputs;
    inputs.reserve(last < 0 ? 0 : last < 64 ? static_cast<size_t>(last) + 1 : 64);
    for (LONG i = 0; i <= last; ++i) {
        inputs.push_back(std::make_unique<Input>());
        Input& in = *inputs.back();
        std::snprintf(in.name, sizeof in.name, "SORT%ld", static_cast<long>(i));
        OFSTRUCT record;
        in.file = kwil::core::win::OpenFileHere(in.name, &record, OF_READ);
        if (in.file == HFILE_ERROR) {
            char name[sizeof in.name];
            std::memcpy(name, in.name, sizeof name);
            inputs.clear(); // closes the files opened so far
            ShowOpenFileError(owner, &record, kReadErrorTemplate, name, kErrorStyle);
            return 0;
        }
        LARGE_INTEGER size;
        in.size = GetFileSizeEx(FileHandle(in.file), &size) && size.QuadPart > 0 ? size.QuadPart : 0;
    }
    if (!fits || AnyFileTwice(inputs))
        return 0; // every file closed, none deleted

    // One block for all read-aheads; one entry per file when that is too much.
    ReadBlock block;
    uint8_t* buffer = nullptr;
    bool small = false;
    for (bool single : {false, true}) {
        SIZE_T total = 0;
        for (auto& in : inputs)
            total += static_cast<SIZE_T>(single ? entrySize : ReadAheadOf(in->size, entrySize));
        if ((buffer = block.Take(total + 1)) != nullptr) {
            small = single;
            break;
        }
    }
    if (!buffer)
        return 0; // every file closed, none deleted
    for (auto& in : inputs) {
        int32_t capacity = small ? entrySize : ReadAheadOf(in->size, entrySize);
        in->source.emplace(in->file);
        in->reader.emplace(*in->source, entrySize, buffer, capacity);
        buffer += capacity;
        if (in->reader->Next() == merge::ReadResult::Error)
            return 0; // nothing merged yet: keep every file
    }

    std::vector<merge::EntryReader*> readers;
    readers.reserve(inputs.size());
    for (auto& in : inputs)
        readers.push_back(&*in->reader);
    NodeCursor chain(first);
    merge::MergeOutcome outcome = merge::MergeEntries(readers, chain, entrySize, entriesPerNode);
    // A file that failed to read, or a chain that ended before the last entry
    // or turned out to be a ring: what was merged stays in the chain, and the
    // files stay too, holding every entry for another try.
    if (outcome.end != merge::MergeEnd::Done || !chain.NoRingWithinTheMerged())
        return 0;

    TFile files; // reports off: a file that cannot be deleted stays, silently
    for (auto& in : inputs) {
        in->Close();
        files.Delete(in->name);
    }
    return 1;
}

} // namespace

extern "C" int WINAPI MergeSortFiles(HWND owner, RecordNode* first, LONG last, LONG entriesPerNode, LONG entrySize)
{
    try {
        return MergeSortFilesIntoChain(owner, first, last, entriesPerNode, entrySize);
    } catch (...) { // out of memory for the bookkeeping: files closed, kept
        return 0;
    }
}
