// A filter file read back: the names the filter setup would list, and what
// in the file it would silently drop or cut.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/model/file_problem.h"

namespace kwil::settings::filters {

// The names as ReadNames gives them, and the problems: records past the
// tenth, a trailing partial record, a name that is empty or cut at an ending
// byte with more text behind it, and a record that does not start "01".
std::vector<std::string> CheckFilterFile(const char* bytes, std::size_t size, kwil::core::FileProblems* problems);

}  // namespace kwil::settings::filters
