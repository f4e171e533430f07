// SlideProc: the slide's window procedure. The slide's state is its entry in
// the process's slide table; the rules are the model's (slide_rules.h), and
// this file carries out their outcomes: drawing, capture, pointers and the
// messages to the parent.
#include <windowsx.h>

#include <cstdint>

#include "controls/model/slide_rules.h"
#include "core/win/core.h"
#include "kwil.h"

namespace slide = kwil::controls::slide;

// The model keeps its own copies of the public constants. These checks stop the build when the two
// sets drift apart, since the values are passed between them without translation.
static_assert(SLM_GETPOS == slide::kSlmGetPos && SLM_SETRANGE == slide::kSlmSetRange &&
                  SLM_SETPOS == slide::kSlmSetPos && SLM_GETRANGE == slide::kSlmGetRange &&
                  SLM_IDENTIFY == slide::kSlmIdentify && SLM_ACTIVATE == slide::kSlmActivate &&
                  SLM_INACTIVATE == slide::kSlmInactivate && SLIDE_IDENTITY == slide::kSlideIdentity,
              "slide commands");
static_assert(SLN_SETTLED == slide::kSlnSettled && SLN_TRACKING == slide::kSlnTracking &&
                  SLN_CREATED == slide::kSlnCreated && SLN_DESTROYED == slide::kSlnDestroyed,
              "slide notifications");
static_assert(VK_ESCAPE == slide::kEscape && VK_PRIOR == slide::kPageUp && VK_NEXT == slide::kPageDown &&
                  VK_END == slide::kEnd && VK_HOME == slide::kHome && VK_UP == slide::kUp &&
                  VK_DOWN == slide::kDown && VK_F1 == slide::kF1,
              "slide keys");

