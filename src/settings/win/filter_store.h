// The filter files on disk: read whole (bounded), and rewritten so that a
// failure leaves the old file whole.
#pragma once

#include <string>

namespace kwil::settings::win {

enum class FileRead { Missing, Unreadable, Read };
// Reads a filter file (a bare name in the current directory only), at most
// one byte more than the largest filter file.
FileRead ReadFilterFile(const std::string& path, std::string& bytes);

enum class WriteResult {
    Unchanged,     // rewritten with the bytes it held
    Changed,       // rewritten with other bytes, or created
    Untouched,     // exists but cannot be read: left as it is
    CannotCreate,  // no file can be made there: left as it was
    WriteFailed,   // the new content could not be written: left as it was
};
// Writes the new content to a temporary file beside the filter file, then
// puts it in the filter file's place; a file that was read but cannot be
// replaced (held open by another program that shares it for reading and
// writing) is written in place, its old bytes put back should that fail.
WriteResult ReplaceFilterFile(const std::string& path, const std::string& bytes);

} // namespace kwil::settings::win
