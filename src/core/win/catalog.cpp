// Catalog strings in the current language and messages built from templates.
#include <cstdarg>
#include <cstring>

#include "core/model/template_args.h"
#include "core/win/core.h"
#include "cordex.h"
#include "kwil.h"
#include "resources/catalog/catalog_ids.h"

namespace {
const int kDefaultSize = 79;
const SIZE_T kTemplateBlock = 81;
const SIZE_T kMessageBlock = 128;

// The caller passes one argument. It fills the template's first slot; every
// later slot gets a defined value for its kind (0, a blank, empty text), so a
// template with more placeholders never reads what was not passed.
struct TemplateArguments {
    DWORD slots[kwil::core::kMaxTemplateSlots + 1];

    TemplateArguments(const char* format, DWORD argument)
    {
        static const char kEmpty[] = "";
        static const wchar_t kEmptyWide[] = L"";
        kwil::core::TemplateSlot kinds[kwil::core::kMaxTemplateSlots];
        const int count = kwil::core::TemplateSlots(format, kinds, kwil::core::kMaxTemplateSlots);
        for (DWORD& slot : slots)
            slot = 0;
        for (int i = 1; i < count; ++i) {
            switch (kinds[i]) {
            case kwil::core::TemplateSlot::Number: slots[i] = 0; break;
            case kwil::core::TemplateSlot::Char: slots[i] = ' '; break;
            case kwil::core::TemplateSlot::Text: slots[i] = reinterpret_cast<DWORD>(kEmpty); break;
            case kwil::core::TemplateSlot::WideText: slots[i] = reinterpret_cast<DWORD>(kEmptyWide); break;
            }
        }
        slots[0] = argument;
    }
};

// wsprintf writes at most 1024 characters plus the terminator.
void Format(char* out, const char* format, DWORD argument)
{
    TemplateArguments arguments(format, argument);
    wvsprintfA(out, format, reinterpret_cast<va_list>(arguments.slots));
}

// Formats in a buffer of wsprintf's own limit, then bounds the copy.
void FormatBounded(char* out, size_t outSize, const char* format, DWORD argument)
{
    char wide[1025];
    Format(wide, format, argument);
    wide[1024] = '\0';
    lstrcpynA(out, wide, static_cast<int>(outSize));
}
} // namespace

using kwil::core::win::AllocZeroBlock;
using kwil::core::win::KwilInstance;
using kwil::core::win::KwilLanguage;

extern "C" int WINAPI MyLoadString(int id, char* buffer, int size)
{
    if (!buffer)
        return 0;
    unsigned char language = KwilLanguage();
    if (language != 1 && language != 2)
        return 0;
    // The string table holds 16-bit ids; a wider one would load the entry of
    // its low word instead, and a negative one plus 10000 another entry.
    const int offset = language == 2 ? CATALOG_FRENCH_OFFSET : 0;
    if (id < 1 || id > 0xFFFF - offset)
        return 0;
    id += offset;
    if (size <= 0)
        size = kDefaultSize;
    return LoadStringA(KwilInstance(), static_cast<UINT>(id), buffer, size);
}

extern "C" int WINAPI GetTemplateMessage(HWND, int id, DWORD argument, char* buffer)
{
    if (!buffer)
        return 0;
    HGLOBAL block = AllocZeroBlock(kTemplateBlock);
    if (!block)
        return 0;
    int result = 0;
    if (char* text = static_cast<char*>(GlobalLock(block))) {
        if (MyLoadString(id, text, 0) > 0) {
            Format(buffer, text, argument);
            result = 1;
        }
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return result;
}

extern "C" int WINAPI ShowTemplateMessage(HWND owner, int id, DWORD argument, DWORD face, DWORD extra)
{
    HGLOBAL tmplBlock = AllocZeroBlock(kTemplateBlock);
    if (!tmplBlock)
        return 0;
    HGLOBAL msgBlock = AllocZeroBlock(kMessageBlock);
    if (!msgBlock) {
        GlobalFree(tmplBlock);
        return 0;
    }
    int result = 0;
    char* text = static_cast<char*>(GlobalLock(tmplBlock));
    char* message = static_cast<char*>(GlobalLock(msgBlock));
    if (text && message && MyLoadString(id, text, 0) > 0) {
        // A message longer than the block's 127 characters is cut there.
        FormatBounded(message, kMessageBlock, text, argument);
        if (face)
            PopMessageFace(owner, message, face, extra);
        else
            MyMessageBox(owner, message, 0);
        result = 1;
    }
    if (message)
        GlobalUnlock(msgBlock);
    if (text)
        GlobalUnlock(tmplBlock);
    GlobalFree(msgBlock);
    GlobalFree(tmplBlock);
    return result;
}
