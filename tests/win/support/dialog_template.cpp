/*
 * Walks a dialog template in its packed resource form and copies it into plain structures that
 * tests can compare. One pointer moves through the variable-length data: frame, menu, class,
 * caption, optional font, then the controls. Each field starts where the one before it ended, so
 * every field must be read, even the menu, which is then dropped.
 */
#include "dialog_template.h"

#include <gtest/gtest.h>

namespace {
// Returns the position after the field. The words FFFF 0081 give "#129" and advance by two; an
// empty string is a single zero word, so it gives an empty text and advances by one.
const WORD* ReadNameOrOrdinal(const WORD* p, std::wstring& out)
{
    out.clear();
    if (*p == 0xFFFF) {
        out = L"#" + std::to_wstring(p[1]);
        return p + 2;
    }
    while (*p)
        out += static_cast<wchar_t>(*p++);
    return p + 1;
}
} // namespace

DialogTemplateInfo LoadTemplate(const char* name)
{
    DialogTemplateInfo t;
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    HRSRC res = FindResourceA(kwil, name, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!res) {
        ADD_FAILURE() << name << " not in KWIL.DLL";
        return t;
    }
    auto* head = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(kwil, res)));
    // An extended template has the signature 0xFFFF in its second word, which is the high half of
    // style here.
    if (HIWORD(head->style) == 0xFFFF) {
        ADD_FAILURE() << name << " is an extended template";
        return t;
    }
    t.style = head->style;
    t.x = head->x, t.y = head->y, t.cx = head->cx, t.cy = head->cy;
    std::wstring menu;
    const WORD* p = ReadNameOrOrdinal(reinterpret_cast<const WORD*>(head + 1), menu);
    p = ReadNameOrOrdinal(p, t.cls);
    p = ReadNameOrOrdinal(p, t.caption);
    // Point size and font name are stored only when this style bit is set.
    if (t.style & DS_SETFONT) {
        t.points = *p++;
        p = ReadNameOrOrdinal(p, t.font);
    }
    for (int i = 0; i < head->cdit; ++i) {
        // Each control starts on a DWORD boundary: an address ending in 0x12 becomes 0x14, and one
        // already aligned stays.
        p = reinterpret_cast<const WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~static_cast<UINT_PTR>(3));
        auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
        // The cast to short turns the stored id 0xFFFF into -1, the value ItemsWithId is asked
        // for.
        TemplateItem it{item->style, item->x, item->y, item->cx, item->cy, static_cast<short>(item->id), {}, {}};
        p = ReadNameOrOrdinal(reinterpret_cast<const WORD*>(item + 1), it.cls);
        p = ReadNameOrOrdinal(p, it.text);
        // Creation data follows, its length counted in bytes, not words.
        WORD extra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
        t.items.push_back(it);
    }
    return t;
}

std::string Kind(const TemplateItem& it)
{
    if (it.cls == L"#129")
        return "edit";
    if (it.cls == L"#131")
        return "listbox";
    if (it.cls == L"#130") {
        switch (it.style & SS_TYPEMASK) {
        case SS_RIGHT: return "rtext";
        case SS_LEFT: return "ltext";
        case SS_CENTER: return "ctext";
        default: return "static";
        }
    }
    if (it.cls == L"#128") {
        switch (it.style & BS_TYPEMASK) {
        case BS_PUSHBUTTON: return "push";
        case BS_DEFPUSHBUTTON: return "default push";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return "radio";
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return "check";
        case BS_GROUPBOX: return "group";
        }
    }
    // Button styles not listed above end up here too and give "#128".
    return Narrow(it.cls);
}

std::vector<TemplateItem> ItemsWithId(const DialogTemplateInfo& t, int id)
{
    std::vector<TemplateItem> out;
    for (const TemplateItem& it : t.items)
        if (it.id == id)
            out.push_back(it);
    return out;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c);
    return out;
}
