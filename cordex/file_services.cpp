// GetUniqueFileName and ShowOpenFileError. Plain Win32 and fixed buffers:
// CORDEX carries no C++ runtime of its own.
#include <cstring>

#include "cordex.h"
#include "kwil_link.h"
#include "resources/catalog/catalog_ids.h"

namespace {
const int kStemGoal = 8; // an 8.3 stem when the prefix leaves room
const int kMaxPrefix = 64;
const int kMaxDigits = 9;

// The counters that the names of the current directory take, per width: a
// name (long or short form) that starts with the prefix, in any case, and
// then `digits` digits takes that number at that width. Grown on the
// process heap; one search of the directory however many stems are taken.
class TakenCounters {
public:
    ~TakenCounters()
    {
        if (items_)
            HeapFree(GetProcessHeap(), 0, items_);
    }
    // False when the directory cannot be searched or memory runs out.
    bool Collect(const char* prefix, int length)
    {
        char pattern[kMaxPrefix + 2];
        wsprintfA(pattern, "%s*", prefix);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_NO_MORE_FILES;
        bool ok = true;
        do {
            ok = Add(found.cFileName, prefix, length);
            if (ok && found.cAlternateFileName[0])
                ok = Add(found.cAlternateFileName, prefix, length);
        } while (ok && FindNextFileA(search, &found));
        FindClose(search);
        return ok;
    }
    // The smallest counter from 1 that no name takes at this width; it is
    // at most the number of names + 1, so a mark per candidate is enough.
    // 0 when memory runs out.
    long FirstFree(int digits) const
    {
        const long candidates = static_cast<long>(count_) + 1;
        bool* taken = static_cast<bool*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, candidates + 1));
        if (!taken)
            return 0;
        for (size_t i = 0; i < count_; ++i)
            if (items_[i].digits == digits && items_[i].number >= 1 && items_[i].number <= candidates)
                taken[items_[i].number] = true;
        long n = 1;
        while (n <= candidates && taken[n])
            ++n;
        HeapFree(GetProcessHeap(), 0, taken);
        return n;
    }

private:
    struct Item {
        long number;
        int digits;
    };

    bool Add(const char* name, const char* prefix, int length)
    {
        if (lstrlenA(name) < length ||
            CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name, length, prefix, length) != CSTR_EQUAL)
            return true;
        long n = 0;
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            char c = name[length + digits - 1];
            if (c < '0' || c > '9')
                break;
            n = n * 10 + (c - '0');
            if (!Push(n, digits))
                return false;
        }
        return true;
    }
    bool Push(long number, int digits)
    {
        if (count_ == capacity_) {
            size_t grown = capacity_ ? capacity_ * 2 : 64;
            void* block = items_ ? HeapReAlloc(GetProcessHeap(), 0, items_, grown * sizeof(Item))
                                 : HeapAlloc(GetProcessHeap(), 0, grown * sizeof(Item));
            if (!block)
                return false;
            items_ = static_cast<Item*>(block);
            capacity_ = grown;
        }
        items_[count_].number = number;
        items_[count_].digits = digits;
        ++count_;
        return true;
    }

    Item* items_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
};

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
    TakenCounters taken;
    if (!taken.Collect(prefix, length))
        return 0; // no stem can be known to be free
    // Prefix and a zero-padded counter; more digits only when every stem of
    // the shorter width is taken.
    for (int digits = length < kStemGoal ? kStemGoal - length : 1; digits <= kMaxDigits; ++digits) {
        long limit = 1;
        for (int i = 0; i < digits; ++i)
            limit *= 10;
        long n = taken.FirstFree(digits);
        if (n == 0)
            return 0; // out of memory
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
    return UniqueFileName(prefix, out);  // no memory for the folder's names: 0, out empty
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
