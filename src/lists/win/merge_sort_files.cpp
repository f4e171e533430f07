// MergeSortFiles: merges the sort files SORT0 .. SORTn of the current
// directory into the entries of a list chain, then deletes them.
#include <cstdio>
#include <cstring>
#include <memory>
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
// Read-ahead per input file, in bytes (rounded down to whole entries).
const int32_t kReadAhead = 32768;

class FileSource : public merge::ByteSource {
public:
    explicit FileSource(HFILE file) : file_(file) {}
    int32_t Read(uint8_t* into, int32_t count) override
    {
        LONG at = _llseek(file_, 0, FILE_CURRENT);
        UINT got = _lread(file_, into, static_cast<UINT>(count));
        if (got == static_cast<UINT>(HFILE_ERROR)) {
            _llseek(file_, at, FILE_BEGIN); // the next read retries from here
            return -1;
        }
        return static_cast<int32_t>(got);
    }

private:
    HFILE file_;
};

// One open input file with its read-ahead block.
struct Input {
    char name[16] = {};
    HFILE file = HFILE_ERROR;
    HGLOBAL block = nullptr;
    int64_t size = 0;
    std::unique_ptr<FileSource> source;
    std::unique_ptr<merge::EntryReader> reader;

    ~Input() { Close(); }
    void Close()
    {
        reader.reset();
        if (block)
            kwil::core::win::ReleaseGlobalBlock(block);
        block = nullptr;
        if (file != HFILE_ERROR)
            _lclose(file);
        file = HFILE_ERROR;
    }
};

class NodeCursor : public merge::RecordCursor {
public:
    explicit NodeCursor(RecordNode* first) : walk_(first) {}
    uint8_t* NextRecord() override
    {
        if (started_)
            walk_.Next();
        started_ = true;
        return walk_ ? NodeRecord(walk_.bytes()) : nullptr;
    }

private:
    ChainWalk<RecordNodeAccess> walk_;
    bool started_ = false;
};

// True when the chain from first offers at least `needed` entry positions.
bool ChainHolds(RecordNode* first, int64_t needed, int32_t entriesPerNode)
{
    int64_t positions = 0;
    for (ChainWalk<RecordNodeAccess> walk(first); walk && positions < needed; walk.Next())
        positions += entriesPerNode;
    return positions >= needed;
}

// Takes the read-ahead block of one input, or a block of one entry when the
// larger one cannot be had; its capacity in bytes goes to capacity.
uint8_t* TakeBlock(Input& in, int32_t entrySize, int32_t& capacity)
{
    for (int32_t size : {kReadAhead / entrySize * entrySize, entrySize}) {
        in.block = kwil::core::win::AllocZeroBlock(static_cast<SIZE_T>(size) + 1);
        if (auto* buffer = in.block ? static_cast<uint8_t*>(GlobalLock(in.block)) : nullptr) {
            capacity = size;
            return buffer;
        }
        if (in.block)
            kwil::core::win::ReleaseGlobalBlock(in.block);
        in.block = nullptr;
    }
    return nullptr;
}

int Merge(HWND owner, RecordNode* first, LONG last, int32_t entriesPerNode, int32_t entrySize)
{
    // A geometry that does not fit a host record is refused, but only after
    // every file has been looked for, so that a missing one is still reported.
    bool fits = merge::GeometryFits(entrySize, entriesPerNode);
    std::vector<std::unique_ptr<Input>> inputs;
    for (LONG i = 0; i <= last; ++i) {
        inputs.push_back(std::make_unique<Input>());
        Input& in = *inputs.back();
        std::snprintf(in.name, sizeof in.name, "SORT%ld", static_cast<long>(i));
        OFSTRUCT record;
        in.file = kwil::core::win::OpenFileHere(in.name, &record, OF_READ);
        if (in.file == HFILE_ERROR) {
            char name[sizeof in.name];
            std::memcpy(name, in.name, sizeof name);
            inputs.clear(); // closes the files opened so far, releases their blocks
            ShowOpenFileError(owner, &record, kReadErrorTemplate, name, kErrorStyle);
            return 0;
        }
        if (!fits)
            continue;
        int32_t capacity = 0;
        uint8_t* buffer = TakeBlock(in, entrySize, capacity);
        if (!buffer)
            return 0; // every file closed, every block released, none deleted
        LONG end = _llseek(in.file, 0, FILE_END);
        _llseek(in.file, 0, FILE_BEGIN);
        in.size = end > 0 ? end : 0;
        in.source = std::make_unique<FileSource>(in.file);
        in.reader = std::make_unique<merge::EntryReader>(*in.source, entrySize, buffer, capacity);
        if (in.reader->Next() == merge::ReadResult::Error)
            return 0; // nothing merged yet: keep every file
    }

    if (!fits)
        return 0; // every file closed, none deleted
    // Refuse a chain too short for all entries before anything is written
    // (a null first node offers no position).
    std::vector<int64_t> sizes;
    for (auto& in : inputs)
        sizes.push_back(in->size);
    if (!ChainHolds(first, merge::EntriesInFiles(sizes, entrySize), entriesPerNode))
        return 0;

    std::vector<merge::EntryReader*> readers;
    for (auto& in : inputs)
        readers.push_back(in->reader.get());
    NodeCursor chain(first);
    merge::MergeOutcome outcome = merge::MergeEntries(readers, chain, entrySize, entriesPerNode);
    if (outcome.end != merge::MergeEnd::Done)
        return 0; // a file failed to read (or grew): the files stay for another try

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
        return Merge(owner, first, last, entriesPerNode, entrySize);
    } catch (...) { // out of memory for the bookkeeping: files closed, kept
        return 0;
    }
}
