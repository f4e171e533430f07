// History titles and the edit-request blocks, over the client's chains.
#include "kwil.h"
#include "core/win/locked_block.h"
#include "lists/win/record_access.h"
#include "present/model/edit_blocks.h"
#include "present/model/history_title.h"

namespace kwil::present::win {
namespace {

using core::win::LockedBlock;
using lists::win::RecordNodeAccess;

// The public header's sizes, offsets and codes are the model's.
static_assert(KWIL_HISTORY_TITLE_SIZE == kHistoryTitleSize, "title buffer");
static_assert(EDIT_EVENT_DATA_SIZE == kEditEvent.size && EDIT_EVENT_CODE == kEditEvent.codeAt, "event block");
static_assert(EDIT_TASK_DATA_SIZE == kEditTask.size && EDIT_TASK_CODE == kEditTask.codeAt, "task block");
static_assert(EDIT_TASK_RECORD == kEditTaskExtraSlot, "task block's record");
static_assert(EDIT_FROM_NAME == kEditFromName && EDIT_FROM_LIST == kEditFromList, "request codes");
// FillEditFromList and FillEditTaskExtra copy kEditSlotSize bytes from each record, so a larger
// slot would read past the record's end.
static_assert(kEditSlotSize == lists::kHostRecordSize, "a slot holds one host record");

std::uint8_t* Bytes(LockedBlock& block) { return reinterpret_cast<std::uint8_t*>(block.data()); }

}  // namespace
}  // namespace kwil::present::win

using namespace kwil::present;
using namespace kwil::present::win;

extern "C" int WINAPI GetHistoryTitle(RecordList* list, char* title)
{
    if (!list || !title)
        return 0;
    // An empty chain or a first node of another record class gives 0 and leaves title unwritten,
    // without even a terminator.
    return HistoryTitleOfChain<RecordNodeAccess>(list->first, title);
}

extern "C" HGLOBAL WINAPI BuildEditEventData(RecordList* list, const char* name)
{
    LockedBlock block(kEditEvent.size);
    if (!block)
        return nullptr;
    // The list pointer decides, not its content: an empty chain still gets code 802 with no slot
    // filled, and name is read only when list is null.
    if (list)
        FillEditFromList<RecordNodeAccess>(Bytes(block), kEditEvent, list->first);
    else
        FillEditFromName(Bytes(block), kEditEvent, name);
    return block.release();
}

extern "C" HGLOBAL WINAPI BuildEditTaskData(RecordList* list, const char* record, const char* name)
{
    LockedBlock block(kEditTask.size);
    if (!block)
        return nullptr;
    if (list) {
        FillEditFromList<RecordNodeAccess>(Bytes(block), kEditTask, list->first);
        // Seven list slots of 80 bytes end at 560, where this record goes; it ends at 640, where
        // the code begins.
        FillEditTaskExtra(Bytes(block), reinterpret_cast<const std::uint8_t*>(record));
    } else {
        // record is not used on this path, so its slot stays as the block came.
        FillEditFromName(Bytes(block), kEditTask, name);
    }
    return block.release();
}
