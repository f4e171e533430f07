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
// writing, or in a folder where no new file can be made) is written in
// place, its old bytes put back should that fail.
WriteResult ReplaceFilterFile(const std::string& path, const std::string& bytes);

// The same in two steps, so that several files can be rewritten all or
// none when memory runs out: preparing takes every piece of memory the
// rewrite needs and touches no file (it may throw std::bad_alloc);
// carrying it out takes no memory.
struct FileRewrite {
    std::string here;    // the path as opened (a bare name in the current directory)
    std::string folder;  // where the temporary file goes
    std::string bytes;   // the new content
    std::string old;     // what the file held
    bool read = false;   // its old bytes are known
    WriteResult early = WriteResult::Unchanged;  // decided before writing (Untouched); else Unchanged
};
FileRewrite PrepareRewrite(const std::string& path, std::string bytes);
WriteResult CarryOut(const FileRewrite& rewrite);

} // namespace kwil::settings::win
