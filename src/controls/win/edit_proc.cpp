// MyEditProc: the window procedure of "KWILEDIT". The editing rules live in
// the model; this file draws, keeps the caret and sends the notifications.
#include <windows.h>
#include <windowsx.h>

#include "controls/model/edit_model.h"
#include "core/win/window_state.h"
#include "kwil.h"

namespace edit = kwil::controls::edit;

namespace kwil::controls::win {

namespace {

static_assert(EN_CHANGE == 0x0300, "the field's notification code");

// One per window, in GWLP_USERDATA from WM_CREATE to WM_DESTROY.
using edit::EditFieldState;
static_assert(sizeof(HFONT) == sizeof(EditFieldState::font), "the record keeps a 32-bit font handle");

HFONT FontOf(const EditFieldState& s) { return reinterpret_cast<HFONT>(static_cast<UINT_PTR>(s.font)); }

// The accessor: the record lives in the window's user data, as the class's
// contract with its clients says.
EditFieldState* FieldOf(HWND window) { return core::win::WindowState<EditFieldState>(window, GWLP_USERDATA); }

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
    core::win::SetWindowState(window, GWLP_USERDATA, s);
    return 0;
}

LRESULT OnDestroy(HWND window, EditFieldState* s)
{
    core::win::SetWindowState<EditFieldState>(window, GWLP_USERDATA, nullptr);
    HeapFree(GetProcessHeap(), 0, s);
    return 0;
}

LRESULT OnSetFocus(HWND window, const EditFieldState& s)
{
    CreateFieldCaret(window, s);
    InvalidateRect(window, nullptr, TRUE); // the paint puts the caret in place
    return 0;
}

LRESULT OnKillFocus(HWND window)
{
    HideCaret(window);
    DestroyCaret();
    return 0;
}

LRESULT OnSetText(HWND window, EditFieldState& s, const char* text)
{
    const int len = edit::SetText(s, text);
    if (len < 0) return 0;
    InvalidateRect(window, nullptr, TRUE);
    return len;
}

LRESULT OnGetText(const EditFieldState& s, WPARAM size, char* buffer)
{
    // A size past the record's can copy no more than the whole text (and a
    // size above INT_MAX must not turn negative).
    return edit::GetText(s, buffer, static_cast<int>(size > edit::kTextSize ? edit::kTextSize : size));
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

LRESULT OnClose(HWND window)
{
    DestroyWindow(window);
    return 0;
}

LRESULT OnSetFont(HWND window, EditFieldState& s, HFONT font, bool redraw)
{
    s.font = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(font));
    if (redraw) InvalidateRect(window, nullptr, TRUE);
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

LRESULT OnLButtonDown(HWND window, EditFieldState& s, int32_t x)
{
    SetCapture(window);
    FontDC fdc(window, FontOf(s));
    if (!edit::MouseDown(s, GetFocus() == window, x, WidthIn(fdc.dc()))) {
        SetFocus(window); // the first press only focuses the field
        return 0;
    }
    const POINT at = CaretPixel(window, s, fdc.dc());
    SetCaretPos(at.x, at.y);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

LRESULT OnMouseMove(HWND window, EditFieldState& s, bool leftButton, int32_t x)
{
    FontDC fdc(window, FontOf(s));
    if (edit::MouseMove(s, leftButton, x, WidthIn(fdc.dc()))) InvalidateRect(window, nullptr, TRUE);
    return 0;
}

LRESULT OnLButtonUp(HWND window, EditFieldState& s, int32_t x)
{
    ReleaseCapture();
    FontDC fdc(window, FontOf(s));
    if (edit::MouseUp(s, x, WidthIn(fdc.dc()))) InvalidateRect(window, nullptr, TRUE);
    return 0;
}

} // namespace

} // namespace kwil::controls::win

namespace win = kwil::controls::win;

extern "C" LRESULT WINAPI MyEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WORD msg = static_cast<WORD>(message); // the field reads the message as 16 bits
    win::EditFieldState* s = win::FieldOf(window);
    if (!s) {
        if (msg == WM_CREATE) return win::OnCreate(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (msg) {
    case WM_DESTROY: return win::OnDestroy(window, s);
    case WM_SETFOCUS: return win::OnSetFocus(window, *s);
    case WM_KILLFOCUS: return win::OnKillFocus(window);
    case WM_SETTEXT: return win::OnSetText(window, *s, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return win::OnGetText(*s, wParam, reinterpret_cast<char*>(lParam));
    case WM_PAINT: return win::OnPaint(window, *s);
    case WM_CLOSE: return win::OnClose(window);
    case WM_SETFONT: return win::OnSetFont(window, *s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) == 1);
    case WM_KEYDOWN: return win::OnKeyDown(window, *s, wParam);
    case WM_LBUTTONDOWN: return win::OnLButtonDown(window, *s, GET_X_LPARAM(lParam));
    case WM_MOUSEMOVE: return win::OnMouseMove(window, *s, (wParam & MK_LBUTTON) != 0, GET_X_LPARAM(lParam));
    case WM_LBUTTONUP: return win::OnLButtonUp(window, *s, GET_X_LPARAM(lParam));
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
