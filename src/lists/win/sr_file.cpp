// BuildSRFile: the SR file from a file of 80-byte host records, then the
// "*.$" files of the current directory are deleted.
#include <cstddef>

#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "cordex.h"
#include "kwil.h"
#include "lists/model/sr_file.h"
#include "lists/win/tfile.h"
#include "resources/catalog/catalog_ids.h"

using namespace kwil::lists;

// The items are built as bytes; their layout is the header's.
static_assert(sizeof(SRItem) == srfile::kItemSize, "SR item size");
static_assert(offsetof(SRItem, number) == srfile::kItemNumber, "SR item number");
static_assert(offsetof(SRItem, text) == srfile::kItemText, "SR item text");
static_assert(offsetof(SRItem, zero) == srfile::kItemEnd, "SR item end");
static_assert(sizeof(((SRItem*)nullptr)->text) == srfile::kTextSize, "SR item text size");

namespace {

const DWORD kWriteErrorTemplate = MSG_CANNOT_OPEN_FOR_WRITING;
const DWORD kReadErrorTemplate = MSG_CANNOT_OPEN_FOR_READING;
const DWORD kErrorStyle = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;
// Records read at once: a piece and its items stay in the processor's cache
// (larger pieces were measured slower: fresh memory costs more than the
// system calls it saves).
const UINT kPieceRecords = 2048;

// The global block for a piece of records and its items, locked while the
// conversion runs: a piece of kPieceRecords, or a single record when the
// larger block cannot be had.
class PieceBlock {
public:
    PieceBlock()
    {
        for (UINT records : {kPieceRecords, 1u}) {
            block_ = kwil::core::win::AllocZeroBlock(BlockSize(records));
            bytes_ = block_ ? static_cast<uint8_t*>(GlobalLock(block_)) : nullptr;
            if (bytes_) {
                records_ = records;
                return;
            }
            if (block_)
                kwil::core::win::ReleaseGlobalBlock(block_);
            block_ = nullptr;
        }
    }
    ~PieceBlock()
    {
        if (block_)
            kwil::core::win::ReleaseGlobalBlock(block_);
    }
    PieceBlock(const PieceBlock&) = delete;
    PieceBlock& operator=(const PieceBlock&) = delete;
    uint8_t* bytes() const { return bytes_; }
    UINT records() const { return records_; }

private:
    static SIZE_T BlockSize(UINT records)
    {
        return records * static_cast<SIZE_T>(srfile::kRecordSize) + srfile::ConvertRoom(records);
    }

