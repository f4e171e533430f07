/*
 * Fills the parts of an edit block that come without a chain: a name with its code, or the task's
 * extra record.
 */
#include "present/model/edit_blocks.h"

namespace kwil::present {

void FillEditFromName(std::uint8_t* block, const EditBlockLayout& layout, const char* name)
{
    if (name) {
        int n = 0;
        // The limit is tested first, so name[nameMax] is never read.
        while (n < layout.nameMax && name[n])
            ++n;
        std::memcpy(block + kEditName, name, static_cast<std::size_t>(n));
    }
    lists::PutLe32(kEditFromName, block + layout.codeAt);
}

void FillEditTaskExtra(std::uint8_t* block, const std::uint8_t* record)
{
    if (record)
        std::memcpy(block + kEditTaskExtraSlot, record, kEditSlotSize);
}

}  // namespace kwil::present
