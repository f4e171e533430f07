// The filter files and the filter setup rules: the file format (records of
// "01" and a 16-byte blank-padded name, at most ten), the names as the user
// types them, and when a rewritten file counts as changed. Portable: no
// platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kwil::settings::filters {

constexpr int kRecordSize = 18;
constexpr int kNameSize = 16;
constexpr int kMaxNames = 10;
constexpr int kMaxFileSize = kRecordSize * kMaxNames; // the most a file is read or written

// The 268-byte working block: the monitor settings, the filter settings, a
// spare byte.
constexpr int kBlockSize = 268;
constexpr int kMonitorSize = 232;
constexpr int kFilterSettingsOffset = 232;
constexpr int kFilterSettingsSize = 35;
constexpr int kUseForTaskListsOffset = kFilterSettingsOffset + 0;
constexpr int kUseForEventListsOffset = kFilterSettingsOffset + 1;
constexpr int kUseForHistoriesOffset = kFilterSettingsOffset + 2;
constexpr int kTaskChangedOffset = kFilterSettingsOffset + 4;
constexpr int kTaskFileOffset = kFilterSettingsOffset + 5;
constexpr int kTaskFileSize = 30;

// A byte that ends a name: blanks, control characters and every byte from
// 0x80 up (signed value 32 or less).
inline bool EndsName(char c) { return static_cast<signed char>(c) <= 32; }

// The names of a file's first ten complete records, in file order; a record
// whose name starts with an ending byte gives an empty name.
std::vector<std::string> ReadNames(const char* bytes, std::size_t size);

// The file for the items of a list, in list order: each item cut at its
// first ending byte and to 16 characters; an item that starts with an ending
// byte is left out.
std::string WriteNames(const std::vector<std::string>& items);

// A name as typed: ended at its first ending byte, a-z made upper case.
// True when that changed the text.
bool CleanTypedName(char* text);

// A path field of the caller's record, read no further than its width; an
// empty result means no file.
std::string PathField(const char* field, int width);

// Where a filter file lives: a bare name (no folder, no drive) is in the
// current directory only, never looked for elsewhere.
std::string PathHere(const std::string& path);
// The folder that holds a file, where its replacement is first written.
std::string FolderOf(const std::string& path);

// What a file held before it is rewritten.
enum class Before : std::uint8_t {
    Missing,     // no such file: an empty list; creating it is a change
    Unreadable,  // exists but cannot be read: left untouched, never flagged
    Read,        // its bytes are known
};
// Whether to rewrite the file at all.
inline bool Rewrites(Before before) { return before != Before::Unreadable; }
// Whether a rewrite that succeeded changed the file: exactly when the bytes
// differ (a created file always counts).
bool Changed(Before before, const std::string& oldBytes, const std::string& newBytes);

} // namespace kwil::settings::filters
