// The blocks that the client hands to its editing of an event or a task:
// the host records of a list's first nodes in fixed slots, or just a name,
// and the request code that says which.
#pragma once

#include <cstdint>
#include <cstring>

#include "lists/model/record_chain.h"

namespace kwil::present {

constexpr int kEditSlotSize = 80;       // one host record
constexpr int kEditName = 4;            // a name goes where a record's name begins
constexpr std::uint32_t kEditFromName = 801;
constexpr std::uint32_t kEditFromList = 802;

struct EditBlockLayout {
    int size;      // bytes of the block
    int slots;     // host records taken from the list
    int codeAt;    // the 32-bit request code
    int nameMax;   // characters of a name
};

// The event's block: four records, the code, four zero bytes.
constexpr EditBlockLayout kEditEvent{328, 4, 320, 25};
// The task's block: seven records, the caller's record, the code.
constexpr EditBlockLayout kEditTask{644, 7, 640, 16};
constexpr int kEditTaskExtraSlot = 560;

// Into a zero-filled block: the host records of the first layout.slots
// nodes from first in chain order (slots without a node stay zero) and
// the code 802. Returns the slots filled.
template <class Access>
int FillEditFromList(std::uint8_t* block, const EditBlockLayout& layout, typename Access::Node first)
{
    int filled = 0;
    for (lists::ChainWalk<Access> walk(first); walk && filled < layout.slots; walk.Next(), ++filled)
        std::memcpy(block + filled * kEditSlotSize, lists::NodeRecord(walk.bytes()), kEditSlotSize);
    lists::PutLe32(kEditFromList, block + layout.codeAt);
    return filled;
}

// Into a zero-filled block: the name's first characters (at most
// layout.nameMax; no more are read, so it need not be terminated within
// them; null puts none) and the code 801.
void FillEditFromName(std::uint8_t* block, const EditBlockLayout& layout, const char* name);

// The task's eighth slot: the caller's 80-byte record (null leaves it zero).
void FillEditTaskExtra(std::uint8_t* block, const std::uint8_t* record);

}  // namespace kwil::present
