// GetUniqueFileName and ShowOpenFileError.
#include "cordex.h"
#include "fallback_texts.h"
#include "kwil_link.h"

namespace {
const int kStemGoal = 8; // an 8.3 stem when the prefix leaves room
const int kMaxPrefix = 64;

bool StemIsFree(const char* stem)
{
    char pattern[kMaxPrefix + 16];
    wsprintfA(pattern, "%s*", stem);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return true;
    FindClose(search);
    return false;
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

extern "C" int WINAPI GetUniqueFileName(LPCSTR prefix, LPSTR out)
{
    if (!out)
        return 0;
    out[0] = '\0';
    if (!prefix)
        prefix = "";
    int length = lstrlenA(prefix);
    if (length > kMaxPrefix)
        return 0;
    for (const char* p = prefix; *p; ++p)
        if (*p == '*' || *p == '?')
            return 0;
    // Prefix and a zero-padded counter; more digits only when every stem of
    // the shorter width is taken.
    for (int digits = length < kStemGoal ? kStemGoal - length : 1; digits <= 9; ++digits) {
        long limit = 1;
        for (int i = 0; i < digits; ++i)
            limit *= 10;
        char format[16], stem[kMaxPrefix + 16];
        wsprintfA(format, "%%s%%0%dld", digits); // wsprintf has no '*' width
        for (long n = 1; n < limit; ++n) {
            wsprintfA(stem, format, prefix, n);
            if (StemIsFree(stem)) {
                lstrcpyA(out, stem);
                return lstrlenA(out);
            }
        }
    }
    return 0;
}

extern "C" int WINAPI ShowOpenFileError(HWND owner, OFSTRUCT* record, DWORD templateId, LPCSTR fileName, DWORD style)
{
    char format[256];
    if (templateId > 0xFFFF || !TryCatalogText(static_cast<int>(templateId), format, sizeof format) ||
        !TakesTwoTexts(format)) {
        // Not a file-error template: the reading one says what is known.
        CatalogText(606, format, sizeof format);
        if (!TakesTwoTexts(format))
            lstrcpyA(format, FallbackText(606));
    }
    // Codes without an entry of their own read "Unknown"; large codes must
    // not reach into other catalog ranges.
    int code = record ? record->nErrCode : 0;
    char reason[128];
    if (code < 0 || code > kLastReasonCode || !TryCatalogText(kReasonBase + code, reason, sizeof reason))
        CatalogText(kReasonBase, reason, sizeof reason);
    if (!fileName)
        fileName = record ? record->szPathName : "";

    // wsprintf stops at 1024 characters, so a long name cannot overrun.
    char message[1025];
    wsprintfA(message, format, fileName, reason);
    message[1024] = '\0';
    char caption[80];
    Caption(caption, sizeof caption);
    return MessageBoxA(owner, message, caption, style);
}
