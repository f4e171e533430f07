// BuildSRFile: the SR file from a file of 80-byte host records, then the
// "*.$" files of the current directory are deleted.
#include <cstddef>
#include <memory>

#include "core/win/core.h"
#include "cordex.h"
#include "kwil.h"
#include "lists/model/sr_file.h"
#include "lists/win/tfile.h"

// The items are built as bytes; their layout is the header's.
static_assert(sizeof(SRItem) == srfile::kItemSize, "SR item size");
static_assert(offsetof(SRItem, number) == srfile::kItemNumber, "SR item number");
static_assert(offsetof(SRItem, text) == srfile::kItemText, "SR item text");
static_assert(offsetof(SRItem, zero) == srfile::kItemEnd, "SR item end");
static_assert(sizeof(((SRItem*)nullptr)->text) == srfile::kTextSize, "SR item text size");

namespace {

const DWORD kWriteErrorTemplate = 605; // "CANNOT OPEN %s FOR WRITING REASON: %s"
const DWORD kReadErrorTemplate = 606;  // "CANNOT OPEN %s FOR READING REASON: %s"
const DWORD kErrorStyle = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;
// Records read at once (about 1 MB).
const DWORD kPieceRecords = 13107;
// Records per piece when the SR file cannot be held whole and goes out piece
// by piece.
const UINT kChunkRecords = 2048;

bool ReadSome(HANDLE file, uint8_t* into, DWORD count, DWORD* got)
{
    *got = 0;
    return ReadFile(file, into, count, got, nullptr) != FALSE;
}

bool WriteAll(HANDLE file, const void* bytes, DWORD count)
{
    DWORD written = 0;
    return count == 0 || (WriteFile(file, bytes, count, &written, nullptr) && written == count);
}

// One global block, locked while the conversion runs.
class LockedBlock {
public:
    explicit LockedBlock(SIZE_T size) : block_(AllocZeroBlock(size))
    {
        bytes_ = block_ ? static_cast<uint8_t*>(GlobalLock(block_)) : nullptr;
    }
    ~LockedBlock()
    {
        if (block_)
            ReleaseGlobalBlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    uint8_t* bytes() const { return bytes_; }

private:
    HGLOBAL block_;
    uint8_t* bytes_;
};

// The SR file built whole in memory and written with one call: the input in
// large pieces without a seek, no index rewritten (the few system calls are
// most of the cost). The output is emptied and written only once the whole
// input has been read, so a read error leaves it as it was. False when the
// block cannot be had (*tried stays false) or a read or the write fails.
bool ConvertWhole(HANDLE input, HANDLE output, DWORD records, bool* tried)
{
    const DWORD pieceRecords = records < kPieceRecords ? (records > 0 ? records : 1) : kPieceRecords;
    const SIZE_T pieceBytes = static_cast<SIZE_T>(pieceRecords) * srfile::kRecordSize;
    const SIZE_T imageBytes = srfile::kIndexSize + static_cast<SIZE_T>(records) * srfile::kMaxItemBytes;
    LockedBlock block(pieceBytes + imageBytes);
    if (!block.bytes())
        return false;
    *tried = true;
    uint8_t* piece = block.bytes();
    uint8_t* image = piece + pieceBytes;
    srfile::SrBuilder builder;
    SIZE_T end = srfile::kIndexSize;
    // Records beyond the size taken at the start (a file that grows meanwhile)
    // would not fit the image: they are not read.
    DWORD left = records;
    while (left > 0) {
        DWORD want = left < pieceRecords ? left : pieceRecords;
        DWORD got = 0;
        if (!ReadSome(input, piece, want * srfile::kRecordSize, &got))
            return false;
        DWORD whole = got / srfile::kRecordSize; // a trailing partial record is ignored
        end += static_cast<SIZE_T>(builder.AddRecords(piece, static_cast<int32_t>(whole), image + end));
        left -= whole;
        if (whole < want)
            break; // the file ended early
    }
    builder.IndexBytes(image);
    return SetFilePointer(output, 0, nullptr, FILE_BEGIN) == 0 && WriteAll(output, image, static_cast<DWORD>(end)) &&
           SetEndOfFile(output);
}

// The SR file piece by piece, for an input too large to hold its SR file in
// memory: the index is written as zeros and rewritten at the end.
bool ConvertInPieces(HANDLE input, HANDLE output)
{
    UINT chunkRecords = 0;
    std::unique_ptr<LockedBlock> block;
    for (UINT records : {kChunkRecords, 1u}) {
        block = std::make_unique<LockedBlock>(records * static_cast<SIZE_T>(srfile::kRecordSize + srfile::kMaxItemBytes));
        if (block->bytes()) {
            chunkRecords = records;
            break;
        }
    }
    if (!chunkRecords)
        return false;
    const DWORD chunkBytes = chunkRecords * srfile::kRecordSize;
    uint8_t* records = block->bytes();
    uint8_t* items = records + chunkBytes;
    // Empty the output only now that the input is open (as the record
    // buffer): an existing file is not lost to an input that cannot be read.
    if (SetFilePointer(output, 0, nullptr, FILE_BEGIN) != 0 || !SetEndOfFile(output))
        return false;
    uint8_t index[srfile::kIndexSize] = {};
    if (!WriteAll(output, index, sizeof index))
        return false;
    srfile::SrBuilder builder;
    for (;;) {
        DWORD got = 0;
        if (!ReadSome(input, records, chunkBytes, &got))
            return false;
        DWORD whole = got / srfile::kRecordSize;
        DWORD bytes = static_cast<DWORD>(builder.AddRecords(records, static_cast<int32_t>(whole), items));
        if (!WriteAll(output, items, bytes))
            return false;
        if (got < chunkBytes)
            break;
    }
    builder.IndexBytes(index);
    return SetFilePointer(output, 0, nullptr, FILE_BEGIN) == 0 && WriteAll(output, index, sizeof index);
}

bool Convert(HANDLE input, HANDLE output)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(input, &size))
        return false;
    // Whole in memory up to what 32 bits of offsets can index; beyond, and
    // when the block cannot be had, piece by piece.
    const LONGLONG limit = static_cast<LONGLONG>(0x7FFFFFFF - srfile::kIndexSize) / srfile::kMaxItemBytes;
    LONGLONG records = size.QuadPart / srfile::kRecordSize;
    if (records <= limit) {
        bool tried = false;
        bool built = ConvertWhole(input, output, static_cast<DWORD>(records), &tried);
        if (tried)
            return built;
    }
    return ConvertInPieces(input, output);
}

} // namespace

