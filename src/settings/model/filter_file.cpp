/*
 * Converts between the bytes of a filter file and its list of names, tidies a name while it is
 * typed, and works out paths for the file. Reading, writing and typing all stop a name at the same
 * EndsName test, so a name that was written reads back unchanged.
 */
#include "settings/model/filter_file.h"

#include <cstring>

namespace kwil::settings::filters {

std::vector<std::string> ReadNames(const char* bytes, std::size_t size)
{
    std::vector<std::string> names;
    // A partial record at the end is ignored: 40 bytes give two names.
    for (std::size_t at = 0; at + kRecordSize <= size && names.size() < kMaxNames; at += kRecordSize) {
        const char* name = bytes + at + 2; // the "01" is not examined
        int n = 0;
        while (n < kNameSize && !EndsName(name[n]))
            ++n;
        names.emplace_back(name, static_cast<std::size_t>(n));
    }
    return names;
}

std::string WriteNames(const std::vector<std::string>& items)
{
    std::string file;
    for (const std::string& item : items) {
        // Each item kept adds exactly 18 bytes, so this stops after ten written names; skipped
        // items use up no place.
        if (file.size() >= static_cast<std::size_t>(kMaxFileSize))
            break;
        std::size_t n = 0;
        while (n < item.size() && n < kNameSize && !EndsName(item[n]))
            ++n;
        if (n == 0)
            continue;
        std::string name = item.substr(0, n);
        name.resize(kNameSize, ' ');
        file += "01" + name;
    }
    return file;
}

bool CleanTypedName(char* text)
{
    bool changed = false;
    for (char* c = text; *c; ++c) {
        // Letters before the cut are already upper case by now, so returning here leaves nothing
        // undone.
        if (EndsName(*c)) {
            *c = '\0';
            return true;
        }
        if (*c >= 'a' && *c <= 'z') {
            *c = static_cast<char>(*c - 'a' + 'A');
            changed = true;
        }
    }
    return changed;
}

std::string PathField(const char* field, int width)
{
    if (!field || width <= 0)
        return std::string();
    // A field filled to its width has no terminator, hence the bounded length.
    return std::string(field, strnlen(field, static_cast<std::size_t>(width)));
}

namespace {
bool IsBare(const std::string& path) { return path.find_first_of("\\/:") == std::string::npos; }
} // namespace

std::string PathHere(const std::string& path) { return IsBare(path) ? ".\\" + path : path; }

std::string FolderOf(const std::string& path)
{
    if (IsBare(path))
        return ".";
    const std::size_t cut = path.find_last_of("\\/:");
    // "C:NAME" gives "C:.", the current directory of that drive and not its root.
    if (path[cut] == ':')
        return path.substr(0, cut + 1) + ".";
    // A root ("\\NAME", "C:\\NAME") keeps its separator.
    if (cut == 0 || path[cut - 1] == ':')
        return path.substr(0, cut + 1);
    return path.substr(0, cut);
}

bool Changed(Before before, const std::string& oldBytes, const std::string& newBytes)
{
    switch (before) {
    case Before::Missing: return true;
    case Before::Unreadable: return false;
    case Before::Read: return oldBytes != newBytes;
    }
    return false;
}

} // namespace kwil::settings::filters
