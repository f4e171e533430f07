// MyEditProc: the window procedure of "KWILEDIT". The editing rules live in
// the model; this file draws, keeps the caret and sends the notifications.
#include <windows.h>

#include "controls/model/edit_model.h"
#include "kwil.h"

namespace edit = kwil::edit;

namespace {

static_assert(EN_CHANGE == 0x0300, "the field's notification code");

// One per window, in GWLP_USERDATA from WM_CREATE to WM_DESTROY: text,
// font, selection anchor and end, caret, control id.
using EditFieldState = edit::EditText;
static_assert(sizeof(HFONT) == sizeof(EditFieldState::font), "the record keeps a 32-bit font handle");

HFONT FontOf(const EditFieldState& s) { return reinterpret_cast<HFONT>(static_cast<UINT_PTR>(s.font)); }

EditFieldState* StateOf(HWND window)
{
    return reinterpret_cast<EditFieldState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// A window DC with the field's font selected (the DC's own font without one).
class FontDC {
public:
    FontDC(HWND window, HFONT font) : window_(window), dc_(GetDC(window))
    {
        if (font) old_ = SelectObject(dc_, font);
    }
    ~FontDC()
    {
        if (old_) SelectObject(dc_, old_);
        ReleaseDC(window_, dc_);
    }
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

edit::CharWidth WidthIn(HDC dc)
{
    return [dc](unsigned char c) {
        INT w = 0;
        GetCharWidthA(dc, c, c, &w);
        return static_cast<int>(w);
    };
}

bool InsertToggle() { return (GetKeyState(VK_INSERT) & 1) != 0; }

POINT CaretPixel(HWND window, const EditFieldState& s, HDC dc)
{
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    RECT rc;
    GetClientRect(window, &rc);
    return {edit::CaretX(s, WidthIn(dc)), edit::CaretY(rc.bottom, tm.tmHeight)};
}

// Block caret as wide as an average character with the Insert toggle on,
// a 2-pixel bar with it off.
void CreateFieldCaret(HWND window, const EditFieldState& s)
{
    FontDC fdc(window, FontOf(s));
    TEXTMETRICA tm = {};
    GetTextMetricsA(fdc.dc(), &tm);
    CreateCaret(window, nullptr, InsertToggle() ? tm.tmAveCharWidth : 2, tm.tmHeight);
    SetCaretPos(0, 0);
    ShowCaret(window);
}

LRESULT CaretRefresh(HWND window, const EditFieldState& s)
{
    HideCaret(window);
    POINT at;
    {
        FontDC fdc(window, FontOf(s));
        at = CaretPixel(window, s, fdc.dc());
    }
    // Without erase, except under a selection: a paint over the kept pixels
    // would invert its band a second time and hide it.
    InvalidateRect(window, nullptr, edit::HasSelection(s) ? TRUE : FALSE);
    SetCaretPos(at.x, at.y);
    ShowCaret(window);
    return 0;
}

void Notify(HWND window, const EditFieldState& s, edit::Notify how)
{
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(s.controlId), EN_CHANGE);
    const LPARAM lParam = reinterpret_cast<LPARAM>(window);
    if (how == edit::Notify::Send) SendMessageA(GetParent(window), WM_COMMAND, wParam, lParam);
    if (how == edit::Notify::Post) PostMessageA(GetParent(window), WM_COMMAND, wParam, lParam);
}

LRESULT OnCreate(HWND window)
{
    auto* s = static_cast<EditFieldState*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(EditFieldState)));
    if (!s) return -1; // no record, no field
    edit::Reset(*s);
    s->controlId = static_cast<uint32_t>(GetWindowLongA(window, GWL_ID));
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
    return 0;
}

LRESULT OnDestroy(HWND window, EditFieldState* s)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    HeapFree(GetProcessHeap(), 0, s);
    return 0;
}

LRESULT OnPaint(HWND window, EditFieldState& s)
{
    HideCaret(window);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (HFONT font = FontOf(s)) {
        RECT rc;
        GetClientRect(window, &rc);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, font);
        if (s.text[0]) DrawTextA(dc, s.text, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (GetFocus() == window) {
            const POINT at = CaretPixel(window, s, dc);
            SetCaretPos(at.x, at.y);
        }
        if (edit::HasSelection(s)) {
            const edit::CharWidth width = WidthIn(dc);
            const int a = edit::BoundaryX(s, s.anchor, width);
            const int e = edit::BoundaryX(s, s.end, width);
            RECT band = {a < e ? a : e, 0, a < e ? e : a, rc.bottom};
            InvertRect(dc, &band);
        }
        SelectObject(dc, old);
    }
    EndPaint(window, &ps);
    ShowCaret(window);
    return 0;
}

LRESULT OnKeyDown(HWND window, EditFieldState& s, WPARAM key)
{
    const edit::KeyOutcome out = edit::KeyDown(s, static_cast<uint32_t>(key), InsertToggle());
    if (out.recreateCaret) {
        HideCaret(window);
        DestroyCaret();
        CreateFieldCaret(window, s);
    }
    if (out.redraw) InvalidateRect(window, nullptr, TRUE);
    if (out.beep) MessageBeep(0);
    Notify(window, s, out.notify);
    return out.caretRefresh ? CaretRefresh(window, s) : 0;
}

LRESULT OnMouse(HWND window, EditFieldState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int32_t x = static_cast<short>(LOWORD(lParam));
    FontDC fdc(window, FontOf(s));
    const edit::CharWidth width = WidthIn(fdc.dc());
    switch (message) {
    case WM_LBUTTONDOWN:
        SetCapture(window);
        if (!edit::MouseDown(s, GetFocus() == window, x, width)) {
            SetFocus(window); // the first press only focuses the field
            return 0;
        }
        {
            const POINT at = CaretPixel(window, s, fdc.dc());
            SetCaretPos(at.x, at.y);
        }
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_MOUSEMOVE:
        if (edit::MouseMove(s, (wParam & MK_LBUTTON) != 0, x, width)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    default: // WM_LBUTTONUP
        ReleaseCapture();
        if (edit::MouseUp(s, x, width)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
}

} // namespace

extern "C" LRESULT WINAPI MyEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WORD msg = static_cast<WORD>(message); // the field reads the message as 16 bits
    if (msg == WM_CREATE) return OnCreate(window);
    EditFieldState* s = StateOf(window);
    if (!s) return DefWindowProcA(window, message, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        return OnDestroy(window, s);
    case WM_SETFOCUS:
        CreateFieldCaret(window, *s);
        InvalidateRect(window, nullptr, TRUE); // the paint puts the caret in place
        return 0;
    case WM_KILLFOCUS:
        HideCaret(window);
        DestroyCaret();
        return 0;
    case WM_SETTEXT: {
        const int len = edit::SetText(*s, reinterpret_cast<const char*>(lParam));
        if (len < 0) return 0;
        InvalidateRect(window, nullptr, TRUE);
        return len;
    }
    case WM_GETTEXT:
        // A size past the record's can copy no more than the whole text (and a
        // size above INT_MAX must not turn negative).
        return edit::GetText(*s, reinterpret_cast<char*>(lParam),
                             static_cast<int>(wParam > edit::kTextSize ? edit::kTextSize : wParam));
    case WM_PAINT:
        return OnPaint(window, *s);
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETFONT:
        s->font = static_cast<uint32_t>(wParam);
        if (LOWORD(lParam) == 1) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        return OnKeyDown(window, *s, wParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return OnMouse(window, *s, msg, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