    HGLOBAL block_ = nullptr;
    uint8_t* bytes_ = nullptr;
    UINT records_ = 0;
};

// Whether an existing output may be written over in place. When the new
// file may come out shorter than the old one (longer than the least it
// holds), the old one must be able to shrink at the end, which a file that
// another program has mapped cannot. Its last byte is cut off to know,
// before anything of it is written over: a failure leaves the old file
// whole; otherwise that byte is written over or cut anyway. (Cutting it to
// the least instead frees pages that are then taken again: measured 25-30%
// slower.)
bool ReadyToWriteOver(HANDLE input, HANDLE output)
{
    LARGE_INTEGER in, out;
    if (!GetFileSizeEx(input, &in) || !GetFileSizeEx(output, &out))
        return false;
    if (static_cast<uint64_t>(out.QuadPart) <= srfile::LeastSrBytes(static_cast<uint64_t>(in.QuadPart)))
        return true;  // every old byte is written over
    LARGE_INTEGER last, head = {};
    last.QuadPart = out.QuadPart - 1;
    return SetFilePointerEx(output, last, nullptr, FILE_BEGIN) && SetEndOfFile(output) &&
           SetFilePointerEx(output, head, nullptr, FILE_BEGIN);
}

// Reads the records and writes the SR file: the pieces go out as they are
// built, and the index is written last at the head of the file. An existing
// output (`fresh` false) is written over in place and cut where the new
// bytes end, rather than emptied first: the file system then rewrites the
// pages it holds instead of freeing them and taking new ones, and the
// emptied file is not flushed at close (measured: 6 MB written over in 1.5
// ms, written after emptying in 2.6 ms and more). The bytes that stay are
// the same. False when an old file that may have to shrink cannot (it stays
// whole), or when a read or write fails (the file then holds what was
// written before the failure, and nothing of the old one).
bool WriteSrFileFromRecords(HANDLE input, HANDLE output, bool fresh, const PieceBlock& block)
{
    if (!fresh && !ReadyToWriteOver(input, output))
        return false;
    const UINT pieceRecords = block.records();
    uint8_t* records = block.bytes();
    uint8_t* out = records + pieceRecords * srfile::kRecordSize;
    auto read = [input](uint8_t* into, uint32_t count, uint32_t* got) {
        DWORD n = 0;
        bool ok = ReadFile(input, into, count, &n, nullptr) != FALSE;
        *got = n;
        return ok;
    };
    auto write = [output](const uint8_t* bytes, uint32_t count) {
        DWORD n = 0;
        return WriteFile(output, bytes, count, &n, nullptr) && n == count;
    };
    srfile::SrBuilder builder;
    const bool converted =
        srfile::ConvertRecords(read, write, records, pieceRecords, out, builder) == srfile::ConvertEnd::Done;
    // Whatever of the old file lies past the new bytes goes, built or not.
    const bool cut = fresh || SetEndOfFile(output);
    if (!converted || !cut)
        return false;
    uint8_t index[srfile::kIndexSize];
    builder.IndexBytes(index);
    // A seek, not a write at an offset: under Wine the latter asks the
    // server (about 0.1 ms), a seek does not.
    LARGE_INTEGER head = {};
    DWORD n = 0;
    return SetFilePointerEx(output, head, nullptr, FILE_BEGIN) && WriteFile(output, index, sizeof index, &n, nullptr) &&
           n == sizeof index;
}

} // namespace

extern "C" int WINAPI BuildSRFile(HWND owner, const char* inputName, const char* outputName)
{
    // The block first: without it nothing is touched, no file created.
    PieceBlock block;
    if (!block.bytes())
        return 0;
    // The output: an existing file is opened as it is (written over only once
    // the input is open), a missing one created.
    OFSTRUCT outRecord;
    bool created = false;
    HFILE output = kwil::core::win::OpenOrMakeHere(outputName, &outRecord, &created);
    if (output == HFILE_ERROR) {
        ShowOpenFileError(owner, &outRecord, kWriteErrorTemplate, outputName, kErrorStyle);
        return 0;
    }
    OFSTRUCT inRecord;
    HFILE input = kwil::core::win::OpenFileHere(inputName, &inRecord, OF_READ);
    // The same file under two spellings would be written over as it is read:
    // refused, the file as it was. When the output was only just created the
    // input did not exist.
    if (input != HFILE_ERROR && SameFile(FileHandle(input), FileHandle(output))) {
        _lclose(input);
        if (!created) {
            _lclose(output);
            return 0;
        }
        input = HFILE_ERROR;
        inRecord.nErrCode = ERROR_FILE_NOT_FOUND;
    }
    if (input == HFILE_ERROR) {
        _lclose(output);
        ShowOpenFileError(owner, &inRecord, kReadErrorTemplate, inputName, kErrorStyle);
        return 0;
    }
    bool built = WriteSrFileFromRecords(FileHandle(input), FileHandle(output), created, block);
    _lclose(input);
    if (!built) {
        _lclose(output);
        return 0; // a read or write failed: nothing is deleted
    }
    // The SR file just built stays, whatever its name: it is held open
    // through the clean-up to be told from the others.
    try {
        TFile files; // reports off
        files.ForEachMatch("*.$", "", TFile::DeleteMatches, FileHandle(output));
    } catch (...) { // no memory for a long file name: the clean-up ends, the SR file is built
    }
    _lclose(output);
    return 1;
}
