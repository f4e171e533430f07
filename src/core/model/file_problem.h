// What a reader of one of the library's files found wrong with it: where
// (byte offset), in which field, what it found and what it expects. The
// readers that the library runs and the file inspector report the same rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kwil::core {

struct FileProblem {
    std::uint64_t offset;
    std::string field;
    std::string found;
    std::string expected;
};

using FileProblems = std::vector<FileProblem>;

}  // namespace kwil::core
