// MaskEdit: the masked-edit field of the French date and time fields. The
// system edit control underneath shows the model's text ('_' in empty
// slots) and keeps the caret and selection; every change of the text goes
// through the model (mask_model.h), and the value that a dialog reads or
// writes is the model's, with blanks in empty slots.
#include <string>

#include "hostenv.h"
#include "host_classes.h"
#include "mask_model.h"

using hostenv::MaskModel;

namespace {
Superclass g_edit;
const char kShownEmpty = '_';

MaskModel* ModelOf(HWND edit)
{
    return reinterpret_cast<MaskModel*>(GetWindowLongA(edit, g_edit.extraOffset));
}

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

LRESULT OnCreate(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    CREATESTRUCTA cs = *reinterpret_cast<CREATESTRUCTA*>(lParam);
    if (message == WM_NCCREATE) {
        const char* mask = HIWORD(reinterpret_cast<ULONG_PTR>(cs.lpszName)) ? cs.lpszName : "";
        SetWindowLongA(edit, g_edit.extraOffset, reinterpret_cast<LONG>(new MaskModel(mask)));
        // The class's own bits would be ES_WANTRETURN and ES_NUMBER to the edit.
        cs.style &= ~(HOSTENV_MASKEDIT_OWN_STYLES | ES_MULTILINE);
        SetWindowLongA(edit, GWL_STYLE, cs.style);
    }
    MaskModel* model = ModelOf(edit);
    std::string shown;
    if (model && model->length()) {
        shown = model->text(kShownEmpty);
        cs.lpszName = shown.c_str();
    }
    return Base(edit, message, wParam, reinterpret_cast<LPARAM>(&cs));
}

LRESULT CALLBACK MaskEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE || message == WM_CREATE)
        return OnCreate(edit, message, wParam, lParam);
    MaskModel* model = ModelOf(edit);
    if (message == WM_NCDESTROY) {
        LRESULT result = Base(edit, message, wParam, lParam);
        SetWindowLongA(edit, g_edit.extraOffset, 0);
        delete model;
        return result;
    }
    if (!model || !model->length())
        return Base(edit, message, wParam, lParam); // no mask: a plain edit
    // A read-only field keeps its value against keys, paste and cut.
    bool readOnly = (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) != 0;
    if (readOnly && (message == WM_CHAR || message == WM_PASTE || message == WM_CUT || message == WM_CLEAR ||
                     (message == WM_KEYDOWN && wParam == VK_DELETE))) {
        if (message == WM_CHAR && static_cast<unsigned char>(wParam) < 0x20 && wParam != '\b')
            return Base(edit, message, wParam, lParam);
        if (message == WM_CUT)
            Base(edit, WM_COPY, 0, 0);
        return 0;
    }

    switch (message) {
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        std::string value = model->value();
        lstrcpynA(reinterpret_cast<char*>(lParam), value.c_str(), static_cast<int>(wParam));
        return lstrlenA(reinterpret_cast<char*>(lParam));
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(model->length());
    case EM_GETLINE: { // one line: the value, no terminator
        if (!lParam)
            return 0;
        std::string value = model->value();
        size_t room = *reinterpret_cast<WORD*>(lParam);
        size_t n = value.size() < room ? value.size() : room;
        memcpy(reinterpret_cast<char*>(lParam), value.data(), n);
        return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT:
        model->setValue(lParam ? reinterpret_cast<const char*>(lParam) : "");
        Show(edit, *model, 0);
        return TRUE;
    case WM_CHAR: {
        char c = static_cast<char>(wParam);
        if (c == '\b') {
            size_t start, end;
            Selection(edit, start, end);
            if (start != end) {
                ClearSelection(edit, *model);
            } else if (model->backspace(start)) {
                Show(edit, *model, start);
            }
            return 0;
        }
        if (static_cast<unsigned char>(c) < 0x20) // control keys: copy, paste, cut...
            return Base(edit, message, wParam, lParam);
        char text[2] = {c, 0};
        if (!TypeText(edit, *model, text))
            MessageBeep(MB_OK);
        return 0;
    }
    case WM_KEYDOWN:
        // Shift+Insert: the system edit would paste into its own text
        // directly, past the mask.
        if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0)
            return SendMessageA(edit, WM_PASTE, 0, 0);
        if (wParam == VK_DELETE) {
            size_t start, end;
            Selection(edit, start, end);
            if (start == end) {
                size_t slot = model->nextSlot(start);
                end = slot == MaskModel::npos ? start : slot + 1;
            } else if (GetKeyState(VK_SHIFT) < 0) {
                Base(edit, WM_COPY, 0, 0); // Shift+Delete cuts
            }
            model->clear(start, end);
            Show(edit, *model, start);
            return 0;
        }
        break;
    case WM_PASTE: {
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
        if (!TypeText(edit, *model, pasted.c_str()))
            MessageBeep(MB_OK);
        return 0;
    }
    case EM_REPLACESEL:
        // A replacement without digits (an empty text, as programs delete
        // a selection with) still empties the selected slots.
        if (!TypeText(edit, *model, lParam ? reinterpret_cast<const char*>(lParam) : ""))
            ClearSelection(edit, *model);
        return 0;
    case WM_CUT:
        Base(edit, WM_COPY, 0, 0);
        ClearSelection(edit, *model);
        return 0;
    case WM_CLEAR:
        ClearSelection(edit, *model);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
    case EM_LIMITTEXT: // the mask fixes the length
        return 0;
    default:
        break;
    }
    return Base(edit, message, wParam, lParam);
}
} // namespace

bool RegisterMaskEdit() { return RegisterSuperclass("EDIT", "MaskEdit", MaskEditProc, g_edit); }
