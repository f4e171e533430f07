// MaskEdit: the masked-edit field of the French date and time fields. The
// system edit control underneath shows the model's text ('_' in empty
// slots) and keeps the caret and selection; every change of the text goes
// through the model (mask_model.h), and the value that a dialog reads or
// writes is the model's, with blanks in empty slots.
#include <string>

#include "core/win/window_state.h"
#include "hostenv.h"
#include "host_classes.h"
#include "mask_model.h"

using hostenv::MaskModel;

namespace {
Superclass g_edit;
const char kShownEmpty = '_';

// The accessor: the model sits in the stand-in's own slot after the
// system edit's extra bytes.
MaskModel* MaskOf(HWND edit) { return kwil::core::win::WindowState<MaskModel>(edit, g_edit.extraOffset); }

LRESULT Base(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(g_edit.base, edit, message, wParam, lParam);
}

void Selection(HWND edit, size_t& start, size_t& end)
{
    DWORD s = 0, e = 0;
    Base(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = s;
    end = e;
}

// Shows the model's text and puts the caret back.
void Show(HWND edit, const MaskModel& model, size_t caret)
{
    std::string shown = model.text(kShownEmpty);
    Base(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    Base(edit, EM_SETSEL, caret, caret);
}

// Typed text (keys, paste, replace-selection): the selected slots are
// emptied, then each digit fills the next slot. False when nothing was taken.
bool TypeText(HWND edit, MaskModel& model, const char* text)
{
    size_t start, end;
    Selection(edit, start, end);
    MaskModel before = model;
    model.clear(start, end);
    size_t caret = start;
    bool took = false;
    for (const char* p = text; *p; ++p)
        took = model.type(caret, *p) || took;
    if (!took) {
        model = before;
        return false;
    }
    Show(edit, model, caret);
    return true;
}

void ClearSelection(HWND edit, MaskModel& model)
{
    size_t start, end;
    Selection(edit, start, end);
    model.clear(start, end);
    Show(edit, model, start);
}

bool ReadOnly(HWND edit) { return (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) != 0; }

// The base edit is created with the mask shown ('_' in the slots) as its text.
LRESULT CreateBase(HWND edit, const MaskModel* model, UINT message, WPARAM wParam, CREATESTRUCTA cs)
{
    std::string shown;
    if (model && model->length()) {
        shown = model->text(kShownEmpty);
        cs.lpszName = shown.c_str();
    }
    return Base(edit, message, wParam, reinterpret_cast<LPARAM>(&cs));
}

// The model is made here, from the mask in the creation text; a field that
// has one keeps it.
LRESULT OnNcCreate(HWND edit, MaskModel* model, WPARAM wParam, const CREATESTRUCTA* create)
{
    if (!create)
        return FALSE; // no creation record: no field
    CREATESTRUCTA cs = *create;
    if (!model) {
        const char* mask = HIWORD(reinterpret_cast<ULONG_PTR>(cs.lpszName)) ? cs.lpszName : "";
        model = new MaskModel(mask);
        if (!kwil::core::win::SetWindowState(edit, g_edit.extraOffset, model)) {
            delete model;
            return FALSE;
        }
    }
    // The class's own bits would be ES_WANTRETURN and ES_NUMBER to the edit.
    cs.style &= ~(HOSTENV_MASKEDIT_OWN_STYLES | ES_MULTILINE);
    SetWindowLongA(edit, GWL_STYLE, cs.style);
    return CreateBase(edit, model, WM_NCCREATE, wParam, cs);
}

LRESULT OnCreate(HWND edit, const MaskModel* model, WPARAM wParam, const CREATESTRUCTA* create)
{
    if (!create)
        return -1; // no creation record: a failed creation
    return CreateBase(edit, model, WM_CREATE, wParam, *create);
}

LRESULT OnNcDestroy(HWND edit, MaskModel* model, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = Base(edit, WM_NCDESTROY, wParam, lParam);
    kwil::core::win::SetWindowState<MaskModel>(edit, g_edit.extraOffset, nullptr);
    delete model;
    return result;
}

LRESULT OnGetText(const MaskModel& model, WPARAM size, char* buffer)
{
    if (size == 0 || !buffer)
        return 0;
    std::string value = model.value();
    lstrcpynA(buffer, value.c_str(), static_cast<int>(size));
    return lstrlenA(buffer);
}

LRESULT OnGetTextLength(const MaskModel& model) { return static_cast<LRESULT>(model.length()); }

// One line: the value, no terminator; the buffer's first word is its size.
LRESULT OnGetLine(const MaskModel& model, char* buffer)
{
    if (!buffer)
        return 0;
    std::string value = model.value();
    size_t room = *reinterpret_cast<WORD*>(buffer);
    size_t n = value.size() < room ? value.size() : room;
    memcpy(buffer, value.data(), n);
    return static_cast<LRESULT>(n);
}

// A read-only field still takes what a dialog procedure writes.
LRESULT OnSetText(HWND edit, MaskModel& model, const char* text)
{
    model.setValue(text ? text : "");
    Show(edit, model, 0);
    return TRUE;
}

// A read-only field keeps its value against keys, paste and cut.
LRESULT OnChar(HWND edit, MaskModel& model, WPARAM wParam, LPARAM lParam)
{
    char c = static_cast<char>(wParam);
    if (c == '\b') {
        if (ReadOnly(edit))
            return 0;
        size_t start, end;
        Selection(edit, start, end);
        if (start != end) {
            ClearSelection(edit, model);
        } else if (model.backspace(start)) {
            Show(edit, model, start);
        }
        return 0;
    }
    if (static_cast<unsigned char>(c) < 0x20) // control keys: copy, paste, cut...
        return Base(edit, WM_CHAR, wParam, lParam);
    if (ReadOnly(edit))
        return 0;
    char text[2] = {c, 0};
    if (!TypeText(edit, model, text))
        MessageBeep(MB_OK);
    return 0;
}

LRESULT OnKeyDown(HWND edit, MaskModel& model, WPARAM key, LPARAM lParam)
{
    // Shift+Insert: the system edit would paste into its own text
    // directly, past the mask.
    if (key == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0)
        return SendMessageA(edit, WM_PASTE, 0, 0);
    if (key != VK_DELETE)
        return Base(edit, WM_KEYDOWN, key, lParam);
    if (ReadOnly(edit))
        return 0;
    size_t start, end;
    Selection(edit, start, end);
    if (start == end) {
        size_t slot = model.nextSlot(start);
        end = slot == MaskModel::npos ? start : slot + 1;
    } else if (GetKeyState(VK_SHIFT) < 0) {
        Base(edit, WM_COPY, 0, 0); // Shift+Delete cuts
    }
    model.clear(start, end);
    Show(edit, model, start);
    return 0;
}

LRESULT OnPaste(HWND edit, MaskModel& model)
{
    if (ReadOnly(edit))
        return 0;
    std::string pasted;
    if (OpenClipboard(edit)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char* text = static_cast<const char*>(GlobalLock(data))) {
                pasted = text;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    if (!TypeText(edit, model, pasted.c_str()))
        MessageBeep(MB_OK);
    return 0;
}

// A replacement without digits (an empty text, as programs delete a
// selection with) still empties the selected slots.
LRESULT OnReplaceSel(HWND edit, MaskModel& model, const char* text)
{
    if (!TypeText(edit, model, text ? text : ""))
        ClearSelection(edit, model);
    return 0;
}

LRESULT OnCut(HWND edit, MaskModel& model)
{
    Base(edit, WM_COPY, 0, 0);
    if (!ReadOnly(edit))
        ClearSelection(edit, model);
    return 0;
}

LRESULT OnClear(HWND edit, MaskModel& model)
{
    if (!ReadOnly(edit))
        ClearSelection(edit, model);
    return 0;
}

LRESULT CALLBACK MaskEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    MaskModel* model = MaskOf(edit);
    switch (message) {
    case WM_NCCREATE: return OnNcCreate(edit, model, wParam, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_CREATE: return OnCreate(edit, model, wParam, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_NCDESTROY: return OnNcDestroy(edit, model, wParam, lParam);
    default: break;
    }
    if (!model || !model->length())
        return Base(edit, message, wParam, lParam); // no mask: a plain edit
    switch (message) {
    case WM_GETTEXT: return OnGetText(*model, wParam, reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH: return OnGetTextLength(*model);
    case EM_GETLINE: return OnGetLine(*model, reinterpret_cast<char*>(lParam));
    case WM_SETTEXT: return OnSetText(edit, *model, reinterpret_cast<const char*>(lParam));
    case WM_CHAR: return OnChar(edit, *model, wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(edit, *model, wParam, lParam);
    case WM_PASTE: return OnPaste(edit, *model);
    case EM_REPLACESEL: return OnReplaceSel(edit, *model, reinterpret_cast<const char*>(lParam));
    case WM_CUT: return OnCut(edit, *model);
    case WM_CLEAR: return OnClear(edit, *model);
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
    case EM_LIMITTEXT: return 0; // the mask fixes the length
    default: return Base(edit, message, wParam, lParam);
    }
}
} // namespace

bool RegisterMaskEdit() { return RegisterSuperclass("EDIT", "MaskEdit", MaskEditProc, g_edit); }
