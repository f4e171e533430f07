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
// Records read at once; the block holds them and their items.
const UINT kChunkRecords = 2048;

// The block for a piece of records and its items.
SIZE_T BlockSize(UINT records) { return records * static_cast<SIZE_T>(srfile::kRecordSize + srfile::kMaxItemBytes); }

bool WriteAll(HFILE file, const void* bytes, UINT count)
{
    return count == 0 || _lwrite(file, static_cast<LPCCH>(bytes), count) == count;
}

// Reads the records and writes the items and the index; false when a read
// or a write fails.
bool Convert(HFILE input, HFILE output, uint8_t* records, UINT chunkRecords)
{
    const UINT chunkBytes = chunkRecords * srfile::kRecordSize;
    uint8_t* items = records + chunkBytes;
    // Empty the output only now that the input is open (as the record
    // buffer): an existing file is not lost to an input that cannot be read.
    if (_llseek(output, 0, FILE_BEGIN) != 0 || _lwrite(output, "", 0) != 0)
        return false;
    uint8_t index[srfile::kIndexSize] = {};
    if (!WriteAll(output, index, sizeof index))
        return false;
    srfile::SrBuilder builder;
    for (;;) {
        UINT got = _lread(input, records, chunkBytes);
        if (got == static_cast<UINT>(HFILE_ERROR))
            return false;
        UINT whole = got / srfile::kRecordSize; // a trailing partial record is ignored
        UINT bytes = static_cast<UINT>(builder.AddRecords(records, static_cast<int32_t>(whole), items));
        if (!WriteAll(output, items, bytes))
            return false;
        if (got < chunkBytes)
            break;
    }
    builder.IndexBytes(index);
    return _llseek(output, 0, FILE_BEGIN) == 0 && WriteAll(output, index, sizeof index);
}

} // namespace

extern "C" int WINAPI BuildSRFile(HWND owner, const char* inputName, const char* outputName)
{
    // The output: an existing file is opened as it is, a missing one created.
    OFSTRUCT outRecord;
    HFILE output = kwil::core::win::OpenFileHere(outputName, &outRecord, OF_WRITE);
    if (output == HFILE_ERROR)
        output = kwil::core::win::OpenFileHere(outputName, &outRecord, OF_CREATE | OF_WRITE);
    if (output == HFILE_ERROR) {
        ShowOpenFileError(owner, &outRecord, kWriteErrorTemplate, outputName, kErrorStyle);
        return 0;
    }
    OFSTRUCT inRecord;
    HFILE input = kwil::core::win::OpenFileHere(inputName, &inRecord, OF_READ);
    if (input == HFILE_ERROR) {
        _lclose(output);
        ShowOpenFileError(owner, &inRecord, kReadErrorTemplate, inputName, kErrorStyle);
        return 0;
    }
    // A piece of records, or a single record when the larger block cannot be had.
    HGLOBAL block = nullptr;
    uint8_t* buffer = nullptr;
    UINT chunkRecords = 0;
    for (UINT records : {kChunkRecords, 1u}) {
        block = kwil::core::win::AllocZeroBlock(BlockSize(records));
        buffer = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
        if (buffer) {
            chunkRecords = records;
            break;
        }
        if (block)
            kwil::core::win::ReleaseGlobalBlock(block);
        block = nullptr;
    }
    bool built = buffer && Convert(input, output, buffer, chunkRecords);
    _lclose(input);
    _lclose(output);
    if (block)
        kwil::core::win::ReleaseGlobalBlock(block);
    if (!built)
        return 0; // no buffer, or a read or write failed: nothing is deleted

    TFile files; // reports off
    files.ForEachMatch("*.$", "", TFile::DeleteMatches);
    return 1;
}
