// The title of a history list, composed from the host record of the list's
// first node.
#pragma once

#include <cstdint>

#include "lists/model/record_chain.h"

namespace kwil::present {

// "HISTORY FOR " and a name of up to 25 characters, and the terminator.
constexpr int kHistoryTitleSize = 38;

// Record classes of history lists and where their fields lie in the record.
constexpr std::uint8_t kSystemHistoryClass = 191;
constexpr std::uint8_t kSystemHistoryClass2 = 192;
constexpr std::uint8_t kRecordHistoryClass = 194;
constexpr int kHistoryName = 5;       // name field starts at record byte 5
constexpr int kSystemNameField = 17;  // bytes 5 to 21
constexpr int kSystemNameMax = 16;
constexpr int kRecordNameField = 26;  // bytes 5 to 30
constexpr int kRecordNameMax = 25;
constexpr int kHistoryKind = 62;      // '1', '2', '3' for the system-wide histories

// Writes the title of a history record of recordClass into out (at least
// kHistoryTitleSize bytes) and returns its length. A record class that is
// not a history's has no title: 0, and out is not touched.
int ComposeHistoryTitle(std::uint8_t recordClass, const std::uint8_t* hostRecord, char* out);

// The title of the chain from first: 0 and nothing written for no first
// node.
template <class Access>
int HistoryTitleOfChain(typename Access::Node first, char* out)
{
    if (!first)
        return 0;
    const std::uint8_t* node = Access::NodeBytes(first);
    return ComposeHistoryTitle(node[lists::kNodeRecordClass], lists::NodeRecord(node), out);
}

}  // namespace kwil::present
