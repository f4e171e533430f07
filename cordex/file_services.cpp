// GetUniqueFileName and ShowOpenFileError.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cordex.h"
#include "kwil_link.h"
#include "resources/catalog/catalog_ids.h"

namespace {
const int kStemGoal = 8; // an 8.3 stem when the prefix leaves room
const int kMaxPrefix = 64;

// Every name in the current directory that may take a stem of the prefix
// (long and short forms), in one search however many stems are taken. False
// when the directory cannot be searched.
bool NamesWithPrefix(const char* prefix, std::vector<std::string>& names)
{
    char pattern[kMaxPrefix + 2];
    wsprintfA(pattern, "%s*", prefix);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_NO_MORE_FILES;
    do {
        names.push_back(found.cFileName);
        if (found.cAlternateFileName[0])
            names.push_back(found.cAlternateFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

// The counters that names take at a width: a name that starts with the
// prefix (in any case) and `digits` digits takes that number. Sorted.
std::vector<long> TakenCounters(const std::vector<std::string>& names, const char* prefix, int length, int digits)
{
    std::vector<long> taken;
    for (const std::string& name : names) {
        if (static_cast<int>(name.size()) < length + digits ||
            CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), length, prefix, length) != CSTR_EQUAL)
            continue;
        long n = 0;
        int i = 0;
        for (; i < digits && name[length + i] >= '0' && name[length + i] <= '9'; ++i)
            n = n * 10 + (name[length + i] - '0');
        if (i == digits)
            taken.push_back(n);
    }
    std::sort(taken.begin(), taken.end());
    return taken;
}

// Characters that a file name cannot hold (and the wildcards).
bool FitForFileName(const char* prefix)
{
    for (const char* p = prefix; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || strchr("\\/:*?\"<>|", *p))
            return false;
    return true;
}

// A template fit for two text arguments: exactly two conversions, both %s
// ("%%" is a literal percent sign).
bool TakesTwoTexts(const char* format)
{
    int texts = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        if (p[1] != 's')
            return false;
        ++texts;
        ++p;
    }
    return texts == 2;
}
} // namespace

namespace {
int UniqueFileName(LPCSTR prefix, LPSTR out)
{
    if (!prefix)
        prefix = "";
    int length = lstrlenA(prefix);
    if (length > kMaxPrefix || !FitForFileName(prefix))
        return 0;
    std::vector<std::string> names;
    if (!NamesWithPrefix(prefix, names))
        return 0; // no stem can be known to be free
    // Prefix and a zero-padded counter; more digits only when every stem of
    // the shorter width is taken.
    for (int digits = length < kStemGoal ? kStemGoal - length : 1; digits <= 9; ++digits) {
        long limit = 1;
        for (int i = 0; i < digits; ++i)
            limit *= 10;
        long n = 1;
        for (long t : TakenCounters(names, prefix, length, digits))
            if (t == n)
                ++n;
            else if (t > n)
                break;
        if (n < limit) {
            char format[16];
            wsprintfA(format, "%%s%%0%dld", digits); // wsprintf has no '*' width
            wsprintfA(out, format, prefix, n);
            return lstrlenA(out);
        }
    }
    return 0;
}
} // namespace

extern "C" int WINAPI GetUniqueFileName(LPCSTR prefix, LPSTR out)
{
    if (!out)
        return 0;
    out[0] = '\0';
    try {
        return UniqueFileName(prefix, out);
    } catch (...) { // no memory for the folder's names: no stem can be known to be free
        out[0] = '\0';
        return 0;
    }
}

extern "C" int WINAPI ShowOpenFileError(HWND owner, OFSTRUCT* record, DWORD templateId, LPCSTR fileName, DWORD style)
{
    char format[256];
    if (templateId > 0xFFFF || !TryCatalogText(static_cast<int>(templateId), format, sizeof format) ||
        !TakesTwoTexts(format)) {
        // Not a file-error template: the reading one says what is known;
        // with no catalog at all, the name and the reason alone.
        CatalogText(MSG_CANNOT_OPEN_FOR_READING, format, sizeof format);
        if (!TakesTwoTexts(format))
            lstrcpyA(format, "%s: %s");
    }
    // Codes without an entry of their own read "Unknown"; large codes must
    // not reach into other catalog ranges.
    int code = record ? record->nErrCode : 0;
    char reason[128];
    if (code < 0 || code > MSG_LAST_FILE_ERROR_CODE || !TryCatalogText(MSG_FILE_ERROR_REASON + code, reason, sizeof reason))
        CatalogText(MSG_FILE_ERROR_REASON, reason, sizeof reason);
    // The record's path, read no further than its field: a record that the
    // failed open left unterminated must not lead past it.
    char path[sizeof record->szPathName + 1] = "";
    if (!fileName && record)
        lstrcpynA(path, reinterpret_cast<const char*>(record->szPathName), sizeof path);
    if (!fileName)
        fileName = path;

    // wsprintf stops at 1024 characters, so a long name cannot overrun.
    char message[1025];
    wsprintfA(message, format, fileName, reason);
    message[1024] = '\0';
    char caption[80];
    Caption(caption, sizeof caption);
    return MessageBoxA(owner, message, caption, style);
}
