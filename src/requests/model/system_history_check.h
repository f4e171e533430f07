// "SHISTORY.OLD" read back: the remembered entries and what the dialog would
// ignore or cut when it opens with them.
#pragma once

#include <cstddef>

#include "core/model/file_problem.h"
#include "requests/model/system_history.h"

namespace kwil::requests::history {

// Reads the state into *state when the file has exactly the state's size (the
// only size the dialog reads) and reports: another size, a text without its
// terminator in its field (read cut), a Last Run byte other than 0 or 1, and
// a host version code other than 0, 10 or 11 (read as 0).
bool CheckState(const unsigned char* bytes, std::size_t size, State* state, kwil::core::FileProblems* problems);

}  // namespace kwil::requests::history