extern "C" int WINAPI BuildSRFile(HWND owner, const char* inputName, const char* outputName)
{
    // The output: an existing file is opened as it is (emptied only once the
    // input has been read), a missing one created.
    OFSTRUCT outRecord;
    bool created = false;
    HFILE output = OpenListFile(outputName, &outRecord, OF_WRITE);
    if (output == HFILE_ERROR && outRecord.nErrCode == ERROR_FILE_NOT_FOUND) {
        output = OpenListFile(outputName, &outRecord, OF_CREATE | OF_WRITE);
        created = output != HFILE_ERROR;
    }
    if (output == HFILE_ERROR) {
        ShowOpenFileError(owner, &outRecord, kWriteErrorTemplate, outputName, kErrorStyle);
        return 0;
    }
    OFSTRUCT inRecord;
    HFILE input = OpenListFile(inputName, &inRecord, OF_READ);
    // The same file under two spellings would be emptied before it is read:
    // refused, the file as it was. When the output was only just created the
    // input did not exist.
    FileIdentity inFile, outFile;
    bool outKnown = IdentifyFile(output, &outFile);
    if (input != HFILE_ERROR && outKnown && IdentifyFile(input, &inFile) && inFile == outFile) {
        _lclose(input);
        _lclose(output);
        if (!created)
            return 0;
        input = HFILE_ERROR;
        inRecord.nErrCode = ERROR_FILE_NOT_FOUND;
        output = HFILE_ERROR;
    }
    if (input == HFILE_ERROR) {
        if (output != HFILE_ERROR)
            _lclose(output);
        ShowOpenFileError(owner, &inRecord, kReadErrorTemplate, inputName, kErrorStyle);
        return 0;
    }
    bool built = false;
    try {
        built = Convert(FileHandle(input), FileHandle(output));
    } catch (...) { // no memory for the bookkeeping
        built = false;
    }
    _lclose(input);
    _lclose(output);
    if (!built)
        return 0; // no buffer, or a read or write failed: nothing is deleted

    // The SR file just built stays, whatever its name.
    TFile files; // reports off
    files.ForEachMatch("*.$", "", TFile::DeleteMatches, outKnown ? &outFile : nullptr);
    return 1;
}
