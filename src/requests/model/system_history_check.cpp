/*
 * Reports what ReadState would silently cut or reinterpret in a stored state. The size is tested
 * first, then the state is read, then the raw bytes are compared with what the reading made of
 * them.
 */
#include "requests/model/system_history_check.h"

#include <cstring>
#include <string>

namespace kwil::requests::history {

bool CheckState(const unsigned char* bytes, std::size_t size, State* state, kwil::core::FileProblems* problems)
{
    // Must precede ReadState, which takes 220 bytes without asking; on failure *state keeps its
    // old value.
    if (size != static_cast<std::size_t>(kStateSize)) {
        problems->push_back({0, "state", std::to_string(size) + " bytes",
                             "220 bytes: a file of another size is not read (the dialog opens with today)"});
        return false;
    }
    *state = ReadState(bytes);
    struct Text {
        int offset, width;
        const char* field;
    };
    // Widths repeat the array sizes of State and must follow them.
    const Text texts[] = {{kApplication, 32, "application"}, {kStartDate, 16, "start date"},
                          {kStartTime, 16, "start time"},    {kEndDate, 16, "end date"},
                          {kEndTime, 16, "end time"},        {kHistoryType, 16, "history type"},
                          {kTaskFile, 81, "task file"}};
    // ReadText drops a field's last byte, so a text with no zero in its field loses a character.
    for (const Text& t : texts)
        if (!std::memchr(bytes + t.offset, 0, static_cast<std::size_t>(t.width)))
            problems->push_back({static_cast<std::uint64_t>(t.offset), t.field,
                                 "no terminator in its " + std::to_string(t.width) + " bytes",
                                 "a terminated text: the last byte is dropped"});
    // ReadState takes any nonzero byte as true, so a 2 is visible only in the raw bytes.
    if (bytes[kLastRun] > 1)
        problems->push_back({static_cast<std::uint64_t>(kLastRun), "last run", std::to_string(bytes[kLastRun]),
                             "0 or 1"});
    // Zero is tested apart because SavedVersionCode returns 0 both for it and for unknown codes
    // such as 12.
    if (state->hostVersion != 0 && SavedVersionCode(*state) == 0)
        problems->push_back({static_cast<std::uint64_t>(kVersion), "host version",
                             std::to_string(state->hostVersion), "0, 10 or 11 (another code reads as 0)"});
    return true;
}

}  // namespace kwil::requests::history