namespace kwil::controls::win {

namespace {

using slide::SlideEntry;

// Every slide of the process.
slide::SlideTable g_slides;

// The table is keyed by the handle's integer value, so the model needs no window type.
slide::SlideWindow TableKey(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// The accessor: a slide's state is its entry in the table.
SlideEntry* SlideOf(HWND window) { return g_slides.Find(TableKey(window)); }

// Drawing: the slot at the origin, the thumb at its drawn top, then the
// caption; always into the window's own device context.
void Draw(HWND window, const SlideEntry& entry)
{
    // Without a device context the pictures are skipped, but the caption is still set below.
    HDC dc = GetDC(window);
    if (dc) {
        HBITMAP slot = LoadBitmapA(core::win::KwilInstance(), "SLOT");
        HBITMAP thumb = LoadBitmapA(core::win::KwilInstance(), "SLIDE_ACTIVE");
        HDC memory = CreateCompatibleDC(dc);
        if (memory) {
            // Holds the bitmap the memory context started with. It must be selected back before
            // DeleteDC, so that neither loaded bitmap is still selected when it is deleted.
            HGDIOBJ old = nullptr;
            if (slot) {
                old = SelectObject(memory, slot);
                BitBlt(dc, 0, 0, 41, 141, memory, 0, 0, SRCCOPY);
            }
            if (thumb) {
                // When the slot was drawn, previous is the slot and is dropped here. Only when the
                // slot failed to load is it the context's original bitmap, which then has to be
                // kept for the restore.
                HGDIOBJ previous = SelectObject(memory, thumb);
                if (!old)
                    old = previous;
                BitBlt(dc, entry.thumbLeft, entry.DrawnTop(), 31, 21, memory, 0, 0, SRCCOPY);
            }
            if (old)
                SelectObject(memory, old);
            DeleteDC(memory);
        }
        if (slot)
            DeleteObject(slot);
        if (thumb)
            DeleteObject(thumb);
    }
    char caption[16];
    slide::Caption(entry, caption, sizeof caption);
    // SlideProc has no case for WM_SETTEXT, so this falls through to DefWindowProcA, which stores
    // the text as the window's title.
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption));
    if (dc)
        ReleaseDC(window, dc);
}

// Carries out what the rules asked, in the outcome's order. The entry is
// not touched after the window is destroyed.
LRESULT Carry(HWND window, const SlideEntry* entry, const slide::Outcome& out, UINT message, WPARAM wParam,
              LPARAM lParam)
{
    // SetFocus sends WM_SETFOCUS at once when the focus moves, so OnFocusChange runs inside this
    // call, before the capture is taken.
    if (out.focusAndCapture) {
        SetFocus(window);
        SetCapture(window);
    }
    if (out.releaseCapture)
        ReleaseCapture();
    if (out.beep)
        MessageBeep(0);
    // The entry is null when the call comes from OnCreate or OnDestroy; pointer and drawing
    // requests are then passed over.
    if (out.setPointer && entry)
        SetCursor(LoadCursorA(core::win::KwilInstance(), entry->cursor == slide::SlideCursor::Thumb ? "THUMB" : "THUMB2"));
    if (out.invalidate)
        InvalidateRect(window, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT directly if an area is invalid, so it has to follow the
    // invalidation. OnPaint then runs as a nested Carry before this one goes on.
    if (out.updateNow)
        UpdateWindow(window);
    if (out.draw && entry) {
        // ShowCursor keeps a counter, so each hide needs its matching show; the same flag guards
        // both.
        if (out.hidePointer)
            ShowCursor(FALSE);
        Draw(window, *entry);
        if (out.hidePointer)
            ShowCursor(TRUE);
    }
    // A zero code means there is nothing to send. The parent handles the notice before this call
    // returns, so it sees the slide already redrawn if the outcome asked for drawing.
    if (out.send.code) {
        if (HWND parent = GetParent(window))
            SendMessageA(parent, WM_USER, out.send.code, out.send.value);
    }
    if (out.post) // with no parent the notice goes to the thread's own queue
        PostMessageA(GetParent(window), WM_USER, out.post, 0);
    // Kept last because DestroyWindow sends WM_DESTROY before it returns, and OnDestroy then runs
    // on the same table. What follows uses only the outcome and the message's parameters.
    if (out.destroy)
        DestroyWindow(window);
    return out.defaultProcessing ? DefWindowProcA(window, message, wParam, lParam) : out.result;
}

// The short form is for callers with no message to hand on. A rule that can ask for default
// processing needs the long form, since here DefWindowProcA would receive message 0.
LRESULT Carry(HWND window, const SlideEntry* entry, const slide::Outcome& out)
{
    return Carry(window, entry, out, 0, 0, 0);
}

// There is no entry to pass yet: SlideProc comes here only when the lookup found none. The
// outcome's result answers WM_CREATE, where -1 makes the window's creation fail.
LRESULT OnCreate(HWND window) { return Carry(window, nullptr, slide::Create(g_slides, TableKey(window))); }

// Works by key, with or without an entry, and passes no entry pointer on to Carry.
LRESULT OnDestroy(HWND window) { return Carry(window, nullptr, slide::Destroyed(g_slides, TableKey(window))); }

LRESULT OnSize(HWND window, WPARAM kind)
{
    HWND parent = GetParent(window);
    if (kind == SIZE_MINIMIZED) {
        RECT area = {};
        GetClientRect(parent, &area);
        const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        // Three icon widths in from the parent's right edge: with a client width of 640 and
        // 32-pixel icons, the icon goes to x = 544, y = 72.
        MoveWindow(window, area.right - 3 * cx, cy + 40, cx, cy, FALSE);
        BringWindowToTop(window);
        return 0;
    }
    RECT frame = {};
    GetWindowRect(window, &frame);
    // Screen coordinates at first. With the parent's client origin at (100, 50), a child at (130,
    // 90) is mapped to (30, 40). The style is tested as well because GetParent also returns the
    // owner of a popup, which is placed in screen coordinates.
    POINT place = {frame.left, frame.top};
    // MoveWindow places a child in its parent's client coordinates.
    if (parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parent, &place, 1);
    // Keeps the place and forces a fixed size. A change of size brings WM_SIZE back here, but the
    // second call finds the size already right, so the recursion ends.
    MoveWindow(window, place.x, place.y, 80, GetSystemMetrics(SM_CYCAPTION) + 140, TRUE);
    return 0;
}

LRESULT OnFocusChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No erase is needed, since the paint draws the slot and thumb over the old pixels.
    InvalidateRect(window, nullptr, FALSE);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT OnPaint(HWND window, const SlideEntry& entry)
{
    PAINTSTRUCT paint;
    // Draw takes its own device context, so paint.hdc goes unused. BeginPaint is still required:
    // it validates the update region, without which WM_PAINT would keep coming.
    BeginPaint(window, &paint);
    Carry(window, &entry, slide::Paint(entry));
    EndPaint(window, &paint);
    return 0;
}

LRESULT OnClose(HWND window)
{
    DestroyWindow(window);
    return 0;
}

// Serves both WM_KEYDOWN and WM_CHAR, so the message is passed along for default processing to
// receive the right one.
LRESULT OnKeyDown(HWND window, SlideEntry& entry, UINT message, WPARAM code, LPARAM lParam)
{
    return Carry(window, &entry, slide::KeyDown(entry, static_cast<std::uint32_t>(code)), message, code, lParam);
}

LRESULT OnKeyUp(HWND window, const SlideEntry& entry, WPARAM code, LPARAM lParam)
{
    return Carry(window, &entry, slide::KeyUp(entry, static_cast<std::uint32_t>(code)), WM_KEYUP, code, lParam);
}

LRESULT OnLButtonDown(HWND window, SlideEntry& entry, WPARAM wParam, LPARAM lParam)
{
    // The rule is told whether the window is minimized, as the press then falls on an icon and not
    // on the slot and thumb.
    const slide::Outcome out = slide::ButtonDown(entry, IsIconic(window) != 0, static_cast<std::int16_t>(GET_X_LPARAM(lParam)),
                                                 static_cast<std::int16_t>(GET_Y_LPARAM(lParam)));
    return Carry(window, &entry, out, WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT OnMouseMove(HWND window, SlideEntry& entry, WPARAM wParam, LPARAM lParam)
{
    // The coordinate is signed: while the mouse is captured the pointer can be above the client
    // area, and a y word of 0xFFFB must read as -5, not 65531.
    const slide::Outcome out =
        slide::MouseMove(entry, (wParam & MK_LBUTTON) != 0, static_cast<std::int16_t>(GET_Y_LPARAM(lParam)));
    return Carry(window, &entry, out);
}

LRESULT OnLButtonUp(HWND window, SlideEntry& entry)
{
    // The capture is queried before Carry can release it, so the rule learns whether this window
    // still held it at the release of the button.
    return Carry(window, &entry, slide::ButtonUp(entry, GetCapture() == window));
}

LRESULT OnGetPos(const SlideEntry& entry) { return slide::Position(entry); }

LRESULT OnSetRange(SlideEntry& entry, WORD minimum, WORD maximum)
{
    slide::SetRange(entry, minimum, maximum); // neither clamps the value nor redraws
    return 0;
}

LRESULT OnSetPos(HWND window, SlideEntry& entry, bool redraw, WORD value)
{
    // With redraw, BeginRedraw's outcome is carried out in full before SetPosition changes the
    // entry, so the two calls cannot be merged or swapped. Only the second outcome gives the
    // return value.
    if (redraw)
        Carry(window, &entry, slide::BeginRedraw(entry));
    return Carry(window, &entry, slide::SetPosition(entry, value, redraw));
}

LRESULT OnGetRange(const SlideEntry& entry) { return slide::PackedRange(entry); }

LRESULT OnActivate(HWND window, SlideEntry& entry) { return Carry(window, &entry, slide::Activate(entry)); }

LRESULT OnInactivate(HWND window, SlideEntry& entry) { return Carry(window, &entry, slide::Inactivate(entry)); }

// WM_USER: the command is in wParam.
LRESULT OnCommand(HWND window, SlideEntry& entry, WPARAM code, LPARAM lParam)
{
    // SLM_IDENTIFY does not arrive here, because SlideProc answers it before the lookup. Unknown
    // codes give 0.
    switch (code) {
    case SLM_GETPOS: return OnGetPos(entry);
    case SLM_SETRANGE: return OnSetRange(entry, LOWORD(lParam), HIWORD(lParam));
    case SLM_SETPOS: return OnSetPos(window, entry, LOWORD(lParam) != 0, HIWORD(lParam));
    case SLM_GETRANGE: return OnGetRange(entry);
    case SLM_ACTIVATE: return OnActivate(window, entry);
    case SLM_INACTIVATE: return OnInactivate(window, entry);
    default: return 0;
    }
}

} // namespace

} // namespace kwil::controls::win

namespace win = kwil::controls::win;

extern "C" LRESULT WINAPI SlideProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WORD msg = static_cast<WORD>(message); // the slide reads the message as 16 bits
    // Asked of any window before it is sent a command: no lookup.
    if (msg == WM_USER && wParam == SLM_IDENTIFY)
        return SLIDE_IDENTITY;
    // Looked up afresh for each message, nested ones included, so no pointer is kept in the
    // window. Messages that precede WM_CREATE, such as WM_NCCREATE, find no entry and get default
    // processing.
    slide::SlideEntry* entry = win::SlideOf(window);
    if (!entry) {
        // A slide whose creation failed still reports its destruction.
        if (msg == WM_CREATE)
            return win::OnCreate(window);
        if (msg == WM_DESTROY)
            return win::OnDestroy(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (msg) {
    case WM_DESTROY: return win::OnDestroy(window);
    case WM_SIZE: return win::OnSize(window, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return win::OnFocusChange(window, message, wParam, lParam);
    case WM_PAINT: return win::OnPaint(window, *entry);
    case WM_CLOSE: return win::OnClose(window);
    case WM_KEYDOWN:
    case WM_CHAR: return win::OnKeyDown(window, *entry, message, wParam, lParam);
    case WM_KEYUP: return win::OnKeyUp(window, *entry, wParam, lParam);
    case WM_LBUTTONDOWN: return win::OnLButtonDown(window, *entry, wParam, lParam);
    case WM_MOUSEMOVE: return win::OnMouseMove(window, *entry, wParam, lParam);
    case WM_LBUTTONUP: return win::OnLButtonUp(window, *entry);
    case WM_USER: return win::OnCommand(window, *entry, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
